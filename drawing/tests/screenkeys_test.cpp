/*
 * Checks which keys CalculateCountedScreenKeys sets for small molecules, before any mapping to
 * bits. Build makes a molecule from element numbers and bonds, and Keys runs the calculation and
 * returns the numbers of the keys set. Most tests compare whole sets, so an extra key fails them
 * just as a missing one does.
 */
#include "drawing/screenkeys.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"

namespace {

// Atoms by element with their usual valence, spread along x so that nothing coincides.
std::unique_ptr<TSimpleMolecule> Build(std::initializer_list<int> elements,
                                       std::initializer_list<BondSpec> bonds) {
  std::vector<AtomSpec> atoms;
  for (int na : elements) {
    // Atom numbers start at 1, so the third atom lies at x = 90.
    const int i = static_cast<int>(atoms.size()) + 1;
    atoms.push_back({na, TAtomTableLookups::ValencyOfAtom(na), 30.0f * static_cast<float>(i), 0.0f});
  }
  auto m = std::make_unique<TSimpleMolecule>();
  FillFrom(*m, atoms, bonds);
  // Rings can only be found once the bonds are in place, so this follows FillFrom.
  m->AllAboutCycles();
  return m;
}

// Key k sits at index k - 1, and the array starts zeroed.
std::set<int> Keys(TSimpleMolecule& m, bool queryMode) {
  uint8_t keys[ScreenKeyCount] = {};
  CalculateCountedScreenKeys(m, keys, queryMode);
  std::set<int> out;
  for (int k = 1; k <= ScreenKeyCount; ++k)
    if (keys[k - 1]) out.insert(k);
  return out;
}

}  // namespace

TEST(ScreenKeys, OneCarbonSetsNothing) {
  auto m = Build({6}, {});
  EXPECT_TRUE(Keys(*m, false).empty());
}

TEST(ScreenKeys, EthanolHydrogenKeysOnlyOutsideQueryMode) {
  auto m = Build({6, 6, 8}, {{1, 2}, {2, 3}});
  EXPECT_EQ(Keys(*m, false), (std::set<int>{139, 160, 164}));
  // In query mode 139 and 160 drop out. A matching structure may carry a substituent where the
  // query shows a hydrogen, as diethyl ether does at ethanol's oxygen, so a query must not demand
  // hydrogens.
  EXPECT_EQ(Keys(*m, true), (std::set<int>{164}));
}

TEST(ScreenKeys, RingsAromaticBondsAndHeteroCounts) {
  auto benzene = Build({6, 6, 6, 6, 6, 6}, {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}});
  EXPECT_EQ(Keys(*benzene, false), (std::set<int>{162, 165}));
  // Pyrimidine: two ring nitrogens.
  auto pyrimidine = Build({7, 6, 7, 6, 6, 6}, {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}});
  // Next to benzene's 162 and 165, the nitrogens bring six more keys, all kept in query mode.
  EXPECT_EQ(Keys(*pyrimidine, true), (std::set<int>{16, 120, 121, 137, 142, 161, 162, 165}));
  // Acetic acid: oxygens, hydroxyl, oxo.
  auto acid = Build({6, 6, 8, 8}, {{1, 2}, {2, 3, 2}, {2, 4}});
  // Against ethanol only 159 is new; the acid has a second oxygen.
  EXPECT_EQ(Keys(*acid, false), (std::set<int>{139, 159, 160, 164}));
}

TEST(ScreenKeys, ElementTable) {
  struct Case {
    int element, key;
  };
  for (const Case c : {Case{9, 42}, Case{17, 103}, Case{35, 46}, Case{53, 27}, Case{85, 134}, Case{16, 88},
                       Case{15, 29}, Case{14, 20}, Case{5, 18}, Case{11, 35}, Case{29, 12}, Case{12, 10},
                       Case{26, 9}, Case{23, 7}, Case{60, 6}, Case{22, 5}, Case{92, 4}, Case{50, 3}}) {
    auto m = Build({6, c.element}, {{1, 2}});
    // Tests for the one key and not the whole set, since the same pair of atoms may set others.
    EXPECT_EQ(Keys(*m, true).count(c.key), 1u) << c.element;
  }
}
