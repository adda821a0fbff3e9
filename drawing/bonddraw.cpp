// One bond on a screen canvas (device pixels) and in a metafile (1/2540 inch units).
#include <cmath>

#include "core/planegeom.h"
#include "drawing/canvasstate.h"
#include "drawing/drawmolecule.h"
#include "drawing/drawprimitives.h"
#include "platform/graphics/graphics.h"

namespace {

// Query marks of a bond's Special code.
bool IsChainMark(int s) { return s == 1 || s == 4; }
// The codes combine: 3 is a circle alone, 4 is "Ch" with a circle and 5 is "Rn" with a circle.
bool IsRingMark(int s) { return s == 2 || s == 5; }
bool IsCircled(int s) { return s >= 3 && s <= 5; }

void TextCentred(TCanvas* c, int x, int y, const AnsiString& t) {
  const TSize sz = c->TextExtent(t);
  c->TextOut(x - sz.cx / 2, y - sz.cy / 2, t);
}

// End 1 belongs to the bond's first atom and end 2 to its second; the joining code in DrawBondWMF
// relies on this.
struct TLine {
  float x1, y1, x2, y2;
};

}  // namespace

// Chooses colour and pen style first, then draws the line pattern of the bond type, and last puts
// query marks and the stereo descriptor over the middle, so that they lie on top of the lines.
void TDrawMolecule::DrawBond(uint16_t BondN, TCanvas* Canvas) {
  if (!CanvasReady(Canvas) || BondN == 0 || BondN > FBond->NBonds()) return;
  TCanvasStateSaver saver(Canvas);
  const uint16_t p1 = FBond->AT(BondN, 1), p2 = FBond->AT(BondN, 2);
  const int special = FBond->Special(BondN);
  int t = FBond->TB(BondN);
  // With FIOPT2 off, types 9 to 11 are drawn as a plain line.
  if (t > 8 && !FIOPT2) t = 1;
  if (t == 0 || t > 11) return;
  const float X1 = FAtom->RX(p1), Y1 = FAtom->RY(p1), X2 = FAtom->RX(p2), Y2 = FAtom->RY(p2);
  // An end atom that has a further neighbour, used to decide on which side the second line goes.
  // It stays 0 when neither end has one, and the default side is used.
  uint16_t ref = 0;
  if (FAtom->NB(p1) >= 2)
    ref = p1;
  else if (FAtom->NB(p2) >= 2)
    ref = p2;
  const int bs = FBond->BStereo(BondN);
  TColor color = FReferenceColor[rcAtomsBonds];
  if (bs >= 1 && bs <= 3 && FIOPT3 == st_Color) {
    color = FReferenceColor[rcRE + bs - 1];
    // The marks written over the middle later take their colour from the font, so it has to follow
    // the pen here.
    Canvas->Font()->SetColor(color);
  }
  if (FBond->BColor(BondN) != clDefaultColor) color = static_cast<TColor>(FBond->BColor(BondN));
  Canvas->Pen()->SetColor(color);
  Canvas->Pen()->SetStyle(t == 5 || t == 6 || t == 8 ? psDot : (t == 7 ? psDashDot : psSolid));

  int x1, y1, x2, y2;
  // The second lines and patterns start from these snapped ends, which keeps them parallel to the
  // main line.
  StraightLineEnds(X1, Y1, X2, Y2, x1, y1, x2, y2);
  const double m = std::hypot(x2 - x1, y2 - y1);
  // Ends that round to the same point give a zero direction instead of a division by zero.
  const double ux = m > 0 ? (x2 - x1) / m : 0, uy = m > 0 ? (y2 - y1) / m : 0;
  // Point at distance d from the first end and perp to the side: for a bond from (0, 0) to (10,
  // 0), along(4, 3) is (4, 3).
  auto along = [&](double d, double perp) {
    return TPoint{static_cast<int32_t>(std::lround(x1 + ux * d - uy * perp)),
                  static_cast<int32_t>(std::lround(y1 + uy * d + ux * perp))};
  };
  switch (t) {
    case 1:
    case 8:
      DrawStraightLine(*this, Canvas, X1, Y1, X2, Y2);
      break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 7: {
      DrawStraightLine(*this, Canvas, X1, Y1, X2, Y2);
      // The second line is shifted straight up or down for a mostly horizontal bond and sideways
      // otherwise, so whole pixels are enough.
      const bool horizontal = std::abs(X1 - X2) > std::abs(Y1 - Y2);
      int off = static_cast<int>(FIOPT5) + 2;
      if (ref != 0) {
        // The first neighbour may be the bond's other atom; ref has at least two, so the second
        // one then serves. With ref at y = 50 and the neighbour at y = 30, the offset turns
        // negative and the line lies on the neighbour's side.
        uint16_t nb = FAtom->AC(ref, 1);
        if (nb == p1 || nb == p2) nb = FAtom->AC(ref, 2);
        if (nb != 0) {
          const bool greater = horizontal ? FAtom->RY(ref) > FAtom->RY(nb) : FAtom->RX(ref) > FAtom->RX(nb);
          if (greater) off = -off;
        }
      }
      const int dx = horizontal ? 0 : off, dy = horizontal ? off : 0;
      // Set only after the main line is drawn: type 4 thus gets one solid and one dotted line,
      // while type 5 had a dotted pen from the start.
      if (t == 4 || t == 5) Canvas->Pen()->SetStyle(psDot);
      Canvas->MoveTo(x1 + dx, y1 + dy);
      Canvas->LineTo(x2 + dx, y2 + dy);
      if (t == 3) {
        Canvas->MoveTo(x1 - dx, y1 - dy);
        Canvas->LineTo(x2 - dx, y2 - dy);
      }
      break;
    }
    case 6:
      DrawPixelDottedLine(*this, Canvas, X1, Y1, X2, Y2);
      break;
    case 9: {
      Canvas->Brush()->SetColor(color);
      const bool horizontal = std::abs(X1 - X2) > std::abs(Y1 - Y2);
      // The wide end spans 3 pixels to either side of the second atom, along the axis the bond
      // runs across.
      const int v = horizontal ? 0 : 3, c = horizontal ? 3 : 0;
      Canvas->Polygon({{x1, y1}, {x2 + v, y2 + c}, {x2 - v, y2 - c}});
      break;
    }
    case 10: {
      const int n = static_cast<int>(m / 4);
      // Below 4 pixels there is no full step, and the width formula would divide by zero. For m =
      // 40, n is 10 and stroke 5 lies at 20 pixels with a half width of 1.5.
      if (n < 1) break;
      for (int i = 0; i <= n; i++) {
        const double w = 3.0 * i / n;
        const TPoint a = along(4.0 * i, -w), b = along(4.0 * i, w);
        Canvas->MoveTo(a.X, a.Y);
        Canvas->LineTo(b.X, b.Y);
      }
      break;
    }
    case 11: {
      const int n = static_cast<int>(m / 4);
      if (n < 1) break;
      int s = 1;
      // Each piece crosses from one side to the other and the sign flips, so the next starts where
      // this one ended: (0, 3) to (4, -3), then (4, -3) to (8, 3).
      for (int i = 0; i < n; i++, s = -s) {
        const TPoint a = along(4.0 * i, 3.0 * s), b = along(4.0 * i + 4, -3.0 * s);
        Canvas->MoveTo(a.X, a.Y);
        Canvas->LineTo(b.X, b.Y);
      }
      break;
    }
    default:
      break;
  }
  const bool descriptor = bs >= 1 && bs <= 3 && FIOPT3 == st_Symbol;
  if (special != 0 || (bs != 0 && FIOPT3 != st_Off)) {
    const TPoint mid = along(std::round(m) / 2, 0);
    // The pen may still be dotted from the bond, which would break up the circle.
    Canvas->Pen()->SetStyle(psSolid);
    if (IsChainMark(special)) TextCentred(Canvas, mid.X, mid.Y, "Ch");
    if (IsRingMark(special)) TextCentred(Canvas, mid.X, mid.Y, "Rn");
    if (descriptor) TextCentred(Canvas, mid.X, mid.Y, bs == 1 ? "E" : (bs == 2 ? "Z" : "?"));
    if (IsCircled(special)) {
      // A clear brush keeps the circle from covering the letters just written.
      Canvas->Brush()->SetStyle(bsClear);
      Canvas->Ellipse(mid.X - 5, mid.Y - 5, mid.X + 6, mid.Y + 6);
    }
  }
}

// Works in unrounded coordinates and branches by type: simple lines, wedge, hatching and zigzag
// return early, then multiple bonds in rings, then the rest. Centers tells which bonds lie in a
// ring and where its centre is; without it nothing is drawn.
void TDrawMolecule::DrawBondWMF(TCanvas* Canvas, uint16_t BondN, const TCenter* Centers, float L) {
  if (!CanvasReady(Canvas) || Centers == nullptr || BondN == 0 || BondN > FBond->NBonds()) return;
  const uint16_t a1 = FBond->AT(BondN, 1), a2 = FBond->AT(BondN, 2);
  const int t = FBond->TB(BondN);
  float X1 = FAtom->RX(a1), Y1 = FAtom->RY(a1), X2 = FAtom->RX(a2), Y2 = FAtom->RY(a2);
  const auto inRing = [&](uint32_t b) { return b <= Centers->MaxIndex() && Centers->CSize(b) != 0; };
  const bool ring = inRing(BondN);
  const float h = HalfLineDistance(BondN, ring, L);
  const float dx = X2 - X1, dy = Y2 - Y1, len = std::hypot(dx, dy);
  // The other bonds at an end atom.
  auto otherBonds = [&](uint16_t atom) {
    // The result follows the neighbour order. A neighbour without a matching bond is skipped,
    // which is why callers check the size as well as NB.
    std::vector<uint16_t> r;
    for (int k = 1; k <= FAtom->NB(atom); k++) {
      const uint16_t nb = FAtom->AC(atom, k);
      for (uint32_t b = 1; b <= FBond->NBonds(); b++) {
        if (b == BondN) continue;
        if ((FBond->AT(b, 1) == atom && FBond->AT(b, 2) == nb) || (FBond->AT(b, 2) == atom && FBond->AT(b, 1) == nb)) {
          r.push_back(static_cast<uint16_t>(b));
          break;
        }
      }
    }
    return r;
  };
  auto sine = [&](uint16_t other) {
    const float c = BondAngleCosine(*this, BondN, other);
    // The absolute value guards the root when rounding pushes c * c slightly above 1.
    return std::sqrt(std::abs(1 - c * c));
  };

  if (t == 1 || t == 6 || t == 8) {
    // Lengthens a chain bond so that it reaches the outer line of a double bond next to it instead
    // of stopping between the two lines. A half distance of 60 at 120 degrees gives 60 / 0.866,
    // about 69 units.
    if (!ring && len > 0) {
      for (int end = 1; end <= 2; end++) {
        const uint16_t atom = end == 1 ? a1 : a2;
        if (FAtom->NB(atom) != 2) continue;
        const auto others = otherBonds(atom);
        if (others.size() != 1) continue;
        const uint16_t o = others[0];
        const int ot = FBond->TB(o);
        if (ot < 2 || ot > 5) continue;
        const float s = sine(o);
        // Nearly straight neighbours are left alone, since dividing by a small sine would stretch
        // the line far past the atom.
        if (s <= 0.3f) continue;
        const float ext = HalfLineDistance(o, inRing(o), L) / s;
        if (end == 1) {
          X1 -= dx / len * ext;
          Y1 -= dy / len * ext;
        } else {
          X2 += dx / len * ext;
          Y2 += dy / len * ext;
        }
      }
    }
    if (t == 1)
      SolidLineWMF(Canvas, X1, Y1, X2, Y2);
    else if (t == 6)
      DottedLineWMF(Canvas, X1, Y1, X2, Y2);
    else
      DashedLineWMF(Canvas, X1, Y1, X2, Y2);
    return;
  }
  if (t == 9) {
    const float b = FSAngle / 120 * L;
    const bool horizontal = std::abs(dx) > std::abs(dy);
    const float bx = horizontal ? 0 : b, by = horizontal ? b : 0;
    const int32_t old = Canvas->Pen()->Width();
    // The thinnest pen, so that the outline does not fatten the wedge.
    Canvas->Pen()->SetWidth(0);
    auto pt = [](float x, float y) { return TPoint{TSimpleMolecule::XRoundForDC(x), TSimpleMolecule::YRoundForDC(y)}; };
    Canvas->Polygon({pt(X1, Y1), pt(X2 + bx, Y2 + by), pt(X2 - bx, Y2 - by)});
    Canvas->Pen()->SetWidth(old);
    return;
  }
  if (t == 10) {
    if (len <= 0) return;
    float s = 127;
    int n = static_cast<int>(len / 127);
    // Short bonds still get five steps: a length of 400 uses a step of 80 instead of 127.
    if (n < 5) {
      n = 5;
      s = len / 5;
    }
    const float ux = dx / len, uy = dy / len;
    for (int i = 0; i <= n; i++) {
      const float px = X1 + ux * i * s, py = Y1 + uy * i * s;
      // The half width grows evenly from zero at the first atom.
      const float half = (i * s / n) * FSAngle * L / 2540 / 4;
      SolidLineWMF(Canvas, px - uy * half, py + ux * half, px + uy * half, py - ux * half);
    }
    return;
  }
  if (t == 11) {
    if (len <= 0) return;
    const float q = FSor * 2540 / 2;
    int n = static_cast<int>(len / q);
    if (n == 0)
      n = 2;
    else if (n % 2 == 1)
      n++;
    // Too short for a full step: still draw one zigzag piece so the bond does not vanish.
    if (n < 4) n = 4;
    const float a = len / n;
    const float ux = dx / len, uy = dy / len;
    auto pt = [&](float d, float off) { return std::pair<float, float>{X1 + ux * d - uy * off, Y1 + uy * d + ux * off}; };
    float sign = 1;
    std::pair<float, float> first{}, last{};
    for (int j = 1; j <= n / 2 - 1; j++, sign = -sign) {
      // Pieces run from a to 3a, 3a to 5a and so on, alternating sides; the two closing lines
      // cover the first and last step a.
      const auto p = pt(j * 2 * a - a, sign * a), e = pt((j + 1) * 2 * a - a, -sign * a);
      if (j == 1) first = p;
      last = e;
      SolidLineWMF(Canvas, p.first, p.second, e.first, e.second);
    }
    SolidLineWMF(Canvas, X1, Y1, first.first, first.second);
    SolidLineWMF(Canvas, last.first, last.second, X2, Y2);
    return;
  }
  if (t < 2 || t > 7 || len <= 0) return;
  // The second line is the bond scaled towards the ring centre by f, which leaves it parallel and
  // shorter, inside the ring.
  if (ring && t != 3 && t != 6) {
    if (t == 5)
      DashedLineWMF(Canvas, X1, Y1, X2, Y2);
    else
      SolidLineWMF(Canvas, X1, Y1, X2, Y2);
    const float cx = Centers->CenterX(BondN), cy = Centers->CenterY(BondN);
    const float w = FCenterRatio;
    float f;
    // A positive ratio is a percentage: 20 gives f = 0.8. A negative one is an absolute distance:
    // -0.02 is 101.6 units, and with the centre 1016 away f becomes 0.9.
    if (w > 0) {
      f = 1 - w / 100;
    } else {
      f = std::abs(w) * 2 * 2540;
      if (w < 0) {
        const float d = std::abs(PointLineDistance(cx, cy, X1, Y1, X2, Y2));
        f = d > 0 ? 1 - f / d : 0.5f;
      }
    }
    const float r1 = std::hypot(X1 - cx, Y1 - cy);
    if (r1 > 0) {
      // Keeps the gap, measured at the first atom towards the centre, between the two distance
      // limits.
      const float gap = r1 * (1 - f);
      if (gap < FMinLineDistance * 2540) f = 1 - FMinLineDistance * 2540 / r1;
      if (gap > FMaxLineDistance * 2540) f = 1 - FMaxLineDistance * 2540 / r1;
    }
    if (f < 0.5f) f = 0.5f;
    // Above 1 the second line would fall outside the ring.
    if (f > 1) f = 0.9f;
    const float ix1 = cx + f * (X1 - cx), iy1 = cy + f * (Y1 - cy), ix2 = cx + f * (X2 - cx), iy2 = cy + f * (Y2 - cy);
    if (t == 4 || t == 5)
      DashedLineWMF(Canvas, ix1, iy1, ix2, iy2);
    else
      SolidLineWMF(Canvas, ix1, iy1, ix2, iy2);
    return;
  }
  // Two lines on either side of the axis (and the axis for a triple bond), their ends joined to
  // the neighbouring bonds.
  const float ox = dy * h / len, oy = -dx * h / len;
  // For a bond from (0, 0) to (100, 0) and h = 10, l1 lies at y = -10 and l2 at y = 10.
  TLine l1{X1 + ox, Y1 + oy, X2 + ox, Y2 + oy}, l2{X1 - ox, Y1 - oy, X2 - ox, Y2 - oy}, axis{X1, Y1, X2, Y2};
  for (int end = 1; end <= 2; end++) {
    const uint16_t atom = end == 1 ? a1 : a2;
    const auto others = otherBonds(atom);
    auto setEnd = [end](TLine& l, float x, float y) {
      if (end == 1) {
        l.x1 = x;
        l.y1 = y;
      } else {
        l.x2 = x;
        l.y2 = y;
      }
    };
    auto cut = [&](TLine& l, uint16_t o, float& x, float& y) {
      const uint16_t b1 = FBond->AT(o, 1), b2 = FBond->AT(o, 2);
      LineIntersection(l.x1, l.y1, l.x2, l.y2, FAtom->RX(b1), FAtom->RY(b1), FAtom->RX(b2), FAtom->RY(b2), x, y);
      // An x of 999999 or more is taken as no crossing, and the line keeps its end.
      return x < 999999.0f;
    };
    if (FAtom->NB(atom) == 2 && others.size() == 1) {
      const uint16_t o = others[0];
      if (sine(o) > 0.3f) {
        float x, y;
        if (cut(l1, o, x, y)) setEnd(l1, x, y);
        if (cut(l2, o, x, y)) setEnd(l2, x, y);
        if (cut(axis, o, x, y)) setEnd(axis, x, y);
      }
    } else if (FAtom->NB(atom) == 3) {
      // At a branching atom a neighbour bond trims at most one of the two lines, l1 being tried
      // first. The crossing must lie on the bond itself, give or take 0.01, not on its extension.
      for (uint16_t o : others) {
        if (sine(o) <= 0.3f) continue;
        const uint16_t b1 = FBond->AT(o, 1), b2 = FBond->AT(o, 2);
        const float minx = std::min(FAtom->RX(b1), FAtom->RX(b2)) - 0.01f, maxx = std::max(FAtom->RX(b1), FAtom->RX(b2)) + 0.01f;
        const float miny = std::min(FAtom->RY(b1), FAtom->RY(b2)) - 0.01f, maxy = std::max(FAtom->RY(b1), FAtom->RY(b2)) + 0.01f;
        auto within = [&](float x, float y) { return x >= minx && x <= maxx && y >= miny && y <= maxy; };
        float x, y;
        if (cut(l1, o, x, y) && within(x, y))
          setEnd(l1, x, y);
        else if (cut(l2, o, x, y) && within(x, y))
          setEnd(l2, x, y);
      }
    }
  }
  if (t == 5)
    DashedLineWMF(Canvas, l1.x1, l1.y1, l1.x2, l1.y2);
  else
    SolidLineWMF(Canvas, l1.x1, l1.y1, l1.x2, l1.y2);
  if (t == 4 || t == 5)
    DashedLineWMF(Canvas, l2.x1, l2.y1, l2.x2, l2.y2);
  else
    SolidLineWMF(Canvas, l2.x1, l2.y1, l2.x2, l2.y2);
  if (t == 3) SolidLineWMF(Canvas, axis.x1, axis.y1, axis.x2, axis.y2);
}
