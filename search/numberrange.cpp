/*
 * Turns a pair of optional bounds into a range code and tests the element counts of a formula
 * against such codes, one for each query line. Parse fills four lists that share the line as their
 * index: elements, lower bounds, upper bounds and code. Matches then tallies a formula into
 * FDataValue, which OnlyListedElements and GroupCount read, so both helpers depend on that tally
 * being current. A formula passes when every line passes and, if other elements are barred, when
 * it has none outside the lines.
 */
#include "search/numberrange.h"

#include "core/int32list.h"
#include "core/undef.h"
#include "molecule/elements.h"
#include "molecule/formula.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

int32_t RangeCode(double Min, double Max) {
  const bool minU = IsUndefReal(Min), maxU = IsUndefReal(Max);
  if (minU && maxU) return 1;
  if (maxU) return 2;
  if (minU) return 3;
  // The order of the bounds has a meaning: (2, 5) gives 4, inside, and (5, 2) gives 5, outside.
  if (Min < Max) return 4;
  if (Min > Max) return 5;
  if (Min == Max) return 6;
  return 0;  // not a number
}

int32_t GroupRangeCode(int32_t Min, int32_t Max) {
  const bool minU = Min == UndefInteger, maxU = Max == UndefInteger;
  // Zero counts as no bound only if the other bound is missing or zero too: (0, 0) gives 1, which
  // Matches reads as none of the group present, while (0, 3) gives 4.
  if ((minU || Min == 0) && (maxU || Max == 0)) return 1;
  // A line with one defined bound gets that bound's plain test, whatever its value (an upper bound
  // of 1, a negative lower bound): inheriting the previous line's test would search another query.
  if (maxU) return 2;
  if (minU) return 3;
  if (Min < Max) return 4;
  return Min > Max ? 5 : 6;
}

void TElementGroups::Parse(const TStrings& ListElements, const TInt32List* ListMin, const TInt32List* ListMax,
                           bool AIsAnotherCanPresent) {
  FIsAnotherCanPresent = AIsAnotherCanPresent;
  fAllElementList.clear();
  fMinValues.clear();
  fMaxValues.clear();
  fCodeSearch.clear();
  const auto bound = [](const TInt32List* List, int32_t Line) {
    return List != nullptr && Line < List->Count() ? List->getAsLongint(Line) : UndefInteger;
  };
  for (int32_t line = 0; line < ListElements.Count(); ++line) {
    std::vector<int32_t> group;
    const AnsiString text = ListElements.Strings(line);
    size_t start = 0;
    // For "C+N" the pieces start at 0 and 2, and start then becomes 4, past the size of 3, which
    // ends the loop.
    while (start <= text.size()) {
      size_t plus = text.find('+', start);
      if (plus == AnsiString::npos) plus = text.size();
      const int32_t code =
          TAtomTableLookups::PositionOfAtom(Trim(std::string_view(text).substr(start, plus - start)));
      if (code >= 1 && code <= MaxGroupElement) group.push_back(code);
      start = plus + 1;
    }
    // A line without a known element is kept as an empty group, so the four lists stay aligned;
    // its count is 0.
    fAllElementList.push_back(std::move(group));
    fMinValues.push_back(bound(ListMin, line));
    fMaxValues.push_back(bound(ListMax, line));
    fCodeSearch.push_back(GroupRangeCode(fMinValues.back(), fMaxValues.back()));
  }
}

bool TElementGroups::OnlyListedElements() const {
  for (int32_t code = 1; code <= MaxGroupElement; ++code) {
    if (FDataValue[static_cast<size_t>(code)] < 1) continue;
    bool listed = false;
    for (const std::vector<int32_t>& group : fAllElementList)
      for (int32_t c : group) listed = listed || c == code;
    if (!listed) return false;
  }
  return true;
}

int32_t TElementGroups::GroupCount(size_t Line) const {
  int32_t n = 0;
  for (int32_t code : fAllElementList[Line]) n += FDataValue[static_cast<size_t>(code)];
  return n;
}

bool TElementGroups::Matches(const TFormula& Formula) {
  FDataValue.fill(0);
  for (int k = 0; k < Formula.ND; ++k) {
    const int32_t code = Formula.EList[k];
    if (code >= 1 && code <= MaxGroupElement) FDataValue[static_cast<size_t>(code)] += Formula.ENumber[k];
  }
  if (!FIsAnotherCanPresent && !OnlyListedElements()) return false;
  for (size_t line = 0; line < fAllElementList.size(); ++line) {
    // A line "Cl+Br" with bounds 1 and 2 has code 4; one Cl and one Br give n = 2, which passes.
    const int32_t n = GroupCount(line);
    // The undefined integer never stands in a test that reads it (codes 2..6 have that bound).
    if (!InRange(fCodeSearch[line], n, n == 0, fMinValues[line], fMaxValues[line])) return false;
  }
  return true;
}
