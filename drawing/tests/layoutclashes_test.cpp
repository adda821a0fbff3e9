#include "drawing/layoutclashes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "drawing/tests/layoutmolecule.h"

namespace {

TEST(HorizontalSegmentDistance, MeasuresAlongXWithinTheStretchedSegment) {
  struct Case {
    float x1, y1, x2, y2, px, py, expected;
  };
  const Case cases[] = {
      {0, 0, 0, 10, 3, 5, -3},              // left of a vertical segment
      {0, 0, 10, 10, 2, 5, 3},              // on the line x = y
      {0, 0, 10, 1, 0, 1.5f, 11.0049876f},  // beyond the end: x clamped to a tenth past it
      {0, 0, 10, 0, 5, 0, 1e9},             // horizontal segment
      {0, 0, 0, 10, 0, 11.5f, 1e9},         // beyond the stretched end
      {0, 0, 0, 10, 0, -1, 1e9},            // exactly a tenth below
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(HorizontalSegmentDistance(c.x1, c.y1, c.x2, c.y2, c.px, c.py), c.expected)
        << c.px << "," << c.py;
}

TEST(SegmentsClash, CrossingNearAndParallelSegments) {
  EXPECT_TRUE(SegmentsClash(0, 0, 2, 2, 0, 2, 2, 0, 0.1f));      // an X
  EXPECT_FALSE(SegmentsClash(0, 0, 1, 1, 3, 0, 4, 1, 0.1f));     // apart
  EXPECT_TRUE(SegmentsClash(0, 0, 2, 0, 1, 0.05f, 1, 2, 0.1f));  // a T whose foot nearly touches
  // Parallel vertical bonds one unit apart clash only when the tolerance exceeds 1.
  EXPECT_TRUE(SegmentsClash(0, 0, 0, 1, 1, 0, 1, 1, 1.5f));
  EXPECT_FALSE(SegmentsClash(0, 0, 0, 1, 1, 0, 1, 1, 0.9f));
  // Parallel horizontal bonds never clash through the end-point test.
  EXPECT_FALSE(SegmentsClash(0, 0, 10, 0, 0, 1, 10, 1, 1.5f));
}

TEST(CountLayoutClashes, CountsCrossingBondsAndCrowdedAtoms) {
  // Two crossing bonds, and a third bond sharing an atom with the first.
  auto m = LayoutMolecule({{6, 0, 0}, {6, 2, 2}, {6, 0, 2}, {6, 2, 0}, {6, 3, 3}}, {{1, 2}, {3, 4}, {2, 5}});
  EXPECT_EQ(CountLayoutClashes(*m, false, 0.1f), 1);
  EXPECT_EQ(CountLayoutClashes(*m, true, 0.1f), 1);
  // Atoms closer than twice the distance count as pairs; distance 0 counts none.
  auto crowded = LayoutMolecule({{6, 0, 0}, {6, 1, 0}, {6, 0, 5}, {6, 1, 5}, {6, 0.1f, 0}}, {{1, 2}, {3, 4}});
  EXPECT_EQ(CountLayoutClashes(*crowded, false, 0.1f), 1);
  EXPECT_EQ(CountLayoutClashes(*crowded, false, 0.04f), 0);
  EXPECT_EQ(CountLayoutClashes(*crowded, false, 0), 0);
  // Bonds sharing an atom never clash, and one bond has no clashes even on coinciding atoms.
  auto v = LayoutMolecule({{6, 0, 0}, {6, 1, 0}, {6, 0.5f, 0}}, {{1, 2}, {1, 3}});
  EXPECT_EQ(CountLayoutClashes(*v, false, 0), 0);
  auto one = LayoutMolecule({{6, 0, 0}, {6, 0, 0}, {6, 0, 0}}, {{1, 2}});
  EXPECT_EQ(CountLayoutClashes(*one, false, 1), 0);
}

// The sweep over sorted bonds and atoms must count exactly the pairs that testing every pair
// counts.
TEST(CountLayoutClashes, EqualsTheCountOverEveryPair) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(0, 12);
  for (int round = 0; round < 40; ++round) {
    const uint32_t n = 30 + static_cast<uint32_t>(round);
    // Some atoms on a coarse grid so that equal coordinates and touching extents occur.
    auto m = RandomLayoutTree(n, rng, [&](uint32_t i) {
      const bool snap = i % 3 == 0;
      const float x = snap ? static_cast<float>(static_cast<int>(coord(rng))) : coord(rng);
      const float y = snap ? static_cast<float>(static_cast<int>(coord(rng))) : coord(rng);
      return std::pair{x, y};
    });
    for (float d : {0.0f, 0.2f, 1.0f}) {
      int expected = 0;
      const TBondArray& bonds = *m->FBond;
      for (uint32_t i = 1; i <= bonds.NBonds(); ++i)
        for (uint32_t j = i + 1; j <= bonds.NBonds(); ++j) {
          const bool share = bonds.AT(i, 1) == bonds.AT(j, 1) || bonds.AT(i, 1) == bonds.AT(j, 2) ||
                             bonds.AT(i, 2) == bonds.AT(j, 1) || bonds.AT(i, 2) == bonds.AT(j, 2);
          if (!share && BondsClash(*m, static_cast<int>(i), static_cast<int>(j), d)) ++expected;
        }
      if (d > 0)
        for (uint32_t i = 1; i <= n; ++i)
          for (uint32_t j = i + 1; j <= n; ++j) {
            const double dx = m->FAtom->RX(i) - m->FAtom->RX(j), dy = m->FAtom->RY(i) - m->FAtom->RY(j);
            if (std::sqrt(dx * dx + dy * dy) < 2.0 * d) ++expected;
          }
      EXPECT_EQ(CountLayoutClashes(*m, false, d), expected) << "round " << round << " distance " << d;
      EXPECT_EQ(CountLayoutClashes(*m, true, d), expected > 0 ? 1 : 0);
    }
  }
}

// A pair judged to clash, or to lie apart, must do so in every copy of the layout turned,
// mirrored and shifted and then moved by up to the error allowed; the copies include those that
// lay a bond of the pair level or upright, where the test along x behaves differently.
TEST(LayoutClashes, FatesHoldInEveryTurnedCopy) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> unit(0, 1);
  constexpr double Err = 1e-4;
  int clashing = 0, apart = 0;
  for (int round = 0; round < 20; ++round) {
    const uint32_t n = 16;
    // Half the atoms on a grid of half units: coinciding atoms, touching and collinear bonds.
    auto m = RandomLayoutTree(n, rng, [&](uint32_t i) {
      const double x = unit(rng) * 5, y = unit(rng) * 5;
      const bool snap = i % 2 == 0;
      return std::pair{static_cast<float>(snap ? std::round(2 * x) / 2 : x),
                       static_cast<float>(snap ? std::round(2 * y) / 2 : y)};
    });
    TLayoutClashes layout(*m, 0.2f), turned(*m, 0.2f);
    std::vector<TLayoutClashes::TPair> pairs;
    for (uint32_t i = 1; i <= n; ++i)
      for (uint32_t j = i + 1; j <= n; ++j) {
        pairs.push_back({i, j, true});
        if (j < n) pairs.push_back({i, j, false});
      }
    for (const TLayoutClashes::TPair& p : pairs) {
      const TLayoutClashes::TResolvedPair resolved = layout.Resolve(p);
      const TLayoutClashes::TPairFate fate = layout.Fate(resolved, Err);
      if (fate == TLayoutClashes::TPairFate::Unsure) continue;
      const bool clashes = fate == TLayoutClashes::TPairFate::Clashes;
      (clashes ? clashing : apart)++;
      const uint16_t a = resolved.A[0], b = resolved.A[1];
      const double level = -std::atan2(double{layout.Y[b]} - layout.Y[a], double{layout.X[b]} - layout.X[a]);
      for (int copy = 0; copy < 12; ++copy) {
        const double angle = copy < 4 ? level + copy * M_PI / 2 : unit(rng) * 2 * M_PI;
        const double c = std::cos(angle), s = std::sin(angle), mirror = copy % 3 == 0 ? -1 : 1;
        const double dx = unit(rng) * 40 - 20, dy = unit(rng) * 40 - 20;
        for (uint32_t k = 1; k <= n; ++k) {
          const double x = layout.X[k], y = layout.Y[k];
          turned.X[k] = static_cast<float>(c * x - s * y + dx + (unit(rng) * 2 - 1) * Err);
          turned.Y[k] = static_cast<float>(mirror * (s * x + c * y) + dy + (unit(rng) * 2 - 1) * Err);
        }
        EXPECT_EQ(turned.Clashes(p), clashes) << "round " << round << " pair " << p.First << "-" << p.Second
                                               << (p.Atoms ? " atoms" : " bonds") << " copy " << copy;
      }
    }
  }
  EXPECT_GT(clashing, 20);
  EXPECT_GT(apart, 200);
}

}  // namespace
