#include "engine/ansistringlist.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"

void TANSIStringList::SetCapacity(int32_t NewCapacity) {
  if (NewCapacity <= Count())
    FItems.shrink_to_fit();
  else
    FItems.reserve(static_cast<size_t>(NewCapacity));
}

void TANSIStringList::add(std::string_view Value) {
  FItems.push_back(Stored(Value));
}

void TANSIStringList::insert(int32_t Index, std::string_view Value) {
  CheckIndex(Index, Count());
  FItems.insert(FItems.begin() + Index, Stored(Value));
}

void TANSIStringList::Delete(int32_t Index) {
  CheckIndex(Index, Count() - 1);
  FItems.erase(FItems.begin() + Index);
}

void TANSIStringList::setString(int32_t Index, std::string_view Value) {
  if (Index >= 0 && Index < Count()) FItems[static_cast<size_t>(Index)] = Stored(Value);
}

void TANSIStringList::CheckIndex(int32_t Index, int32_t Limit) const {
  if (Index < 0 || Index > Limit) throw EListError(Format("List index out of bounds (%d)", Index));
}
