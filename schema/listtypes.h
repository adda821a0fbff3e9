#pragma once
// The kinds of value lists, their display names and file extensions, and the exception raised
// for delivered list text of no known kind.

#include <cstdint>
#include <initializer_list>

#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"

enum TListType { ltSimple, ltParent, ltEnumerated, ltDBReference, ltAny };

// A set of list types.
class TListSet {
 public:
  constexpr TListSet() = default;
  constexpr TListSet(std::initializer_list<TListType> types) {
    for (TListType t : types) FBits |= Bit(t);
  }
  constexpr bool Contains(TListType t) const { return (FBits & Bit(t)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr bool operator==(const TListSet&) const = default;

 private:
  static constexpr std::uint8_t Bit(TListType t) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(t));
  }
  std::uint8_t FBits = 0;
};

// "Simple", "Hierarchy", "Measure Units", "Reference", "ltAny"; "" for other values.
AnsiString ListTypeName(TListType type);
// The file extension without its dot ("lds", "ldp", "lde", "lrf"); "" for ltAny and other values.
AnsiString ListTypeExt(TListType type);

ZARN_DECLARE_EXCEPTION(EListException, Exception)
