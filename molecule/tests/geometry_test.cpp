// Free bond directions and the geometry operations on drawn molecules.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/undef.h"
#include "molecule/drawingservices.h"
#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"
#include "molecule/tests/testmolecules.h"

namespace {

constexpr float S3 = 0.8660254f;

void ExpectDirection(const TSimpleMolecule& m, uint16_t atom, float x, float y, const char* what) {
  float xv = 99, yv = 99;
  m.UnitVector(atom, xv, yv);
  EXPECT_NEAR(xv, x, 1e-6) << what;
  EXPECT_NEAR(yv, y, 1e-6) << what;
}

TEST(FreeDirection, ByNumberOfNeighbours) {
  ExpectDirection(*Make({{6, 4}}, {}), 1, 1, 0, "isolated atom");
  ExpectDirection(*Make({{6, 4, 0, 0}, {6, 4, 0, 0}}, {{1, 2}}), 1, 0.3826834f, -0.9238795f,
                  "coinciding atoms");
  // Terminal atom 1 bonded along +x to atom 2, whose other neighbour lies below: zigzag upwards.
  auto chain = Make({{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, 1.5f, S3}}, {{1, 2}, {2, 3}});
  ExpectDirection(*chain, 1, -0.5f, -S3, "zigzag");
  auto alkyne = Make({{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, 1.5f, S3}}, {{1, 2, 3}, {2, 3}});
  ExpectDirection(*alkyne, 1, -1, 0, "triple bond continues the line");
  auto bent = Make({{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, -0.5f, S3}}, {{1, 2}, {1, 3}});
  ExpectDirection(*bent, 1, -0.5f, -S3, "outer bisector");
  auto line = Make({{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, -1, 0}}, {{1, 2}, {1, 3}});
  ExpectDirection(*line, 1, 0, -1, "straight, first neighbour on +x");
  auto line2 = Make({{6, 4, 0, 0}, {6, 4, -1, 0}, {6, 4, 1, 0}}, {{1, 2}, {1, 3}});
  ExpectDirection(*line2, 1, 0, 1, "straight, first neighbour on -x");
  auto vertical = Make({{6, 4, 0, 0}, {6, 4, 0, 1}, {6, 4, 0, -1}}, {{1, 2}, {1, 3}});
  ExpectDirection(*vertical, 1, -1, 0, "straight, first neighbour on +y");
  // A slanted straight line still gets a new bond at right angles to it.
  auto slanted30 = Make({{6, 4, 0, 0}, {6, 4, S3, 0.5f}, {6, 4, -S3, -0.5f}}, {{1, 2}, {1, 3}});
  ExpectDirection(*slanted30, 1, 0.5f, -S3, "straight at 30 degrees");
  auto slanted60 = Make({{6, 4, 0, 0}, {6, 4, 0.5f, S3}, {6, 4, -0.5f, -S3}}, {{1, 2}, {1, 3}});
  ExpectDirection(*slanted60, 1, -S3, 0.5f, "straight at 60 degrees");
  // Outer bisector of neighbours at angles whose sum points at (0.49, 0.87): snapped to the grid.
  const float a = std::atan2(0.87f, 0.49f) + static_cast<float>(std::numbers::pi);
  auto near = Make({{6, 4, 0, 0},
                    {6, 4, std::cos(a + 1.0f), std::sin(a + 1.0f)},
                    {6, 4, std::cos(a - 1.0f), std::sin(a - 1.0f)}},
                   {{1, 2}, {1, 3}});
  ExpectDirection(*near, 1, 0.5f, S3, "snapped");
  auto quaternary = Make({{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, -1, 0}, {6, 4, 0, 1}, {6, 4, 0, -1}},
                         {{1, 2}, {1, 3}, {1, 4}, {1, 5}});
  ExpectDirection(*quaternary, 1, 0.70710678f, -0.70710678f, "four cancelling bonds");
}

TEST(FreeDirection, RingFusionAtoms) {
  // Naphthalene's fusion atom 6 (neighbours 5, 1, 7): away from the fusion bond to atom 5.
  auto naphthalene = Naphthalene();
  ExpectDirection(*naphthalene, 6, 0, -1, "fusion atom");
  float x = 5, y = 5;

  // Atom 1 of a cyclohexane with a methyl: two bonds in the ring, one ring collected twice; the
  // candidate farthest from the centroid of all atoms wins.
  auto methylated = SixRing(1, 1, 1, 1, 1, 1);
  TSingleAtom methyl{};
  TAtomArray::AtomZero(methyl);
  methyl.NA = 6;
  methyl.NV = 4;
  methyl.RX = 0;
  methyl.RY = -2;
  methylated->FAtom->Append(&methyl, 1);
  TSingleBond bond{};
  TBondArray::BondZero(bond);
  bond.AT[0] = 1;
  bond.AT[1] = 7;
  methylated->FBond->Append(&bond, 1);
  methylated->DefineConn();
  EXPECT_FALSE(methylated->RingFreeDirection(7, 0, nullptr, x, y));  // no ring through the methyl
  EXPECT_EQ(x, 5);
  ASSERT_TRUE(methylated->RingFreeDirection(1, 0, nullptr, x, y));
  // Candidates: away from atom 2 (-S3, -0.5) and away from atom 6 (S3, -0.5); equal scores keep the first.
  EXPECT_NEAR(x, -S3, 1e-4);
  EXPECT_NEAR(y, -0.5f, 1e-4);
}

TEST(DrawGeometry, CleanAtomsStraightensWithinTheRatio) {
  const double deg = std::numbers::pi / 180;
  auto tilted = [&](double degrees) {
    return Make(
        {{6, 4, 0, 0},
         {6, 4, static_cast<float>(std::sin(degrees * deg)), static_cast<float>(std::cos(degrees * deg))}},
        {{1, 2}});
  };
  auto five = tilted(5);
  five->CleanAtoms(10);
  EXPECT_EQ(five->FAtom->RX(1), five->FAtom->RX(2));
  auto six = tilted(6);
  six->CleanAtoms(10);
  EXPECT_NE(six->FAtom->RX(1), six->FAtom->RX(2));

  auto chain =
      Make({{6, 4, 0, 0}, {6, 4, 0.05f, 1}, {6, 4, 0.02f, 2}, {6, 4, 0.08f, 3}}, {{1, 2}, {2, 3}, {3, 4}});
  chain->RedrawBonds();
  for (uint32_t i = 2; i <= 4; ++i) EXPECT_EQ(chain->FAtom->RX(i), chain->FAtom->RX(1));
}

TEST(DrawGeometry, SizesAndCentres) {
  auto wide = Make({{6, 4, 0, 0}, {6, 4, 4, 2}}, {{1, 2}});
  EXPECT_EQ(wide->GetMoleculeSizeVector(), (TPoint{30000, 15000}));
  EXPECT_EQ(Make({{6, 4}}, {})->GetMoleculeSizeVector(), (TPoint{30000, 30000}));
  EXPECT_EQ(Make({{6, 4}}, {})->normalizedStructureWidth(), 1);
  EXPECT_NEAR(Naphthalene()->normalizedStructureWidth(), 3.464f, 1e-3);

  auto naphthalene = Naphthalene();
  TCenter centres(1);
  naphthalene->CalculateRingCenters(centres);
  EXPECT_EQ(centres.CSize(1), 6);
  EXPECT_NEAR(centres.CenterX(1), -0.866f, 1e-5);
  EXPECT_NEAR(centres.CenterY(1), 0, 1e-5);
  EXPECT_NEAR(centres.CenterX(8), 0.866f, 1e-5);

  double x = UndefReal, y = UndefReal;
  naphthalene->GetAtomsCenter(x, y);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(y, 0, 1e-6);
  x = 5;
  naphthalene->GetAtomsCenter(x, y);
  EXPECT_EQ(x, 5);

  TInt32List atoms;
  naphthalene->AllAboutCycles();
  naphthalene->collectRingAtoms(3, atoms);
  EXPECT_EQ(atoms.Count(), 10);
  auto toluene = SixRing(2, 1, 2, 1, 2, 1);
  TSingleAtom methyl{};
  TAtomArray::AtomZero(methyl);
  methyl.NA = 6;
  toluene->FAtom->Append(&methyl, 1);
  TSingleBond bond{};
  TBondArray::BondZero(bond);
  bond.AT[0] = 1;
  bond.AT[1] = 7;
  toluene->FBond->Append(&bond, 1);
  toluene->DefineConn();
  toluene->AllAboutCycles();
  toluene->collectRingAtoms(7, atoms);
  ASSERT_EQ(atoms.Count(), 1);
  EXPECT_EQ(atoms.getAsLongint(0), 7);
}

TEST(DrawGeometry, ExchangeBondsSwapsSubstituents) {
  // Isopropyl centre 1 with methyls 2 and 3 and the rest of the molecule at 4.
  auto m =
      Make({{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, -0.5f, S3}, {6, 4, -0.5f, -S3}}, {{1, 2}, {1, 3}, {1, 4}});
  EXPECT_EQ(m->ExchangeBonds(1, 2), 0);
  EXPECT_NEAR(m->FAtom->RX(2), -0.5f, 1e-5);
  EXPECT_NEAR(m->FAtom->RY(2), S3, 1e-5);
  EXPECT_NEAR(m->FAtom->RX(3), 1, 1e-5);
  EXPECT_NEAR(m->FAtom->RY(3), 0, 1e-5);
  auto chain = Make({{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, 2, 0}, {6, 4, 3, 0}}, {{1, 2}, {2, 3}, {3, 4}});
  EXPECT_EQ(chain->ExchangeBonds(1, 3), 1);
  EXPECT_EQ(chain->FAtom->RX(1), 0);
}

TEST(DrawGeometry, HeteroAtomsGoRightAndDown) {
  // Pyridine with N (atom 1) moved to the left side.
  auto pyridine = SixRing(2, 1, 2, 1, 2, 1, 7);
  for (uint32_t i = 1; i <= 6; ++i) pyridine->FAtom->SetRX(i, pyridine->FAtom->RY(i));
  pyridine->FAtom->SetRY(1, 0);
  pyridine->FAtom->SetRX(1, -1);
  pyridine->changeHeteroRightDown(nullptr, 0);
  EXPECT_EQ(pyridine->FAtom->RX(1), 1);

  // One hetero atom on each side: nothing moves.
  auto balanced = Make({{8, 2, -1, 0}, {6, 4, 0, 0}, {8, 2, 1, 0}}, {{1, 2}, {2, 3, 9}});
  balanced->changeHeteroRightDown(nullptr, 0);
  EXPECT_EQ(balanced->FAtom->RX(1), -1);
  EXPECT_EQ(balanced->FBond->TB(2), 9);

  // Hetero atom up and left: mirrored twice, the wedge swapped twice.
  auto corner = Make({{8, 2, -1, -1}, {6, 4, 0, 0}, {6, 4, 1, 1}}, {{1, 2}, {2, 3, 9}});
  corner->changeHeteroRightDown(nullptr, 0);
  EXPECT_EQ(corner->FAtom->RX(1), 1);
  EXPECT_EQ(corner->FAtom->RY(1), 1);
  EXPECT_EQ(corner->FBond->TB(2), 9);
}

TEST(DrawGeometry, ScaleOrientGroup) {
  // A two-atom group attached at atom 1, bond length 2; put at (10, 10) pointing at (10, 13).
  auto group = Make({{6, 4, 0, 0}, {8, 2, 2, 0}}, {{1, 2}});
  group->ScaleOrientGroup(10, 10, 10, 13, 1);
  EXPECT_NEAR(group->FAtom->RX(1), 10, 1e-5);
  EXPECT_NEAR(group->FAtom->RY(1), 10, 1e-5);
  EXPECT_NEAR(group->BondLength(1), 3, 1e-5);
  // The free direction at atom 1 now points at Ref.
  float x = 0, y = 0;
  group->UnitVector(1, x, y);
  EXPECT_NEAR(x, 0, 1e-5);
  EXPECT_NEAR(y, 1, 1e-5);

  auto collapsed = Make({{6, 4, 0, 0}, {8, 2, 2, 0}}, {{1, 2}});
  collapsed->ScaleOrientGroup(4, 5, 4, 5, 1);
  for (uint32_t i = 1; i <= 2; ++i) {
    EXPECT_NEAR(collapsed->FAtom->RX(i), 4, 1e-6);
    EXPECT_NEAR(collapsed->FAtom->RY(i), 5, 1e-6);
  }
}

TEST(DrawGeometry, FlipAndRotate) {
  auto m = Make({{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, 1.5f, 1}}, {{1, 2}, {2, 3, 9}});
  TInt32List bonds;
  bonds.Add(2);
  m->flipAroundAxes(1, 2, bonds);
  EXPECT_NEAR(m->FAtom->RX(3), 1.5f, 1e-6);
  EXPECT_NEAR(m->FAtom->RY(3), -1, 1e-6);
  EXPECT_EQ(m->FBond->TB(2), 10);
  EXPECT_EQ(m->FAtom->RY(1), 0);

  TListar list(1);
  list.PutData(1, 3);
  m->RotateFragment1(1, 1, 0, 1, 1, 0, 0, list);  // quarter turn about atom 2
  EXPECT_NEAR(m->FAtom->RX(3), 2, 1e-5);
  EXPECT_NEAR(m->FAtom->RY(3), 0.5f, 1e-5);
}

TEST(DrawGeometry, BondGroupsBetweenFusionAtoms) {
  auto naphthalene = Naphthalene();
  TList groups;
  naphthalene->findCyclesBetweenAtoms(5, 6, groups);
  ASSERT_GE(groups.Count(), 2);
  // The two largest groups are the two rings' paths, one on each side of the fusion bond.
  auto* first = static_cast<TInt32List*>(groups.Items(0));
  auto* second = static_cast<TInt32List*>(groups.Items(1));
  EXPECT_GE(first->Count(), 5);
  EXPECT_GE(second->Count(), 5);
  EXPECT_EQ(first->IndexOf(1) >= 0, second->IndexOf(1) < 0);
  for (int32_t k = 0; k < groups.Count(); ++k) delete static_cast<TInt32List*>(groups.Items(k));
}

TEST(DrawGeometry, QualityIndexAndFarthestNeighbour) {
  int clashes = 0;
  RegisterDrawingServices(
      {.CountLayoutClashes = [&clashes](TSimpleMolecule&, bool stopAtFirst, float distance) {
        EXPECT_FALSE(stopAtFirst);
        EXPECT_NEAR(distance, 1.0f / 32, 1e-6);
        return clashes;
      }});
  auto m = Make({{6, 4, 0, 0}, {6, 4, 1, 0}, {8, 2, 1.5f, S3}, {6, 4, 1.5f, -S3}, {6, 4, 2, 0}},
                {{1, 2, 9}, {2, 3}, {2, 4, 2}, {4, 5, 11}});
  EXPECT_EQ(m->qualityIndex(), 2);
  clashes = 3;
  EXPECT_EQ(m->qualityIndex(), -1);
  RegisterDrawingServices({});

  EXPECT_EQ(m->GetFarthestNeighbour(2, 0), 1);
  EXPECT_EQ(m->GetFarthestNeighbour(2, 1), 3);  // 3 and 4 lie equally far: the first wins
  try {
    m->GetFarthestNeighbour(1, 0);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot use this method for number of connected atoms less than 2.");
  }
  // Coordinates that are not numbers (a damaged file): the first neighbour that may be taken.
  m->FAtom->SetRX(1, std::numeric_limits<float>::infinity());
  m->FAtom->SetRX(3, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(m->GetFarthestNeighbour(2, 0), 1);
  EXPECT_EQ(m->GetFarthestNeighbour(2, 1), 3);
}

}  // namespace
