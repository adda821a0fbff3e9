#include "drawing/fragmentpacking.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/virtarray.h"
#include "drawing/tests/layoutmolecule.h"

namespace {

constexpr float Target = 0.6666667f;

std::unique_ptr<TVirtArray> Rects(const std::vector<std::pair<float, float>>& sizes) {
  auto rects = std::make_unique<TVirtArray>(static_cast<uint32_t>(sizes.size()), sizeof(TFragmentRect));
  uint32_t i = 0;
  for (const auto& [w, h] : sizes) {
    ++i;
    const TFragmentRect r{static_cast<int32_t>(i), w, h, 0, 0};
    rects->PutItem(i, &r);
  }
  return rects;
}

TFragmentRect At(const TVirtArray& rects, uint32_t i) {
  TFragmentRect r;
  rects.GetItem(i, &r);
  return r;
}

struct Placed {
  int first;
  float left, top;
  bool operator==(const Placed&) const = default;
};
std::vector<Placed> Layout(const TVirtArray& rects) {
  std::vector<Placed> out;
  for (uint32_t i = 1; i <= rects.MaxIndex(); ++i)
    out.push_back({At(rects, i).FirstAtom, At(rects, i).Left, At(rects, i).Top});
  return out;
}

TEST(PackFragmentRects, PlacesTheFirstTwoBySideOrStacked) {
  struct Case {
    std::vector<std::pair<float, float>> sizes;
    std::vector<Placed> expected;
  };
  const Case cases[] = {
      {{{3, 2}}, {{1, 0, 0}}},                      // one rectangle: nothing moves
      {{{10, 2}, {4, 2}}, {{1, 0, 0}, {2, 0, 2}}},  // 2/14 against 4/10: stacked
      {{{4, 4}, {4, 4}}, {{1, 4, 0}, {2, 0, 0}}},   // 0.5 against 2: side by side, the first moves
      {{{4, 2}, {10, 2}}, {{2, 0, 0}, {1, 0, 2}}},  // widest first
      {{{4, 6}, {4, 2}}, {{1, 0, 0}, {2, 4, 0}}},   // the taller first stays, the second beside it
  };
  for (const Case& c : cases) {
    auto rects = Rects(c.sizes);
    PackFragmentRects(*rects, Target);
    EXPECT_EQ(Layout(*rects), c.expected) << c.sizes.size() << " rectangles, first " << c.sizes[0].first;
  }
}

TEST(PackFragmentRects, BringsTheTallestOfTheRestSecondAndFillsAFreeCorner) {
  auto owned = Rects({{0.5f, 3}, {20, 4}, {6, 8}});
  TVirtArray& rects = *owned;
  PackFragmentRects(rects, Target);
  // 20 x 4 first, 6 x 8 stacked below it (12/20 is closer to 2/3 than 8/26); the narrow one goes
  // into the corner right of the second, one unit away, at once.
  EXPECT_EQ(Layout(rects), (std::vector<Placed>{{2, 0, 0}, {3, 0, 4}, {1, 7, 4}}));
}

TEST(PackFragmentRects, NoTwoRectanglesOverlap) {
  auto owned = Rects({{5, 1}, {1, 5}, {3, 3}, {2, 7}, {8, 2}, {1, 1}, {4, 4}, {0.3f, 6}, {6, 0.3f}});
  TVirtArray& rects = *owned;
  PackFragmentRects(rects, Target);
  for (uint32_t i = 1; i <= rects.MaxIndex(); ++i)
    for (uint32_t j = i + 1; j <= rects.MaxIndex(); ++j) {
      const TFragmentRect a = At(rects, i), b = At(rects, j);
      const bool overlap = a.Left < b.Left + b.Width && b.Left < a.Left + a.Width &&
                           a.Top < b.Top + b.Height && b.Top < a.Top + a.Height;
      EXPECT_FALSE(overlap) << a.FirstAtom << " and " << b.FirstAtom;
    }
}

TEST(RectCollides, SampledBorderPointsAndOverlapsInside) {
  // Record 1 is wide and flat at (0, 5); record 2 is the candidate.
  auto owned = Rects({{100, 2}, {3, 20}});
  TVirtArray& rects = *owned;
  TFragmentRect wide = At(rects, 1);
  wide.Top = 5;
  rects.PutItem(1, &wide);
  EXPECT_TRUE(RectCollides(rects, 2, 45, 0));     // crosses it between two sampled border points
  EXPECT_TRUE(RectCollides(rects, 2, -3, 0));     // touches the sampled left side
  EXPECT_FALSE(RectCollides(rects, 2, 101, 0));   // right of it
  EXPECT_FALSE(RectCollides(rects, 2, 45, 8));    // below it
  EXPECT_FALSE(RectCollides(rects, 2, 45, -15));  // touches its top edge between sampled points
  EXPECT_TRUE(RectCollides(rects, 2, 40, -15));   // touches its top edge at a sampled point
  EXPECT_FALSE(RectCollides(rects, 1, 0, 0));     // nothing before the first record
}

TEST(PointInRect, BordersIncludedCornersInAnyOrder) {
  EXPECT_TRUE(PointInRect(0, 0, 2, 1, 2, 1));
  EXPECT_TRUE(PointInRect(2, 1, 0, 0, 1, 0.5f));
  EXPECT_FALSE(PointInRect(0, 0, 2, 1, 2.01f, 0.5f));
  EXPECT_FALSE(PointInRect(0, 0, 2, 1, 1, -0.01f));
}

TEST(FitFragmentIntoRect, MovesScalesOrCentres) {
  auto m = LayoutMolecule({{6, 1, 1}, {6, 3, 2}, {6, 50, 50}}, {{1, 2}});
  TListar atoms(2);
  atoms.PutData(1, 1);
  atoms.PutData(2, 2);
  // A rectangle of the fragment's extent plus twice the margin: moved, not scaled.
  FitFragmentIntoRect(*m, atoms, 2, 0.5f, TFragmentRect{1, 3, 2, 10, 20});
  EXPECT_FLOAT_EQ(m->FAtom->RX(1), 20.5f);
  EXPECT_FLOAT_EQ(m->FAtom->RY(1), 10.5f);
  EXPECT_FLOAT_EQ(m->FAtom->RX(2), 22.5f);
  EXPECT_FLOAT_EQ(m->FAtom->RY(2), 11.5f);
  EXPECT_FLOAT_EQ(m->FAtom->RX(3), 50);  // not listed
  // Twice as wide and three times as high: scaled by the smaller factor, 2.
  FitFragmentIntoRect(*m, atoms, 2, 0, TFragmentRect{1, 4, 3, 0, 0});
  EXPECT_FLOAT_EQ(m->FAtom->RX(2), 4);
  EXPECT_FLOAT_EQ(m->FAtom->RY(2), 2);
  // A single atom lands at the centre.
  TListar single(1);
  single.PutData(1, 3);
  FitFragmentIntoRect(*m, single, 1, 0.5f, TFragmentRect{3, 4, 2, 1, 1});
  EXPECT_FLOAT_EQ(m->FAtom->RX(3), 3);
  EXPECT_FLOAT_EQ(m->FAtom->RY(3), 2);
}

}  // namespace
