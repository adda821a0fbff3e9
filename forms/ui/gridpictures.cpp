#include "forms/ui/gridpictures.h"

#include "platform/graphics/pictures.h"
#include "platform/gui/clipbrd.h"

void PictureSaveFilter(const TGraphic* Graphic, AnsiString& Filter, AnsiString& Extension) {
  if (dynamic_cast<const TIcon*>(Graphic)) {
    Filter = "Icons (*.ico)|*.ico";
    Extension = "ico";
  } else if (dynamic_cast<const TJPEGImage*>(Graphic)) {
    Filter = "jpeg image (*.jpg)|*.jpg";
    Extension = "jpg";
  } else if (dynamic_cast<const TGIFImage*>(Graphic)) {
    Filter = "GIF image (*.gif)|*.gif";
    Extension = "gif";
  } else if (dynamic_cast<const TMetafile*>(Graphic)) {
    Filter = "Windows Metafile (*.wmf)|*.wmf";
    Extension = "wmf";
  } else if (dynamic_cast<const TBitmap*>(Graphic)) {
    Filter = "Bitmaps (*.bmp)|*.bmp";
    Extension = "bmp";
  }
}

bool CopyPictureToClipboard(const TGraphic* Graphic) {
  if (!Graphic || dynamic_cast<const TIcon*>(Graphic)) return false;
  if (auto* raster = dynamic_cast<const TRasterImage*>(Graphic)) {
    const std::unique_ptr<TBitmap> pixels = raster->ToBitmap();
    Clipboard()->Assign(pixels.get());
  } else {
    Clipboard()->Assign(Graphic);
  }
  return true;
}

std::unique_ptr<TGraphic> ClipboardPicture() {
  if (auto bitmap = std::make_unique<TBitmap>(); Clipboard()->AssignTo(bitmap.get())) return bitmap;
  if (auto metafile = std::make_unique<TMetafile>(); Clipboard()->AssignTo(metafile.get())) return metafile;
  return nullptr;
}
