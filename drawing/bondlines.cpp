// Line primitives of the drawable molecule: snapped straight lines, pixel-dotted lines, the
// metafile lines with physical widths, and the rubber-band bonds of the editor.
#include <cmath>

#include "drawing/canvasstate.h"
#include "drawing/drawmolecule.h"
#include "drawing/drawprimitives.h"
#include "platform/graphics/graphics.h"

// Turns molecule coordinates into device lines for the bond drawers, in plain, pixel-dotted,
// physical-width and inverting forms. Solid lines, thin dotted ones and the rubber band go through
// one routine that snaps nearly straight lines, while thick dots and dashes are built from
// ellipses and polygons. Colour comes from the caller, and a routine that changes pen width or
// style puts it back. The cosine helper draws nothing; it feeds the joining of bond ends in
// metafiles.
int StraightLineEnds(float X1, float Y1, float X2, float Y2, int& x1, int& y1, int& x2, int& y2) {
  x1 = TSimpleMolecule::XRoundForDC(X1);
  y1 = TSimpleMolecule::YRoundForDC(Y1);
  x2 = TSimpleMolecule::XRoundForDC(X2);
  y2 = TSimpleMolecule::YRoundForDC(Y2);
  // A drift of one pixel over a long line would show as a step, so the second end moves onto the
  // first: (10, 10) to (11, 30) becomes (10, 10) to (10, 30).
  if (std::abs(x2 - x1) == 1 && std::abs(y2 - y1) > 5) {
    x2 = x1;
    return 1;
  }
  if (std::abs(y2 - y1) == 1 && std::abs(x2 - x1) > 5) {
    y2 = y1;
    return 2;
  }
  return 0;
}

int DrawStraightLine(const TDrawMolecule& /*Mol*/, TCanvas* Canvas, float X1, float Y1, float X2, float Y2) {
  if (!CanvasReady(Canvas)) return 0;
  int x1, y1, x2, y2;
  const int result = StraightLineEnds(X1, Y1, X2, Y2, x1, y1, x2, y2);
  Canvas->MoveTo(x1, y1);
  Canvas->LineTo(x2, y2);
  return result;
}

void DrawPixelDottedLine(const TDrawMolecule& /*Mol*/, TCanvas* Canvas, float X1, float Y1, float X2, float Y2) {
  if (!CanvasReady(Canvas)) return;
  const double x1 = TSimpleMolecule::XRoundForDC(X1), y1 = TSimpleMolecule::YRoundForDC(Y1);
  const double x2 = TSimpleMolecule::XRoundForDC(X2), y2 = TSimpleMolecule::YRoundForDC(Y2);
  double dx = x2 - x1, dy = y2 - y1;
  // Also covers coinciding ends, whose zero length must not reach the division below.
  if (std::abs(dx) <= 1e-7) {
    dx = 0;
    dy = dy >= 0 ? 1 : -1;
  } else {
    const double len = std::hypot(dx, dy);
    dx /= len;
    dy /= len;
  }
  const TColor pen = Canvas->Pen()->Color(), brush = Canvas->Brush()->Color();
  double x = x1, y = y1;
  for (int i = 0; i < 100000; i++) {
    if (std::abs(x - x2) <= 1 && std::abs(y - y2) <= 1) break;
    // One pixel in the pen colour, then two in the brush colour, which overwrite what was there.
    Canvas->SetPixels(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), i % 3 == 0 ? pen : brush);
    x += dx;
    y += dy;
  }
}

float BondAngleCosine(const TSimpleMolecule& Mol, int BondA, int BondB) {
  const auto& A = *Mol.FAtom;
  const auto& B = *Mol.FBond;
  const float ax = A.RX(B.AT(BondA, 2)) - A.RX(B.AT(BondA, 1)), ay = A.RY(B.AT(BondA, 2)) - A.RY(B.AT(BondA, 1));
  const float bx = A.RX(B.AT(BondB, 2)) - A.RX(B.AT(BondB, 1)), by = A.RY(B.AT(BondB, 2)) - A.RY(B.AT(BondB, 1));
  const float la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  // A bond without length counts as perpendicular: cosine 0, so callers get a sine of 1.
  if (la == 0 || lb == 0) return 0;
  return (ax * bx + ay * by) / (la * lb);
}

void TDrawMolecule::SolidLineWMF(TCanvas* Canvas, float X1, float Y1, float X2, float Y2) {
  // One end beyond the limit drops the whole line; nothing is clipped.
  if (std::abs(X1) > 32000 || std::abs(Y1) > 32000 || std::abs(X2) > 32000 || std::abs(Y2) > 32000) return;
  const int32_t old = Canvas->Pen()->Width();
  Canvas->Pen()->SetWidth(static_cast<int32_t>(std::lround(FLineWidth * 2540)));
  DrawStraightLine(*this, Canvas, X1, Y1, X2, Y2);
  Canvas->Pen()->SetWidth(old);
}

void TDrawMolecule::DottedLineWMF(TCanvas* Canvas, float X1, float Y1, float X2, float Y2) {
  const float r = FLineWidth * 2540 + 1;
  // Dots this small are left to the pen's own dotted style.
  if (r < 3) {
    const TPenStyle old = Canvas->Pen()->Style();
    Canvas->Pen()->SetStyle(psDot);
    DrawStraightLine(*this, Canvas, X1, Y1, X2, Y2);
    Canvas->Pen()->SetStyle(old);
    return;
  }
  const float len = std::hypot(X2 - X1, Y2 - Y1);
  if (len < 1e-6f) return;
  const float ux = (X2 - X1) / len, uy = (Y2 - Y1) / len;
  float x = X1, y = Y1;
  while (std::abs(x - X2) > r || std::abs(y - Y2) > r) {
    Canvas->Ellipse(static_cast<int>(std::lround(x - r)), static_cast<int>(std::lround(y - r)),
                    static_cast<int>(std::lround(x + r)), static_cast<int>(std::lround(y + r)));
    // Centres are four radii apart, leaving a gap as wide as a dot. Such a step can jump over the
    // end, hence the second test on the distance covered.
    x += 4 * r * ux;
    y += 4 * r * uy;
    if ((x - X1) * ux + (y - Y1) * uy > len + r) break;
  }
}

void TDrawMolecule::DashedLineWMF(TCanvas* Canvas, float X1, float Y1, float X2, float Y2) {
  const float p = FLineWidth * 2540 / 2 + 1;
  const float len = std::hypot(X2 - X1, Y2 - Y1);
  if (len < 1e-6f) return;
  const float ux = (X2 - X1) / len, uy = (Y2 - Y1) / len;
  const float nx = -uy * p, ny = ux * p;
  auto pt = [](float x, float y) { return TPoint{static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))}; };
  auto dot = [&](float x, float y) {
    Canvas->Ellipse(static_cast<int>(std::lround(x - p)), static_cast<int>(std::lround(y - p)),
                    static_cast<int>(std::lround(x + p)), static_cast<int>(std::lround(y + p)));
  };
  // Each period of 8p holds a bar of 3p with a round cap of radius p at both ends, so about 5p is
  // inked and 3p stays open.
  for (float t = 0; t <= len; t += 8 * p) {
    const float sx = X1 + ux * t, sy = Y1 + uy * t;
    const float ex = sx + ux * 3 * p, ey = sy + uy * 3 * p;
    if (!(std::abs(ex - X2) > p || std::abs(ey - Y2) > p)) break;
    if (t + 3 * p > len + p) break;
    Canvas->Polygon({pt(sx + nx, sy + ny), pt(ex + nx, ey + ny), pt(ex - nx, ey - ny), pt(sx - nx, sy - ny)});
    dot(sx, sy);
    dot(ex, ey);
  }
}

void TDrawMolecule::XORDraw(TCanvas* Canvas, uint16_t BN, const TListar* List) {
  if (BN == 0 || !CanvasReady(Canvas)) return;
  TPen saved;
  saved.Assign(*Canvas->Pen());
  try {
    // In this mode drawing the same lines again restores the picture, so a repeated call erases
    // the rubber band.
    Canvas->Pen()->SetMode(pmNotXor);
    Canvas->Pen()->SetWidth(2);
    Canvas->Pen()->SetColor(static_cast<TColor>(GetNearestColor(Canvas->Handle(), RGB(127, 127, 127))));
    for (uint16_t k = 1; k <= BN; k++) {
      // BN counts entries of List, or without a list simply bonds 1 to BN. Numbers outside the
      // bond table are skipped.
      const uint32_t b = List != nullptr ? List->GetData(k) : k;
      if (b == 0 || b > FBond->NBonds()) continue;
      const uint16_t a1 = FBond->AT(b, 1), a2 = FBond->AT(b, 2);
      DrawStraightLine(*this, Canvas, FAtom->RX(a1), FAtom->RY(a1), FAtom->RX(a2), FAtom->RY(a2));
    }
  } catch (...) {
    Canvas->Pen()->Assign(saved);
    throw;
  }
  Canvas->Pen()->Assign(saved);
}
