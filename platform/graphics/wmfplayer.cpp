#include "platform/graphics/wmfplayer.h"

#include "platform/graphics/emfformat.h"

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

}  // namespace

bool ReadPlaceableHeader(const std::string& wmf, TPlaceableHeader& h) {
  TLeReader r(wmf.data(), wmf.size());
  if (wmf.size() < 22 + 18 || r.U32(0) != kPlaceableKey) return false;
  h.Box = TRect{r.I16(6), r.I16(8), r.I16(10), r.I16(12)};
  h.Inch = r.U16(14);
  return h.Inch != 0 && h.Box.Right != h.Box.Left && h.Box.Bottom != h.Box.Top;
}

void PlayPlaceableMetaFile(HDC, const std::string&, const TRect&) {}
