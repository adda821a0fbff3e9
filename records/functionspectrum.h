#pragma once
// The graph of a function field: the curve y = f(x) of the field's equation in one variable over
// an X range, with the record's field values put into the equation.

#include <memory>

#include "spectra/spectrum.h"

class TFullEntryContent;

class TFunctionSpectrum : public TSpectrum {
 public:
  // A graph at that Z value with empty name and equation.
  explicit TFunctionSpectrum(float ZValue);

  // Takes the compiled equation with the record's values put in (AData nil: none to put in), the
  // variable name and the X range, and samples the Y range at 101 points. False, nothing changed,
  // for equal or undefined bounds or an empty equation; false also when the function is undefined
  // at the range's start.
  bool ChangeGraphics(const AnsiString& AEquationName, const AnsiString& AXName, float AFromX, float AToX,
                      TFullEntryContent* AData);

  void DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& WholeRect,
                    TLongListar* MinYClip, float XLeft, float YTop, float XRight, float YBottom) override;
  std::unique_ptr<TSpectrum> Clone() const override;
  // The function at X; the undefined real outside the X range or where the equation fails.
  float GetYValue(float XValue) override;
  bool FindNearestPeak(float&, float&) override { return false; }
  bool IsEmpty() const override { return false; }

  const AnsiString& XName() const { return FXName; }
  const AnsiString& EquationName() const { return FEquationName; }

 private:
  AnsiString FXName;  // upper case
  AnsiString FEquationName;
};
