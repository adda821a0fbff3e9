// Placeable Windows metafiles played onto a bitmap.

#include "fuzz/fuzztarget.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/wmfplayer.h"
#include "platform/rtl/exception.h"

ZARN_FUZZ_TARGET(wmf) {
  InitFuzzing();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TBitmap bitmap;
  bitmap.SetSize(64, 48);
  try {
    PlayPlaceableMetaFile(bitmap.Canvas()->Handle(), bytes, Rect(0, 0, 64, 48));
  } catch (const Exception&) {
    // A bad header raises by design.
  }
  return 0;
}
