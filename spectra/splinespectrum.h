#pragma once
// The continuous spectrum kind: an X/Y curve (an IR spectrum, a titration curve) held as its points
// and a cubic spline through them, with its peak table, integral ranges and their labels, drawn as a
// smooth curve, straight segments or points, optionally with its first derivative.

#include <memory>

#include "core/virtarray.h"
#include "spectra/spectrum.h"

class TStringList;

enum TXYDrawType : uint8_t { dtSpline, dtPoint, dtLine };

class TSplineSpectrum : public TSpectrum {
 public:
  explicit TSplineSpectrum(float ZValue);
  ~TSplineSpectrum() override;

  // Points and spline coefficients, 1-based: on [X(i), X(i+1)] the curve is
  // Y(i) + B(i)t + C(i)t² + D(i)t³, t = x − X(i).
  TFloatListar& XData() { return FX; }
  TFloatListar& YData() { return FY; }
  TFloatListar& BData() { return FB; }
  TFloatListar& CData() { return FC; }
  TFloatListar& DData() { return FD; }
  // X positions of the curve's peaks, ascending.
  TFloatListar& PeakTable() { return PeakX; }
  // X values whose nearest peaks get a label; the caller fills it.
  TFloatListar& DisplayPeaks() { return FDisplayPeaks; }
  TXYDrawType DrawType() const { return FDrawType; }
  // Values beyond dtLine are ignored.
  void SetDrawType(TXYDrawType value);
  bool ShowPoints() const { return FShowPoints; }
  void SetShowPoints(bool value);
  bool DerivativeShow() const { return FDerivativeShow; }
  void SetDerivativeShow(bool value) { FDerivativeShow = value; }
  int32_t PointSize() const { return FPointSize; }
  void SetPointSize(int32_t value) { FPointSize = value; }
  bool IsEquidistant() const { return FIsEquidistant; }
  float IntegralMax() const { return FintegralMax; }
  // The integral ranges: nullptr until the first SetIntegralString.
  const TFloatListar* IntegralFrom() const { return FIntegralFrom.get(); }
  const TFloatListar* IntegralTo() const { return FIntegralTo.get(); }
  const TStringList* IntegralLabels() const { return FintegralLabels.get(); }

  // Replaces the data. AB, AC and AD are optional precomputed coefficients; rows with an undefined
  // value are dropped (from the caller's AB, AC and AD too). ir: 0 keeps Y, 1 converts transmittance
  // to absorbance, 2 absorbance to transmittance. False, with a message, when an array is missing or
  // X and Y differ in length.
  bool ChangeGraphics(TFloatListar* AX, TFloatListar* AY, TFloatListar* AB, TFloatListar* AC,
                      TFloatListar* AD, int32_t ir);
  // Comma-separated ranges, three fields each: start X, end X, label ("1600,1700,C=O,2800,3000,CH").
  void SetIntegralString(const AnsiString& Data);
  // Fills peakX with the peaks of the curve found in the coarse mode; the own peak table stays.
  void NewPeakTable(TFloatListar& peakX);
  // Empties the points and coefficients; peaks, bounds, settings and integral ranges stay.
  void ClearSpectrum();

  void DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& WholeRect,
                    TLongListar* MinYClip, float XLeft, float YTop, float XRight, float YBottom) override;
  std::unique_ptr<TSpectrum> Clone() const override;
  float GetYValue(float XValue) override;
  bool FindNearestPeak(float& XPos, float& YPos) override;
  bool IsEmpty() const override { return FX.MaxIndex() == 0; }

 private:
  // The spline (kind 0), its first derivative (1) or the straight line between points (-1) at x;
  // UndefReal outside the data.
  float CurveValue(int32_t kind, float x);
  float Integral(float from, float to);
  void DrawCurve(TCanvas* canvas, const TRect& SpectrumRect, const TRect& WholeRect, TLongListar* MinYClip,
                 float XLeft, float YTop, float XRight, float YBottom);
  void DrawJoinedPoints(TCanvas* canvas, const TRect& SpectrumRect, float XLeft, float YTop, float XRight,
                        float YBottom);
  void DrawColumns(TCanvas* canvas, int32_t kind, const TRect& SpectrumRect, const TRect& WholeRect,
                   TLongListar* MinYClip, float XLeft, float YTop, float YBottom, float step);
  void DrawPoints(TCanvas* canvas, float XLeft, float YTop, float XRight, float YBottom,
                  const TRect& SpectrumRect);
  void DrawIntegrals(TCanvas* canvas, const TRect& SpectrumRect, float XLeft, float YTop, float XRight,
                     float YBottom);

  TFloatListar FX{0}, FY{0}, FB{0}, FC{0}, FD{0};
  TFloatListar PeakX{0};
  TFloatListar FDisplayPeaks{0};
  std::unique_ptr<TFloatListar> FIntegralFrom, FIntegralTo;
  std::unique_ptr<TStringList> FintegralLabels;
  float FintegralMax = 0;
  TXYDrawType FDrawType = dtSpline;
  bool FShowPoints = false;
  bool FDerivativeShow = false;
  int32_t FPointSize = 2;
  bool FIsEquidistant = false;
  int32_t FHint = 1;  // the spline interval found last, so that sweeps search little
};
