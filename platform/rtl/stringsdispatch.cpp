/*
 * Offers a list of strings to late-bound callers and reads or extends such lists from the calling
 * side. A caller turns a member name into an id with GetIDsOfNames and passes it to Invoke, which
 * works on Items. The free functions use the same three member names on any IDispatch.
 */
#include "platform/rtl/stringsdispatch.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/dispatch.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr TDispID DispCount = 1, DispItem = 2, DispAdd = 3;

}  // namespace

bool TStringsDispatch::GetIDsOfNames(const AnsiString& Name, TDispID& DispID) {
  for (const auto& [name, id] : {std::pair{"Count", DispCount}, {"Item", DispItem}, {"Add", DispAdd}})
    if (SameText(Name, name)) {
      DispID = id;
      return true;
    }
  return false;
}

// Flags are ignored, so a method call and a property read of the same member act alike.
Variant TStringsDispatch::Invoke(TDispID DispID, std::uint16_t Flags, std::vector<Variant>& Args) {
  (void)Flags;
  switch (DispID) {
    case DispCount:
      return static_cast<int32_t>(Items.size());
    case DispItem: {
      // Indexes start at 0; a missing argument becomes -1 and raises the bounds error.
      const int32_t index = Args.empty() ? -1 : Args[0].AsInteger();
      if (index < 0 || index >= static_cast<int32_t>(Items.size()))
        throw EOleSysError("List index out of bounds (" + IntToStr(index) + ")");
      return Items[static_cast<size_t>(index)];
    }
    case DispAdd:
      if (Args.size() != 1) throw EOleSysError("Invalid number of parameters");
      Items.push_back(Args[0].AsString());
      return static_cast<int32_t>(Items.size() - 1);
    default:
      throw EOleSysError("Member not found");
  }
}

std::vector<AnsiString> DispatchStrings(IDispatch* List) {
  std::vector<AnsiString> items;
  // No list reads as an empty one.
  if (!List) return items;
  const int32_t count = DispatchCall(*List, "Count").AsInteger();
  for (int32_t i = 0; i < count; ++i) {
    std::vector<Variant> args{Variant(i)};
    items.push_back(DispatchByName(*List, "Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, args).AsString());
  }
  return items;
}

void AddDispatchString(IDispatch* List, const AnsiString& Text) {
  if (List) DispatchCall(*List, "Add", {Variant(Text)});
}
