#pragma once
// The histogram kind: the distribution of a list of values over a number of equal intervals, drawn
// as shaded three-dimensional bars.

#include <cstdint>
#include <memory>

#include "core/virtarray.h"
#include "spectra/spectrum.h"

class THistogramSpectrum : public TSpectrum {
 public:
  explicit THistogramSpectrum(float ZValue);
  ~THistogramSpectrum() override;

  // The values whose distribution is shown.
  TFloatListar& XData() { return FX; }
  TFloatListar& ArrayData() { return FX; }
  // The count of each interval, 1-based; a count stops at 65,535.
  TListar& YData() { return FY; }
  int32_t IntervalNumber() const { return FHistoNumber; }
  // 1 to 999 intervals; other numbers are ignored.
  void SetIntervalNumber(int32_t value);

  // Replaces the values; the range runs from the smallest to the largest, and the counts follow.
  // False, with a message, when the array is missing.
  bool ChangeGraphics(TFloatListar* AX);
  // The interval of x: Round((x − FXLeft)(N − 1)/(FXRight − FXLeft)) + 1, so that the smallest value
  // falls into the first interval and the largest into the last; 0 when that is not an interval.
  int32_t IntervalOf(float x) const;

  void DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& WholeRect,
                    TLongListar* MinYClip, float XLeft, float YTop, float XRight, float YBottom) override;
  std::unique_ptr<TSpectrum> Clone() const override;
  // The count of the interval that holds X, within the range.
  float GetYValue(float XValue) override;
  // Moves to the centre of the bar of the interval that holds XPos (limited to the range).
  bool FindNearestPeak(float& XPos, float& YPos) override;
  bool IsEmpty() const override { return FX.MaxIndex() == 0; }

 private:
  void Recount();
  // The count of interval j, 0 for an interval that has none yet.
  uint16_t Count(int32_t j) const;
  void DrawBar(TCanvas* canvas, const TRect& SpectrumRect, int32_t r, int32_t yTop, int32_t y0, int32_t q,
               TColor color);

  TFloatListar FX{0};
  TListar FY{10};
  int32_t FHistoNumber = 10;
};
