/*
 * Checks how an edited molecule grows and shrinks: fusing rings, inserting fragments, joining
 * whole molecules, attaching brackets and stripping substituents. Each test builds small
 * structures by hand, applies an operation and then compares atom and bond counts, numbering and
 * positions. Existing atoms keep their numbers and added ones follow them, which many expectations
 * rely on. Refused calls are followed by a check that the molecule was left as it was, whether the
 * refusal is a false result or an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "drawing/editedmolecule.h"
#include "molecule/tests/molbuilder.h"
#include "platform/rtl/strtable.h"

namespace {

// A hexagon of bond length 30 around (cx, cy); bond k joins atoms k and k + 1.
void Hexagon(TSimpleMolecule& m, float cx, float cy, std::initializer_list<int> types, int firstElement = 6) {
  // The offsets are 30 * cos 30 = 25.98 and 30 * sin 30 = 15, so neighbours are 30 apart. Atom 1
  // has the smallest y, and atoms 2 and 3 form the vertical side at positive x.
  const float dx[6] = {0, 25.98f, 25.98f, 0, -25.98f, -25.98f}, dy[6] = {-30, -15, 15, 30, 15, -15};
  std::vector<int> t(types);
  m.FAtom->ReDim(0);
  m.FBond->ReDim(0);
  for (int k = 0; k < 6; ++k) {
    TSingleAtom a{};
    TAtomArray::AtomZero(a);
    a.NA = static_cast<uint8_t>(k == 0 ? firstElement : 6);
    a.NV = TAtomArray::ValencyOfAtom(a.NA);
    a.RX = cx + dx[k];
    a.RY = cy + dy[k];
    m.FAtom->Append(&a, 1);
  }
  for (int k = 0; k < 6; ++k) {
    TSingleBond b{};
    TBondArray::BondZero(b);
    b.AT[0] = static_cast<uint16_t>(k + 1);
    // The sixth bond closes the ring back to atom 1.
    b.AT[1] = static_cast<uint16_t>(k == 5 ? 1 : k + 2);
    b.TB = static_cast<uint8_t>(t[static_cast<size_t>(k)]);
    m.FBond->Append(&b, 1);
  }
  // Atoms and bonds were appended as raw records, so the connection data has to be derived from
  // them before any editing.
  m.DefineConn();
}

// Compares each pair once; with fewer than two atoms the result stays at 1e9. A tiny value reveals
// atoms that should have been merged but lie on top of each other.
float MinAtomDistance(const TSimpleMolecule& m) {
  float best = 1e9f;
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i)
    for (uint32_t j = i + 1; j <= m.FAtom->NAtoms(); ++j)
      best = std::min(best, std::hypot(m.FAtom->RX(i) - m.FAtom->RX(j), m.FAtom->RY(i) - m.FAtom->RY(j)));
  return best;
}

// Ends are ordered before the lookup, so 2-5 and 5-2 count as the same bond. A bond from an atom
// to itself is reported as well.
bool HasDuplicateBonds(const TSimpleMolecule& m) {
  std::set<std::pair<int, int>> seen;
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) {
    const int a1 = m.FBond->AT(b, 1), a2 = m.FBond->AT(b, 2);
    if (a1 == a2 || !seen.insert({std::min(a1, a2), std::max(a1, a2)}).second) return true;
  }
  return false;
}

}  // namespace

TEST(EditedCombine, FusingARingAtABond) {
  TEditedMolecule m, ring;
  Hexagon(m, 0, 0, {1, 1, 1, 1, 1, 1});
  Hexagon(ring, 200, 100, {1, 1, 1, 1, 1, 1});
  m.addAsTemplate(ring, 0, 0, 2, 4, false);
  // The rings share two atoms and one bond: 6 + 6 - 2 = 10 atoms and 6 + 6 - 1 = 11 bonds.
  EXPECT_EQ(m.FAtom->NAtoms(), 10u);
  EXPECT_EQ(m.FBond->NBonds(), 11u);
  EXPECT_GT(MinAtomDistance(m), 3);
  EXPECT_FALSE(HasDuplicateBonds(m));
  // The new ring lies on the far side of bond 2 (atoms 2 and 3, right of the centre).
  for (uint32_t i = 7; i <= 10; ++i) EXPECT_GT(m.FAtom->RX(i), 26);

  // Benzene fused onto a double bond of benzene: the bond orders of the new ring are repaired.
  TEditedMolecule b, benzene;
  Hexagon(b, 0, 0, {2, 1, 2, 1, 2, 1});
  Hexagon(benzene, 0, 0, {2, 1, 2, 1, 2, 1});
  b.addAsTemplate(benzene, 0, 0, 1, 1, false);
  ASSERT_EQ(b.FAtom->NAtoms(), 10u);
  // Refreshes the connections so that the valences read below reflect the final bonds.
  b.DefineConn();
  for (uint32_t i = 1; i <= b.FAtom->NAtoms(); ++i) EXPECT_LE(b.FAtom->CurrValence(i), 4) << i;
  // Each of the ten carbons takes part in exactly one double bond, which makes five.
  int doubles = 0;
  for (uint32_t k = 1; k <= b.FBond->NBonds(); ++k) doubles += b.FBond->TB(k) == 2;
  EXPECT_EQ(doubles, 5);  // naphthalene's Kekule form
}

TEST(EditedCombine, AddFragmentReplacesAtomAndChecksLimits) {
  TEditedMolecule m, tpl;
  Fill(m, {{6, 4, 0, 0}, {6, 4, 30, 0}}, {{1, 2}});
  Fill(tpl, {{8, 2, 0, 0}, {7, 3, 30, 0}, {6, 4, 60, 0}}, {{1, 2}, {2, 3}});
  TListar list(3);
  // The list names the template atoms to take; here entry i is simply atom i.
  for (uint16_t i = 1; i <= 3; ++i) list.PutData(i, i);
  EXPECT_TRUE(m.AddFragment(tpl, 3, 2, 0, 0, list, 0, 0, 30, 0, 1, 1, 0, 2));
  // Atom 2 is replaced rather than kept, so 2 + 3 - 1 = 4 atoms remain, and its old bond to atom 1
  // now leads to the oxygen.
  ASSERT_EQ(m.FAtom->NAtoms(), 4u);
  EXPECT_EQ(m.FAtom->NA(2), 8);  // the template's first atom took the place of atom 2
  EXPECT_EQ(m.FBond->AT(1, 1), 1);
  EXPECT_EQ(m.FBond->AT(1, 2), 2);
  EXPECT_EQ(m.FBond->NBonds(), 3u);

  // Bad numbers change nothing.
  list.PutData(2, 9);
  EXPECT_FALSE(m.AddFragment(tpl, 3, 0, 0, 0, list, 0, 0, 0, 0, 1, 1, 0, 1));
  EXPECT_FALSE(m.AddFragment(tpl, 3, 0, 7, 1, list, 0, 0, 0, 0, 1, 1, 0, 1));
  EXPECT_EQ(m.FAtom->NAtoms(), 4u);

  TEditedMolecule big, nine;
  for (int k = 0; k < 990; ++k) big.AddAtom(6, 0, static_cast<float>(k), 0);
  for (int k = 0; k < 9; ++k) nine.AddAtom(6, 0, static_cast<float>(k), 0);
  TListar all(9);
  for (uint16_t i = 1; i <= 9; ++i) all.PutData(i, i);
  try {
    // 990 + 9 = 999 atoms is already too many, while 990 + 8 = 998 passes below. The check runs
    // before anything is added, so the count stays at 990 after the exception.
    big.AddFragment(nine, 9, 0, 0, 0, all, 0, 0, 0, 0, 1, 1, 0, 1);
    FAIL() << "no exception";
  } catch (const EIntOverflow& e) {
    EXPECT_EQ(e.Message(), GetResString(2208));
    EXPECT_EQ(e.Message(), "Number of atoms in molecule and added fragment exceed overall maximum");
  }
  EXPECT_EQ(big.FAtom->NAtoms(), 990u);
  EXPECT_TRUE(big.AddFragment(nine, 8, 0, 0, 0, all, 0, 0, 0, 0, 1, 1, 0, 1));

  // The bond limit counts the template bonds that touch a listed atom.
  TEditedMolecule bonds, pair;
  for (int k = 0; k < 11; ++k) bonds.AddAtom(6, 0, static_cast<float>(k), 0);
  for (uint16_t a = 1; a <= 11; ++a)
    for (uint16_t c = static_cast<uint16_t>(a + 1); c <= 11 && bonds.FBond->NBonds() < 1999; ++c) {
      TSingleBond rec{};
      TBondArray::BondZero(rec);
      rec.TB = 1;
      rec.AT[0] = a;
      rec.AT[1] = c;
      bonds.FBond->Append(&rec, 1);
    }
  // Eleven atoms have only 11 * 10 / 2 = 55 distinct pairs, so the array is enlarged to reach 1999
  // bonds. The limit can then be tested with few atoms.
  bonds.FBond->ReDim(1999);
  Fill(pair, {{6, 4}, {6, 4}}, {{1, 2}});
  TListar one(1);
  one.PutData(1, 1);
  // Only atom 1 of the pair is listed, yet its bond to the unlisted atom still counts and brings
  // the total to 2000.
  EXPECT_THROW(bonds.AddFragment(pair, 1, 0, 0, 0, one, 0, 0, 0, 0, 1, 1, 0, 1), EIntOverflow);
  EXPECT_EQ(bonds.FAtom->NAtoms(), 11u);
}

TEST(EditedCombine, CombineMolecules) {
  TEditedMolecule empty, add, here;
  Fill(add, {{8, 2, 0, 0}, {6, 4, 30, 0}}, {{1, 2}});
  // An empty molecule has no atom 1 to attach to, so nothing is copied. The two refusals below use
  // atom 0 of the added molecule and atom 2 of a one-atom target.
  EXPECT_FALSE(empty.CombineMolecules(1, add, 1, false));
  EXPECT_EQ(empty.FAtom->NAtoms(), 0u);
  here.AddAtom(7, 0, 100, 100);
  EXPECT_FALSE(here.CombineMolecules(1, add, 0, false));
  EXPECT_FALSE(here.CombineMolecules(2, add, 1, false));
  EXPECT_EQ(here.FAtom->NAtoms(), 1u);

  // Freeze: the copy of ANAdd replaces ANHere; ANAdd's free direction points along -x.
  EXPECT_TRUE(here.CombineMolecules(1, add, 1, true));
  ASSERT_EQ(here.FAtom->NAtoms(), 2u);
  EXPECT_EQ(here.FAtom->NA(1), 8);
  EXPECT_NEAR(here.FAtom->RX(1), 100, 1e-3);
  EXPECT_NEAR(here.FAtom->RY(1), 100, 1e-3);
  // The bond O-C turns with the rotation that takes minus the free direction of O onto (1, 0).
  float fx = 0, fy = 0;
  add.UnitVector(1, fx, fy);
  // If the free direction were exactly (-1, 0), the turn would be 0 and the carbon would land at
  // (130, 100).
  const double turn = -std::atan2(-fy, -fx);
  EXPECT_NEAR(here.FAtom->RX(2), 100 + 30 * std::cos(turn), 1e-3);
  EXPECT_NEAR(here.FAtom->RY(2), 100 + 30 * std::sin(turn), 1e-3);
  EXPECT_EQ(here.FBond->NBonds(), 1u);

  // Without freeze the molecule is bonded to ANHere one bond length away.
  TEditedMolecule chain;
  Fill(chain, {{6, 4, 0, 0}, {6, 4, 30, 0}}, {{1, 2}});
  EXPECT_TRUE(chain.CombineMolecules(2, add, 1, false));
  ASSERT_EQ(chain.FAtom->NAtoms(), 4u);
  // One bond from each molecule plus the new one between them.
  EXPECT_EQ(chain.FBond->NBonds(), 3u);
  EXPECT_NEAR(std::hypot(chain.FAtom->RX(3) - chain.FAtom->RX(2), chain.FAtom->RY(3) - chain.FAtom->RY(2)),
              30, 0.01);
  // The added part must also point away from the chain instead of folding back over it.
  EXPECT_GT(MinAtomDistance(chain), 20);
}

TEST(EditedCombine, AddMoleculeVariants) {
  TEditedMolecule m;
  m.AddAtom(6, 0, 0, 0);
  auto src = Make({{8, 2, 1, 1}, {6, 4, 2, 1}}, {{1, 2}});
  src->FAtom->SetRZ(1, 3);
  // Coordinates are multiplied by 2, shifted and end up whole: 10.4 + 1 * 2 = 12.4 gives 12, and
  // 20.6 + 1 * 2 = 22.6 gives 23. The z value is only scaled, 3 * 2 = 6.
  EXPECT_TRUE(m.AddMolecule(10.4f, 20.6f, 2, *src));
  ASSERT_EQ(m.FAtom->NAtoms(), 3u);
  EXPECT_FLOAT_EQ(m.FAtom->RX(2), 12);
  EXPECT_FLOAT_EQ(m.FAtom->RY(2), 23);
  EXPECT_FLOAT_EQ(m.FAtom->RZ(2), 6);
  // Bond ends are shifted by the one atom that was already present.
  EXPECT_EQ(m.FBond->AT(1, 1), 2);
  EXPECT_EQ(m.FBond->AT(1, 2), 3);
  EXPECT_EQ(m.FAtom->NB(2), 1);
  EXPECT_TRUE(m.AddMoleculeNoScale(*src));
  EXPECT_FLOAT_EQ(m.FAtom->RX(4), 1);

  TEditedMolecule a, b;
  for (int k = 0; k < 500; ++k) {
    a.AddAtom(6, 0, static_cast<float>(k), 0);
    b.AddAtom(6, 0, static_cast<float>(k), 0);
  }
  // 500 + 500 atoms exceed the limit. These three calls report that by returning false, unlike
  // AddFragment, which throws.
  EXPECT_FALSE(a.AddMolecule(0, 0, 1, b));
  EXPECT_FALSE(a.AddMoleculeNoScale(b));
  EXPECT_FALSE(a.addMoleculeAutoScale(b));
  EXPECT_EQ(a.FAtom->NAtoms(), 500u);

  // Auto scale: to the right of the drawing at its bond length.
  TEditedMolecule c;
  Fill(c, {{6, 4, 0, 0}, {6, 4, 30, 10}}, {{1, 2}});
  auto small = Make({{8, 2, 5, 5}, {8, 2, 5, 6}}, {{1, 2}});
  TEditedMolecule into;
  EXPECT_TRUE(into.addMoleculeAutoScale(*small));
  EXPECT_EQ(into.FAtom->NAtoms(), 2u);
  c.addMoleculeAutoScale(*small);
  // The bond is sqrt(30 * 30 + 10 * 10), about 31.6, and the added bond of length 1 is stretched
  // to it. It starts two bond lengths right of the largest x, 30, and is centred on the middle
  // height, (0 + 10) / 2 = 5.
  const float d = c.BondLength(1);
  ASSERT_EQ(c.FAtom->NAtoms(), 4u);
  EXPECT_NEAR(c.FAtom->RX(3), 30 + 2 * d, 1e-3);
  EXPECT_NEAR(c.FAtom->RY(3), 5 - d / 2, 1e-3);
  EXPECT_NEAR(c.FAtom->RY(4), 5 + d / 2, 1e-3);
}

TEST(EditedCombine, Brackets) {
  TEditedMolecule m;
  Fill(m, {{6, 4}, {6, 4}, {6, 4}}, {{1, 2}, {2, 3}});
  m.AddBrackets(1, 3, 2, 1, 5);
  m.AddBrackets(1, 3, 3, 2, 6);
  // The same pair of end atoms, even in reverse order, updates the existing bracket instead of
  // adding one, so the values of this last call remain.
  m.AddBrackets(3, 1, 4, 3, 7);
  ASSERT_EQ(m.FBrackets->MaxIndex(), 1u);
  EXPECT_EQ(m.FBrackets->BT(1), 4);
  EXPECT_EQ(m.FBrackets->UT(1), 3);
  EXPECT_EQ(m.FBrackets->GroupNo(1), 7);
  // Atom numbers 0 and 4 lie outside the three-atom chain, so neither call adds a bracket.
  m.AddBrackets(0, 3, 1, 1, 1);
  m.AddBrackets(1, 4, 1, 1, 1);
  EXPECT_EQ(m.FBrackets->MaxIndex(), 1u);
  m.AddBrackets(2, 3, 1, 1, 1);
  EXPECT_EQ(m.FBrackets->MaxIndex(), 2u);
  // Spoils the neighbour count on purpose, so that the rebuild done by DeleteBrackets shows up.
  m.FAtom->SetNB(2, 0);
  m.DeleteBrackets(0);
  EXPECT_EQ(m.FBrackets->MaxIndex(), 2u);
  EXPECT_EQ(m.FAtom->NB(2), 2);  // connections rebuilt all the same
  // Removing the first bracket moves the one around atoms 2 and 3 down to index 1.
  m.DeleteBrackets(1);
  ASSERT_EQ(m.FBrackets->MaxIndex(), 1u);
  EXPECT_EQ(m.FBrackets->BOND1(1, 1), 2);
}

TEST(EditedCombine, RemoveCondenced) {
  TEditedMolecule biphenyl, second;
  Hexagon(biphenyl, 0, 0, {2, 1, 2, 1, 2, 1});
  Hexagon(second, 0, 100, {2, 1, 2, 1, 2, 1});
  biphenyl.AddMoleculeNoScale(second);
  // The second ring's atoms became 7 to 12, so this joins the facing corners of the two rings.
  biphenyl.AddBond(4, 7);
  EXPECT_TRUE(biphenyl.RemoveCondenced(false, false));
  EXPECT_EQ(biphenyl.FAtom->NAtoms(), 0u);

  TEditedMolecule pyridine;
  Hexagon(pyridine, 0, 0, {2, 1, 2, 1, 2, 1}, 7);
  // The ring contains nitrogen and has no substituents, so nothing is removed and the result is
  // false.
  EXPECT_FALSE(pyridine.RemoveCondenced(false, false));
  EXPECT_EQ(pyridine.FAtom->NAtoms(), 6u);
  EXPECT_EQ(pyridine.FBond->NBonds(), 6u);

  // Pyridone-like: a carbonyl on the hetero ring stays only when attached double bonds are kept.
  for (bool keep : {true, false}) {
    TEditedMolecule p;
    Hexagon(p, 0, 0, {1, 1, 2, 1, 2, 1}, 7);
    p.AddAtom(8, 0, 26, -45);
    p.AddBond(2, 7);
    // Adding the same bond again raises its order, which turns C-O into the carbonyl.
    p.AddBond(2, 7);
    p.AddAtom(6, 0, 0, -60);
    p.AddBond(1, 8);
    EXPECT_TRUE(p.RemoveCondenced(keep, false));
    // The carbon on the nitrogen goes in both runs. The ring's six atoms remain, plus the oxygen
    // when attached double bonds are kept.
    EXPECT_EQ(p.FAtom->NAtoms(), keep ? 7u : 6u);
  }
}
