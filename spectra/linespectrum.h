#pragma once
// The stick spectrum kind (a mass spectrum, a peak table): one vertical line from zero to each
// intensity, labels on the strongest lines and at requested positions, and an optional zero line.

#include <memory>

#include "core/virtarray.h"
#include "spectra/spectrum.h"

class TLineSpectrum : public TSpectrum {
 public:
  explicit TLineSpectrum(float ZValue);
  ~TLineSpectrum() override;

  // Positions and intensities of the lines, 1-based, ascending in X after ChangeGraphics.
  TFloatListar& XData() { return FX; }
  TFloatListar& YData() { return FY; }
  // X positions labelled with their value rounded to an integer; the caller fills it.
  TFloatListar& DisplayPeaks() { return FDisplayPeaks; }
  bool ShowLabels() const { return FShowLabels; }
  void SetShowLabels(bool value);
  bool DisplayZeroLine() const { return FDisplayZeroLine; }
  void SetDisplayZeroLine(bool value) { FDisplayZeroLine = value; }

  // Replaces the lines, sorted by X; the bounds keep the input's direction and the sticks stand on
  // zero. False, with a message, when an array is missing or X and Y differ in length.
  bool ChangeGraphics(TFloatListar* AX, TFloatListar* AY);

  void DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& WholeRect,
                    TLongListar* MinYClip, float XLeft, float YTop, float XRight, float YBottom) override;
  std::unique_ptr<TSpectrum> Clone() const override;
  // The intensity of the line nearest in X.
  float GetYValue(float XValue) override;
  // Moves to the line nearest in X.
  bool FindNearestPeak(float& XPos, float& YPos) override;
  bool IsEmpty() const override { return FX.MaxIndex() == 0; }

 private:
  // The first of the lines nearest to x in X; 0 when there is none.
  uint32_t NearestLine(float x) const;

  TFloatListar FX{0}, FY{0};
  TFloatListar FDisplayPeaks{0};
  bool FShowLabels = true;
  bool FDisplayZeroLine = false;
};
