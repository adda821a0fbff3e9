// Brackets around repeating or grouped parts of a structure, and the arrow primitive.
#include <algorithm>
#include <cmath>

#include "drawing/drawmolecule.h"
#include "platform/graphics/graphics.h"
#include "platform/rtl/sysutils.h"

// The bracket positions worked out here are stored back into FBrackets, and InvertBracket relies
// on them. BrackNo counts from 1; a number outside the array, a null canvas or a first atom of 0
// draws nothing.
void TDrawMolecule::DrawBracket(int BrackNo, TCanvas* Canvas) {
  if (Canvas == nullptr || BrackNo < 1 || static_cast<uint32_t>(BrackNo) > FBrackets->MaxIndex()) return;
  const uint32_t na = FAtom->NAtoms();
  TSingleBracket br = FBrackets->Data(BrackNo);
  const uint16_t s1 = br.BOND1[0], s2 = br.BOND2[0];
  // s2 may be 0, which means a bracket with one crossing only; s1 may not, since the fragment walk
  // starts from it.
  if (s1 == 0 || s1 > na || s2 > na) return;
  TListar list(WorkListSize);
  std::vector<uint16_t> atoms;
  uint16_t n = 0;
  bool test = false;
  MakeFragment(n, list, s1, 0, test);
  for (uint16_t k = 1; k <= n; k++) atoms.push_back(list.GetData(k));
  // When both ends lie in one fragment its atoms are already listed. Only a separate fragment
  // needs a second walk, and the box then spans both.
  if (s2 != 0 && std::find(atoms.begin(), atoms.end(), s2) == atoms.end()) {
    MakeFragment(n, list, s2, 0, test);
    for (uint16_t k = 1; k <= n; k++) atoms.push_back(list.GetData(k));
  }
  if (atoms.empty()) return;
  int top = YRoundForDC(FAtom->RY(atoms[0])), bottom = top, left = XRoundForDC(FAtom->RX(atoms[0])), right = left;
  for (uint16_t a : atoms) {
    top = std::min(top, YRoundForDC(FAtom->RY(a)));
    bottom = std::max(bottom, YRoundForDC(FAtom->RY(a)));
    left = std::min(left, XRoundForDC(FAtom->RX(a)));
    right = std::max(right, XRoundForDC(FAtom->RX(a)));
  }
  // A bond with two valid atoms is crossed at its midpoint, so ends at x 10 and 40 give 25.
  // Without a valid second atom the point is the first atom itself and the side counts as open.
  auto crossing = [&](const uint16_t (&b)[2], bool& open, int& x, int& y) {
    float px = FAtom->RX(b[0]), py = FAtom->RY(b[0]);
    open = b[1] == 0 || b[1] > na;
    if (!open) {
      px = (px + FAtom->RX(b[1])) / 2;
      py = (py + FAtom->RY(b[1])) / 2;
    }
    x = XRoundForDC(px);
    y = YRoundForDC(py);
  };
  bool open1 = true, open2 = true;
  int x1p = 0, y1p = 0, x2p = 0, y2p = 0;
  crossing(br.BOND1, open1, x1p, y1p);
  if (s2 != 0)
    crossing(br.BOND2, open2, x2p, y2p);
  else {
    // With one crossing both points coincide. The tie rule below then makes the first one the
    // right side, and the s2 test keeps a stub off the left.
    x2p = x1p;
    y2p = y1p;
  }
  // The crossing with the larger x is the right one (ties: the first).
  const bool firstRight = x1p >= x2p;
  const int xR = firstRight ? x1p : x2p, yR = firstRight ? y1p : y2p, xL = firstRight ? x2p : x1p,
            yL = firstRight ? y2p : y1p;
  const bool openR = firstRight ? open1 : open2, openL = firstRight ? open2 : open1;
  const int b = static_cast<int>(std::lround(AverageBondLength()));
  const int a = Canvas->TextHeight("A") / 2;
  top -= a;
  bottom += a;
  int xl = left, xr = right;
  // Polymer brackets stand at the crossings, others around the box of the atoms. An open side gets
  // a stub one bond long that ends in a star.
  if (TBracketArray::GetBracketIsPolymer(br.BTYPE)) {
    xl = xL;
    xr = xR;
    if (openL && s2 != 0) {
      Canvas->MoveTo(xL, yL);
      Canvas->LineTo(xL - b, yL);
      Canvas->TextOut(xL - b, yL - a, "*");
    }
    if (openR) {
      Canvas->MoveTo(xR, yR);
      Canvas->LineTo(xR + b, yR);
      Canvas->TextOut(xR + b, yR - a, "*");
    }
  }
  // With b = 30, m is 6: the left bracket stands 24 outside xl and its ticks reach back to 18
  // outside, mirrored on the right.
  const int m = b / 5;
  const int bx1 = xl - b + m, bx2 = xr + b - m;
  br.YMin = top;
  br.YMax = bottom;
  br.X1 = bx1;
  br.X2 = bx2;
  br.DeltaX = m;
  FBrackets->SetData(BrackNo, br);
  Canvas->Polyline({{bx1 + m, top}, {bx1, top}, {bx1, bottom}, {bx1 + m, bottom}});
  Canvas->Polyline({{bx2 - m, top}, {bx2, top}, {bx2, bottom}, {bx2 - m, bottom}});
  AnsiString label;
  // Type 15 shows the number alone; for type 16 GroupNo is a character code, so 65 shows as A.
  if (br.BTYPE == 2)
    label = TBracketArray::GetBracketAbbreviation(2) + IntToStr(br.GroupNo);
  else if (br.BTYPE == 15)
    label = IntToStr(br.GroupNo);
  else if (br.BTYPE == 16)
    label = AnsiString(1, static_cast<char>(br.GroupNo));
  else
    label = TBracketArray::GetBracketAbbreviation(br.BTYPE);
  if (!label.empty()) Canvas->TextOut(xr + b + a / 2, bottom - a, label);
  const AnsiString conn = br.UTYPE == 2 ? "hh" : (br.UTYPE == 3 ? "eu" : "");
  if (!conn.empty()) Canvas->TextOut(xr + b + a / 2, top, conn);
}

// Touches only the two strips, DeltaX wide, that DrawBracket stored. Inverting is its own reverse,
// so a second call with nothing redrawn in between restores the pixels.
void TDrawMolecule::InvertBracket(int BracketN, HDC MyDC) {
  if (BracketN < 1 || static_cast<uint32_t>(BracketN) > FBrackets->MaxIndex() || MyDC == nullptr) return;
  const TSingleBracket br = FBrackets->Data(BracketN);
  InvertRect(MyDC, TRect{br.X1, br.YMin, br.X1 + br.DeltaX, br.YMax});
  InvertRect(MyDC, TRect{br.X2 - br.DeltaX, br.YMin, br.X2, br.YMax});
}

// The head takes a third of the length and a twelfth to each side: 120 pixels give 40 and 10.
void DrawArrow(TCanvas* Canvas, int X1, int Y1, int X2, int Y2, int PenWidth) {
  const double L = std::hypot(X2 - X1, Y2 - Y1);
  DrawArrowLine(Canvas, X1, Y1, X2, Y2, PenWidth, std::round(L / 3), std::round(L / 12));
}

void DrawArrowLine(TCanvas* Canvas, double X1, double Y1, double X2, double Y2, double PenWidth, double HeadLength,
                   double HeadHalfWidth) {
  if (Canvas == nullptr) return;
  // A negative PenWidth leaves the pen as the caller set it.
  if (PenWidth >= 0) Canvas->Pen()->SetWidth(static_cast<int32_t>(std::lround(PenWidth)));
  auto ri = [](double v) { return static_cast<int32_t>(std::lround(v)); };
  Canvas->MoveTo(ri(X1), ri(Y1));
  Canvas->LineTo(ri(X2), ri(Y2));
  double qx, qy, cx1, cy1, cx2, cy2;
  // The head follows the slope only when the ends are more than 8 apart in x, which also keeps len
  // and the divisor inside atan away from zero.
  if (std::abs(X2 - X1) > 8) {
    const double len = std::hypot(X2 - X1, Y2 - Y1);
    qx = std::round(X2 + (X1 - X2) / len * HeadLength);
    qy = std::round(Y2 + (Y1 - Y2) / len * HeadLength);
    if (Y1 == Y2) {
      cx1 = cx2 = qx;
      cy1 = qy + HeadHalfWidth;
      cy2 = qy - HeadHalfWidth;
    } else {
      const double t = std::atan((Y2 - Y1) / (X2 - X1));
      cx1 = qx + HeadHalfWidth * std::sin(t);
      cy1 = qy - HeadHalfWidth * std::cos(t);
      cx2 = qx - HeadHalfWidth * std::sin(t);
      cy2 = qy + HeadHalfWidth * std::cos(t);
    }
  } else {
    qx = X2;
    qy = Y1 <= Y2 - HeadLength ? Y2 - HeadLength : Y2 + HeadLength;
    cx1 = qx + HeadHalfWidth;
    cx2 = qx - HeadHalfWidth;
    cy1 = cy2 = qy;
  }
  Canvas->Polygon({{ri(X2), ri(Y2)}, {ri(cx1), ri(cy1)}, {ri(cx2), ri(cy2)}});
}
