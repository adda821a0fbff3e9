// The stored OLE blob and picture cell of field values.

#include <QImage>
#include <cstring>

#include "core/streamcheck.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture_errors.h"
#include "records/singleentry.h"

// Block is emptied first and filled only after the whole blob has been read, so an exception on
// the way leaves it null and not half filled. The blob keeps its own header in front, since
// WriteOleObjectData later takes the length from there again. The result is the number of bytes
// taken from the stream.
int32_t ReadOleObjectData(TStream& Stream, std::unique_ptr<std::vector<uint8_t>>& Block) {
  Block.reset();
  uint8_t header[OleHeaderSize];
  Stream.ReadBuffer(header, OleHeaderSize);
  uint32_t length;
  std::memcpy(&length, header + 8, 4);
  // The length comes from the stream itself, so it is checked against what remains before a buffer
  // of that size is allocated.
  RequireRemaining(Stream, length);
  auto block = std::make_unique<std::vector<uint8_t>>(OleHeaderSize + size_t{length});
  std::memcpy(block->data(), header, OleHeaderSize);
  Stream.ReadBuffer(block->data() + OleHeaderSize, length);
  Block = std::move(block);
  return static_cast<int32_t>(OleHeaderSize + length);
}

int32_t WriteOleObjectData(TStream& Stream, const std::vector<uint8_t>* Block) {
  if (Block == nullptr || Block->size() < OleHeaderSize) return -1;
  uint32_t length;
  std::memcpy(&length, Block->data() + 8, 4);
  // The subtraction cannot wrap, because a block shorter than the header was turned away above.
  // Bytes beyond the stated length are allowed but not written: ten bytes after the header with a
  // length of 6 store six, while a length of 11 gives -1 with nothing written.
  if (length > Block->size() - OleHeaderSize) return -1;
  Stream.WriteBuffer(Block->data(), OleHeaderSize + int64_t{length});
  return static_cast<int32_t>(OleHeaderSize + length);
}

namespace {

// An alpha channel alone does not count: one pixel with alpha below 255 is needed. A fully opaque
// image can thus be stored as a plain 24-bit bitmap. The conversion to ARGB32 is what allows each
// row to be read as QRgb values.
bool HasTransparency(const QImage& image) {
  if (!image.hasAlphaChannel()) return false;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(row[x]) != 255) return true;
  }
  return false;
}

// The kind and the bytes of a graphic. A picture of another class (a PNG) becomes a bitmap with
// the same pixels, which every reader of the cell can read.
uint16_t GraphicBytes(const TGraphic& graphic, std::string& bytes) {
  if (dynamic_cast<const TBitmap*>(&graphic)) {
    bytes = graphic.SaveToBytes();
    return pkBitmap;
  }
  if (dynamic_cast<const TIcon*>(&graphic)) {
    bytes = graphic.SaveToBytes();
    return pkIcon;
  }
  if (dynamic_cast<const TMetafile*>(&graphic)) {
    bytes = graphic.SaveToBytes();
    return pkMetafile;
  }
  if (dynamic_cast<const TJPEGImage*>(&graphic)) {
    bytes = graphic.SaveToBytes();
    return pkJPEG;
  }
  if (dynamic_cast<const TGIFImage*>(&graphic)) {
    bytes = graphic.SaveToBytes();
    return pkGIF;
  }
  // This test stands after the named classes, so that a graphic matching one of them keeps its own
  // format.
  if (const auto* raster = dynamic_cast<const TRasterImage*>(&graphic)) {
    const QImage& image = raster->Image();
    if (image.isNull()) {
      bytes.clear();
    } else {
      bytes = HasTransparency(image) ? EncodeBmpWithAlpha(image) : EncodeBmp(image, 24);
    }
    return pkBitmap;
  }
  throw EInvalidGraphic("Picture cannot be stored");
}

// A returned graphic must be handed to the picture by the caller. Null means that the picture's
// own bitmap, icon or metafile was loaded in place, or that the kind is unknown.
std::unique_ptr<TGraphic> LoadGraphic(uint16_t kind, TPicture& picture, const std::string& bytes) {
  switch (kind) {
    case pkBitmap:
      picture.Bitmap()->LoadFromBytes(bytes);
      return nullptr;
    case pkIcon:
      picture.Icon()->LoadFromBytes(bytes);
      return nullptr;
    case pkMetafile:
      picture.Metafile()->LoadFromBytes(bytes);
      return nullptr;
    case pkJPEG: {
      auto image = std::make_unique<TJPEGImage>();
      image->LoadFromBytes(bytes);
      return image;
    }
    case pkGIF: {
      auto image = std::make_unique<TGIFImage>();
      image->LoadFromBytes(bytes);
      return image;
    }
    default:
      return nullptr;  // an unknown kind: the bytes are passed over, the picture stays empty
  }
}

}  // namespace

// The cell is a two-byte kind, a four-byte length and the bytes, so 100 bytes of picture give 106,
// and no picture gives 2 with no length field. GraphicBytes runs before the first write, so a
// graphic that cannot be stored returns -1 and leaves the stream untouched.
int32_t SavePictureToStream(TStream& Stream, const TPicture* Picture) {
  try {
    if (Picture == nullptr || Picture->Graphic() == nullptr) {
      Stream.WriteUInt16(pkNone);
      return 2;
    }
    std::string bytes;
    const uint16_t kind = GraphicBytes(*Picture->Graphic(), bytes);
    Stream.WriteUInt16(kind);
    Stream.WriteInt32(static_cast<int32_t>(bytes.size()));
    Stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return static_cast<int32_t>(6 + bytes.size());
  } catch (...) {
    return -1;
  }
}

int32_t LoadPictureFromStream(TStream& Stream, std::unique_ptr<TPicture>& Picture) {
  try {
    if (!Picture) Picture = std::make_unique<TPicture>();
    // A TPicture passed in is reused, so its old graphic has to go first; otherwise an empty cell
    // or an unknown kind would leave the former picture showing.
    Picture->SetGraphic(nullptr);
    const uint16_t kind = Stream.ReadUInt16();
    if (kind == pkNone) return 2;
    const int32_t length = Stream.ReadInt32();
    if (length < 0) return -1;
    RequireRemaining(Stream, static_cast<uint64_t>(length));
    std::string bytes(static_cast<size_t>(length), '\0');
    Stream.ReadBuffer(bytes.data(), length);
    // A length of zero is valid: the picture stays empty and the result is 6.
    if (length > 0)
      if (auto graphic = LoadGraphic(kind, *Picture, bytes)) Picture->TakeGraphic(std::move(graphic));
    return 6 + length;
  } catch (...) {
    return -1;
  }
}

bool BlocksEqual(const void* A, const void* B, int32_t LengthA, int32_t LengthB) {
  if (LengthA != LengthB) return false;
  // With nothing to compare the pointers are not looked at, so a null block equals a block of
  // length zero.
  if (LengthA <= 0) return true;
  if (A == nullptr || B == nullptr) return A == B;
  return std::memcmp(A, B, static_cast<size_t>(LengthA)) == 0;
}
