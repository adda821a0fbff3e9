// Valence correction, hydrogen removal, stereo hydrogens, nitro groups, bad wedges, either bonds,
// salt hydrogens, fragments and the InChIKey identity test.

#include <gtest/gtest.h>

#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"
#include "platform/rtl/classes.h"

namespace {

TEST(CorrectValencies, RaisesOnlyWhereTheHydrogensStay) {
  // A carbon written with valence 3 but four bonds, and a sulfur with valence 2.
  auto m = Make({{6, 3}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {16, 2}, {6, 4}},
                {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {6, 7}});
  m->CorrectValencies();
  EXPECT_EQ(m->FAtom->NV(1), 4);
  EXPECT_EQ(m->GetNH(1), 0);
  EXPECT_EQ(m->FAtom->NV(6), 2);
  // A methyl radical written with valence 3 would gain a hydrogen: it stays.
  auto radical = Make({{6, 3}, {8, 2}}, {{1, 2}});
  radical->CorrectValencies();
  EXPECT_EQ(radical->FAtom->NV(1), 3);
}

// Ethanol with every hydrogen drawn: C1, C2, O3, H4-H6 on C1, H7-H8 on C2, H9 on O3.
std::unique_ptr<TSimpleMolecule> Ethanol() {
  return Make({{6, 4}, {6, 4}, {8, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}},
              {{1, 2}, {2, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {3, 9}});
}

TEST(FastRemoveHydrogens, CarbonAndHeteroHydrogens) {
  auto carbonOnly = Ethanol();
  EXPECT_TRUE(carbonOnly->fastRemoveHydrogens(false, false));
  ASSERT_EQ(carbonOnly->FAtom->NAtoms(), 4u);  // the O-H stays
  EXPECT_EQ(carbonOnly->FAtom->NA(4), 1);
  EXPECT_EQ(carbonOnly->FBond->NBonds(), 3u);
  EXPECT_EQ(carbonOnly->GetNH(1), 3);
  EXPECT_EQ(carbonOnly->GetNH(2), 2);
  EXPECT_EQ(carbonOnly->DetermineFormula(), "C2 H6 O");

  auto all = Ethanol();
  EXPECT_TRUE(all->fastRemoveHydrogens(true, true));
  ASSERT_EQ(all->FAtom->NAtoms(), 3u);
  EXPECT_EQ(all->GetNH(3), 1);
  EXPECT_EQ(all->DetermineFormula(), "C2 H6 O");

  auto none = Make({{6, 4}, {8, 2}}, {{1, 2}});
  EXPECT_FALSE(none->fastRemoveHydrogens(true, false));
  TSimpleMolecule empty;
  EXPECT_FALSE(empty.fastRemoveHydrogens(true, true));
}

TEST(FastRemoveHydrogens, CarefulModeKeepsSpecialHydrogens) {
  auto m = Ethanol();
  m->FAtom->SetIZ(4, 1);              // a deuterium drawn as hydrogen
  m->FBond->SetTB(7, btWedgeUp);      // C2 -> H8 as a wedge
  m->FAtom->SetAFColor(1, 0x123456);  // atom 1's colours go to every atom
  m->FAtom->SetABColor(1, 0x654321);
  m->FBond->SetBColor(1, 0xABCDEF);
  EXPECT_TRUE(m->fastRemoveHydrogens(false, true));
  ASSERT_EQ(m->FAtom->NAtoms(), 6u);  // C, C, O, the deuterium, H8, H9
  EXPECT_EQ(m->FAtom->IZ(4), 1);
  EXPECT_EQ(m->DetermineFormula(), "C2 H6 O");
  for (uint32_t i = 1; i <= m->FAtom->NAtoms(); ++i) {
    EXPECT_EQ(m->FAtom->AFColor(i), 0x123456u);
    EXPECT_EQ(m->FAtom->ABColor(i), 0x654321u);
  }
  for (uint32_t b = 1; b <= m->FBond->NBonds(); ++b) EXPECT_EQ(m->FBond->BColor(b), 0xABCDEFu);
  // Without care the same hydrogens go.
  auto careless = Ethanol();
  careless->FAtom->SetIZ(4, 1);
  careless->fastRemoveHydrogens(false, false);
  EXPECT_EQ(careless->FAtom->NAtoms(), 4u);
}

TEST(FastRemoveHydrogens, BracketsFollowTheirAtoms) {
  auto m = Ethanol();
  m->FBrackets->ReDim(2);
  TSingleBracket kept{};
  TBracketArray::BracketZero(kept);
  kept.BOND1[0] = 2;
  kept.BOND1[1] = 3;
  m->FBrackets->SetData(1, kept);
  TSingleBracket gone = kept;
  gone.BOND1[1] = 9;  // names the hydroxyl hydrogen
  m->FBrackets->SetData(2, gone);
  m->fastRemoveHydrogens(true, false);
  ASSERT_EQ(m->FBrackets->MaxIndex(), 1u);
  EXPECT_EQ(m->FBrackets->BOND1(1, 1), 2);
  EXPECT_EQ(m->FBrackets->BOND1(1, 2), 3);
}

// 2-butanol's C2 with its hydrogen drawn on a hashed wedge: C1, C2 (centre), C3, C4, O5, H6.
std::unique_ptr<TSimpleMolecule> StereoHydrogen() {
  return Make(
      {{6, 4, -1, 0.5f}, {6, 4, 0, 0}, {6, 4, 1, 0.5f}, {6, 4, 2, 0}, {8, 2, 0, -1}, {1, 1, 0.3f, 0.9f}},
      {{1, 2}, {2, 3}, {3, 4}, {2, 5}, {2, 6, btWedgeDown}});
}

TEST(RemoveStereoHydrogens, MovesTheWedgeToAChainBond) {
  auto m = StereoHydrogen();
  m->CalculateStereo();
  const uint8_t before = m->FAtom->AStereo(2);
  ASSERT_NE(before, 0);
  EXPECT_TRUE(m->removeStereoHydrogens());
  ASSERT_EQ(m->FAtom->NAtoms(), 5u);
  int wedges = 0;
  for (uint32_t b = 1; b <= m->FBond->NBonds(); ++b)
    if (m->FBond->TB(b) == btWedgeUp) {
      ++wedges;
      EXPECT_EQ(m->FBond->AT(b, 1), 2);
    }
  EXPECT_EQ(wedges, 1);
  m->CalculateStereo();
  EXPECT_EQ(m->FAtom->AStereo(2), before);
  EXPECT_FALSE(m->removeStereoHydrogens());
}

TEST(RemoveStereoHydrogens, FusedRingCentreKeepsItsHydrogen) {
  // A bridgehead of decalin (three ring bonds) with a wedged hydrogen.
  auto m = Make({{6, 4, 0, 0},
                 {6, 4, 0.87f, -0.5f},
                 {6, 4, 1.73f, 0},
                 {6, 4, 1.73f, 1},
                 {6, 4, 0.87f, 1.5f},
                 {6, 4, 0, 1},
                 {6, 4, -0.87f, 1.5f},
                 {6, 4, -1.73f, 1},
                 {6, 4, -1.73f, 0},
                 {6, 4, -0.87f, -0.5f},
                 {1, 1, 0, -1}},
                {{1, 2},
                 {2, 3},
                 {3, 4},
                 {4, 5},
                 {5, 6},
                 {6, 1},
                 {6, 7},
                 {7, 8},
                 {8, 9},
                 {9, 10},
                 {10, 1},
                 {1, 11, btWedgeUp}});
  EXPECT_FALSE(m->removeStereoHydrogens());
  EXPECT_EQ(m->FAtom->NAtoms(), 11u);
}

TEST(EnumerateHydrogenStereobonds, WedgeMovesOffTheHydrogen) {
  auto m = StereoHydrogen();
  EXPECT_TRUE(m->EnumerateHydrogenStereobonds());
  EXPECT_EQ(m->FBond->TB(5), btSingle);
  // The single bond closest in direction to the hydrogen (to C3) takes the opposite wedge.
  EXPECT_EQ(m->FBond->TB(2), btWedgeUp);
  EXPECT_EQ(m->FBond->AT(2, 1), 2);
  EXPECT_FLOAT_EQ(m->FAtom->RX(6), 0.5f);
  EXPECT_FLOAT_EQ(m->FAtom->RY(6), 0.25f);
  EXPECT_FALSE(m->EnumerateHydrogenStereobonds());
}

TEST(CorrectNitro, ChargeSeparatesFiveBondNitrogen) {
  // Nitromethane drawn as C-N(=O)=O.
  auto m = Make({{6, 4}, {7, 5}, {8, 2}, {8, 2}}, {{1, 2}, {2, 3, btDouble}, {2, 4, btDouble}});
  m->correctNitro();
  EXPECT_EQ(m->FAtom->NC(2), 1);
  EXPECT_EQ(m->FAtom->NC(3), -1);
  EXPECT_EQ(m->FBond->TB(2), btSingle);
  EXPECT_EQ(m->FBond->TB(3), btDouble);
  EXPECT_EQ(m->FAtom->NC(4), 0);
  m->correctNitro();  // already charged: left alone
  EXPECT_EQ(m->FAtom->NC(2), 1);
  EXPECT_EQ(m->FAtom->NC(4), 0);
  EXPECT_EQ(m->FBond->TB(3), btDouble);
  // Four bonds with a terminal single-bonded oxygen: the charges alone are set.
  auto four = Make({{6, 4}, {7, 5}, {8, 2}, {8, 2}}, {{1, 2}, {2, 3, btDouble}, {2, 4}});
  four->correctNitro();
  EXPECT_EQ(four->FAtom->NC(2), 1);
  EXPECT_EQ(four->FAtom->NC(4), -1);
  EXPECT_EQ(four->FBond->TB(3), btSingle);
}

TEST(CorrectBadStereo, RepairsMeaninglessWedges) {
  // Two wedges at a three-neighbour atom (atom 1) and a wedge drawn from a terminal atom (6)
  // towards a branched carbon (5).
  auto m = Make({{6, 4}, {6, 4}, {6, 4}, {8, 2}, {6, 4}, {17, 1}, {6, 4}, {6, 4}},
                {{1, 2, btWedgeUp}, {1, 3, btWedgeDown}, {1, 4}, {6, 5, btWedgeUp}, {5, 7}, {5, 8}, {3, 5}});
  m->atomicDescriptors()->SetCount(8);
  for (int i = 0; i < 8; ++i) m->atomicDescriptors()->setAsLongint(i, 1);
  m->correctBadStereo();
  EXPECT_EQ(m->FBond->TB(1), btSingle);
  EXPECT_EQ(m->FBond->TB(2), btSingle);
  EXPECT_EQ(m->FBond->TB(4), btWedgeUp);
  EXPECT_EQ(m->FBond->AT(4, 1), 5);
  EXPECT_EQ(m->FBond->AT(4, 2), 6);
  EXPECT_EQ(m->atomicDescriptors()->getAsLongint(0), 0);
  EXPECT_EQ(m->atomicDescriptors()->getAsLongint(5), 0);
  EXPECT_EQ(m->atomicDescriptors()->getAsLongint(4), 1);

  // Without one descriptor an atom nothing happens.
  auto untouched = Make({{6, 4}, {6, 4}, {6, 4}, {8, 2}}, {{1, 2, btWedgeUp}, {1, 3, btWedgeDown}, {1, 4}});
  untouched->correctBadStereo();
  EXPECT_EQ(untouched->FBond->TB(1), btWedgeUp);
}

TEST(CanInsertEither, SingleBondsToNonStereocentres) {
  // C1-C2(=O3) and C1-C4 where C4 is a stereocentre (Cl, O, C1, H).
  auto m = Make({{6, 4}, {6, 4}, {8, 2}, {6, 4}, {17, 1}, {8, 2}, {16, 2}},
                {{1, 2}, {2, 3, btDouble}, {1, 4}, {4, 5}, {4, 6}, {1, 7}});
  TBondConnection bk(m->FAtom->NAtoms());
  m->DefineBondConnection(bk);
  m->AllAboutCycles();
  EXPECT_FALSE(m->canInsertEither(1, 1, bk));  // C2 has a chain double bond
  EXPECT_FALSE(m->canInsertEither(1, 3, bk));  // C4 is a stereocentre
  EXPECT_TRUE(m->canInsertEither(1, 6, bk));   // sulfur
  EXPECT_FALSE(m->canInsertEither(2, 2, bk));  // not a single bond
}

TEST(UnifySaltPart, ProtonMovesToTheHalide) {
  // Methylammonium chloride: C1, N2(+) with H3, and a free Cl-.
  auto m = Make({{6, 4}, {7, 3}, {1, 1}, {17, 1}}, {{1, 2}, {2, 3}});
  m->FAtom->SetNC(2, 1);
  m->FAtom->SetNC(4, -1);
  m->unifySaltPart();
  EXPECT_EQ(m->FAtom->NB(2), 1);
  EXPECT_EQ(m->FAtom->NB(4), 1);
  EXPECT_EQ(m->FAtom->AC(4, 1), 3);
  EXPECT_EQ(m->FAtom->NC(2), 0);
  EXPECT_EQ(m->FAtom->NC(4), 0);
}

TEST(MetalBonded, NeighbourIsAMetal) {
  auto m = Make({{6, 4}, {8, 2}, {11, 1}}, {{1, 2}, {2, 3}});
  EXPECT_TRUE(m->metalBonded(2));
  EXPECT_FALSE(m->metalBonded(1));
}

TEST(InChIIdentity, ConnectivityBlockOrWholeKey) {
  TSimpleMolecule m;
  EXPECT_TRUE(m.isInChIIdentical("", false));
  EXPECT_FALSE(m.isInChIIdentical("BSYNRYMUTXBXSQ-UHFFFAOYSA-N", false));
  m.SetinChIKey("BSYNRYMUTXBXSQ-UHFFFAOYSA-N");
  EXPECT_FALSE(m.isInChIIdentical("", true));
  EXPECT_TRUE(m.isInChIIdentical("BSYNRYMUTXBXSQ-UHFFFAOYSA-N", true));
  EXPECT_TRUE(m.isInChIIdentical("BSYNRYMUTXBXSQ-XXXXXXXXSA-N", false));
  EXPECT_FALSE(m.isInChIIdentical("BSYNRYMUTXBXSQ-XXXXXXXXSA-N", true));
  EXPECT_FALSE(m.isInChIIdentical("BSYNRYMUTXBXSZ-UHFFFAOYSA-N", false));
}

TEST(CreateFragmentList, LargestFragmentFirst) {
  // Sodium acetate drawn with the cation first: Na+, then C-C(=O)O-.
  auto m = Make({{11, 1}, {6, 4}, {6, 4}, {8, 2}, {8, 2}}, {{2, 3}, {3, 4, btDouble}, {3, 5}});
  m->FAtom->SetNC(1, 1);
  m->FAtom->SetNC(5, -1);
  TList list;
  m->CreateFragmentList(&list);
  ASSERT_EQ(list.Count(), 2);
  auto* anion = static_cast<TSimpleMolecule*>(list[0]);
  auto* cation = static_cast<TSimpleMolecule*>(list[1]);
  EXPECT_EQ(anion->FAtom->NAtoms(), 4u);
  EXPECT_EQ(anion->FBond->NBonds(), 3u);
  EXPECT_EQ(cation->FAtom->NAtoms(), 1u);
  EXPECT_EQ(cation->FAtom->NA(1), 11);
  EXPECT_GT(cation->MolWeight(), 22.0f);
  for (int i = 0; i < list.Count(); ++i) delete static_cast<TSimpleMolecule*>(list[i]);
}

}  // namespace
