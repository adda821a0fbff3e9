/*
 * Records drawing calls as the records of a Windows enhanced metafile instead of painting them.
 * State calls go to the TGdiDevice base class, which keeps the current state in S, and are
 * appended to FOut as records; drawing calls first write the pen, brush or font they need, then
 * their own record. Each drawing extends FBounds where its extent is known. Finish puts the header
 * before the collected records and the end record after them, using the record count, handle table
 * and bounds gathered on the way.
 */
#include "platform/graphics/emfdevice.h"

#include <algorithm>
#include <cmath>

namespace {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t RoundI(double v) {
  return static_cast<int32_t>(std::lround(v));
}

}  // namespace

// A given frame is written to the header as it stands, in units of 0.01 mm; without one, Finish
// derives it from the drawn bounds.
TEmfDevice::TEmfDevice(const TDeviceCaps& reference, std::optional<TRect> frame)
    : FRef(reference), FFrame(frame) {}

int TEmfDevice::GetDeviceCaps(int index) const {
  return DeviceCapsValue(FRef, index);
}

// Text is measured at logical resolution where that is finer than the reference device, so
// that layouts in 0.01 mm units keep their precision.
double TEmfDevice::FontScale() const {
  // The absolute value allows for a flipped axis: a scale of -3 gives 3, and one of 0.05 gives 1.
  return std::max(1.0, std::abs(ScaleY()));
}

// ---- record writing ----

size_t TEmfDevice::Begin(uint32_t type) {
  // Starts a record and returns its offset for End, leaving the size as 0 for now. Objects have to
  // be ensured before this call, since they write records of their own and would land inside the
  // open one.
  const size_t start = FOut.Data.size();
  FOut.U32(type);
  FOut.U32(0);
  return start;
}

// Pads before taking the size, as record sizes must be multiples of four: a record from 100 to 118
// is padded to 120 and gets size 20.
void TEmfDevice::End(size_t start) {
  FOut.Pad4();
  FOut.PatchU32(start + 4, static_cast<uint32_t>(FOut.Data.size() - start));
  ++FRecords;
}

// Writes a record made up of 32-bit values only; type and size take 8 bytes, so a line with its
// two coordinates takes 16.
void TEmfDevice::Simple(uint32_t type, std::initializer_list<int32_t> values) {
  const size_t at = Begin(type);
  for (int32_t v : values) FOut.I32(v);
  End(at);
}

void TEmfDevice::PutRect(const TRect& r) {
  FOut.I32(r.Left);
  FOut.I32(r.Top);
  FOut.I32(r.Right);
  FOut.I32(r.Bottom);
}

// Gives the device rectangle around logical points, rounded outwards. Minimum and maximum are
// taken after the conversion because the mapping may flip an axis. There must be at least one
// point, or the huge starting values would be cast to integers.
TRect TEmfDevice::BoundsOf(const std::vector<TPoint>& points, bool withPen) const {
  double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
  for (const auto& p : points) {
    const QPointF d = LPtoDP(p.X, p.Y);
    l = std::min(l, d.x());
    t = std::min(t, d.y());
    r = std::max(r, d.x());
    b = std::max(b, d.y());
  }
  double half = 0;
  if (withPen && (S.Pen.lopnStyle & PS_STYLE_MASK) != PS_NULL) {
    // Half the pen lies on either side of the line, and a pen counts as at least one pixel wide:
    // device points 10 to 20 with such a pen give 9 to 21.
    half = std::max(1.0, std::abs(S.Pen.lopnWidth.X * ScaleX())) / 2;
  }
  return TRect{static_cast<int32_t>(std::floor(l - half)), static_cast<int32_t>(std::floor(t - half)),
               static_cast<int32_t>(std::ceil(r + half)), static_cast<int32_t>(std::ceil(b + half))};
}

// FBounds stays unset until the first drawing, so that an empty recording is not taken for one
// that touches the origin.
void TEmfDevice::AddBounds(const TRect& r) {
  if (!FBounds) {
    FBounds = r;
    return;
  }
  FBounds = TRect{std::min(FBounds->Left, r.Left), std::min(FBounds->Top, r.Top),
                  std::max(FBounds->Right, r.Right), std::max(FBounds->Bottom, r.Bottom)};
}

// Hands out the lowest free number, adding a slot only when none is free, which keeps the table
// small. The search starts at 1, because 0 stands for "no object" in Select and for the metafile
// itself in the format.
uint32_t TEmfDevice::NewHandle() {
  for (size_t i = 1; i < FUsedHandles.size(); ++i) {
    if (!FUsedHandles[i]) {
      FUsedHandles[i] = true;
      return static_cast<uint32_t>(i);
    }
  }
  FUsedHandles.push_back(true);
  return static_cast<uint32_t>(FUsedHandles.size() - 1);
}

void TEmfDevice::Select(TSlotKind kind, uint32_t handle) {
  // The new object is selected before the old one is deleted, since a selected object must not be
  // deleted. The caller then stores the object's properties in FSel, which the Ensure methods
  // compare with S.
  Simple(EMR_SELECTOBJECT, {static_cast<int32_t>(handle)});
  const uint32_t old = FSel[kind].Handle;
  // Objects are deleted only outside saved states, which may select them again on restore.
  if (old != 0 && FSaved.empty()) {
    Simple(EMR_DELETEOBJECT, {static_cast<int32_t>(old)});
    FUsedHandles[old] = false;
  }
  FSel[kind].Handle = handle;
  FSel[kind].Known = true;
}

// Writes a pen only when the one last recorded differs from S.Pen, so a run of lines in one pen
// shares a single object.
void TEmfDevice::EnsurePen() {
  if (FSel[skPen].Known && FSel[skPen].Pen == S.Pen) return;
  const uint32_t h = NewHandle();
  const size_t at = Begin(EMR_CREATEPEN);
  FOut.U32(h);
  FOut.U32(S.Pen.lopnStyle);
  FOut.I32(S.Pen.lopnWidth.X);
  // The width is a point of which only x counts.
  FOut.I32(0);
  FOut.U32(S.Pen.lopnColor);
  End(at);
  Select(skPen, h);
  FSel[skPen].Pen = S.Pen;
}

void TEmfDevice::EnsureBrush() {
  const bool pattern =
      (S.Brush.lbStyle == BS_PATTERN || S.Brush.lbStyle == BS_DIBPATTERN) && !S.BrushPattern.isNull();
  // Pattern brushes must also agree in their pixels, as two of them can have equal LOGBRUSH
  // fields.
  if (FSel[skBrush].Known && FSel[skBrush].Brush == S.Brush &&
      (!pattern || FSel[skBrush].Pattern == S.BrushPattern)) {
    return;
  }
  const uint32_t h = NewHandle();
  if (pattern) {
    const QImage image = S.BrushPattern.convertToFormat(QImage::Format_RGB32);
    const size_t at = Begin(EMR_CREATEDIBPATTERNBRUSHPT);
    FOut.U32(h);
    FOut.U32(0);  // RGB colours
    // Offsets count from the start of the record: eight 32-bit fields end at 32, and the 40-byte
    // bitmap header ends at 72, where the pixels begin.
    FOut.U32(32);
    FOut.U32(40);
    FOut.U32(72);
    FOut.U32(static_cast<uint32_t>(image.width() * image.height() * 4));
    PutDib(image);
    End(at);
  } else {
    const size_t at = Begin(EMR_CREATEBRUSHINDIRECT);
    FOut.U32(h);
    // A pattern style without a picture falls back to a solid brush in the brush's colour.
    FOut.U32(S.Brush.lbStyle == BS_PATTERN || S.Brush.lbStyle == BS_DIBPATTERN ? uint32_t{BS_SOLID}
                                                                               : S.Brush.lbStyle);
    FOut.U32(S.Brush.lbColor);
    FOut.U32(S.Brush.lbHatch);
    End(at);
  }
  Select(skBrush, h);
  FSel[skBrush].Brush = S.Brush;
  FSel[skBrush].Pattern = pattern ? S.BrushPattern : QImage();
}

// Writes a 40-byte bitmap header and the pixels. The rows are read as QRgb, so the image must hold
// 32-bit pixels; both callers convert it first. Four bytes per pixel mean that rows need no
// padding.
void TEmfDevice::PutDib(const QImage& image) {
  const int w = image.width();
  const int h = image.height();
  FOut.U32(40);
  FOut.I32(w);
  FOut.I32(h);  // bottom-up rows
  FOut.U16(1);
  FOut.U16(32);
  FOut.U32(0);
  FOut.U32(static_cast<uint32_t>(w * h * 4));
  // Resolution and colour counts, all left at zero.
  for (int i = 0; i < 4; ++i) FOut.U32(0);
  // A positive height in the header means that the bottom row comes first.
  for (int y = h - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      FOut.U8(static_cast<uint8_t>(qBlue(row[x])));
      FOut.U8(static_cast<uint8_t>(qGreen(row[x])));
      FOut.U8(static_cast<uint8_t>(qRed(row[x])));
      FOut.U8(0);
    }
  }
}

// Like EnsurePen, for text: the font is written only when it differs from the one last recorded.
void TEmfDevice::EnsureFont() {
  if (FSel[skFont].Known && FSel[skFont].Font == S.Font) return;
  const uint32_t h = NewHandle();
  const LOGFONTW& f = S.Font;
  const size_t at = Begin(EMR_EXTCREATEFONTINDIRECTW);
  FOut.U32(h);
  FOut.I32(f.lfHeight);
  FOut.I32(f.lfWidth);
  FOut.I32(f.lfEscapement);
  FOut.I32(f.lfOrientation);
  FOut.I32(f.lfWeight);
  for (uint8_t b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                    f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily}) {
    FOut.U8(b);
  }
  for (char16_t c : f.lfFaceName) FOut.U16(c);
  // The rest of the panose form of the logical font (full name, style, version, panose): empty.
  for (int i = 0; i < 228; ++i) FOut.U8(0);
  End(at);
  Select(skFont, h);
  FSel[skFont].Font = S.Font;
}

// ---- state records ----

int TEmfDevice::SetMapMode(int mode) {
  const int old = TGdiDevice::SetMapMode(mode);
  // The base class answers 0 for a mode it refuses, and then nothing is recorded.
  if (old != 0) Simple(EMR_SETMAPMODE, {mode});
  return old;
}
void TEmfDevice::SetWindowExt(int32_t cx, int32_t cy) {
  // A zero extent would leave no usable scale, so neither the state nor the recording changes.
  if (cx == 0 || cy == 0) return;
  TGdiDevice::SetWindowExt(cx, cy);
  Simple(EMR_SETWINDOWEXTEX, {cx, cy});
}
void TEmfDevice::SetViewportExt(int32_t cx, int32_t cy) {
  if (cx == 0 || cy == 0) return;
  TGdiDevice::SetViewportExt(cx, cy);
  Simple(EMR_SETVIEWPORTEXTEX, {cx, cy});
}
void TEmfDevice::SetWindowOrg(int32_t x, int32_t y) {
  TGdiDevice::SetWindowOrg(x, y);
  Simple(EMR_SETWINDOWORGEX, {x, y});
}
void TEmfDevice::SetViewportOrg(int32_t x, int32_t y) {
  TGdiDevice::SetViewportOrg(x, y);
  Simple(EMR_SETVIEWPORTORGEX, {x, y});
}
int TEmfDevice::SetROP2(int mode) {
  const int old = TGdiDevice::SetROP2(mode);
  // Only a real change is recorded, here and in the similar setters below. Playback must therefore
  // start from the same values that S starts with.
  if (old != mode) Simple(EMR_SETROP2, {mode});
  return old;
}
int TEmfDevice::SetBkMode(int mode) {
  const int old = TGdiDevice::SetBkMode(mode);
  if (old != mode) Simple(EMR_SETBKMODE, {mode});
  return old;
}
COLORREF TEmfDevice::SetBkColor(COLORREF color) {
  const COLORREF old = TGdiDevice::SetBkColor(color);
  // Compares and records the value the base class stored, not the argument, so the recording
  // agrees with S.
  if (old != S.BkColor) Simple(EMR_SETBKCOLOR, {static_cast<int32_t>(S.BkColor)});
  return old;
}
COLORREF TEmfDevice::SetTextColor(COLORREF color) {
  const COLORREF old = TGdiDevice::SetTextColor(color);
  if (old != S.TextColor) Simple(EMR_SETTEXTCOLOR, {static_cast<int32_t>(S.TextColor)});
  return old;
}
uint32_t TEmfDevice::SetTextAlign(uint32_t align) {
  const uint32_t old = TGdiDevice::SetTextAlign(align);
  if (old != align) Simple(EMR_SETTEXTALIGN, {static_cast<int32_t>(align)});
  return old;
}
int TEmfDevice::SetPolyFillMode(int mode) {
  const int old = TGdiDevice::SetPolyFillMode(mode);
  if (old != mode) Simple(EMR_SETPOLYFILLMODE, {mode});
  return old;
}
int TEmfDevice::SetStretchBltMode(int mode) {
  const int old = TGdiDevice::SetStretchBltMode(mode);
  if (old != mode) Simple(EMR_SETSTRETCHBLTMODE, {mode});
  return old;
}

int TEmfDevice::SaveDC() {
  Simple(EMR_SAVEDC, {});
  return TGdiDevice::SaveDC();
}

bool TEmfDevice::RestoreDC(int level) {
  // Read before the base class call, which changes the number of saved states.
  const int depth = static_cast<int>(FSaved.size());
  const int target = level < 0 ? depth + level + 1 : level;
  if (!TGdiDevice::RestoreDC(level)) return false;
  // The record holds a level relative to the present, always counted backwards. With three states
  // saved, level 1 becomes 1 - 3 - 1 = -3, while -1 gives target 3 and stays -1. A failed restore
  // leaves no record.
  Simple(EMR_RESTOREDC, {target - depth - 1});
  // The restored state selects the objects of its time again.
  for (auto& s : FSel) s.Known = false;
  return true;
}

int TEmfDevice::IntersectClipRect(const TRect& r) {
  // The rectangle is recorded in the caller's logical units; the base class then applies it to its
  // own state.
  Simple(EMR_INTERSECTCLIPRECT, {r.Left, r.Top, r.Right, r.Bottom});
  return TGdiDevice::IntersectClipRect(r);
}

int TEmfDevice::ExcludeClipRect(const TRect& r) {
  Simple(EMR_EXCLUDECLIPRECT, {r.Left, r.Top, r.Right, r.Bottom});
  return TGdiDevice::ExcludeClipRect(r);
}

int TEmfDevice::SelectClipRgn(const TRegion* region, int mode) {
  const size_t at = Begin(EMR_EXTSELECTCLIPRGN);
  // No region means no clipping: the record carries no data and the mode is RGN_COPY, whatever
  // mode was passed.
  if (region == nullptr) {
    FOut.U32(0);
    FOut.U32(RGN_COPY);
  } else {
    const auto rects = std::vector<QRect>(region->Region.begin(), region->Region.end());
    // The region data are a 32-byte header and 16 bytes per rectangle, so two rectangles take 64.
    FOut.U32(static_cast<uint32_t>(32 + 16 * rects.size()));
    FOut.U32(static_cast<uint32_t>(mode));
    const QRect box = region->Region.boundingRect();
    FOut.U32(32);
    FOut.U32(1);  // rectangles
    FOut.U32(static_cast<uint32_t>(rects.size()));
    FOut.U32(static_cast<uint32_t>(16 * rects.size()));
    // QRect's right() and bottom() are the last pixels inside, while the record wants the edges
    // just past them: a width of 10 from 5 has right() 14 and is written as 15.
    PutRect(TRect{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()});
    for (const QRect& q : rects)
      PutRect(TRect{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()});
  }
  End(at);
  return TGdiDevice::SelectClipRgn(region, mode);
}

// ---- drawing records ----

void TEmfDevice::MoveTo(int32_t x, int32_t y) {
  TGdiDevice::MoveTo(x, y);
  Simple(EMR_MOVETOEX, {x, y});
}

void TEmfDevice::LineTo(int32_t x, int32_t y) {
  EnsurePen();
  // The bounds need the old position as the start of the line, so it moves only at the end. That
  // update is made here because the base class is not called.
  AddBounds(BoundsOf({S.CurrentPos, TPoint{x, y}}, true));
  Simple(EMR_LINETO, {x, y});
  S.CurrentPos = TPoint{x, y};
}

// Common form of polylines, polygons and curves: bounds, number of points, points. Callers select
// the pen and brush first.
void TEmfDevice::PolyRecord(uint32_t type, const std::vector<TPoint>& points) {
  const TRect bounds = BoundsOf(points, true);
  AddBounds(bounds);
  const size_t at = Begin(type);
  PutRect(bounds);
  FOut.U32(static_cast<uint32_t>(points.size()));
  for (const auto& p : points) {
    FOut.I32(p.X);
    FOut.I32(p.Y);
  }
  End(at);
}

void TEmfDevice::Polyline(const std::vector<TPoint>& points) {
  if (points.size() < 2) return;
  EnsurePen();
  PolyRecord(EMR_POLYLINE, points);
}

void TEmfDevice::Polygon(const std::vector<TPoint>& points) {
  if (points.size() < 2) return;
  EnsurePen();
  EnsureBrush();
  PolyRecord(EMR_POLYGON, points);
}

void TEmfDevice::PolyPolygon(const std::vector<std::vector<TPoint>>& polygons) {
  std::vector<TPoint> all;
  for (const auto& p : polygons) all.insert(all.end(), p.begin(), p.end());
  if (all.empty()) return;
  EnsurePen();
  EnsureBrush();
  const TRect bounds = BoundsOf(all, true);
  AddBounds(bounds);
  // The points of all polygons follow one another, and the counts before them tell where each
  // ends: a triangle and a square give 3 and 4, with a total of 7.
  const size_t at = Begin(EMR_POLYPOLYGON);
  PutRect(bounds);
  FOut.U32(static_cast<uint32_t>(polygons.size()));
  FOut.U32(static_cast<uint32_t>(all.size()));
  for (const auto& p : polygons) FOut.U32(static_cast<uint32_t>(p.size()));
  for (const auto& p : all) {
    FOut.I32(p.X);
    FOut.I32(p.Y);
  }
  End(at);
}

void TEmfDevice::PolyBezier(const std::vector<TPoint>& points) {
  // One curve needs a start, two control points and an end. The bounds use the control points as
  // well, which always enclose the curve.
  if (points.size() < 4) return;
  EnsurePen();
  PolyRecord(EMR_POLYBEZIER, points);
}

void TEmfDevice::Rectangle(const TRect& r) {
  EnsurePen();
  EnsureBrush();
  // Two opposite corners are enough, in either order, as BoundsOf sorts them.
  AddBounds(BoundsOf({r.TopLeft(), r.BottomRight()}, true));
  Simple(EMR_RECTANGLE, {r.Left, r.Top, r.Right, r.Bottom});
}

void TEmfDevice::RoundRect(const TRect& r, int32_t cornerWidth, int32_t cornerHeight) {
  EnsurePen();
  EnsureBrush();
  AddBounds(BoundsOf({r.TopLeft(), r.BottomRight()}, true));
  Simple(EMR_ROUNDRECT, {r.Left, r.Top, r.Right, r.Bottom, cornerWidth, cornerHeight});
}

void TEmfDevice::Ellipse(const TRect& r) {
  EnsurePen();
  EnsureBrush();
  AddBounds(BoundsOf({r.TopLeft(), r.BottomRight()}, true));
  Simple(EMR_ELLIPSE, {r.Left, r.Top, r.Right, r.Bottom});
}

void TEmfDevice::ArcShape(TArcKind kind, const TRect& box, TPoint start, TPoint end) {
  EnsurePen();
  // An arc is only a line and has no inside to fill.
  if (kind != TArcKind::Arc) EnsureBrush();
  // Uses the whole ellipse box, so a short arc may get larger bounds than it covers.
  AddBounds(BoundsOf({box.TopLeft(), box.BottomRight()}, true));
  const uint32_t type = kind == TArcKind::Arc ? EMR_ARC : kind == TArcKind::Chord ? EMR_CHORD : EMR_PIE;
  Simple(type, {box.Left, box.Top, box.Right, box.Bottom, start.X, start.Y, end.X, end.Y});
}

void TEmfDevice::ExtTextOut(int32_t x, int32_t y, uint32_t options, const TRect* rect,
                            const std::u16string& text, const std::vector<int32_t>& given) {
  EnsureFont();
  // Advances are recorded even when the caller gives none, so that playback places the characters
  // as they were measured here. A given list must hold one value per character, since its length
  // is not checked against the text.
  const std::vector<int32_t> dx = given.empty() ? GetCharAdvances(text) : given;
  int32_t width = 0;
  for (int32_t d : dx) width += d;
  const TEXTMETRICW tm = GetTextMetrics();
  // With TA_UPDATECP the text starts at the current position and the passed x and y are ignored.
  if ((S.TextAlign & TA_UPDATECP) != 0) {
    x = S.CurrentPos.X;
    y = S.CurrentPos.Y;
  }
  int32_t left = x;
  // The horizontal flags share bits, so they are masked and compared as a whole. Centred at x 100
  // with width 41, the text starts at 80. The vertical flags below work the same way. left and top
  // serve only the bounds; the record keeps x and y, which playback aligns itself.
  if ((S.TextAlign & TA_CENTER) == TA_CENTER) {
    left = x - width / 2;
  } else if ((S.TextAlign & TA_CENTER) == TA_RIGHT) {
    left = x - width;
  }
  int32_t top = y;
  if ((S.TextAlign & TA_BASELINE) == TA_BASELINE) {
    top = y - tm.tmAscent;
  } else if ((S.TextAlign & TA_BASELINE) == TA_BOTTOM) {
    top = y - tm.tmHeight;
  }
  std::vector<TPoint> corners{TPoint{left, top}, TPoint{left + width, top + tm.tmHeight}};
  // An opaque rectangle is painted even where there is no text, so it counts towards the bounds.
  if (rect != nullptr && (options & ETO_OPAQUE) != 0) {
    corners.push_back(rect->TopLeft());
    corners.push_back(rect->BottomRight());
  }
  const TRect bounds = BoundsOf(corners, false);
  if (!text.empty() || (options & ETO_OPAQUE) != 0) AddBounds(bounds);

  const size_t at = Begin(EMR_EXTTEXTOUTW);
  PutRect(bounds);
  FOut.U32(1);  // compatible graphics mode
  const double dpiX = FRef.DpiX, dpiY = FRef.DpiY;
  // Hundredths of a millimetre per logical unit: at scale 1 and 96 dpi, 2540 / 96 is about 26.46.
  FOut.F32(static_cast<float>(std::abs(ScaleX()) * 2540.0 / dpiX));
  FOut.F32(static_cast<float>(std::abs(ScaleY()) * 2540.0 / dpiY));
  FOut.I32(x);
  FOut.I32(y);
  FOut.U32(static_cast<uint32_t>(text.size()));
  // The fixed part of the record takes 76 bytes. The advances follow the text, rounded up to four
  // bytes: 5 characters take 10 bytes, padded to 12, so offDx is 88. The Pad4 after the text must
  // agree with this.
  const uint32_t offString = 76;
  const uint32_t offDx = offString + static_cast<uint32_t>((text.size() * 2 + 3) / 4 * 4);
  FOut.U32(offString);
  FOut.U32(options);
  PutRect(rect != nullptr ? *rect : TRect{});
  FOut.U32(offDx);
  for (char16_t c : text) FOut.U16(c);
  FOut.Pad4();
  for (int32_t d : dx) FOut.I32(d);
  End(at);
  // Only S is updated. No move is recorded, because TA_UPDATECP makes playback advance its own
  // position.
  if ((S.TextAlign & TA_UPDATECP) != 0)
    S.CurrentPos.X += (S.TextAlign & TA_CENTER) == TA_RIGHT ? -width : width;
}

void TEmfDevice::PatBlt(const TRect& r, uint32_t rop) {
  // Other operations, such as blackness or inversion, do not use the brush, so none is written for
  // them.
  if (rop == PATCOPY || rop == PATINVERT) EnsureBrush();
  AddBounds(BoundsOf({r.TopLeft(), r.BottomRight()}, false));
  const size_t at = Begin(EMR_BITBLT);
  PutRect(BoundsOf({r.TopLeft(), r.BottomRight()}, false));
  FOut.I32(r.Left);
  FOut.I32(r.Top);
  FOut.I32(r.Right - r.Left);
  FOut.I32(r.Bottom - r.Top);
  FOut.U32(rop);
  FOut.I32(0);
  FOut.I32(0);
  // The identity transform for the source, which this record does not have.
  for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) FOut.F32(f);
  FOut.U32(0);                              // background colour of the source
  FOut.U32(0);                              // colour usage
  for (int i = 0; i < 4; ++i) FOut.U32(0);  // no source bitmap
  End(at);
}

void TEmfDevice::StretchBlt(const TRect& dest, const QImage& image, const TRect& source, uint32_t rop) {
  if (image.isNull()) return;
  // Sorts the corners, as copying needs a positive size. Only this part of the image goes into the
  // recording.
  const QRect src(std::min(source.Left, source.Right), std::min(source.Top, source.Bottom),
                  std::abs(source.Width()), std::abs(source.Height()));
  QImage part = image.copy(src);
  if (part.isNull()) return;
  if (part.hasAlphaChannel()) {
    // The record holds no transparency: transparent pixels are recorded as white.
    QImage flat(part.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background must be filled before anything is
    // blended onto it.
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, part);
    // The painter must let go of the image before it is handed on.
    p.end();
    part = flat;
  } else {
    part = part.convertToFormat(QImage::Format_RGB32);
  }
  const int w = part.width();
  const int h = part.height();
  const uint32_t bitsSize = static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 4;
  const TRect bounds = BoundsOf({dest.TopLeft(), dest.BottomRight()}, false);
  AddBounds(bounds);
  const size_t at = Begin(EMR_STRETCHDIBITS);
  PutRect(bounds);
  FOut.I32(dest.Left);
  FOut.I32(dest.Top);
  // The source starts at 0, 0, since the part is already cut out.
  FOut.I32(0);
  FOut.I32(0);
  FOut.I32(w);
  FOut.I32(h);
  // The fixed fields take 80 bytes and the header 40, which puts the pixels at 120.
  FOut.U32(80);  // bitmap header offset
  FOut.U32(40);
  FOut.U32(120);  // bits offset
  FOut.U32(bitsSize);
  FOut.U32(0);  // RGB colours
  FOut.U32(rop);
  FOut.I32(dest.Right - dest.Left);
  FOut.I32(dest.Bottom - dest.Top);
  PutDib(part);
  End(at);
}

void TEmfDevice::SetPixel(int32_t x, int32_t y, COLORREF color) {
  AddBounds(BoundsOf({TPoint{x, y}}, false));
  Simple(EMR_SETPIXELV, {x, y, static_cast<int32_t>(color & 0xFFFFFF)});
}

bool TEmfDevice::ExtFloodFill(int32_t x, int32_t y, COLORREF color, uint32_t type) {
  EnsureBrush();
  // FBounds is not extended: the filled area depends on pixels that a recording does not have. For
  // the same reason the result is true without any test.
  Simple(EMR_EXTFLOODFILL, {x, y, static_cast<int32_t>(color & 0xFFFFFF), static_cast<int32_t>(type)});
  return true;
}

// ---- the file ----

std::string TEmfDevice::Finish() const {
  // FBounds has its right and bottom edges just past the drawing, while the header wants the last
  // pixels inside, hence the 1 taken off. An empty recording gets 0, 0, -1, -1. Finish changes no
  // member, so it can be called again after more drawing.
  const TRect bounds = FBounds ? TRect{FBounds->Left, FBounds->Top, FBounds->Right - 1, FBounds->Bottom - 1}
                               : TRect{0, 0, -1, -1};
  TRect frame;
  if (FFrame) {
    frame = *FFrame;
  } else if (FBounds) {
    // Pixels to 0.01 mm: 96 pixels at 96 dpi are one inch, or 2540.
    frame = TRect{RoundI(bounds.Left * 2540.0 / FRef.DpiX), RoundI(bounds.Top * 2540.0 / FRef.DpiY),
                  RoundI(bounds.Right * 2540.0 / FRef.DpiX), RoundI(bounds.Bottom * 2540.0 / FRef.DpiY)};
  }
  TLeWriter h;
  constexpr uint32_t kHeaderSize = 108;
  constexpr uint32_t kEofSize = 20;
  h.U32(EMR_HEADER);
  h.U32(kHeaderSize);
  for (int32_t v : {bounds.Left, bounds.Top, bounds.Right, bounds.Bottom}) h.I32(v);
  for (int32_t v : {frame.Left, frame.Top, frame.Right, frame.Bottom}) h.I32(v);
  h.U32(kEmfSignature);
  h.U32(0x10000);
  h.U32(static_cast<uint32_t>(kHeaderSize + FOut.Data.size() + kEofSize));
  // The header and the end record are not in FRecords.
  h.U32(FRecords + 2);
  // The table never shrinks, so its size, slot 0 included, covers the highest handle used in the
  // recording.
  h.U16(static_cast<uint16_t>(FUsedHandles.size()));
  h.U16(0);
  h.U32(0);  // no description
  h.U32(0);
  h.U32(0);  // no palette
  h.I32(FRef.Width);
  h.I32(FRef.Height);
  h.I32(GetDeviceCaps(HORZSIZE));
  h.I32(GetDeviceCaps(VERTSIZE));
  h.U32(0);  // no pixel format
  h.U32(0);
  h.U32(0);  // no OpenGL
  // The device size in micrometres: 1920 pixels at 96 dpi are 508000.
  h.I32(RoundI(FRef.Width * 25400.0 / FRef.DpiX));
  h.I32(RoundI(FRef.Height * 25400.0 / FRef.DpiY));
  h.Data += FOut.Data;
  h.U32(EMR_EOF);
  h.U32(kEofSize);
  h.U32(0);
  h.U32(16);
  // The end record repeats its size as its last field, so that it can be found from the end of the
  // data.
  h.U32(kEofSize);
  return h.Data;
}
