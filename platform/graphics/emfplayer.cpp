/*
 * Replays the records of an enhanced metafile on a target device so that the picture's frame fills
 * a given rectangle. PlayEnhMetaFile checks the header and builds a player, whose Run walks the
 * records in file order and hands them to Record. A point passes through the metafile's world
 * transform, then its own mapping kept in Inner, then the scale and offset to the target. Selected
 * pens, brushes and fonts wait in Inner and are scaled and pushed to the target just before
 * something is drawn with them. While a path is open, figures are collected instead of drawn, and
 * a later record fills, strokes or clips with them. A record whose sizes do not fit its bytes ends
 * the playing, and the target's saved state is then restored.
 */
#include "platform/graphics/emfplayer.h"

#include <QImage>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/emfformat.h"
#include "platform/graphics/painterdevice.h"
#include "platform/graphics/picture_errors.h"
#include "platform/rtl/ansi.h"

namespace {

// A sum or product of two record fields, held within 32 bits: a damaged record must not overflow.
int32_t Saturated(int64_t v) {
  // Callers have to widen an operand to 64 bits before adding, or the sum overflows before it gets
  // here. 2147483647 + 10 gives 2147483647.
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A region is built one scan line at a time, so a figure reaching far outside the device costs
// time and memory for area nothing is ever drawn on: figures are cut to the device grown by its
// own size on every side. Cutting a polygon against a rectangle keeps the winding of every point
// inside the rectangle, so both fill modes give the same region there.
QPolygonF ClipToArea(const QPolygonF& poly, const QRectF& area) {
  QPolygonF out = poly;
  // The passes cut at the left, right, top and bottom in turn, each working on what the one before
  // left over. A figure wholly beyond one side becomes empty and ends the loop.
  for (int edge = 0; edge < 4 && !out.isEmpty(); ++edge) {
    const bool alongX = edge < 2;
    const bool low = edge % 2 == 0;
    const double limit = alongX ? (low ? area.left() : area.right()) : (low ? area.top() : area.bottom());
    auto inside = [&](const QPointF& p) {
      const double v = alongX ? p.x() : p.y();
      return low ? v >= limit : v <= limit;
    };
    // Called just for an edge with one end inside and the other outside, so av and bv differ and
    // the division is defined. With limit 10, an edge from x 4 to x 16 is cut at half its length.
    auto cut = [&](const QPointF& a, const QPointF& b) {
      const double av = alongX ? a.x() : a.y(), bv = alongX ? b.x() : b.y();
      const QPointF p = a + (b - a) * ((limit - av) / (bv - av));
      // The cut coordinate is set to the limit itself, so a rounding error cannot put the point
      // slightly outside.
      return alongX ? QPointF(limit, p.y()) : QPointF(p.x(), limit);
    };
    const QPolygonF in = out;
    out.clear();
    for (qsizetype i = 0; i < in.size(); ++i) {
      const QPointF& a = in[i];
      // The index wraps, so the edge from the last point back to the first is cut too.
      const QPointF& b = in[(i + 1) % in.size()];
      if (inside(a)) {
        out << a;
        if (!inside(b)) out << cut(a, b);
      } else if (inside(b)) {
        out << cut(a, b);
      }
    }
  }
  return out;
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t RoundI(double v) {
  return static_cast<int32_t>(std::lround(v));
}

TDeviceCaps HeaderCaps(const TEmfHeader& h) {
  TDeviceCaps caps;
  caps.Width = h.Device.cx;
  caps.Height = h.Device.cy;
  // An inch has 25400 micrometres: 1920 pixels over 508000 micrometres give 96 dpi. A header
  // without a physical size also gives 96, and the result is at least 1 because it serves as a
  // resolution.
  auto dpi = [](int px, int um) { return um > 0 ? std::max(1, RoundI(px * 25400.0 / um)) : 96; };
  caps.DpiX = dpi(h.Device.cx, h.Micrometers.cx);
  caps.DpiY = dpi(h.Device.cy, h.Micrometers.cy);
  return caps;
}

// One slot of the handle table. Kind tells which of the other members counts, and selecting a slot
// of kind None changes nothing.
struct TObject {
  enum { None, Pen, Brush, Font } Kind = None;
  LOGPEN P;
  LOGBRUSH B;
  QImage Pattern;  // of a pattern brush
  LOGFONTW F;
};

class TPlayer {
 public:
  TPlayer(HDC target, const TEmfHeader& h, const std::string& emf, const TRect& dest)
      : T(target), H(h), Emf(emf), Inner(HeaderCaps(h)), Objects(std::max<size_t>(h.Handles, 1)) {
    // The frame is in 0.01 mm and the device size in micrometres, hence the division by 10. 1920
    // pixels over 508000 micrometres are about 0.0378 pixels per unit, so a frame 2540 units wide
    // covers 96 pixels; a destination 192 wide then makes Sx 2.
    const double pxPerUnitX = h.Micrometers.cx > 0 ? h.Device.cx / (h.Micrometers.cx / 10.0) : 96.0 / 2540.0;
    const double pxPerUnitY = h.Micrometers.cy > 0 ? h.Device.cy / (h.Micrometers.cy / 10.0) : 96.0 / 2540.0;
    const double fl = h.Frame.Left * pxPerUnitX, fr = h.Frame.Right * pxPerUnitX;
    const double ft = h.Frame.Top * pxPerUnitY, fb = h.Frame.Bottom * pxPerUnitY;
    // A frame without width or height would divide by zero, so that axis keeps the scale 1.
    Sx = std::abs(fr - fl) > 1e-9 ? (dest.Right - dest.Left) / (fr - fl) : 1.0;
    Sy = std::abs(fb - ft) > 1e-9 ? (dest.Bottom - dest.Top) / (fb - ft) : 1.0;
    // Puts the frame's left edge on the destination's: with the edge at pixel 96, scale 2 and
    // dest.Left 10, Tx is -182, and 96 * 2 - 182 is 10 again.
    Tx = dest.Left - fl * Sx;
    Ty = dest.Top - ft * Sy;
  }

  void Run();

 private:
  // Takes a point from the metafile's logical units to the target's. Rounding waits for the last
  // step, so the errors of the three stages do not add up.
  TPoint Map(double x, double y) const {
    const QPointF w = World.map(QPointF(x, y));
    const QPointF d = Inner.LPtoDP(w.x(), w.y());
    return TPoint{RoundI(d.x() * Sx + Tx), RoundI(d.y() * Sy + Ty)};
  }
  // The off-diagonal terms are nonzero for a rotation or a shear, and then a rectangle's sides may
  // no longer be parallel to the axes.
  bool Turned() const { return World.m12() != 0 || World.m21() != 0; }
  // The outline of a rectangle or an ellipse as target points, for transforms that turn them.
  std::vector<TPoint> Outline(int32_t l, int32_t t, int32_t r, int32_t b, bool ellipse) const {
    if (!ellipse) return {Map(l, t), Map(r, t), Map(r, b), Map(l, b), Map(l, t)};
    std::vector<TPoint> pts;
    // 64 chords approximate the ellipse. Step 64 comes back to the angle of step 0, which closes
    // the outline.
    for (int k = 0; k <= 64; ++k) {
      const double a = k * 2 * 3.14159265358979 / 64;
      pts.push_back(
          Map((static_cast<double>(l) + r) / 2.0 + (static_cast<double>(r) - l) / 2.0 * std::cos(a),
              (static_cast<double>(t) + b) / 2.0 + (static_cast<double>(b) - t) / 2.0 * std::sin(a)));
    }
    return pts;
  }
  // Maps two opposite corners. When the mapping flips an axis, Left may come out greater than
  // Right or Top greater than Bottom.
  TRect MapRect(int32_t l, int32_t t, int32_t r, int32_t b) const {
    const TPoint a = Map(l, t), c = Map(r, b);
    return TRect{a.X, a.Y, c.X, c.Y};
  }
  // Device pixels of the metafile to the target's logical units.
  TRect MapDeviceRect(int32_t l, int32_t t, int32_t r, int32_t b) const {
    return TRect{RoundI(l * Sx + Tx), RoundI(t * Sy + Ty), RoundI(r * Sx + Tx), RoundI(b * Sy + Ty)};
  }
  // The factor for lengths along the metafile's x axis. The hypotenuse is the length of a
  // transformed unit step, so a pure rotation gives 1, and the absolute value keeps a mirrored
  // picture from giving negative widths.
  double Kx() const { return std::abs(Inner.ScaleX() * Sx) * std::hypot(World.m11(), World.m12()); }
  double Ky() const { return std::abs(Inner.ScaleY() * Sy) * std::hypot(World.m21(), World.m22()); }
  // Works on a copy, so Inner keeps the unscaled width and repeated calls do not scale twice.
  // Width 0 means a one-pixel line at any scale and stays 0; other widths do not fall below 1: 3
  // at a factor of 0.1 gives 1.
  void PushPen() {
    LOGPEN p = Inner.Pen();
    if (p.lopnWidth.X != 0) p.lopnWidth.X = std::max(1, RoundI(p.lopnWidth.X * Kx()));
    T->SelectPen(p);
  }
  void PushBrush() {
    const QImage& pattern = Inner.BrushPattern();
    T->SelectBrush(Inner.Brush(), pattern.isNull() ? nullptr : &pattern);
  }
  void PushFont() {
    LOGFONTW f = Inner.Font();
    if (f.lfHeight != 0) f.lfHeight = RoundI(f.lfHeight * Ky());
    // Height 0 would ask for a default size, so tiny text would suddenly become large. It becomes
    // 1 with its sign kept, since a negative height measures the characters and a positive one the
    // cell: -12 at 0.02 gives -1.
    if (f.lfHeight == 0 && Inner.Font().lfHeight != 0) f.lfHeight = Inner.Font().lfHeight < 0 ? -1 : 1;
    f.lfWidth = RoundI(f.lfWidth * Kx());
    // A turning transform turns the text with it.
    if (Turned()) {
      // Font angles are tenths of a degree counted anticlockwise, while device y grows downwards,
      // hence the minus. A transform with m11 0 and m12 1 turns the x axis downwards and gives
      // -900.
      const int32_t turn = RoundI(-std::atan2(World.m12(), World.m11()) * 1800 / 3.14159265358979);
      f.lfEscapement += turn;
      f.lfOrientation += turn;
    }
    T->SelectFont(f);
  }
  // The caller must have checked count against the record's bytes: it sets the memory reserved
  // here. Small points are two 16-bit values in 4 bytes, the others two 32-bit values in 8.
  std::vector<TPoint> Points(const TLeReader& r, size_t at, uint32_t count, bool small) const {
    std::vector<TPoint> pts;
    pts.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      if (small) {
        pts.push_back(Map(r.I16(at + 4 * i), r.I16(at + 4 * i + 2)));
      } else {
        pts.push_back(Map(r.I32(at + 8 * i), r.I32(at + 8 * i + 4)));
      }
    }
    return pts;
  }
  // False when the region's sizes do not fit the record: a damaged record.
  bool SetClipFromRegion(const TLeReader& r, uint32_t mode);
  std::optional<QImage> Dib(const TLeReader& r, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                            uint32_t cbBits) const;
  // Plays one record; false when its counts or sizes do not fit its bytes: the record is damaged
  // and nothing after it is played.
  bool Record(uint32_t type, const TLeReader& r);
  // Records between the start and the end of a path add figures to it instead of drawing; false
  // when the type is not one of them. Damaged is set for a record whose counts do not fit.
  bool PathRecord(uint32_t type, const TLeReader& r, bool& Damaged);
  void AddBezier(std::vector<TPoint>& figure, const std::vector<TPoint>& controls) const;
  void UsePath(uint32_t type);

  HDC T;
  // The header and the bytes are referred to, not copied, so both have to outlive the player.
  const TEmfHeader& H;
  const std::string& Emf;
  TInfoDevice Inner;  // the metafile's own mapping and selected objects
  // Indexed by handle. The size comes from the header and does not grow, so each use compares the
  // handle with it first.
  std::vector<TObject> Objects;
  double Sx = 1, Sy = 1, Tx = 0, Ty = 0;
  // The target's clip from before the first record. A metafile that replaces its clip is still
  // held to this one.
  std::optional<QRegion> BaseClip;
  QTransform World;  // the metafile's world transform
  // One entry per saved state, pushed and dropped together with the saves of Inner and the target.
  std::vector<QTransform> SavedWorlds;
  bool InPath = false;
  // Ending a path leaves its figures here until a record uses them, the path is aborted or a new
  // one begins.
  std::vector<std::vector<TPoint>> Figures;  // in the target's logical units
};

// Appends cubic pieces (three points each, starting at the figure's last point) as lines.
void TPlayer::AddBezier(std::vector<TPoint>& figure, const std::vector<TPoint>& controls) const {
  // Stops short of an incomplete last piece, so one or two leftover points are ignored. An empty
  // figure has no starting point and gets nothing.
  for (size_t i = 0; i + 2 < controls.size() && !figure.empty(); i += 3) {
    const QPointF p0(figure.back().X, figure.back().Y), p1(controls[i].X, controls[i].Y),
        p2(controls[i + 1].X, controls[i + 1].Y), p3(controls[i + 2].X, controls[i + 2].Y);
    // Begins at 1 because the figure already holds p0. Step 16 lands on p3, which the next piece
    // then takes as its start; step 8 weighs the four points 1/8, 3/8, 3/8 and 1/8.
    for (int k = 1; k <= 16; ++k) {
      const double t = k / 16.0, u = 1 - t;
      const QPointF q = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
      figure.push_back(TPoint{RoundI(q.x()), RoundI(q.y())});
    }
  }
}

bool TPlayer::PathRecord(uint32_t type, const TLeReader& r, bool& Damaged) {
  // The figure being extended. If the path has none yet, one starts at the target's current
  // position.
  auto current = [&]() -> std::vector<TPoint>& {
    if (Figures.empty()) Figures.push_back({T->CurrentPosition()});
    return Figures.back();
  };
  switch (type) {
    case EMR_MOVETOEX: {
      const TPoint p = Map(r.I32(8), r.I32(12));
      Inner.MoveTo(r.I32(8), r.I32(12));
      T->MoveTo(p.X, p.Y);
      Figures.push_back({p});
      return true;
    }
    case EMR_LINETO: {
      const TPoint p = Map(r.I32(8), r.I32(12));
      current().push_back(p);
      // Moves the target's position without drawing, so the next record that continues from it
      // starts at the right place.
      T->MoveTo(p.X, p.Y);
      return true;
    }
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16:
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINE:
    case EMR_POLYLINE16:
    case EMR_POLYGON:
    case EMR_POLYGON16:
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16: {
      const bool small = type == EMR_POLYLINETO16 || type == EMR_POLYBEZIERTO16 || type == EMR_POLYLINE16 ||
                         type == EMR_POLYGON16 || type == EMR_POLYBEZIER16;
      const uint32_t count = r.U32(24);
      // Dividing the room avoids the overflow that multiplying a huge count could bring. The
      // points start at byte 28, so 40 bytes from there hold 10 small points or 5 large ones.
      if (count > r.Room(28) / (small ? 4 : 8)) {
        Damaged = true;
        return true;
      }
      // The lines below take the first point, so an empty list has to leave here.
      if (count == 0) return true;
      const std::vector<TPoint> pts = Points(r, 28, count, small);
      const bool to = type == EMR_POLYLINETO || type == EMR_POLYLINETO16 || type == EMR_POLYBEZIERTO ||
                      type == EMR_POLYBEZIERTO16;
      const bool bezier = type == EMR_POLYBEZIERTO || type == EMR_POLYBEZIERTO16 || type == EMR_POLYBEZIER ||
                          type == EMR_POLYBEZIER16;
      // Forms that do not continue from the current position open a figure with their first point,
      // and rest then leaves that point out.
      if (!to) Figures.push_back({pts.front()});
      auto& figure = current();
      const std::vector<TPoint> rest(pts.begin() + (to ? 0 : 1), pts.end());
      if (bezier) {
        AddBezier(figure, rest);
      } else {
        figure.insert(figure.end(), rest.begin(), rest.end());
      }
      // Repeats the first point, because stroking draws figures as open polylines.
      if (type == EMR_POLYGON || type == EMR_POLYGON16) figure.push_back(figure.front());
      T->MoveTo(figure.back().X, figure.back().Y);
      return true;
    }
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
      Figures.push_back(Outline(r.I32(8), r.I32(12), r.I32(16), r.I32(20), type == EMR_ELLIPSE));
      return true;
    case EMR_CLOSEFIGURE:
      if (!Figures.empty() && !Figures.back().empty()) {
        // A copy, since adding a figure below may move the storage a reference would point into.
        const TPoint start = Figures.back().front();
        Figures.back().push_back(start);
        // Lines that follow a closed figure start from its first point. If none follow, UsePath
        // drops this one-point figure.
        Figures.push_back({start});
      }
      return true;
    case EMR_ENDPATH:
      // The figures stay, as the record that uses the path comes after its end.
      InPath = false;
      return true;
    case EMR_ABORTPATH:
      InPath = false;
      Figures.clear();
      return true;
    default:
      // Records such as a colour or an object selection go on to the normal handling in Record.
      return false;
  }
}

// Uses the path up: afterwards Figures is empty, so a second use without a new path does nothing.
void TPlayer::UsePath(uint32_t type) {
  std::vector<std::vector<TPoint>> figures;
  for (auto& f : Figures) {
    // A figure of one point, left by a move or a close, has no line or area.
    if (f.size() >= 2) figures.push_back(std::move(f));
  }
  Figures.clear();
  if (figures.empty()) return;
  if (type == EMR_SELECTCLIPPATH) {
    const double w = std::max(1, T->GetDeviceCaps(HORZRES)), h = std::max(1, T->GetDeviceCaps(VERTRES));
    // On a device of 800 by 600 the area runs from -800 to 1600 across and from -600 to 1200 down.
    const QRectF area(-w, -h, 3 * w, 3 * h);
    QRegion region;
    for (const auto& f : figures) {
      QPolygonF poly;
      // Clip regions are in the target's device pixels, while the figures are in its logical
      // units.
      for (const auto& p : f) poly << T->LPtoDP(p.X, p.Y);
      QPolygon pixels;
      for (const QPointF& d : ClipToArea(poly, area)) pixels << QPoint(RoundI(d.x()), RoundI(d.y()));
      region += QRegion(pixels, Inner.PolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    }
    TRegion reg{region};
    // RGN_AND can just narrow the clip in force, so the result stays within it.
    T->SelectClipRgn(&reg, RGN_AND);
    return;
  }
  if (type == EMR_STROKEPATH) {
    PushPen();
    for (const auto& f : figures) T->Polyline(f);
    return;
  }
  PushBrush();
  if (type == EMR_FILLPATH) {
    // Filling alone must leave no outline. The pen in Inner is untouched, and later drawing pushes
    // it again.
    T->SelectPen(LOGPEN{PS_NULL, {0, 0}, 0});
  } else {
    PushPen();
  }
  // Drawn in one call, so the fill mode works across the figures: with ALTERNATE, a figure inside
  // another leaves a hole.
  T->PolyPolygon(figures);
}

void TPlayer::Run() {
  // Saved before the settings below replace the target's own.
  T->SaveDC();
  // Has to be read before a record can change the clip.
  BaseClip = T->ClipRegion();
  // Records state just what differs from the defaults of a fresh device context, so the target is
  // set to those defaults first.
  T->SetROP2(R2_COPYPEN);
  T->SetBkMode(OPAQUE);
  T->SetBkColor(RGB(255, 255, 255));
  T->SetTextColor(RGB(0, 0, 0));
  T->SetTextAlign(0);
  T->SetPolyFillMode(ALTERNATE);
  T->SetStretchBltMode(BLACKONWHITE);
  size_t at = 0;
  while (at + 8 <= Emf.size()) {
    TLeReader head(Emf.data() + at, Emf.size() - at);
    const uint32_t type = head.U32(0);
    const uint32_t size = head.U32(4);
    // A size under 8 could not hold the type and size fields, and size 0 would keep the loop on
    // the same record forever.
    if (size < 8 || size % 4 != 0 || size > Emf.size() - at) break;
    if (type == EMR_EOF) break;
    // This reader covers a single record, so an offset or count in it cannot reach into the next
    // one.
    TLeReader rec(Emf.data() + at, size);
    if (!Record(type, rec)) break;
    at += size;
  }
  T->RestoreDC(-1);
}

bool TPlayer::SetClipFromRegion(const TLeReader& r, uint32_t mode) {
  // The region's bytes: a header of 32 bytes, then 16 bytes per rectangle.
  constexpr uint32_t kRegionHeader = 32, kRectangle = 16;
  const uint32_t cb = r.U32(8);
  if (cb != 0 && (cb < kRegionHeader || !r.Has(16, cb))) return false;
  // With RGN_COPY, no region data means that the metafile drops its own clipping, which brings
  // back the clip from before playing.
  if (cb == 0) {
    if (mode == RGN_COPY) {
      if (BaseClip) {
        TRegion base{*BaseClip};
        T->SelectClipRgn(&base);
      } else {
        T->SelectClipRgn(nullptr);
      }
    }
    return true;
  }
  // The rectangle count lies 8 bytes into the region header, which itself starts at byte 16 of the
  // record.
  const uint32_t count = r.U32(16 + 8);
  // A region of 64 bytes has room for (64 - 32) / 16 = 2 rectangles. The test comes before the
  // loop, which trusts the count.
  if (count > (cb - kRegionHeader) / kRectangle) return false;
  QRegion region;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t o = 16 + 32 + 16 * static_cast<size_t>(i);
    const TRect lr = MapDeviceRect(r.I32(o), r.I32(o + 4), r.I32(o + 8), r.I32(o + 12));
    const QPointF a = T->LPtoDP(lr.Left, lr.Top), b = T->LPtoDP(lr.Right, lr.Bottom);
    // Minimum and maximum undo a flipped mapping. The region's right and bottom edges are
    // exclusive while QRect's corner points are inclusive, hence the -1: 10 to 20 covers pixels 10
    // to 19.
    region += QRect(QPoint(RoundI(std::min(a.x(), b.x())), RoundI(std::min(a.y(), b.y()))),
                    QPoint(RoundI(std::max(a.x(), b.x())) - 1, RoundI(std::max(a.y(), b.y())) - 1));
  }
  // RGN_COPY replaces the current clip, so the target's earlier limits have to be applied to the
  // region itself.
  if (mode == RGN_COPY && BaseClip) region = region.intersected(*BaseClip);
  TRegion reg{region};
  T->SelectClipRgn(&reg, static_cast<int>(mode));
  return true;
}

// Lets Qt's BMP loader decode the bitmap. Nothing comes back both for ranges outside the record
// and for a bitmap Qt cannot load; callers test the ranges beforehand, because just the former
// counts as damage.
std::optional<QImage> TPlayer::Dib(const TLeReader& r, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                                   uint32_t cbBits) const {
  // 12 bytes is the length of the smallest bitmap header. This test must also precede the Ptr
  // calls below, which check nothing.
  if (cbBmi < 12 || !r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits)) return std::nullopt;
  // A file header in front of the bitmap information makes it a BMP file.
  TLeWriter file;
  file.U8('B');
  file.U8('M');
  file.U32(14 + cbBmi + cbBits);
  file.U32(0);
  // The offset of the pixels, behind the 14-byte file header and the bitmap information with its
  // colour table. With 40 bytes of information the pixels start at 54.
  file.U32(14 + cbBmi);
  file.Data.append(r.Ptr(offBmi), cbBmi);
  file.Data.append(r.Ptr(offBits), cbBits);
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(file.Data.data()),
                          static_cast<int>(file.Data.size()), "BMP")) {
    return std::nullopt;
  }
  return image;
}

bool TPlayer::Record(uint32_t type, const TLeReader& r) {
  bool damaged = false;
  // An open path gets the record first. What it does not take is handled below as usual.
  if (InPath && PathRecord(type, r, damaged)) return !damaged;
  switch (type) {
    case EMR_BEGINPATH:
      InPath = true;
      Figures.clear();
      break;
    case EMR_FILLPATH:
    case EMR_STROKEANDFILLPATH:
    case EMR_STROKEPATH:
    case EMR_SELECTCLIPPATH:
      UsePath(type);
      break;
    case EMR_SETMAPMODE:
      // Mapping records change Inner alone. The target keeps its own mapping, and Map translates
      // between the two.
      Inner.SetMapMode(r.I32(8));
      break;
    case EMR_SETWINDOWEXTEX:
      Inner.SetWindowExt(r.I32(8), r.I32(12));
      break;
    case EMR_SETWINDOWORGEX:
      Inner.SetWindowOrg(r.I32(8), r.I32(12));
      break;
    case EMR_SETVIEWPORTEXTEX:
      Inner.SetViewportExt(r.I32(8), r.I32(12));
      break;
    case EMR_SETVIEWPORTORGEX:
      Inner.SetViewportOrg(r.I32(8), r.I32(12));
      break;
    case EMR_SETBKMODE:
      T->SetBkMode(r.I32(8));
      break;
    case EMR_SETPOLYFILLMODE:
      // Kept in both places: the target fills shapes with it, and UsePath reads it from Inner when
      // a path becomes a clip.
      Inner.SetPolyFillMode(r.I32(8));
      T->SetPolyFillMode(r.I32(8));
      break;
    case EMR_SETROP2:
      T->SetROP2(r.I32(8));
      break;
    case EMR_SETSTRETCHBLTMODE:
      T->SetStretchBltMode(r.I32(8));
      break;
    case EMR_SETTEXTALIGN:
      T->SetTextAlign(r.U32(8));
      break;
    case EMR_SETTEXTCOLOR:
      T->SetTextColor(r.U32(8));
      break;
    case EMR_SETBKCOLOR:
      T->SetBkColor(r.U32(8));
      break;
    case EMR_SAVEDC:
      // The three saves belong together; leaving one out would make a later restore mix different
      // states.
      Inner.SaveDC();
      T->SaveDC();
      SavedWorlds.push_back(World);
      break;
    case EMR_RESTOREDC: {
      const int rel = r.I32(8);
      // Accepts relative levels within the saves made so far. The test also keeps the index into
      // SavedWorlds valid.
      if (rel < 0 && rel >= -Inner.SavedDepth()) {
        Inner.RestoreDC(rel);
        T->RestoreDC(rel);
        // With three saves and level -2 this takes entry 1 and leaves one entry, so the restored
        // save and the later one are gone.
        World = SavedWorlds[SavedWorlds.size() - static_cast<size_t>(-rel)];
        SavedWorlds.resize(SavedWorlds.size() - static_cast<size_t>(-rel));
      }
      break;
    }
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: {
      // Setting the transform is handled as mode 4, a plain replacement. The modifying record has
      // its mode at byte 32, after the six floats.
      const uint32_t mode = type == EMR_SETWORLDTRANSFORM ? 4 : r.U32(32);
      if (mode == 1) {  // back to the identity
        World = QTransform();
        break;
      }
      const QTransform x(r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28));
      // A matrix that flattens the plane or holds an infinite or undefined number is ignored and
      // the previous transform stays. One such number makes the whole sum non-finite.
      if (!x.isInvertible() || !std::isfinite(x.m11() + x.m12() + x.m21() + x.m22() + x.dx() + x.dy())) break;
      // In Qt the left factor applies first. If World moves by 10 and x doubles, 5 becomes 20 in
      // mode 2 and 30 in mode 3.
      if (mode == 2) World = x * World;  // the new transform applies first
      if (mode == 3) World = World * x;  // the new transform applies last
      if (mode == 4) World = x;
      break;
    }
    case EMR_INTERSECTCLIPRECT:
      T->IntersectClipRect(MapRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20)));
      break;
    case EMR_EXCLUDECLIPRECT:
      T->ExcludeClipRect(MapRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20)));
      break;
    case EMR_EXTSELECTCLIPRGN:
      return SetClipFromRegion(r, r.U32(12));
    case EMR_CREATEPEN: {
      const uint32_t h = r.U32(8);
      // A handle outside the table is skipped without ending the playing, as in the other records
      // that name one.
      if (h < Objects.size()) {
        Objects[h].Kind = TObject::Pen;
        Objects[h].P = LOGPEN{r.U32(12), TPoint{r.I32(16), 0}, r.U32(24)};
      }
      break;
    }
    case EMR_EXTCREATEPEN: {
      const uint32_t h = r.U32(8);
      if (h < Objects.size()) {
        Objects[h].Kind = TObject::Pen;
        // Style, width and colour lie further back than in the simple pen record, behind the
        // offsets and sizes of a bitmap.
        Objects[h].P = LOGPEN{r.U32(28), TPoint{r.I32(32), 0}, r.U32(40)};
      }
      break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
      const uint32_t h = r.U32(8);
      if (h < Objects.size()) {
        Objects[h].Kind = TObject::Brush;
        Objects[h].B = LOGBRUSH{r.U32(12), r.U32(16), r.U32(20)};
      }
      break;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT: {
      const uint32_t h = r.U32(8);
      // Ranges that leave the record mean damage and end the playing. A bitmap that fits but
      // cannot be decoded leaves the slot as it was, and playing goes on.
      if (!r.Has(r.U32(16), r.U32(20)) || !r.Has(r.U32(24), r.U32(28))) return false;
      const auto image = Dib(r, r.U32(16), r.U32(20), r.U32(24), r.U32(28));
      if (h < Objects.size() && image) {
        Objects[h] = TObject{};
        Objects[h].Kind = TObject::Brush;
        Objects[h].B = LOGBRUSH{BS_PATTERN, 0, 0};
        Objects[h].Pattern = *image;
      }
      break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
      const uint32_t h = r.U32(8);
      // The font takes 92 bytes: five 32-bit numbers, eight single bytes and a face name of 32
      // characters of two bytes each.
      if (h < Objects.size() && r.Has(12, 92)) {
        LOGFONTW f;
        f.lfHeight = r.I32(12);
        f.lfWidth = r.I32(16);
        f.lfEscapement = r.I32(20);
        f.lfOrientation = r.I32(24);
        f.lfWeight = r.I32(28);
        f.lfItalic = r.U8(32);
        f.lfUnderline = r.U8(33);
        f.lfStrikeOut = r.U8(34);
        f.lfCharSet = r.U8(35);
        f.lfOutPrecision = r.U8(36);
        f.lfClipPrecision = r.U8(37);
        f.lfQuality = r.U8(38);
        f.lfPitchAndFamily = r.U8(39);
        for (size_t i = 0; i < 32; ++i) f.lfFaceName[i] = static_cast<char16_t>(r.U16(40 + 2 * i));
        // A name that fills all 32 places would otherwise have no terminator.
        f.lfFaceName[31] = 0;
        Objects[h].Kind = TObject::Font;
        Objects[h].F = f;
      }
      break;
    }
    case EMR_SELECTOBJECT: {
      const uint32_t h = r.U32(8);
      if ((h & kStockObject) != 0) {
        // Without the top bit the stock number remains: 0x80000007 is BLACK_PEN. Numbers not
        // listed, such as the stock fonts, leave the selection as it is.
        switch (h & ~kStockObject) {
          case WHITE_BRUSH:
            Inner.SelectBrush(LOGBRUSH{BS_SOLID, RGB(255, 255, 255), 0});
            break;
          case LTGRAY_BRUSH:
            Inner.SelectBrush(LOGBRUSH{BS_SOLID, RGB(192, 192, 192), 0});
            break;
          case GRAY_BRUSH:
            Inner.SelectBrush(LOGBRUSH{BS_SOLID, RGB(128, 128, 128), 0});
            break;
          case DKGRAY_BRUSH:
            Inner.SelectBrush(LOGBRUSH{BS_SOLID, RGB(64, 64, 64), 0});
            break;
          case BLACK_BRUSH:
            Inner.SelectBrush(LOGBRUSH{BS_SOLID, 0, 0});
            break;
          case NULL_BRUSH:
            Inner.SelectBrush(LOGBRUSH{BS_NULL, 0, 0});
            break;
          case WHITE_PEN:
            Inner.SelectPen(LOGPEN{PS_SOLID, {0, 0}, RGB(255, 255, 255)});
            break;
          case BLACK_PEN:
            Inner.SelectPen(LOGPEN{PS_SOLID, {0, 0}, 0});
            break;
          case NULL_PEN:
            Inner.SelectPen(LOGPEN{PS_NULL, {0, 0}, 0});
            break;
          default:
            break;
        }
      } else if (h < Objects.size()) {
        const TObject& o = Objects[h];
        // Goes to Inner unscaled. The scale is applied when the object is pushed, so a transform
        // that changes after the selection still counts.
        if (o.Kind == TObject::Pen) Inner.SelectPen(o.P);
        if (o.Kind == TObject::Brush) Inner.SelectBrush(o.B, o.Pattern.isNull() ? nullptr : &o.Pattern);
        if (o.Kind == TObject::Font) Inner.SelectFont(o.F);
      }
      break;
    }
    case EMR_DELETEOBJECT: {
      const uint32_t h = r.U32(8);
      if (h < Objects.size()) Objects[h] = TObject{};
      break;
    }
    case EMR_MOVETOEX: {
      Inner.MoveTo(r.I32(8), r.I32(12));
      const TPoint p = Map(r.I32(8), r.I32(12));
      T->MoveTo(p.X, p.Y);
      break;
    }
    case EMR_LINETO: {
      PushPen();
      const TPoint p = Map(r.I32(8), r.I32(12));
      T->LineTo(p.X, p.Y);
      Inner.LineTo(r.I32(8), r.I32(12));
      break;
    }
    case EMR_POLYLINE:
    case EMR_POLYLINE16:
    case EMR_POLYGON:
    case EMR_POLYGON16:
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16:
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16:
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16: {
      const bool small = type == EMR_POLYLINE16 || type == EMR_POLYGON16 || type == EMR_POLYBEZIER16 ||
                         type == EMR_POLYLINETO16 || type == EMR_POLYBEZIERTO16;
      const uint32_t count = r.U32(24);
      // Has to come before Points, which reserves memory for count.
      if (count > r.Room(28) / (small ? 4 : 8)) return false;
      std::vector<TPoint> pts = Points(r, 28, count, small);
      PushPen();
      if (type == EMR_POLYGON || type == EMR_POLYGON16) {
        PushBrush();
        T->Polygon(pts);
      } else if (type == EMR_POLYBEZIER || type == EMR_POLYBEZIER16) {
        T->PolyBezier(pts);
      } else if (type == EMR_POLYLINE || type == EMR_POLYLINE16) {
        T->Polyline(pts);
      } else if (!pts.empty()) {
        // The "to" forms start at the current position and leave it at their last point.
        const TPoint cp = T->CurrentPosition();
        pts.insert(pts.begin(), cp);
        if (type == EMR_POLYLINETO || type == EMR_POLYLINETO16) {
          T->Polyline(pts);
        } else {
          T->PolyBezier(pts);
        }
        // Drawing a polyline or a curve from a point list does not move the current position, so
        // it is moved here.
        T->MoveTo(pts.back().X, pts.back().Y);
        // Inner keeps its position in the metafile's own units, so the last point is read again
        // unmapped. For 3 small points it lies at 28 + 2 * 4 = 36.
        const size_t last = 28 + static_cast<size_t>(count - 1) * (small ? 4 : 8);
        Inner.MoveTo(small ? r.I16(last) : r.I32(last), small ? r.I16(last + 2) : r.I32(last + 4));
      }
      break;
    }
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16:
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYLINE16: {
      const bool small = type == EMR_POLYPOLYGON16 || type == EMR_POLYPOLYLINE16;
      const uint32_t polys = r.U32(24);
      const uint32_t total = r.U32(28);
      if (polys > r.Room(32) / 4) return false;
      // The point counts of the groups come first, 4 bytes each, and the points of the groups
      // follow in one run: with 2 groups they start at byte 40.
      const size_t ptsAt = 32 + 4 * static_cast<size_t>(polys);
      if (total > r.Room(ptsAt) / (small ? 4 : 8)) return false;
      const std::vector<TPoint> all = Points(r, ptsAt, total, small);
      std::vector<std::vector<TPoint>> groups;
      size_t used = 0;
      for (uint32_t i = 0; i < polys; ++i) {
        const uint32_t n = r.U32(32 + 4 * static_cast<size_t>(i));
        // used does not exceed the number of points, so the subtraction cannot wrap. Groups that
        // ask for more points than the record holds are damage.
        if (n > all.size() - used) return false;
        groups.emplace_back(all.begin() + static_cast<long>(used), all.begin() + static_cast<long>(used + n));
        used += n;
      }
      PushPen();
      if (type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16) {
        PushBrush();
        // One call for the whole set, so that the fill mode can make holes where polygons overlap;
        // polylines have no area and are drawn singly.
        T->PolyPolygon(groups);
      } else {
        for (const auto& g : groups) T->Polyline(g);
      }
      break;
    }
    case EMR_RECTANGLE:
    case EMR_ELLIPSE:
      PushPen();
      PushBrush();
      // The target's rectangle and ellipse calls take a box parallel to the axes, so a turned
      // shape is drawn as a polygon.
      if (Turned()) {
        T->Polygon(Outline(r.I32(8), r.I32(12), r.I32(16), r.I32(20), type == EMR_ELLIPSE));
      } else if (type == EMR_RECTANGLE) {
        T->Rectangle(MapRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20)));
      } else {
        T->Ellipse(MapRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20)));
      }
      break;
    case EMR_ROUNDRECT:
      PushPen();
      PushBrush();
      // The corner sizes are lengths, not positions, so they are scaled without the offset.
      T->RoundRect(MapRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20)), RoundI(r.I32(24) * Kx()),
                   RoundI(r.I32(28) * Ky()));
      break;
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE: {
      PushPen();
      PushBrush();
      const auto kind = type == EMR_ARC     ? TGdiDevice::TArcKind::Arc
                        : type == EMR_CHORD ? TGdiDevice::TArcKind::Chord
                                            : TGdiDevice::TArcKind::Pie;
      T->ArcShape(kind, MapRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20)), Map(r.I32(24), r.I32(28)),
                  Map(r.I32(32), r.I32(36)));
      break;
    }
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: {
      const bool wide = type == EMR_EXTTEXTOUTW;
      const uint32_t chars = r.U32(44);
      const uint32_t offString = r.U32(48);
      // Comparing chars with the record size first keeps the byte count small before it is doubled
      // for wide text.
      if (chars > r.Size() || !r.Has(offString, (wide ? 2 : 1) * static_cast<size_t>(chars))) return false;
      std::u16string text;
      if (wide) {
        for (uint32_t i = 0; i < chars; ++i) text.push_back(static_cast<char16_t>(r.U16(offString + 2 * i)));
      } else {
        text = AnsiToWide(std::string_view(r.Ptr(offString), chars));
      }
      const uint32_t options = r.U32(52);
      const TRect box = MapRect(r.I32(56), r.I32(60), r.I32(64), r.I32(68));
      // The record has room for the rectangle in either case, but it has a meaning just when one
      // of these options is set.
      const bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
      PushFont();
      const TPoint p = Map(r.I32(36), r.I32(40));
      T->ExtTextOut(p.X, p.Y, options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &box : nullptr, text, {});
      break;
    }
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT: {
      // The record holds an origin and a size, while MapRect wants the right and bottom edges: x
      // 10 with width 30 gives 40.
      const TRect dest = MapRect(r.I32(24), r.I32(28), Saturated(int64_t{r.I32(24)} + r.I32(32)),
                                 Saturated(int64_t{r.I32(28)} + r.I32(36)));
      // Blending and transparent transfers keep their blend function or key colour where the
      // others keep the raster operation; they copy the source.
      const bool copy = type == EMR_ALPHABLEND || type == EMR_TRANSPARENTBLT;
      const uint32_t rop = copy ? uint32_t{SRCCOPY} : r.U32(40);
      const uint32_t cbBmi = r.U32(88);
      // Without a source bitmap the operation involves the brush and the destination alone.
      if (cbBmi == 0) {
        PushBrush();
        T->PatBlt(dest, rop);
        break;
      }
      if (!r.Has(r.U32(84), cbBmi) || !r.Has(r.U32(92), r.U32(96))) return false;
      auto image = Dib(r, r.U32(84), cbBmi, r.U32(92), r.U32(96));
      if (!image) break;
      const int32_t xs = r.I32(44), ys = r.I32(48);
      // A plain transfer does not scale and has no source size of its own, so the destination's is
      // used.
      const int32_t cxs = type == EMR_BITBLT ? r.I32(32) : r.I32(100);
      const int32_t cys = type == EMR_BITBLT ? r.I32(36) : r.I32(104);
      if (type == EMR_TRANSPARENTBLT) {
        const COLORREF key = r.U32(40) & 0xFFFFFF;
        *image = image->convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image->height(); ++y) {
          auto* row = reinterpret_cast<QRgb*>(image->scanLine(y));
          for (int x = 0; x < image->width(); ++x) {
            // Compares the colour without its alpha, because the key has had its top byte masked
            // off.
            if (RGB(static_cast<uint8_t>(qRed(row[x])), static_cast<uint8_t>(qGreen(row[x])),
                    static_cast<uint8_t>(qBlue(row[x]))) == key) {
              // Zero is a fully transparent pixel in this format.
              row[x] = 0;
            }
          }
        }
      }
      T->StretchBlt(dest, *image, TRect{xs, ys, Saturated(int64_t{xs} + cxs), Saturated(int64_t{ys} + cys)}, rop);
      break;
    }
    case EMR_STRETCHDIBITS: {
      if (!r.Has(r.U32(48), r.U32(52)) || !r.Has(r.U32(56), r.U32(60))) return false;
      const auto image = Dib(r, r.U32(48), r.U32(52), r.U32(56), r.U32(60));
      if (!image) break;
      const int32_t xs = r.I32(32), ys = r.I32(36), cxs = r.I32(40), cys = r.I32(44);
      // Rows of a bottom-up bitmap are counted from its bottom.
      const bool bottomUp = r.U32(52) < 40 || r.I32(r.U32(48) + 8) > 0;
      // QImage counts rows from the top: in an image 100 high, 30 rows starting at 10 from the
      // bottom begin at row 60.
      const int32_t top = bottomUp ? Saturated(int64_t{image->height()} - ys - cys) : ys;
      const TRect dest = MapRect(r.I32(24), r.I32(28), Saturated(int64_t{r.I32(24)} + r.I32(72)),
                                 Saturated(int64_t{r.I32(28)} + r.I32(76)));
      T->StretchBlt(dest, *image, TRect{xs, top, Saturated(int64_t{xs} + cxs), Saturated(int64_t{top} + cys)},
                    r.U32(68));
      break;
    }
    case EMR_SETPIXELV: {
      const TPoint p = Map(r.I32(8), r.I32(12));
      T->SetPixel(p.X, p.Y, r.U32(16));
      break;
    }
    case EMR_EXTFLOODFILL: {
      PushBrush();
      const TPoint p = Map(r.I32(8), r.I32(12));
      T->ExtFloodFill(p.X, p.Y, r.U32(16), r.U32(20));
      break;
    }
    // Record types without a case, the header among them, are passed over, and playing continues.
    default:
      break;
  }
  return true;
}

}  // namespace

// Returns false when the bytes are not an enhanced metafile; h may then be left unfilled.
bool ReadEmfHeader(const std::string& emf, TEmfHeader& h) {
  TLeReader r(emf.data(), emf.size());
  // Data too short for these fields reads as zero, so it fails here without a separate length
  // test.
  if (r.U32(0) != EMR_HEADER || r.U32(40) != kEmfSignature || r.Bad) return false;
  const uint32_t size = r.U32(4);
  // The basic header has 88 bytes, which covers the fields read up to the millimetre size.
  if (size < 88 || size > emf.size()) return false;
  h.Bounds = TRect{r.I32(8), r.I32(12), r.I32(16), r.I32(20)};
  h.Frame = TRect{r.I32(24), r.I32(28), r.I32(32), r.I32(36)};
  h.Bytes = r.U32(48);
  h.Records = r.U32(52);
  h.Handles = r.U16(56);
  h.Device = TSize{r.I32(72), r.I32(76)};
  h.Millimeters = TSize{r.I32(80), r.I32(84)};
  // Just a header of 108 bytes or more has the size in micrometres. Otherwise it is worked out
  // from the millimetres, more coarsely: 320 mm become 320000.
  if (size >= 108) {
    h.Micrometers = TSize{r.I32(100), r.I32(104)};
  } else {
    h.Micrometers =
        TSize{Saturated(int64_t{h.Millimeters.cx} * 1000), Saturated(int64_t{h.Millimeters.cy} * 1000)};
  }
  return !r.Bad;
}

// The header is checked before the target, so invalid data throws even when dc is null. Damage in
// a later record does not throw; what was drawn before it stays.
void PlayEnhMetaFile(HDC dc, const std::string& emf, const TRect& dest) {
  TEmfHeader h;
  if (!ReadEmfHeader(emf, h)) throw EInvalidGraphic("Metafile is not valid");
  if (dc == nullptr) return;
  // The temporary player refers to h and emf, which both outlive this statement.
  TPlayer(dc, h, emf, dest).Run();
}
