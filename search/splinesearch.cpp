// The spline search: curves compared through the query's cubic spline.

#include "search/splinesearch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/sorting.h"
#include "core/splines.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/listmain.h"

namespace {

bool Undef(float V) {
  return V == UndefReal;
}

// Keeps the points first..last (1-based) of X and Y.
void KeepPoints(TFloatListar& X, TFloatListar& Y, uint32_t First, uint32_t Last) {
  // Testing the order first keeps the unsigned subtraction from wrapping. The copy below runs
  // upwards and never writes beyond the point it reads, so it can work in place.
  const uint32_t n = Last >= First ? Last - First + 1 : 0;
  for (uint32_t i = 0; i < n; ++i) {
    X.PutData(i + 1, X.GetData(First + i));
    Y.PutData(i + 1, Y.GetData(First + i));
  }
  X.ReDim(n);
  Y.ReDim(n);
}

// Sorts both lists as columns of one table, so that each Y stays with its X.
void SortByX(TFloatListar& X, TFloatListar& Y) {
  TFloatListar* columns[] = {&X, &Y};
  SortFloatListarColumns(columns, 1, 0, true);
}

}  // namespace

TSplineSearch::TSplineSearch(const TSingleBase* SB) : TSearchObject(SB, TSearchKind::Spline) {
  // The lists are made once and only resized afterwards, so later queries and records reuse them.
  for (auto* list : {&FQueryX, &FQueryY, &FQueryB, &FQueryC, &FQueryD, &FQueryYStore, &FTargetX, &FTargetY})
    *list = std::make_unique<TFloatListar>(0);
  for (auto& list : FColumns) list = std::make_unique<TFloatListar>(0);
}

TSplineSearch::~TSplineSearch() = default;

int32_t TSplineSearch::SetQuery(float MinValueX, float MaxValueX, float MinValueY, float MaxValueY,
                                float MinRFactor, float MinPerCent, const TListMain* EnumeratedList,
                                int32_t UnitMeasure, int32_t BaselineCorrectType, bool IsScaleY,
                                const TFloatListar* QueryX, const TFloatListar* QueryY) {
  // The checks for -1, -2 and -3 come before any member is changed, so these failures leave the
  // previous query as it was; -5 and -6 can leave a partly replaced one.
  if (QueryX == nullptr || QueryY == nullptr || QueryX->MaxIndex() != QueryY->MaxIndex()) return -1;
  if ((!Undef(MinValueX) && MinValueX == MaxValueX) || (!Undef(MinValueY) && MinValueY == MaxValueY))
    return -2;
  const uint32_t points = QueryX->MaxIndex();
  for (uint32_t i = 1; i <= points; ++i)
    if (Undef(QueryX->GetData(i)) || Undef(QueryY->GetData(i))) return -3;
  FMinX = MinValueX, FMaxX = MaxValueX, FMinY = MinValueY, FMaxY = MaxValueY;
  // Bounds given in reverse are exchanged: 10..2 becomes 2..10. An undefined bound stays where it
  // is.
  if (!Undef(FMinX) && !Undef(FMaxX) && FMaxX < FMinX) std::swap(FMinX, FMaxX);
  if (!Undef(FMinY) && !Undef(FMaxY) && FMaxY < FMinY) std::swap(FMinY, FMaxY);
  FMinRFactor = std::max(MinRFactor, 0.001f);
  FMinPerCent = MinPerCent;
  FEnumeratedList = EnumeratedList;
  FUnitMeasure = UnitMeasure;
  FBaselineCorrectType = BaselineCorrectType;
  FIsScaleY = IsScaleY;
  try {
    FQueryX->ReDim(points);
    FQueryY->ReDim(points);
    for (uint32_t i = 1; i <= points; ++i) {
      FQueryX->PutData(i, QueryX->GetData(i));
      FQueryY->PutData(i, QueryY->GetData(i));
    }
    // The query list then has length zero, which ExecuteSearch takes as the sign of an empty
    // query.
    if (points == 0) return 0;  // an empty query: it finds the empty curves
    SortByX(*FQueryX, *FQueryY);
    uint32_t first = 1, last = points;
    // The window is narrowed to the curve where it reaches beyond it, otherwise the points outside
    // are dropped. For X = 5, 10, 15, 20, 25 and a window 8..22, first becomes 2 and last 4,
    // leaving three points; a window 0..22 would start at 5.
    if (Undef(FMinX) || FQueryX->GetData(1) >= FMinX) {
      FMinX = FQueryX->GetData(1);
    } else {
      while (first <= points && FQueryX->GetData(first) < FMinX) ++first;
      if (first > points) return -6;
    }
    if (Undef(FMaxX) || FQueryX->GetData(points) <= FMaxX) {
      FMaxX = FQueryX->GetData(points);
    } else {
      while (last >= first && FQueryX->GetData(last) > FMaxX) --last;
      if (last < first) return -6;
    }
    KeepPoints(*FQueryX, *FQueryY, first, last);
    const uint32_t n = FQueryX->MaxIndex();
    if (n < 3) return -6;
    ReplaceNonFiniteValues(*FQueryX);
    ReplaceNonFiniteValues(*FQueryY);
    for (auto* list : {&FQueryB, &FQueryC, &FQueryD}) (*list)->ReDim(n);
    // The coefficient lists go in as D, C, B, and SplineValue in ExecuteSearch must be given them
    // in the same order.
    SplineCoefficients(1, static_cast<int32_t>(n), *FQueryX, *FQueryD, *FQueryC, *FQueryB, *FQueryY);
  } catch (...) {
    return -5;
  }
  return 0;
}

// Reads the record's columns into FColumns, then fills FTargetX and FTargetY from the first two,
// sorted by X. Further columns are read but not compared; fewer than two, or more than FColumns
// holds, is refused.
bool TSplineSearch::LoadTarget(const TSingleEntry& Value) {
  const int32_t columns = Value.FFieldType == ftv::PackedArray ? 2 : Value.FArraySize;
  if (columns < 2 || columns > static_cast<int32_t>(FColumns.size())) return false;
  std::vector<TFloatListar*> lists;
  for (int32_t c = 0; c < columns; ++c) lists.push_back(FColumns[static_cast<size_t>(c)].get());
  if (!Value.GetXYData(lists)) return false;
  // The points with both values, Y in the query's unit.
  const uint32_t rows = lists[0]->MaxIndex();
  // Only Y is converted, from the unit of the record's second column.
  const bool convert = Value.FFieldType == ftv::RealUnits && FEnumeratedList != nullptr;
  FTargetX->ReDim(rows);
  FTargetY->ReDim(rows);
  uint32_t n = 0;
  for (uint32_t r = 1; r <= rows; ++r) {
    const float x = lists[0]->GetData(r);
    float y = lists[1]->GetData(r);
    // Skipping the whole row keeps X and Y paired; n then falls behind r, and the lists are cut to
    // n after the loop.
    if (Undef(x) || Undef(y)) continue;
    if (convert) y = static_cast<float>(FEnumeratedList->Recalculate(y, Value.FUnitMeasure[1], FUnitMeasure));
    ++n;
    FTargetX->PutData(n, x);
    FTargetY->PutData(n, y);
  }
  FTargetX->ReDim(n);
  FTargetY->ReDim(n);
  if (n > 0) SortByX(*FTargetX, *FTargetY);
  return true;
}

// Finds the X range both curves cover, evaluates the query's spline at the record's X values,
// applies baseline, Y window and scaling, then sums the differences. RFactor stays 100 on every
// early return.
bool TSplineSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  RFactor = 100;
  const TSingleEntry* value =
      AFieldNumber < 0 ? nullptr : Data.GetEntryContent(static_cast<uint32_t>(AFieldNumber));
  if (value == nullptr) return false;
  const auto nq = static_cast<int32_t>(FQueryX->MaxIndex());
  if (nq == 0) return value->NRow() == 0;
  if (!LoadTarget(*value)) return false;
  const auto nt = static_cast<int32_t>(FTargetX->MaxIndex());
  if (nt == 0) return false;

  // The common X range: where the record begins after the query window, the query starts at the
  // record's first point, and likewise at the end.
  int32_t tStart = 1, qStart = 1, tEnd = nt, qEnd = nq;
  // With a window 20..60, a record running 0..100 is cut to its points nearest 20 and 60 and the
  // query is used whole; a record running 30..50 is used whole and the query is cut instead.
  if (FTargetX->GetData(1) <= FMinX)
    tStart = NearestIndex(FTargetX.get(), FMinX);
  else
    qStart = NearestIndex(FQueryX.get(), FTargetX->GetData(1));
  if (FTargetX->GetData(static_cast<uint32_t>(nt)) >= FMaxX)
    tEnd = NearestIndex(FTargetX.get(), FMaxX);
  else
    qEnd = NearestIndex(FQueryX.get(), FTargetX->GetData(static_cast<uint32_t>(nt)));
  if (tStart == UndefInteger || tEnd == UndefInteger || qStart == UndefInteger || qEnd == UndefInteger)
    return false;
  // Both curves must be covered well enough: points 51..150 of a 200-point record are 50 per cent,
  // too few when FMinPerCent is 60.
  if ((tEnd - tStart + 1) * 100.0 / nt < FMinPerCent || (qEnd - qStart + 1) * 100.0 / nq < FMinPerCent)
    return false;

  // Has the record's length, so that one index means the same X in FQueryYStore and FTargetY. An
  // undefined value marks a point left out of the comparison.
  FQueryYStore->ReDim(static_cast<uint32_t>(nt));
  int32_t interval = 1;
  for (int32_t i = 1; i <= nt; ++i) {
    const auto k = static_cast<uint32_t>(i);
    FQueryYStore->PutData(k, i < tStart || i > tEnd
                                 ? UndefReal
                                 : SplineValue(1, nq, interval, 0, *FQueryD, *FQueryC, *FQueryB, *FQueryY,
                                               *FQueryX, FTargetX->GetData(k)));
  }
  // Both curves are corrected over the same points, and before the Y window is applied, so its
  // bounds are compared with corrected values.
  if (FBaselineCorrectType == 1 || FBaselineCorrectType == 2) {
    SubtractBaseline(FTargetX.get(), FTargetY.get(), tStart, tEnd, FBaselineCorrectType);
    SubtractBaseline(FTargetX.get(), FQueryYStore.get(), tStart, tEnd, FBaselineCorrectType);
  }
  const auto outsideY = [this](float Y) {
    return (!Undef(FMinY) && Y < FMinY) || (!Undef(FMaxY) && Y > FMaxY);
  };
  for (int32_t i = tStart; i <= tEnd; ++i) {
    const auto k = static_cast<uint32_t>(i);
    const float q = FQueryYStore->GetData(k);
    // When the record is to be scaled, its own Y is not tested here, since its final values are
    // not known until the factor is applied.
    if (!Undef(q) && (outsideY(q) || (!FIsScaleY && outsideY(FTargetY->GetData(k)))))
      FQueryYStore->PutData(k, UndefReal);
  }
  double st = 0, sq = 0;
  int32_t m = 0;
  for (int32_t i = tStart; i <= tEnd; ++i) {
    const float q = FQueryYStore->GetData(static_cast<uint32_t>(i));
    if (Undef(q)) continue;
    st += std::fabs(FTargetY->GetData(static_cast<uint32_t>(i)));
    sq += std::fabs(q);
    ++m;
  }
  // The share is taken of all the record's points, not just the common range, so points lost to
  // the Y window count against it too.
  if (m * 100.0 / nt < FMinPerCent) return false;
  // The test of st avoids a division by zero for a record that is zero at all compared points.
  // With st = 100 and sq = 300 the factor is 3, and a Y of 2 becomes 6.
  if (FIsScaleY && st > 0) {
    const double factor = sq / st;
    for (int32_t i = tStart; i <= tEnd; ++i) {
      const auto k = static_cast<uint32_t>(i);
      FTargetY->PutData(k, static_cast<float>(FTargetY->GetData(k) * factor));
    }
    // The record's scaled Y can now be held against the window; points that fall outside are
    // dropped, so m is counted afresh and the share checked again.
    if (!Undef(FMinY) || !Undef(FMaxY)) {
      m = 0;
      for (int32_t i = tStart; i <= tEnd; ++i) {
        const auto k = static_cast<uint32_t>(i);
        if (Undef(FQueryYStore->GetData(k))) continue;
        if (outsideY(FTargetY->GetData(k)))
          FQueryYStore->PutData(k, UndefReal);
        else
          ++m;
      }
      if (m * 100.0 / nt < FMinPerCent) return false;
    }
  }
  // With a summed difference of 10, st = 90 and sq = 110, RFactor is 10 * 100 / 200 = 5.
  double difference = 0;
  for (int32_t i = tStart; i <= tEnd; ++i) {
    const auto k = static_cast<uint32_t>(i);
    const float q = FQueryYStore->GetData(k);
    if (!Undef(q)) difference += std::fabs(static_cast<double>(FTargetY->GetData(k)) - q);
  }
  // Two curves of zero everywhere are equal.
  RFactor = st + sq > 0 ? static_cast<float>(difference * 100 / (st + sq)) : 0;
  // FMinRFactor is the upper limit here: an RFactor of 5 is a hit when the limit is 5 or more.
  return RFactor <= FMinRFactor;
}
