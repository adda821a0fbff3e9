#pragma once
// A list of texts as an automation object: Count, Item (read, 0-based) and Add (gives the new
// item's index), callable by name like every automation object.

#include <memory>
#include <vector>

#include "platform/rtl/variant.h"

class TStringsDispatch : public IDispatch {
 public:
  std::vector<AnsiString> Items;

  bool GetIDsOfNames(const AnsiString& Name, TDispID& DispID) override;
  Variant Invoke(TDispID DispID, std::uint16_t Flags, std::vector<Variant>& Args) override;
};

// The items of a list object (any dispatch object with Count and Item); none for nil.
std::vector<AnsiString> DispatchStrings(IDispatch* List);
// Appends Text to a list object with Add; nothing for nil.
void AddDispatchString(IDispatch* List, const AnsiString& Text);
