// Substituent ranking, R/S from wedges, 3D, Fischer and Haworth drawings, and E/Z of double bonds.

#include <gtest/gtest.h>

#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"

namespace {

struct TRanking {
  bool HasDouble = false;
  int16_t NoBondStereo = -1;
  uint16_t Count = 0;
  std::vector<int> Bonds;  // Ranked[1..6]
};

TRanking Rank(TSimpleMolecule& m, uint16_t atom, uint16_t bond = 0) {
  TRanking r;
  TListar ranked(6);
  m.RankSubstituents(atom, bond, r.HasDouble, ranked, r.NoBondStereo, r.Count);
  for (uint32_t k = 1; k <= 6; ++k) r.Bonds.push_back(ranked.GetData(k));
  return r;
}

uint16_t RS(TSimpleMolecule& m, uint16_t atom) {
  uint16_t rsn = 9;
  EXPECT_TRUE(m.AnalizeRS(atom, rsn, false));
  return rsn;
}

// Bromochlorofluoromethane, hydrogen implicit: Br up, Cl lower left, F lower right (screen
// coordinates); the bond to F is of the given type. RDKit reads the wedge as S, the hashed one as R.
std::unique_ptr<TSimpleMolecule> CHBrClF(int fluorineBond) {
  return Make({{6, 4, 0, 0}, {35, 1, 0, -1}, {17, 1, -0.87f, 0.5f}, {9, 1, 0.87f, 0.5f}},
              {{1, 2}, {1, 3}, {1, 4, fluorineBond}});
}

TEST(StereoRanking, FirstSphereByElementAndIsotope) {
  auto m = CHBrClF(btWedgeUp);
  TRanking r = Rank(*m, 1);
  EXPECT_EQ(r.Count, 3);
  EXPECT_FALSE(r.HasDouble);
  EXPECT_EQ(r.Bonds, (std::vector<int>{1, 2, 3, 0, 0, 0}));  // Br > Cl > F

  // Deuterium (code 135) ranks above hydrogen and below carbon: CHD(CH3)Br, H explicit.
  auto d = Make({{6, 4}, {naDeuterium, 1}, {1, 1}, {6, 4}, {35, 1}}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}});
  EXPECT_EQ(Rank(*d, 1).Bonds, (std::vector<int>{4, 3, 1, 2, 0, 0}));

  // 13C above 12C: C(OH)(13CH3)(CH3), hydrogen implicit.
  auto c13 = Make({{6, 4}, {8, 2}, {6, 4}, {6, 4}}, {{1, 2}, {1, 3}, {1, 4}});
  c13->FAtom->SetIZ(4, 1);
  EXPECT_EQ(Rank(*c13, 1).Bonds, (std::vector<int>{1, 3, 2, 0, 0, 0}));
}

TEST(StereoRanking, DuplicatedAtomsOfMultipleBonds) {
  // Centre 1 with an ethyl (2-3), a formyl (4=5), a cyano group (6#7) and a methyl (8); CHO has the
  // duplicated O (1412 twice) above the triplicated N (1408 three times), and both above ethyl.
  auto m = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {8, 2}, {6, 4}, {7, 3}, {6, 4}},
                {{1, 2}, {2, 3}, {1, 4}, {4, 5, btDouble}, {1, 6}, {6, 7, btTriple}, {1, 8}});
  TRanking r = Rank(*m, 1);
  EXPECT_EQ(r.Count, 4);
  EXPECT_EQ(r.Bonds, (std::vector<int>{3, 5, 1, 7, 0, 0}));
}

TEST(StereoRanking, TiesAndHydrogensLeaveNothingRanked) {
  // Two methyls tie: 2-propanol.
  auto tie = Make({{6, 4}, {8, 2}, {6, 4}, {6, 4}}, {{1, 2}, {1, 3}, {1, 4}});
  EXPECT_EQ(Rank(*tie, 1).Bonds[0], 0);
  // One explicit hydrogen next to an implicit one: two equal hydrogens.
  auto twoH = Make({{6, 4}, {8, 2}, {1, 1}}, {{1, 2}, {1, 3}});
  TRanking r = Rank(*twoH, 1);
  EXPECT_EQ(r.Count, 2);
  EXPECT_EQ(r.Bonds[0], 0);
  // An either bond stops the ranking.
  auto either = CHBrClF(btWedgeEither);
  EXPECT_EQ(Rank(*either, 1).Bonds[0], 0);
  // Branches that differ only deep down: 3-methylhexane's C3 ranks propyl over ethyl over methyl.
  auto deep = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}},
                   {{3, 2}, {2, 1}, {3, 4}, {4, 5}, {5, 6}, {3, 7}});
  EXPECT_EQ(Rank(*deep, 3).Bonds, (std::vector<int>{3, 1, 6, 0, 0, 0}));
}

TEST(StereoRS, WedgeAndHashedWedgeGiveOppositeDescriptors) {
  auto up = CHBrClF(btWedgeUp);
  auto down = CHBrClF(btWedgeDown);
  EXPECT_EQ(RS(*up, 1), 2);
  EXPECT_EQ(RS(*down, 1), 1);
  up->CalculateStereo();
  down->CalculateStereo();
  EXPECT_EQ(up->FAtom->AStereo(1), 2);
  EXPECT_EQ(down->FAtom->AStereo(1), 1);
  // A wedge that ends at the centre does not make it a candidate.
  auto reversed = Make({{6, 4, 0, 0}, {35, 1, 0, -1}, {17, 1, -0.87f, 0.5f}, {9, 1, 0.87f, 0.5f}},
                       {{1, 2}, {1, 3}, {4, 1, btWedgeUp}});
  reversed->CalculateStereo();
  EXPECT_EQ(reversed->FAtom->AStereo(1), 0);
  // An either bond at the centre leaves it undetermined.
  auto either = Make({{6, 4, 0, 0}, {35, 1, 0, -1}, {17, 1, -0.87f, 0.5f}, {9, 1, 0.87f, 0.5f}},
                     {{1, 2, btWedgeUp}, {1, 3}, {1, 4, btWedgeEither}});
  either->CalculateStereo();
  EXPECT_EQ(either->FAtom->AStereo(1), 0);
}

TEST(StereoRS, FourNeighboursWithOneWedge) {
  // CHBrClF with the hydrogen drawn (lower right, hashed) and F to the right: RDKit gives S.
  auto m = Make({{6, 4, 0, 0}, {35, 1, 0, -1}, {17, 1, -0.87f, 0.5f}, {9, 1, 1, 0}, {1, 1, 0.5f, 0.87f}},
                {{1, 2}, {1, 3}, {1, 4}, {1, 5, btWedgeDown}});
  EXPECT_EQ(RS(*m, 1), 2);
  m->FBond->SetTB(4, btWedgeUp);
  EXPECT_EQ(RS(*m, 1), 1);
}

TEST(StereoRS, ThreeDimensionalCoordinates) {
  // F[C@@H](Cl)Br (S) embedded by RDKit (seed 42); RY holds -y as every reader stores it.
  const float xyz[5][3] = {{-0.1491f, 1.2335f, -0.7081f},
                           {-0.0558f, 0.0882f, 0.0780f},
                           {-1.3557f, -1.0314f, -0.3103f},
                           {1.6882f, -0.6631f, -0.2073f},
                           {-0.1277f, 0.3727f, 1.1477f}};
  auto m = Make({{9, 1}, {6, 4}, {17, 1}, {35, 1}, {1, 1}}, {{1, 2}, {2, 3}, {2, 4}, {2, 5}});
  for (uint32_t i = 1; i <= 5; ++i) {
    m->FAtom->SetRX(i, xyz[i - 1][0]);
    m->FAtom->SetRY(i, -xyz[i - 1][1]);
    m->FAtom->SetRZ(i, xyz[i - 1][2]);
  }
  EXPECT_EQ(RS(*m, 2), 2);
  for (uint32_t i = 1; i <= 5; ++i) m->FAtom->SetRZ(i, -xyz[i - 1][2]);
  EXPECT_EQ(RS(*m, 2), 1);
}

TEST(StereoRS, FischerProjection) {
  // D-glyceraldehyde: CHO up, CH2OH down, OH right, H (implicit) left: R.
  auto m = Make({{6, 4, 0, 0}, {6, 4, 0, -1}, {8, 2, 0, -2}, {6, 4, 0, 1}, {8, 2, 0, 2}, {8, 2, 1, 0}},
                {{1, 2}, {2, 3, btDouble}, {1, 4}, {4, 5}, {1, 6}});
  EXPECT_EQ(RS(*m, 1), 1);
  m->FAtom->SetRX(6, -1);  // OH to the left: L-glyceraldehyde
  EXPECT_EQ(RS(*m, 1), 2);
  m->CalculateStereo();  // no wedge, so no descriptor
  EXPECT_EQ(m->FAtom->AStereo(1), 0);
}

TEST(StereoRS, HaworthRingCarbon) {
  // Tetrahydropyran-2-ol in a Haworth drawing: C1 at the right corner, ring O at the back, OH up.
  // The same ring drawn flat with a wedge to the OH is R for RDKit.
  auto m = Make({{6, 4, 1, 0},
                 {8, 2, 0.5f, -0.4f},
                 {6, 4, -0.5f, -0.4f},
                 {6, 4, -1, 0},
                 {6, 4, -0.5f, 0.4f},
                 {6, 4, 0.5f, 0.4f},
                 {8, 2, 1, -0.8f}},
                {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {1, 7}});
  EXPECT_EQ(RS(*m, 1), 1);
  m->FAtom->SetRY(7, 0.8f);  // OH down
  EXPECT_EQ(RS(*m, 1), 2);
}

// 2-butene with the methyls at the given ends of a horizontal double bond.
std::unique_ptr<TSimpleMolecule> Butene(float y4) {
  return Make({{6, 4, -1.5f, -0.87f}, {6, 4, -0.5f, 0}, {6, 4, 0.5f, 0}, {6, 4, 1.5f, y4}},
              {{1, 2}, {2, 3, btDouble}, {3, 4}});
}

TEST(StereoEZ, DoubleBonds) {
  auto trans = Butene(0.87f);
  trans->CalculateStereo();
  EXPECT_EQ(trans->FBond->BStereo(2), 1);
  auto cis = Butene(-0.87f);
  cis->CalculateStereo();
  EXPECT_EQ(cis->FBond->BStereo(2), 2);
  auto collinear = Butene(0);
  collinear->CalculateStereo();
  EXPECT_EQ(collinear->FBond->BStereo(2), 0);

  // Isobutene: two equal methyls at one end, the CH2 end has nothing to rank.
  auto isobutene = Make({{6, 4, -1.5f, -0.87f}, {6, 4, -0.5f, 0}, {6, 4, 0.5f, 0}, {6, 4, -1.5f, 0.87f}},
                        {{1, 2}, {2, 3, btDouble}, {2, 4}});
  isobutene->FBond->SetBStereo(2, 1);
  isobutene->CalculateStereo();
  EXPECT_EQ(isobutene->FBond->BStereo(2), 0);

  // 2,3-pentadiene: the cumulated double bonds get no E/Z.
  auto allene = Make({{6, 4, -2, -0.87f}, {6, 4, -1, 0}, {6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, 2, 0.87f}},
                     {{1, 2}, {2, 3, btDouble}, {3, 4, btDouble}, {4, 5}});
  allene->CalculateStereo();
  EXPECT_EQ(allene->FBond->BStereo(2), 0);
  EXPECT_EQ(allene->FBond->BStereo(3), 0);
  EXPECT_EQ(Rank(*allene, 3, 2).NoBondStereo, 1);

  // An either bond at one end leaves the double bond undetermined.
  auto either = Butene(0.87f);
  either->FBond->SetTB(3, btWedgeEither);
  either->CalculateStereo();
  EXPECT_EQ(either->FBond->BStereo(2), 0);
}

TEST(StereoEZ, RingDoubleBondKeepsItsDescriptor) {
  // Cyclohexene: the ring double bond is not looked at.
  auto m = Make({{6, 4, 0, -1},
                 {6, 4, 0.87f, -0.5f},
                 {6, 4, 0.87f, 0.5f},
                 {6, 4, 0, 1},
                 {6, 4, -0.87f, 0.5f},
                 {6, 4, -0.87f, -0.5f}},
                {{1, 2, btDouble}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}});
  m->FBond->SetBStereo(1, 3);
  m->CalculateStereo();
  EXPECT_EQ(m->FBond->BStereo(1), 3);
}

TEST(StereoChirality, IsChiralAndIsChiralAtom) {
  auto m = CHBrClF(btSingle);
  EXPECT_TRUE(m->IsChiral(1));
  EXPECT_TRUE(m->IsChiralAtom(1));
  auto tie = Make({{6, 4}, {8, 2}, {6, 4}, {6, 4}}, {{1, 2}, {1, 3}, {1, 4}});
  EXPECT_FALSE(tie->IsChiral(1));
  EXPECT_FALSE(tie->IsChiralAtom(1));
  // A nitrogen may be chiral but is no chiral atom; a double bond excludes both.
  auto n = Make({{7, 3}, {8, 2}, {6, 4}, {17, 1}}, {{1, 2}, {1, 3}, {1, 4}});
  EXPECT_TRUE(n->IsChiral(1));
  EXPECT_FALSE(n->IsChiralAtom(1));
  auto imine = Make({{6, 4}, {8, 2}, {7, 3}, {17, 1}}, {{1, 2}, {1, 3, btDouble}, {1, 4}});
  EXPECT_FALSE(imine->IsChiral(1));
  EXPECT_FALSE(imine->IsChiralAtom(1));
}

}  // namespace
