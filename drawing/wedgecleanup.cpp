#include "drawing/wedgecleanup.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "drawing/overlaps.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "molecule/simplemolecule.h"

namespace {

constexpr int KeyAtomLimit = 10000;

bool IsWedge(uint8_t tb) {
  return tb == btWedgeUp || tb == btWedgeDown;
}

// The standard InChIKey, which differs whenever the stereo meaning differs; empty when none can
// be had (no library, a structure the library refuses, too many atoms). The structure-code form
// that stands in for a missing key ignores stereo, so it cannot judge a wedge change.
AnsiString StereoKey(const TSimpleMolecule& Mol) {
  int heavy = 0;
  for (uint32_t i = 1; i <= Mol.FAtom->NAtoms(); ++i)
    if (Mol.FAtom->NA(i) != 1) ++heavy;
  if (heavy > KeyAtomLimit) return {};
  AnsiString key;
  try {
    if (LoadInChILibrary()) GetInChIKey(Mol, key, false);
  } catch (...) {
    key.clear();
  }
  return key;
}

// Whether an InChIKey's second block is the hash of no layers at all (no charge, stereo or
// isotope layer).
bool SkeletonOnly(const AnsiString& Key) {
  return Key.size() == InChIKeyLength && Key.compare(15, 8, "UHFFFAOY") == 0;
}

uint16_t Partner(const TBondArray& bonds, uint32_t b, uint16_t a) {
  return bonds.AT(b, 1) == a ? bonds.AT(b, 2) : bonds.AT(b, 1);
}

// Makes bond To start at atom A with wedge type Type; bond From becomes single.
void MoveWedge(TBondArray& bonds, uint32_t From, uint32_t To, uint16_t A, uint8_t Type) {
  if (bonds.AT(To, 1) != A) {
    const uint16_t other = bonds.AT(To, 1);
    bonds.SetAT(To, 1, A);
    bonds.SetAT(To, 2, other);
  }
  bonds.SetTB(To, Type);
  bonds.SetTB(From, btSingle);
}

uint8_t OtherWedge(uint8_t tb) {
  return tb == btWedgeUp ? btWedgeDown : btWedgeUp;
}

// One pass of wedge moves; true when a bond changed.
bool MoveWedgesOnce(TSimpleMolecule& Mol, const TBondConnection& bk) {
  TBondArray& bonds = *Mol.FBond;
  const TAtomArray& atoms = *Mol.FAtom;
  bool changed = false;
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b) {
    const uint8_t tb = bonds.TB(b);
    if (!IsWedge(tb)) continue;
    const uint16_t a = bonds.AT(b, 1);
    if (a == 0 || a > atoms.NAtoms()) continue;
    const int nb = bk.NB(a);
    bool plain = true;
    int wedges = 0;
    uint32_t toHydrogen = 0;
    for (int k = 1; k <= nb; ++k) {
      const uint32_t x = bk.BN(a, k);
      const uint8_t t = bonds.TB(x);
      if (t != btSingle && !IsWedge(t)) {
        plain = false;
        break;
      }
      if (IsWedge(t)) ++wedges;
      const uint16_t p = Partner(bonds, x, a);
      if (p >= 1 && p <= atoms.NAtoms() && atoms.NA(p) == 1) toHydrogen = x;
    }
    if (!plain || wedges != 1) continue;
    const bool hydrogenElsewhere = toHydrogen != 0 && toHydrogen != b;
    if (nb == 4 && hydrogenElsewhere) {
      MoveWedge(bonds, b, toHydrogen, a, OtherWedge(tb));
      changed = true;
    } else if (nb == 3 && atoms.NA(a) == 6 && bonds.DB(b) >= 5) {
      if (hydrogenElsewhere) {
        MoveWedge(bonds, b, toHydrogen, a, OtherWedge(tb));
        changed = true;
        continue;
      }
      for (int k = 1; k <= nb; ++k) {
        const uint32_t x = bk.BN(a, k);
        if (bonds.DB(x) < 2) {
          MoveWedge(bonds, b, x, a, tb);
          changed = true;
          break;
        }
      }
    }
  }
  return changed;
}

}  // namespace

bool CorrectWedgeBonds(TSimpleMolecule& Mol) {
  // Only wedge and wavy bonds are ever changed, so only a structure with one can need undoing.
  bool marked = false;
  for (uint32_t b = 1; b <= Mol.FBond->NBonds() && !marked; ++b)
    marked = IsWedge(Mol.FBond->TB(b)) || Mol.FBond->TB(b) == btWedgeEither;
  std::unique_ptr<TSimpleMolecule> held;
  if (marked) {
    held = Mol.NewMolecule();
    held->MoleculeCopy(&Mol);
  }
  Mol.DetermineFormula();
  Mol.DefineConn();
  Mol.AllAboutCycles();
  const uint32_t n = Mol.FAtom->NAtoms();
  TBondArray& bonds = *Mol.FBond;
  const TAtomArray& atoms = *Mol.FAtom;
  TBondConnection bk(std::max<uint32_t>(n, 1));
  Mol.DefineBondConnection(bk);

  bool changed = false;
  while (MoveWedgesOnce(Mol, bk)) changed = true;
  // The class steps only ever touch wedge and wavy bonds; most structures have none.
  if (!marked) return false;

  // Wedges at centres whose four neighbours fall into at most two classes mean nothing.
  // Classes are compared only: the code lists of the atoms asked about stand for them.
  TTopologyCodes codes(Mol, false);
  const auto cls = [&](uint16_t a) { return &codes.Of(a); };
  bool removedAtNonCentre = false;
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b) {
    if (!IsWedge(bonds.TB(b))) continue;
    const uint16_t a = bonds.AT(b, 1);
    if (a == 0 || a > n || atoms.NB(a) != 4) continue;
    std::vector<const std::vector<int32_t>*> seen;
    for (int k = 1; k <= 4; ++k) {
      const std::vector<int32_t>* c = cls(atoms.AC(a, k));
      if (std::none_of(seen.begin(), seen.end(), [c](const std::vector<int32_t>* x) { return *x == *c; }))
        seen.push_back(c);
    }
    if (seen.size() > 2) continue;
    bonds.SetTB(b, btSingle);
    removedAtNonCentre = changed = true;
  }

  // Wavy bonds stay only at the ends of double bonds that can be E or Z.
  std::vector<bool> stereoEnd(n + 1, false);
  std::vector<uint32_t> wavy;
  const auto qualifies = [&](uint16_t e, uint32_t b) {
    const int nb = atoms.NB(e);
    if (nb != 2 && nb != 3) return false;
    for (int k = 1; k <= bk.NB(e); ++k) {
      const uint32_t x = bk.BN(e, k);
      if (x != b && (bonds.TB(x) == btDouble || bonds.TB(x) == btTriple)) return false;
    }
    if (nb == 3) {
      const uint16_t partner = Partner(bonds, b, e);
      std::vector<const std::vector<int32_t>*> others;
      for (int k = 1; k <= nb; ++k)
        if (atoms.AC(e, k) != partner) others.push_back(cls(atoms.AC(e, k)));
      if (others.size() != 2 || *others[0] == *others[1]) return false;
    }
    return true;
  };
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b) {
    if (bonds.TB(b) != btDouble || bonds.DB(b) >= 2) continue;
    const uint16_t e1 = bonds.AT(b, 1), e2 = bonds.AT(b, 2);
    if (e1 == 0 || e1 > n || e2 == 0 || e2 > n) continue;
    if (qualifies(e1, b) && qualifies(e2, b)) {
      stereoEnd[e1] = stereoEnd[e2] = true;
      continue;
    }
    for (uint16_t e : {e1, e2})
      for (int k = 1; k <= bk.NB(e); ++k)
        if (bonds.TB(bk.BN(e, k)) == btWedgeEither) wavy.push_back(bk.BN(e, k));
  }
  for (uint32_t b : wavy) {
    if (bonds.TB(b) != btWedgeEither || stereoEnd[bonds.AT(b, 1)] || stereoEnd[bonds.AT(b, 2)]) continue;
    bonds.SetTB(b, btSingle);
    changed = true;
  }
  if (!changed) return false;
  // Wedges taken from atoms that are no centres keep the changes whatever the keys say.
  if (removedAtNonCentre) return true;

  // The key of the untouched structure is that of the held copy. A key that cannot be had never
  // counts as unchanged. The untouched structure differs only in the marks taken away, and marks
  // can only make stereo unknown: when the changed structure's key has no layer beyond the
  // skeleton, the untouched one's is the same.
  const AnsiString after = StereoKey(Mol);
  if (after.empty() || (!SkeletonOnly(after) && StereoKey(*held) != after)) {
    Mol.MoleculeCopy(held.get());
    return false;
  }
  return true;
}
