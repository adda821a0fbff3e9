/*
 * Runs a molecule editor through adding and deleting atoms and bonds, cutting out groups, finding
 * directions for new bonds, and coding atoms and bonds by class. Molecules are built either step
 * by step with AddAtom and AddBond or in one go with Fill, and the results are read back from the
 * shared atom and bond arrays. Numbers start at 1 and close up after a deletion, so a check made
 * after one uses the new numbers. Edits that return a rectangle give the area to repaint, or
 * EmptyRepaintRect when they are refused.
 */
#include "drawing/editedmolecule.h"

#include <gtest/gtest.h>

#include "molecule/tests/molbuilder.h"

namespace {

// A chain of carbons along x at bond length 30, atom k at x = 30 k.
void Chain(TEditedMolecule& m, int n) {
  // Clearing first makes the new atoms start at 1, so bond k joins atoms k and k + 1.
  m.ClearMolecule();
  for (int k = 1; k <= n; ++k) m.AddAtom(6, 0, 30.0f * k, 0);
  for (int k = 1; k < n; ++k) m.AddBond(static_cast<uint16_t>(k), static_cast<uint16_t>(k + 1));
}

}  // namespace

TEST(EditedMolecule, CreateAndVirtualConstructor) {
  TEditedMolecule m;
  EXPECT_EQ(m.DataVersion(), 2);
  EXPECT_FALSE(m.IsQueryPrepare());
  EXPECT_TRUE(m.FIsQuery);
  EXPECT_EQ(m.StructureMatch(), nullptr);
  // The cast shows that NewMolecule returns the derived type, not just a plain base molecule.
  EXPECT_NE(dynamic_cast<TEditedMolecule*>(m.NewMolecule().get()), nullptr);
  // The molecule is still empty here, so any index, 0 included, must give 0.
  for (int i : {0, 1, 9, 10}) EXPECT_EQ(m.GetAtomConnectedWithRadical(i), 0);
}

TEST(EditedMolecule, AddAtomLimitAndSnap) {
  TEditedMolecule m;
  for (int k = 1; k <= 998; ++k) m.AddAtom(6, 0, static_cast<float>(k), 0);
  const TRect r = m.AddAtom(7, 0, 100, 200);
  const int f = m.FontBoxSize();
  // The area reaches three font boxes to each side of the atom and two above and below it.
  EXPECT_EQ(r, (TRect{100 - 3 * f, 200 - 2 * f, 100 + 3 * f, 200 + 2 * f}));
  EXPECT_EQ(m.FAtom->NAtoms(), 999u);
  EXPECT_EQ(m.FAtom->NV(999), 3);
  // The 1000th atom is refused: 998 from the loop and the nitrogen make 999, and the count stays
  // there.
  EXPECT_EQ(m.AddAtom(6, 0, 0, 0), EmptyRepaintRect);
  EXPECT_EQ(m.FAtom->NAtoms(), 999u);

  TEditedMolecule s;
  s.AddAtom(6, 0, 100, 80);
  // The second argument names atom 1 at x = 100, so the new atom's x of 101 is pulled to 100 while
  // its y stays 50. Snapping only aligns: no bond is made.
  s.AddAtom(8, 1, 101, 50);
  EXPECT_FLOAT_EQ(s.FAtom->RX(2), 100);
  EXPECT_FLOAT_EQ(s.FAtom->RY(2), 50);
  EXPECT_EQ(s.FAtom->NB(2), 0);
  s.AddAtom(8, 7, 101, 50);  // a snap atom that does not exist is ignored
  EXPECT_FLOAT_EQ(s.FAtom->RX(3), 101);
}

TEST(EditedMolecule, AddBondRaisesOrder) {
  TEditedMolecule m;
  Chain(m, 2);
  ASSERT_EQ(m.FBond->NBonds(), 1u);
  EXPECT_EQ(m.FAtom->CurrValence(1), 1);
  const int f = m.FontBoxSize();
  const TRect whole{30 - 3 * f, -2 * f, 60 + 3 * f, 2 * f};
  const int expected[] = {2, 3, 3};
  for (int t : expected) {
    // The pair is given in reverse order, yet the existing bond is found and raised: 1 to 2, then
    // 3, where it stays.
    EXPECT_EQ(m.AddBond(2, 1), whole);
    EXPECT_EQ(m.FBond->NBonds(), 1u);
    EXPECT_EQ(m.FBond->TB(1), t);
  }
  EXPECT_EQ(m.FAtom->CurrValence(1), 3);
  EXPECT_EQ(m.FAtom->CurrValence(2), 3);

  // A wedge counts as a single bond, so adding over it gives a double bond and the stereo mark is
  // lost.
  m.FBond->SetTB(1, btWedgeDown);
  m.AddBond(1, 2);
  EXPECT_EQ(m.FBond->TB(1), btDouble);

  // Refused: the same atom, missing atoms.
  for (auto [a, b] : {std::pair{1, 1}, {0, 2}, {1, 3}}) {
    EXPECT_EQ(m.AddBond(static_cast<uint16_t>(a), static_cast<uint16_t>(b)), EmptyRepaintRect);
    EXPECT_EQ(m.FBond->NBonds(), 1u);
  }
}

TEST(EditedMolecule, AddBondRefusesTwentyFirstNeighbour) {
  TEditedMolecule m;
  m.AddAtom(6, 0, 0, 0);
  for (int k = 1; k <= 21; ++k) m.AddAtom(1, 0, static_cast<float>(k), 5);
  // Atoms 2 to 21 give atom 1 its 20 neighbours, so atom 22 would be the 21st.
  for (int k = 2; k <= 21; ++k) m.AddBond(1, static_cast<uint16_t>(k));
  EXPECT_EQ(m.FAtom->NB(1), 20);
  EXPECT_EQ(m.AddBond(1, 22), EmptyRepaintRect);
  EXPECT_EQ(m.FBond->NBonds(), 20u);
}

TEST(EditedMolecule, DeleteAtomUnitesBondRectsAndRenumbers) {
  TEditedMolecule m;
  Fill(m, {{6, 4, 10, 10}, {6, 4, 0, 10}, {6, 4, 20, 10}, {8, 2, 10, 30}, {7, 3, 50, 50}},
       {{2, 1}, {1, 3}, {4, 1}, {3, 5}});
  // The deleted bonds run from (10, 10) to (0, 10), (20, 10) and (10, 30); their union is 0..20 by
  // 10..30.
  EXPECT_EQ(m.DeleteAtom(1), (TRect{0, 10, 20, 30}));
  ASSERT_EQ(m.FAtom->NAtoms(), 4u);
  ASSERT_EQ(m.FBond->NBonds(), 1u);
  // The surviving bond 3-5 becomes 2-4, since both its atoms lay above the deleted one.
  EXPECT_EQ(m.FBond->AT(1, 1), 2);
  EXPECT_EQ(m.FBond->AT(1, 2), 4);
  EXPECT_EQ(m.FAtom->NA(4), 7);
  EXPECT_EQ(m.FAtom->NB(1), 0);
  EXPECT_EQ(m.DeleteAtom(0), EmptyRepaintRect);
  EXPECT_EQ(m.DeleteAtom(5), EmptyRepaintRect);
  EXPECT_EQ(m.DeleteBond(2), EmptyRepaintRect);
}

TEST(EditedMolecule, DeleteBondUpdatesNeighboursIncrementally) {
  TEditedMolecule m;
  Fill(m, {{6, 4, 0, 0}, {6, 4, 30, 0}, {6, 4, 60, 0}, {8, 2, 30, 30}}, {{1, 2}, {2, 3, 2}, {2, 4}});
  // Atom 2 loses the middle one of its three neighbours: 1 and 4 close up in order, and its
  // valence drops by the double bond's 2, from 4 to 2.
  EXPECT_EQ(m.DeleteBond(2), (TRect{30, 0, 60, 0}));
  EXPECT_EQ(m.FAtom->NB(2), 2);
  EXPECT_EQ(m.FAtom->AC(2, 1), 1);
  EXPECT_EQ(m.FAtom->AC(2, 2), 4);
  EXPECT_EQ(m.FAtom->CurrValence(2), 2);
  EXPECT_EQ(m.FAtom->NB(3), 0);
  EXPECT_EQ(m.FAtom->CurrValence(3), 0);
  EXPECT_EQ(m.FBond->AT(2, 2), 4);
  // Atom 3 had only the deleted bond, so it is the one atom removed.
  EXPECT_EQ(m.DeleteUnconnected(), 1);
  EXPECT_EQ(m.FAtom->NAtoms(), 3u);
}

TEST(EditedMolecule, DeleteGroupDeletesHighestFirst) {
  TEditedMolecule m;
  for (int k = 1; k <= 8; ++k) m.AddAtom(6, 0, static_cast<float>(k), 0);
  TListar list(5);
  const uint16_t cells[] = {5, 2, 7, 0, 3};
  // Cells 5, 2 and 7 are deleted, the 0 is skipped and the final 3 is not read. Deleting from the
  // highest number down keeps the rest valid: removing 2 first would turn atom 5 into atom 4.
  for (uint32_t i = 1; i <= 5; ++i) list.PutData(i, cells[i - 1]);
  m.DeleteGroup(list);
  ASSERT_EQ(m.FAtom->NAtoms(), 5u);
  const float left[] = {1, 3, 4, 6, 8};
  for (uint32_t i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(m.FAtom->RX(i), left[i - 1]);
  // The last cell never counts as an atom; out-of-range numbers change nothing.
  TListar last(1);
  last.PutData(1, 1);
  TListar bad(3);
  bad.PutData(1, 40);
  bad.PutData(2, 0);
  m.DeleteGroup(last);
  m.DeleteGroup(bad);
  EXPECT_EQ(m.FAtom->NAtoms(), 5u);
}

TEST(EditedMolecule, DeleteFragmentAndMakeGroup) {
  TEditedMolecule m;
  Chain(m, 4);
  uint16_t n = 0, to = 0, tb = 0;
  TListar list(1);
  // Cutting bond 2 (atoms 2-3) leaves atom 4 on the side {3, 4}, with atom 2 as the attachment
  // point across the cut. The list starts at the atom on the cut bond and ends with a 0.
  m.MakeGroup(n, to, tb, list, 2, 4);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(to, 2);
  EXPECT_EQ(tb, 2);
  EXPECT_EQ(list.Data(1), 3);
  EXPECT_EQ(list.Data(2), 4);
  EXPECT_EQ(list.Data(3), 0);
  m.MakeGroup(n, to, tb, list, 2, 1);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(to, 3);
  EXPECT_EQ(list.Data(1), 2);
  EXPECT_EQ(list.Data(2), 1);
  // There is no bond 9, so the group comes back empty.
  m.MakeGroup(n, to, tb, list, 9, 1);
  EXPECT_EQ(n, 0);

  m.AddAtom(8, 0, 500, 500);
  // The whole connected chain goes, not just atom 2; the separate oxygen remains as atom 1.
  m.DeleteFragment(2);
  ASSERT_EQ(m.FAtom->NAtoms(), 1u);
  EXPECT_EQ(m.FAtom->NA(1), 8);
  m.DeleteFragment(3);
  EXPECT_EQ(m.FAtom->NAtoms(), 1u);
}

TEST(EditedMolecule, BondUnitVectorAndBondType) {
  TEditedMolecule m;
  Fill(m, {{6, 4, 1, 0}, {6, 4, 0, 0}, {6, 4, 1, 1}}, {{1, 2}, {1, 3, 2}});
  float x = 0, y = 0;
  // With both neighbours the vector is perpendicular to bond 1 and points away from atom 3. Once
  // bond 2 is gone, it turns to the side where atom 3 lies.
  m.BondUnitVector(1, x, y);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(y, -1, 1e-6);
  m.DeleteBond(2);
  m.BondUnitVector(1, x, y);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(y, 1, 1e-6);

  uint16_t bt = 9, k = 9;
  m.BondType(2, 1, bt, k);
  EXPECT_EQ(bt, 1);
  EXPECT_EQ(k, 1);
  // Bond 2 between these atoms was deleted above; the zeros show that both outputs are overwritten
  // even when no bond is found.
  m.BondType(1, 3, bt, k);
  EXPECT_EQ(bt, 0);
  EXPECT_EQ(k, 0);
}

TEST(AtomClassCodes, AtomAndBondCodes) {
  TEditedMolecule m;
  Fill(m, {{6, 4}, {17, 1}, {7, 4}, {6, 4}, {6, 4}}, {{4, 5}});
  m.FAtom->SetNC(2, -1);
  m.FAtom->SetNC(3, 1);
  EXPECT_EQ(m.AllAtAtom(1), 0);
  // Chlorine's class 14 plus 2 * 32 for the charge of -1; a charge of +1 adds 1 * 32, as in the
  // nitrogen codes below.
  EXPECT_EQ(m.AllAtAtom(2), 78);
  // Ammonium drawn with valence 4 carries more hydrogens than the normal valence gives.
  EXPECT_EQ(m.AllAtAtom(3), (2 * 4 + 1) * 32 + 9);
  // Valence 2 is below nitrogen's normal 3, so the factor of 4 falls from 2 to 1 and the code from
  // 297 to 169.
  m.FAtom->SetNV(3, 2);
  EXPECT_EQ(m.AllAtAtom(3), (1 * 4 + 1) * 32 + 9);
  // A nonzero RL replaces the whole code, whatever the element.
  m.FAtom->SetRL(1, 2);
  EXPECT_EQ(m.AllAtAtom(1), 0xFFFF);
  EXPECT_EQ(m.BondConversion(1), 21);
  const struct {
    int tb, db, code;
  } bonds[] = {{2, 3, 12}, {1, 2, 8},  {2, 0, 22}, {1, 1, 1}, {1, 4, 13},
               {2, 5, 18}, {3, 6, 27}, {1, 9, 29}, {8, 0, 20}};
  // The code depends on both fields: TB 1 gives 1, 8, 13 or 29 as DB goes through 1, 2, 4 and 9.
  for (const auto& c : bonds) {
    m.FBond->SetTB(1, c.tb);
    m.FBond->SetDB(1, static_cast<uint8_t>(c.db));
    EXPECT_EQ(m.BondConversion(1), c.code) << c.tb << " " << c.db;
  }
  const struct {
    int na, cls;
  } elements[] = {{6, 0},   {17, 14}, {80, 20}, {11, 21}, {56, 22},
                  {71, 23}, {99, 23}, {78, 31}, {1, 32},  {100, 32}};
  for (const auto& e : elements) EXPECT_EQ(TEditedMolecule::ElementClass(e.na), e.cls) << e.na;
}

TEST(AtomClassCodes, SphereExpansion) {
  TEditedMolecule m;
  // Propane and 2-methylpropane's central carbon with a hydroxyl: atoms 1 and 3 are symmetric.
  Fill(m, {{6, 4}, {6, 4}, {6, 4}, {8, 2}}, {{1, 2}, {2, 3}, {2, 4}});
  m.AllAboutCycles();
  TListar a(4), b(3);
  // Atom and bond codes are computed once and passed in, so each expansion below works from the
  // same input.
  for (uint16_t i = 1; i <= 4; ++i) a.PutData(i, m.AllAtAtom(i));
  for (uint16_t i = 1; i <= 3; ++i) b.PutData(i, m.BondConversion(i));
  TBondConnection bk(4);
  m.DefineBondConnection(bk);
  TLongListar w1(3), w3(3), w4(3);
  EXPECT_EQ(m.FragmentSecond(3, 1, 0, a, b, bk, w1), 0);
  m.FragmentSecond(3, 3, 0, a, b, bk, w3);
  m.FragmentSecond(3, 4, 0, a, b, bk, w4);
  EXPECT_NE(w1.Data(1), 0);
  EXPECT_NE(w1.Data(2), 0);
  EXPECT_EQ(w1.Data(3), 0);  // nothing lies three bonds away
  // Atoms 1 and 3 see the same surroundings: carbon 2 at one bond, then a methyl and the oxygen at
  // two.
  for (uint32_t s = 1; s <= 3; ++s) EXPECT_EQ(w1.Data(s), w3.Data(s));
  // From the oxygen, two methyls lie two bonds away instead of a methyl and an oxygen, so the
  // second sphere differs.
  EXPECT_NE(w1.Data(2), w4.Data(2));
}
