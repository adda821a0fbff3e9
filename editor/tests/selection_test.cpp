/*
 * Fills one selection, copies it into a fresh one and compares the two. It then changes the copy's
 * molecule and looks at the source again, which shows whether the copy is a deep one.
 */
#include "editor/selection.h"

#include <gtest/gtest.h>

#include "molecule/tests/molbuilder.h"

namespace {

TEST(Selection, CopyTakesEveryFieldAndAnOwnTemplateMolecule) {
  TSelection source;
  source.CommandNo = 601;
  source.CHA1 = 1;
  source.CHB1 = 2;
  source.CHA2 = 3;
  source.CHB2 = 4;
  source.CHC1 = 5;
  source.CHC2 = 6;
  source.CurPos1 = {7, 8};
  source.CurPos2 = {9, 10};
  // Only two of the four key flags are set, so that a copy mixing up Shift and Ctrl, or the first
  // and second click, is noticed.
  source.IsS1 = source.IsC2 = true;
  source.MouseButton1 = 1;
  source.MouseButton2 = 2;
  source.TransferNumber = 300;
  source.ListA->PutData(1, 11);
  // The first and the last entry of the list are filled; a copy that stops short would lose the
  // last.
  source.ListA->PutData(TSelection::ListSize, 12);
  source.SecondRequired = source.IsBondSelection = source.SecondBracketSelection = true;
  source.CM1 = "Ring";
  source.CM3 = "Click an atom";
  source.CM6 = "Second";
  source.FirstDone = source.IsEmptySelection = source.SecondButtonsEquivalent = true;
  FillFrom(*source.TempMol, std::vector<AtomSpec>{{6, 4, 0, 0}, {8, 2, 1, 0}}, std::vector<BondSpec>{{1, 2}});

  TSelection copy;
  copy.Copy(source);
  EXPECT_EQ(copy.CommandNo, 601);
  EXPECT_EQ((std::vector<int>{copy.CHA1, copy.CHB1, copy.CHA2, copy.CHB2, copy.CHC1, copy.CHC2}),
            (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(copy.CurPos1, (TPoint{7, 8}));
  EXPECT_EQ(copy.CurPos2, (TPoint{9, 10}));
  EXPECT_TRUE(copy.IsS1 && copy.IsC2 && !copy.IsC1 && !copy.IsS2);
  EXPECT_EQ(copy.MouseButton1, 1);
  EXPECT_EQ(copy.MouseButton2, 2);
  EXPECT_EQ(copy.TransferNumber, 300);
  EXPECT_EQ(copy.ListA->GetData(1), 11);
  EXPECT_EQ(copy.ListA->GetData(TSelection::ListSize), 12);
  EXPECT_TRUE(copy.SecondRequired && copy.IsBondSelection && copy.SecondBracketSelection);
  EXPECT_FALSE(copy.IsAtomSelection || copy.SecondAtomSelection);
  EXPECT_EQ(copy.CM1, "Ring");
  EXPECT_EQ(copy.CM3, "Click an atom");
  EXPECT_EQ(copy.CM6, "Second");
  EXPECT_TRUE(copy.FirstDone && copy.IsEmptySelection && copy.SecondButtonsEquivalent);
  // Stops before atom 2 is read if the molecule did not arrive whole.
  ASSERT_EQ(copy.TempMol->FAtom->NAtoms(), 2u);
  EXPECT_EQ(copy.TempMol->FAtom->NA(2), 8);

  // Changes an atom and drops the bonds in the copy only. With a shared molecule or shared tables,
  // the source would lose its oxygen or its bond.
  copy.TempMol->FAtom->SetNA(2, 7);
  copy.TempMol->FBond->ReDim(0);
  EXPECT_EQ(source.TempMol->FAtom->NA(2), 8);
  EXPECT_EQ(source.TempMol->FBond->NBonds(), 1u);
}

}  // namespace
