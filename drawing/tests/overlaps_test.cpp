#include "drawing/overlaps.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "core/virtarray.h"
#include "drawing/layoutclashes.h"
#include "drawing/layouthelpers.h"
#include "drawing/tests/layoutmolecule.h"
#include "molecule/drawingservices.h"

namespace {

std::vector<std::pair<float, float>> Coordinates(const TSimpleMolecule& m) {
  std::vector<std::pair<float, float>> c;
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) c.emplace_back(m.FAtom->RX(i), m.FAtom->RY(i));
  return c;
}

void ExpectAt(const TSimpleMolecule& m, uint32_t atom, float x, float y) {
  EXPECT_NEAR(m.FAtom->RX(atom), x, 1e-5) << "atom " << atom;
  EXPECT_NEAR(m.FAtom->RY(atom), y, 1e-5) << "atom " << atom;
}

TEST(MirrorFragmentAtBond, ReflectsTheFarSideAcrossTheBondLine) {
  // 1-2-3-4 zigzag, 2-5 a methyl.
  auto m = LayoutMolecule({{6, 0, 0}, {6, 1, 0}, {6, 1.5f, 0.8f}, {6, 2.5f, 0.8f}, {6, 1.5f, -0.8f}},
                          {{1, 2}, {2, 3}, {3, 4}, {2, 5}});
  MirrorFragmentAtBond(*m, 1);  // everything behind atom 2 flips across y = 0
  ExpectAt(*m, 1, 0, 0);
  ExpectAt(*m, 2, 1, 0);
  ExpectAt(*m, 3, 1.5f, -0.8f);
  ExpectAt(*m, 4, 2.5f, -0.8f);
  ExpectAt(*m, 5, 1.5f, 0.8f);
  // A terminal bond, bond 0 and a bond number beyond the table change nothing.
  const auto before = Coordinates(*m);
  for (int bond : {3, 4, 0, 9}) MirrorFragmentAtBond(*m, bond);
  EXPECT_EQ(Coordinates(*m), before);
}

TEST(MirrorFragmentAtBond, TurnsAWholeRingSystemOverAtARingBond) {
  auto m = LayoutMolecule({{6, 0, 0}, {6, 1, 0}, {6, 1, 1}, {6, 0, 1}, {6, 2, 2}},
                          {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {3, 5}});
  MirrorFragmentAtBond(*m, 1);
  ExpectAt(*m, 1, 0, 0);
  ExpectAt(*m, 2, 1, 0);
  ExpectAt(*m, 3, 1, -1);
  ExpectAt(*m, 4, 0, -1);
  ExpectAt(*m, 5, 2, -2);
}

TEST(StretchBondFragment, DoublesTheBondByMovingTheSideOfItsFirstAtom) {
  auto m = LayoutMolecule({{6, 0, 0}, {6, 10, 0}, {6, -1, 1}, {6, 11, 1}}, {{1, 2}, {1, 3}, {2, 4}});
  StretchBondFragment(*m, 1);
  EXPECT_FLOAT_EQ(m->BondLength(1), 20);
  ExpectAt(*m, 1, -10, 0);
  ExpectAt(*m, 3, -11, 1);
  ExpectAt(*m, 2, 10, 0);
  ExpectAt(*m, 4, 11, 1);
  // A bond of length 0 moves its side by (1, 1).
  auto z = LayoutMolecule({{6, 3, 3}, {6, 3, 3}, {6, 2, 3}}, {{1, 2}, {1, 3}});
  StretchBondFragment(*z, 1);
  ExpectAt(*z, 1, 4, 4);
  ExpectAt(*z, 3, 3, 4);
  ExpectAt(*z, 2, 3, 3);
}

TEST(NextCombination, CountsWithPositionZeroFastest) {
  std::vector<int> counters{0, 0}, limits{2, 1};
  std::vector<std::vector<int>> seen;
  while (NextCombination(counters, 1, limits)) seen.push_back(counters);
  const std::vector<std::vector<int>> expected{{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(counters, (std::vector<int>{0, 0}));
  // Positions beyond N are left alone.
  std::vector<int> partial{1, 0, 5}, ones{1, 1, 1};
  EXPECT_TRUE(NextCombination(partial, 1, ones));
  EXPECT_EQ(partial, (std::vector<int>{0, 1, 5}));
}

TEST(DefineTopologyClasses, NumbersClassesByFirstAppearance) {
  struct Case {
    bool skeleton;
    std::vector<uint16_t> expected;
  };
  // Ethanol with an explicit hydrogen on oxygen: C-C-O-H.
  auto m = LayoutMolecule({{6, 0, 0}, {6, 1, 0}, {8, 2, 0}, {1, 3, 0}}, {{1, 2}, {2, 3}, {3, 4}});
  for (const Case& c : {Case{false, {1, 2, 3, 4}}, Case{true, {1, 2, 2, 1}}}) {
    TListar classes(1);
    DefineTopologyClasses(*m, classes, c.skeleton);
    ASSERT_EQ(classes.MaxIndex(), 4u);
    std::vector<uint16_t> got;
    for (uint32_t i = 1; i <= 4; ++i) got.push_back(classes.Data(i));
    EXPECT_EQ(got, c.expected) << "skeleton " << c.skeleton;
  }
  EXPECT_EQ(m->FAtom->NA(3), 8);  // the molecule itself is not reduced
}

TEST(RemoveOverlaps, LeavesACleanLayoutAlone) {
  auto m =
      LayoutMolecule({{6, 0, 0}, {6, 1, 0}, {6, 1.5f, 0.87f}, {8, 2.5f, 0.87f}}, {{1, 2}, {2, 3}, {3, 4}});
  const auto before = Coordinates(*m);
  EXPECT_EQ(RemoveOverlaps(*m), 0);
  EXPECT_EQ(Coordinates(*m), before);
}

TEST(RemoveOverlaps, ReflectsAChainEndOffACrossedBond) {
  // A hexane chain bent back so that its last bond crosses bond 2-3.
  auto m = LayoutMolecule({{6, 0, 0}, {6, 1, 0}, {6, 2, 0}, {6, 2, 1}, {6, 1, 1}, {6, 1.5f, -0.5f}},
                          {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
  ASSERT_EQ(CountLayoutClashes(*m, false, m->AverageBondLength() / 6), 1);
  EXPECT_EQ(RemoveOverlaps(*m), 0);
  ExpectAt(*m, 4, 2, 1);
  ExpectAt(*m, 5, 3, 1);
  ExpectAt(*m, 6, 2.5f, -0.5f);
}

TEST(RemoveOverlaps, StretchesABondWhenNoReflectionHelps) {
  // Two substituents of one centre drawn on the same spot.
  auto m = LayoutMolecule({{6, 0, 0}, {6, 1, 0}, {6, 0, 1}, {6, -1, 0}, {6, 1, 0}},
                          {{1, 2}, {1, 3}, {1, 4}, {1, 5}});
  EXPECT_EQ(RemoveOverlaps(*m), 0);
  ExpectAt(*m, 2, 1, 0);
  ExpectAt(*m, 1, -1, 0);
  ExpectAt(*m, 5, 0, 0);
  EXPECT_FLOAT_EQ(m->BondLength(1), 2);
}

// On crowded random trees the result is the clash count of the layout left behind, never more
// than at the start.
TEST(RemoveOverlaps, ReportsTheClashesLeftAndNeverWorsens) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> coord(0, 4);
  for (int round = 0; round < 8; ++round) {
    auto m = LayoutMolecule({}, {});
    const uint32_t n = 10 + static_cast<uint32_t>(round);
    m->FAtom->ReDim(n);
    for (uint32_t i = 1; i <= n; ++i) {
      TSingleAtom rec{};
      TAtomArray::AtomZero(rec);
      m->FAtom->SetData(i, rec);
      m->FAtom->SetNA(i, 6);
      m->FAtom->SetNV(i, 4);
      m->FAtom->SetRX(i, coord(rng));
      m->FAtom->SetRY(i, coord(rng));
    }
    m->FBond->ReDim(n - 1);
    for (uint32_t b = 1; b < n; ++b) {
      TSingleBond rec{};
      TBondArray::BondZero(rec);
      m->FBond->SetData(b, rec);
      m->FBond->SetTB(b, 1);
      m->FBond->SetAT(b, 1, static_cast<uint16_t>(std::uniform_int_distribution<uint32_t>(1, b)(rng)));
      m->FBond->SetAT(b, 2, static_cast<uint16_t>(b + 1));
    }
    m->DefineConn();
    m->AllAboutCycles();
    const float t = m->AverageBondLength() / 6;
    const int start = CountLayoutClashes(*m, false, t);
    const int left = RemoveOverlaps(*m);
    EXPECT_LE(left, start) << "round " << round;
    EXPECT_EQ(left, CountLayoutClashes(*m, false, t)) << "round " << round;
  }
}

// RemoveOverlaps decides most tries from the pairs that a try moves and walks the subsets in
// its own order; its layout must still be, bit for bit, the one that trying every reflection and
// counting every pair from scratch gives.
int PlainRemoveOverlaps(TSimpleMolecule& m) {
  const float t = static_cast<float>(m.AverageBondLength() / 6.0);
  const auto count = [&] { return CountLayoutClashes(m, false, t); };
  const auto give = [&](const std::vector<std::pair<float, float>>& c) {
    for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) {
      m.FAtom->SetRX(i, c[i - 1].first);
      m.FAtom->SetRY(i, c[i - 1].second);
    }
  };
  int best = count();
  if (best == 0) return 0;
  std::vector<int> chain;
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
    if (m.FBond->DB(b) == 0) chain.push_back(static_cast<int>(b));
  auto held = Coordinates(m);
  for (bool improved = true; improved && best > 0;) {
    improved = false;
    for (int b : chain) {
      MirrorFragmentAtBond(m, b);
      const int z = count();
      if (z < best) {
        best = z;
        held = Coordinates(m);
        improved = true;
        if (best == 0) break;
      } else {
        give(held);
      }
    }
  }
  if (best > 0) {
    TListar classes(1);
    DefineTopologyClasses(m, classes, true);
    const auto oneClassBeside = [&](uint16_t a, uint16_t partner) {
      std::set<int> seen;
      for (int k = 1; k <= m.FAtom->NB(a); ++k)
        if (m.FAtom->AC(a, k) != partner) seen.insert(classes.Data(m.FAtom->AC(a, k)));
      return seen.size() <= 1;
    };
    std::vector<int> candidates;
    for (int b : chain) {
      const uint16_t a1 = m.FBond->AT(static_cast<uint32_t>(b), 1),
                     a2 = m.FBond->AT(static_cast<uint32_t>(b), 2);
      const int n1 = m.FAtom->NB(a1), n2 = m.FAtom->NB(a2);
      if (n1 < 2 || n2 < 2) continue;
      if (!(n1 == 2 && n2 == 2) && (n1 <= 2 || oneClassBeside(a1, a2)) && (n2 <= 2 || oneClassBeside(a2, a1)))
        continue;
      candidates.push_back(b);
    }
    if (!candidates.empty() && candidates.size() <= 16) {
      const auto start = held;
      auto bestLayout = held;
      std::vector<int> digits(candidates.size(), 0), limits(candidates.size(), 1);
      while (best > 0 && NextCombination(digits, static_cast<int>(candidates.size()) - 1, limits)) {
        give(start);
        for (size_t k = 0; k < candidates.size(); ++k)
          if (digits[k] != 0) MirrorFragmentAtBond(m, candidates[k]);
        const int z = count();
        if (z < best) {
          best = z;
          bestLayout = Coordinates(m);
        }
      }
      give(bestLayout);
    }
  }
  if (best > 0) {
    best = count();
    while (best > 0) {
      const auto current = Coordinates(m);
      auto variant = current;
      int passBest = best;
      for (int b : chain) {
        give(current);
        StretchBondFragment(m, b);
        for (int step = 0; step < 2; ++step) {
          if (step == 1) MirrorFragmentAtBond(m, b);
          const int z = count();
          if (z < passBest) {
            passBest = z;
            variant = Coordinates(m);
          }
        }
      }
      if (passBest == best) {
        give(current);
        break;
      }
      give(variant);
      best = passBest;
    }
  }
  return best;
}

// N atoms of the elements Element(i) (nickel hexavalent, oxygen divalent, carbon tetravalent) at
// random points.
template <class Element>
void AddScatteredAtoms(TSimpleMolecule& m, uint32_t n, Element element,
                       std::uniform_real_distribution<float>& coord, std::mt19937& rng) {
  m.FAtom->ReDim(n);
  for (uint32_t i = 1; i <= n; ++i) {
    TSingleAtom rec{};
    TAtomArray::AtomZero(rec);
    m.FAtom->SetData(i, rec);
    const int na = element(i);
    m.FAtom->SetNA(i, na);
    m.FAtom->SetNV(i, na == 28 ? 6 : na == 8 ? 2 : 4);
    m.FAtom->SetRX(i, coord(rng));
    m.FAtom->SetRY(i, coord(rng));
  }
}

// Single bonds from each pair's first atom to its second, or the other way where Reversed(bond).
template <class Reversed>
void AddSingleBonds(TSimpleMolecule& m, const std::vector<std::pair<uint32_t, uint32_t>>& bonds,
                    Reversed reversed) {
  m.FBond->ReDim(static_cast<uint32_t>(bonds.size()));
  for (uint32_t b = 1; b <= bonds.size(); ++b) {
    TSingleBond rec{};
    TBondArray::BondZero(rec);
    m.FBond->SetData(b, rec);
    m.FBond->SetTB(b, 1);
    const bool swap = reversed(b);
    m.FBond->SetAT(b, 1, static_cast<uint16_t>(swap ? bonds[b - 1].second : bonds[b - 1].first));
    m.FBond->SetAT(b, 2, static_cast<uint16_t>(swap ? bonds[b - 1].first : bonds[b - 1].second));
  }
}

// RemoveOverlaps of M, with the layout's helper threads and on one thread, gives the layout of
// PlainRemoveOverlaps bit for bit. Returns how many of the two runs kept clashes.
int ExpectPlainLayout(const TSimpleMolecule& m, int round) {
  TSimpleMolecule plain;
  plain.MoleculeCopy(&m);
  const int expectedLeft = PlainRemoveOverlaps(plain);
  const auto expected = Coordinates(plain);
  int clashesLeft = 0;
  // Large searches split over the layout's helper threads; on one thread they do not.
  const unsigned helpers = LayoutHelperCount();
  for (const unsigned used : {helpers, 0u}) {
    SetLayoutHelperCount(used);
    TSimpleMolecule work;
    work.MoleculeCopy(&m);
    const int left = RemoveOverlaps(work);
    SetLayoutHelperCount(helpers);
    EXPECT_EQ(left, expectedLeft) << round << " with " << used << " helpers";
    const auto got = Coordinates(work);
    EXPECT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i) {
      EXPECT_EQ(std::bit_cast<uint32_t>(got[i].first), std::bit_cast<uint32_t>(expected[i].first))
          << round << " atom " << i + 1 << " with " << used << " helpers";
      EXPECT_EQ(std::bit_cast<uint32_t>(got[i].second), std::bit_cast<uint32_t>(expected[i].second))
          << round << " atom " << i + 1 << " with " << used << " helpers";
    }
    clashesLeft += left > 0;
  }
  return clashesLeft;
}

TEST(RemoveOverlaps, GivesTheLayoutOfTryingEverythingFromScratch) {
  std::mt19937 rng(5);
  int clashesLeft = 0;
  for (int round = 0; round < 36; ++round) {
    // A ring with trees hanging on it, crowded into a small square; the last rounds grow long
    // branched chains, whose many candidate bonds make a large subset search.
    const bool chains = round >= 30;
    const uint32_t ring = round % 3 == 0 || chains ? 0 : 6,
                   n = chains ? 18 + static_cast<uint32_t>(round % 6)
                              : ring + 8 + static_cast<uint32_t>(round % 7);
    std::uniform_real_distribution<float> coord(0, 2.0f + static_cast<float>(round % 4));
    auto m = LayoutMolecule({}, {});
    AddScatteredAtoms(
        *m, n, [](uint32_t i) { return i % 5 == 0 ? 8 : 6; }, coord, rng);
    std::vector<std::pair<uint32_t, uint32_t>> bonds;
    for (uint32_t i = 1; i <= ring; ++i) bonds.emplace_back(i, i % ring + 1);
    for (uint32_t i = std::max<uint32_t>(ring, 1) + 1; i <= n; ++i) {
      const uint32_t from =
          chains ? std::max<int>(1, static_cast<int>(i) - 1 - static_cast<int>(rng() % 3)) : 1;
      bonds.emplace_back(std::uniform_int_distribution<uint32_t>(from, i - 1)(rng), i);
    }
    // Either direction, so that the reflected side is sometimes the larger one.
    AddSingleBonds(*m, bonds, [&](uint32_t b) { return (b + static_cast<uint32_t>(round)) % 3 == 0; });
    m->DefineConn();
    m->DetermineFormula();
    m->AllAboutCycles();
    clashesLeft += ExpectPlainLayout(*m, round);
  }
  EXPECT_GT(clashesLeft, 0);  // some layouts keep clashes, so every stage ran
}

// Crowded complexes: arms of chains with a branch hang on one centre. Pointed at the centre, an
// arm's bonds reflect the larger side (the centre and the other arms), so every reflection moves
// most pairs; pointed outwards, the pairs between two arms depend on those arms' reflections only.
TEST(RemoveOverlaps, GivesTheLayoutOfTryingEverythingFromScratchForCrowdedComplexes) {
  std::mt19937 rng(17);
  int clashesLeft = 0;
  for (int round = 0; round < 8; ++round) {
    const bool inwards = round % 2 == 0;
    const uint32_t arms = 3 + static_cast<uint32_t>(round % 3 == 2);
    std::vector<std::pair<uint32_t, uint32_t>> bonds;  // outer atom first when pointed inwards
    uint32_t n = 1;
    for (uint32_t arm = 0; arm < arms; ++arm) {
      // centre - a - b - c(- d - e)(- f), the chain's length varying with the arm
      uint32_t last = 1;
      const uint32_t chain = 2 + (arm + static_cast<uint32_t>(round)) % 2;
      for (uint32_t k = 0; k < chain; ++k) {
        bonds.emplace_back(++n, last);
        last = n;
      }
      bonds.emplace_back(++n, last);
      bonds.emplace_back(n + 1, n);
      ++n;
      bonds.emplace_back(++n, last);
    }
    std::uniform_real_distribution<float> coord(0, 2.5f + static_cast<float>(round % 3));
    auto m = LayoutMolecule({}, {});
    AddScatteredAtoms(
        *m, n, [](uint32_t i) { return i == 1 ? 28 : 6; }, coord, rng);
    AddSingleBonds(*m, bonds, [&](uint32_t) { return !inwards; });
    m->DefineConn();
    m->DetermineFormula();
    m->AllAboutCycles();
    clashesLeft += ExpectPlainLayout(*m, round);
  }
  EXPECT_GT(clashesLeft, 0);
}

// The molecule model reaches the clash count and the reflection through the registered services.
TEST(DrawingServices, CountAndMirrorAreRegistered) {
  auto m = LayoutMolecule({{6, 0, 0}, {6, 2, 2}, {6, 0, 2}, {6, 2, 0}, {6, 3, 2}}, {{1, 2}, {3, 4}, {2, 5}});
  EXPECT_EQ(DrawingServices().CountLayoutClashes(*m, false, 0.1f), 1);
  DrawingServices().MirrorFragmentAtBond(*m, 1);
  ExpectAt(*m, 5, 2, 3);
}

}  // namespace
