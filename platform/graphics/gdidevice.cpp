/*
 * Keeps the state of a device context, converts between logical and device coordinates, and
 * measures text; most drawing is left to derived surfaces. The setters change the current state S,
 * and the clipping and measuring methods read the mapping from it through ScaleX and ScaleY, so a
 * new mapping counts from the next call while an existing clip stays where it is in device units.
 * SaveDC and RestoreDC copy S as a whole to and from a stack. The free functions at the end put a
 * null check in front of the methods and round converted points to integers.
 */
#include "platform/graphics/gdidevice.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/graphics/fonts.h"

namespace {

QRegion::RegionType kRect = QRegion::Rectangle;

// No clip at all means unlimited drawing and counts as a simple region, while a clip that exists
// but is empty hides everything and is NULLREGION. The optional is therefore tested before the
// region inside it.
int RegionKind(const std::optional<QRegion>& clip) {
  if (!clip) return SIMPLEREGION;
  if (clip->isEmpty()) return NULLREGION;
  return clip->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

// By Windows convention a negative height asks for the character size without internal leading,
// here 12 logical units. The other fields keep their zero defaults, and each new TState starts
// with this font.
LOGFONTW TGdiDevice::DefaultFont() {
  LOGFONTW lf;
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  SetFaceName(lf, u"Arial");
  return lf;
}

// ---- mapping ----

int TGdiDevice::SetMapMode(int mode) {
  const int old = S.MapMode;
  // A mode outside the range is refused with 0, which is no valid mode, and the state stays as it
  // was.
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  S.MapMode = mode;
  // The extents survive a change of mode, so those already set have to be evened out as soon as
  // the isotropic mode begins.
  if (mode == MM_ISOTROPIC) AdjustIsotropic();
  return old;
}

void TGdiDevice::SetWindowExt(int32_t cx, int32_t cy) {
  // A zero extent is ignored: ScaleX and ScaleY divide by the window extent, and DPtoLP divides by
  // the scale, which a zero viewport extent would make zero.
  if (cx == 0 || cy == 0) return;
  S.WindowExt = TSize{cx, cy};
  // The adjustment starts from the viewport extent that an earlier adjustment left. Setting the
  // window extent first and the viewport extent second fits the full requested viewport; in the
  // other order it may already have shrunk.
  if (S.MapMode == MM_ISOTROPIC) AdjustIsotropic();
}

void TGdiDevice::SetViewportExt(int32_t cx, int32_t cy) {
  if (cx == 0 || cy == 0) return;
  S.ViewportExt = TSize{cx, cy};
  if (S.MapMode == MM_ISOTROPIC) AdjustIsotropic();
}

void TGdiDevice::SetWindowOrg(int32_t x, int32_t y) {
  S.WindowOrg = TPoint{x, y};
}
void TGdiDevice::SetViewportOrg(int32_t x, int32_t y) {
  S.ViewportOrg = TPoint{x, y};
}

// Window extent 100 by 100 with viewport extent 200 by -50 gives scales 2 and 0.5, so the viewport
// width becomes 0.5 * 100 = 50 and the height keeps its -50. The lower bound of 1 keeps a rounded
// extent from reaching zero.
void TGdiDevice::AdjustIsotropic() {
  // Equal scales on both axes: the larger one shrinks to the smaller, keeping its sign.
  const double sx = std::abs(static_cast<double>(S.ViewportExt.cx) / S.WindowExt.cx);
  const double sy = std::abs(static_cast<double>(S.ViewportExt.cy) / S.WindowExt.cy);
  if (sx > sy) {
    const double v = sy * std::abs(S.WindowExt.cx);
    S.ViewportExt.cx =
        (S.ViewportExt.cx < 0 ? -1 : 1) * std::max<int32_t>(1, static_cast<int32_t>(std::lround(v)));
  } else if (sy > sx) {
    const double v = sx * std::abs(S.WindowExt.cy);
    S.ViewportExt.cy =
        (S.ViewportExt.cy < 0 ? -1 : 1) * std::max<int32_t>(1, static_cast<int32_t>(std::lround(v)));
  }
}

// The fixed-unit modes divide the dots per inch by the logical units in an inch, so at 96 dpi 254
// units of MM_LOMETRIC cover 96 pixels. They ignore the extents, which count only in the isotropic
// and anisotropic modes.
double TGdiDevice::ScaleX() const {
  const double dpi = GetDeviceCaps(LOGPIXELSX);
  switch (S.MapMode) {
    case MM_LOMETRIC:
      return dpi / 254.0;
    case MM_HIMETRIC:
      return dpi / 2540.0;
    case MM_LOENGLISH:
      return dpi / 100.0;
    case MM_HIENGLISH:
      return dpi / 1000.0;
    case MM_TWIPS:
      return dpi / 1440.0;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      return static_cast<double>(S.ViewportExt.cx) / S.WindowExt.cx;
    default:
      return 1.0;
  }
}

// In the fixed-unit modes logical y grows upwards while device y grows downwards, hence the minus
// signs: at 96 dpi, 100 units of MM_LOENGLISH lead 96 pixels up. In the extent modes the sign
// comes from the extents.
double TGdiDevice::ScaleY() const {
  const double dpi = GetDeviceCaps(LOGPIXELSY);
  switch (S.MapMode) {
    case MM_LOMETRIC:
      return -dpi / 254.0;
    case MM_HIMETRIC:
      return -dpi / 2540.0;
    case MM_LOENGLISH:
      return -dpi / 100.0;
    case MM_HIENGLISH:
      return -dpi / 1000.0;
    case MM_TWIPS:
      return -dpi / 1440.0;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      return static_cast<double>(S.ViewportExt.cy) / S.WindowExt.cy;
    default:
      return 1.0;
  }
}

// The window origin is the logical point that lands on the viewport origin. With window origin 10,
// scale 2 and viewport origin 5, x = 13 becomes (13 - 10) * 2 + 5 = 11. The result is left
// unrounded.
QPointF TGdiDevice::LPtoDP(double x, double y) const {
  return QPointF((x - S.WindowOrg.X) * ScaleX() + S.ViewportOrg.X,
                 (y - S.WindowOrg.Y) * ScaleY() + S.ViewportOrg.Y);
}

QPointF TGdiDevice::DPtoLP(double x, double y) const {
  return QPointF((x - S.ViewportOrg.X) / ScaleX() + S.WindowOrg.X,
                 (y - S.ViewportOrg.Y) / ScaleY() + S.WindowOrg.Y);
}

QRect TGdiDevice::DeviceRect(const TRect& r) const {
  const QPointF a = LPtoDP(r.Left, r.Top);
  const QPointF b = LPtoDP(r.Right, r.Bottom);
  // Device pixels of a damaged picture may lie anywhere: held where their differences fit an int.
  auto pixel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9))); };
  // The corners are sorted because a flipped axis swaps them. Edges are rounded, not the size, so
  // rectangles that share a logical edge also share the device edge: at scale 1.5, edges 1 and 3
  // become 1.5 and 4.5, then 2 and 5, a width of 3.
  const int l = pixel(std::min(a.x(), b.x()));
  const int t = pixel(std::min(a.y(), b.y()));
  const int rr = pixel(std::max(a.x(), b.x()));
  const int bb = pixel(std::max(a.y(), b.y()));
  return QRect(l, t, rr - l, bb - t);
}

// ---- attributes ----

int TGdiDevice::SetROP2(int mode) {
  const int old = S.Rop2;
  S.Rop2 = mode;
  return old;
}
int TGdiDevice::SetBkMode(int mode) {
  const int old = S.BkMode;
  S.BkMode = mode;
  return old;
}
COLORREF TGdiDevice::SetBkColor(COLORREF color) {
  const COLORREF old = S.BkColor;
  // The high byte is dropped, so a colour stored here cannot equal CLR_INVALID, the answer for a
  // null device.
  S.BkColor = color & 0xFFFFFF;
  return old;
}
COLORREF TGdiDevice::SetTextColor(COLORREF color) {
  const COLORREF old = S.TextColor;
  S.TextColor = color & 0xFFFFFF;
  return old;
}
uint32_t TGdiDevice::SetTextAlign(uint32_t align) {
  const uint32_t old = S.TextAlign;
  S.TextAlign = align;
  return old;
}
int TGdiDevice::SetPolyFillMode(int mode) {
  const int old = S.PolyFillMode;
  S.PolyFillMode = mode;
  return old;
}
int TGdiDevice::SetStretchBltMode(int mode) {
  const int old = S.StretchMode;
  S.StretchMode = mode;
  return old;
}
void TGdiDevice::SelectPen(const LOGPEN& pen) {
  S.Pen = pen;
}
void TGdiDevice::SelectBrush(const LOGBRUSH& brush, const QImage* pattern) {
  S.Brush = brush;
  // A brush given without a pattern clears the previous one, so no image is left over from an
  // earlier brush.
  S.BrushPattern = pattern != nullptr ? *pattern : QImage();
}
void TGdiDevice::SelectFont(const LOGFONTW& font) {
  S.Font = font;
}

// ---- saved states ----

int TGdiDevice::SaveDC() {
  // The copy includes the clip, font and brush pattern. Levels count from 1, which leaves 0 as the
  // failure answer of the free function.
  FSaved.push_back(S);
  return static_cast<int>(FSaved.size());
}

bool TGdiDevice::RestoreDC(int level) {
  const int depth = static_cast<int>(FSaved.size());
  // With three saved states, -1 gives 3 - 1 + 1 = 3, the latest, and -3 gives 1. Level 0 and
  // levels beyond the stack fail and change nothing.
  const int target = level < 0 ? depth + level + 1 : level;
  if (target < 1 || target > depth) return false;
  S = FSaved[static_cast<size_t>(target - 1)];
  // The restored level is dropped together with those above it, so restoring level 1 of 3 empties
  // the stack. The state has to be copied out before its entry goes.
  FSaved.resize(static_cast<size_t>(target - 1));
  return true;
}

// ---- clipping ----

void TGdiDevice::SetClip(std::optional<QRegion> clip) {
  S.Clip = std::move(clip);
}

int TGdiDevice::IntersectClipRect(const TRect& r) {
  const QRegion rect(DeviceRect(r), kRect);
  SetClip(S.Clip ? S.Clip->intersected(rect) : rect);
  return RegionKind(S.Clip);
}

int TGdiDevice::ExcludeClipRect(const TRect& r) {
  // Subtraction needs an area to start from, so an unclipped device begins with a square reaching
  // 1048576 device units to each side of the origin. From then on the device has a clip.
  QRegion base = S.Clip ? *S.Clip : QRegion(QRect(-(1 << 20), -(1 << 20), 1 << 21, 1 << 21), kRect);
  SetClip(base.subtracted(QRegion(DeviceRect(r), kRect)));
  return RegionKind(S.Clip);
}

int TGdiDevice::SelectClipRgn(const TRegion* region, int mode) {
  if (region == nullptr) {
    // A null region is meaningful only for RGN_COPY, where it removes the clip. The combining
    // modes need an operand, so they fail and keep the clip.
    if (mode != RGN_COPY) return ERROR_REGION;
    SetClip(std::nullopt);
    return SIMPLEREGION;
  }
  const QRegion& r = region->Region;
  switch (mode) {
    case RGN_AND:
      SetClip(S.Clip ? S.Clip->intersected(r) : r);
      break;
    case RGN_OR:
      // Adding to an unlimited area leaves it unlimited; storing r here would restrict the drawing
      // instead.
      SetClip(S.Clip ? S.Clip->united(r) : std::optional<QRegion>());
      break;
    case RGN_XOR:
      SetClip(S.Clip ? S.Clip->xored(r) : r);
      break;
    case RGN_DIFF: {
      if (S.Clip) SetClip(S.Clip->subtracted(r));
      break;
    }
    default:
      SetClip(r);
      break;
  }
  return RegionKind(S.Clip);
}

TRect TGdiDevice::GetClipBox() const {
  QRect box = S.Clip ? S.Clip->boundingRect() : QRect(0, 0, GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES));
  const QPointF a = DPtoLP(box.left(), box.top());
  // QRect::right() is left + width - 1, so the far edges are computed from the size. A flipped
  // axis can swap the converted corners, which is why the result is sorted.
  const QPointF b = DPtoLP(box.left() + box.width(), box.top() + box.height());
  return TRect{static_cast<int32_t>(std::lround(std::min(a.x(), b.x()))),
               static_cast<int32_t>(std::lround(std::min(a.y(), b.y()))),
               static_cast<int32_t>(std::lround(std::max(a.x(), b.x()))),
               static_cast<int32_t>(std::lround(std::max(a.y(), b.y())))};
}

// ---- drawing defaults ----

void TGdiDevice::MoveTo(int32_t x, int32_t y) {
  S.CurrentPos = TPoint{x, y};
}

// A surface that does not override this reports its pixels as unreadable.
COLORREF TGdiDevice::GetPixel(int32_t, int32_t) const {
  return CLR_INVALID;
}

bool TGdiDevice::ExtFloodFill(int32_t, int32_t, COLORREF, uint32_t) {
  return false;
}

// ---- measurement ----

double TGdiDevice::FontScale() const {
  // Character height follows the vertical scale, and the sign is dropped because a flipped axis
  // must not give a negative size.
  return std::abs(ScaleY());
}

const QFont& TGdiDevice::RealizedFont(double scale) const {
  // One font is cached, keyed by the whole of S.Font and the exact scale, so SelectFont need not
  // clear anything. A rebuild destroys the old objects: references handed out earlier hold only
  // until a call with another font or scale.
  if (!FFontCache.Font || FFontCache.Scale != scale || !(FFontCache.Key == S.Font)) {
    FFontCache.Key = S.Font;
    FFontCache.Scale = scale;
    FFontCache.Font = std::make_unique<QFont>(MakeQFont(S.Font, scale));
    FFontCache.Metrics = std::make_unique<QFontMetricsF>(*FFontCache.Font);
  }
  return *FFontCache.Font;
}

const QFontMetricsF& TGdiDevice::RealizedMetrics(double scale) const {
  // Called for its effect on the cache, which creates the font and its metrics together.
  RealizedFont(scale);
  return *FFontCache.Metrics;
}

TSize TGdiDevice::GetTextExtent(const std::u16string& text) const {
  const double fs = FontScale();
  const QFontMetricsF& m = RealizedMetrics(fs);
  // Dividing by the font scale gives vertical logical units, and the ratio of the scales turns
  // them into horizontal ones. With scales 2 and 4 and font scale 4, 80 pixels give 80 / 4 * 2 =
  // 40 units.
  const double w = m.horizontalAdvance(QString::fromStdU16String(text)) / fs * std::abs(ScaleY() / ScaleX());
  // The height comes from the font alone, so an empty text has it too.
  const TEXTMETRICW tm = GetTextMetrics();
  return TSize{static_cast<int32_t>(std::lround(w)), tm.tmHeight};
}

// Gives one entry for each UTF-16 unit, so indexes match those of the text. Characters are
// measured singly, without kerning between neighbours.
std::vector<int32_t> TGdiDevice::GetCharAdvances(const std::u16string& text) const {
  const double fs = FontScale();
  const QFontMetricsF& m = RealizedMetrics(fs);
  const double k = std::abs(ScaleY() / ScaleX()) / fs;
  std::vector<int32_t> dx;
  dx.reserve(text.size());
  // Advances are rounded from running totals so that their sum stays the whole width.
  double total = 0;
  int32_t placed = 0;
  const QString s = QString::fromStdU16String(text);
  for (int i = 0; i < s.size(); ++i) {
    total += m.horizontalAdvance(s.at(i)) * k;
    // Three advances of 2.4 have totals 2.4, 4.8 and 7.2, rounded to 2, 5 and 7, so the entries
    // are 2, 3 and 2. Rounding each alone would give 6 in all.
    const auto next = static_cast<int32_t>(std::lround(total));
    dx.push_back(next - placed);
    placed = next;
  }
  return dx;
}

TEXTMETRICW TGdiDevice::GetTextMetrics() const {
  const double fs = FontScale();
  const QFont& f = RealizedFont(fs);
  // The font and scale are unchanged since the line above, so the cache is not rebuilt and f stays
  // valid.
  const QFontMetricsF& m = RealizedMetrics(fs);
  TEXTMETRICW tm;
  tm.tmAscent = static_cast<int32_t>(std::lround(m.ascent() / fs));
  tm.tmDescent = static_cast<int32_t>(std::lround(m.descent() / fs));
  // Summed from the rounded parts so that the three fields agree: 14.6 and 3.5 give 15 + 4 = 19,
  // where rounding their sum would give 18.
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading =
      std::max<int32_t>(0, tm.tmHeight - static_cast<int32_t>(std::lround(f.pixelSize() / fs)));
  tm.tmExternalLeading = static_cast<int32_t>(std::lround(std::max(0.0, m.leading()) / fs));
  const double k = std::abs(ScaleY() / ScaleX()) / fs;
  tm.tmAveCharWidth = static_cast<int32_t>(std::lround(m.averageCharWidth() * k));
  tm.tmMaxCharWidth = static_cast<int32_t>(std::lround(m.maxWidth() * k));
  tm.tmWeight = S.Font.lfWeight == 0 ? FW_NORMAL : S.Font.lfWeight;
  tm.tmDigitizedAspectX = GetDeviceCaps(LOGPIXELSX);
  tm.tmDigitizedAspectY = GetDeviceCaps(LOGPIXELSY);
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = S.Font.lfItalic;
  tm.tmUnderlined = S.Font.lfUnderline;
  tm.tmStruckOut = S.Font.lfStrikeOut;
  const bool fixed = QFontInfo(f).fixedPitch();
  tm.tmPitchAndFamily =
      static_cast<uint8_t>((fixed ? 0 : int{TMPF_FIXED_PITCH}) | TMPF_TRUETYPE | TMPF_VECTOR);
  // DEFAULT_CHARSET is a request rather than a character set, so the metrics answer with
  // ANSI_CHARSET.
  tm.tmCharSet = S.Font.lfCharSet == DEFAULT_CHARSET ? uint8_t{ANSI_CHARSET} : S.Font.lfCharSet;
  return tm;
}

// ---- API functions ----

int SetMapMode(HDC dc, int mode) {
  return dc ? dc->SetMapMode(mode) : 0;
}

bool SetWindowExtEx(HDC dc, int32_t cx, int32_t cy, TSize* old) {
  if (!dc) return false;
  if (old) *old = dc->WindowExt();
  dc->SetWindowExt(cx, cy);
  return true;
}
bool SetViewportExtEx(HDC dc, int32_t cx, int32_t cy, TSize* old) {
  if (!dc) return false;
  // In the isotropic mode this is the adjusted extent, which can be smaller than the one last
  // passed in.
  if (old) *old = dc->ViewportExt();
  dc->SetViewportExt(cx, cy);
  return true;
}
bool SetWindowOrgEx(HDC dc, int32_t x, int32_t y, TPoint* old) {
  if (!dc) return false;
  if (old) *old = dc->WindowOrg();
  dc->SetWindowOrg(x, y);
  return true;
}
bool SetViewportOrgEx(HDC dc, int32_t x, int32_t y, TPoint* old) {
  if (!dc) return false;
  if (old) *old = dc->ViewportOrg();
  dc->SetViewportOrg(x, y);
  return true;
}
// Converts in place. Rounding makes a round trip inexact: at scale 0.5, 3 becomes 1.5, is stored
// as 2, and DPtoLP turns it into 4.
bool LPtoDP(HDC dc, TPoint* points, int count) {
  if (!dc) return false;
  for (int i = 0; i < count; ++i) {
    const QPointF p = dc->LPtoDP(points[i].X, points[i].Y);
    points[i] = TPoint{static_cast<int32_t>(std::lround(p.x())), static_cast<int32_t>(std::lround(p.y()))};
  }
  return true;
}
bool DPtoLP(HDC dc, TPoint* points, int count) {
  if (!dc) return false;
  for (int i = 0; i < count; ++i) {
    const QPointF p = dc->DPtoLP(points[i].X, points[i].Y);
    points[i] = TPoint{static_cast<int32_t>(std::lround(p.x())), static_cast<int32_t>(std::lround(p.y()))};
  }
  return true;
}
int SetROP2(HDC dc, int mode) {
  return dc ? dc->SetROP2(mode) : 0;
}
int SetBkMode(HDC dc, int mode) {
  return dc ? dc->SetBkMode(mode) : 0;
}
COLORREF SetBkColor(HDC dc, COLORREF color) {
  return dc ? dc->SetBkColor(color) : CLR_INVALID;
}
COLORREF SetTextColor(HDC dc, COLORREF color) {
  return dc ? dc->SetTextColor(color) : CLR_INVALID;
}
uint32_t SetTextAlign(HDC dc, uint32_t align) {
  // Zero is a valid alignment, so failure is shown by all bits set.
  return dc ? dc->SetTextAlign(align) : 0xFFFFFFFFu;
}
int SetPolyFillMode(HDC dc, int mode) {
  return dc ? dc->SetPolyFillMode(mode) : 0;
}
int SetStretchBltMode(HDC dc, int mode) {
  return dc ? dc->SetStretchBltMode(mode) : 0;
}
int SaveDC(HDC dc) {
  return dc ? dc->SaveDC() : 0;
}
bool RestoreDC(HDC dc, int level) {
  return dc ? dc->RestoreDC(level) : false;
}
int GetDeviceCaps(HDC dc, int index) {
  return dc ? dc->GetDeviceCaps(index) : 0;
}
// Every surface holds true colour, so the nearest colour is the colour itself.
COLORREF GetNearestColor(HDC dc, COLORREF color) {
  return dc ? (color & 0xFFFFFF) : CLR_INVALID;
}
bool InvertRect(HDC dc, const TRect& r) {
  if (!dc) return false;
  dc->PatBlt(r, DSTINVERT);
  return true;
}
bool PatBlt(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) {
  if (!dc) return false;
  dc->PatBlt(TRect{x, y, x + w, y + h}, rop);
  return true;
}
int IntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return dc ? dc->IntersectClipRect(TRect{left, top, right, bottom}) : ERROR_REGION;
}
int ExcludeClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return dc ? dc->ExcludeClipRect(TRect{left, top, right, bottom}) : ERROR_REGION;
}
int SelectClipRgn(HDC dc, const TRegion* region) {
  // The mode is left at its default, RGN_COPY, so a null region removes the clip.
  return dc ? dc->SelectClipRgn(region) : ERROR_REGION;
}
int GetClipBox(HDC dc, TRect* r) {
  if (!dc || !r) return ERROR_REGION;
  *r = dc->GetClipBox();
  const auto& clip = dc->ClipRegion();
  if (!clip) return SIMPLEREGION;
  if (clip->isEmpty()) return NULLREGION;
  return clip->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
// The corners may come in any order: left 10 and right 4 give x = 4 and width 6. Equal opposite
// edges give an empty region.
TRegion CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return TRegion{QRegion(
      QRect(std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top)),
      kRect)};
}
TRegion CreatePolygonRgn(const std::vector<TPoint>& points, int fillMode) {
  QPolygon poly;
  for (const auto& p : points) poly << QPoint(p.X, p.Y);
  return TRegion{QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill)};
}
// Each result is computed in full before it is assigned, so dst may be the same region as a or b.
int CombineRgn(TRegion& dst, const TRegion& a, const TRegion& b, int mode) {
  switch (mode) {
    case RGN_AND:
      dst.Region = a.Region.intersected(b.Region);
      break;
    case RGN_OR:
      dst.Region = a.Region.united(b.Region);
      break;
    case RGN_XOR:
      dst.Region = a.Region.xored(b.Region);
      break;
    case RGN_DIFF:
      dst.Region = a.Region.subtracted(b.Region);
      break;
    // RGN_COPY arrives here, as does an unknown mode; b is ignored.
    default:
      dst.Region = a.Region;
      break;
  }
  if (dst.Region.isEmpty()) return NULLREGION;
  return dst.Region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
bool GetTextExtentPoint32(HDC dc, const std::u16string& text, TSize* size) {
  if (!dc || !size) return false;
  *size = dc->GetTextExtent(text);
  return true;
}
bool GetTextMetrics(HDC dc, TEXTMETRICW* tm) {
  if (!dc || !tm) return false;
  *tm = dc->GetTextMetrics();
  return true;
}
bool IsTrueTypeFont(HDC dc) {
  if (!dc) return false;
  // GetTextMetrics sets this bit whatever the font, so the answer is true for every device that is
  // not null.
  return (dc->GetTextMetrics().tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}
