#pragma once
// Ranges of the number searches: the range code of a pair of bounds, the element groups of a
// gross-formula query and their test against a record's element counts.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

class TStrings;
class TInt32List;
struct TFormula;

// Range codes: 1 the value must be undefined, 2 from min upwards, 3 up to max, 4 inside [min, max],
// 5 outside (above min or below max), 6 equal to min; 0 an unusable pair.
int32_t RangeCode(double Min, double Max);

// Whether V passes range code Code (the undefined value compares as the number it is stored as, so
// it satisfies codes 3 and 5). IsUndefined tells whether V is the undefined value.
template <class T, class B>
bool InRange(int32_t Code, T V, bool IsUndefined, B Min, B Max) {
  switch (Code) {
    case 1:
      return IsUndefined;
    case 2:
      return V >= Min;
    case 3:
      return V <= Max;
    case 4:
      return Min <= V && V <= Max;
    case 5:
      return V > Min || V < Max;
    case 6:
      return V == Min;
    default:
      return false;
  }
}

// Element codes a formula group may hold.
inline constexpr int32_t MaxGroupElement = 202;

// The groups of a formula query, one a line: the elements joined by "+" on it, their bounds and the
// line's range code.
class TElementGroups {
 public:
  // Lines of ListElements cut at "+"; symbols that name no element of 1..202 are dropped. ListMin
  // and ListMax give each line's bounds (the undefined integer for none; a missing list or line is
  // undefined).
  void Parse(const TStrings& ListElements, const TInt32List* ListMin, const TInt32List* ListMax,
             bool AIsAnotherCanPresent);
  // Fills the counts from Formula's elements of 1..202 and tests them.
  bool Matches(const TFormula& Formula);
  int32_t Count() const { return static_cast<int32_t>(fAllElementList.size()); }
  int32_t LineCode(int32_t Line) const { return fCodeSearch[static_cast<size_t>(Line)]; }
  const std::vector<int32_t>& Group(int32_t Line) const { return fAllElementList[static_cast<size_t>(Line)]; }
  bool OtherCanPresent() const { return FIsAnotherCanPresent; }

 private:
  bool OnlyListedElements() const;
  int32_t GroupCount(size_t Line) const;

  std::vector<std::vector<int32_t>> fAllElementList;
  std::vector<int32_t> fMinValues, fMaxValues, fCodeSearch;
  std::array<int32_t, MaxGroupElement + 1> FDataValue{};  // [code]; 0 unused
  bool FIsAnotherCanPresent = true;
};

// The range code of a group line from its integer bounds (U the undefined integer).
int32_t GroupRangeCode(int32_t Min, int32_t Max);
