// Enhanced Metafiles played onto a bitmap.

#include "fuzz/fuzztarget.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/emfplayer.h"
#include "platform/rtl/exception.h"

ZARN_FUZZ_TARGET(emf) {
  InitFuzzing();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TEmfHeader header;
  if (!ReadEmfHeader(bytes, header)) return 0;
  TBitmap bitmap;
  bitmap.SetSize(64, 48);
  try {
    PlayEnhMetaFile(bitmap.Canvas()->Handle(), bytes, Rect(0, 0, 64, 48));
  } catch (const Exception&) {
    // A bad header raises by design.
  }
  return 0;
}
