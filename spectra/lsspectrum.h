#pragma once
// The least-squares kind: points with their fitted straight line y = FCA x + FCB (a calibration
// plot). It remembers where each point was drawn, so that a mouse position names a point.

#include <memory>

#include "core/virtarray.h"
#include "spectra/spectrum.h"

class TLSSpectrum : public TSpectrum {
 public:
  explicit TLSSpectrum(float ZValue);
  ~TLSSpectrum() override;

  // The points, 1-based, ascending in X after ChangeGraphics.
  TFloatListar& XData() { return FX; }
  TFloatListar& YData() { return FY; }
  // Slope and intercept of the fitted line; UndefReal when there is none.
  float Slope() const { return FCA; }
  float Intercept() const { return FCB; }
  int32_t PointSize() const { return FPointSize; }
  void SetPointSize(int32_t value) { FPointSize = value; }
  bool DrawLine() const { return FDrawLine; }
  void SetDrawLine(bool value) { FDrawLine = value; }

  // Replaces the points (rows with an undefined value are dropped) and fits the line. False, with a
  // message, when an array is missing or X and Y differ in length.
  bool ChangeGraphics(TFloatListar* AX, TFloatListar* AY);
  // Draws the points inside the view and records where each was drawn.
  void DrawPoints(TCanvas* DrawCanvas, const TRect& SpectrumRect, float XLeft, float YTop, float XRight,
                  float YBottom);
  // The 1-based number of the drawn point nearest to p within 3 pixels (|dx| + |dy|); 0 for none.
  int32_t GetPointNumber(TPoint p) const;

  void DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& WholeRect,
                    TLongListar* MinYClip, float XLeft, float YTop, float XRight, float YBottom) override;
  std::unique_ptr<TSpectrum> Clone() const override;
  // The Y of the point nearest in X (not of the line).
  float GetYValue(float XValue) override;
  // Moves to the point nearest in the plane, in data units.
  bool FindNearestPeak(float& XPos, float& YPos) override;
  bool IsEmpty() const override { return FX.MaxIndex() == 0; }

 private:
  void Fit();
  void DrawFittedLine(TCanvas* canvas, const TRect& SpectrumRect, float XLeft, float YTop, float XRight,
                      float YBottom);

  TFloatListar FX{0}, FY{0};
  TLongListar FXpoints{0}, FYPoints{0};  // where each point was last drawn; UndefInteger when not
  float FCA, FCB;
  int32_t FPointSize = 2;
  bool FDrawLine = true;
};
