#pragma once
// Pictures of the file formats the program reads and stores: icons, JPEG, PNG and GIF images,
// and TPicture, which holds any picture.

#include <QImage>
#include <memory>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/metafile.h"

// A picture made of pixels decoded from a file; the file's bytes are kept while the pixels are
// unchanged, so that an unchanged picture is saved exactly as it was read.
class TRasterImage : public TGraphic {
 public:
  bool Empty() const override { return FImage.isNull(); }
  int32_t Width() const override { return FImage.width(); }
  int32_t Height() const override { return FImage.height(); }
  void SetWidth(int32_t value) override;
  void SetHeight(int32_t value) override;
  void Draw(TCanvas* canvas, const TRect& rect) const override;
  std::string SaveToBytes() const override;
  void LoadFromBytes(const std::string& bytes) override;
  const QImage& Image() const { return FImage; }
  // Takes new pixels (the kept file bytes are dropped).
  void SetImage(const QImage& image);
  // Takes the pixels of a bitmap.
  void Assign(const TBitmap& bitmap) { SetImage(bitmap.Image()); }
  // The pixels as a new bitmap.
  std::unique_ptr<TBitmap> ToBitmap() const;

 protected:
  virtual QImage Decode(const std::string& bytes) const = 0;
  virtual std::string Encode(const QImage& image) const = 0;
  void CopyFrom(const TRasterImage& source);
  QImage FImage;
  std::string FOriginal;
};

class TJPEGImage : public TRasterImage {
 public:
  int32_t CompressionQuality() const { return FQuality; }
  void SetCompressionQuality(int32_t value) { FQuality = value; }
  bool Grayscale() const { return FGrayscale; }
  void SetGrayscale(bool value) { FGrayscale = value; }
  std::unique_ptr<TGraphic> Clone() const override;

 protected:
  QImage Decode(const std::string& bytes) const override;
  std::string Encode(const QImage& image) const override;

 private:
  int32_t FQuality = 75;
  bool FGrayscale = false;
};

class TPngImage : public TRasterImage {
 public:
  std::unique_ptr<TGraphic> Clone() const override;

 protected:
  QImage Decode(const std::string& bytes) const override;
  std::string Encode(const QImage& image) const override;
};

// GIF images are read only: saving writes back the bytes the image was read from, and an image
// whose pixels were replaced cannot be saved.
class TGIFImage : public TRasterImage {
 public:
  std::unique_ptr<TGraphic> Clone() const override;

 protected:
  QImage Decode(const std::string& bytes) const override;
  std::string Encode(const QImage& image) const override;
};

// Icons draw at their own size at the top-left corner of the target rectangle.
class TIcon : public TRasterImage {
 public:
  void Draw(TCanvas* canvas, const TRect& rect) const override;
  std::unique_ptr<TGraphic> Clone() const override;

 protected:
  QImage Decode(const std::string& bytes) const override;
  std::string Encode(const QImage& image) const override;
};

class TPicture : public TObject {
 public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // The held picture; nil when empty. Setting one stores a copy of it.
  TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(const TGraphic* value);
  // Takes ownership of a picture.
  void TakeGraphic(std::unique_ptr<TGraphic> value);
  // The picture as a bitmap, icon or metafile: an empty one of that kind replaces a picture of
  // another kind.
  TBitmap* Bitmap();
  TIcon* Icon();
  TMetafile* Metafile();
  int32_t Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int32_t Height() const { return FGraphic ? FGraphic->Height() : 0; }
  // By the file name's extension: .bmp, .ico, .emf, .wmf, .jpg, .jpeg, .png, .gif.
  void LoadFromFile(const AnsiString& fileName);
  void SaveToFile(const AnsiString& fileName) const;
  void Assign(const TPicture* source);
  TNotifyEvent OnChange;

 private:
  void Changed();
  std::unique_ptr<TGraphic> FGraphic;
};

// The picture class for a file extension (with or without the dot, any case); nil when unknown.
std::unique_ptr<TGraphic> GraphicForExtension(const AnsiString& extension);
