#pragma once
// The searches that test numbers: element counts of a gross formula, numbers (integers, reals,
// reals with units, ranges, the row count of arrays), the value of a calculated field, and dates.
// None of them computes a likeness.

#include <cstdint>

#include "platform/rtl/types.h"
#include "search/numberrange.h"
#include "search/searchobject.h"

class TInt32List;
class TListMain;
class TStrings;

// Element counts of the record's gross formula against groups of elements, one a query line.
class TBruttoFormulaSearch : public TSearchObject {
 public:
  explicit TBruttoFormulaSearch(const TSingleBase* SB);

  // ListElements: one group a line, element symbols joined by "+"; ListMin, ListMax: the line's
  // bounds (the undefined integer for none). AIsAnotherCanPresent allows elements in no group.
  void SetQuery(const TStrings& ListElements, const TInt32List& ListMin, const TInt32List& ListMax,
                bool AIsAnotherCanPresent);
  // RFactor: the undefined real.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;

  bool OtherCanPresent() const { return FGroups.OtherCanPresent(); }
  const TElementGroups& Groups() const { return FGroups; }

 private:
  TElementGroups FGroups;
};

// A number, a range of numbers, or an array's row count, against the query's bounds.
class TNumberSearch : public TSearchObject {
 public:
  explicit TNumberSearch(const TSingleBase* SB);

  // MinValue, MaxValue: the bounds (the undefined real for none); with IsExactSearch the value must
  // equal MinValue. EnumeratedList and UnitMeasure: the field's units list and the query's unit
  // (Real with units). RangeOptions for a range field: 0 record range inside the query's, 1 query
  // range inside the record's, 2 they overlap, 3 they do not. False for an unusable query.
  bool SetQuery(double MinValue, double MaxValue, const TListMain* EnumeratedList, bool IsExactSearch,
                int32_t UnitMeasure, int32_t RangeOptions);
  // RFactor: the undefined real.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;
  // The bounds, for the value index of an integer field and the weight index of field 2.
  void FillIndexQuery(TIndexQuery& Query) const override;

  int32_t MinValueInteger() const { return FMinValueInteger; }
  int32_t MaxValueInteger() const { return FMaxValueInteger; }
  double MinValueFloat() const { return FMinValueFloat; }
  double MaxValueFloat() const { return FMaxValueFloat; }
  bool IsExactSearch() const { return FIsExactSearch; }
  int32_t CodeSearch() const { return FCodeSearch; }

 private:
  bool RangeMatches(double V, double T) const;

  double FMinValueFloat = 0, FMaxValueFloat = 0;
  int32_t FMinValueInteger = 0, FMaxValueInteger = 0;
  int32_t FUnitMeasure = -1, FRangeOptions = 0;
  bool FIsExactSearch = false, FIsRange = false;
  const TListMain* FEnumeratedList = nullptr;  // not owned
  int32_t FCodeSearch = 0;
  int32_t FFieldType = 0, FArraySize = 0;
};

// The value of the calculated field: a gross formula against element groups when the equation
// begins with "BRUTTOFORMULA", else a number against the bounds.
class TCalculatedSearch : public TSearchObject {
 public:
  explicit TCalculatedSearch(const TSingleBase* SB);

  // Bounds as in the number search; ListMin and ListMax may be nil. Always true.
  bool SetQuery(double MinValue, double MaxValue, bool IsExactSearch, const TStrings& ListElements,
                const TInt32List* ListMin, const TInt32List* ListMax, bool AIsAnotherCanPresent);
  // RFactor: the undefined real. A value that cannot be computed is undefined.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;

  int32_t CodeSearch() const { return FCodeSearch; }

 private:
  double FMinValueFloat = 0, FMaxValueFloat = 0;
  bool FIsExactSearch = false;
  int32_t FCodeSearch = 0;
  TElementGroups FGroups;
};

// Dates inside, outside or equal to the query's.
class TDateSearch : public TSearchObject {
 public:
  explicit TDateSearch(const TSingleBase* SB);

  // AFrom, ATo: the undefined real for none; AIsExact compares the whole day of AFrom.
  void SetQuery(TDateTime AFrom, TDateTime ATo, bool AIsExact);
  // RFactor: 100. A stored date below one day (the zero date) is never found.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;

 private:
  bool DateMatches(double D) const;

  TDateTime FQueryFrom = 0, FQueryTo = 0;
  int32_t FQueryExact = 0;
  bool FIsExact = false;
};
