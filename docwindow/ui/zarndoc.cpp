/*
 * Serves late-bound calls: GetIDsOfNames turns a name into an ID, and Invoke uses that ID to read
 * the field list through the window's manager.
 */
#include "docwindow/ui/zarndoc.h"

#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"

namespace {

constexpr TDispID DispDataFieldCount = 1, DispDataFieldName = 2;

TZarnDocFactory& Factory() {
  static TZarnDocFactory factory;
  return factory;
}

}  // namespace

int32_t TZarnDoc::FieldCount() const {
  const TFullDBContent* fields = FDataBase && FDataBase->Manager() ? FDataBase->Manager()->FDBContent.get() : nullptr;
  return fields ? fields->Count() : 0;
}

AnsiString TZarnDoc::FieldName(int32_t Index) const {
  // With 3 fields, 0 to 2 pass; without a window the count is 0, so every index stops here before
  // the pointers below are followed.
  if (Index < 0 || Index >= FieldCount()) return {};
  const TSingleBase* field = FDataBase->Manager()->FDBContent->GetItem(Index);
  return field ? field->FieldName : AnsiString();
}

bool TZarnDoc::GetIDsOfNames(const AnsiString& Name, TDispID& DispID) {
  if (SameText(Name, "DataFieldCount")) {
    DispID = DispDataFieldCount;
  } else if (SameText(Name, "DataFieldName")) {
    DispID = DispDataFieldName;
  } else {
    return false;
  }
  return true;
}

Variant TZarnDoc::Invoke(TDispID DispID, std::uint16_t Flags, std::vector<Variant>& Args) {
  (void)Flags;
  switch (DispID) {
    case DispDataFieldCount:
      return FieldCount();
    case DispDataFieldName:
      // A call without arguments becomes index -1, which yields an empty name rather than an
      // exception.
      return FieldName(Args.empty() ? -1 : Args[0].AsInteger());
    default:
      throw EOleSysError("Member not found");
  }
}

void RegisterZarnDocFactory(TZarnDocFactory Factory_) {
  Factory() = std::move(Factory_);
}

std::shared_ptr<TZarnDoc> CreateZarnDoc() {
  // An empty function, as before any registration, tests false and selects the base class.
  return Factory() ? Factory()() : std::make_shared<TZarnDoc>();
}
