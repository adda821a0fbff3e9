/*
 * Draws and evaluates the curve by text substitution: an X value is printed as a number, put into
 * the equation in place of the variable, and the resulting text is evaluated. ChangeGraphics
 * stores the range, variable and equation; GetYValue reads them for each point, and DrawSpectrum
 * asks it for one value per pixel column. The undefined real stands for "no value here"
 * throughout, so sampling skips such a point and drawing breaks the line there.
 */
#include "records/functionspectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "core/undef.h"
#include "platform/rtl/ansi.h"
#include "records/calcdata.h"
#include "records/evaluator.h"
#include "spectra/drawrules.h"

namespace {

bool IsAlphaNumeric(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Every occurrence of Name that is not glued to a letter or digit on either side replaced by Value.
AnsiString ReplaceVariable(const AnsiString& Equation, const AnsiString& Name, const AnsiString& Value) {
  if (Name.empty()) return Equation;
  AnsiString result;
  size_t from = 0;
  for (size_t at = Equation.find(Name); at != AnsiString::npos; at = Equation.find(Name, at + 1)) {
    const size_t end = at + Name.size();
    // A rejected match leaves from unchanged, so its text is copied with the next piece: with X as
    // the name, "EXP(X)" keeps the X of EXP and changes only the one in brackets.
    if ((at > 0 && IsAlphaNumeric(Equation[at - 1])) ||
        (end < Equation.size() && IsAlphaNumeric(Equation[end])))
      continue;
    result += Equation.substr(from, at - from) + Value;
    from = end;
    at = end - 1;
  }
  return result + Equation.substr(from);
}

}  // namespace

TFunctionSpectrum::TFunctionSpectrum(float ZValue) : TSpectrum(stFunction, ZValue) {}

bool TFunctionSpectrum::ChangeGraphics(const AnsiString& AEquationName, const AnsiString& AXName,
                                       float AFromX, float AToX, TFullEntryContent* AData) {
  if (AFromX == AToX || AFromX == UndefReal || AToX == UndefReal || AEquationName.empty()) return false;
  FXLeft = AFromX;
  FXRight = AToX;
  FXName = UpperCase(AXName);
  FEquationName = AEquationName;
  if (AData) SubstituteFieldValues(FEquationName, *AData, 0);
  // The range and equation must be stored before this call, because GetYValue tests X against
  // them. With AFromX above AToX the start already lies outside the range, so the result is false.
  float y = GetYValue(FXLeft);
  FYMin = FYMax = y;
  if (y == UndefReal) return false;
  for (int i = 1; i <= 100; ++i) {
    y = GetYValue(static_cast<float>(FXLeft + (double(FXRight) - FXLeft) * i / 100));
    if (y == UndefReal) continue;
    FYMin = std::min(FYMin, y);
    FYMax = std::max(FYMax, y);
  }
  Changed();
  return true;
}

float TFunctionSpectrum::GetYValue(float XValue) {
  if (XValue < FXLeft || XValue > FXRight || FEquationName.empty()) return UndefReal;
  char number[64];
  std::snprintf(number, sizeof number, "%20.14E", double(XValue));
  try {
    int32_t error = 0;
    const double value = EvaluateExpression(ReplaceVariable(FEquationName, FXName, number), error);
    // The limit lies just below the largest float, so the cast that follows cannot overflow.
    if (error != 0 || !std::isfinite(value) || std::fabs(value) > 3.4e38) return UndefReal;
    return static_cast<float>(value);
  } catch (const std::exception&) {
    return UndefReal;
  }
}

void TFunctionSpectrum::DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& WholeRect,
                                     TLongListar* MinYClip, float XLeft, float YTop, float XRight,
                                     float YBottom) {
  const TRect& r = SpectrumRect;
  const int32_t width = r.Right - r.Left, height = r.Bottom - r.Top;
  if (width <= 2 || height <= 2) return;
  for (float v : {XLeft, YTop, XRight, YBottom})
    if (v == UndefReal) return;
  TCanvasColours keep(DrawCanvas);
  DrawCanvas->Pen()->SetColor(FSpectrumColor);
  // The width check above keeps this divisor above zero. With 101 columns from 0 to 10 the step is
  // 0.1, and column 100 falls on XRight.
  const double step = (double(XRight) - XLeft) / (width - 1);
  // YTop maps to the top row: for a height of 200, YTop 10 and YBottom 0 the scale is -20, so y =
  // 5 lies 100 rows down.
  const double scale = height / (double(YBottom) - YTop);
  // std::clamp needs its lower bound first, whichever way up WholeRect is.
  const int32_t lo = std::min(WholeRect.Top, WholeRect.Bottom),
                hi = std::max(WholeRect.Top, WholeRect.Bottom);
  TColumnCurve curve(DrawCanvas, MinYClip, true);
  for (int32_t k = 0; k <= width; ++k) {
    const float y = GetYValue(static_cast<float>(XLeft + step * k));
    if (y == UndefReal)
      curve.Gap();
    else
      curve.Add(r.Left + k, std::clamp(PinnedRow((double(y) - YTop) * scale, r.Top), lo, hi));
  }
}

std::unique_ptr<TSpectrum> TFunctionSpectrum::Clone() const {
  auto clone = std::make_unique<TFunctionSpectrum>(FZValue);
  CopyCommonTo(*clone);
  clone->FXName = FXName;
  clone->FEquationName = FEquationName;
  return clone;
}
