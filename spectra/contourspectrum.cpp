/*
 * Simulates a spectrum as the sum of line shapes held in three parallel arrays. GetSingleContour
 * computes one line's value or derivative term, SumOfLines adds these up, and both GetYValue and
 * the peak search build on that sum. ChangeGraphics stores new lines and then samples the sum to
 * find the Y bounds, so the arrays must be in place before the bounds are worked out.
 */
#include "spectra/contourspectrum.h"

#include <algorithm>
#include <cmath>

#include "core/undef.h"
#include "spectra/boundrules.h"

TContourSpectrum::TContourSpectrum(float ZValue) : TSpectrum(stContour, ZValue) {}

TContourSpectrum::~TContourSpectrum() = default;

void TContourSpectrum::SetUserContour(TContourFunction value) {
  FUserContour = std::move(value);
  // Tests the member, because value has been moved from.
  FContourType = FUserContour ? ctUser : ctGauss;
}

bool TContourSpectrum::ChangeGraphics(TFloatListar* AX, TFloatListar* AI, TFloatListar* AH) {
  if (!CheckInputArrays({AX, AI, AH})) return false;
  // A caller may pass the spectrum's own arrays, edited in place; those are not assigned to
  // themselves.
  if (AX != &FX) FX.Assign(*AX);
  if (AI != &FI) FI.Assign(*AI);
  if (AH != &FH) FH.Assign(*AH);
  const uint32_t n = FX.MaxIndex();
  if (n == 0) return true;

  // Every shape has fallen to a few per cent five widths from its centre.
  bool any = false;
  for (uint32_t k = 1; k <= n; ++k) {
    const float x = FX.GetData(k), h = FH.GetData(k);
    if (!IsDataValue(x) || !IsDataValue(h)) continue;
    // A line at 100 with width 2 reaches from 90 to 110. The absolute value keeps left below right
    // for a negative width.
    const float left = x - 5 * std::fabs(h), right = x + 5 * std::fabs(h);
    FXLeft = any ? std::min(FXLeft, left) : left;
    FXRight = any ? std::max(FXRight, right) : right;
    any = true;
  }
  if (!any) {
    FXLeft = FXRight = FYMin = FYMax = UndefReal;
  } else {
    // Equal bounds arise when all counted lines share one position and have width 0.
    SeparateRange(FXLeft, FXRight);
    for (int i = 0; i <= 1000; ++i) {
      const float y = GetYValue(static_cast<float>(FXLeft + (double(FXRight) - FXLeft) * i / 1000));
      FYMin = i == 0 ? y : std::min(FYMin, y);
      FYMax = i == 0 ? y : std::max(FYMax, y);
    }
    WidenRange(FYMin, FYMax, 0.1);
    // Widening leaves a flat sum's equal bounds equal, so they are separated last: 0 and 0 become
    // −1 and 1.
    SeparateRange(FYMin, FYMax);
  }
  Changed();
  return true;
}

float TContourSpectrum::GetSingleContour(float XX, int32_t ContourNo, uint8_t Code) {
  if (ContourNo < 1 || uint32_t(ContourNo) > FX.MaxIndex() || XX == UndefReal) return UndefReal;
  const uint32_t k = uint32_t(ContourNo);
  const float x = FX.GetData(k), intensity = FI.GetData(k), h = FH.GetData(k);
  // Written as a negation so that a width that is not a number is refused too.
  if (x == UndefReal || intensity == UndefReal || !(h > 0)) return UndefReal;
  double value;
  switch (FContourType) {
    case ctLorentz: {
      // The distance is in half widths: at 101, a line at 100 with width 2 has d = 1 and q = 2,
      // half its intensity.
      const double d = 2 * (double(XX) - x) / h, q = 1 + d * d;
      if (Code == 0)
        value = intensity / q;
      else if (Code == 1)
        value = -2 * intensity * d * (2 / double(h)) / (q * q);
      else if (Code == 2)
        value = 4 * intensity * (3 * d * d - 1) / (double(h) * h * q * q * q);
      else
        return UndefReal;
      break;
    }
    case ctGauss: {
      // This factor makes the exponential exactly one half at half a width from the centre.
      const double a = 2 * std::sqrt(std::log(2.0));
      const double d = a * (double(XX) - x) / h, e = std::exp(-d * d);
      if (Code == 0)
        value = intensity * e;
      else if (Code == 1)
        value = -2 * intensity * a * d * e / h;
      else if (Code == 2)
        value = 2 * intensity * a * a * (2 * d * d - 1) * e / (double(h) * h);
      else
        return UndefReal;
      break;
    }
    case ctUser:
      // SetContourType can choose ctUser while no handler is set.
      if (!FUserContour) return UndefReal;
      value = FUserContour(XX, x, intensity, h, Code);
      break;
    default:
      return UndefReal;
  }
  // An arithmetic failure (an overflow, a division of infinities) counts as no contribution.
  const float result = static_cast<float>(value);
  return std::isfinite(result) ? result : 0.0f;
}

double TContourSpectrum::SumOfLines(float x, uint8_t Code) {
  double sum = 0;
  for (uint32_t k = 1; k <= FX.MaxIndex(); ++k) {
    const float v = GetSingleContour(x, static_cast<int32_t>(k), Code);
    if (v != UndefReal) sum += v;
  }
  return sum;
}

float TContourSpectrum::GetYValue(float XValue) {
  if (XValue == UndefReal) return UndefReal;
  return static_cast<float>(SumOfLines(XValue, 0));
}

bool TContourSpectrum::FindNearestPeak(float& XPos, float& YPos) {
  if (IsEmpty() || XPos == UndefReal) return false;
  float x = XPos;
  for (int step = 0; step < 100; ++step) {
    const double g = SumOfLines(x, 1);
    double c = SumOfLines(x, 2);
    // Keeps the divisor below from nearing zero where the sum is almost straight.
    if (std::fabs(c) < 0.1) c = c > 0 ? 0.1 : -0.1;
    // A fifth of the Newton step; two fifths on Lorentz lines, whose curvature term is half the
    // second derivative.
    const float next = static_cast<float>(x + 0.2 * g / std::fabs(c));
    if (!std::isfinite(next)) {
      // GetYValue passes the undefined position on, so both results are undefined although the
      // method returns true.
      x = UndefReal;
      break;
    }
    x = next;
  }
  YPos = GetYValue(x);
  XPos = x;
  return true;
}

std::unique_ptr<TSpectrum> TContourSpectrum::Clone() const {
  auto clone = std::make_unique<TContourSpectrum>(FZValue);
  // The common part comes from the base; each member added to this class needs its own line below.
  CopyCommonTo(*clone);
  clone->FX.Assign(FX);
  clone->FI.Assign(FI);
  clone->FH.Assign(FH);
  clone->FContourType = FContourType;
  clone->FContoursShow = FContoursShow;
  clone->FDerivativeShow = FDerivativeShow;
  clone->FUserContour = FUserContour;
  return clone;
}
