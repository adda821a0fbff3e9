// Topological distances, environments, equivalent pairs, chains, extraction and the stored keys.

#include <gtest/gtest.h>

#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"

namespace {

// Ethanol C1-C2-O3 and, apart, a water O4 with two hydrogens H5, H6.
std::unique_ptr<TSimpleMolecule> TwoFragments() {
  return Make({{6, 4}, {6, 4}, {8, 2}, {8, 2}, {1, 1}, {1, 1}}, {{1, 2}, {2, 3}, {4, 5}, {4, 6}});
}

// Atoms 4 to 6 belong to the second fragment, so a walk from atom 1 never reaches them and they
// keep the marker 0xFFFF.
TEST(Topology, DistancesStopAtTheFragment) {
  auto m = TwoFragments();
  TListar list(0);
  ASSERT_TRUE(m->CalculateTopoDistance(1, &list));
  ASSERT_EQ(list.MaxIndex(), 6u);
  const uint16_t expected[] = {0, 1, 2, 0xFFFF, 0xFFFF, 0xFFFF};
  for (uint32_t i = 1; i <= 6; ++i) EXPECT_EQ(list.GetData(i), expected[i - 1]) << i;
  EXPECT_TRUE(m->atomsConnected(1, 3));
  EXPECT_TRUE(m->atomsConnected(5, 6));
  EXPECT_FALSE(m->atomsConnected(3, 4));
  EXPECT_FALSE(m->atomsConnected(1, 7));

  // A rejected call must return before it resizes or writes the list, so the size 2 and the value
  // 7 put in here have to survive a start atom of 0 and one past the end.
  TListar untouched(2);
  untouched.PutData(1, 7);
  EXPECT_FALSE(m->CalculateTopoDistance(0, &untouched));
  EXPECT_FALSE(m->CalculateTopoDistance(7, &untouched));
  EXPECT_FALSE(m->CalculateTopoDistance(1, nullptr));
  EXPECT_EQ(untouched.MaxIndex(), 2u);
  EXPECT_EQ(untouched.GetData(1), 7);
}

// Ethane with its six hydrogens: C1, C2; H3..H5 on C1, H6..H8 on C2.
std::unique_ptr<TSimpleMolecule> Ethane() {
  return Make({{6, 4}, {6, 4}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}},
              {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}, {2, 8}});
}

TEST(Topology, ReturnAllJJFindsTheGeminalPairs) {
  auto m = Ethane();
  TLongListar classes(8);
  // Carbons form class 1 and hydrogens class 2. The seed pair 3 and 4 is two hydrogens at distance
  // 2, so the search must return the three pairs within each methyl group and leave out pairs such
  // as 3 and 6, which are three bonds apart.
  for (uint32_t i = 1; i <= 8; ++i) classes.PutData(i, i <= 2 ? 1 : 2);
  TInt32List list;
  list.Add((4 << 16) | 3);
  m->ReturnAllJJ(&list, classes);
  std::vector<int32_t> pairs(list.List(), list.List() + list.Count());
  std::sort(pairs.begin(), pairs.end());
  const std::vector<int32_t> geminal = {(4 << 16) | 3, (5 << 16) | 3, (5 << 16) | 4,
                                        (7 << 16) | 6, (8 << 16) | 6, (8 << 16) | 7};
  EXPECT_EQ(pairs, geminal);

  TInt32List empty;
  m->ReturnAllJJ(&empty, classes);
  EXPECT_EQ(empty.Count(), 0);
  TInt32List bad;
  // Atom 9 does not exist, so the seed is refused, yet the list still comes back empty because it
  // is cleared before the check. Only the first entry is read as a seed; the 5 goes with the rest.
  bad.Add((9 << 16) | 3);
  bad.Add(5);
  m->ReturnAllJJ(&bad, classes);
  EXPECT_EQ(bad.Count(), 0);
}

TEST(Topology, AtomEnvironmentCountsReachedSpheres) {
  auto pair = Make({{6, 4}, {8, 2}}, {{1, 2}});
  TInt32List list;
  // Three spheres are asked for, but the oxygen is the only atom to reach, so the result is 1.
  // Enumerators hold the sphere number plus one, hence 2 for the oxygen and 0 for an atom not
  // reached.
  EXPECT_EQ(pair->GetAtomEnviroment(1, 3, &list), 1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(pair->FAtom->AEnumerator(2), 2);
  EXPECT_EQ(pair->GetAtomEnviroment(1, 0, &list), 0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(pair->FAtom->AEnumerator(2), 0);

  // Propane numbered from the middle: C2 is the start, then C1 and C3 in ascending order.
  auto propane = Make({{6, 4}, {6, 4}, {6, 4}, {8, 2}}, {{2, 3}, {2, 1}, {3, 4}});
  EXPECT_EQ(propane->GetAtomEnviroment(2, 2, &list), 2);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.getAsLongint(1), 3);  // neighbours in the order of C2's neighbour list
  EXPECT_EQ(list.getAsLongint(2), 1);
  EXPECT_EQ(list.getAsLongint(3), 4);
  EXPECT_EQ(propane->FAtom->AEnumerator(4), 3);
}

TEST(Topology, MaxChainLength) {
  EXPECT_EQ(Make({{6, 4}, {6, 4}, {6, 4}}, {{1, 2}, {2, 3}})->MaxChainLength(), 2);
  EXPECT_EQ(Make({{6, 4}}, {})->MaxChainLength(), 0);
  // A hydrogen may start a chain but never continues one: H-C-C is the longest path in ethane.
  EXPECT_EQ(Ethane()->MaxChainLength(), 2);
}

TEST(Topology, ExtractFragmentFastRenumbers) {
  // A four-membered ring from which atom 1 is left out. New numbers follow the list 4, 2, 3, so
  // sulfur becomes 1, nitrogen 2 and oxygen 3, and the bonds 1-2 and 4-1 vanish with atom 1.
  auto m = Make({{6, 4}, {7, 3}, {8, 2}, {16, 2}}, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
  TInt32List atoms;
  atoms.Add(4);
  atoms.Add(2);
  atoms.Add(3);
  TSimpleMolecule part;
  m->ExtractFragmentFast(atoms, part);
  ASSERT_EQ(part.FAtom->NAtoms(), 3u);
  EXPECT_EQ(part.FAtom->NA(1), 16);
  EXPECT_EQ(part.FAtom->NA(2), 7);
  ASSERT_EQ(part.FBond->NBonds(), 2u);  // N-O and O-S
  EXPECT_EQ(part.FBond->AT(1, 1), 2);
  EXPECT_EQ(part.FBond->AT(1, 2), 3);
  EXPECT_EQ(part.FBond->AT(2, 1), 3);
  EXPECT_EQ(part.FBond->AT(2, 2), 1);
  EXPECT_EQ(part.FAtom->NB(3), 2);
  EXPECT_EQ(m->FAtom->AEnumerator(1), 0);
  EXPECT_EQ(m->FAtom->AEnumerator(4), 1);
}

TEST(Topology, InChIKeyIsStoredOnlyWhole) {
  TSimpleMolecule m;
  const AnsiString key = "BSYNRYMUTXBXSQ-UHFFFAOYSA-N";
  m.SetinChIKey(key);
  EXPECT_EQ(m.inChIKey(), key);
  try {
    m.SetinChIKey(key.substr(0, 26));
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "String " + key.substr(0, 26) + " is not InChI key!");
  }
  // The old key is wiped before the length is checked, so a refused value leaves no key at all.
  EXPECT_EQ(m.inChIKey(), "");
  m.SetinChIKey(key);
  m.SetinChIKey("");
  EXPECT_EQ(m.inChIKey(), "");
}

TEST(Topology, SetFragmentsKeepsWholeKeys) {
  TSimpleMolecule m;
  TStringList list;
  list.Add("BSYNRYMUTXBXSQ");
  list.Add("BSYNRYMUTXBXSQ-UHFFFAOYSA-N");
  m.setFragments(&list);
  EXPECT_EQ(m.nFrag(), 1);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Strings(0), "BSYNRYMUTXBXSQ-UHFFFAOYSA-N");
  TStringList none;
  m.setFragments(&none);
  EXPECT_EQ(m.nFrag(), 0);
}

TEST(Topology, EnumeratorExportClearsEnumerators) {
  auto m = Make({{6, 4}, {8, 2}}, {{1, 2}});
  m->FAtom->SetAEnumerator(1, 5);
  m->SetEnumeratorExport(true);
  EXPECT_TRUE(m->EnumeratorExport());
  EXPECT_EQ(m->FAtom->AEnumerator(1), 0);
  m->SetLastError("bad line");
  EXPECT_EQ(m->GetLastError(), "bad line");
}

TEST(Topology, RedrawSulfurPutsTheOxygensOpposite) {
  // Dimethyl sulfone drawn as a cross with both oxygens on neighbouring arms.
  auto m = Make({{16, 6, 0, 0}, {6, 4, -1, 0}, {6, 4, 0, 1}, {8, 2, 0, -1}, {8, 2, 1, 0}},
                {{1, 2}, {1, 3}, {1, 4, btDouble}, {1, 5, btDouble}});
  // The two oxygens start at a right angle, with a dot product of 0. One of them has to trade
  // places with a methyl group, which with unit bonds brings the product to -1.
  m->RedrawSulfur();
  const double dot = (m->FAtom->RX(4) - m->FAtom->RX(1)) * (m->FAtom->RX(5) - m->FAtom->RX(1)) +
                     (m->FAtom->RY(4) - m->FAtom->RY(1)) * (m->FAtom->RY(5) - m->FAtom->RY(1));
  EXPECT_LT(dot, -0.9);
  // A sulfur with a double bond in a ring is left alone.
  auto ring = Make({{16, 6, 0, 0}, {6, 4, -1, 0}, {6, 4, 0, 1}, {8, 2, 0, -1}, {8, 2, 1, 0}, {6, 4, -1, 1}},
                   {{1, 2}, {1, 3, btDouble}, {1, 4, btDouble}, {1, 5, btDouble}, {2, 6}, {6, 3}});
  // Both oxygens would qualify here as well; the ring double bond to atom 3 is what stops the
  // redraw, so atom 4 must keep its coordinates.
  ring->RedrawSulfur();
  EXPECT_FLOAT_EQ(ring->FAtom->RX(4), 0);
  EXPECT_FLOAT_EQ(ring->FAtom->RY(4), -1);
}

}  // namespace
