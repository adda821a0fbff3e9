#pragma once
// The searches of number tables (peak tables, digitised spectra): rows of a query table matched to
// the record's rows and scored, the nearest record row of every query row, and a record row inside
// per-column bounds. Integer and real tables are both served; reals with units are compared in the
// query's unit.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "search/searchobject.h"

class TFloatListar;
class TListMain;
class TVirtArray;
class TSingleEntry;

inline constexpr int MaxTableColumns = 9;
using TColumnValues = std::array<float, MaxTableColumns>;

// A record's number table loaded column by column into lists that grow to the largest record met
// and are reused (nothing is allocated per record once they are large enough): the cells' values,
// and for a range field their ends.
class TRecordColumns {
 public:
  // Loads Value (an Integer, Real or Real-with-units array); false when it is none. With Units, a
  // real-with-units table is converted from each column's unit into unit Unit of Units.
  bool Load(const TSingleEntry& Value, const TListMain* Units, int32_t Unit);
  int32_t Rows() const { return FRows; }
  int32_t Columns() const { return FColumns; }
  bool IsRange() const { return FIsRange; }
  // Rows and columns from 0.
  float Start(int32_t Row, int32_t Column) const {
    return FStarts[static_cast<size_t>(Column)][static_cast<size_t>(Row)];
  }
  // The start again without ranges.
  float End(int32_t Row, int32_t Column) const {
    return FIsRange ? FEnds[static_cast<size_t>(Column)][static_cast<size_t>(Row)] : Start(Row, Column);
  }

 private:
  std::array<std::vector<float>, MaxTableColumns> FStarts, FEnds;
  int32_t FRows = 0, FColumns = 0;
  bool FIsRange = false;
};

// A record row whose cells all lie inside per-column bounds.
class TSimpleSearch : public TSearchObject {
 public:
  explicit TSimpleSearch(const TSingleBase* SB);

  // The bounds of each column (the undefined real for none; the bounds reversed: outside them). A
  // column without bounds sets no condition. 0; 1 when no column has a bound: an empty query, which
  // finds the records whose field is empty, as the empty point query does.
  int32_t SetQuery(const TColumnValues& MinValues, const TColumnValues& MaxValues);
  // RFactor: the undefined real (no likeness).
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;

 private:
  TColumnValues FMinValues{}, FMaxValues{};
  std::array<int32_t, MaxTableColumns> FCodeSearch{};
  bool FIsEmptyQuery = false;
  TRecordColumns FTarget;
};

// For every query row the record row nearest by relative deviation; a hit when their average
// deviation is at most the threshold.
class TPointSearch : public TSearchObject {
 public:
  explicit TPointSearch(const TSingleBase* SB);

  // Penalty: the deviation scale of each column (undefined: the record column's spread, else 1);
  // Query: one column list a column. 0; -1 a column missing; -2 columns of different lengths.
  int32_t SetQuery(const TColumnValues& Penalty, float Threshold,
                   const std::vector<const TFloatListar*>& Query);
  // RFactor: the average deviation on a hit, the undefined real otherwise.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;

 private:
  std::vector<TColumnValues> FQueryData;
  TColumnValues FPenalty{};
  float FThreshold = 0;
  int32_t FColumns = 1;
  TRecordColumns FTarget;
};

// Query rows matched to record rows and scored by their distances (the R-factor, 0 for identical
// tables), within column windows.
class TArraySearch : public TSearchObject {
 public:
  explicit TArraySearch(const TSingleBase* SB);

  // MinValues, MaxValues: the column windows; Penalty: the column weights (negative: exact match);
  // AMinRFactor: the largest accepted R-factor (at least 0.001); AMinPerCent: the least share of
  // matched query rows; EnumeratedList, UnitMeasure: the query's unit; APointMatch 0 point to point
  // (each record row matched once), 1 points to point; QueryMin, QueryMax: the query rows' lower and
  // upper values, one list a column (TFloatListar or TLongListar). 0; -1 a column list missing, of
  // another kind or length; -2 a window whose defined bounds are equal.
  int32_t SetQuery(const TColumnValues& MinValues, const TColumnValues& MaxValues,
                   const TColumnValues& Penalty, float AMinRFactor, float AMinPerCent,
                   const TListMain* EnumeratedList, int32_t UnitMeasure, int32_t APointMatch,
                   const std::vector<const TVirtArray*>& QueryMin,
                   const std::vector<const TVirtArray*>& QueryMax);
  // RFactor: 100, then the R-factor.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;

  int32_t QueryRows() const { return static_cast<int32_t>(FQueryMin.size()); }
  // The record row (from 0) that query row Row took in the last test, -1 for none.
  int32_t Match(int32_t Row) const { return FQTMatch[static_cast<size_t>(Row)]; }

 private:
  bool InWindows(const TColumnValues& Low, const TColumnValues& High) const;
  double RowDistance(size_t QueryRow, int32_t TargetRow) const;
  double RowWeight(const TColumnValues& Low, const TColumnValues& High) const;

  std::vector<TColumnValues> FQueryMin, FQueryMax;
  std::vector<TColumnValues> FTargetMin, FTargetMax;  // the record rows inside the windows
  TColumnValues FMinValues{}, FMaxValues{}, FPenalty{};
  float FMinRFactor = 0.001f, FMinPerCent = 0;
  const TListMain* FEnumeratedList = nullptr;  // not owned
  int32_t FUnitMeasure = -1, FPointMatch = 0, FColumns = 1;
  std::vector<uint8_t> FPointMark;
  std::vector<int32_t> FQTMatch;
  double FIntegralQuery = 0;
  TRecordColumns FTarget;
};
