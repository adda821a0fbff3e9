/*
 * Converts between data values and pixels, keeps a spectrum's bounds with UndefReal meaning "not
 * set", and reads and writes the common fields in one fixed order. The conversions are static and
 * take the view and rectangle as arguments, so they depend on no spectrum's state. The Z value and
 * colour setters here report through Changed, and only when the value differs; setting bounds and
 * loading stay silent.
 */
#include "spectra/spectrum.h"

#include "core/lpstring.h"
#include "core/undef.h"
#include "platform/graphics/bitmapresources.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/streams.h"

const char* SpectrumGraphicName(TSpectrumType kind) {
  switch (kind) {
    case stAny:
      return "UNKNOWN_GRAPHIC";
    case stSpline:
      return "SPLINE_GRAPHIC";
    case stLSLine:
      return "LSLINE_GRAPHIC";
    case stContour:
      return "CONTOUR_GRAPHIC";
    case stHistogram:
      return "HISTOGRAM_GRAPHIC";
    case stPeak:
      return "LINE_GRAPHIC";
    case stFunction:
      return "FUNCTION_GRAPHIC";
    // Reached by stHistoDistribution and stBoxPlot, and by a byte outside the enumeration, which
    // loadFromStream can store as the kind. Callers must test for nullptr before using the name.
    default:
      return nullptr;
  }
}

TSpectrum::TSpectrum(TSpectrumType kind, float AZValue)
    : FSpectrumType(kind),
      FZValue(AZValue),
      FSpectrumColor(clBlack),
      FLabelColor(clRed),
      FXLeft(UndefReal),
      FXRight(UndefReal),
      FYMin(UndefReal),
      FYMax(UndefReal) {
  // A picture that is missing only leaves the thumbnail empty.
  QImage picture;
  // The null test comes first, so the lookup never sees a missing name.
  if (const char* name = SpectrumGraphicName(kind); name != nullptr && FindBitmapResource(name, picture))
    FPicture.SetImage(picture);
}

TSpectrum::~TSpectrum() = default;

void TSpectrum::Changed() {
  if (FOnChange) FOnChange(this);
}

void TSpectrum::SetZValue(float value) {
  // An equal value fires nothing, so a handler that sets the same value again does not start an
  // endless round.
  if (value == FZValue) return;
  FZValue = value;
  Changed();
}

void TSpectrum::SetColor(TColor value) {
  if (value == FSpectrumColor) return;
  FSpectrumColor = value;
  Changed();
}

bool TSpectrum::SelectedByLasso(const TRegion& /*region*/, TPoint /*p*/, TGlobalSpectrumWindow* /*window*/) {
  return false;
}

void TSpectrum::GetBoundaries(float& XStart, float& YBottom, float& XEnd, float& YTop) const {
  // Bounds never set come out as UndefReal, so callers must test them before calculating. YBottom
  // receives the minimum and YTop the maximum.
  XStart = FXLeft;
  YBottom = FYMin;
  XEnd = FXRight;
  YTop = FYMax;
}

void TSpectrum::SetBoundaries(float XStart, float YBottom, float XEnd, float YTop) {
  // The bounds are taken one by one: (UndefReal, 0, UndefReal, 10) changes the Y range and keeps
  // X. A bound cannot be made undefined again this way.
  if (XStart != UndefReal) FXLeft = XStart;
  if (YBottom != UndefReal) FYMin = YBottom;
  if (XEnd != UndefReal) FXRight = XEnd;
  if (YTop != UndefReal) FYMax = YTop;
}

void TSpectrum::DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& /*WholeRect*/,
                             TLongListar* /*MinYClip*/, float /*XLeft*/, float /*YTop*/, float /*XRight*/,
                             float /*YBottom*/) {
  if (!FSpectrumCaption.empty())
    DrawCanvas->TextOut(SpectrumRect.Left + 2, SpectrumRect.Top + 1, FSpectrumCaption);
}

void TSpectrum::CopyCommonTo(TSpectrum& clone) const {
  // Kind and Z value are not copied here, because the clone's constructor takes them, and the
  // picture follows from the kind. The clone shares the change handler, so later changes to it
  // notify the same receiver.
  clone.FSpectrumCaption = FSpectrumCaption;
  clone.FSpectrumName = FSpectrumName;
  clone.FSpectrumColor = FSpectrumColor;
  clone.FLabelColor = FLabelColor;
  clone.FOnChange = FOnChange;
  clone.FXLeft = FXLeft;
  clone.FXRight = FXRight;
  clone.FYMin = FYMin;
  clone.FYMax = FYMax;
}

void TSpectrum::saveToStream(TStream& stream) const {
  // loadFromStream reads these fields in the same order and widths; a change here must be made
  // there too.
  stream.WriteUInt8(FSpectrumType);
  WriteStr8Stream(stream, FSpectrumName);
  stream.WriteSingle(FZValue);
  stream.WriteInt32(FSpectrumColor);
  stream.WriteInt32(FLabelColor);
  WriteStr8Stream(stream, FSpectrumCaption);
  stream.WriteSingle(FXLeft);
  stream.WriteSingle(FXRight);
  stream.WriteSingle(FYMin);
  stream.WriteSingle(FYMax);
}

void TSpectrum::loadFromStream(TStream& stream) {
  // Turns a failed text read into the exception, so that a stream ending inside a text stops the
  // load before a field is changed.
  auto readText = [&stream] {
    AnsiString text;
    if (ReadStr8Stream(stream, text) < 0) throw EReadError("Stream read error");
    return text;
  };
  // Everything is read into locals first and the fields are assigned after the last read, so an
  // exception on the way leaves the spectrum as it was.
  const uint8_t kind = stream.ReadUInt8();
  AnsiString name = readText();
  const float z = stream.ReadSingle();
  const TColor color = stream.ReadInt32();
  const TColor labelColor = stream.ReadInt32();
  AnsiString caption = readText();
  // Declarators are initialised from left to right, which keeps the reads in stream order; as
  // arguments of one call their order would not be fixed.
  const float xLeft = stream.ReadSingle(), xRight = stream.ReadSingle();
  const float yMin = stream.ReadSingle(), yMax = stream.ReadSingle();
  FSpectrumType = static_cast<TSpectrumType>(kind);
  FSpectrumName = std::move(name);
  FZValue = z;
  FSpectrumColor = color;
  FLabelColor = labelColor;
  FSpectrumCaption = std::move(caption);
  FXLeft = xLeft;
  FXRight = xRight;
  FYMin = yMin;
  FYMax = yMax;
}

int32_t TSpectrum::getPointForX(float XPos, float XLeft, float XRight, const TRect& SpectrumRect) {
  // The negated test also turns away a position that is not a number, as its comparisons are
  // false.
  if (!(std::min(XLeft, XRight) <= XPos && XPos <= std::max(XLeft, XRight))) return UndefInteger;
  // A reversed axis works because both differences change sign: X from 10 to 0 on pixels 0 to 200
  // puts 7.5 at -2.5 * 200 / -10 = 50. The two bounds must differ, as their difference is the
  // divisor.
  return SpectrumRect.Left +
         static_cast<int32_t>(std::nearbyint(
             (double(XPos) - XLeft) * (SpectrumRect.Right - SpectrumRect.Left) / (double(XRight) - XLeft)));
}

int32_t TSpectrum::getPointForY(float YPos, float YTop, float YBottom, const TRect& SpectrumRect) {
  if (!(std::min(YTop, YBottom) <= YPos && YPos <= std::max(YTop, YBottom))) return UndefInteger;
  // YTop falls on the top edge, so passing the larger value as YTop makes the data grow upwards.
  return SpectrumRect.Top +
         static_cast<int32_t>(std::nearbyint(
             (double(YPos) - YTop) * (SpectrumRect.Bottom - SpectrumRect.Top) / (double(YBottom) - YTop)));
}

float TSpectrum::getXForPoint(int32_t XPos, float XLeft, float XRight, const TRect& SpectrumRect) {
  // Both edges count as inside, so the right edge answers exactly XRight.
  if (XPos < SpectrumRect.Left || XPos > SpectrumRect.Right) return UndefReal;
  // The reverse of getPointForX: with X from 10 to 0 on pixels 0 to 200, pixel 50 gives 10 - 10 *
  // 50 / 200 = 7.5. The rectangle must have a width.
  return static_cast<float>(XLeft + (double(XRight) - XLeft) * (XPos - SpectrumRect.Left) /
                                        (SpectrumRect.Right - SpectrumRect.Left));
}

float TSpectrum::getYForPoint(int32_t YPos, float YTop, float YBottom, const TRect& SpectrumRect) {
  if (YPos < SpectrumRect.Top || YPos > SpectrumRect.Bottom) return UndefReal;
  return static_cast<float>(YTop + (double(YBottom) - YTop) * (YPos - SpectrumRect.Top) /
                                       (SpectrumRect.Bottom - SpectrumRect.Top));
}

void TSpectrum::DrawPeakLabel(TCanvas* canvas, const AnsiString& text, float x, float y,
                              const TRect& SpectrumRect, const TRect& WholeRect, float XLeft, float YTop,
                              float XRight, float YBottom) {
  // The height is measured from zero, not from the edge of the view: in a view from 0 to 100, a
  // peak of 1.5 gets no label and one of 3 does.
  if (std::fabs(double(y) / (double(YBottom) - YTop)) < 0.02) return;
  int32_t px, py;
  if (!RoundPixel((double(x) - XLeft) * (SpectrumRect.Right - SpectrumRect.Left) / (double(XRight) - XLeft),
                  px) ||
      !RoundPixel((double(y) - YTop) * (SpectrumRect.Bottom - SpectrumRect.Top) / (double(YBottom) - YTop),
                  py))
    return;
  px += SpectrumRect.Left;
  py += SpectrumRect.Top;
  const TSize size = canvas->TextExtent(text);
  const int32_t w = size.cx, h = size.cy;
  // Until now the text ends at py. With the top edge at 0, a height of 12 and py = 5 it would
  // start at -7, so it moves to 5 .. 17, and its left edge goes 2 pixels right of the peak to stay
  // clear of the line.
  if (py - h < SpectrumRect.Top) {
    py += h;
    px += w / 2 + 2;
  }
  // Here py is the lower edge of the label and px its middle.
  if (py > WholeRect.Bottom || px - w / 2 < WholeRect.Left) return;
  canvas->TextOut(px - w / 2, py - h, text);
}
