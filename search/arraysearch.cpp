// The array, point and simple searches of number tables.

#include "search/arraysearch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/undef.h"
#include "core/virtarray.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "search/numberrange.h"

namespace {

// Kept above TooFar, so that at a penalty of 1 one such cell already puts its row out of reach.
constexpr double NoMatch = 1e11;  // the distance of a cell that cannot match
constexpr double TooFar = 1e10;   // rows at or beyond this distance are never matched
// The starting best of a query row in the point search; a row whose best stays here has found no
// partner and is left out of the mean.
constexpr double NoDeviation = 100000;

bool Undef(float V) {
  return V == UndefReal;
}

// A negative field number must be caught before the cast, which would turn it into a huge unsigned
// index.
TSingleEntry* Value(TFullEntryContent& Data, int32_t AFieldNumber) {
  return AFieldNumber < 0 ? nullptr : Data.GetEntryContent(static_cast<uint32_t>(AFieldNumber));
}

// The clamp keeps column indexes inside the fixed-size TColumnValues arrays and gives at least one
// column, so callers may use column 0 without asking.
int32_t ColumnCount(const TSingleBase& Base) {
  return std::clamp<int32_t>(Base.ArraySize, 1, MaxTableColumns);
}

// Column Column of a query list as singles; false for a list of another kind.
bool ReadColumn(const TVirtArray* List, std::vector<float>& Values) {
  Values.clear();
  // A null List fails both casts and is refused like a list of another kind. The lists count from
  // 1, Values from 0.
  if (const auto* singles = dynamic_cast<const TFloatListar*>(List)) {
    for (uint32_t r = 1; r <= singles->MaxIndex(); ++r) Values.push_back(singles->GetData(r));
    return true;
  }
  if (const auto* integers = dynamic_cast<const TLongListar*>(List)) {
    for (uint32_t r = 1; r <= integers->MaxIndex(); ++r)
      Values.push_back(IntToRealUndef(integers->GetData(r)));
    return true;
  }
  return false;
}

}  // namespace

// ---- Record tables ----

bool TRecordColumns::Load(const TSingleEntry& Value, const TListMain* Units, int32_t Unit) {
  // Cleared before the checks, so that a refused value leaves no rows of the previous record
  // behind in this reused object.
  FRows = 0;
  FColumns = std::min<int32_t>(Value.FArraySize, MaxTableColumns);
  FIsRange = Value.FIsRange;
  const int32_t type = Value.FFieldType;
  // The row store must hold at least the FNRow rows the value claims, as the loop below reads them
  // without further checks.
  if (FColumns < 1 || (type != ftv::Integer && type != ftv::Real && type != ftv::RealUnits) || !Value.FRows ||
      Value.FRows->MaxIndex() < Value.FNRow)
    return false;
  FRows = Value.FNRow;
  // In a range table the start and end of a column lie side by side: column index 1 has its start
  // at cell 2 (byte 8) and its end at cell 3 (byte 12). Without ranges it is cell 1 (byte 4).
  const size_t ends = FIsRange ? 2 : 1;
  // A cell's value from its stored row: 4 bytes, an integer or a single.
  const auto cell = [&](uint32_t Row, size_t Index) {
    // Copied with memcpy because the row is raw bytes, with no promise of alignment or type.
    const uint8_t* p = Value.FRows->ItemPtr(Row) + Index * 4;
    if (type == ftv::Integer) {
      int32_t v;
      std::memcpy(&v, p, 4);
      return IntToRealUndef(v);
    }
    float v;
    std::memcpy(&v, p, 4);
    return v;
  };
  // The simple and point searches pass no unit list and so compare the numbers as stored; the
  // array search passes one to bring the record into the query's unit.
  const bool convert = type == ftv::RealUnits && Units != nullptr;
  for (int32_t c = 0; c < FColumns; ++c) {
    const auto k = static_cast<size_t>(c);
    // The stored unit belongs to the column, so two columns of one record may be converted
    // differently.
    const int32_t from = Value.FUnitMeasure[k];
    const auto inUnit = [&](float V) {
      return convert && !Undef(V) ? static_cast<float>(Units->Recalculate(V, from, Unit)) : V;
    };
    FStarts[k].clear();
    FEnds[k].clear();
    for (uint32_t r = 1; r <= static_cast<uint32_t>(FRows); ++r) {
      FStarts[k].push_back(inUnit(cell(r, k * ends)));
      if (FIsRange) FEnds[k].push_back(inUnit(cell(r, k * ends + 1)));
    }
  }
  return true;
}

// ---- Simple search ----

TSimpleSearch::TSimpleSearch(const TSingleBase* SB) : TSearchObject(SB, TSearchKind::Simple) {}

// Returns 0 when at least one column sets a condition and 1 when none does; the query then counts
// as empty and finds records whose table has no rows.
int32_t TSimpleSearch::SetQuery(const TColumnValues& MinValues, const TColumnValues& MaxValues) {
  const bool integers = FBase->FieldType == ftv::Integer;
  bool any = false;
  for (size_t c = 0; c < MaxTableColumns; ++c) {
    float low = MinValues[c], high = MaxValues[c];
    // Bounds on an integer table pass through an integer and back, so that they are compared as
    // whole numbers like the cells.
    if (integers) {
      low = IntToRealUndef(RealToIntUndef(low));
      high = IntToRealUndef(RealToIntUndef(high));
    }
    FMinValues[c] = low;
    FMaxValues[c] = high;
    // A column without bounds sets no condition (code 0) rather than asking for an empty cell.
    FCodeSearch[c] = Undef(low) && Undef(high) ? 0 : RangeCode(low, high);
    any = any || FCodeSearch[c] != 0;
  }
  FIsEmptyQuery = !any;
  return any ? 0 : 1;
}

// One row meeting the conditions of its columns is enough, and the scan stops there. RFactor stays
// undefined, since this search does not grade its hits.
bool TSimpleSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  RFactor = UndefReal;
  const TSingleEntry* value = Value(Data, AFieldNumber);
  if (value == nullptr || !FTarget.Load(*value, nullptr, 0)) return false;
  if (FIsEmptyQuery) return FTarget.Rows() == 0;
  for (int32_t r = 0; r < FTarget.Rows(); ++r) {
    bool row = true;
    for (int32_t c = 0; c < FTarget.Columns() && row; ++c) {
      const int32_t code = FCodeSearch[static_cast<size_t>(c)];
      const float v = FTarget.Start(r, c);
      if (code == 0) continue;
      // Code 1 wants an undefined cell. For the other codes an undefined cell must fail before
      // InRange, because UndefReal compares like an ordinary number.
      if (code == 1) {
        row = Undef(v);
        continue;
      }
      row = !Undef(v) && InRange(code, static_cast<double>(v), false,
                                 static_cast<double>(FMinValues[static_cast<size_t>(c)]),
                                 static_cast<double>(FMaxValues[static_cast<size_t>(c)]));
    }
    if (row) return true;
  }
  return false;
}

// ---- Point search ----

TPointSearch::TPointSearch(const TSingleBase* SB) : TSearchObject(SB, TSearchKind::Point) {}

// Returns -1 when a column list is missing and -2 when the lists differ in length. The old query
// is dropped first, so after a failure the object holds an empty query.
int32_t TPointSearch::SetQuery(const TColumnValues& Penalty, float Threshold,
                               const std::vector<const TFloatListar*>& Query) {
  FQueryData.clear();
  FColumns = ColumnCount(*FBase);
  FPenalty = Penalty;
  FThreshold = Threshold;
  if (Query.size() < static_cast<size_t>(FColumns)) return -1;
  for (int32_t c = 0; c < FColumns; ++c)
    if (Query[static_cast<size_t>(c)] == nullptr) return -1;
  const uint32_t rows = Query[0]->MaxIndex();
  for (int32_t c = 1; c < FColumns; ++c)
    if (Query[static_cast<size_t>(c)]->MaxIndex() != rows) return -2;
  FQueryData.resize(rows);
  for (uint32_t r = 1; r <= rows; ++r)
    for (int32_t c = 0; c < FColumns; ++c)
      FQueryData[r - 1][static_cast<size_t>(c)] = Query[static_cast<size_t>(c)]->GetData(r);
  return 0;
}

// Each query row looks for its nearest record row on its own, so several query rows may share one
// record row. The mean of these best deviations is tested against the threshold and becomes the
// RFactor.
bool TPointSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  RFactor = UndefReal;
  const TSingleEntry* value = Value(Data, AFieldNumber);
  if (value == nullptr || !FTarget.Load(*value, nullptr, 0)) return false;
  if (FQueryData.empty()) return FTarget.Rows() == 0;
  if (FTarget.Rows() == 0) return false;
  const int32_t columns = std::min(FColumns, FTarget.Columns());
  TColumnValues scale{};
  for (int32_t c = 0; c < columns; ++c) {
    // The penalty divides here, so a larger one makes its column count less. An undefined penalty
    // is replaced by the column's span in this record: values 2, 5 and 12 give 10, and a
    // difference of 1 then counts 0.1. A column with no span gets 1, which avoids a division by
    // zero.
    float s = FPenalty[static_cast<size_t>(c)];
    if (Undef(s)) {
      float low = 0, high = 0;
      bool any = false;
      for (int32_t r = 0; r < FTarget.Rows(); ++r) {
        const float v = FTarget.Start(r, c);
        if (Undef(v)) continue;
        low = any ? std::min(low, v) : v;
        high = any ? std::max(high, v) : v;
        any = true;
      }
      s = any && high - low > 0 ? high - low : 1;
    }
    scale[static_cast<size_t>(c)] = s;
  }
  double sum = 0;
  int32_t found = 0;
  for (const TColumnValues& query : FQueryData) {
    double best = NoDeviation;
    for (int32_t r = 0; r < FTarget.Rows(); ++r) {
      double deviation = 0;
      int32_t n = 0;
      for (int32_t c = 0; c < columns; ++c) {
        const float t = FTarget.Start(r, c), q = query[static_cast<size_t>(c)];
        // A cell undefined on either side adds to neither the sum nor the count, so rows are
        // compared by their mean over the columns both have filled.
        if (Undef(t) || Undef(q)) continue;
        deviation += std::fabs(static_cast<double>(t) - q) / scale[static_cast<size_t>(c)];
        ++n;
      }
      if (n > 0 && deviation / n < best) best = deviation / n;
    }
    if (best < NoDeviation) {
      sum += best;
      ++found;
    }
  }
  // Testing found first avoids a division by zero. A mean equal to the threshold still passes:
  // bests of 1 and 3 give 2, a hit at threshold 2.
  if (found == 0 || sum / found > FThreshold) return false;
  RFactor = static_cast<float>(sum / found);
  return true;
}

// ---- Array search ----

TArraySearch::TArraySearch(const TSingleBase* SB) : TSearchObject(SB, TSearchKind::Array) {}

// Keeps a row when the interval in each column overlaps that column's window; an undefined bound
// on either side does not exclude. With a window of 10 to 20, a cell of 18 to 25 stays and one of
// 21 to 25 drops the row. Relies on FMinValues not exceeding FMaxValues, which SetQuery arranges.
bool TArraySearch::InWindows(const TColumnValues& Low, const TColumnValues& High) const {
  for (int32_t c = 0; c < FColumns; ++c) {
    const auto k = static_cast<size_t>(c);
    float low = Low[k], high = High[k];
    if (!Undef(low) && !Undef(high) && high < low) std::swap(low, high);
    if (!Undef(high) && !Undef(FMinValues[k]) && high < FMinValues[k]) return false;
    if (!Undef(low) && !Undef(FMaxValues[k]) && low > FMaxValues[k]) return false;
  }
  return true;
}

// The size of a row, against which ExecuteSearch scales the distances: the middle of each cell
// times its penalty, so 10 to 20 at penalty 2 adds 30. Columns with a negative penalty add
// nothing, as they only admit or exclude.
double TArraySearch::RowWeight(const TColumnValues& Low, const TColumnValues& High) const {
  double weight = 0;
  for (int32_t c = 0; c < FColumns; ++c) {
    const auto k = static_cast<size_t>(c);
    if (FPenalty[k] < 0) continue;
    const float low = Low[k], high = High[k];
    if (Undef(low) && Undef(high)) continue;
    const double v = Undef(low) ? high : Undef(high) ? low : (static_cast<double>(low) + high) / 2;
    weight += std::fabs(v * FPenalty[k]);
  }
  return weight;
}

double TArraySearch::RowDistance(size_t QueryRow, int32_t TargetRow) const {
  const TColumnValues& qLow = FQueryMin[QueryRow];
  const TColumnValues& qHigh = FQueryMax[QueryRow];
  const TColumnValues& tLow = FTargetMin[static_cast<size_t>(TargetRow)];
  const TColumnValues& tHigh = FTargetMax[static_cast<size_t>(TargetRow)];
  double sum = 0;
  // Stops early once the sum has passed TooFar, since distances only add up and the row can no
  // longer be chosen.
  for (int32_t col = 0; col < FColumns && sum <= TooFar; ++col) {
    const auto k = static_cast<size_t>(col);
    const float d = qLow[k], e = qHigh[k];
    float c = tLow[k], b = tHigh[k];
    // A cell with one end defined is treated as a single value; after these two lines c is
    // undefined only when both ends are.
    if (Undef(c)) c = b;
    if (Undef(b)) b = c;
    double distance;
    // The order of the cases matters. An empty query cell accepts anything, even an empty record
    // cell. Equal query ends mean a point, measured to the nearer end of the record's cell: 5
    // against 7 to 9 gives 2. Other query cells are conditions giving 0 or NoMatch: from 5
    // upwards, a cell of 3 to 6 gives 0.
    if (Undef(d) && Undef(e))
      distance = 0;
    else if (Undef(c))
      distance = NoMatch;
    else if (!Undef(d) && d == e)
      distance = std::min(std::fabs(static_cast<double>(c) - d), std::fabs(static_cast<double>(b) - d));
    else if (!Undef(d) && !Undef(e))
      distance = (d <= c && c <= e) || (d <= b && b <= e) ? 0 : NoMatch;
    else if (!Undef(d))
      distance = c < d && b < d ? NoMatch : 0;
    else
      distance = c <= e || b <= e ? 0 : NoMatch;
    // A penalty of 0 takes the column out of the comparison, whatever its distance. A negative one
    // makes it strict: any deviation at all becomes NoMatch.
    if (FPenalty[k] >= 0)
      distance *= FPenalty[k];
    else if (distance != 0)
      distance = NoMatch;
    sum += std::fabs(distance);
  }
  return sum;
}

// Returns -1 when column lists are missing, of an unsupported kind or of unequal length, and -2
// when a window has two equal bounds. The query rows are cleared before these checks, while
// windows, penalties and limits are replaced only after them.
int32_t TArraySearch::SetQuery(const TColumnValues& MinValues, const TColumnValues& MaxValues,
                               const TColumnValues& Penalty, float AMinRFactor, float AMinPerCent,
                               const TListMain* EnumeratedList, int32_t UnitMeasure, int32_t APointMatch,
                               const std::vector<const TVirtArray*>& QueryMin,
                               const std::vector<const TVirtArray*>& QueryMax) {
  FQueryMin.clear();
  FQueryMax.clear();
  FQTMatch.clear();
  FIntegralQuery = 0;
  FColumns = ColumnCount(*FBase);
  const auto columns = static_cast<size_t>(FColumns);
  if (QueryMin.size() < columns || QueryMax.size() < columns) return -1;
  std::vector<std::vector<float>> lows(columns), highs(columns);
  for (size_t c = 0; c < columns; ++c) {
    if (!ReadColumn(QueryMin[c], lows[c]) || !ReadColumn(QueryMax[c], highs[c])) return -1;
    if (lows[c].size() != lows[0].size() || highs[c].size() != lows[0].size()) return -1;
  }
  for (size_t c = 0; c < columns; ++c)
    if (!Undef(MinValues[c]) && MinValues[c] == MaxValues[c]) return -2;
  // A hit needs an RFactor strictly below this limit, so a limit of 0 would refuse even an exact
  // match; the floor prevents that.
  FMinRFactor = std::max(AMinRFactor, 0.001f);
  FMinPerCent = AMinPerCent;
  FEnumeratedList = EnumeratedList;
  FUnitMeasure = UnitMeasure;
  FPointMatch = APointMatch;
  FMinValues = MinValues;
  FMaxValues = MaxValues;
  FPenalty = Penalty;
  // Must come before the rows are filtered, because InWindows expects ordered windows.
  for (size_t c = 0; c < columns; ++c)
    if (!Undef(FMinValues[c]) && !Undef(FMaxValues[c]) && FMaxValues[c] < FMinValues[c])
      std::swap(FMinValues[c], FMaxValues[c]);
  for (size_t r = 0; r < lows[0].size(); ++r) {
    TColumnValues low{}, high{};
    for (size_t c = 0; c < columns; ++c) {
      low[c] = lows[c][r];
      high[c] = highs[c][r];
      if (!Undef(low[c]) && !Undef(high[c]) && high[c] < low[c]) std::swap(low[c], high[c]);
    }
    // Rows outside the windows are dropped here just as ExecuteSearch drops the record's, so both
    // sides are compared, counted and weighted over the same part of the table.
    if (!InWindows(low, high)) continue;
    FQueryMin.push_back(low);
    FQueryMax.push_back(high);
    FIntegralQuery += RowWeight(low, high);
  }
  FQTMatch.assign(FQueryMin.size(), -1);
  return 0;
}

// Pairs query rows with record rows, then turns the summed distances into a percentage of the
// weights of both sides. It overwrites the match members of this object, so one object cannot
// serve two threads at once.
bool TArraySearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  RFactor = 100;
  const TSingleEntry* value = Value(Data, AFieldNumber);
  if (value == nullptr) return false;
  const int32_t rows = value->FArraySize > 0 ? value->FNRow : 0;
  // Also reached when the windows removed all query rows; records without rows are then the hits.
  if (FQueryMin.empty()) return rows == 0;
  if (rows == 0 || !FTarget.Load(*value, FEnumeratedList, FUnitMeasure)) return false;
  FTargetMin.clear();
  FTargetMax.clear();
  const int32_t columns = std::min(FColumns, FTarget.Columns());
  for (int32_t r = 0; r < FTarget.Rows(); ++r) {
    // Columns the record lacks stay undefined, so that a query condition on them meets an empty
    // cell instead of a leftover value.
    TColumnValues low, high;
    low.fill(UndefReal);
    high.fill(UndefReal);
    for (int32_t c = 0; c < columns; ++c) {
      low[static_cast<size_t>(c)] = FTarget.Start(r, c);
      high[static_cast<size_t>(c)] = FTarget.End(r, c);
    }
    if (!InWindows(low, high)) continue;
    FTargetMin.push_back(low);
    FTargetMax.push_back(high);
  }
  const auto targets = static_cast<int32_t>(FTargetMin.size());
  FPointMark.assign(FTargetMin.size(), 0);
  std::fill(FQTMatch.begin(), FQTMatch.end(), -1);
  double sum = 0, weight = 0;
  int32_t matches = 0;
  // Query rows choose in their own order and a choice is not revised. With FPointMatch 0 a record
  // row is used once, so an earlier query row can take the one a later row is nearer to.
  for (size_t q = 0; q < FQueryMin.size(); ++q) {
    if (FPointMatch == 0 && matches == targets) break;
    int32_t best = -1;
    // With the strict comparison below, rows at TooFar or beyond are never chosen, and of equally
    // near rows the first wins.
    double bestDistance = TooFar;
    for (int32_t t = 0; t < targets; ++t) {
      if (FPointMatch == 0 && FPointMark[static_cast<size_t>(t)] != 0) continue;
      const double d = RowDistance(q, t);
      if (d < bestDistance) {
        bestDistance = d;
        best = t;
      }
    }
    if (best < 0) continue;
    // The index counts the record rows kept by the windows, not the rows of the stored table.
    FQTMatch[q] = best;
    sum += bestDistance;
    weight += RowWeight(FTargetMin[static_cast<size_t>(best)], FTargetMax[static_cast<size_t>(best)]);
    ++matches;
    if (FPointMatch == 0) FPointMark[static_cast<size_t>(best)] = 1;
  }
  const auto queries = static_cast<int32_t>(FQueryMin.size());
  // The share of query rows that found a partner: 3 of 4 is 75. The division is sound because an
  // empty query has returned above.
  if (100.0 * matches / queries < FMinPerCent) return false;
  // Distances summing to 2, with matched record rows weighing 60 and the query 40, give an RFactor
  // of 2. When all weights are 0 it is set to 0 instead of dividing.
  const double total = weight + FIntegralQuery;
  RFactor = total > 0 ? static_cast<float>(sum * 100 / total) : 0;
  // Decided before the next step replaces an RFactor of 0 by a ranking value, which may exceed the
  // limit: 5 record rows, 3 query rows and 2 matches give 0.03 + 1 = 1.03, and the record is still
  // a hit.
  const bool hit = RFactor < FMinRFactor;
  // Equal likeness 0: the record with fewer unmatched rows first.
  if (RFactor == 0) RFactor = static_cast<float>((targets - matches) / 100.0 + (queries - matches));
  return hit;
}
