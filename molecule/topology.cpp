// Topological distances, atom environments, equivalent pairs, the longest chain, fast extraction of
// an atom set, the stored InChIKey and fragment keys, and the enumerator export switch.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "molecule/simplemolecule.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr uint16_t Unreached = 0xFFFF;
constexpr int NotInChIKeyText = 60320;  // "String %s is not InChI key!"

// Breadth-first distances from start over the neighbour lists; dist[0] is unused.
void Distances(const TAtomArray& atoms, uint16_t start, std::vector<uint16_t>& dist) {
  // start must lie between 1 and the atom count; the callers check this. Atoms are visited level
  // by level, so the first value written to an atom is its shortest distance and is never changed.
  // In a chain 1-2-3 started at 1, atom 2 gets 1 and atom 3 gets 2.
  const uint32_t n = atoms.NAtoms();
  dist.assign(n + 1, Unreached);
  dist[start] = 0;
  std::vector<uint16_t> current{start}, next;
  for (uint16_t level = 1; !current.empty(); ++level) {
    next.clear();
    for (uint16_t atom : current)
      for (int k = 1; k <= atoms.NB(atom); ++k) {
        const uint16_t x = atoms.AC(atom, k);
        if (x == 0 || x > n || dist[x] != Unreached) continue;
        dist[x] = level;
        next.push_back(x);
      }
    current.swap(next);
  }
}

// Puts the larger number in the upper half, so (3, 4) and (4, 3) both give 4 * 65536 + 3 and count
// as one pair.
uint32_t PackPair(uint32_t i, uint32_t j) {
  return (std::max(i, j) << 16) | std::min(i, j);
}

}  // namespace

bool TSimpleMolecule::CalculateTopoDistance(uint16_t AtomNumber, TListar* List) const {
  const uint32_t n = FAtom->NAtoms();
  if (!List || AtomNumber == 0 || AtomNumber > n) return false;
  std::vector<uint16_t> dist;
  Distances(*FAtom, AtomNumber, dist);
  List->ReDim(n);
  for (uint32_t i = 1; i <= n; ++i) List->PutData(i, dist[i]);
  return true;
}

bool TSimpleMolecule::atomsConnected(int an1, int an2) const {
  const int n = static_cast<int>(FAtom->NAtoms());
  if (an1 < 1 || an1 > n || an2 < 1 || an2 > n) return false;
  std::vector<uint16_t> dist;
  Distances(*FAtom, static_cast<uint16_t>(an1), dist);
  return dist[an2] != Unreached;
}

// The first entry of List is the seed pair, one atom in each half; List is then refilled with the
// pairs whose atoms have the same two classes and the same distance. If the seed atoms lie in
// different fragments, their distance is the unreached mark, and pairs that are likewise
// unconnected match.
void TSimpleMolecule::ReturnAllJJ(TInt32List* List, const TLongListar& EQList) const {
  if (!List || List->Count() == 0) return;
  const auto packed = static_cast<uint32_t>(List->getAsLongint(0));
  const uint32_t a = packed & 0xFFFF;
  const uint32_t b = packed >> 16;
  List->Clear();
  const uint32_t n = FAtom->NAtoms();
  if (a == 0 || b == 0 || a > n || b > n || EQList.MaxIndex() < n) return;
  std::vector<uint16_t> dist;
  Distances(*FAtom, static_cast<uint16_t>(a), dist);
  const uint16_t d = dist[b];
  const int32_t classA = EQList.GetData(a);
  const int32_t classB = EQList.GetData(b);
  // When both classes are the same, a pair turns up twice, once from each end; the set keeps the
  // second from being listed.
  std::unordered_set<uint32_t> found;
  for (uint32_t i = 1; i <= n; ++i) {
    if (EQList.GetData(i) != classA) continue;
    Distances(*FAtom, static_cast<uint16_t>(i), dist);
    for (uint32_t j = 1; j <= n; ++j) {
      if (EQList.GetData(j) != classB || dist[j] != d) continue;
      const uint32_t pair = PackPair(i, j);
      if (found.insert(pair).second) List->Add(static_cast<int32_t>(pair));
    }
  }
}

// Enumerators and List are reset before ATN is checked, so a bad atom number leaves no marks of an
// earlier call. Afterwards each reached atom carries its sphere plus one, and the result is the
// number of the last sphere that held an atom, at most SphereSize.
int TSimpleMolecule::GetAtomEnviroment(int ATN, int SphereSize, TInt32List* List) {
  const uint32_t n = FAtom->NAtoms();
  for (uint32_t i = 1; i <= n; ++i) FAtom->SetAEnumerator(i, 0);
  if (List) List->Clear();
  DefineConn();
  if (ATN < 1 || static_cast<uint32_t>(ATN) > n) return 0;
  FAtom->SetAEnumerator(static_cast<uint32_t>(ATN), 1);
  if (List) List->Add(ATN);
  // The atoms of one sphere in ascending order, as a scan over the whole table meets them.
  std::vector<uint16_t> sphere{static_cast<uint16_t>(ATN)}, next;
  for (int k = 1; k <= SphereSize; ++k) {
    next.clear();
    for (uint16_t atom : sphere)
      for (int m = 1; m <= FAtom->NB(atom); ++m) {
        const uint16_t x = FAtom->AC(atom, m);
        if (x == 0 || x > n || FAtom->AEnumerator(x) != 0) continue;
        FAtom->SetAEnumerator(x, static_cast<uint16_t>(k + 1));
        next.push_back(x);
        if (List) List->Add(x);
      }
    if (next.empty()) return k - 1;
    std::sort(next.begin(), next.end());
    sphere.swap(next);
  }
  return SphereSize;
}

// Takes the longest of the shortest paths over all starting atoms, so a ring counts by its far
// side: six carbons in a ring give 3, not 5. Levels count atoms, and one is taken off to get
// bonds.
int TSimpleMolecule::MaxChainLength() const {
  const uint32_t n = FAtom->NAtoms();
  if (n == 0 || FBond->NBonds() == 0) return 0;
  int best = 0;
  std::vector<uint32_t> seenBy(n + 1, 0);
  std::vector<uint16_t> current, next;
  for (uint32_t s = 1; s <= n; ++s) {
    seenBy[s] = s;
    current.assign(1, static_cast<uint16_t>(s));
    int lastLevel = 1;
    for (int level = 2;; ++level) {
      next.clear();
      for (uint16_t atom : current)
        for (int k = 1; k <= FAtom->NB(atom); ++k) {
          const uint16_t x = FAtom->AC(atom, k);
          if (x == 0 || x > n || seenBy[x] == s || FAtom->NA(x) == 1) continue;
          seenBy[x] = s;
          next.push_back(x);
        }
      if (next.empty()) break;
      lastLevel = level;
      current.swap(next);
    }
    best = std::max(best, lastLevel - 1);
  }
  return best;
}

// SMExtracted must be another molecule, because it is emptied before the source atoms are read.
// The enumerators of this one serve as the map from old to new numbers and stay filled afterwards.
// An atom listed twice is copied twice, and its bonds go to the later copy.
void TSimpleMolecule::ExtractFragmentFast(const TInt32List& AList, TSimpleMolecule& SMExtracted) {
  const uint32_t n = FAtom->NAtoms();
  for (uint32_t i = 1; i <= n; ++i) FAtom->SetAEnumerator(i, 0);
  SMExtracted.MoleculeZero();
  std::vector<TSingleAtom> atoms;
  atoms.reserve(static_cast<size_t>(AList.Count()));
  for (int32_t k = 0; k < AList.Count(); ++k) {
    const int32_t atom = AList.getAsLongint(k);
    if (atom < 1 || static_cast<uint32_t>(atom) > n) continue;
    atoms.push_back(FAtom->Data(static_cast<uint32_t>(atom)));
    FAtom->SetAEnumerator(static_cast<uint32_t>(atom), static_cast<uint16_t>(atoms.size()));
  }
  if (!atoms.empty()) SMExtracted.FAtom->Append(atoms.data(), static_cast<uint32_t>(atoms.size()));
  std::vector<TSingleBond> bonds;
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    TSingleBond bond = FBond->Data(b);
    if (bond.AT[0] == 0 || bond.AT[0] > n || bond.AT[1] == 0 || bond.AT[1] > n) continue;
    const uint16_t a1 = FAtom->AEnumerator(bond.AT[0]);
    const uint16_t a2 = FAtom->AEnumerator(bond.AT[1]);
    if (a1 == 0 || a2 == 0) continue;
    bond.AT[0] = a1;
    bond.AT[1] = a2;
    bonds.push_back(bond);
  }
  if (!bonds.empty()) SMExtracted.FBond->Append(bonds.data(), static_cast<uint32_t>(bonds.size()));
  SMExtracted.DefineConn();
}

void TSimpleMolecule::RedrawSulfur() {
  DefineConn();
  DetermineFormula();
  AllAboutCycles();
  const uint32_t n = FAtom->NAtoms();
  const uint32_t nb = FBond->NBonds();
  // Any element but carbon with four neighbours qualifies, not just sulfur.
  const auto candidate = [&](uint32_t i) { return FAtom->NB(i) == 4 && FAtom->NA(i) != 6; };
  // Most structures have no such centre: the bond lists are built only for one that has.
  bool any = false;
  for (uint32_t i = 1; i <= n && !any; ++i) any = candidate(i);
  if (!any) return;
  std::vector<std::vector<uint16_t>> bondsAt(n + 1);
  for (uint32_t b = 1; b <= nb; ++b) {
    bondsAt[FBond->AT(b, 1)].push_back(static_cast<uint16_t>(b));
    bondsAt[FBond->AT(b, 2)].push_back(static_cast<uint16_t>(b));
  }
  auto farAtom = [&](uint32_t b, uint32_t centre) {
    return FBond->AT(b, 1) == centre ? FBond->AT(b, 2) : FBond->AT(b, 1);
  };
  // Cosine of the angle between two bonds seen from the centre (0 for a bond of length 0).
  auto cosine = [&](uint32_t b1, uint32_t b2, uint32_t centre) {
    const uint16_t x1 = farAtom(b1, centre), x2 = farAtom(b2, centre);
    const double dx1 = FAtom->RX(x1) - FAtom->RX(centre), dy1 = FAtom->RY(x1) - FAtom->RY(centre);
    const double dx2 = FAtom->RX(x2) - FAtom->RX(centre), dy2 = FAtom->RY(x2) - FAtom->RY(centre);
    const double l = std::sqrt((dx1 * dx1 + dy1 * dy1) * (dx2 * dx2 + dy2 * dy2));
    return l > 0 ? (dx1 * dx2 + dy1 * dy2) / l : 0.0;
  };
  for (uint32_t i = 1; i <= n; ++i) {
    if (!candidate(i)) continue;
    std::vector<uint16_t> terminal;
    bool ringDouble = false;
    for (uint16_t b : bondsAt[i]) {
      if (FBond->TB(b) != btDouble) continue;
      if (FBond->DB(b) > 1) ringDouble = true;
      const uint16_t x = farAtom(b, i);
      // Only a double bond to an end atom without hydrogens counts, such as =O; a =CH2 group does
      // not.
      if (FAtom->NB(x) == 1 && GetNH(x) == 0) terminal.push_back(b);
    }
    if (ringDouble || terminal.size() != 2) continue;
    // -0.9 is the cosine of about 154 degrees: bonds at least that far apart already count as
    // opposite.
    if (cosine(terminal[0], terminal[1], i) <= -0.9) continue;
    uint16_t other = 0;
    for (uint16_t b : bondsAt[i])
      if (other == 0 && b != terminal[0] && b != terminal[1] && FBond->DB(b) < 2) other = b;
    if (other == 0) continue;
    // The other bond gives up its place to one of the double bonds. With the double bonds pointing
    // up and right and the other one left, its cosine to the upper one is 0, so the upper one
    // trades places with it and ends up opposite the right one.
    ExchangeBonds(other, cosine(other, terminal[0], i) < -0.9 ? terminal[1] : terminal[0]);
  }
}

AnsiString TSimpleMolecule::inChIKey() const {
  if (fInchiKey[0] == 0) return {};
  return AnsiString(fInchiKey, InChIKeyLength);
}

std::string_view TSimpleMolecule::inChIKeyView() const {
  if (fInchiKey[0] == 0) return {};
  return std::string_view(fInchiKey, InChIKeyLength);
}

std::string_view TSimpleMolecule::fragCodeView(int index) const {
  if (index < 0 || index >= fnFrag) return {};
  // Keys are stored end to end at a fixed width of 27 characters, so key 1 starts at 27. The start
  // is capped at the text length because substr throws beyond it.
  return std::string_view(fFragments).substr(std::min<size_t>(fFragments.size(), size_t(index) * InChIKeyLength),
                                             InChIKeyLength);
}

void TSimpleMolecule::SetinChIKey(const AnsiString& Value) {
  // A first byte of zero is what inChIKey takes for no key, so wiping the buffer up front covers
  // both the empty value and the one that throws.
  std::memset(fInchiKey, 0, sizeof fInchiKey);
  if (Value.empty()) return;
  if (Value.size() != InChIKeyLength) throw EConvertError(Format(GetResString(NotInChIKeyText), Value));
  std::memcpy(fInchiKey, Value.data(), InChIKeyLength);
}

void TSimpleMolecule::setFragments(TStrings* fragList) {
  fnFrag = 0;
  fFragments.clear();
  if (!fragList || fragList->Count() == 0) return;
  // Entries of the wrong length are deleted from the caller's list too. Going backwards keeps the
  // indexes still to be visited right after a deletion.
  for (int32_t i = fragList->Count() - 1; i >= 0; --i)
    if (fragList->Strings(i).size() != InChIKeyLength) fragList->Delete(i);
  for (int32_t i = 0; i < fragList->Count(); ++i) fFragments += fragList->Strings(i);
  fnFrag = static_cast<uint16_t>(fragList->Count());
}

// The enumerators are cleared whether the switch goes on or off, even if it does not change.
// GetAtomEnviroment and ExtractFragmentFast overwrite the same numbers, so values meant to be kept
// have to be set after those calls.
void TSimpleMolecule::SetEnumeratorExport(bool v) {
  FEnumeratorExport = v;
  for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i) FAtom->SetAEnumerator(i, 0);
}
