/*
 * Turns file bytes into pixels and back for the JPEG, PNG, GIF and icon classes, and lets a
 * picture object hold one graphic of any kind. Loading goes from the extension to a new graphic,
 * whose Decode fills FImage while the bytes stay in FOriginal. Saving returns those bytes if they
 * are still there and calls Encode otherwise, so code that changes pixels must go through
 * SetImage, which drops them. A picture owns its graphic and reports each replacement through
 * OnChange.
 */
#include "platform/graphics/pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include "platform/graphics/jpegcodec.h"
#include "platform/graphics/painterdevice.h"
#include "platform/graphics/picture_errors.h"

namespace {

// Returns a null image when reading fails; LoadFromBytes turns that into an exception. The buffer
// only points at data, so data is declared first and outlives it.
QImage DecodeWithQt(const std::string& bytes, const char* format) {
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  // The format named by the caller takes precedence over what the content looks like.
  reader.setDecideFormatFromContent(false);
  return reader.read();
}

AnsiString LowerExtension(const AnsiString& name) {
  const size_t dot = name.find_last_of('.');
  const size_t slash = name.find_last_of('/');
  // A dot before the last slash belongs to a folder: "a.b/file" has no extension, while
  // "a.b/Photo.JPG" gives "jpg".
  if (dot == AnsiString::npos || (slash != AnsiString::npos && dot < slash)) return AnsiString();
  AnsiString ext = name.substr(dot + 1);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return ext;
}

}  // namespace

// ---- TRasterImage ----

void TRasterImage::SetWidth(int32_t value) {
  // Crops or extends at the right edge without scaling; added columns hold zero pixels. A width of
  // zero or less leaves a null image, so the picture becomes empty. Going through SetImage also
  // drops the kept bytes, which no longer match.
  SetImage(FImage.isNull() ? QImage() : FImage.copy(0, 0, std::max(0, value), FImage.height()));
}

void TRasterImage::SetHeight(int32_t value) {
  SetImage(FImage.isNull() ? QImage() : FImage.copy(0, 0, FImage.width(), std::max(0, value)));
}

// Stretches the whole image to fill rect, whatever its proportions. Without a device or pixels
// nothing is drawn.
void TRasterImage::Draw(TCanvas* canvas, const TRect& rect) const {
  HDC dc = canvas->Handle();
  if (dc == nullptr || FImage.isNull()) return;
  dc->StretchBlt(rect, FImage, TRect{0, 0, FImage.width(), FImage.height()}, SRCCOPY);
}

std::string TRasterImage::SaveToBytes() const {
  // The kept bytes come first, so an unchanged JPEG is not compressed again and a GIF can be saved
  // at all. An empty picture gives an empty string.
  if (!FOriginal.empty()) return FOriginal;
  if (FImage.isNull()) return std::string();
  return Encode(FImage);
}

void TRasterImage::LoadFromBytes(const std::string& bytes) {
  // Decodes into a local image first: if the bytes are bad, the exception leaves the old pixels
  // and bytes in place. Changed runs last, when both fields already agree.
  QImage image = Decode(bytes);
  if (image.isNull()) throw EInvalidGraphic("Picture data are not valid");
  FImage = image;
  FOriginal = bytes;
  Changed();
}

void TRasterImage::SetImage(const QImage& image) {
  FImage = image;
  FOriginal.clear();
  Changed();
}

std::unique_ptr<TBitmap> TRasterImage::ToBitmap() const {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  if (!FImage.isNull()) {
    // Transparent pixels show white, as on a fresh bitmap.
    QImage flat(FImage.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it needs filling before the picture is blended over
    // it.
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, FImage);
    // Painting has to end before the image is handed on, while no painter is active on it.
    p.end();
    bitmap->SetImage(flat);
  }
  return bitmap;
}

// Copies the shared state for the Clone methods without calling Changed. The kept bytes go along,
// so a clone saves the same file. Fields of a derived class must be copied by its own Clone.
void TRasterImage::CopyFrom(const TRasterImage& source) {
  FImage = source.FImage;
  FOriginal = source.FOriginal;
  FTransparent = source.FTransparent;
}

// ---- formats ----

QImage TJPEGImage::Decode(const std::string& bytes) const {
  return DecodeJpeg(bytes);
}
std::string TJPEGImage::Encode(const QImage& image) const {
  // Quality and grayscale matter only here, when pixels are compressed anew; SaveToBytes does not
  // get this far while it has the original bytes.
  return EncodeJpeg(image, FQuality, FGrayscale);
}
std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
  auto copy = std::make_unique<TJPEGImage>();
  copy->CopyFrom(*this);
  copy->FQuality = FQuality;
  copy->FGrayscale = FGrayscale;
  return copy;
}

QImage TPngImage::Decode(const std::string& bytes) const {
  return DecodeWithQt(bytes, "PNG");
}
std::string TPngImage::Encode(const QImage& image) const {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "PNG");
  if (!writer.write(image)) throw EInvalidGraphicOperation("Cannot write the PNG image");
  return std::string(data.constData(), static_cast<size_t>(data.size()));
}
std::unique_ptr<TGraphic> TPngImage::Clone() const {
  auto copy = std::make_unique<TPngImage>();
  copy->CopyFrom(*this);
  return copy;
}

QImage TGIFImage::Decode(const std::string& bytes) const {
  return DecodeWithQt(bytes, "GIF");
}
std::string TGIFImage::Encode(const QImage&) const {
  // Reached when a GIF has pixels but no kept bytes, for example after loading one and then
  // calling SetWidth.
  throw EInvalidGraphicOperation("GIF images can only be saved as they were read");
}
std::unique_ptr<TGraphic> TGIFImage::Clone() const {
  auto copy = std::make_unique<TGIFImage>();
  copy->CopyFrom(*this);
  return copy;
}

QImage TIcon::Decode(const std::string& bytes) const {
  // An icon file holds several images: the 32 x 32 one is taken, else the first.
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ICO");
  reader.setDecideFormatFromContent(false);
  QImage first;
  // At least one read is tried even if the reader reports no image count.
  const int count = std::max(1, reader.imageCount());
  for (int i = 0; i < count; ++i) {
    // The reader already stands at the first image, so only later ones need a jump. A failed jump
    // or read ends the search, and what was found so far still counts: sizes 16, 48 and 32 give
    // the 32 one, sizes 16 and 48 give the 16 one.
    if (i > 0 && !reader.jumpToImage(i)) break;
    QImage image = reader.read();
    if (image.isNull()) break;
    if (first.isNull()) first = image;
    if (image.width() == 32 && image.height() == 32) return image;
  }
  return first;
}
std::string TIcon::Encode(const QImage& image) const {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "ICO");
  if (!writer.write(image)) throw EInvalidGraphicOperation("Cannot write the icon");
  return std::string(data.constData(), static_cast<size_t>(data.size()));
}
void TIcon::Draw(TCanvas* canvas, const TRect& rect) const {
  HDC dc = canvas->Handle();
  if (dc == nullptr || FImage.isNull()) return;
  // Only the corner of rect is used: a 32 x 32 icon drawn at left 10, top 5 reaches to 42 and 37,
  // however large rect is.
  const TRect at{rect.Left, rect.Top, rect.Left + FImage.width(), rect.Top + FImage.height()};
  dc->StretchBlt(at, FImage, TRect{0, 0, FImage.width(), FImage.height()}, SRCCOPY);
}
std::unique_ptr<TGraphic> TIcon::Clone() const {
  auto copy = std::make_unique<TIcon>();
  copy->CopyFrom(*this);
  return copy;
}

// ---- TPicture ----

std::unique_ptr<TGraphic> GraphicForExtension(const AnsiString& extension) {
  AnsiString ext = extension;
  // One leading dot is dropped, so ".PNG" and "png" both give a PNG image. The caller owns the
  // result and must check it for null.
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  if (ext == "bmp") return std::make_unique<TBitmap>();
  if (ext == "ico") return std::make_unique<TIcon>();
  if (ext == "emf" || ext == "wmf") return std::make_unique<TMetafile>();
  if (ext == "jpg" || ext == "jpeg") return std::make_unique<TJPEGImage>();
  if (ext == "png") return std::make_unique<TPngImage>();
  if (ext == "gif") return std::make_unique<TGIFImage>();
  return nullptr;
}

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

void TPicture::SetGraphic(const TGraphic* value) {
  // The copy is made before the old graphic is released, so value may be the graphic this picture
  // already holds. A null value empties the picture.
  FGraphic = value != nullptr ? value->Clone() : nullptr;
  Changed();
}

void TPicture::TakeGraphic(std::unique_ptr<TGraphic> value) {
  FGraphic = std::move(value);
  Changed();
}

TBitmap* TPicture::Bitmap() {
  // The cast also gives null for an empty picture, so the result is never null. Asking for another
  // kind discards the current graphic and fires OnChange. The picture keeps ownership, and the
  // pointer lasts until the graphic is replaced.
  if (dynamic_cast<TBitmap*>(FGraphic.get()) == nullptr) TakeGraphic(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::Icon() {
  if (dynamic_cast<TIcon*>(FGraphic.get()) == nullptr) TakeGraphic(std::make_unique<TIcon>());
  return static_cast<TIcon*>(FGraphic.get());
}

TMetafile* TPicture::Metafile() {
  if (dynamic_cast<TMetafile*>(FGraphic.get()) == nullptr) TakeGraphic(std::make_unique<TMetafile>());
  return static_cast<TMetafile*>(FGraphic.get());
}

void TPicture::LoadFromFile(const AnsiString& fileName) {
  const AnsiString ext = LowerExtension(fileName);
  std::unique_ptr<TGraphic> graphic = GraphicForExtension(ext);
  if (!graphic) throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
  // The file is read into a separate graphic: if this throws, the picture keeps its old one and
  // OnChange stays silent.
  graphic->LoadFromFile(fileName);
  TakeGraphic(std::move(graphic));
}

void TPicture::SaveToFile(const AnsiString& fileName) const {
  // An empty picture writes no file and raises no error.
  if (FGraphic) FGraphic->SaveToFile(fileName);
}

void TPicture::Assign(const TPicture* source) {
  SetGraphic(source != nullptr ? source->Graphic() : nullptr);
}
