// Screens are a true prefilter: over the real structures and queries of the match corpus, every
// structure the matcher finds has every screen bit of the query. Prints how many query-structure
// pairs the screens rule out.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/matcher.h"
#include "drawing/screens.h"
#include "drawing/tests/matchcorpus.h"

namespace {

using TScreen = std::array<uint32_t, ScreenWordCount>;

// The screens as the index computation makes them: rings perceived first, aromatic bonds given
// the aromatic ring code, queries in query mode.
TScreen ScreenOf(const TSimpleMolecule& M, bool QueryMode) {
  TSimpleMolecule work;
  work.MoleculeCopy(&M);
  work.DefineConn();
  work.DetermineFormula();
  work.AllAboutCycles();
  for (uint32_t b = 1; b <= work.FBond->NBonds(); ++b)
    if (work.FBond->TB(b) == 4) work.FBond->SetDB(b, 3);
  TScreen s{};
  CalculateScreenBits(work, s.data(), ScreenWordCount - 1, QueryMode);
  return s;
}

// The keys behind the bits that Query has and Structure lacks.
std::string MissingKeys(const TScreen& Query, const TScreen& Structure) {
  std::ostringstream out;
  for (int k = 1; k <= ScreenKeyCount; ++k) {
    const int n = ScreenKeyBit(k);
    if (n > 0 && (Query[(n - 1) / 32] & ~Structure[(n - 1) / 32] & (1u << ((n - 1) % 32)))) out << " " << k;
  }
  return out.str();
}

TEST(ScreenCorpus, NoMatchIsScreenedOut) {
  MolfileScratch dir;
  TMatchCorpus corpus;
  ASSERT_NO_FATAL_FAILURE(LoadMatchCorpus(dir, corpus));
  std::vector<TScreen> screens;
  for (const auto& s : corpus.Structures) screens.push_back(ScreenOf(*s, false));

  size_t pairs = 0, hits = 0, screenedOut = 0;
  TSimpleMolecule work;
  for (const auto& q : corpus.Queries) {
    const TScreen qs = ScreenOf(*q, true);
    TSubstructureMatcher m;
    m.FIOPT12 = ss_Exact;
    m.PrepareQuery(q.get());
    for (size_t i = 0; i < corpus.Structures.size(); ++i) {
      bool passes = true;
      for (int w = 0; w < ScreenWordCount; ++w) passes = passes && (qs[w] & ~screens[i][w]) == 0;
      work.MoleculeCopy(corpus.Structures[i].get());
      work.DefineConn();
      const bool hit = m.FragmentSearch(work);
      ++pairs;
      hits += hit;
      screenedOut += !passes;
      EXPECT_TRUE(passes || !hit) << q->MoleculeName() << " matches structure " << i + 1
                                  << ", whose screen lacks keys" << MissingKeys(qs, screens[i]);
    }
  }
  EXPECT_EQ(corpus.Queries.size(), 28u);
  std::printf("Screens rule out %zu of %zu query-structure pairs (%.1f%%; %.1f%% of the %zu non-matching)\n",
              screenedOut, pairs, 100.0 * static_cast<double>(screenedOut) / static_cast<double>(pairs),
              100.0 * static_cast<double>(screenedOut) / static_cast<double>(pairs - hits), pairs - hits);
}

}  // namespace
