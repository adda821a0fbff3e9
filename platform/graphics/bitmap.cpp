/*
 * Keeps a raster picture as a QImage and converts it to and from BMP files and packed DIBs.
 * Drawing goes through a canvas made on first use, whose device paints straight into FImage, so
 * the methods that replace FImage free that device first. FOriginal holds the bytes of the last
 * load, and saving returns them unchanged until the pixels may have been touched. The encoders
 * write their headers by hand, while the decoders check the header themselves and leave the pixels
 * to Qt.
 */
#include "platform/graphics/bitmap.h"

#include <QBuffer>
#include <cstring>
#include <unordered_set>

#include "platform/graphics/bitmapresources.h"
#include "platform/graphics/painterdevice.h"
#include "platform/graphics/picture_errors.h"

namespace {

void PutU16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
uint32_t GetU32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
  return v;
}
uint16_t GetU16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8));
}

}  // namespace

class TBitmap::TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* owner) : FOwner(owner) {}

 protected:
  void CreateHandle() override {
    if (FOwner->FImage.isNull()) return;
    // Drawing may change the pixels from here on.
    FOwner->FOriginal.clear();
    FOwner->FDevice = std::make_unique<TPainterDevice>(&FOwner->FImage);
    SetHandle(FOwner->FDevice.get());
  }

 private:
  TBitmap* FOwner;
};

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
  FreeDevice();
}

void TBitmap::FreeDevice() {
  // The canvas lets go of the device before it is destroyed, or it would keep a pointer to freed
  // memory. CreateHandle builds a new device over the current image.
  if (FCanvas) FCanvas->SetHandle(nullptr);
  FDevice.reset();
}

void TBitmap::Modified() {
  FOriginal.clear();
  Changed();
}

QImage::Format TBitmap::FormatFor(TPixelFormat format) {
  // Every format but pf24bit is held as 32-bit pixels, so a pf8bit bitmap has rows of four bytes
  // per pixel while FPixelFormat still names the depth.
  return format == pf24bit ? QImage::Format_BGR888 : QImage::Format_RGB32;
}

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
  return FCanvas.get();
}

void TBitmap::SetSize(int32_t width, int32_t height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == Width() && height == Height()) return;
  FreeDevice();
  QImage next;
  if (width > 0 && height > 0) {
    next = QImage(width, height, FormatFor(FPixelFormat));
    next.fill(Qt::white);
    // The old picture stays at the top left and is cropped or bordered with white. The painter
    // goes out of scope before next is assigned to FImage.
    if (!FImage.isNull()) {
      QPainter p(&next);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, FImage);
    }
  }
  FImage = next;
  Modified();
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  if (value == FPixelFormat) return;
  FreeDevice();
  FPixelFormat = value;
  if (!FImage.isNull()) FImage = FImage.convertToFormat(FormatFor(value));
  Modified();
}

uint8_t* TBitmap::ScanLine(int32_t y) {
  if (FImage.isNull() || y < 0 || y >= FImage.height())
    throw EInvalidGraphicOperation("Scan line index out of range");
  // The caller may write through the pointer, so the loaded bytes are dropped as soon as it is
  // handed out. The pointer is good only until the image is replaced.
  FOriginal.clear();
  return FImage.scanLine(y);
}

TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (Empty()) return clDefault;
  // The automatic transparent colour is the colour of the bottom-left pixel.
  return static_cast<TColor>(FromQRgb(FImage.pixel(0, FImage.height() - 1)));
}

void TBitmap::SetTransparentColor(TColor value) {
  FTransparentColor = value;
  FTransparentMode = value == clDefault ? tmAuto : tmFixed;
  // The pixels are unchanged, so Changed is called rather than Modified and the loaded bytes
  // survive.
  Changed();
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect) const {
  HDC dc = canvas->Handle();
  if (dc == nullptr || Empty()) return;
  const TRect source{0, 0, Width(), Height()};
  if (!FTransparent || dc->IsMetafile()) {
    dc->StretchBlt(rect, FImage, source, canvas->CopyMode());
    return;
  }
  // Pixels of the transparent colour let the destination show through.
  QImage masked = FImage.convertToFormat(QImage::Format_ARGB32);
  // The alpha byte is masked off since the converted pixels carry 0xFF there. A match is set to 0,
  // which is fully clear; this happens on a copy, so FImage keeps its colours.
  const QRgb key = ToQColor(ColorToRGB(TransparentColor())).rgb() & 0xFFFFFF;
  for (int y = 0; y < masked.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(masked.scanLine(y));
    for (int x = 0; x < masked.width(); ++x) {
      if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
    }
  }
  dc->StretchBlt(rect, masked, source, SRCCOPY);
}

std::string TBitmap::SaveToBytes() const {
  // An untouched load is given back byte for byte. Otherwise the picture is encoded at 24 or 32
  // bits, so a changed 8-bit bitmap is saved with 32.
  if (!FOriginal.empty()) return FOriginal;
  if (Empty()) return std::string();
  return EncodeBmp(FImage, FPixelFormat == pf24bit ? 24 : 32);
}

void TBitmap::LoadFromBytes(const std::string& bytes) {
  int bits = 0;
  // Decoding comes first because it throws on bad input; the bitmap then still has its old
  // picture.
  QImage image = DecodeBmp(bytes, &bits);
  FreeDevice();
  FPixelFormat = bits == 24   ? pf24bit
                 : bits == 32 ? pf32bit
                 : bits == 1  ? pf1bit
                 : bits == 4  ? pf4bit
                 : bits == 8  ? pf8bit
                 : bits == 16 ? pf16bit
                              : pfDevice;
  FImage = image.convertToFormat(FormatFor(FPixelFormat));
  FOriginal = bytes;
  Changed();
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(*this);
  return copy;
}

void TBitmap::Assign(const TBitmap& source) {
  if (&source == this) return;
  FreeDevice();
  FImage = source.FImage.copy();
  FPixelFormat = source.FPixelFormat;
  FTransparent = source.FTransparent;
  FTransparentColor = source.FTransparentColor;
  FTransparentMode = source.FTransparentMode;
  FOriginal = source.FOriginal;
  Changed();
}

void TBitmap::LoadFromResourceName(const AnsiString& name) {
  SetImage(LoadBitmapResource(name));
}

void TBitmap::SetImage(const QImage& image) {
  FreeDevice();
  // A bitmap has no alpha channel. A picture with see-through pixels (a glyph drawn on a masked
  // background) keeps them see-through as a transparent colour that no other pixel of it has,
  // the button face where it can; otherwise they would turn black and take the glyph's own black
  // pixels with them when it is drawn transparent.
  if (image.hasAlphaChannel()) {
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    bool masked = false;
    std::unordered_set<QRgb> used;
    for (int y = 0; y < argb.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = 0; x < argb.width(); ++x) {
        if (qAlpha(row[x]) == 0)
          masked = true;
        else
          used.insert(row[x] & 0xFFFFFF);
      }
    }
    // Only fully clear pixels call for a key colour. Without one the image is converted as it is,
    // and the transparent colour stays as set before.
    if (masked) {
      // A colour in use is stepped by one in each channel, such as 0xF0F0F0 to 0xF1F1F1. As
      // 0x010101 is odd, the steps pass through all 2^24 values before repeating, so the search
      // ends while any colour is free.
      QRgb key = ToQColor(ColorToRGB(clBtnFace)).rgb() & 0xFFFFFF;
      while (used.contains(key)) key = (key + 0x010101) & 0xFFFFFF;
      // Partly clear pixels lose their alpha here and keep their colour.
      for (int y = 0; y < argb.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
          row[x] = qAlpha(row[x]) == 0 ? (0xFF000000 | key) : (0xFF000000 | row[x]);
      }
      FImage = argb.convertToFormat(FormatFor(FPixelFormat));
      // Sets the colour only; FTransparent, which Draw looks at, is left alone.
      FTransparentColor = static_cast<TColor>(FromQRgb(key));
      FTransparentMode = tmFixed;
      Modified();
      return;
    }
  }
  FImage = image.convertToFormat(FormatFor(FPixelFormat));
  Modified();
}

std::string EncodeBmp(const QImage& image, int bitsPerPixel) {
  const int w = image.width();
  const int h = image.height();
  const int bpp = bitsPerPixel == 24 ? 24 : 32;
  // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 15 bytes, and (120 + 31)
  // / 32 * 4 gives 16.
  const uint32_t stride = static_cast<uint32_t>(((w * bpp + 31) / 32) * 4);
  const uint32_t dataSize = stride * static_cast<uint32_t>(h);
  std::string out;
  out.reserve(54 + dataSize);
  out += "BM";
  PutU32(out, 54 + dataSize);
  PutU32(out, 0);
  PutU32(out, 54);
  PutU32(out, 40);
  PutU32(out, static_cast<uint32_t>(w));
  // A positive height means that the bottom row comes first, which is why the loop below starts at
  // the last row.
  PutU32(out, static_cast<uint32_t>(h));
  PutU16(out, 1);
  PutU16(out, static_cast<uint16_t>(bpp));
  PutU32(out, 0);  // BI_RGB
  PutU32(out, dataSize);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  const QImage src = image.convertToFormat(QImage::Format_RGB32);
  std::string row(stride, '\0');
  for (int y = h - 1; y >= 0; --y) {
    const auto* px = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    std::fill(row.begin(), row.end(), '\0');
    for (int x = 0; x < w; ++x) {
      const size_t at = static_cast<size_t>(x) * static_cast<size_t>(bpp / 8);
      row[at] = static_cast<char>(qBlue(px[x]));
      row[at + 1] = static_cast<char>(qGreen(px[x]));
      row[at + 2] = static_cast<char>(qRed(px[x]));
    }
    out += row;
  }
  return out;
}

std::string EncodeBmpWithAlpha(const QImage& image) {
  const int w = image.width();
  const int h = image.height();
  const uint32_t dataSize = 4 * static_cast<uint32_t>(w) * static_cast<uint32_t>(h);
  constexpr uint32_t headerSize = 124;
  std::string out;
  out.reserve(14 + headerSize + dataSize);
  out += "BM";
  PutU32(out, 14 + headerSize + dataSize);
  PutU32(out, 0);
  PutU32(out, 14 + headerSize);
  PutU32(out, headerSize);
  PutU32(out, static_cast<uint32_t>(w));
  PutU32(out, static_cast<uint32_t>(h));
  PutU16(out, 1);
  PutU16(out, 32);
  PutU32(out, 3);  // BI_BITFIELDS
  PutU32(out, dataSize);
  for (int k = 0; k < 4; ++k) PutU32(out, 0);  // resolution and colour counts
  PutU32(out, 0x00FF0000u);                    // red, green, blue and alpha masks
  PutU32(out, 0x0000FF00u);
  PutU32(out, 0x000000FFu);
  PutU32(out, 0xFF000000u);
  PutU32(out, 0x73524742u);                     // LCS_sRGB
  for (int k = 0; k < 16; ++k) PutU32(out, 0);  // end points, gammas, intent and profile
  const QImage src = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = h - 1; y >= 0; --y) {
    const auto* px = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    // Written low byte first, an ARGB pixel comes out as blue, green, red, alpha, in line with the
    // masks. Four-byte pixels need no row padding.
    for (int x = 0; x < w; ++x) PutU32(out, px[x]);
  }
  return out;
}

QImage DecodeBmp(const std::string& bytes, int* bitsPerPixel) {
  // 26 bytes are the 14 of the file header plus the smallest info header of 12, in which the bit
  // count sits at offset 24. With a header of 40 bytes or more it sits at 28.
  if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
    throw EInvalidGraphic("Bitmap image is not valid");
  const uint32_t headerSize = GetU32(bytes, 14);
  int bits = 0;
  if (headerSize == 12) {
    bits = GetU16(bytes, 24);
  } else if (headerSize >= 40 && bytes.size() >= 14 + 40) {
    bits = GetU16(bytes, 28);
  } else {
    throw EInvalidGraphic("Bitmap image is not valid");
  }
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()),
                          "BMP")) {
    throw EInvalidGraphic("Bitmap image is not valid");
  }
  if (bitsPerPixel != nullptr) *bitsPerPixel = bits;
  return image;
}

std::string EncodePackedDib(const QImage& image, int bitsPerPixel) {
  // A packed DIB is a BMP file without its 14-byte file header.
  return EncodeBmp(image, bitsPerPixel).substr(14);
}

QImage DecodePackedDib(const char* data, size_t size) {
  // Bad input gives a null image here, where DecodeBmp throws.
  if (data == nullptr || size < 40) return QImage();
  const std::string dib(data, size);
  const uint32_t headerSize = GetU32(dib, 0);
  if (headerSize < 40 || headerSize > size) return QImage();
  const uint16_t bits = GetU16(dib, 14);
  const uint32_t compression = GetU32(dib, 16);
  uint32_t colours = GetU32(dib, 32);
  if (colours > 256) return QImage();
  // A count of 0 stands for the full palette: at 8 bits that is 256 colours or 1024 bytes, which
  // with a 40-byte header puts the pixels at 14 + 40 + 1024 = 1078.
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  size_t table = static_cast<size_t>(colours) * 4;
  // Only after a 40-byte header do the three masks follow separately; a longer one, such as the
  // 124-byte header written above, has them inside.
  if (compression == 3 && headerSize == 40) table += 12;  // bit-field masks
  if (headerSize + table > size) return QImage();
  // A file header in front makes it a BMP file.
  std::string file = "BM";
  PutU32(file, static_cast<uint32_t>(14 + size));
  PutU32(file, 0);
  PutU32(file, static_cast<uint32_t>(14 + headerSize + table));
  file += dib;
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(file.data()), static_cast<int>(file.size()), "BMP");
  return image;
}
