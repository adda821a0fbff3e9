/*
 * Sets the keys that follow from counting, in one pass over the atoms and one over the bonds. Each
 * pass sets some keys on sight and keeps tallies for others, which thresholds turn into keys once
 * the pass is over. Keys are only switched on here, so the caller zeroes the array first. Hydrogen
 * counts are taken once at the start and read by both passes.
 */
#include "drawing/screenkeys.h"

#include <array>
#include <initializer_list>
#include <vector>

#include "molecule/auxarrays.h"
#include "molecule/simplemolecule.h"

namespace {

// Element code (1..103) to key; 0: no key.
constexpr std::array<uint8_t, 104> ElementKeys = [] {
  // Of codes 1 to 103, only hydrogen (1) and carbon (6) keep 0.
  std::array<uint8_t, 104> t{};
  auto set = [&t](int key, std::initializer_list<int> codes) {
    for (int c : codes) t[c] = static_cast<uint8_t>(key);
  };
  auto range = [&t](int key, int first, int last) {
    for (int c = first; c <= last; ++c) t[c] = static_cast<uint8_t>(key);
  };
  set(3, {32, 33, 34, 50, 51, 52, 82, 83, 84});
  range(4, 90, 103);
  set(5, {21, 22, 39, 40, 57, 72, 89});
  range(6, 58, 71);
  set(7, {23, 24, 25, 41, 42, 43, 73, 74, 75});
  set(9, {2, 10, 18, 26, 27, 28, 36, 44, 45, 46, 54, 76, 77, 78, 86});
  set(10, {4, 12, 20, 38, 56, 88});
  set(12, {29, 30, 47, 48, 79, 80});
  set(18, {5, 13, 31, 49, 81});
  set(20, {14});
  set(27, {53});
  set(29, {15});
  set(35, {3, 11, 19, 37, 55, 87});
  set(42, {9});
  set(46, {35});
  set(88, {16});
  set(103, {17});
  set(134, {85});
  set(161, {7});
  set(164, {8});
  return t;
}();

}  // namespace

void CalculateCountedScreenKeys(TSimpleMolecule& M, uint8_t (&Keys)[ScreenKeyCount], bool QueryMode) {
  const TAtomArray& atoms = *M.FAtom;
  const TBondArray& bonds = *M.FBond;
  const int na = static_cast<int>(atoms.NAtoms()), nb = static_cast<int>(bonds.NBonds());
  auto set = [&Keys](int k) { Keys[k - 1] = 1; };
  auto hetero = [&atoms](int i) { return TAtomTableLookups::IsHetero(atoms.NA(i)); };
  TBondConnection bk(0);
  bk.ReDim(M.ListarSize());
  M.DefineBondConnection(bk);
  std::vector<int> nh(na + 1);
  for (int i = 1; i <= na; ++i) nh[i] = M.GetNH(i);

  int chargeSum = 0, nitrogens = 0, oxygens = 0, hydroxyls = 0, methyls = 0, methyleneHetero = 0,
      exoOxygens = 0;
  for (int i = 1; i <= na; ++i) {
    const int element = atoms.NA(i);
    chargeSum += atoms.NC(i);
    // The range check must come first, as other codes would index outside the table.
    if (element >= 1 && element <= 103 && ElementKeys[element] != 0) set(ElementKeys[element]);
    int hydrogenNeighbours = 0, heteroNeighbours = 0;
    for (int k = 1; k <= atoms.NB(i); ++k) {
      hydrogenNeighbours += atoms.NA(atoms.AC(i, k)) == 1;
      heteroNeighbours += hetero(atoms.AC(i, k));
    }
    if (hetero(i)) {
      if (element == 7) {
        ++nitrogens;
        // A query's hydrogen count can differ from that of a structure containing it, so such keys
        // are set for structures only.
        if (!QueryMode && nh[i] == 1) set(151);
        if (!QueryMode && nh[i] == 2) set(84);
      } else if (element == 8) {
        ++oxygens;
        if (!QueryMode && nh[i] == 1) {
          set(139);
          ++hydroxyls;
        }
      }
      // Hydrogen neighbours don't count: a hetero atom with four neighbours, one of them hydrogen,
      // has degree 3 and sets keys 16 and 8 but not 83.
      const int degree = atoms.NB(i) - hydrogenNeighbours;
      if (degree > 1) set(16);
      if (degree > 2) set(8);
      if (degree > 3) set(83);
      if (degree > 4) set(98);
    } else if (TAtomTableLookups::IsHalogen(element)) {
      set(134);
    } else if (element == 6 && !QueryMode) {
      if (nh[i] == 3) ++methyls;
      // Adds hetero neighbours, not carbons: one CH2 between two oxygens brings the tally to 2,
      // enough for key 138.
      if (nh[i] == 2) methyleneHetero += heteroNeighbours;
    }
    if (atoms.IZ(i) != 0) set(1);
    if (!QueryMode) {
      bool ringBond = false, chainToOxygen = false;
      for (int k = 1; k <= bk.NB(i); ++k) {
        const int b = bk.BN(i, k);
        const int other = bonds.AT(b, 1) == i ? bonds.AT(b, 2) : bonds.AT(b, 1);
        if (bonds.DB(b) > 1) ringBond = true;
        if (bonds.DB(b) < 2 && atoms.NA(other) == 8) chainToOxygen = true;
      }
      // Counts atoms, not oxygens: an atom with two such oxygens adds one. The flags need
      // different DB values, so they come from two different bonds.
      if (ringBond && chainToOxygen) ++exoOxygens;
    }
  }
  // This is the net charge: +1 and -1 on two atoms cancel and leave the key unset.
  if (!QueryMode && chargeSum != 0) set(49);
  // Thresholds build on each other: two methyls set 160 and 149, a third adds 141. In query mode
  // the hydrogen-based tallies stay 0, so they need no mode test here.
  if (methyls > 0) set(160);
  if (methyls > 1) set(149);
  if (methyls > 2) set(141);
  if (oxygens > 1) set(159);
  if (oxygens > 2) set(146);
  if (oxygens > 3) set(140);
  if (nitrogens > 1) set(142);
  if (hydroxyls > 1) set(131);
  if (methyleneHetero > 1) set(138);
  if (exoOxygens > 1) set(129);

  int aromatic = 0, ringHetero = 0, methylenePairs = 0, heteroPairs = 0, oxo = 0;
  // Marks hetero atoms already tallied. A ring atom is met once for each of its ring bonds, and
  // without the mark a single ring nitrogen would count twice and set key 120.
  std::vector<char> counted(na + 1, 0);
  for (int b = 1; b <= nb; ++b) {
    const int a1 = bonds.AT(b, 1), a2 = bonds.AT(b, 2), db = bonds.DB(b), tb = bonds.TB(b);
    const int special = bonds.Special(b);
    // Tallies bonds: a lone ring of six such bonds sets key 162, while key 125 needs a seventh.
    if (db == 2 || db == 3 || tb == 4) ++aromatic;
    // Special 2 or 5 makes a bond count as a ring bond even when DB is below 2.
    if (db >= 2 || special == 2 || special == 5) {
      set(165);
      for (const int a : {a1, a2}) {
        if (!hetero(a) || counted[a]) continue;
        counted[a] = 1;
        ++ringHetero;
        if (atoms.NA(a) == 7) set(121);
        if (atoms.NA(a) == 8) set(57);
        if (atoms.NA(a) == 16) set(36);
      }
    }
    auto methylene = [&](int a) { return atoms.NA(a) == 6 && nh[a] == 2; };
    if (!QueryMode && tb == 2 && db < 2 && (methylene(a1) || methylene(a2))) set(34);
    // Counts bonds between CH2 groups, so a chain of three has two pairs and sets key 118.
    if (!QueryMode && methylene(a1) && methylene(a2)) ++methylenePairs;
    if (hetero(a1) && hetero(a2)) ++heteroPairs;
    if (tb == 2 && (atoms.NA(a1) == 8 || atoms.NA(a2) == 8)) ++oxo;
  }
  if (aromatic > 0) set(162);
  if (aromatic > 6) set(125);
  if (ringHetero > 0) set(137);
  if (ringHetero > 1) set(120);
  if (methylenePairs > 1) set(118);
  if (heteroPairs > 1) set(130);
  if (oxo > 1) set(136);
}
