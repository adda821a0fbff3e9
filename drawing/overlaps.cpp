#include "drawing/overlaps.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "drawing/editedmolecule.h"
#include "drawing/layoutclashes.h"
#include "molecule/simplemolecule.h"

namespace {

bool ValidBond(const TSimpleMolecule& Mol, int Bond) {
  if (Bond < 1 || static_cast<uint32_t>(Bond) > Mol.FBond->NBonds()) return false;
  const uint32_t n = Mol.FAtom->NAtoms();
  const uint16_t a1 = Mol.FBond->AT(static_cast<uint32_t>(Bond), 1);
  const uint16_t a2 = Mol.FBond->AT(static_cast<uint32_t>(Bond), 2);
  return a1 >= 1 && a1 <= n && a2 >= 1 && a2 <= n;
}

// The atoms reached from From without the step to Excluded.
std::vector<uint16_t> Side(const TSimpleMolecule& Mol, uint16_t From, uint16_t Excluded) {
  TInt32List list;
  uint16_t n = 0;
  bool test = false;
  Mol.MakeFragment(n, list, From, Excluded, test);
  std::vector<uint16_t> atoms;
  atoms.reserve(n);
  for (int k = 0; k < list.Count(); ++k) atoms.push_back(static_cast<uint16_t>(list.AsLongint(k)));
  return atoms;
}

// Reflects Atoms across the line of the bond from A1 to A2.
void Reflect(TAtomArray& atoms, const std::vector<uint16_t>& Atoms, uint16_t A1, uint16_t A2) {
  const double x0 = atoms.RX(A1), y0 = atoms.RY(A1);
  const double bx = atoms.RX(A2) - x0, by = atoms.RY(A2) - y0;
  const double len = std::sqrt(bx * bx + by * by);
  if (len <= 1e-6) return;
  const double ux = bx / len, uy = by / len;
  const double c = ux * ux - uy * uy, s = 2 * ux * uy;
  for (uint16_t a : Atoms) {
    const double dx = atoms.RX(a) - x0, dy = atoms.RY(a) - y0;
    atoms.SetRX(a, static_cast<float>(x0 + dx * c + dy * s));
    atoms.SetRY(a, static_cast<float>(y0 + dx * s - dy * c));
  }
}

// Moves Atoms (the side of A1) by the vector from A2 to A1.
void Stretch(TAtomArray& atoms, const std::vector<uint16_t>& Atoms, uint16_t A1, uint16_t A2) {
  double dx = double{atoms.RX(A1)} - atoms.RX(A2), dy = double{atoms.RY(A1)} - atoms.RY(A2);
  if (dx == 0 && dy == 0) dx = dy = 1;
  for (uint16_t a : Atoms) {
    atoms.SetRX(a, static_cast<float>(atoms.RX(a) + dx));
    atoms.SetRY(a, static_cast<float>(atoms.RY(a) + dy));
  }
}

// The coordinates of every atom, to hold a layout and to return to it.
struct TLayout {
  std::vector<float> x, y;
  void Take(const TAtomArray& atoms) {
    const uint32_t n = atoms.NAtoms();
    x.resize(n + 1);
    y.resize(n + 1);
    for (uint32_t i = 1; i <= n; ++i) {
      x[i] = atoms.RX(i);
      y[i] = atoms.RY(i);
    }
  }
  void Give(TAtomArray& atoms) const {
    for (uint32_t i = 1; i < x.size(); ++i) {
      atoms.SetRX(i, x[i]);
      atoms.SetRY(i, y[i]);
    }
  }
};

// An acyclic bond with the atoms on either side of it (fixed while only coordinates change).
struct TChainBond {
  int bond;
  uint16_t a1, a2;
  std::vector<uint16_t> behind2;  // reflected: reached from atom 2 without atom 1
  std::vector<uint16_t> behind1;  // stretched: reached from atom 1 without atom 2
};

}  // namespace

void MirrorFragmentAtBond(TSimpleMolecule& Mol, int Bond) {
  if (!ValidBond(Mol, Bond)) return;
  const uint16_t a1 = Mol.FBond->AT(static_cast<uint32_t>(Bond), 1);
  const uint16_t a2 = Mol.FBond->AT(static_cast<uint32_t>(Bond), 2);
  const std::vector<uint16_t> side = Side(Mol, a2, a1);
  if (side.size() <= 1) return;
  Reflect(*Mol.FAtom, side, a1, a2);
}

void StretchBondFragment(TSimpleMolecule& Mol, int Bond) {
  if (!ValidBond(Mol, Bond)) return;
  const uint16_t a1 = Mol.FBond->AT(static_cast<uint32_t>(Bond), 1);
  const uint16_t a2 = Mol.FBond->AT(static_cast<uint32_t>(Bond), 2);
  Stretch(*Mol.FAtom, Side(Mol, a1, a2), a1, a2);
}

void DefineTopologyClasses(const TSimpleMolecule& Mol, TListar& Classes, bool SkeletonOnly) {
  TEditedMolecule work;
  work.MoleculeCopy(&Mol);
  const uint32_t n = work.FAtom->NAtoms();
  if (SkeletonOnly) {
    for (uint32_t i = 1; i <= n; ++i) {
      work.FAtom->SetNA(i, 6);
      work.FAtom->SetNV(i, 4);
      work.FAtom->SetRL(i, 0);
      work.FAtom->SetNC(i, 0);
    }
    for (uint32_t b = 1; b <= work.FBond->NBonds(); ++b) work.FBond->SetTB(b, btSingle);
  }
  work.DefineConn();
  work.DetermineFormula();
  // Charge-separated bonds and stereo marks do not make atoms differ.
  TEditedMolecule::ATomBondChange(work);
  work.DefineConn();
  for (uint32_t b = 1; b <= work.FBond->NBonds(); ++b)
    if (work.FBond->TB(b) > btAny) work.FBond->SetTB(b, btSingle);
  // The bond codes read ring codes: derive them here, whatever the caller perceived.
  work.AllAboutCycles();
  Classes.ReDim(n);
  if (n == 0) return;
  TListar a(n), b(std::max<uint32_t>(work.FBond->NBonds(), 1));
  for (uint32_t i = 1; i <= n; ++i) a.PutData(i, work.AllAtAtom(static_cast<uint16_t>(i)));
  for (uint32_t k = 1; k <= work.FBond->NBonds(); ++k)
    b.PutData(k, work.BondConversion(static_cast<uint16_t>(k)));
  TBondConnection bk(n);
  work.DefineBondConnection(bk);
  // Equal code lists share a class; a map finds the earlier atom with the same list at once.
  std::map<std::vector<int32_t>, uint16_t> seen;
  TLongListar codes(n);
  uint16_t next = 0;
  for (uint32_t i = 1; i <= n; ++i) {
    work.FragmentSecond(static_cast<uint16_t>(n), static_cast<uint16_t>(i), 0, a, b, bk, codes);
    std::vector<int32_t> list(codes.MaxIndex());
    for (uint32_t s = 1; s <= codes.MaxIndex(); ++s) list[s - 1] = codes.Data(s);
    const auto [it, added] = seen.emplace(std::move(list), static_cast<uint16_t>(next + 1));
    if (added) ++next;
    Classes.PutData(i, it->second);
  }
}

bool NextCombination(std::vector<int>& Counters, int N, const std::vector<int>& Limits) {
  for (int k = 0; k <= N; ++k) {
    if (Counters[static_cast<size_t>(k)] < Limits[static_cast<size_t>(k)]) {
      ++Counters[static_cast<size_t>(k)];
      return true;
    }
    Counters[static_cast<size_t>(k)] = 0;
  }
  return false;
}

int RemoveOverlaps(TSimpleMolecule& Mol) {
  TAtomArray& atoms = *Mol.FAtom;
  const TBondArray& bonds = *Mol.FBond;
  const float t = static_cast<float>(Mol.AverageBondLength() / 6.0);
  const auto count = [&] { return CountLayoutClashes(Mol, false, t); };
  int best = count();
  if (best == 0) return 0;
  TLayout held;
  held.Take(atoms);

  std::vector<TChainBond> chain;
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b) {
    if (bonds.DB(b) != 0 || !ValidBond(Mol, static_cast<int>(b))) continue;
    const uint16_t a1 = bonds.AT(b, 1), a2 = bonds.AT(b, 2);
    chain.push_back({static_cast<int>(b), a1, a2, Side(Mol, a2, a1), Side(Mol, a1, a2)});
  }
  const auto mirror = [&](const TChainBond& c) {
    if (c.behind2.size() > 1) Reflect(atoms, c.behind2, c.a1, c.a2);
  };

  // Greedy reflection, pass after pass while a pass helps.
  for (bool improved = true; improved && best > 0;) {
    improved = false;
    for (const TChainBond& c : chain) {
      if (c.behind2.size() <= 1) continue;  // a terminal bond: nothing moves
      mirror(c);
      const int z = count();
      if (z < best) {
        best = z;
        held.Take(atoms);
        improved = true;
        if (best == 0) break;
      } else {
        held.Give(atoms);
      }
    }
  }

  // Every subset of a few bonds whose reflection can change the drawing.
  if (best > 0) {
    TListar classes(1);
    DefineTopologyClasses(Mol, classes, true);
    const auto neighbour = [&](uint16_t a, int k) { return atoms.AC(a, k); };
    const auto oneClassBeside = [&](uint16_t a, uint16_t partner) {
      int cls = -1;
      for (int k = 1; k <= atoms.NB(a); ++k) {
        const uint16_t x = neighbour(a, k);
        if (x == partner) continue;
        const int cx = x <= classes.MaxIndex() ? classes.Data(x) : 0;
        if (cls == -1)
          cls = cx;
        else if (cx != cls)
          return false;
      }
      return true;
    };
    std::vector<const TChainBond*> candidates;
    for (const TChainBond& c : chain) {
      const int n1 = atoms.NB(c.a1), n2 = atoms.NB(c.a2);
      if (n1 < 2 || n2 < 2) continue;
      if (!(n1 == 2 && n2 == 2)) {
        const bool same1 = n1 <= 2 || oneClassBeside(c.a1, c.a2);
        const bool same2 = n2 <= 2 || oneClassBeside(c.a2, c.a1);
        if (same1 && same2) continue;
      }
      candidates.push_back(&c);
    }
    if (!candidates.empty() && candidates.size() <= 16) {
      const TLayout start = held;
      TLayout bestLayout = held;
      const int last = static_cast<int>(candidates.size()) - 1;
      std::vector<int> digits(candidates.size(), 0), limits(candidates.size(), 1);
      while (best > 0 && NextCombination(digits, last, limits)) {
        start.Give(atoms);
        for (size_t k = 0; k < candidates.size(); ++k)
          if (digits[k] != 0) mirror(*candidates[k]);
        const int z = count();
        if (z < best) {
          best = z;
          bestLayout.Take(atoms);
        }
      }
      bestLayout.Give(atoms);
    }
  }

  // Stretching a chain bond, alone or with a reflection, as a last resort.
  if (best > 0) {
    best = count();
    TLayout current, variant;
    while (best > 0) {
      current.Take(atoms);
      int passBest = best;
      bool found = false;
      for (const TChainBond& c : chain) {
        current.Give(atoms);
        Stretch(atoms, c.behind1, c.a1, c.a2);
        int z = count();
        if (z < passBest) {
          passBest = z;
          variant.Take(atoms);
          found = true;
        }
        mirror(c);
        z = count();
        if (z < passBest) {
          passBest = z;
          variant.Take(atoms);
          found = true;
        }
      }
      if (!found) {
        current.Give(atoms);
        break;
      }
      variant.Give(atoms);
      best = passBest;
    }
  }
  return best;
}
