/*
 * Carries out GDI-style drawing calls with a QPainter. Logical coordinates and the selected pen,
 * brush, font and modes come from the device state S; each drawing call maps its points to device
 * pixels and sets up the painter again before it draws, so no call relies on painter settings left
 * by another. Pen-and-brush shapes go through Prepare, which applies the binary raster mode, while
 * text, blits and single pixels choose their own mode. Reading pixels and flood filling need
 * direct access to an image and report failure when there is none.
 */
#include "platform/graphics/painterdevice.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "platform/graphics/fonts.h"

// R2_COPYPEN and unlisted values take the default, plain painting. R2_NOP would land there too, so
// Prepare has to stop it beforehand.
QPainter::CompositionMode CompositionForRop2(int rop2) {
  switch (rop2) {
    case R2_BLACK:
      return QPainter::RasterOp_ClearDestination;
    case R2_WHITE:
      return QPainter::RasterOp_SetDestination;
    case R2_NOT:
      return QPainter::RasterOp_NotDestination;
    case R2_NOTCOPYPEN:
      return QPainter::RasterOp_NotSource;
    case R2_MERGEPENNOT:
      return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MASKPENNOT:
      return QPainter::RasterOp_SourceAndNotDestination;
    case R2_MERGENOTPEN:
      return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MASKNOTPEN:
      return QPainter::RasterOp_NotSourceAndDestination;
    case R2_MERGEPEN:
      return QPainter::RasterOp_SourceOrDestination;
    case R2_NOTMERGEPEN:
      return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKPEN:
      return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTMASKPEN:
      return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_XORPEN:
      return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN:
      return QPainter::RasterOp_NotSourceXorDestination;
    default:
      return QPainter::CompositionMode_SourceOver;
  }
}

// FOwnPainter is declared before FPainter, so it already exists when FPainter takes its pointer.
// The resolution stays at the default 96 per inch, whatever the image says.
TPainterDevice::TPainterDevice(QImage* image)
    : FImage(image), FOwnPainter(std::make_unique<QPainter>(image)), FPainter(FOwnPainter.get()) {
  FCaps.Width = image->width();
  FCaps.Height = image->height();
}

TPainterDevice::TPainterDevice(QPainter* painter, const TDeviceCaps& caps) : FPainter(painter), FCaps(caps) {
  // A caller's painter that works on an image also gives access to its pixels, which GetPixel and
  // ExtFloodFill need.
  if (painter->device() != nullptr && painter->device()->devType() == QInternal::Image) {
    FImage = static_cast<QImage*>(painter->device());
  }
  // The caller's painter gets its pen, brush, clip and raster mode back afterwards.
  FPainter->save();
}

TPainterDevice::~TPainterDevice() {
  if (FOwnPainter) {
    // Only a painter created here is ended; the caller's stays active and gets the restore that
    // matches the constructor's save.
    FOwnPainter->end();
  } else {
    FPainter->restore();
  }
}

// Shared by both device classes, so an information device and a painting device with the same
// capabilities give the same answers. An unknown index gives 0.
int DeviceCapsValue(const TDeviceCaps& caps, int index) {
  switch (index) {
    case HORZRES:
      return caps.Width;
    case VERTRES:
      return caps.Height;
    case LOGPIXELSX:
      return caps.DpiX;
    case LOGPIXELSY:
      return caps.DpiY;
    case HORZSIZE:
      // Millimetres from pixels: 1920 at 96 per inch gives 508.
      return static_cast<int>(std::lround(caps.Width * 25.4 / caps.DpiX));
    case VERTSIZE:
      return static_cast<int>(std::lround(caps.Height * 25.4 / caps.DpiY));
    case PHYSICALWIDTH:
      return caps.PhysicalWidth != 0 ? caps.PhysicalWidth : caps.Width;
    case PHYSICALHEIGHT:
      return caps.PhysicalHeight != 0 ? caps.PhysicalHeight : caps.Height;
    case PHYSICALOFFSETX:
      return caps.OffsetX;
    case PHYSICALOFFSETY:
      return caps.OffsetY;
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      // GetDeviceCaps reports -1 colours for devices deeper than 8 bits per pixel.
      return -1;
    case TECHNOLOGY:
      return caps.Technology;
    default:
      return 0;
  }
}


int TInfoDevice::GetDeviceCaps(int index) const {
  return DeviceCapsValue(FCaps, index);
}

int TPainterDevice::GetDeviceCaps(int index) const {
  return DeviceCapsValue(FCaps, index);
}

QPoint TPainterDevice::Dev(int32_t x, int32_t y) const {
  const QPointF p = LPtoDP(x, y);
  // Rounds to the nearest pixel instead of truncating, so points left of or above the origin are
  // not pulled towards it.
  return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
}

QPolygon TPainterDevice::DevPolygon(const std::vector<TPoint>& points) const {
  QPolygon poly;
  poly.reserve(static_cast<int>(points.size()));
  for (const auto& p : points) poly << Dev(p.X, p.Y);
  return poly;
}

// The outline of a shape given by its bounding rectangle: Windows excludes the right and bottom
// edges, Qt draws the outline on them, so the Qt rectangle is one pixel smaller.
QRect TPainterDevice::DevShapeRect(const TRect& r) const {
  const QRect d = DeviceRect(r);
  // A shape 10 pixels wide at 0 gets a Qt width of 9, and its one-pixel outline covers pixels 0 to
  // 9. The lower bound of 0 keeps an empty shape from getting a negative size.
  return QRect(d.left(), d.top(), std::max(0, d.width() - 1), std::max(0, d.height() - 1));
}

void TPainterDevice::ApplyClip() {
  if (S.Clip) {
    FPainter->setClipRegion(*S.Clip);
  } else {
    // Without this, the clip of an earlier drawing would stay in force after S.Clip has been
    // reset.
    FPainter->setClipping(false);
  }
}

QPen TPainterDevice::MakePen() const {
  const uint32_t style = S.Pen.lopnStyle & PS_STYLE_MASK;
  if (style == PS_NULL) return QPen(Qt::NoPen);
  // The width follows the horizontal scale alone. A width of 3 at scale 0.5 gives 1.5 and rounds
  // to 2; a width of 0 is raised to one pixel.
  const double w = std::abs(S.Pen.lopnWidth.X * ScaleX());
  const int width = std::max(1, static_cast<int>(std::lround(w)));
  QPen pen(ToQColor(S.Pen.lopnColor));
  pen.setWidth(width);
  const bool geometric = (S.Pen.lopnStyle & PS_GEOMETRIC) != 0;
  // Cap and join bits count only for wide or geometric pens.
  if (width > 1 || geometric) {
    const uint32_t cap = S.Pen.lopnStyle & PS_ENDCAP_MASK;
    const uint32_t join = S.Pen.lopnStyle & PS_JOIN_MASK;
    pen.setCapStyle(cap == PS_ENDCAP_FLAT     ? Qt::FlatCap
                    : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap
                                              : Qt::RoundCap);
    pen.setJoinStyle(join == PS_JOIN_BEVEL   ? Qt::BevelJoin
                     : join == PS_JOIN_MITER ? Qt::MiterJoin
                                             : Qt::RoundJoin);
  } else {
    // Qt's default square cap would lengthen each dash into the gap after it.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
  }
  // Styled lines are one pixel wide; wider pens draw solid, as on Windows.
  if (width == 1) {
    // Qt measures dash patterns in pen widths, so at width 1 the entries are pixels, drawn and
    // skipped in turn. PS_DASH repeats after 18 + 6 = 24 pixels, and so do the two dash-dot
    // styles.
    switch (style) {
      case PS_DASH:
        pen.setDashPattern({18, 6});
        break;
      case PS_DOT:
        pen.setDashPattern({3, 3});
        break;
      case PS_DASHDOT:
        pen.setDashPattern({9, 6, 3, 6});
        break;
      case PS_DASHDOTDOT:
        pen.setDashPattern({9, 3, 3, 3, 3, 3});
        break;
      default:
        break;
    }
  }
  return pen;
}

QBrush TPainterDevice::MakeBrush() const {
  switch (S.Brush.lbStyle) {
    case BS_NULL:
      return QBrush(Qt::NoBrush);
    case BS_HATCHED: {
      // Stands for HS_HORIZONTAL and for any hatch value not listed below.
      Qt::BrushStyle st = Qt::HorPattern;
      switch (S.Brush.lbHatch) {
        case HS_VERTICAL:
          st = Qt::VerPattern;
          break;
        case HS_FDIAGONAL:
          st = Qt::FDiagPattern;
          break;
        case HS_BDIAGONAL:
          st = Qt::BDiagPattern;
          break;
        case HS_CROSS:
          st = Qt::CrossPattern;
          break;
        case HS_DIAGCROSS:
          st = Qt::DiagCrossPattern;
          break;
        default:
          break;
      }
      return QBrush(ToQColor(S.Brush.lbColor), st);
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
      if (!S.BrushPattern.isNull()) return QBrush(S.BrushPattern);
      // Without a pattern image the brush falls back to its solid colour.
      return QBrush(ToQColor(S.Brush.lbColor));
    default:
      return QBrush(ToQColor(S.Brush.lbColor));
  }
}

// Sets hint, raster mode, clip, pen and brush anew each time. An unwanted pen or brush is switched
// off explicitly, since Qt would otherwise use the one from the previous drawing. Callers must
// draw nothing on false.
bool TPainterDevice::Prepare(bool withPen, bool withBrush) {
  if (S.Rop2 == R2_NOP) return false;
  FPainter->setRenderHint(QPainter::Antialiasing, false);
  FPainter->setCompositionMode(CompositionForRop2(S.Rop2));
  ApplyClip();
  FPainter->setPen(withPen ? MakePen() : QPen(Qt::NoPen));
  FPainter->setBrush(withBrush ? MakeBrush() : QBrush(Qt::NoBrush));
  return true;
}

// Hatched brushes on an opaque background fill the gaps between the hatch lines with the
// background colour first.
void TPainterDevice::FillHatchBackground(const QPainterPath& path) {
  // Has to run after Prepare and before the shape itself, or it would paint over the hatch lines.
  // Other brush styles leave no gaps of this kind, and a transparent background keeps them open.
  if (S.Brush.lbStyle != BS_HATCHED || S.BkMode != OPAQUE) return;
  // Saving keeps the pen and hatch brush from Prepare for the shape drawn next.
  FPainter->save();
  FPainter->setPen(Qt::NoPen);
  FPainter->setBrush(ToQColor(S.BkColor));
  FPainter->drawPath(path);
  FPainter->restore();
}

void TPainterDevice::LineTo(int32_t x, int32_t y) {
  if (Prepare(true, false)) FPainter->drawLine(Dev(S.CurrentPos.X, S.CurrentPos.Y), Dev(x, y));
  // The position moves even when the raster mode draws nothing, so the next line starts in the
  // right place.
  S.CurrentPos = TPoint{x, y};
}

void TPainterDevice::Polyline(const std::vector<TPoint>& points) {
  if (points.size() < 2 || !Prepare(true, false)) return;
  FPainter->drawPolyline(DevPolygon(points));
}

void TPainterDevice::Polygon(const std::vector<TPoint>& points) {
  if (points.size() < 2 || !Prepare(true, true)) return;
  const QPolygon poly = DevPolygon(points);
  const auto rule = S.PolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
  // The path serves only the hatch background; it gets the same fill rule as the polygon so that
  // both cover the same area.
  QPainterPath path;
  path.addPolygon(poly);
  path.setFillRule(rule);
  FillHatchBackground(path);
  FPainter->drawPolygon(poly, rule);
}

void TPainterDevice::PolyPolygon(const std::vector<std::vector<TPoint>>& polygons) {
  if (!Prepare(true, true)) return;
  QPainterPath path;
  // All polygons share one path, so the fill rule works across them: under the odd-even rule, a
  // square inside another leaves a hole.
  path.setFillRule(S.PolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  for (const auto& poly : polygons) {
    if (poly.size() < 2) continue;
    QPolygonF p(DevPolygon(poly));
    // addPolygon leaves the figure open, so the first point is repeated to have the pen draw the
    // closing edge.
    p << p.first();
    path.addPolygon(p);
  }
  FillHatchBackground(path);
  FPainter->drawPath(path);
}

void TPainterDevice::PolyBezier(const std::vector<TPoint>& points) {
  if (points.size() < 4 || !Prepare(true, false)) return;
  QPainterPath path(Dev(points[0].X, points[0].Y));
  // After the start point, each curve takes two control points and an end point. Seven points give
  // two curves; with six, the last two are ignored.
  for (size_t i = 1; i + 2 < points.size(); i += 3) {
    path.cubicTo(Dev(points[i].X, points[i].Y), Dev(points[i + 1].X, points[i + 1].Y),
                 Dev(points[i + 2].X, points[i + 2].Y));
  }
  FPainter->drawPath(path);
}

void TPainterDevice::Rectangle(const TRect& r) {
  if (!Prepare(true, true)) return;
  const QRect d = DevShapeRect(r);
  QPainterPath path;
  path.addRect(d);
  FillHatchBackground(path);
  FPainter->drawRect(d);
}

void TPainterDevice::RoundRect(const TRect& r, int32_t cornerWidth, int32_t cornerHeight) {
  if (!Prepare(true, true)) return;
  const QRect d = DevShapeRect(r);
  // The corner sizes are full diameters and Qt wants radii: a corner width of 20 at scale 1 gives
  // 10.
  const double rx = std::abs(cornerWidth * ScaleX()) / 2;
  const double ry = std::abs(cornerHeight * ScaleY()) / 2;
  QPainterPath path;
  path.addRoundedRect(d, rx, ry);
  FillHatchBackground(path);
  FPainter->drawRoundedRect(d, rx, ry);
}

void TPainterDevice::Ellipse(const TRect& r) {
  if (!Prepare(true, true)) return;
  const QRect d = DevShapeRect(r);
  QPainterPath path;
  path.addEllipse(d);
  FillHatchBackground(path);
  FPainter->drawEllipse(d);
}

void TPainterDevice::ArcShape(TArcKind kind, const TRect& box, TPoint start, TPoint end) {
  // An open arc encloses nothing, so it gets no brush.
  if (!Prepare(true, kind != TArcKind::Arc)) return;
  const QRect d = DevShapeRect(box);
  const QPointF c = QRectF(d).center();
  // The lower bound keeps the divisions below from dividing by zero on a flat box.
  const double rx = std::max(0.5, d.width() / 2.0);
  const double ry = std::max(0.5, d.height() / 2.0);
  const QPointF s = LPtoDP(start.X, start.Y);
  const QPointF e = LPtoDP(end.X, end.Y);
  // Windows gives the ends by radial points, counter-clockwise from start to end; Qt takes the
  // angles of the ellipse's parameter.
  const double a1 = std::atan2(-(s.y() - c.y()) / ry, (s.x() - c.x()) / rx) * 180 / std::numbers::pi;
  const double a2 = std::atan2(-(e.y() - c.y()) / ry, (e.x() - c.x()) / rx) * 180 / std::numbers::pi;
  // With the start to the right of the centre (0 degrees) and the end above it (90), the span is
  // 90. Swapped, it is -90, and adding 360 gives the remaining 270.
  double span = a2 - a1;
  while (span <= 0) span += 360;
  // Coinciding directions mean the whole ellipse, also when rounding leaves a tiny positive
  // difference.
  if (std::abs(a2 - a1) < 1e-9) span = 360;
  // Qt counts angles in sixteenths of a degree, so 90 becomes 1440.
  const int qs = static_cast<int>(std::lround(a1 * 16));
  const int qspan = static_cast<int>(std::lround(span * 16));
  switch (kind) {
    case TArcKind::Arc:
      FPainter->drawArc(d, qs, qspan);
      break;
    case TArcKind::Chord:
      FPainter->drawChord(d, qs, qspan);
      break;
    case TArcKind::Pie:
      FPainter->drawPie(d, qs, qspan);
      break;
  }
}

void TPainterDevice::ExtTextOut(int32_t x, int32_t y, uint32_t options, const TRect* rect,
                                const std::u16string& text, const std::vector<int32_t>& dx) {
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  ApplyClip();
  FPainter->setRenderHint(QPainter::TextAntialiasing, S.Font.lfQuality != NONANTIALIASED_QUALITY);
  // Covers the clip, translation, rotation, font and pen set below, which must not reach later
  // drawings.
  FPainter->save();
  if (rect != nullptr) {
    const QRect r = DeviceRect(*rect);
    if ((options & ETO_OPAQUE) != 0) FPainter->fillRect(r, ToQColor(S.BkColor));
    // With no clip in S there is nothing to intersect, so the rectangle becomes the clip itself.
    if ((options & ETO_CLIPPED) != 0) FPainter->setClipRect(r, S.Clip ? Qt::IntersectClip : Qt::ReplaceClip);
  }
  const bool updateCp = (S.TextAlign & TA_UPDATECP) != 0;
  // In this mode the x and y arguments are ignored and text starts at the current position.
  if (updateCp) {
    x = S.CurrentPos.X;
    y = S.CurrentPos.Y;
  }
  const QString s = QString::fromStdU16String(text);
  const QFont& font = RealizedFont(std::abs(ScaleY()));
  const QFontMetricsF& m = RealizedMetrics(std::abs(ScaleY()));
  std::vector<double> positions;  // device offsets of the characters when dx is given
  double width = 0;
  if (!dx.empty()) {
    for (size_t i = 0; i < static_cast<size_t>(s.size()); ++i) {
      positions.push_back(width);
      // Characters beyond the end of dx add no advance. Three characters with dx of 10 and 12 at
      // scale 1 sit at 0, 10 and 22, and the total width is 22.
      width += (i < dx.size() ? dx[i] : 0) * std::abs(ScaleX());
    }
  } else {
    width = m.horizontalAdvance(s);
  }
  double left = 0;
  // TA_CENTER contains the TA_RIGHT bit, so it is used as the mask and the result is compared as a
  // whole. TA_BASELINE and TA_BOTTOM below are related in the same way.
  switch (S.TextAlign & TA_CENTER) {
    case TA_CENTER:
      left = -width / 2;
      break;
    case TA_RIGHT:
      left = -width;
      break;
    default:
      break;
  }
  double top = 0;
  switch (S.TextAlign & TA_BASELINE) {
    case TA_BASELINE:
      top = -m.ascent();
      break;
    case TA_BOTTOM:
      top = -(m.ascent() + m.descent());
      break;
    default:
      break;
  }
  const QPointF origin = LPtoDP(x, y);
  // The origin moves to the reference point before the rotation, so the alignment offsets turn
  // together with the text.
  FPainter->translate(origin);
  // Escapement is in tenths of a degree counter-clockwise, while Qt rotates clockwise: 900 becomes
  // -90.
  if (S.Font.lfEscapement != 0) FPainter->rotate(-S.Font.lfEscapement / 10.0);
  if (S.BkMode == OPAQUE) {
    FPainter->fillRect(QRectF(left, top, width, m.ascent() + m.descent()), ToQColor(S.BkColor));
  }
  FPainter->setFont(font);
  FPainter->setPen(ToQColor(S.TextColor));
  if (positions.empty()) {
    // Qt places text by its baseline, so the ascent is added to the top. For TA_BASELINE the two
    // cancel and the baseline lies on the reference point.
    FPainter->drawText(QPointF(left, top + m.ascent()), s);
  } else {
    for (int i = 0; i < s.size(); ++i) {
      FPainter->drawText(QPointF(left + positions[static_cast<size_t>(i)], top + m.ascent()),
                         QString(s.at(i)));
    }
  }
  FPainter->restore();
  if (updateCp) {
    // The width is in device pixels and the position in logical units: 30 pixels at scale 2 move
    // it by 15. Right-aligned text moves it to the left.
    const double logical = width / std::abs(ScaleX());
    S.CurrentPos.X +=
        static_cast<int32_t>(std::lround((S.TextAlign & TA_CENTER) == TA_RIGHT ? -logical : logical));
  }
}

void TPainterDevice::PatBlt(const TRect& r, uint32_t rop) {
  const QRect d = DeviceRect(r);
  if (d.isEmpty()) return;
  ApplyClip();
  FPainter->setRenderHint(QPainter::Antialiasing, false);
  FPainter->setPen(Qt::NoPen);
  switch (rop) {
    case PATCOPY: {
      // Nothing to paint; the composition mode has not been changed yet, so returning here skips
      // no reset.
      if (S.Brush.lbStyle == BS_NULL) return;
      FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
      QPainterPath path;
      path.addRect(d);
      FillHatchBackground(path);
      FPainter->fillRect(d, MakeBrush());
      break;
    }
    case PATINVERT:
      FPainter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      FPainter->fillRect(d, MakeBrush());
      break;
    case DSTINVERT:
      FPainter->setCompositionMode(QPainter::RasterOp_NotDestination);
      // The colour does not matter, because this mode only inverts what is already there.
      FPainter->fillRect(d, Qt::black);
      break;
    case BLACKNESS:
      FPainter->setCompositionMode(QPainter::CompositionMode_Source);
      FPainter->fillRect(d, Qt::black);
      break;
    case WHITENESS:
      FPainter->setCompositionMode(QPainter::CompositionMode_Source);
      FPainter->fillRect(d, Qt::white);
      break;
    // Other raster operations draw nothing.
    default:
      break;
  }
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TPainterDevice::StretchBlt(const TRect& dest, const QImage& image, const TRect& source, uint32_t rop) {
  if (image.isNull()) return;
  // Both corners are mapped separately, because the mapping or the caller may put right before
  // left or bottom before top.
  const QPointF a = LPtoDP(dest.Left, dest.Top);
  const QPointF b = LPtoDP(dest.Right, dest.Bottom);
  ApplyClip();
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  switch (rop) {
    case SRCAND:
      mode = QPainter::RasterOp_SourceAndDestination;
      break;
    case SRCPAINT:
      mode = QPainter::RasterOp_SourceOrDestination;
      break;
    case SRCINVERT:
      mode = QPainter::RasterOp_SourceXorDestination;
      break;
    case NOTSRCCOPY:
      mode = QPainter::RasterOp_NotSource;
      break;
    default:
      break;
  }
  FPainter->setCompositionMode(mode);
  // Smooth scaling is used only for HALFTONE; other stretch modes keep hard pixel edges.
  FPainter->setRenderHint(QPainter::SmoothPixmapTransform, S.StretchMode == HALFTONE);
  QImage src = image.copy(QRect(std::min(source.Left, source.Right), std::min(source.Top, source.Bottom),
                                std::abs(source.Width()), std::abs(source.Height())));
  // The image is mirrored only if exactly one of the two rectangles runs backwards. A destination
  // from 100 to 0 with a source from 0 to 50 is flipped; with a source from 50 to 0 the reversals
  // cancel out.
  const bool flipX = (b.x() < a.x()) != (source.Right < source.Left);
  const bool flipY = (b.y() < a.y()) != (source.Bottom < source.Top);
  if (flipX || flipY) src = src.mirrored(flipX, flipY);
  const QRectF target(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                      QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
  // Position and size are rounded to whole pixels, so the edges of the image are not blended or
  // shifted by fractions.
  FPainter->drawImage(QRectF(std::round(target.left()), std::round(target.top()), std::round(target.width()),
                             std::round(target.height())),
                      src);
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TPainterDevice::SetPixel(int32_t x, int32_t y, COLORREF color) {
  const QPoint p = Dev(x, y);
  // Writing to the image bypasses the painter and its clip, so the clip is tested by hand.
  if (S.Clip && !S.Clip->contains(p)) return;
  if (FImage != nullptr) {
    // The raster painter writes straight into the image's pixels, so they can be set directly.
    if (FImage->rect().contains(p)) FImage->setPixel(p, ToQColor(color).rgb());
    return;
  }
  ApplyClip();
  FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  FPainter->setPen(ToQColor(color));
  FPainter->drawPoint(p);
}

COLORREF TPainterDevice::GetPixel(int32_t x, int32_t y) const {
  if (FImage == nullptr) return CLR_INVALID;
  const QPoint p = Dev(x, y);
  // Points outside the image give the same CLR_INVALID as a device without an image.
  if (!FImage->rect().contains(p)) return CLR_INVALID;
  return FromQRgb(FImage->pixel(p));
}

bool TPainterDevice::ExtFloodFill(int32_t x, int32_t y, COLORREF color, uint32_t type) {
  if (FImage == nullptr || S.Brush.lbStyle == BS_NULL) return false;
  const QPoint seed = Dev(x, y);
  if (!FImage->rect().contains(seed)) return false;
  // Alpha is masked off here and in rgb below, so only the colour parts are compared.
  const QRgb border = ToQColor(color).rgb() & 0xFFFFFF;
  const QRgb fill = ToQColor(S.Brush.lbColor).rgb();
  auto rgb = [&](int px, int py) { return FImage->pixel(px, py) & 0xFFFFFF; };
  auto inside = [&](int px, int py) {
    if (S.Clip && !S.Clip->contains(QPoint(px, py))) return false;
    const QRgb c = rgb(px, py);
    // For FLOODFILLSURFACE the given colour is the one to be replaced; otherwise it is the border
    // at which filling stops.
    return type == FLOODFILLSURFACE ? c == border : c != border;
  };
  if (!inside(seed.x(), seed.y())) return false;
  // Span filling: each seed fills its whole run on a row and seeds one point per run of the
  // rows above and below, so memory grows with the outline, not with the area.
  QImage visited(FImage->size(), QImage::Format_Mono);
  visited.fill(0);
  auto open = [&](int px, int py) { return visited.pixelIndex(px, py) == 0 && inside(px, py); };
  std::vector<QPoint> seeds{seed};
  bool filled = false;
  const int w = FImage->width(), h = FImage->height();
  while (!seeds.empty()) {
    const QPoint p = seeds.back();
    seeds.pop_back();
    // Another seed may have filled this run since the point was pushed.
    if (!open(p.x(), p.y())) continue;
    int l = p.x(), r = p.x();
    while (l > 0 && open(l - 1, p.y())) --l;
    while (r + 1 < w && open(r + 1, p.y())) ++r;
    for (int px = l; px <= r; ++px) {
      visited.setPixel(px, p.y(), 1);
      FImage->setPixel(px, p.y(), fill);
    }
    filled = true;
    // Only the rows directly above and below are searched, so the fill does not pass through
    // diagonal gaps.
    for (int ny : {p.y() - 1, p.y() + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool inRun = false;
      for (int px = l; px <= r; ++px) {
        const bool o = open(px, ny);
        // Only the first open pixel of a run is pushed. If pixels 2 to 4 and 7 to 9 are open, the
        // seeds are 2 and 7, and each later widens to its whole run, even beyond l and r.
        if (o && !inRun) seeds.emplace_back(px, ny);
        inRun = o;
      }
    }
  }
  return filled;
}

// The size is fixed and not asked from the system, so metafiles recorded without a reference
// device get the same default size on each machine.
TDeviceCaps ScreenDeviceCaps() {
  TDeviceCaps caps;
  caps.Width = 1920;
  caps.Height = 1080;
  return caps;
}

std::unique_ptr<TGdiDevice> CreateScreenDC() {
  // The cast gives null both when there is no application object and when it is a plain
  // QCoreApplication.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
  return std::make_unique<TInfoDevice>(ScreenDeviceCaps());
}
