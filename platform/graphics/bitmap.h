#pragma once
// Bitmaps: pixels with a canvas, scan-line access, transparency and the BMP file format.

#include <QImage>
#include <memory>

#include "platform/graphics/graphics.h"

enum TPixelFormat : uint8_t {
  pfDevice,
  pf1bit,
  pf4bit,
  pf8bit,
  pf15bit,
  pf16bit,
  pf24bit,
  pf32bit,
  pfCustom
};
enum TTransparentMode : uint8_t { tmAuto, tmFixed };

class TPainterDevice;

class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;

  // The canvas that draws on the pixels.
  TCanvas* Canvas();
  bool Empty() const override { return FImage.isNull() || FImage.width() == 0 || FImage.height() == 0; }
  int32_t Width() const override { return FImage.isNull() ? 0 : FImage.width(); }
  int32_t Height() const override { return FImage.isNull() ? 0 : FImage.height(); }
  void SetWidth(int32_t value) override { SetSize(value, Height()); }
  void SetHeight(int32_t value) override { SetSize(Width(), value); }
  // New pixels are white; the old ones stay where both sizes overlap.
  void SetSize(int32_t width, int32_t height);
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  // Only 24-bit rows (blue, green, red) and 32-bit rows (blue, green, red, unused) are kept
  // as such; any other format is held as 32 bits.
  void SetPixelFormat(TPixelFormat value);
  // The bytes of row y, top row first, laid out as a Windows bitmap row of the pixel format.
  uint8_t* ScanLine(int32_t y);
  TColor TransparentColor() const;
  void SetTransparentColor(TColor value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode value) { FTransparentMode = value; }

  void Draw(TCanvas* canvas, const TRect& rect) const override;
  std::string SaveToBytes() const override;
  void LoadFromBytes(const std::string& bytes) override;
  std::unique_ptr<TGraphic> Clone() const override;
  void Assign(const TBitmap& source);
  // Takes the picture of that name from the program's bitmaps (bitmapresources.h); raises
  // EResNotFound when there is none.
  void LoadFromResourceName(const AnsiString& name);

  // The pixels, for other pictures and devices of this layer.
  const QImage& Image() const { return FImage; }
  void SetImage(const QImage& image);

 private:
  class TBitmapCanvas;
  void FreeDevice();
  void Modified();
  static QImage::Format FormatFor(TPixelFormat format);

  QImage FImage;
  TPixelFormat FPixelFormat = pfDevice;
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = tmAuto;
  std::string FOriginal;  // the file bytes the pixels were loaded from, while unchanged
  std::unique_ptr<TPainterDevice> FDevice;
  std::unique_ptr<TBitmapCanvas> FCanvas;
};

// BMP files: encode 24- or 32-bit pixels; decode any common bit depth.
std::string EncodeBmp(const QImage& image, int bitsPerPixel);
// A 32-bit BMP file that keeps the alpha channel (a version-5 header with an alpha mask).
std::string EncodeBmpWithAlpha(const QImage& image);
// Decodes a BMP file; throws EInvalidGraphic when the data are not one. bitsPerPixel receives
// the file's bit depth.
QImage DecodeBmp(const std::string& bytes, int* bitsPerPixel = nullptr);
// Packed device-independent bitmaps (information header, colour table, pixels: a BMP file
// without its file header), as the clipboard and metafiles carry them. Decoding gives a null
// image for data that are not one.
std::string EncodePackedDib(const QImage& image, int bitsPerPixel);
QImage DecodePackedDib(const char* data, size_t size);
