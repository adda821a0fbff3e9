/*
 * Sorts a list of values into equal steps of its range and counts them. ChangeGraphics sets the
 * range, then Recount fills the counts and the vertical range; a new interval number needs Recount
 * alone. IntervalOf decides the interval both for counting and for look-ups, so a value read back
 * finds the interval it was counted in.
 */
#include "spectra/histogramspectrum.h"

#include <algorithm>
#include <cmath>

#include "core/undef.h"
#include "spectra/boundrules.h"

THistogramSpectrum::THistogramSpectrum(float ZValue) : TSpectrum(stHistogram, ZValue) {}

THistogramSpectrum::~THistogramSpectrum() = default;

void THistogramSpectrum::SetIntervalNumber(int32_t value) {
  // Keeping the number at 1 or more matters to the divisions by it and to the maximum in Recount.
  if (value < 1 || value > 999) return;
  FHistoNumber = value;
  Recount();
}

bool THistogramSpectrum::ChangeGraphics(TFloatListar* AX) {
  if (!CheckInputArrays({AX})) return false;
  // The caller may pass the array from XData() itself after changing it in place; then there is
  // nothing to copy.
  if (AX != &FX) FX.Assign(*AX);
  if (FX.MaxIndex() == 0) return true;
  bool any = false;
  for (uint32_t i = 1; i <= FX.MaxIndex(); ++i) {
    const float x = FX.GetData(i);
    // Undefined values stay in the array but affect neither the range nor the counts.
    if (!IsDataValue(x)) continue;
    FXLeft = any ? std::min(FXLeft, x) : x;
    FXRight = any ? std::max(FXRight, x) : x;
    any = true;
  }
  if (!any) {
    FXLeft = FXRight = FYMin = FYMax = UndefReal;
  } else {
    // Has to come before Recount, since IntervalOf divides by the width of the range, which is
    // zero when all values are equal.
    SeparateRange(FXLeft, FXRight);
    Recount();
  }
  Changed();
  return true;
}

int32_t THistogramSpectrum::IntervalOf(float x) const {
  if (!IsDataValue(x) || FXLeft == UndefReal || FXRight == UndefReal) return 0;
  // With 10 intervals over 0 .. 100, x = 5 gives 0.45 and interval 1, x = 6 gives 0.54 and
  // interval 2, and x = 100 gives interval 10. Because of the rounding, the two end intervals take
  // in half as wide a stretch as the inner ones.
  const double j = std::nearbyint((double(x) - FXLeft) * (FHistoNumber - 1) / (double(FXRight) - FXLeft)) + 1;
  return j >= 1 && j <= FHistoNumber ? static_cast<int32_t>(j) : 0;
}

void THistogramSpectrum::Recount() {
  if (FXLeft == UndefReal || FXRight == UndefReal || IsEmpty()) return;
  FYMin = 0;
  FY.ReDim(static_cast<uint32_t>(FHistoNumber));
  // Counts are added up in place, so the cells must start from zero.
  std::fill_n(reinterpret_cast<uint16_t*>(FY.Memory()), FHistoNumber, uint16_t{0});
  for (uint32_t i = 1; i <= FX.MaxIndex(); ++i) {
    const int32_t j = IntervalOf(FX.GetData(i));
    // A count is a 16-bit cell: it stops at its largest value instead of wrapping round.
    if (j > 0 && FY.GetData(j) < 0xFFFF) FY.PutData(j, FY.GetData(j) + 1);
  }
  const uint16_t* counts = reinterpret_cast<const uint16_t*>(FY.Memory());
  FYMax = *std::max_element(counts, counts + FHistoNumber);
}

uint16_t THistogramSpectrum::Count(int32_t j) const {
  return j >= 1 && uint32_t(j) <= FY.MaxIndex() ? FY.GetData(uint32_t(j)) : 0;
}

float THistogramSpectrum::GetYValue(float XValue) {
  if (XValue == UndefReal || FXLeft == UndefReal || FXRight == UndefReal) return UndefReal;
  // Needed besides IntervalOf, whose rounding accepts values just outside: -2 in the range 0 ..
  // 100 would still land in interval 1.
  if (!(FXLeft <= XValue && XValue <= FXRight)) return UndefReal;
  const int32_t j = IntervalOf(XValue);
  if (j == 0 || uint32_t(j) > FY.MaxIndex()) return UndefReal;
  return FY.GetData(uint32_t(j));
}

bool THistogramSpectrum::FindNearestPeak(float& XPos, float& YPos) {
  if (FXLeft == UndefReal || FXRight == UndefReal || XPos == UndefReal) return false;
  XPos = std::clamp(XPos, std::min(FXLeft, FXRight), std::max(FXLeft, FXRight));
  YPos = GetYValue(XPos);
  if (YPos == UndefReal) return false;
  // Interval 3 of 10 over 0 .. 100 has its centre at 25.
  XPos = static_cast<float>(FXLeft + (double(FXRight) - FXLeft) * (IntervalOf(XPos) - 0.5) / FHistoNumber);
  return true;
}

std::unique_ptr<TSpectrum> THistogramSpectrum::Clone() const {
  auto clone = std::make_unique<THistogramSpectrum>(FZValue);
  CopyCommonTo(*clone);
  clone->FX.Assign(FX);
  // The counts are copied with the values, so the clone needs no recount.
  clone->FY.Assign(FY);
  clone->FHistoNumber = FHistoNumber;
  return clone;
}
