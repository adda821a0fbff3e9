/*
 * Keeps two records of every bond in step while the molecule is edited: the bond table FBond, and
 * the neighbour lists, neighbour counts and current valences in FAtom. Atoms and bonds are
 * numbered from 1, and 0 means none. AddBond and DeleteBond update both records by hand, while
 * DeleteAtom removes the atom's bonds through DeleteBond, renumbers the remaining bond ends and
 * lets DefineConn rebuild the connections. Group and fragment deletion come down to DeleteAtom
 * calls, highest number first, because each deletion shifts the numbers above it. The remaining
 * methods read these tables to split the molecule at a bond, find a bond or choose its free side.
 */
#include "drawing/editedmolecule.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/int32list.h"

namespace {

// Grows R to hold S; the empty rectangle counts as nothing.
void Unite(TRect& R, const TRect& S) {
  // Without these two tests the -32500 fields would enter the minimum and stretch the result far
  // to the upper left.
  if (S == EmptyRepaintRect) return;
  if (R == EmptyRepaintRect) {
    R = S;
    return;
  }
  R.Left = std::min(R.Left, S.Left);
  R.Top = std::min(R.Top, S.Top);
  R.Right = std::max(R.Right, S.Right);
  R.Bottom = std::max(R.Bottom, S.Bottom);
}

int Sign(float v) {
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

}  // namespace

TEditedMolecule::TEditedMolecule() = default;

TEditedMolecule::~TEditedMolecule() = default;

std::unique_ptr<TSimpleMolecule> TEditedMolecule::NewMolecule() const {
  return std::make_unique<TEditedMolecule>();
}

TRect TEditedMolecule::AddAtom(uint16_t ATN, uint16_t AP, float X, float Y) {
  if (FAtom->NAtoms() >= EditedMaxAtoms) return EmptyRepaintRect;
  TSingleAtom a{};
  TAtomArray::AtomZero(a);
  a.NA = static_cast<uint8_t>(ATN);
  a.NV = TAtomArray::ValencyOfAtom(ATN);
  a.RX = X;
  a.RY = Y;
  // Each axis snaps on its own, so a nearly straight bond becomes straight: with AP at (100, 50),
  // a new atom at (101.5, 80) goes to (100, 80). An AP of 0 or beyond the last atom leaves the
  // position as given.
  if (AP != 0 && AP <= FAtom->NAtoms()) {
    if (std::fabs(a.RX - FAtom->RX(AP)) <= 2) a.RX = FAtom->RX(AP);
    if (std::fabs(a.RY - FAtom->RY(AP)) <= 2) a.RY = FAtom->RY(AP);
  }
  FAtom->Append(&a, 1);
  const int x = XRoundForDC(a.RX), y = YRoundForDC(a.RY), f = FFontBoxSize;
  return TRect{x - 3 * f, y - 2 * f, x + 3 * f, y + 2 * f};
}

// Returns before any change when the atoms are equal or out of range. The neighbour list of AT1
// decides whether a bond is raised or created.
TRect TEditedMolecule::AddBond(uint16_t AT1, uint16_t AT2) {
  const uint32_t n = FAtom->NAtoms();
  if (AT1 == AT2 || AT1 == 0 || AT2 == 0 || AT1 > n || AT2 > n) return EmptyRepaintRect;
  bool bonded = false;
  for (int k = 1; k <= FAtom->NB(AT1); ++k)
    if (FAtom->AC(AT1, k) == AT2) bonded = true;
  if (bonded) {
    for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
      const uint16_t a1 = FBond->AT(b, 1), a2 = FBond->AT(b, 2);
      if (!((a1 == AT1 && a2 == AT2) || (a1 == AT2 && a2 == AT1))) continue;
      int t = FBond->TB(b);
      // Type 1 becomes 2 and 2 becomes 3; types 9 to 11 count as 1 and so become 2. Other types
      // stay as they are. One step of order adds one to the valence of both ends.
      if (t != 1 && t != 2 && t != 9 && t != 10 && t != 11) continue;
      if (t >= 9) t = 1;
      FBond->SetTB(b, t + 1);
      FAtom->SetCurrValence(AT1, static_cast<uint8_t>(FAtom->CurrValence(AT1) + 1));
      FAtom->SetCurrValence(AT2, static_cast<uint8_t>(FAtom->CurrValence(AT2) + 1));
    }
  } else {
    // All limits are checked before the first write, so a refused bond leaves the bond table and
    // both neighbour lists untouched.
    if (FAtom->NB(AT1) >= EditedMaxNeighbours || FAtom->NB(AT2) >= EditedMaxNeighbours ||
        FBond->NBonds() >= EditedMaxBonds)
      return EmptyRepaintRect;
    TSingleBond b{};
    TBondArray::BondZero(b);
    b.TB = btSingle;
    b.AT[0] = AT1;
    b.AT[1] = AT2;
    FBond->Append(&b, 1);
    // Runs once for each end, since a bond has to appear in the neighbour lists of both atoms.
    const auto link = [this](uint16_t a, uint16_t other) {
      const int nb = FAtom->NB(a) + 1;
      FAtom->SetNB(a, nb);
      FAtom->SetAC(a, nb, other);
      FAtom->SetCurrValence(a, static_cast<uint8_t>(FAtom->CurrValence(a) + 1));
    };
    link(AT1, AT2);
    link(AT2, AT1);
  }
  const int x1 = XRoundForDC(FAtom->RX(AT1)), y1 = YRoundForDC(FAtom->RY(AT1));
  const int x2 = XRoundForDC(FAtom->RX(AT2)), y2 = YRoundForDC(FAtom->RY(AT2));
  const int f = FFontBoxSize;
  return TRect{std::min(x1, x2) - 3 * f, std::min(y1, y2) - 2 * f, std::max(x1, x2) + 3 * f,
               std::max(y1, y2) + 2 * f};
}

TRect TEditedMolecule::DeleteBond(uint32_t Index) {
  if (Index == 0 || Index > FBond->NBonds()) return EmptyRepaintRect;
  // The ends, the repaint area and the order are read first, because the bond's row is gone once
  // FBond->Delete has run.
  const uint16_t a[2] = {FBond->AT(Index, 1), FBond->AT(Index, 2)};
  const uint32_t n = FAtom->NAtoms();
  TRect r = EmptyRepaintRect;
  if (a[0] >= 1 && a[0] <= n && a[1] >= 1 && a[1] <= n) {
    const int x1 = XRoundForDC(FAtom->RX(a[0])), y1 = YRoundForDC(FAtom->RY(a[0]));
    const int x2 = XRoundForDC(FAtom->RX(a[1])), y2 = YRoundForDC(FAtom->RY(a[1]));
    r = TRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  }
  const int order = TBondArray::GetValence(FBond->TB(Index));
  for (int side = 0; side < 2; ++side) {
    const uint16_t at = a[side], other = a[1 - side];
    if (at == 0 || at > n) continue;
    const int nb = FAtom->NB(at);
    if (nb >= 2) {
      // Closes the gap in the neighbour list by copying the later entries down: removing 7 from 4,
      // 7, 9 leaves 4, 9 and a count of 2. Only the first matching entry is dropped.
      int w = 1;
      bool removed = false;
      for (int k = 1; k <= nb; ++k) {
        const uint16_t x = FAtom->AC(at, k);
        if (x == other && !removed) {
          removed = true;
          continue;
        }
        FAtom->SetAC(at, w++, x);
      }
      if (removed) FAtom->SetNB(at, nb - 1);
    } else {
      FAtom->SetNB(at, 0);
    }
    // The bond's whole order leaves the valence at once, with 0 as the floor.
    FAtom->SetCurrValence(at, static_cast<uint8_t>(std::max(0, FAtom->CurrValence(at) - order)));
  }
  FBond->Delete(Index, 1);
  return r;
}

TRect TEditedMolecule::DeleteAtom(uint32_t Index) {
  if (Index == 0 || Index > FAtom->NAtoms()) return EmptyRepaintRect;
  const int x = XRoundForDC(FAtom->RX(Index)), y = YRoundForDC(FAtom->RY(Index));
  TRect r{x, y, x, y};
  uint32_t b = 1;
  // After a deletion b stays put, because the next bond has moved into that number; advancing
  // would skip it.
  while (b <= FBond->NBonds()) {
    if (FBond->AT(b, 1) == Index || FBond->AT(b, 2) == Index)
      Unite(r, DeleteBond(b));
    else
      ++b;
  }
  FAtom->Delete(Index, 1);
  // Atoms above Index have moved down by one, so bond ends must follow: after atom 6 is deleted, a
  // bond 5-8 becomes 5-7. The neighbour lists still hold old numbers until DefineConn rebuilds
  // them from these bonds.
  for (uint32_t k = 1; k <= FBond->NBonds(); ++k)
    for (int e = 1; e <= 2; ++e)
      if (FBond->AT(k, e) > Index) FBond->SetAT(k, e, static_cast<uint16_t>(FBond->AT(k, e) - 1));
  DefineConn();
  return r;
}

void TEditedMolecule::DeleteGroup(const TListar& ListA) {
  std::vector<uint16_t> atoms;
  // The last cell always ends the list, whatever it holds.
  for (uint32_t i = 1; i < ListA.MaxIndex(); ++i) {
    const uint16_t a = ListA.Data(i);
    if (a == 0) break;
    atoms.push_back(a);
  }
  // Descending order keeps the waiting numbers valid. With 3 and 7 listed, deleting 3 first would
  // turn atom 7 into 6. Each atom should be listed once.
  std::sort(atoms.begin(), atoms.end(), std::greater<>());
  for (uint16_t a : atoms) DeleteAtom(a);
}

void TEditedMolecule::DeleteFragment(uint16_t ATT) {
  if (ATT == 0 || ATT > FAtom->NAtoms()) return;
  TListar list(FAtom->NAtoms());
  uint16_t n = 0;
  bool test = false;
  MakeFragment(n, list, ATT, 0, test);
  std::vector<uint16_t> atoms;
  for (uint32_t i = 1; i <= n; ++i) atoms.push_back(list.Data(i));
  std::sort(atoms.begin(), atoms.end(), std::greater<>());
  for (uint16_t a : atoms) DeleteAtom(a);
}

// Collects the side of the first bond atom and, if AN is not there, replaces it with the side of
// the second. For an invalid BS, N and ToAtomConnected are 0 and List is left alone.
void TEditedMolecule::MakeGroup(uint16_t& N, uint16_t& ToAtomConnected, uint16_t& ToBondConnected,
                                TListar& List, uint16_t BS, uint16_t AN) {
  N = 0;
  ToAtomConnected = 0;
  ToBondConnected = BS;
  if (BS == 0 || BS > FBond->NBonds()) return;
  const uint32_t n = FAtom->NAtoms();
  if (List.MaxIndex() < n) List.ReDim(n);
  const uint16_t a1 = FBond->AT(BS, 1), a2 = FBond->AT(BS, 2);
  bool test = false;
  MakeFragment(N, List, a1, a2, test);
  ToAtomConnected = a2;
  bool found = false;
  for (uint32_t i = 1; i <= N; ++i)
    if (List.Data(i) == AN) found = true;
  if (!found) {
    MakeFragment(N, List, a2, a1, test);
    ToAtomConnected = a1;
  }
  // Clears the cells left from a longer earlier list, so that a reader such as DeleteGroup, which
  // stops at the first 0, finds the right end.
  for (uint32_t i = N + 1u; i <= n; ++i) List.PutData(i, 0);
}

// Each further neighbour of the two bond atoms votes by the sign of a cross product for the side
// it lies on, and the normal points away from the majority. For a bond from (0, 0) to (10, 0) with
// one neighbour at (0, 5), the result is (0, -1). A tie takes the fixed side (-uy, ux), and
// coinciding atoms give a zero vector.
void TEditedMolecule::BondUnitVector(uint16_t BN, float& Xv, float& Yv) const {
  const uint16_t a1 = FBond->AT(BN, 1), a2 = FBond->AT(BN, 2);
  float ux = FAtom->RX(a1) - FAtom->RX(a2), uy = FAtom->RY(a1) - FAtom->RY(a2);
  const float len = std::sqrt(ux * ux + uy * uy);
  if (len > 0) {
    ux /= len;
    uy /= len;
  }
  int sum = 0;
  const auto side = [&](uint16_t at, uint16_t other) {
    for (int k = 1; k <= FAtom->NB(at); ++k) {
      const uint16_t x = FAtom->AC(at, k);
      if (x == other) continue;
      const float dx = FAtom->RX(x) - FAtom->RX(at), dy = FAtom->RY(x) - FAtom->RY(at);
      sum += Sign(dx * uy - dy * ux);
    }
  };
  side(a1, a2);
  side(a2, a1);
  const int r = sum == 0 ? 1 : Sign(static_cast<float>(sum));
  Xv = -uy * static_cast<float>(r);
  Yv = ux * static_cast<float>(r);
}

void TEditedMolecule::BondType(uint16_t AT1, uint16_t AT2, uint16_t& BT, uint16_t& K) const {
  BT = 0;
  K = 0;
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    const uint16_t a1 = FBond->AT(b, 1), a2 = FBond->AT(b, 2);
    if ((a1 == AT1 && a2 == AT2) || (a1 == AT2 && a2 == AT1)) {
      BT = FBond->TB(b);
      K = static_cast<uint16_t>(b);
      return;
    }
  }
}

void TEditedMolecule::ClearMolecule() {
  MoleculeZero();
}

int TEditedMolecule::DeleteUnconnected() {
  int deleted = 0;
  uint32_t i = 1;
  // The index advances only past atoms that are kept, as a deletion brings the next atom to number
  // i.
  while (i <= FAtom->NAtoms()) {
    if (FAtom->NB(i) == 0) {
      DeleteAtom(i);
      ++deleted;
    } else {
      ++i;
    }
  }
  return deleted;
}
