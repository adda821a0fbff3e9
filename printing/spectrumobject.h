#pragma once
// A spectrum drawn between two boundaries with optional scales, over a chosen part of its
// intensity range.

#include "platform/rtl/invalidcast.h"
#include "printing/graphicobject.h"
#include "spectra/splinespectrum.h"

class TSPGraphicObject : public TGraphicObject {
 public:
  TSPGraphicObject();
  ~TSPGraphicObject() override;
  // Copies the points and spline coefficients of AData, which must be a TSplineSpectrum
  // (EInvalidCast otherwise); the boundaries become undefined, the X scale shows "ppm".
  void SetData(float AGraphicWidth, float AGraphicHeight, float ALeft, float ATop, float ARight,
               float ABottom, int32_t APixPerCm, int32_t ADataVersion, TObject* AData) override;
  // With an empty intensity range (both per cents 0, as created) only the scales are drawn.
  void Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) override;
  int32_t SaveToStream(TStream& Stream) override;
  int32_t LoadFromStream(TStream& Stream) override;
  AnsiString ObjectName() const override { return "Spectrum"; }
  int32_t ObjectType() const override { return -2; }

  TSplineSpectrum* Spectrum() const { return FSS.get(); }
  // The boundary, or the last (first) X point of the spectrum while it is undefined.
  float LeftPPM() const;
  void SetLeftPPM(float v) { FLeftBoundary = v; }
  float RightPPM() const;
  void SetRightPPM(float v) { FRightBoundary = v; }
  bool ShowScaleX() const { return FShowScaleX; }
  void SetShowScaleX(bool v) { FShowScaleX = v; }
  bool ShowScaleY() const { return FShowScaleY; }
  void SetShowScaleY(bool v) { FShowScaleY = v; }
  const AnsiString& ScaleXName() const { return FScaleXName; }
  void SetScaleXName(const AnsiString& v) { FScaleXName = v; }
  const AnsiString& ScaleYName() const { return FScaleYName; }
  void SetScaleYName(const AnsiString& v) { FScaleYName = v; }
  float MinIntensityPerCent() const { return FMinIntensityPerCent; }
  void SetMinIntensityPerCent(float v) { FMinIntensityPerCent = v; }
  float MaxIntensityPerCent() const { return FMaxIntensityPerCent; }
  void SetMaxIntensityPerCent(float v) { FMaxIntensityPerCent = v; }

 private:
  std::unique_ptr<TSplineSpectrum> FSS;
  float FLeftBoundary = 0, FRightBoundary = 0;
  bool FShowScaleX = false, FShowScaleY = false;
  AnsiString FScaleXName, FScaleYName;
  float FMinIntensityPerCent = 0, FMaxIntensityPerCent = 0;
};
