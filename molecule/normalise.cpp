// Passes that bring a structure into a standard form: valences, hydrogens, stereo marks on
// hydrogens, nitro groups, wedges that mean nothing, salt hydrogens, fragments; and the identity
// test through the stored InChIKey.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "molecule/simplemolecule.h"
#include "platform/rtl/classes.h"

namespace {

bool IsWedge(uint8_t type) {
  return type == btWedgeUp || type == btWedgeDown;
}

bool IsStereoMark(uint8_t type) {
  return type == btWedgeUp || type == btWedgeDown || type == btWedgeEither;
}

// If atom is at neither end, this returns the bond's first atom, so the caller must know, or test,
// that the bond touches atom.
uint16_t OtherAtom(const TBondArray& bonds, uint32_t bond, uint32_t atom) {
  return bonds.AT(bond, 1) == atom ? bonds.AT(bond, 2) : bonds.AT(bond, 1);
}

// Hydrogens of an atom as the hydrogen removal counts them: its free valence plus its hydrogen
// neighbours.
int HydrogenCount(const TAtomArray& atoms, uint32_t i) {
  // The clamp keeps an overfilled atom from cancelling hydrogens that are drawn. With NV 4,
  // CurrValence 3, no charge or radical, and one hydrogen among the neighbours, the count is 1 + 1
  // = 2.
  int n = std::max(0, atoms.NV(i) - atoms.CurrValence(i) - std::abs(atoms.NC(i)) - atoms.RadVal(i));
  for (int k = 1; k <= atoms.NB(i); ++k)
    if (atoms.NA(atoms.AC(i, k)) == 1) ++n;
  return n;
}

}  // namespace

std::unique_ptr<TSimpleMolecule> TSimpleMolecule::NewMolecule() const {
  return std::make_unique<TSimpleMolecule>();
}

// Raises a valence stored below the element's standard, but keeps the new value just where GetNH
// still gives the same hydrogen count; otherwise the old one is put back. A stored 0 is left
// alone.
void TSimpleMolecule::CorrectValencies() {
  for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i) {
    const uint8_t nv = FAtom->NV(i);
    const uint8_t standard = TAtomArray::ValencyOfAtom(FAtom->NA(i));
    if (nv == 0 || nv >= standard) continue;
    const int before = GetNH(static_cast<int>(i));
    FAtom->SetNV(i, standard);
    if (GetNH(static_cast<int>(i)) != before) FAtom->SetNV(i, nv);
  }
}

// Marks the hydrogens and their bonds, rebuilds the atom, bond and bracket tables without them,
// then raises valences where an atom's hydrogen count fell. The rebuild runs even when nothing was
// marked; the result tells whether a hydrogen went.
bool TSimpleMolecule::fastRemoveHydrogens(bool includeHetero, bool careRemove) {
  const uint32_t n = FAtom->NAtoms();
  const uint32_t nb = FBond->NBonds();
  if (n == 0 || nb == 0) return false;
  // ABColor serves as scratch space below, so the colours of atom 1 and bond 1 are saved here; at
  // the end all atoms and bonds get these.
  const uint32_t atomFColor = FAtom->AFColor(1), atomBColor = FAtom->ABColor(1);
  const uint32_t bondColor = FBond->BColor(1);
  DefineConn();
  AllAboutCycles();
  // The colour fields keep each atom's hydrogen count through the rebuild.
  for (uint32_t i = 1; i <= n; ++i) {
    FAtom->SetAFColor(i, 0);
    FAtom->SetABColor(i, static_cast<uint32_t>(HydrogenCount(*FAtom, i)));
  }
  std::vector<int> ringBonds(n + 1, 0);
  std::vector<bool> ringWedgeStart(n + 1, false);
  for (uint32_t b = 1; b <= nb; ++b) {
    const uint16_t a1 = FBond->AT(b, 1), a2 = FBond->AT(b, 2);
    // AllAboutCycles gives 0 outside rings, 2 or 3 in aromatic rings and otherwise ring size plus
    // one, so 2 and above means a ring bond.
    if (FBond->DB(b) >= 2) {
      ++ringBonds[a1];
      ++ringBonds[a2];
      if (IsWedge(FBond->TB(b))) ringWedgeStart[a1] = true;
    }
  }
  std::vector<bool> atomGone(n + 1, false), bondGone(nb + 1, false);
  bool removed = false;
  for (uint32_t b = 1; b <= nb; ++b) {
    uint16_t h = FBond->AT(b, 1), x = FBond->AT(b, 2);
    if (FAtom->NA(h) != 1) std::swap(h, x);
    if (FAtom->NA(h) != 1 || FAtom->NB(h) != 1 || atomGone[h]) continue;
    const bool plain = FAtom->NC(h) == 0 && FAtom->IZ(h) == 0 && FBond->TB(b) == btSingle;
    bool remove = false;
    if (FAtom->NA(x) == 6) {
      // In careful mode a carbon keeps a hydrogen that is not plain. It also keeps one where a
      // ring wedge starts and three or more ring bonds meet, as at a marked ring fusion.
      remove = !careRemove || (plain && !(ringWedgeStart[x] && ringBonds[x] > 2));
    }
    if (!remove && includeHetero) {
      const int nx = FAtom->NA(x);
      const bool partner = TAtomArray::IsHetero(nx) || (TAtomArray::IsHalogen(nx) && FAtom->NB(x) == 1);
      remove = partner && (!careRemove || plain);
    }
    if (remove) {
      // Marking alone keeps atom and bond numbers valid until the loop is over.
      atomGone[h] = true;
      bondGone[b] = true;
      removed = true;
    }
  }

  TSimpleMolecule rebuilt;
  // 0 stands for a removed atom. If atom 2 of 4 goes, the new numbers are 1, 0, 2, 3.
  std::vector<uint16_t> newNumber(n + 1, 0);
  std::vector<TSingleAtom> atoms;
  for (uint32_t i = 1; i <= n; ++i)
    if (!atomGone[i]) {
      atoms.push_back(FAtom->Data(i));
      newNumber[i] = static_cast<uint16_t>(atoms.size());
    }
  std::vector<TSingleBond> bonds;
  for (uint32_t b = 1; b <= nb; ++b) {
    if (bondGone[b]) continue;
    TSingleBond bond = FBond->Data(b);
    bond.AT[0] = newNumber[bond.AT[0]];
    bond.AT[1] = newNumber[bond.AT[1]];
    bonds.push_back(bond);
  }
  if (!atoms.empty()) rebuilt.FAtom->Append(atoms.data(), static_cast<uint32_t>(atoms.size()));
  if (!bonds.empty()) rebuilt.FBond->Append(bonds.data(), static_cast<uint32_t>(bonds.size()));
  // Brackets follow their atoms; one that names a removed hydrogen goes, as on any atom deletion.
  for (uint32_t k = 1; k <= FBrackets->MaxIndex(); ++k) {
    TSingleBracket br = FBrackets->Data(k);
    bool keep = true;
    for (uint16_t* a : {&br.BOND1[0], &br.BOND1[1], &br.BOND2[0], &br.BOND2[1]}) {
      if (*a == 0 || *a > n) continue;
      keep = keep && newNumber[*a] != 0;
      *a = newNumber[*a];
    }
    if (keep) rebuilt.FBrackets->Append(&br, 1);
  }
  MoleculeCopy(&rebuilt);
  DefineConn();
  for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i) {
    const int before = static_cast<int>(FAtom->ABColor(i));
    if (before <= 0) continue;
    const int now = HydrogenCount(*FAtom, i);
    // An uncharged atom with NV 3 and CurrValence 4, one bond going to a hydrogen, counted 0 + 1 =
    // 1 before. Without the hydrogen it gives 3 - 3 = 0, so NV rises to 4 and the count is 1
    // again.
    if (now < before) FAtom->SetNV(i, FAtom->NV(i) + before - now);
  }
  for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i) {
    FAtom->SetAFColor(i, atomFColor);
    FAtom->SetABColor(i, atomBColor);
  }
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) FBond->SetBColor(b, bondColor);
  DetermineFormula();
  DefineConn();
  return removed;
}

// Moves the wedge of a carbon's hydrogen to another bond of that carbon, outside rings and with
// its direction reversed, then deletes the hydrogen. Where no bond can take the mark, hydrogen and
// wedge both stay.
bool TSimpleMolecule::removeStereoHydrogens() {
  DefineConn();
  const uint32_t n = FAtom->NAtoms();
  TBondConnection bk(n);
  DefineBondConnection(bk);
  AllAboutCycles();
  bool marked = false;
  for (uint32_t h = n; h >= 1; --h) {
    if (FAtom->NA(h) != 1 || FAtom->NC(h) != 0 || FAtom->IZ(h) != 0 || FAtom->NB(h) != 1 || bk.NB(h) != 1)
      continue;
    const uint16_t b = bk.BN(h, 1);
    // A wedge describes the atom it starts from, so one that starts at the hydrogen is passed
    // over.
    if (!IsWedge(FBond->TB(b)) || FBond->AT(b, 1) == h) continue;
    const uint16_t c = FBond->AT(b, 1);
    if (FAtom->NA(c) != 6 || FAtom->NB(c) != 4) continue;
    int ringBonds = 0;
    int candidate = 0;
    for (int k = 1; k <= bk.NB(c); ++k) {
      const uint16_t other = bk.BN(c, k);
      if (FBond->DB(other) > 1) {
        ++ringBonds;
        continue;
      }
      if (other == b) continue;
      if (FBond->TB(other) != btSingle) {
        candidate = -1;
        continue;
      }
      if (candidate == 0) {
        candidate = other;
        continue;
      }
      // Keep the earlier candidate when this bond leads to another stereo bond.
      const uint16_t far = OtherAtom(*FBond, other, c);
      bool stereoThere = false;
      for (int m = 1; m <= bk.NB(far); ++m) stereoThere = stereoThere || FBond->TB(bk.BN(far, m)) > 8;
      if (!stereoThere) candidate = other;
    }
    if (ringBonds > 2 || candidate <= 0) continue;
    const auto cb = static_cast<uint32_t>(candidate);
    // A hydrogen towards the viewer and a neighbour away from the viewer describe the same centre,
    // so the direction is reversed.
    FBond->SetTB(cb, FBond->TB(b) == btWedgeUp ? btWedgeDown : btWedgeUp);
    // The new wedge must start at the centre. The record is read after SetTB, so the swapped copy
    // carries the new mark.
    if (FBond->AT(cb, 1) != c) {
      TSingleBond rec = FBond->Data(cb);
      std::swap(rec.AT[0], rec.AT[1]);
      FBond->SetData(cb, rec);
    }
    // Element 0 flags the hydrogen for the pass below; deleting it here could upset the numbers
    // held in bk.
    FAtom->SetNA(h, 0);
    marked = true;
  }
  if (!marked) return false;
  for (uint32_t i = FAtom->NAtoms(); i >= 1; --i)
    if (FAtom->NA(i) == 0) deleteAtom(static_cast<int>(i), false);
  DetermineFormula();
  DefineConn();
  return true;
}

// Turns each stereo bond from an atom to a hydrogen into a plain single bond. Where no other mark
// starts at that atom, the mark first moves to the plain bond drawn closest to the hydrogen's
// direction, if there is one.
bool TSimpleMolecule::EnumerateHydrogenStereobonds() {
  bool result = false;
  const uint32_t n = FAtom->NAtoms();
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    const uint8_t type = FBond->TB(b);
    const uint16_t a = FBond->AT(b, 1), h = FBond->AT(b, 2);
    if (!IsStereoMark(type) || h == 0 || h > n || FAtom->NA(h) != 1) continue;
    bool otherMark = false;
    for (uint32_t o = 1; o <= FBond->NBonds(); ++o)
      otherMark = otherMark || (o != b && IsStereoMark(FBond->TB(o)) && FBond->AT(o, 1) == a);
    if (!otherMark) {
      const double hx = FAtom->RX(h) - FAtom->RX(a), hy = FAtom->RY(h) - FAtom->RY(a);
      const double hl = std::sqrt(hx * hx + hy * hy);
      uint32_t best = 0;
      double bestCos = 0;
      // A hydrogen drawn exactly on its atom has no direction, so no bond is chosen and the mark
      // is dropped.
      for (uint32_t o = 1; o <= FBond->NBonds() && hl > 0; ++o) {
        if (o == b || FBond->TB(o) != btSingle || (FBond->AT(o, 1) != a && FBond->AT(o, 2) != a)) continue;
        const uint16_t g = OtherAtom(*FBond, o, a);
        const double gx = FAtom->RX(g) - FAtom->RX(a), gy = FAtom->RY(g) - FAtom->RY(a);
        const double gl = std::sqrt(gx * gx + gy * gy);
        if (gl <= 0) continue;
        const double cosine = (hx * gx + hy * gy) / (hl * gl);
        // The largest cosine is the smallest angle: a bond at 60 degrees (0.5) beats one at 120
        // (-0.5). Testing best == 0 lets the first bond in even with a negative cosine.
        if (best == 0 || cosine > bestCos) {
          best = o;
          bestCos = cosine;
        }
      }
      if (best != 0) {
        const uint16_t g = OtherAtom(*FBond, best, a);
        TSingleBond rec = FBond->Data(best);
        // The ends are rewritten so that the mark starts at a, whichever way the bond was stored.
        rec.AT[0] = a;
        rec.AT[1] = g;
        rec.TB = type == btWedgeUp ? btWedgeDown : type == btWedgeDown ? btWedgeUp : btWedgeEither;
        FBond->SetData(best, rec);
        // The hydrogen is redrawn halfway along the marked bond: with a at (0, 0) and g at (2, 0)
        // it lands at (1, 0).
        FAtom->SetRX(h, (FAtom->RX(a) + FAtom->RX(g)) / 2);
        FAtom->SetRY(h, (FAtom->RY(a) + FAtom->RY(g)) / 2);
      }
    }
    FBond->SetTB(b, btSingle);
    result = true;
  }
  return result;
}

// Gives a neutral nitrogen with three neighbours the form N+ and O-, judged by the sum s of its
// bond valences. Two N=O and a single bond make 2 + 2 + 1 = 5, and the first N=O becomes single.
// One N=O and two single bonds make 4, and a terminal single-bonded oxygen just takes the charge.
void TSimpleMolecule::correctNitro() {
  DefineConn();
  const uint32_t nb = FBond->NBonds();
  for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i) {
    if (FAtom->NA(i) != 7 || FAtom->NC(i) != 0 || FAtom->NB(i) != 3) continue;
    int s = 0;
    for (uint32_t b = 1; b <= nb; ++b)
      if (FBond->AT(b, 1) == i || FBond->AT(b, 2) == i) s += TBondArray::GetValence(FBond->TB(b));
    if (s != 5 && s != 4) continue;
    for (uint32_t b = 1; b <= nb; ++b) {
      if (FBond->AT(b, 1) != i && FBond->AT(b, 2) != i) continue;
      const uint16_t o = OtherAtom(*FBond, b, i);
      if (FAtom->NA(o) != 8) continue;
      if (s == 5 && FBond->TB(b) == btDouble) {
        FBond->SetTB(b, btSingle);
      } else if (!(s == 4 && FBond->TB(b) == btSingle && FAtom->NB(o) == 1)) {
        continue;
      }
      FAtom->SetNC(o, -1);
      FAtom->SetNC(i, 1);
      break;
    }
  }
  DefineConn();
}

// Changes the wedges starting at an atom that has three neighbours and two or more wedges, or at
// most two neighbours and any wedge, and sets that atom's descriptor to 0. Other atoms are not
// judged.
void TSimpleMolecule::correctBadStereo() {
  const uint32_t n = FAtom->NAtoms();
  TInt32List* descriptors = atomicDescriptors();
  if (!descriptors || static_cast<uint32_t>(descriptors->Count()) != n) return;
  std::vector<int> wedges(n + 1, 0);
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    const uint16_t a = FBond->AT(b, 1);
    if (IsWedge(FBond->TB(b)) && a >= 1 && a <= n) ++wedges[a];
  }
  for (uint32_t p = 1; p <= n; ++p) {
    const int nb = FAtom->NB(p);
    // The counts date from before the loop, so a wedge turned round onto a later atom does not
    // raise that atom's count.
    const int w = wedges[p];
    if (!((nb == 3 && w >= 2) || (nb <= 2 && w >= 1))) continue;
    for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
      if (!IsWedge(FBond->TB(b)) || FBond->AT(b, 1) != p) continue;
      // Several wedges are all flattened. A lone one is turned to start at its other end if that
      // has three or more neighbours, otherwise flattened.
      if (w >= 2) {
        FBond->SetTB(b, btSingle);
      } else {
        const uint16_t other = FBond->AT(b, 2);
        if (FAtom->NB(other) >= 3) {
          TSingleBond rec = FBond->Data(b);
          std::swap(rec.AT[0], rec.AT[1]);
          FBond->SetData(b, rec);
        } else {
          FBond->SetTB(b, btSingle);
        }
      }
      descriptors->setAsLongint(static_cast<int32_t>(p - 1), 0);
    }
  }
}

// Tells whether the bond may take an either mark, judged by the atom x at the end away from atomN.
// atomN must be an end of the bond, and bk and the DB ring codes must be current.
bool TSimpleMolecule::canInsertEither(int atomN, int connectedBN, const TBondConnection& bk) {
  if (connectedBN < 1 || static_cast<uint32_t>(connectedBN) > FBond->NBonds()) return false;
  const auto bond = static_cast<uint32_t>(connectedBN);
  if (FBond->TB(bond) != btSingle) return false;
  const uint16_t x = OtherAtom(*FBond, bond, static_cast<uint32_t>(atomN));
  for (int k = 1; k <= bk.NB(x); ++k) {
    const uint16_t b = bk.BN(x, k);
    // A double bond at x rules the mark out unless its ring code is aromatic (2 or 3).
    if (FBond->TB(b) == btDouble && FBond->DB(b) != 2 && FBond->DB(b) != 3) return false;
  }
  const int na = FAtom->NA(x);
  if (na == 6 || na == 7) return !IsChiralAtom(x);
  return true;
}

// Pairs lone halide anions with N+ atoms that have a drawn hydrogen, in atom order, by moving the
// N-H bond to the halide. A surplus on either side stays charged.
void TSimpleMolecule::unifySaltPart() {
  DetermineFormula();
  DefineConn();
  std::vector<uint16_t> halides;
  for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i)
    if (TAtomArray::IsHalogen(FAtom->NA(i)) && FAtom->NC(i) == -1 && FAtom->NB(i) == 0)
      halides.push_back(static_cast<uint16_t>(i));
  size_t next = 0;
  for (uint32_t i = 1; i <= FAtom->NAtoms() && next < halides.size(); ++i) {
    if (FAtom->NA(i) != 7 || FAtom->NC(i) != 1) continue;
    uint16_t h = 0;
    for (int k = 1; k <= FAtom->NB(i) && h == 0; ++k)
      if (FAtom->NA(FAtom->AC(i, k)) == 1) h = FAtom->AC(i, k);
    if (h == 0) continue;
    for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
      // OtherAtom returns the first atom for a bond that does not touch h, so the second test
      // keeps out other bonds starting at i.
      if (OtherAtom(*FBond, b, h) != i || (FBond->AT(b, 1) != h && FBond->AT(b, 2) != h)) continue;
      TSingleBond rec = FBond->Data(b);
      (rec.AT[0] == i ? rec.AT[0] : rec.AT[1]) = halides[next];
      FBond->SetData(b, rec);
      break;
    }
    // The proton moves with its charge: the ammonium and the halide both become neutral.
    FAtom->SetNC(i, 0);
    FAtom->SetNC(halides[next], 0);
    ++next;
  }
  DefineConn();
}

bool TSimpleMolecule::metalBonded(int atomNo) const {
  if (atomNo < 1 || static_cast<uint32_t>(atomNo) > FAtom->NAtoms()) return false;
  for (int k = 1; k <= FAtom->NB(atomNo); ++k)
    if (TAtomArray::IsMetall(FAtom->NA(FAtom->AC(atomNo, k)))) return true;
  return false;
}

// Two empty keys are equal. Without stereo just the first 14 characters count, the InChIKey block
// that hashes the connectivity, so stereoisomers match.
bool TSimpleMolecule::isInChIIdentical(std::string_view inChIK, bool isStereo) const {
  const std::string_view own = inChIKeyView();
  if (inChIK.empty()) return own.empty();
  if (own.empty()) return false;
  const size_t length = isStereo ? InChIKeyLength : 14;
  return own.substr(0, length) == inChIK.substr(0, length);
}

// Adds one molecule per fragment to List. ExtractFragment leaves nonzero cells in the enumerator
// for the atoms it took, and those are not used as seeds again.
void TSimpleMolecule::CreateFragmentList(TList* List) {
  if (!List) return;
  const uint32_t n = FAtom->NAtoms();
  std::vector<bool> taken(n + 1, false);
  TListar enumerator(n);
  for (uint32_t seed = 1; seed <= n; ++seed) {
    if (taken[seed]) continue;
    std::unique_ptr<TSimpleMolecule> fragment = ExtractFragment(static_cast<uint16_t>(seed), &enumerator);
    if (!fragment) continue;
    for (uint32_t i = 1; i <= n; ++i)
      if (enumerator.GetData(i) != 0) taken[i] = true;
    fragment->DefineConn();
    fragment->DetermineFormula();
    std::unique_ptr<TSimpleMolecule> copy = NewMolecule();
    copy->MoleculeCopy(fragment.get());
    // release() gives up ownership, so the raw pointer in List is now the handle through which the
    // copy must be freed.
    List->Add(copy.release());
  }
  // The sort covers all of List, so entries present before the call must be TSimpleMolecule too.
  // More atoms come first, then more bonds, then the lower weight.
  List->Sort([](void* item1, void* item2) {
    const auto* m1 = static_cast<const TSimpleMolecule*>(item1);
    const auto* m2 = static_cast<const TSimpleMolecule*>(item2);
    if (m1->FAtom->NAtoms() != m2->FAtom->NAtoms()) return m1->FAtom->NAtoms() > m2->FAtom->NAtoms() ? -1 : 1;
    if (m1->FBond->NBonds() != m2->FBond->NBonds()) return m1->FBond->NBonds() > m2->FBond->NBonds() ? -1 : 1;
    if (m1->MolWeight() != m2->MolWeight()) return m1->MolWeight() < m2->MolWeight() ? -1 : 1;
    return 0;
  });
}
