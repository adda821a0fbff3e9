#pragma once
// The common base of every spectrum kind: one plotted data set with its kind, name, caption, Z value,
// colours, data bounds and change notification; the mapping between data and pixels; the caption
// drawing and the peak-label rule that the kinds share; and the stream form of the common fields.

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphics.h"
#include "platform/rtl/types.h"

class TGlobalSpectrumWindow;
class TLongListar;
class TStream;
struct TRegion;

enum TSpectrumType : uint8_t {
  stAny,
  stSpline,
  stLSLine,
  stContour,
  stHistogram,
  stPeak,
  stFunction,
  stHistoDistribution,
  stBoxPlot
};

// The name of the 16 × 16 thumbnail picture of a kind; nullptr for the kinds without one.
const char* SpectrumGraphicName(TSpectrumType kind);

class TSpectrum : public TObject {
 public:
  ~TSpectrum() override;
  TSpectrum(const TSpectrum&) = delete;
  TSpectrum& operator=(const TSpectrum&) = delete;

  TSpectrumType GraphicType() const { return FSpectrumType; }
  void SetGraphicType(TSpectrumType value) { FSpectrumType = value; }
  const AnsiString& GraphicName() const { return FSpectrumName; }
  void SetGraphicName(const AnsiString& value) { FSpectrumName = value; }
  float ZValue() const { return FZValue; }
  void SetZValue(float value);
  TColor Color() const { return FSpectrumColor; }
  void SetColor(TColor value);
  TColor LabelColor() const { return FLabelColor; }
  void SetLabelColor(TColor value) { FLabelColor = value; }
  const AnsiString& SpectrumCaption() const { return FSpectrumCaption; }
  void SetSpectrumCaption(const AnsiString& value) { FSpectrumCaption = value; }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
  // The 16 × 16 picture of the kind, which the drag thumbnails show; empty for kinds without one.
  TBitmap& Picture() { return FPicture; }

  // True makes the plot window report the spectrum as chosen by the lasso drawn around region.
  virtual bool SelectedByLasso(const TRegion& region, TPoint p, TGlobalSpectrumWindow* window);
  virtual void GetBoundaries(float& XStart, float& YBottom, float& XEnd, float& YTop) const;
  // Stores each bound that is not UndefReal; fires no notification.
  virtual void SetBoundaries(float XStart, float YBottom, float XEnd, float YTop);
  // Draws the view window XLeft .. XRight by YTop .. YBottom onto SpectrumRect. WholeRect is the
  // whole plot area; MinYClip, when given, is the horizon of hidden-line drawing: cell x + 1 holds the
  // smallest y drawn so far in pixel column x. The base writes the caption; every kind calls it first.
  virtual void DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& WholeRect,
                            TLongListar* MinYClip, float XLeft, float YTop, float XRight, float YBottom);
  // A new spectrum of the same kind and content; the caller owns it.
  virtual std::unique_ptr<TSpectrum> Clone() const = 0;
  // The data's Y at an X; UndefReal where there is none.
  virtual float GetYValue(float XValue) = 0;
  // Moves the point to the nearest peak of the data; false when there is none.
  virtual bool FindNearestPeak(float& XPos, float& YPos) = 0;
  virtual bool IsEmpty() const = 0;
  // The common fields (the data arrays are not part of it). Reading changes the spectrum only
  // when the whole form was read; a short stream raises EReadError.
  virtual void saveToStream(TStream& stream) const;
  virtual void loadFromStream(TStream& stream);

  // Data to pixels: UndefInteger outside the closed interval between the two bounds (either order).
  static int32_t getPointForX(float XPos, float XLeft, float XRight, const TRect& SpectrumRect);
  static int32_t getPointForY(float YPos, float YTop, float YBottom, const TRect& SpectrumRect);
  // Pixels to data: UndefReal outside the rectangle.
  static float getXForPoint(int32_t XPos, float XLeft, float XRight, const TRect& SpectrumRect);
  static float getYForPoint(int32_t YPos, float YTop, float YBottom, const TRect& SpectrumRect);

 protected:
  // Every kind's constructor names its kind, whose picture the spectrum takes.
  TSpectrum(TSpectrumType kind, float AZValue);
  void Changed();
  // Copies what every clone takes: names, colours, the change handler and the bounds.
  void CopyCommonTo(TSpectrum& clone) const;
  // Writes a peak label for the data point (x, y) above it, or below and to the right where it
  // would leave the top; nothing for lines under 2 % of the visible Y range or labels that would
  // leave the plot area.
  static void DrawPeakLabel(TCanvas* canvas, const AnsiString& text, float x, float y,
                            const TRect& SpectrumRect, const TRect& WholeRect, float XLeft, float YTop,
                            float XRight, float YBottom);

  TSpectrumType FSpectrumType;
  AnsiString FSpectrumName;
  float FZValue;
  TColor FSpectrumColor;
  TColor FLabelColor;
  TNotifyEvent FOnChange;
  AnsiString FSpectrumCaption;
  float FXLeft, FXRight;
  float FYMin, FYMax;

 private:
  TBitmap FPicture;
};

// A pixel offset rounded half to even; false beyond a billion pixels (or not a number), where no
// drawing is meant and 32-bit sums would overflow.
inline bool RoundPixel(double value, int32_t& pixel) {
  const double r = std::nearbyint(value);
  if (!(std::fabs(r) <= 1e9)) return false;
  pixel = static_cast<int32_t>(r);
  return true;
}
