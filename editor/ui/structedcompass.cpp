// The drawing compass: n candidate points around an atom, appended to the molecule as atoms of
// element 0 so that the canvas picks them like atoms, and kept in a store while the editor works
// without them.
#include <algorithm>
#include <cmath>

#include "editor/ui/structed.h"

int TEditStructure::CompassPoints() const {
  return std::min<int>(FMolecule->FIOPT15, MaxCompassPoints);
}

bool TEditStructure::CompassPresent() const {
  const auto n = static_cast<uint32_t>(CompassPoints());
  const uint32_t na = FMolecule->FAtom->NAtoms();
  return n > 0 && na > n && FMolecule->FAtom->NA(na - n + 1) == 0;
}

void TEditStructure::SetCompass(bool& TestInstall, uint16_t& CHA) {
  if (CHA == 0 || CHA > FMolecule->FAtom->NAtoms()) {
    TestInstall = false;
    return;
  }
  float radius = FirstBondLength(CHA);
  MakeCompass(CHA, TestInstall, radius);
}

void TEditStructure::MakeCompass(uint16_t CHA, bool& Test, float& BB) {
  Test = false;
  const int n = CompassPoints();
  TAtomArray& atoms = *FMolecule->FAtom;
  if (static_cast<int>(atoms.NAtoms()) >= EditedMaxAtoms - n || n <= 1) return;
  if (CHA == 0 || CHA > atoms.NAtoms()) return;
  const float x = atoms.RX(CHA), y = atoms.RY(CHA);
  for (int k = 0; k < n; k++) {
    TSingleAtom point{};
    TAtomArray::AtomZero(point);
    point.NA = 0;
    const double a = 2 * M_PI * k / n;
    point.RX = x + BB * static_cast<float>(std::cos(a));
    point.RY = y + BB * static_cast<float>(std::sin(a));
    atoms.Append(&point, 1);
  }
  Test = true;
  FCompassShown = false;
  if (InsideBoundaries() || !FMolecule->FIOPT8) {
    DrawCompass(Test);
  } else {
    FitPicture();
    FCompassShown = true;
  }
}

void TEditStructure::DrawCompass(bool& Test) {
  Test = false;
  const uint32_t n = static_cast<uint32_t>(CompassPoints());
  if (n >= FMolecule->FAtom->NAtoms() || !CompassPresent()) return;
  Test = true;
  FCompassShown = !FCompassShown;
  const uint32_t na = FMolecule->FAtom->NAtoms();
  for (uint32_t a = na - n + 1; a <= na; a++) {
    const int32_t x = TSimpleMolecule::XRoundForDC(FMolecule->FAtom->RX(a));
    const int32_t y = TSimpleMolecule::YRoundForDC(FMolecule->FAtom->RY(a));
    InvalidateRect(TRect{x - 1, y - 1, x + 2, y + 2});
  }
}

void TEditStructure::DeleteCompass() {
  if (!CompassPresent()) return;
  const auto n = static_cast<uint32_t>(CompassPoints());
  TAtomArray& atoms = *FMolecule->FAtom;
  // One point at a time from the end: the brackets of the real atoms stay as they are.
  for (uint32_t k = n; k >= 1; k--) {
    FAtomCompass->SetData(k, atoms.Data(atoms.NAtoms()));
    atoms.Delete(atoms.NAtoms(), 1);
  }
}

void TEditStructure::RestoreCompass() {
  const auto n = static_cast<uint32_t>(CompassPoints());
  TAtomArray& atoms = *FMolecule->FAtom;
  if (n == 0 || atoms.NAtoms() == 0 || atoms.NA(atoms.NAtoms()) == 0) return;
  for (uint32_t k = 1; k <= n; k++) {
    const TSingleAtom point = FAtomCompass->Data(k);
    atoms.Append(&point, 1);
  }
}
