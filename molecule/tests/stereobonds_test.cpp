// Atom parities from drawings, and wedges chosen to reproduce a parity or an R/S label.

#include <gtest/gtest.h>

#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"

namespace {

// CHBrClF, hydrogen implicit; the bond to F (bond 3) has the given type. With swapped, Br and Cl
// exchange their atom numbers and positions in the table but not in the drawing.
std::unique_ptr<TSimpleMolecule> Centre(int fluorineBond, bool swapped = false) {
  if (swapped)
    return Make({{6, 4, 0, 0}, {17, 1, -0.87f, 0.5f}, {35, 1, 0, -1}, {9, 1, 0.87f, 0.5f}},
                {{1, 3}, {1, 2}, {1, 4, fluorineBond}});
  return Make({{6, 4, 0, 0}, {35, 1, 0, -1}, {17, 1, -0.87f, 0.5f}, {9, 1, 0.87f, 0.5f}},
              {{1, 2}, {1, 3}, {1, 4, fluorineBond}});
}

TEST(AtomParity, InvertsOnWedgeOrNeighbourSwap) {
  const int up = Centre(btWedgeUp)->SingleAtomicDescriptor(1, 0, false);
  ASSERT_NE(up, 0);
  EXPECT_EQ(Centre(btWedgeDown)->SingleAtomicDescriptor(1, 0, false), 3 - up);
  EXPECT_EQ(Centre(btWedgeUp, true)->SingleAtomicDescriptor(1, 0, false), 3 - up);
  EXPECT_EQ(Centre(btSingle)->SingleAtomicDescriptor(1, 0, false), 0);  // no wedge

  // Ranks in FragIndex take the place of the atom numbers: Br and Cl ranked the other way round.
  auto ranked = Centre(btWedgeUp);
  auto setRank = [&](uint32_t atom, uint16_t rank) {
    TSingleAtom rec = ranked->FAtom->Data(atom);
    rec.FragIndex = rank;
    ranked->FAtom->SetData(atom, rec);
  };
  setRank(2, 2);
  setRank(3, 1);
  EXPECT_EQ(ranked->SingleAtomicDescriptor(1, 0, true), 0);  // F has no rank yet
  setRank(4, 3);
  EXPECT_EQ(ranked->SingleAtomicDescriptor(1, 0, true), 3 - up);
}

TEST(AtomParity, FourNeighboursAndTheFarAtom) {
  // The wedge to a drawn hydrogen: the three other neighbours decide, and the parity flips when
  // the wedge becomes hashed.
  auto m = Make({{6, 4, 0, 0}, {35, 1, 0, -1}, {17, 1, -0.87f, 0.5f}, {9, 1, 1, 0}, {1, 1, 0.5f, 0.87f}},
                {{1, 2}, {1, 3}, {1, 4}, {1, 5, btWedgeDown}});
  const int down = m->SingleAtomicDescriptor(1, 4, false);
  ASSERT_NE(down, 0);
  m->FBond->SetTB(4, btWedgeUp);
  EXPECT_EQ(m->SingleAtomicDescriptor(1, 4, false), 3 - down);
}

TEST(AtomParity, AllAtomsAndEitherBonds) {
  // 2-butanol's C2 drawn with a wedge, and an either bond between two branched carbons.
  auto m = Make({{6, 4, 0, 0},
                 {8, 2, 0, -1},
                 {6, 4, -0.87f, 0.5f},
                 {6, 4, 0.87f, 0.5f},
                 {6, 4, 1.8f, 0},
                 {6, 4, 1.8f, -1},
                 {6, 4, 2.7f, 0.5f},
                 {6, 4, 1.8f, 1}},
                {{1, 2, btWedgeUp}, {1, 3}, {1, 4}, {4, 5, btWedgeEither}, {5, 6}, {5, 7}, {4, 8}});
  TInt32List parities;
  m->CalculateAStereodescriptors(parities);
  ASSERT_EQ(parities.Count(), 8);
  EXPECT_NE(parities.getAsLongint(0), 0);
  EXPECT_EQ(parities.getAsLongint(3), 3);
  EXPECT_EQ(parities.getAsLongint(4), 3);
  for (int i : {1, 2, 5, 6, 7}) EXPECT_EQ(parities.getAsLongint(i), 0) << i;
}

TEST(AssignBond, ReproducesEitherParity) {
  for (int parity : {1, 2}) {
    auto m = Centre(btSingle);
    m->AssignBondFromStereodescriptor(1, parity, false);
    EXPECT_EQ(m->SingleAtomicDescriptor(1, 0, false), parity) << parity;
    EXPECT_EQ(m->FBond->AT(1, 1), 1);  // the first single chain bond, oriented from the centre
    // A second call leaves the wedge alone.
    const uint8_t type = m->FBond->TB(1);
    m->AssignBondFromStereodescriptor(1, 3 - parity, false);
    EXPECT_EQ(m->FBond->TB(1), type);
  }
}

TEST(AssignBond, SulfurRules) {
  // A sulfoxide sulfur (3 neighbours, S=O) is left alone.
  auto sulfoxide = Make({{16, 4, 0, 0}, {8, 2, 0, -1}, {6, 4, -0.87f, 0.5f}, {7, 3, 0.87f, 0.5f}},
                        {{1, 2, btDouble}, {1, 3}, {1, 4}});
  sulfoxide->AssignBondFromStereodescriptor(1, 1, false);
  for (uint32_t b = 1; b <= 3; ++b) EXPECT_EQ(sulfoxide->FBond->TB(b), b == 1 ? btDouble : btSingle);

  // A sulfone-like sulfur whose two closest bonds are both S=O: the first becomes S+-O- with a
  // wedge that gives the parity.
  for (int parity : {1, 2}) {
    auto sulfone =
        Make({{16, 6, 0, 0}, {8, 2, -0.3f, -1}, {8, 2, 0.3f, -1}, {6, 4, -1, 0.5f}, {7, 3, 1, 0.5f}},
             {{1, 2, btDouble}, {1, 3, btDouble}, {1, 4}, {1, 5}});
    sulfone->AssignBondFromStereodescriptor(1, parity, false);
    EXPECT_TRUE(sulfone->FBond->TB(1) == btWedgeUp || sulfone->FBond->TB(1) == btWedgeDown);
    EXPECT_EQ(sulfone->FBond->TB(2), btDouble);
    EXPECT_EQ(sulfone->FAtom->NC(1), 1);
    EXPECT_EQ(sulfone->FAtom->NC(2), -1);
    EXPECT_EQ(sulfone->SingleAtomicDescriptor(1, 1, false), parity);
  }
}

TEST(CreateStereoBonds, WedgeGoesOnTheHydrogen) {
  for (int label : {1, 2}) {
    // CHBrClF with its hydrogen drawn as the last neighbour.
    auto m = Make({{6, 4, 0, 0}, {1, 1, 0.5f, 0.87f}, {35, 1, 0, -1}, {17, 1, -0.87f, 0.5f}, {9, 1, 1, 0}},
                  {{2, 1}, {1, 3}, {1, 4}, {1, 5}});
    m->FAtom->SetAStereo(1, label);
    m->createStereoBonds(1);
    EXPECT_TRUE(m->FBond->TB(1) == btWedgeUp || m->FBond->TB(1) == btWedgeDown);
    EXPECT_EQ(m->FBond->AT(1, 1), 1);  // turned to start at the centre
    uint16_t rsn = 0;
    m->AnalizeRS(1, rsn, false);
    EXPECT_EQ(rsn, label);
  }
}

TEST(CreateStereoBonds, NoHydrogenPicksAChainBond) {
  // 1-chloroethanol's centre, hydrogen implicit: of its three chain bonds the last one to a
  // terminal atom is taken.
  auto m = Make({{6, 4, 0, 0}, {17, 1, 0, -1}, {6, 4, -0.87f, 0.5f}, {8, 2, 0.87f, 0.5f}},
                {{1, 2}, {1, 3}, {1, 4}});
  m->FAtom->SetAStereo(1, 1);
  m->createStereoBonds(1);
  EXPECT_TRUE(m->FBond->TB(3) == btWedgeUp || m->FBond->TB(3) == btWedgeDown);
  uint16_t rsn = 0;
  m->AnalizeRS(1, rsn, false);
  EXPECT_EQ(rsn, 1);
  // A double bond is never made a wedge: ethyl methyl sulfoxide's S=O (a chain bond to a terminal
  // atom, listed last) stays double.
  auto sulfoxide =
      Make({{16, 4, 0, 0}, {6, 4, -0.87f, 0.5f}, {6, 4, -1.7f, 0}, {6, 4, 0.87f, 0.5f}, {8, 2, 0, -1}},
           {{1, 2}, {2, 3}, {1, 4}, {1, 5, btDouble}});
  sulfoxide->FAtom->SetAStereo(1, 1);
  sulfoxide->createStereoBonds(1);
  EXPECT_EQ(sulfoxide->FBond->TB(4), btDouble);
}

TEST(CanPickUp, RingAndRankedCentres) {
  // Methylcyclohexane: the ring carbon with the methyl has tying ring branches but lies in a ring.
  auto m = Make({{6, 4, 0, -1},
                 {6, 4, 0.87f, -0.5f},
                 {6, 4, 0.87f, 0.5f},
                 {6, 4, 0, 1},
                 {6, 4, -0.87f, 0.5f},
                 {6, 4, -0.87f, -0.5f},
                 {6, 4, 0, -2}},
                {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {1, 7}});
  m->AllAboutCycles();
  EXPECT_TRUE(m->CanPickUpWithStereoBond(1, nullptr, nullptr));
  EXPECT_FALSE(m->CanPickUpWithStereoBond(7, nullptr, nullptr));  // two neighbours at most
  auto chiral = Centre(btSingle);
  TListar ranked(6);
  EXPECT_TRUE(chiral->CanPickUpWithStereoBond(1, nullptr, &ranked));
  EXPECT_EQ(ranked.GetData(1), 1);
  auto tie = Make({{6, 4}, {8, 2}, {6, 4}, {6, 4}}, {{1, 2}, {1, 3}, {1, 4}});
  EXPECT_FALSE(tie->CanPickUpWithStereoBond(1, nullptr, nullptr));
}

}  // namespace
