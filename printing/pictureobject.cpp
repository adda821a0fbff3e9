/*
 * Draws a picture stretched over the object's rectangle and stores it behind the base object's
 * data as a byte size, a kind number and the graphic's own bytes. A size of 0 stands alone and
 * means no picture.
 */
#include "printing/pictureobject.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/metafile.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/streams.h"
#include "printing/graphicstream.h"

namespace {
// These numbers are written to the stream, so changing them makes stored pictures unreadable. 0 is
// taken: SaveToStream uses it for a graphic it does not store.
constexpr int32_t kBitmapKind = 1;
constexpr int32_t kMetafileKind = 2;
}  // namespace

TPictureGraphicObject::TPictureGraphicObject() : FPicture(std::make_unique<TPicture>()) {}

void TPictureGraphicObject::SetPicture(const TPicture* Value) {
  FPicture->SetGraphic(Value ? Value->Graphic() : nullptr);
}

void TPictureGraphicObject::Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) {
  TGraphicObject::Draw(DrawCanvas, RefCanvas);
  if (FPicture->Graphic()) DrawCanvas->StretchDraw(CanvasRect(), FPicture->Graphic());
}

int32_t TPictureGraphicObject::SaveToStream(TStream& Stream) {
  int32_t n = TGraphicObject::SaveToStream(Stream);
  if (n < 0) return -1;
  try {
    TGraphicStreamWriter w(Stream);
    const TGraphic* g = FPicture->Graphic();
    int32_t kind = 0;
    if (dynamic_cast<const TBitmap*>(g)) kind = kBitmapKind;
    if (dynamic_cast<const TMetafile*>(g)) kind = kMetafileKind;
    // With no graphic both casts give null and kind stays 0, so g is not used.
    if (kind == 0 || g->Empty()) {
      w.Int32(0);
    } else {
      std::string bytes = g->SaveToBytes();
      w.Int32(static_cast<int32_t>(bytes.size()));
      w.Int32(kind);
      Stream.WriteBytes(bytes);
      // The picture bytes bypass the writer and are added by hand: 100 bytes give 4 + 4 + 100 =
      // 108 on top of n.
      return n + w.Count() + static_cast<int32_t>(bytes.size());
    }
    return n + w.Count();
  } catch (const Exception&) {
    return -1;
  }
}

int32_t TPictureGraphicObject::LoadFromStream(TStream& Stream) {
  int32_t n = TGraphicObject::LoadFromStream(Stream);
  if (n < 0) return -1;
  try {
    TGraphicStreamReader r(Stream);
    int32_t size = r.Int32();
    if (size < 0) return -1;
    std::unique_ptr<TGraphic> g;
    if (size > 0) {
      int32_t kind = r.Int32();
      std::string bytes = r.Bytes(size);
      // An unknown kind leaves g null and the picture empty, but its bytes have been read, so the
      // stream stands behind them.
      if (kind == kBitmapKind) g = std::make_unique<TBitmap>();
      if (kind == kMetafileKind) g = std::make_unique<TMetafile>();
      if (g) g->LoadFromBytes(bytes);
    }
    // Handed over only after a complete load, so an exception above keeps the old picture.
    FPicture->TakeGraphic(std::move(g));
    return n + r.Count();
  } catch (const Exception&) {
    return -1;
  }
}
