// Drawing a structure in the manner of a query it contains.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "drawing/editedmolecule.h"
#include "molecule/tests/molbuilder.h"
#include "platform/rtl/exception.h"

namespace {

using TPoints = std::vector<std::pair<double, double>>;

// The matched atoms of S about their centroid, rounded and sorted, against those of the query.
TPoints Shape(const TSimpleMolecule& M, const std::vector<uint32_t>& atoms) {
  double cx = 0, cy = 0;
  for (uint32_t a : atoms) {
    cx += M.FAtom->RX(a);
    cy += M.FAtom->RY(a);
  }
  cx /= atoms.size();
  cy /= atoms.size();
  TPoints p;
  for (uint32_t a : atoms)
    p.emplace_back(std::round((M.FAtom->RX(a) - cx) * 1000) / 1000,
                   std::round((M.FAtom->RY(a) - cy) * 1000) / 1000);
  std::sort(p.begin(), p.end());
  return p;
}

std::vector<uint32_t> Matched(const TEditedMolecule& q) {
  std::vector<uint32_t> atoms;
  for (uint32_t a = 1; a <= q.FAtom->NAtoms(); ++a) atoms.push_back((*q.QueryAQTested())[a]);
  return atoms;
}

std::vector<uint32_t> AllAtoms(const TSimpleMolecule& m) {
  std::vector<uint32_t> atoms;
  for (uint32_t a = 1; a <= m.FAtom->NAtoms(); ++a) atoms.push_back(a);
  return atoms;
}

// C-C(N)-C-O drawn without any symmetry.
std::unique_ptr<TSimpleMolecule> Branched(float sign, float turn) {
  const float c = std::cos(turn), s = std::sin(turn);
  const float xy[5][2] = {{0, 0}, {1, 0.5f}, {1, 1.5f}, {2, 0}, {3, 0.5f}};
  auto m =
      Make({{6, 4}, {6, 4}, {7, 3}, {6, 4}, {8, 2}, {6, 4}}, {{1, 2}, {2, 3}, {2, 4}, {4, 5}, {5, 6, 9}});
  for (uint32_t i = 1; i <= 5; ++i) {
    const float x = sign * xy[i - 1][0], y = xy[i - 1][1];
    m->FAtom->SetRX(i, x * c - y * s + 7);
    m->FAtom->SetRY(i, x * s + y * c - 3);
  }
  m->FAtom->SetRX(6, m->FAtom->RX(5) + sign);
  m->FAtom->SetRY(6, m->FAtom->RY(5) - 1);
  return m;
}

}  // namespace

TEST(RenderStructure, RaisesBeforePreparation) {
  TEditedMolecule q;
  auto s = Make({{6, 4}}, {});
  EXPECT_THROW(q.renderStructure(*s), EInOutError);
}

TEST(RenderStructure, NoMatchLeavesTheStructure) {
  TEditedMolecule q;
  auto query = Make({{6, 4, 0, 0}, {8, 2, 1, 0}}, {{1, 2}});
  ASSERT_EQ(q.PrepareQuery(query.get(), false), 0);
  // Nitromethane drawn with charge-separated bonds, which a search neutralises in what it searches.
  auto s = Make({{6, 4, 0, 0}, {7, 3, 1, 0}, {8, 2, 2, 0.5f}, {8, 2, 2, -0.5f}}, {{1, 2}, {2, 3, 2}, {2, 4}});
  s->FAtom->SetNC(2, 1);
  s->FAtom->SetNC(4, -1);
  EXPECT_FALSE(q.renderStructure(*s));
  EXPECT_FLOAT_EQ(s->FAtom->RX(3), 2);
  EXPECT_FLOAT_EQ(s->FAtom->RY(3), 0.5f);
  EXPECT_EQ(s->FAtom->NC(2), 1);
  EXPECT_EQ(s->FAtom->NC(4), -1);
  EXPECT_EQ(s->FBond->TB(3), 1);
}

TEST(RenderStructure, TurnedAndMirroredOntoTheQuery) {
  auto query = Branched(1, 0);
  query->FBond->ReDim(4);  // the query has no sixth atom's bond ...
  query->FAtom->ReDim(5);  // ... nor the atom
  query->DefineConn();
  TEditedMolecule q;
  ASSERT_EQ(q.PrepareQuery(query.get(), false), 0);
  const TPoints want = Shape(q, AllAtoms(q));
  const struct {
    float sign, turn;
    int wedge;  // the structure's wedge afterwards
  } cases[] = {{1, 1.2f, 9}, {1, -2.5f, 9}, {-1, 0.7f, 10}, {-1, 3.0f, 10}};
  for (const auto& c : cases) {
    auto s = Branched(c.sign, c.turn);
    ASSERT_TRUE(q.renderStructure(*s)) << c.sign << " " << c.turn;
    EXPECT_EQ(Shape(*s, Matched(q)), want) << c.sign << " " << c.turn;
    EXPECT_EQ(s->FBond->TB(5), c.wedge) << c.sign << " " << c.turn;
    EXPECT_EQ(s->FAtom->NAtoms(), 6u);
  }
}

TEST(RenderStructure, SymmetricMatchKeepsTheDrawing) {
  // Two matched atoms show the same cosine in either copy: the structure stays unmirrored, turned
  // so that its matched bond runs like the query's.
  TEditedMolecule q;
  auto query = Make({{6, 4, 0, 0}, {8, 2, 1, 0}}, {{1, 2}});
  ASSERT_EQ(q.PrepareQuery(query.get(), false), 0);
  auto s = Make({{6, 4, 0, 0}, {8, 2, 0, 1}, {6, 4, 1, 1}}, {{1, 2, 9}, {2, 3}});
  ASSERT_TRUE(q.renderStructure(*s));
  EXPECT_EQ(s->FBond->TB(1), 9);
  EXPECT_NEAR(s->FAtom->RX(2) - s->FAtom->RX(1), 1, 1e-5);
  EXPECT_NEAR(s->FAtom->RY(2) - s->FAtom->RY(1), 0, 1e-5);

  // One atom shows no direction at all: the structure keeps its orientation.
  TEditedMolecule one;
  auto oxygen = Make({{8, 2, 5, 5}}, {});
  ASSERT_EQ(one.PrepareQuery(oxygen.get(), false), -4);
  auto t = Make({{6, 4, 0, 0}, {8, 2, 0, 1}}, {{1, 2}});
  ASSERT_TRUE(one.renderStructure(*t));
  EXPECT_FLOAT_EQ(t->FAtom->RX(2), 0);
  EXPECT_FLOAT_EQ(t->FAtom->RY(2), 1);
}

TEST(RenderStructure, SideGroupsFollowTheQuery) {
  // Butane drawn as a U in the query and as a zigzag in the structure.
  TEditedMolecule q;
  auto query = Make({{6, 4, 0, 1}, {6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, 1, 1}}, {{1, 2}, {2, 3}, {3, 4}});
  ASSERT_EQ(q.PrepareQuery(query.get(), false), 0);
  auto s = Make({{6, 4, 0, 1}, {6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, 1, -1}}, {{1, 2}, {2, 3}, {3, 4}});
  int br = 0;
  ASSERT_EQ(TEditedMolecule::findSProduct(*s, 2, 3, 1, 4, br), 2);
  ASSERT_TRUE(q.renderStructure(*s));
  EXPECT_EQ(TEditedMolecule::findSProduct(*s, 2, 3, 1, 4, br), 1);
  EXPECT_EQ(Shape(*s, AllAtoms(*s)), Shape(q, AllAtoms(q)));
}
