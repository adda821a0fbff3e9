#pragma once
// Curve comparison: the record's curve (X and Y columns) against a cubic spline of the query curve
// over their common X range, scored by the R-factor (0 for equal curves).

#include <array>
#include <cstdint>
#include <memory>

#include "search/searchobject.h"

class TFloatListar;
class TListMain;
class TSingleEntry;

class TSplineSearch : public TSearchObject {
 public:
  explicit TSplineSearch(const TSingleBase* SB);
  ~TSplineSearch() override;

  // The X and Y windows (the undefined real for none), the largest accepted R-factor (at least
  // 0.001), the least overlap in per cent, the query's unit, the baseline correction (0 none, 1
  // linear, 2 parabolic), whether the record's Y is scaled to the query's area, and the query curve.
  // 0; -1 a list missing or lists of different lengths; -2 a window whose defined bounds are equal;
  // -3 an undefined value in the query; -5 a failure while preparing; -6 fewer than three query
  // points inside the X window.
  int32_t SetQuery(float MinValueX, float MaxValueX, float MinValueY, float MaxValueY, float MinRFactor,
                   float MinPerCent, const TListMain* EnumeratedList, int32_t UnitMeasure,
                   int32_t BaselineCorrectType, bool IsScaleY, const TFloatListar* QueryX,
                   const TFloatListar* QueryY);
  // RFactor: 100, then the R-factor of the compared points.
  bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) override;

  float MinX() const { return FMinX; }
  float MaxX() const { return FMaxX; }

 private:
  bool LoadTarget(const TSingleEntry& Value);

  std::unique_ptr<TFloatListar> FQueryX, FQueryY, FQueryB, FQueryC, FQueryD, FQueryYStore, FTargetX, FTargetY;
  std::array<std::unique_ptr<TFloatListar>, 9> FColumns;  // the record's columns as read
  float FMinX = 0, FMaxX = 0, FMinY = 0, FMaxY = 0, FMinRFactor = 0.001f, FMinPerCent = 0;
  bool FIsScaleY = false;
  const TListMain* FEnumeratedList = nullptr;  // not owned
  int32_t FUnitMeasure = -1, FBaselineCorrectType = 0;
};
