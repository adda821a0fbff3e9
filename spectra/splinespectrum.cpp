/*
 * Holds an X/Y curve as points with cubic spline coefficients and answers questions about it:
 * height, nearest peak, integral. ChangeGraphics is the entry for data; it cleans the points,
 * takes over or computes the coefficients, and from these derives bounds, peak table and the
 * spacing flag that drawing relies on. Later queries go through CurveValue and Integral, which
 * read the same five parallel arrays, so points and coefficients must change together.
 * SetIntegralString measures its ranges on the current curve and therefore belongs after the data.
 */
#include "spectra/splinespectrum.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/sorting.h"
#include "core/splines.h"
#include "core/textutils.h"
#include "core/undef.h"
#include "platform/rtl/stringlist.h"
#include "spectra/boundrules.h"

namespace {

// Drops the items whose flag is 0; items beyond the flags stay.
void Compact(TFloatListar& a, const std::vector<char>& keep) {
  const uint32_t n = std::min<uint32_t>(a.MaxIndex(), static_cast<uint32_t>(keep.size()));
  uint32_t w = 1;
  // Works in place: w never passes i, so no item is overwritten before it is read.
  for (uint32_t i = 1; i <= a.MaxIndex(); ++i)
    if (i > n || keep[i - 1]) a.PutData(w++, a.GetData(i));
  a.ReDim(w - 1);
}

// Data whose mean lies in the lower half of their range (peaks rising from a low baseline).
bool LooksLikeAbsorbance(const TFloatListar& Y) {
  const uint32_t n = Y.MaxIndex();
  if (n == 0) return true;
  double lo = 1000000, hi = -10000000, sum = 0;
  for (uint32_t i = 1; i <= n; ++i) {
    const double y = Y.GetData(i);
    lo = std::min(lo, y);
    hi = std::max(hi, y);
    sum += y;
  }
  // For 0, 0, 0, 1 the mean is 0.25 above the minimum, less than half the range of 0.5: true. For
  // 100, 100, 100, 20 it is 60 above the minimum against 40: false.
  return (hi - lo) / 2 > sum / n - lo;
}

// A number field of the integral text; one that does not read counts as 0, like a missing one.
float NumberField(const AnsiString& field) {
  double value;
  // The negated comparison rejects NaN as well as values too large for a float, which the cast
  // could not represent.
  if (!TextToReal(field, value) || IsUndefReal(value) || !(std::fabs(value) <= FLT_MAX)) return 0;
  return static_cast<float>(value);
}

// Cuts the first field off text, so successive calls walk through the list: "1600,1700,CH" returns
// "1600" and leaves "1700,CH". Without a comma the whole rest is the field and text becomes empty,
// which ends the caller's loop. A label therefore cannot contain a comma.
AnsiString TakeField(AnsiString& text) {
  const size_t comma = text.find(',');
  AnsiString field = text.substr(0, comma);
  text = comma == AnsiString::npos ? AnsiString() : text.substr(comma + 1);
  TrimBlanks(field);
  return field;
}

}  // namespace

TSplineSpectrum::TSplineSpectrum(float ZValue) : TSpectrum(stSpline, ZValue) {}

// Defined here because the header only declares TStringList, and destroying the unique_ptr needs
// the complete type.
TSplineSpectrum::~TSplineSpectrum() = default;

void TSplineSpectrum::SetDrawType(TXYDrawType value) {
  if (value > dtLine || value == FDrawType) return;
  FDrawType = value;
  Changed();
}

void TSplineSpectrum::SetShowPoints(bool value) {
  if (value == FShowPoints) return;
  FShowPoints = value;
  Changed();
}

bool TSplineSpectrum::ChangeGraphics(TFloatListar* AX, TFloatListar* AY, TFloatListar* AB, TFloatListar* AC,
                                     TFloatListar* AD, int32_t ir) {
  if (!CheckInputArrays({AX, AY})) return false;
  // Taken before rows are dropped, as the reference for the coefficient arrays further down.
  const uint32_t inputCount = AX->MaxIndex();
  // The caller may pass the spectrum's own arrays, for instance after editing them through XData;
  // those are used as they are.
  if (AX != &FX) FX.Assign(*AX);
  if (AY != &FY) FY.Assign(*AY);

  // Rows with an undefined value leave the points and the given coefficients.
  TFloatListar* given[3] = {AB, AC, AD};
  std::vector<char> keep(FX.MaxIndex(), 1);
  bool dropped = false;
  for (uint32_t i = 1; i <= FX.MaxIndex(); ++i) {
    bool undefined = FX.GetData(i) == UndefReal || FY.GetData(i) == UndefReal;
    for (const TFloatListar* a : given)
      undefined = undefined || (a != nullptr && i <= a->MaxIndex() && a->GetData(i) == UndefReal);
    keep[i - 1] = !undefined;
    dropped = dropped || undefined;
  }
  if (dropped) {
    Compact(FX, keep);
    Compact(FY, keep);
    for (TFloatListar* a : given)
      if (a != nullptr) Compact(*a, keep);
  }
  const uint32_t n = FX.MaxIndex();
  if (n == 0) return true;

  // Coefficients are used only as a full set matching the input length. Once a row is dropped the
  // compacted arrays are shorter than inputCount, and the spline is computed anew, as the old
  // pieces no longer fit the new neighbours.
  const bool coefficientsGiven = std::all_of(std::begin(given), std::end(given), [&](const TFloatListar* a) {
    return a != nullptr && a->MaxIndex() == inputCount;
  });
  // Given coefficients belong to the points exactly as passed, so this branch neither converts Y
  // by ir nor sorts.
  if (coefficientsGiven) {
    if (AB != &FB) FB.Assign(*AB);
    if (AC != &FC) FC.Assign(*AC);
    if (AD != &FD) FD.Assign(*AD);
    FXLeft = FX.GetData(1);
    FXRight = FX.GetData(n);
  } else {
    if (ir != 0) {
      // Decided once before the loop, which overwrites the values it is judged by. Data already
      // looking like the wanted form stay unchanged. Otherwise an absorbance of 1 becomes 10 %,
      // and 10 % becomes 1; values at or near zero, whose logarithm does not exist or runs away,
      // become 6.
      const bool absorbance = LooksLikeAbsorbance(FY);
      for (uint32_t i = 1; i <= n; ++i) {
        const double y = FY.GetData(i);
        if (absorbance && ir == 2)
          FY.PutData(i, static_cast<float>(100 * std::pow(10.0, -y)));
        else if (!absorbance && ir == 1)
          FY.PutData(i, y <= 0.000001 ? 6.0f : static_cast<float>(-std::log10(y / 100)));
      }
    }
    for (TFloatListar* a : {&FB, &FC, &FD}) {
      a->ReDim(n);
      std::fill_n(reinterpret_cast<float*>(a->Memory()), n, 0.0f);
    }
    // Must be noted before sorting. Input from 4000 down to 400 is stored ascending, but FXLeft
    // still takes the 4000 end, so the bounds keep the direction of the input.
    const bool descending = FX.GetData(n) < FX.GetData(1);
    TFloatListar* columns[2] = {&FX, &FY};
    SortFloatListarColumns(columns, 1, 0, true);
    // Going upwards, a run of non-finite values takes the last finite one before it; the first
    // item has no predecessor and takes the second, hence n > 1.
    if (n > 1)
      for (TFloatListar* a : {&FX, &FY})
        for (uint32_t i = 1; i <= n; ++i)
          if (!std::isfinite(a->GetData(i))) a->PutData(i, a->GetData(i == 1 ? 2 : i - 1));
    SplineCoefficients(1, static_cast<int32_t>(n), FX, FD, FC, FB, FY);
    FXLeft = FX.GetData(descending ? n : 1);
    FXRight = FX.GetData(descending ? 1 : n);
    WidenRange(FXLeft, FXRight, 0.05);
  }
  SeparateRange(FXLeft, FXRight);

  const float* y = reinterpret_cast<const float*>(FY.Memory());
  // The range comes from the points alone; a spline can swing past them in between.
  FYMin = *std::min_element(y, y + n);
  FYMax = *std::max_element(y, y + n);
  WidenRange(FYMin, FYMax, 0.05);
  SeparateRange(FYMin, FYMax);

  FindSplinePeaks(&FX, &FY, &FB, true, 1.0f, nullptr, &PeakX, &FD, &FC);

  // Only spacings wider than the first one count: a spectrum sampled twice as densely in one
  // region still draws correctly point by point.
  FIsEquidistant = true;
  // With a first spacing of 2, later ones may reach 2.02: spacings 2, 2, 1, 1 pass, 2, 2, 4 do
  // not.
  if (n > 2) {
    const double first = std::fabs(double(FX.GetData(2)) - FX.GetData(1));
    for (uint32_t i = 1; i < n && FIsEquidistant; ++i)
      FIsEquidistant = !(std::fabs(double(FX.GetData(i + 1)) - FX.GetData(i)) - first > 0.01 * first);
  }
  Changed();
  return true;
}

// Replaces all ranges. FintegralMax is measured on the curve as it is now and ChangeGraphics does
// not renew it, so call this again after new data.
void TSplineSpectrum::SetIntegralString(const AnsiString& Data) {
  FintegralMax = 0;
  if (!FIntegralFrom) FIntegralFrom = std::make_unique<TFloatListar>(0);
  if (!FIntegralTo) FIntegralTo = std::make_unique<TFloatListar>(0);
  if (!FintegralLabels) FintegralLabels = std::make_unique<TStringList>();
  FIntegralFrom->ReDim(0);
  FIntegralTo->ReDim(0);
  FintegralLabels->Clear();
  AnsiString text = Data;
  TrimBlanks(text);
  while (!text.empty()) {
    // Separate statements fix the order in which the fields are taken. Each turn adds one item to
    // all three lists, even for an incomplete group: "1600,1700" gets an empty label.
    const float from = NumberField(TakeField(text));
    const float to = NumberField(TakeField(text));
    FIntegralFrom->Append(&from, 1);
    FIntegralTo->Append(&to, 1);
    FintegralLabels->Add(TakeField(text));
    FintegralMax = std::max(FintegralMax, std::fabs(Integral(from, to)));
  }
}

void TSplineSpectrum::NewPeakTable(TFloatListar& peakX) {
  FindSplinePeaks(&FX, &FY, &FB, false, 1.0f, nullptr, &peakX, &FD, &FC);
}

void TSplineSpectrum::ClearSpectrum() {
  for (TFloatListar* a : {&FX, &FY, &FB, &FC, &FD}) a->ReDim(0);
}

std::unique_ptr<TSpectrum> TSplineSpectrum::Clone() const {
  auto clone = std::make_unique<TSplineSpectrum>(FZValue);
  CopyCommonTo(*clone);
  clone->FX.Assign(FX);
  clone->FY.Assign(FY);
  clone->FB.Assign(FB);
  clone->FC.Assign(FC);
  clone->FD.Assign(FD);
  clone->PeakX.Assign(PeakX);
  clone->FDrawType = FDrawType;
  clone->FShowPoints = FShowPoints;
  clone->FPointSize = FPointSize;
  clone->FIsEquidistant = FIsEquidistant;
  return clone;
}

// Not const because the search for the interval goes through FHint, which is shared by all
// callers.
float TSplineSpectrum::CurveValue(int32_t kind, float x) {
  return SplineValue(1, static_cast<int32_t>(FX.MaxIndex()), FHint, kind, FD, FC, FB, FY, FX, x);
}

float TSplineSpectrum::Integral(float from, float to) {
  return SplineIntegral(FX, FY, FB, FC, FD, from, to);
}

// Reads the spline whatever the draw type, so with dtLine the value can differ from the straight
// segment on screen.
float TSplineSpectrum::GetYValue(float XValue) {
  if (XValue == UndefReal || IsEmpty()) return UndefReal;
  return CurveValue(0, XValue);
}

bool TSplineSpectrum::FindNearestPeak(float& XPos, float& YPos) {
  // On failure both arguments stay untouched. On success the height is read from the spline at the
  // peak, and callers still check it for UndefReal.
  const int32_t i = NearestIndex(&PeakX, XPos);
  if (i == UndefInteger) return false;
  XPos = PeakX.GetData(static_cast<uint32_t>(i));
  YPos = CurveValue(0, XPos);
  return true;
}
