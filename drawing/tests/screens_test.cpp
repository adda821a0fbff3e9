#include "drawing/screens.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"

namespace {

// Atoms by element with their usual valence, spread along x so that nothing coincides.
std::unique_ptr<TSimpleMolecule> Build(std::initializer_list<int> elements,
                                       std::initializer_list<BondSpec> bonds) {
  std::vector<AtomSpec> atoms;
  for (int na : elements) {
    const int i = static_cast<int>(atoms.size()) + 1;
    atoms.push_back({na, TAtomTableLookups::ValencyOfAtom(na), 30.0f * static_cast<float>(i), 17.0f * static_cast<float>(i % 3)});
  }
  auto m = std::make_unique<TSimpleMolecule>();
  FillFrom(*m, atoms, bonds);
  m->DetermineFormula();
  m->AllAboutCycles();
  return m;
}

std::set<int> Bits(const TSimpleMolecule& m, bool queryMode) {
  uint32_t w[5];
  CalculateScreenBits(m, w, 4, queryMode);
  std::set<int> out;
  for (int n = 1; n <= 160; ++n)
    if (w[(n - 1) / 32] & (1u << ((n - 1) % 32))) out.insert(n);
  return out;
}

bool HasKey(const std::set<int>& bits, int key) {
  return bits.count(ScreenKeyBit(key)) == 1;
}

std::unique_ptr<TSimpleMolecule> Benzene() {
  return Build({6, 6, 6, 6, 6, 6}, {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}});
}

std::unique_ptr<TSimpleMolecule> Naphthalene() {
  return Build({6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {{1, 2, 2},
                                                {2, 3},
                                                {3, 4, 2},
                                                {4, 5},
                                                {5, 6, 2},
                                                {6, 1},
                                                {5, 7},
                                                {7, 8, 2},
                                                {8, 9},
                                                {9, 10, 2},
                                                {10, 4}});
}

}  // namespace

TEST(Screens, OneCarbonHasEmptyScreens) {
  EXPECT_TRUE(Bits(*Build({6}, {}), false).empty());
  EXPECT_TRUE(ScreensLoaded());
}

TEST(Screens, EthanolHydrogenKeysOnlyOutsideQueryMode) {
  auto ethanol = Build({6, 6, 8}, {{1, 2}, {2, 3}});
  const std::set<int> plain = Bits(*ethanol, false), query = Bits(*ethanol, true);
  for (int key : {139, 160, 164}) EXPECT_TRUE(HasKey(plain, key)) << key;
  EXPECT_FALSE(HasKey(query, 139));
  EXPECT_FALSE(HasKey(query, 160));
  EXPECT_TRUE(HasKey(query, 164));
  // Query bits are a subset of the structure's own.
  for (int bit : query) EXPECT_EQ(plain.count(bit), 1u) << bit;
}

TEST(Screens, SixRingKeys) {
  const std::set<int> benzene = Bits(*Benzene(), false), naphthalene = Bits(*Naphthalene(), false);
  for (int key : {162, 163, 165}) {
    EXPECT_TRUE(HasKey(benzene, key)) << key;
    EXPECT_TRUE(HasKey(naphthalene, key)) << key;
  }
  EXPECT_FALSE(HasKey(benzene, 145));
  EXPECT_TRUE(HasKey(naphthalene, 145));
  EXPECT_FALSE(HasKey(Bits(*Naphthalene(), true), 145));
  for (const auto* bits : {&benzene, &naphthalene})
    for (int never : {117, 119, 160}) EXPECT_EQ(bits->count(never), 0u) << never;
}

TEST(Screens, CommonBitsOfEqualScreens) {
  uint32_t w[5];
  CalculateScreenBits(*Naphthalene(), w, 4, false);
  EXPECT_GT(CountBits(w, 4), 3);
  EXPECT_EQ(CountCommonBits(w, 4, w), CountBits(w, 4));
}

TEST(Screens, ThreadsComputingAtOnceAgree) {
  auto phenol =
      Build({6, 6, 6, 6, 6, 6, 8}, {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}, {1, 7}});
  uint32_t expected[5];
  CalculateScreenBits(*phenol, expected, 4, false);
  std::vector<std::thread> threads;
  std::vector<int> same(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        uint32_t w[5];
        CalculateScreenBits(*phenol, w, 4, false);
        same[t] += std::equal(w, w + 5, expected);
      }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(same[t], 20);
}

// Searches at once each use queries of their own, which earlier searches of other molecules have
// worked in: every thread, going through the molecules in its own order, gets the keys one thread
// alone gets.
TEST(Screens, ThreadsComputingDifferentMoleculesAgree) {
  std::vector<std::unique_ptr<TSimpleMolecule>> molecules;
  molecules.push_back(Naphthalene());
  molecules.push_back(Build({6, 6, 8}, {{1, 2}, {2, 3}}));
  molecules.push_back(Benzene());
  molecules.push_back(Build({6, 6, 6, 6, 8}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}}));
  molecules.push_back(
      Build({6, 7, 6, 6, 6, 6, 17}, {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}, {4, 7}}));
  std::vector<std::set<int>> expected[2];
  for (const bool query : {false, true})
    for (const auto& m : molecules) expected[query].push_back(Bits(*m, query));
  constexpr int kThreads = 6, kRounds = 15;
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round)
        for (size_t k = 0; k < molecules.size(); ++k) {
          const size_t n = molecules.size(), i = ((t % 2 == 0 ? k : n - 1 - k) + t + round) % n;
          const bool query = (round + t) % 2 == 1;
          wrong[t] += Bits(*molecules[i], query) != expected[query][i];
        }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

TEST(Screens, ChainQueryFitsRingStructure) {
  // An ether query drawn as a chain finds tetrahydrofuran, where its bonds are ring bonds: the
  // query's screen must not ask for the chain ether key that the ring lacks.
  auto ether = Build({6, 8, 6}, {{1, 2}, {2, 3}});
  auto thf = Build({6, 6, 6, 6, 8}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}});
  const std::set<int> query = Bits(*ether, true), ring = Bits(*thf, false);
  for (int bit : query) EXPECT_EQ(ring.count(bit), 1u) << bit;
  EXPECT_TRUE(HasKey(Bits(*ether, false), 126));
  EXPECT_FALSE(HasKey(ring, 126));
}

namespace {

// Screens read a cation's hydrogens as its label shows them, whatever valence it was drawn or read
// with: an ammonium, a pyridinium and an oxonium on iron drawn with the element's plain valence
// get the screens of the same ions read with the raised valence (the hydrogens written out).
TEST(Screens, ChargedAtomsCountTheHydrogensTheirLabelsShow) {
  struct TCase {
    const char* Name;
    std::initializer_list<int> Elements;
    std::initializer_list<BondSpec> Bonds;
    int Cation, Raised;
  };
  const TCase cases[] = {
      {"ammonium", {7, 6}, {{1, 2}}, 1, 5},
      {"pyridinium", {7, 6, 6, 6, 6, 6}, {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}}, 1, 5},
      {"oxonium_on_iron", {8, 26, 6}, {{1, 2}, {1, 3}}, 1, 4},
  };
  for (const TCase& c : cases) {
    auto drawn = Build(c.Elements, c.Bonds);
    auto raised = Build(c.Elements, c.Bonds);
    drawn->FAtom->SetNC(static_cast<uint32_t>(c.Cation), 1);
    raised->FAtom->SetNC(static_cast<uint32_t>(c.Cation), 1);
    raised->FAtom->SetNV(static_cast<uint32_t>(c.Cation), c.Raised);
    ASSERT_EQ(drawn->GetImplicitNH(c.Cation), raised->GetImplicitNH(c.Cation)) << c.Name;
    ASSERT_GT(drawn->GetImplicitNH(c.Cation), 0) << c.Name;
    for (const bool query : {false, true}) EXPECT_EQ(Bits(*drawn, query), Bits(*raised, query)) << c.Name;
  }
}

}  // namespace
