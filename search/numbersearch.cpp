// The formula, number, calculated-value and date searches.

#include "search/numbersearch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "core/undef.h"
#include "engine/indexquery.h"
#include "molecule/formula.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/calcdata.h"
#include "records/fullentrycontent.h"
#include "records/recordstrings.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// The negative test must come before the cast, which would turn -1 into a huge field index.
const TSingleEntry* Value(TFullEntryContent& Data, int32_t AFieldNumber) {
  return AFieldNumber < 0 ? nullptr : Data.GetEntryContent(static_cast<uint32_t>(AFieldNumber));
}

}  // namespace

TBruttoFormulaSearch::TBruttoFormulaSearch(const TSingleBase* SB)
    : TSearchObject(SB, TSearchKind::BruttoFormula) {}

void TBruttoFormulaSearch::SetQuery(const TStrings& ListElements, const TInt32List& ListMin,
                                    const TInt32List& ListMax, bool AIsAnotherCanPresent) {
  FGroups.Parse(ListElements, &ListMin, &ListMax, AIsAnotherCanPresent);
}

bool TBruttoFormulaSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  RFactor = UndefReal;
  const TSingleEntry* value = Value(Data, AFieldNumber);
  // A record without a formula is a miss even if the query only asks for elements to be absent.
  if (value == nullptr || !value->FFormula) return false;
  return FGroups.Matches(*value->FFormula);
}

TNumberSearch::TNumberSearch(const TSingleBase* SB) : TSearchObject(SB, TSearchKind::Number) {}

// Fixes the bounds, their code and the field's properties that ExecuteSearch relies on. An exact
// search sets both bounds to MinValue, so it ends as code 6, or as code 1 when MinValue is
// undefined. False means the pair is unusable, or a field with units lacks the unit list or a
// target unit.
bool TNumberSearch::SetQuery(double MinValue, double MaxValue, const TListMain* EnumeratedList,
                             bool IsExactSearch, int32_t UnitMeasure, int32_t RangeOptions) {
  FMinValueFloat = MinValue;
  FMaxValueFloat = IsExactSearch ? MinValue : MaxValue;
  FEnumeratedList = EnumeratedList;
  FIsExactSearch = IsExactSearch;
  FUnitMeasure = UnitMeasure;
  FRangeOptions = RangeOptions;
  FFieldType = FBase->FieldType;
  FArraySize = FBase->ArraySize;
  FIsRange = (FBase->TypeFlag & tfRange) != 0;
  // A range field has no "outside" query: bounds 8 and 3 become 3 and 8, code 4. For other fields
  // the reversed order stays and gives code 5.
  if (FIsRange && !IsUndefReal(FMinValueFloat) && !IsUndefReal(FMaxValueFloat) &&
      FMaxValueFloat < FMinValueFloat)
    std::swap(FMinValueFloat, FMaxValueFloat);
  // For an array field the number searched is its row count, hence integers whatever the field
  // type. The converted bounds are written back so that the code is chosen from them: 2.2 and 2.4
  // become the same integer and give code 6, not 4.
  if (FFieldType == ftv::Integer || FArraySize > 0) {
    FMinValueInteger = RealToIntUndef(FMinValueFloat);
    FMaxValueInteger = RealToIntUndef(FMaxValueFloat);
    if (FMinValueInteger != UndefInteger) FMinValueFloat = FMinValueInteger;
    if (FMaxValueInteger != UndefInteger) FMaxValueFloat = FMaxValueInteger;
  }
  FCodeSearch = RangeCode(FMinValueFloat, FMaxValueFloat);
  if (FCodeSearch == 0) return false;
  return FFieldType != ftv::RealUnits || (EnumeratedList != nullptr && UnitMeasure >= 0);
}

// V and T are the ends of the record's range, infinite where open. FRangeOptions picks the
// relation to the query's range: 0 record inside query, 1 record encloses query, 2 they overlap, 3
// they are apart. For a query 10 to 20 and a record 12 to 25, 0 fails as 25 > 20, 1 fails as 12 >
// 10, 2 passes and 3 fails.
bool TNumberSearch::RangeMatches(double V, double T) const {
  double low, high;
  switch (FCodeSearch) {
    case 2:
      low = FMinValueFloat, high = Infinity;
      break;
    case 3:
      low = -Infinity, high = FMaxValueFloat;
      break;
    case 4:
      low = FMinValueFloat, high = FMaxValueFloat;
      break;
    case 6:
      low = high = FMinValueFloat;
      break;
    default:
      return false;  // code 5 cannot be built for a range field
  }
  switch (FRangeOptions) {
    case 0:
      // A single-value query is refused here, even for a record whose two ends both equal it.
      return FCodeSearch != 6 && low <= V && T <= high;
    case 1:
      return V <= low && high <= T;
    case 2:
      return V <= high && T >= low;
    case 3:
      return T < low || V > high;
    default:
      return false;
  }
}

bool TNumberSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  RFactor = UndefReal;
  const TSingleEntry* value = Value(Data, AFieldNumber);
  if (value == nullptr) return false;
  double v, t;
  bool vU, tU;
  if (FFieldType == ftv::Integer || FArraySize > 0) {
    const int32_t iv = FArraySize > 0 ? value->NRow() : value->FL[0];
    // A row count is a single number, so it serves as both ends.
    const int32_t it = FArraySize > 0 ? iv : value->FL[1];
    if (!FIsRange) return InRange(FCodeSearch, iv, iv == UndefInteger, FMinValueInteger, FMaxValueInteger);
    v = iv, t = it;
    vU = iv == UndefInteger, tU = it == UndefInteger;
  } else {
    float fv = value->FR[0], ft = value->FR[1];
    if (FFieldType == ftv::RealUnits && FEnumeratedList != nullptr) {
      const int32_t unit = value->FUnitMeasure[0];
      // The record's value is brought to the query's unit, not the reverse. Undefined ends skip
      // the conversion so that they still equal UndefReal in the tests below.
      if (fv != UndefReal) fv = static_cast<float>(FEnumeratedList->Recalculate(fv, unit, FUnitMeasure));
      if (ft != UndefReal) ft = static_cast<float>(FEnumeratedList->Recalculate(ft, unit, FUnitMeasure));
    }
    if (!FIsRange)
      return InRange(FCodeSearch, static_cast<double>(fv), fv == UndefReal, FMinValueFloat, FMaxValueFloat);
    v = fv, t = ft;
    vU = fv == UndefReal, tU = ft == UndefReal;
  }
  const bool noValue = vU && tU;
  if (FCodeSearch == 1) return noValue;
  // This must come before the call below: with both ends undefined the range would run from minus
  // to plus infinity and pass options 1 and 2.
  if (noValue) return false;
  // One undefined end means the range is open on that side.
  return RangeMatches(vU ? -Infinity : v, tU ? Infinity : t);
}

void TNumberSearch::FillIndexQuery(TIndexQuery& Query) const {
  // The value index holds one integer a record and answers one run of values: "outside" is left
  // to the records (the weight index of field 2 reads the real bounds and answers every code).
  if (FFieldType == ftv::Integer && FCodeSearch == 5) return;
  Query.Kind = TIndexQueryKind::Number;
  Query.MinValue = static_cast<float>(FMinValueFloat);
  Query.MaxValue = static_cast<float>(FMaxValueFloat);
  constexpr int32_t lowest = std::numeric_limits<int32_t>::min(),
                    highest = std::numeric_limits<int32_t>::max();
  // Each code becomes one closed run of integers: "from 5 upwards" is 5 to the largest int32_t,
  // and "no value" is the run holding just the undefined integer.
  switch (FCodeSearch) {
    case 1:
      Query.MinValueInteger = Query.MaxValueInteger = UndefInteger;
      break;
    case 2:
      Query.MinValueInteger = FMinValueInteger, Query.MaxValueInteger = highest;
      break;
    // The undefined integer lies below every bound, so "up to max" holds the records without value.
    case 3:
      Query.MinValueInteger = lowest, Query.MaxValueInteger = FMaxValueInteger;
      break;
    case 6:
      Query.MinValueInteger = Query.MaxValueInteger = FMinValueInteger;
      break;
    default:
      Query.MinValueInteger = FMinValueInteger, Query.MaxValueInteger = FMaxValueInteger;
      break;
  }
}

TCalculatedSearch::TCalculatedSearch(const TSingleBase* SB) : TSearchObject(SB, TSearchKind::Calculated) {}

// Both the number range and the element groups are stored, since ExecuteSearch chooses between
// them by the field's equation. An unusable pair is not refused here; its code 0 then fails every
// number.
bool TCalculatedSearch::SetQuery(double MinValue, double MaxValue, bool IsExactSearch,
                                 const TStrings& ListElements, const TInt32List* ListMin,
                                 const TInt32List* ListMax, bool AIsAnotherCanPresent) {
  FMinValueFloat = MinValue;
  FMaxValueFloat = IsExactSearch ? MinValue : MaxValue;
  FIsExactSearch = IsExactSearch;
  FCodeSearch = RangeCode(FMinValueFloat, FMaxValueFloat);
  FGroups.Parse(ListElements, ListMin, ListMax, AIsAnotherCanPresent);
  return true;
}

bool TCalculatedSearch::ExecuteSearch(TFullEntryContent& Data, int32_t, float& RFactor) {
  RFactor = UndefReal;
  const AnsiString& equation = FBase->SimpleEquation;
  const AnsiString keyword = GetResString(sBruttoFormula);
  // An equation that begins with the formula keyword yields a formula, tested by the element
  // groups; any other yields a number, tested by the range. The value is computed from the record,
  // so the field number is not needed.
  if (UpperCase(equation).starts_with(keyword)) {
    TFormula formula{};
    CalculateFormulaField(equation, Data, NoRow, formula);
    return FGroups.Matches(formula);
  }
  const float x = CalculateFieldValue(equation, Data, NoRow, 0);
  return InRange(FCodeSearch, static_cast<double>(x), x == UndefReal, FMinValueFloat, FMaxValueFloat);
}

TDateSearch::TDateSearch(const TSingleBase* SB) : TSearchObject(SB, TSearchKind::Date) {}

void TDateSearch::SetQuery(TDateTime AFrom, TDateTime ATo, bool AIsExact) {
  FQueryFrom = AFrom;
  FQueryTo = ATo;
  FIsExact = AIsExact;
  // Only the whole day number is kept, so an exact search ignores the time of day: 45000.75 is
  // stored as 45000 and matches any time on that day.
  if (AIsExact) FQueryExact = static_cast<int32_t>(std::trunc(AFrom));
}

bool TDateSearch::DateMatches(double D) const {
  // A value between -1 and 1 has no whole day and counts as no date.
  if (IsUndefReal(D) || std::fabs(D) < 1) return false;
  if (FIsExact) return std::trunc(D) == FQueryExact;
  if (IsUndefReal(FQueryFrom)) return D <= FQueryTo;
  if (IsUndefReal(FQueryTo)) return D == FQueryFrom;
  // Reversed bounds search outside the span: from 45010 to 45000 rejects 45005 and accepts 45011.
  if (FQueryFrom <= FQueryTo) return FQueryFrom <= D && D <= FQueryTo;
  return D > FQueryFrom || D < FQueryTo;
}

bool TDateSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  RFactor = 100;
  const TSingleEntry* value = Value(Data, AFieldNumber);
  if (value == nullptr) return false;
  const bool array = value->FArraySize > 0;
  if (array && !value->FRows) return false;
  // The smaller of the two counts keeps the loop below within the rows actually stored.
  const uint32_t rows = array ? std::min<uint32_t>(value->FNRow, value->FRows->MaxIndex()) : 0;
  // A query without dates finds records without a value: an array with no rows, or an undefined
  // single date. It must be settled here, as DateMatches rejects undefined dates.
  if (IsUndefReal(FQueryFrom) && IsUndefReal(FQueryTo)) return array ? rows == 0 : IsUndefReal(value->FD);
  if (!array) return DateMatches(value->FD);
  // A cell holds the date (and, in a range, its end after it).
  const size_t cellBytes = value->FIsRange ? 16 : 8;
  // One matching cell in any row is enough. In a range cell just the start is tested; its column c
  // = 2 begins at byte 32. The memcpy avoids assuming that the row's bytes are aligned for a
  // double.
  for (uint32_t r = 1; r <= rows; ++r)
    for (int c = 0; c < value->FArraySize; ++c) {
      double d;
      std::memcpy(&d, value->FRows->ItemPtr(r) + c * cellBytes, sizeof d);
      if (DateMatches(d)) return true;
    }
  return false;
}
