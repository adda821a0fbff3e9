/*
 * Plays a Windows metafile with a placeable header onto a device, scaled into a destination
 * rectangle. After the header is checked, Run walks the records in file order and hands each one
 * to Record. Two devices share the state: Inner holds the file's window mapping and its selected
 * pen, brush and font in the file's own units, while the target T gets converted coordinates and
 * does the drawing. Tools are therefore scaled and passed to T just before a shape or text needs
 * them, so they follow the mapping in force at that moment.
 */
#include "platform/graphics/wmfplayer.h"

#include <QImage>
#include <cmath>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/emfformat.h"
#include "platform/graphics/fonts.h"
#include "platform/graphics/painterdevice.h"
#include "platform/rtl/ansi.h"

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;

int32_t RoundI(double v) {
  return static_cast<int32_t>(std::lround(v));
}

// One slot of the file's object table. Kind tells which of the three structures is meaningful;
// Other marks an object that is not drawn with but still takes up a number.
struct TWmfObject {
  enum { Empty, Pen, Brush, Font, Other } Kind = Empty;
  LOGPEN P;
  LOGBRUSH B;
  LOGFONTW F;
};

class TWmfPlayer {
 public:
  TWmfPlayer(HDC target, const std::string& wmf, const TPlaceableHeader& h, const TRect& dest)
      : T(target), W(wmf), Inner(ScreenDeviceCaps()) {
    // The anisotropic mode comes first because Windows ignores window and viewport extents in the
    // fixed modes. It also lets x and y scale independently, so the header's box fills dest
    // whatever its proportions.
    Inner.SetMapMode(MM_ANISOTROPIC);
    Inner.SetWindowOrg(h.Box.Left, h.Box.Top);
    Inner.SetWindowExt(h.Box.Right - h.Box.Left, h.Box.Bottom - h.Box.Top);
    Inner.SetViewportOrg(dest.Left, dest.Top);
    // An empty destination gets an extent of 1, so the mapping never has a zero viewport extent.
    Inner.SetViewportExt(dest.Right - dest.Left == 0 ? 1 : dest.Right - dest.Left,
                         dest.Bottom - dest.Top == 0 ? 1 : dest.Bottom - dest.Top);
  }
  void Run();

 private:
  TPoint Map(int32_t x, int32_t y) const {
    const QPointF p = Inner.LPtoDP(x, y);
    return TPoint{RoundI(p.x()), RoundI(p.y())};
  }
  TRect MapRect(int32_t l, int32_t t, int32_t r, int32_t b) const {
    const TPoint a = Map(l, t), c = Map(r, b);
    return TRect{a.X, a.Y, c.X, c.Y};
  }
  // A mirrored mapping has a negative scale, but pen widths and font sizes need a positive factor.
  double Kx() const { return std::abs(Inner.ScaleX()); }
  double Ky() const { return std::abs(Inner.ScaleY()); }
  void PushPen() {
    LOGPEN p = Inner.Pen();
    // Width 0 means the thinnest pen and stays 0. Other widths are scaled but never drop below 1:
    // width 1 at a scale of 0.25 rounds to 0 and is raised to 1.
    if (p.lopnWidth.X != 0) p.lopnWidth.X = std::max(1, RoundI(p.lopnWidth.X * Kx()));
    T->SelectPen(p);
  }
  void PushBrush() { T->SelectBrush(Inner.Brush()); }
  void PushFont() {
    LOGFONTW f = Inner.Font();
    // Height 0 asks for the default size and is kept. Otherwise the sign survives the scaling,
    // since negative means character height and positive means cell height: -12 at a scale of 2.5
    // becomes -30.
    if (f.lfHeight != 0)
      f.lfHeight = (f.lfHeight < 0 ? -1 : 1) * std::max(1, RoundI(std::abs(f.lfHeight) * Ky()));
    f.lfWidth = RoundI(f.lfWidth * Kx());
    T->SelectFont(f);
  }
  // The file refers to objects by number, and a new object takes the lowest free number. Filling
  // the first empty slot reproduces that numbering; appending every time would make later
  // selections hit the wrong object.
  void AddObject(const TWmfObject& o) {
    for (auto& slot : Objects) {
      if (slot.Kind == TWmfObject::Empty) {
        slot = o;
        return;
      }
    }
    Objects.push_back(o);
  }
  // Each point is four bytes, x before y. Callers check first that count points fit in the record.
  std::vector<TPoint> Points(const TLeReader& r, size_t at, uint32_t count) const {
    std::vector<TPoint> pts;
    for (uint32_t i = 0; i < count; ++i) pts.push_back(Map(r.I16(at + 4 * i), r.I16(at + 4 * i + 2)));
    return pts;
  }
  void Record(uint16_t function, const TLeReader& r, size_t size);

  HDC T;
  // A reference, so the metafile string must outlive the player.
  const std::string& W;
  TInfoDevice Inner;
  std::vector<TWmfObject> Objects;
};

void TWmfPlayer::Run() {
  TLeReader all(W.data(), W.size());
  const size_t headerAt = kPlaceableSize;
  const size_t headerWords = all.U16(headerAt + 2);
  Objects.resize(all.U16(headerAt + 10));
  // Sets known drawing defaults for the file, whatever the caller had selected; the save comes
  // first so that they can be undone after the last record.
  T->SaveDC();
  T->SetROP2(R2_COPYPEN);
  T->SetBkMode(OPAQUE);
  T->SetBkColor(RGB(255, 255, 255));
  T->SetTextColor(RGB(0, 0, 0));
  T->SetTextAlign(0);
  T->SetPolyFillMode(ALTERNATE);
  size_t at = headerAt + 2 * headerWords;
  while (at + 6 <= W.size()) {
    // Sizes are stored in 16-bit words, and the 64-bit product can't overflow when doubled.
    const uint64_t size = 2ull * all.U32(at);
    const uint16_t function = all.U16(at + 4);
    // A record needs at least its 6 bytes of size and function. Smaller sizes are refused, which
    // also keeps a size of 0 from looping forever, and so are records that run past the end.
    // Function 0 marks the end of the file.
    if (size < 6 || size > W.size() - at || function == 0) break;
    TLeReader rec(W.data() + at, static_cast<size_t>(size));
    Record(function, rec, static_cast<size_t>(size));
    at += static_cast<size_t>(size);
  }
  T->RestoreDC(-1);
}

void TWmfPlayer::Record(uint16_t function, const TLeReader& r, size_t size) {
  // Parameters start after the size and function fields; many records list them backwards.
  auto p = [&](size_t i) { return r.I16(6 + 2 * i); };
  switch (function) {
    case 0x0201:
      T->SetBkColor(r.U32(6));
      break;
    case 0x0102:
      T->SetBkMode(p(0));
      break;
    case 0x0104:
      T->SetROP2(p(0));
      break;
    case 0x0106:
      T->SetPolyFillMode(p(0));
      break;
    case 0x0107:
      T->SetStretchBltMode(p(0));
      break;
    case 0x0209:
      T->SetTextColor(r.U32(6));
      break;
    case 0x012E:
      T->SetTextAlign(r.U16(6));
      break;
    case 0x020B:
      // Changes the mapping on Inner alone; later coordinates pick it up through Map.
      Inner.SetWindowOrg(p(1), p(0));
      break;
    case 0x020C:
      Inner.SetWindowExt(p(1), p(0));
      break;
    case 0x001E:
      Inner.SaveDC();
      T->SaveDC();
      break;
    case 0x0127: {
      const int rel = p(0);
      // Inner counts the saves made by the file, while T has one more from Run. The check stops
      // the file from popping that one: after two saves, -2 undoes both and -3 is ignored.
      if (rel < 0 && -rel <= Inner.SavedDepth()) {
        Inner.RestoreDC(rel);
        T->RestoreDC(rel);
      }
      break;
    }
    case 0x0416:
      // Rectangles are stored bottom, right, top, left, so reading the indexes downwards gives
      // left, top, right, bottom.
      T->IntersectClipRect(MapRect(p(3), p(2), p(1), p(0)));
      break;
    case 0x0415:
      T->ExcludeClipRect(MapRect(p(3), p(2), p(1), p(0)));
      break;
    case 0x02FA: {
      TWmfObject o;
      o.Kind = TWmfObject::Pen;
      // The width is a point of which just x is used; its y occupies bytes 10 and 11, which is why
      // the colour starts at 12.
      o.P = LOGPEN{r.U16(6), TPoint{p(1), 0}, r.U32(12)};
      AddObject(o);
      break;
    }
    case 0x02FC: {
      TWmfObject o;
      o.Kind = TWmfObject::Brush;
      o.B = LOGBRUSH{r.U16(6), r.U32(8), r.U16(12)};
      AddObject(o);
      break;
    }
    case 0x02FB: {
      TWmfObject o;
      o.Kind = TWmfObject::Font;
      LOGFONTW& f = o.F;
      f.lfHeight = p(0);
      f.lfWidth = p(1);
      f.lfEscapement = p(2);
      f.lfOrientation = p(3);
      f.lfWeight = p(4);
      f.lfItalic = r.U8(16);
      f.lfUnderline = r.U8(17);
      f.lfStrikeOut = r.U8(18);
      f.lfCharSet = r.U8(19);
      f.lfOutPrecision = r.U8(20);
      f.lfClipPrecision = r.U8(21);
      f.lfQuality = r.U8(22);
      f.lfPitchAndFamily = r.U8(23);
      std::string face;
      // The face name ends at a zero byte, after 32 bytes or at the end of the record, whichever
      // comes first.
      for (size_t i = 24; i < std::min<size_t>(size, 24 + 32) && r.U8(i) != 0; ++i)
        face.push_back(static_cast<char>(r.U8(i)));
      SetFaceName(f, AnsiToWide(face));
      AddObject(o);
      break;
    }
    case 0x00F7:
    case 0x01F9:
    case 0x0142:
    case 0x06FF:
      // These objects have no effect on the drawing here, but they must occupy a slot or every
      // later object number would shift.
      AddObject(TWmfObject{TWmfObject::Other, {}, {}, {}});
      break;
    case 0x012D: {
      const uint16_t i = r.U16(6);
      if (i >= Objects.size()) break;
      const TWmfObject& o = Objects[i];
      // Selection goes to Inner in the file's units; T sees the tool when the next shape pushes
      // it.
      if (o.Kind == TWmfObject::Pen) Inner.SelectPen(o.P);
      if (o.Kind == TWmfObject::Brush) Inner.SelectBrush(o.B);
      if (o.Kind == TWmfObject::Font) Inner.SelectFont(o.F);
      break;
    }
    case 0x01F0: {
      const uint16_t i = r.U16(6);
      if (i < Objects.size()) Objects[i] = TWmfObject{};
      break;
    }
    case 0x0214: {
      const TPoint pt = Map(p(1), p(0));
      T->MoveTo(pt.X, pt.Y);
      break;
    }
    case 0x0213: {
      PushPen();
      const TPoint pt = Map(p(1), p(0));
      T->LineTo(pt.X, pt.Y);
      break;
    }
    case 0x0325:
    case 0x0324: {
      const uint16_t count = r.U16(6);
      // The count comes from the file, so it is checked against the record before reading: 3
      // points need 8 + 12 = 20 bytes.
      if (8 + 4 * static_cast<size_t>(count) > size) break;
      PushPen();
      if (function == 0x0324) {
        PushBrush();
        T->Polygon(Points(r, 8, count));
      } else {
        T->Polyline(Points(r, 8, count));
      }
      break;
    }
    case 0x0538: {
      const uint16_t polys = r.U16(6);
      // The point counts of all polygons come first, then the points. With two polygons of 3 and 4
      // points, the points start at bytes 12 and 24.
      size_t ptsAt = 8 + 2 * static_cast<size_t>(polys);
      if (ptsAt > size) break;
      std::vector<std::vector<TPoint>> groups;
      for (uint16_t i = 0; i < polys; ++i) {
        const uint16_t n = r.U16(8 + 2 * static_cast<size_t>(i));
        // Leaves just the inner loop, so the polygons that did fit are still drawn.
        if (ptsAt + 4 * static_cast<size_t>(n) > size) break;
        groups.push_back(Points(r, ptsAt, n));
        ptsAt += 4 * static_cast<size_t>(n);
      }
      PushPen();
      PushBrush();
      T->PolyPolygon(groups);
      break;
    }
    case 0x041B:
      PushPen();
      PushBrush();
      T->Rectangle(MapRect(p(3), p(2), p(1), p(0)));
      break;
    case 0x0418:
      PushPen();
      PushBrush();
      T->Ellipse(MapRect(p(3), p(2), p(1), p(0)));
      break;
    case 0x061C:
      PushPen();
      PushBrush();
      // The corner sizes are lengths, so they are scaled without the origin shift that Map would
      // add.
      T->RoundRect(MapRect(p(5), p(4), p(3), p(2)), RoundI(p(1) * Kx()), RoundI(p(0) * Ky()));
      break;
    case 0x0817:
    case 0x081A:
    case 0x0830: {
      PushPen();
      PushBrush();
      const auto kind = function == 0x0817   ? TGdiDevice::TArcKind::Arc
                        : function == 0x081A ? TGdiDevice::TArcKind::Pie
                                             : TGdiDevice::TArcKind::Chord;
      // After the bounding box come the start and end points of the arc, each stored y before x.
      T->ArcShape(kind, MapRect(p(7), p(6), p(5), p(4)), Map(p(3), p(2)), Map(p(1), p(0)));
      break;
    }
    case 0x041F: {
      // The colour fills the first four parameter bytes, so y and x are p(2) and p(3).
      const TPoint pt = Map(p(3), p(2));
      T->SetPixel(pt.X, pt.Y, r.U32(6));
      break;
    }
    case 0x0521: {
      const uint16_t count = r.U16(6);
      // The text is padded to an even length and the position follows it: 5 characters take 6
      // bytes, which puts y at byte 14 and x at byte 16.
      const size_t padded = (static_cast<size_t>(count) + 1) / 2 * 2;
      if (8 + padded + 4 > size) break;
      const std::string text(r.Ptr(8), count);
      const TPoint pt = Map(r.I16(8 + padded + 2), r.I16(8 + padded));
      PushFont();
      T->ExtTextOut(pt.X, pt.Y, 0, nullptr, AnsiToWide(text), {});
      break;
    }
    case 0x0A32: {
      const int16_t y = p(0), x = p(1);
      const uint16_t count = r.U16(10), options = r.U16(12);
      size_t textAt = 14;
      TRect box;
      const bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
      if (hasRect) {
        // This optional rectangle is stored left, top, right, bottom, unlike the reversed ones
        // elsewhere. It is there when either flag is set and moves the text from byte 14 to byte
        // 22.
        box = MapRect(r.I16(14), r.I16(16), r.I16(18), r.I16(20));
        textAt = 22;
      }
      if (textAt + count > size) break;
      const std::string text(r.Ptr(textAt), count);
      const TPoint pt = Map(x, y);
      PushFont();
      T->ExtTextOut(pt.X, pt.Y, options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &box : nullptr,
                    AnsiToWide(text), {});
      break;
    }
    case 0x061D: {
      PushBrush();
      // Both corners are mapped instead of scaling the size, so fills that share an edge in the
      // file still meet after rounding.
      T->PatBlt(MapRect(p(5), p(4), p(5) + p(3), p(4) + p(2)), r.U32(6));
      break;
    }
    case 0x0F43: {  // stretched packed bitmap
      if (size <= 28) break;
      const QImage image = DecodePackedDib(r.Ptr(28), size - 28);
      if (image.isNull()) break;
      const int16_t srcH = p(3), srcW = p(4), ySrc = p(5), xSrc = p(6), dH = p(7), dW = p(8), yD = p(9),
                    xD = p(10);
      // The source y counts from the bottom of the bitmap, while image rows count from the top:
      // with height 100, ySrc 10 and srcH 30, the top row is 60.
      const int32_t top = image.height() - ySrc - srcH;
      T->StretchBlt(MapRect(xD, yD, xD + dW, yD + dH), image, TRect{xSrc, top, xSrc + srcW, top + srcH},
                    r.U32(6));
      break;
    }
    case 0x0B41:
    case 0x0940: {
      const bool stretch = function == 0x0B41;
      const size_t fixed = stretch ? 26 : 22;
      const uint32_t rop = r.U32(6);
      const int16_t yD = p(stretch ? 8 : 6), xD = p(stretch ? 9 : 7);
      const int16_t dH = p(stretch ? 6 : 4), dW = p(stretch ? 7 : 5);
      if (size <= fixed + 2) {  // no bitmap: a pattern fill
        PushBrush();
        T->PatBlt(MapRect(xD, yD, xD + dW, yD + dH), rop);
        break;
      }
      const QImage image = DecodePackedDib(r.Ptr(fixed), size - fixed);
      if (image.isNull()) break;
      // The unstretched form stores one size, which serves for source and destination alike.
      const int16_t sH = stretch ? p(2) : dH, sW = stretch ? p(3) : dW;
      const int16_t ySrc = p(stretch ? 4 : 2), xSrc = p(stretch ? 5 : 3);
      T->StretchBlt(MapRect(xD, yD, xD + dW, yD + dH), image, TRect{xSrc, ySrc, xSrc + sW, ySrc + sH}, rop);
      break;
    }
    default:
      break;
  }
}

}  // namespace

bool ReadPlaceableHeader(const std::string& wmf, TPlaceableHeader& h) {
  TLeReader r(wmf.data(), wmf.size());
  // Requires the 22 header bytes plus the 18 of the standard header that follows, so Run can read
  // its size and object count.
  if (wmf.size() < kPlaceableSize + 18 || r.U32(0) != kPlaceableKey) return false;
  h.Box = TRect{r.I16(6), r.I16(8), r.I16(10), r.I16(12)};
  h.Inch = r.U16(14);
  // An empty box is refused because its sides become the window extents, which the mapping divides
  // by.
  return h.Inch != 0 && h.Box.Right != h.Box.Left && h.Box.Bottom != h.Box.Top;
}

void PlayPlaceableMetaFile(HDC dc, const std::string& wmf, const TRect& dest) {
  TPlaceableHeader h;
  // A null device or an unusable header draws nothing and reports no error.
  if (dc == nullptr || !ReadPlaceableHeader(wmf, h)) return;
  TWmfPlayer(dc, wmf, h, dest).Run();
}
