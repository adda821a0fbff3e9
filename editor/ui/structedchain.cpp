// The zig-zag carbon chain dragged out of an atom: its bond count follows the distance to the
// mouse, its axis snaps to 30 degrees, its bends lie on the mouse's side of the axis.
#include <cmath>
#include <vector>

#include "editor/ui/structed.h"
#include "editor/ui/structeddrag.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

struct TChainShape {
  int N = -1;  // bonds
  int J = 0;   // axis index: the axis points 30 J degrees from A towards the mouse
  bool Side = false;
  bool operator==(const TChainShape&) const = default;
};

// The chain for the mouse at (Mx, My) from the start atom at (Ax, Ay); Step is the chain's advance
// per bond along the axis.
TChainShape ShapeFor(double Ax, double Ay, double Mx, double My, double Step) {
  const double dx = Ax - Mx, dy = Ay - My, rho = std::hypot(dx, dy);
  TChainShape shape;
  shape.N = static_cast<int>(std::nearbyint(rho / Step));
  const double c = rho > 0 ? dx / rho : 1, s = rho > 0 ? dy / rho : 0;
  double t;
  if (c <= -0.9999)
    t = s >= 0 ? 1e9 : -1e9;
  else
    t = s / (c + 1);
  const double theta = std::atan(t) * 360 / M_PI;
  shape.J = static_cast<int>(std::nearbyint(theta / 30));
  shape.Side = theta >= 30.0 * shape.J;
  return shape;
}

// The chain atoms P_1 .. P_N after the start (Ax, Ay), bonds of length H; Standard is the left
// button's 120-degree zig-zag, else the compressed 60-degree one.
std::vector<std::pair<double, double>> ChainPoints(double Ax, double Ay, double H, bool Standard,
                                                   const TChainShape& Shape) {
  const double phi = 30.0 * Shape.J * M_PI / 180, cp = std::cos(phi), sp = std::sin(phi);
  const double sqrt3 = std::sqrt(3.0);
  std::vector<std::pair<double, double>> points;
  for (int k = 1; k <= Shape.N; k++) {
    const double along = Standard ? sqrt3 * k * H / 2 : k * H / 2;
    double across = k % 2 == 0 ? 0 : (Standard ? H / 2 : sqrt3 * H / 2);
    if (!Shape.Side) across = -across;
    points.emplace_back(Ax - (along * cp - across * sp), Ay - (along * sp + across * cp));
  }
  return points;
}

}  // namespace

void TEditStructure::DrawChain(TSelection& Sel) {
  TAtomArray& atoms = *FMolecule->FAtom;
  if (atoms.NAtoms() >= static_cast<uint32_t>(EditedMaxAtoms) ||
      FMolecule->FBond->NBonds() >= static_cast<uint32_t>(EditedMaxBonds))
    return;
  bool created = false;
  if (Sel.CHA1 == 0) {
    float x, y;
    TSimpleMolecule::FromScreenToInternal(Sel.CurPos1, x, y);
    const TRect r = FMolecule->AddAtom(6, 0, x, y);
    Sel.CHA1 = static_cast<uint16_t>(atoms.NAtoms());
    created = true;
    InvalidateRect(r);
    InvalidateAtom(Sel.CHA1);
    Update();
  }
  const uint16_t A = Sel.CHA1;
  if (A > atoms.NAtoms()) return;
  double h = FirstBondLength(A);
  if (!(h > 0)) h = DefaultBondLength;  // a bond of length 0 gives no scale
  const bool standard = Sel.MouseButton1 == 1;
  const double step = standard ? std::sqrt(3.0) * h / 2 : h / 2;
  const double ax = atoms.RX(A), ay = atoms.RY(A);
  const TPoint start{TSimpleMolecule::XRoundForDC(atoms.RX(A)), TSimpleMolecule::YRoundForDC(atoms.RY(A))};
  TChainShape drawn;
  {
    TDrag drag(*this, 2079);
    while (drag.Next(Sel.MouseButton1)) {
      const TPoint m = drag.Position();
      const TChainShape shape = ShapeFor(ax, ay, m.X, m.Y, step);
      if (shape == drawn) continue;
      drawn = shape;
      TFeedback feedback;
      feedback.Line.push_back(start);
      for (const auto& [x, y] : ChainPoints(ax, ay, h, standard, drawn))
        feedback.Line.push_back({TSimpleMolecule::XRoundForDC(static_cast<float>(x)),
                                 TSimpleMolecule::YRoundForDC(static_cast<float>(y))});
      SetFeedback(std::move(feedback));
      ExchangeMessage(GetResString(2084) + IntToStr(created ? drawn.N + 1 : drawn.N));
    }
  }
  if (drawn.N > 0) {
    uint16_t previous = A;
    for (const auto& [x, y] : ChainPoints(ax, ay, h, standard, drawn)) {
      if (atoms.NAtoms() >= static_cast<uint32_t>(EditedMaxAtoms)) {
        MessageDlg(GetResString(2081), mtError, {mbOK});
        break;
      }
      if (FMolecule->FBond->NBonds() >= static_cast<uint32_t>(EditedMaxBonds)) {
        MessageDlg(GetResString(2082), mtError, {mbOK});
        break;
      }
      const uint32_t before = atoms.NAtoms();
      FMolecule->AddAtom(6, 0, static_cast<float>(x), static_cast<float>(y));
      const auto next = static_cast<uint16_t>(atoms.NAtoms());
      if (FMolecule->AddBond(previous, next).Left <= -32000) {
        DropAtomsAbove(before);  // the start atom has no room for another neighbour
        break;
      }
      previous = next;
    }
    FMolecule->DefineConn();
    FitWhenOutside();
    Invalidate();
  }
  SetIsModified(true);
}
