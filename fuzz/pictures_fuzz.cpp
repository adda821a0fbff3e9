// Pictures by kind (the first byte picks it): loaded from their bytes and drawn onto a bitmap.

#include "fuzz/fuzztarget.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/pictures.h"
#include "platform/rtl/exception.h"

ZARN_FUZZ_TARGET(pictures) {
  InitFuzzing();
  if (size < 1) return 0;
  static const char* const kinds[] = {"bmp", "ico", "emf", "wmf", "jpg", "png", "gif"};
  std::unique_ptr<TGraphic> graphic = GraphicForExtension(kinds[data[0] % std::size(kinds)]);
  if (!graphic) return 0;
  try {
    graphic->LoadFromBytes(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    TBitmap target;
    target.SetSize(32, 32);
    graphic->Draw(target.Canvas(), Rect(0, 0, 32, 32));
  } catch (const Exception&) {
    // A damaged picture raises by design.
  }
  return 0;
}
