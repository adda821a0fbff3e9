#pragma once
// The line-shape kind: a spectrum simulated from a list of lines, each with a position, an intensity
// (the height of its shape) and a full width at half height; every line contributes a Lorentz or
// Gauss shape, or one computed by a handler, and the spectrum is their sum.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/virtarray.h"
#include "spectra/spectrum.h"

enum TContourType : uint8_t { ctLorentz, ctGauss, ctUser };

// A user line shape at XX of the line at XPos with its intensity and half width; Code 0 asks for the
// value, 1 for the first derivative and 2 for the curvature term of the peak search.
using TContourFunction =
    std::function<float(float XX, float XPos, float Intensity, float Half, uint8_t Code)>;

class TContourSpectrum : public TSpectrum {
 public:
  explicit TContourSpectrum(float ZValue);
  ~TContourSpectrum() override;

  // Position, intensity and full width at half height of each line, 1-based.
  TFloatListar& XData() { return FX; }
  TFloatListar& IData() { return FI; }
  TFloatListar& HData() { return FH; }
  TContourType ContourType() const { return FContourType; }
  void SetContourType(TContourType value) { FContourType = value; }
  // Also draw each line's own shape, each in its own grey.
  bool ContoursShow() const { return FContoursShow; }
  void SetContoursShow(bool value) { FContoursShow = value; }
  // Also draw the first derivative of the sum.
  bool DerivativeShow() const { return FDerivativeShow; }
  void SetDerivativeShow(bool value) { FDerivativeShow = value; }
  const TContourFunction& UserContour() const { return FUserContour; }
  // A handler makes the shape ctUser; none makes it ctGauss.
  void SetUserContour(TContourFunction value);

  // Replaces the lines; the X range reaches five widths beyond every line, the Y range covers the sum.
  // False, with a message, when an array is missing or the three differ in length.
  bool ChangeGraphics(TFloatListar* AX, TFloatListar* AI, TFloatListar* AH);
  // Line ContourNo (1-based) at XX: its shape (Code 0), the shape's first derivative (1) or the
  // curvature term of the peak search (2); UndefReal for a line that has no shape there.
  float GetSingleContour(float XX, int32_t ContourNo, uint8_t Code);

  void DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& WholeRect,
                    TLongListar* MinYClip, float XLeft, float YTop, float XRight, float YBottom) override;
  std::unique_ptr<TSpectrum> Clone() const override;
  // The sum of the shapes at X; 0 without lines.
  float GetYValue(float XValue) override;
  // Climbs from XPos to the top of the sum in a hundred damped Newton steps.
  bool FindNearestPeak(float& XPos, float& YPos) override;
  bool IsEmpty() const override { return FX.MaxIndex() == 0; }

 private:
  // The sum of one Code over all lines at x, undefined terms skipped (0 when none is defined).
  double SumOfLines(float x, uint8_t Code);

  TFloatListar FX{0}, FI{0}, FH{0};
  TContourType FContourType = ctGauss;
  bool FContoursShow = false;
  bool FDerivativeShow = false;
  TContourFunction FUserContour;
};
