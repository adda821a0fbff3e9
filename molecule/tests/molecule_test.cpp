// The molecule class: defaults, emptying, connection tables and small geometry.

#include <gtest/gtest.h>

#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"

namespace {

TEST(SimpleMolecule, Defaults) {
  TSimpleMolecule m;
  EXPECT_EQ(m.DataVersion(), 1033);
  EXPECT_EQ(m.FIOPT15, 12);
  EXPECT_EQ(m.FIOPT16, 10);
  EXPECT_EQ(m.FIOPT12, ss_Replace);
  EXPECT_EQ(m.FIOPT1, hs_On);
  EXPECT_EQ(m.FIOPT3, st_Color);
  EXPECT_EQ(m.FIOPT13, sb_EqualDouble);
  EXPECT_TRUE(m.groupImportEnabled());
  EXPECT_TRUE(m.scaleCoor());
  EXPECT_EQ(m.FAtom->NAtoms(), 0u);
  EXPECT_EQ(m.nFrag(), 0);
  EXPECT_EQ(m.FragmentCodeList()->ItemSize(), 8u);
}

// Gives access to the raw version word.
class VersionedMolecule : public TSimpleMolecule {
 public:
  // DataVersion() hides the mark bit, so the test needs the stored word itself to see whether the
  // bit is there.
  uint16_t Word() const { return FDataVersionInt; }
};

TEST(SimpleMolecule, QueryMarkRidesOnTheVersionWord) {
  VersionedMolecule m;
  // 0x8409 is the mark 0x8000 together with 0x0409, which is 1033. The version getter gives the
  // number without the mark, and emptying the molecule puts back a plain 1033.
  m.SetDataVersion(0x8409);
  EXPECT_EQ(m.DataVersion(), 1033);
  EXPECT_EQ(m.Word() & QueryMark, QueryMark);
  m.MoleculeZero();
  EXPECT_EQ(m.Word(), 1033);
}

TEST(SimpleMolecule, MoleculeZeroKeepsOptionsAndTitle) {
  auto m = Make({{6, 4}, {8, 2}}, {{1, 2}});
  m->SetJCAMPTitle("title");
  m->SetMoleculeName("name");
  m->FIOPT4 = true;
  m->SetUserData(5);
  m->SetUnC1(3);
  m->SetScreens(5, 99);
  m->FBrackets->ReDim(1);
  // Fills the formula and weight first, so that the zeros checked below come from the emptying and
  // not from values that were never set.
  m->DetermineFormula();
  m->MoleculeZero();
  EXPECT_EQ(m->FAtom->NAtoms(), 0u);
  EXPECT_EQ(m->FBond->NBonds(), 0u);
  EXPECT_EQ(m->FBrackets->MaxIndex(), 0u);
  EXPECT_EQ(m->MoleculeName(), "");
  EXPECT_EQ(m->UnC1(), 0);
  EXPECT_EQ(m->Screens(5), 0u);
  EXPECT_EQ(m->BFormula().ND, 0);
  EXPECT_EQ(m->MolWeight(), 0);
  EXPECT_EQ(m->JCAMPTitle(), "title");
  EXPECT_TRUE(m->FIOPT4);
  EXPECT_EQ(m->UserData(), 5);
}

TEST(SimpleMolecule, DefineConnOnEthanol) {
  auto m = Make({{6, 4}, {6, 4}, {8, 2}}, {{1, 2}, {2, 3}});
  EXPECT_EQ(m->FAtom->NB(1), 1);
  EXPECT_EQ(m->FAtom->NB(2), 2);
  EXPECT_EQ(m->FAtom->NB(3), 1);
  EXPECT_EQ(m->FAtom->AC(2, 1), 1);
  EXPECT_EQ(m->FAtom->AC(2, 2), 3);
  EXPECT_EQ(m->FAtom->CurrValence(1), 1);
  EXPECT_EQ(m->FAtom->CurrValence(2), 2);
  EXPECT_EQ(m->FAtom->CurrValence(3), 1);

  // Changing a bond type does not touch the connection tables, so each change needs a new
  // DefineConn. A double bond counts 2, which gives atom 2 a valence of 2 + 1 = 3; type 4 counts 1
  // again.
  m->FBond->SetTB(1, 2);
  m->DefineConn();
  EXPECT_EQ(m->FAtom->CurrValence(1), 2);
  EXPECT_EQ(m->FAtom->CurrValence(2), 3);
  m->FBond->SetTB(1, 4);
  m->DefineConn();
  EXPECT_EQ(m->FAtom->CurrValence(1), 1);
}

TEST(SimpleMolecule, BondToAMissingAtomEmptiesTheMolecule) {
  auto m = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}}, {{1, 2}});
  TSingleBond bad{};
  TBondArray::BondZero(bad);
  bad.AT[0] = 2;
  bad.AT[1] = 7;
  // Appended after Make, whose own DefineConn has already run on the good bond. The next
  // DefineConn meets the bad number, drops atoms and bonds alike, and adds its message to the
  // earlier one on a new line.
  m->FBond->Append(&bad, 1);
  m->SetLastError("earlier");
  m->DefineConn();
  EXPECT_EQ(m->FAtom->NAtoms(), 0u);
  EXPECT_EQ(m->FBond->NBonds(), 0u);
  EXPECT_EQ(m->GetLastError(),
            "earlier\r\nBond 2 names atom 7, which the structure does not have; the structure was emptied.");
}

TEST(SimpleMolecule, TwentyNeighboursAtMost) {
  auto m = std::make_unique<TSimpleMolecule>();
  Fill(*m, {{6, 4}}, {});
  // Atom 1 gets 22 bonds, to atoms 2 to 23. Its table keeps the first twenty, so entry 20 is atom
  // 21 and the valence stops at 20, while atom 23 still lists its own neighbour.
  for (int k = 0; k < 22; ++k) {
    TSingleAtom a{};
    TAtomArray::AtomZero(a);
    m->FAtom->Append(&a, 1);
    TSingleBond b{};
    TBondArray::BondZero(b);
    b.AT[0] = 1;
    b.AT[1] = static_cast<uint16_t>(k + 2);
    m->FBond->Append(&b, 1);
  }
  m->DefineConn();
  EXPECT_EQ(m->FAtom->NB(1), 20);
  EXPECT_EQ(m->FAtom->CurrValence(1), 20);
  EXPECT_EQ(m->FAtom->AC(1, 20), 21);
  EXPECT_EQ(m->FAtom->NB(23), 1);

  TBondConnection bk(m->FAtom->NAtoms(), 0);
  // This table fills differently from the one above: once twenty entries are taken, later bonds
  // overwrite the last, so it ends with bond 22 and not bond 20.
  m->DefineBondConnection(bk);
  EXPECT_EQ(bk.NB(1), 20);
  EXPECT_EQ(bk.BN(1, 19), 19);
  EXPECT_EQ(bk.BN(1, 20), 22);  // the last bond replaces the twentieth entry
  EXPECT_EQ(bk.NB(2), 1);
  EXPECT_EQ(bk.BN(2, 1), 1);
}

TEST(SimpleMolecule, PolymerBracketsAddAValence) {
  auto m = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
  m->FBrackets->ReDim(1);
  TSingleBracket br{};
  TBracketArray::BracketZero(br);
  // Atom 2 has two chain bonds and gains one from the bracket, making 3; the end atom 5 goes from
  // 1 to 2. Type 2 further down adds nothing.
  br.BOND1[0] = 2;
  br.BOND2[0] = 5;
  br.BOND2[1] = 9;  // beyond the atoms: ignored
  m->FBrackets->SetData(1, br);
  m->DefineConn();
  EXPECT_EQ(m->FAtom->CurrValence(2), 3);
  EXPECT_EQ(m->FAtom->CurrValence(5), 2);
  m->FBrackets->SetBT(1, 2);  // a component bracket
  m->DefineConn();
  EXPECT_EQ(m->FAtom->CurrValence(2), 2);
}

TEST(SimpleMolecule, BracketsFollowAtomDeletions) {
  auto m = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}}, {});
  m->FBrackets->ReDim(2);
  TSingleBracket a{}, b{};
  TBracketArray::BracketZero(a);
  TBracketArray::BracketZero(b);
  a.BOND1[0] = 2;
  a.BOND2[0] = 5;
  b.BOND1[0] = 3;
  b.BOND2[0] = 4;
  m->FBrackets->SetData(1, a);
  m->FBrackets->SetData(2, b);
  // Deleting atom 1 moves the numbers down: the first bracket becomes 1 and 4, the second 2 and 3.
  // A bracket that names a deleted atom goes away itself, as the next two deletions show.
  m->FAtom->Delete(1, 1);
  ASSERT_EQ(m->FBrackets->MaxIndex(), 2u);
  EXPECT_EQ(m->FBrackets->BOND1(1, 1), 1);
  EXPECT_EQ(m->FBrackets->BOND2(2, 1), 3);
  m->FAtom->Delete(2, 1);  // named by the second bracket
  ASSERT_EQ(m->FBrackets->MaxIndex(), 1u);
  EXPECT_EQ(m->FBrackets->BOND2(1, 1), 3);
  m->FAtom->Delete(1, 2);
  EXPECT_EQ(m->FBrackets->MaxIndex(), 0u);
}

TEST(SimpleMolecule, RoundingForDrawing) {
  // Values are held within 32000 either way, and halves go to the even neighbour: 2.5 gives 2 but
  // 3.5 gives 4.
  EXPECT_EQ(TSimpleMolecule::XRoundForDC(40000), 32000);
  EXPECT_EQ(TSimpleMolecule::YRoundForDC(-40000), -32000);
  EXPECT_EQ(TSimpleMolecule::XRoundForDC(2.5f), 2);
  EXPECT_EQ(TSimpleMolecule::XRoundForDC(3.5f), 4);
  EXPECT_EQ(TSimpleMolecule::XRoundForDC(-2.6f), -3);
}

TEST(SimpleMolecule, Geometry) {
  auto single = Make({{6, 4, 1, 1}}, {});
  // With no bonds the average length falls back to 1, not 0, and ListarSize stays at least 1 even
  // for an empty molecule.
  EXPECT_EQ(single->AverageBondLength(), 1.0f);
  EXPECT_EQ(single->AverageAtomDistance(), 0.0f);
  EXPECT_EQ(single->ListarSize(), 1u);
  EXPECT_EQ(TSimpleMolecule().ListarSize(), 1u);

  auto m = Make({{6, 4, 0, 0}, {6, 4, 3, 4}, {6, 4, 3, 0}}, {{1, 2}, {2, 3}});
  EXPECT_FLOAT_EQ(m->BondLength(1), 5);
  EXPECT_FLOAT_EQ(m->BondLength(2), 4);
  // Bond numbers start at 1, so 0 and 3 lie outside the two bonds and give 0 instead of reading
  // past the list.
  EXPECT_EQ(m->BondLength(0), 0);
  EXPECT_EQ(m->BondLength(3), 0);
  EXPECT_FLOAT_EQ(m->AverageBondLength(), 4.5f);
  EXPECT_FLOAT_EQ(m->AverageAtomDistance(), 4);  // (5 + 3 + 4) / 3
  EXPECT_EQ(m->ListarSize(), 3u);

  struct P {
    int X, Y;
  };
  float x = 0, y = 0;
  // Any type with X and Y members will do as the point; the coordinates pass through with no
  // scaling and no turned Y axis.
  TSimpleMolecule::FromScreenToInternal(P{7, -3}, x, y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, -3);
}

TEST(SimpleMolecule, CompareIntegerItems) {
  EXPECT_EQ(CompareIntegerItems(3, 2), 1);
  EXPECT_EQ(CompareIntegerItems(-5, 2), -1);
  EXPECT_EQ(CompareIntegerItems(2, 2), 0);
}

}  // namespace
