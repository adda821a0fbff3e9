// Screens are a true prefilter: over the real structures and queries of the match corpus and the
// charge-separated structures of the NCI sample (pyridine N-oxides, nitro groups, ...), every
// structure the matcher finds has every screen bit of the query (both computed by the index
// computation, the query's in query mode). Prints how many query-structure pairs the screens rule
// out.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/editedmolecule.h"
#include "drawing/matcher.h"
#include "drawing/screens.h"
#include "drawing/tests/matchcorpus.h"

namespace {

using TScreen = std::array<uint32_t, ScreenWordCount>;

// The screens that the index computation gives M; a new edited molecule computes them in query
// mode until it has prepared a query, so stored structures may carry screens of either mode.
TScreen ScreenOf(const TSimpleMolecule& M, bool QueryMode) {
  TSimpleMolecule source;
  source.MoleculeCopy(&M);
  TEditedMolecule work;
  work.FIsQuery = QueryMode;
  work.CalculateAllIndeces(source);
  TScreen s{};
  for (int k = 1; k <= ScreenWordCount; ++k) s[k - 1] = source.Screens(k);
  return s;
}

bool Passes(const TScreen& Query, const TScreen& Structure) {
  uint32_t missing = 0;
  for (int w = 0; w < ScreenWordCount; ++w) missing |= Query[w] & ~Structure[w];
  return missing == 0;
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
  // Charge-separated forms are matched neutralised, so their screens must see the neutral form.
  ASSERT_GT(corpus.ChargeSeparated.size(), 400u);
  for (auto& s : corpus.ChargeSeparated) corpus.Structures.push_back(std::move(s));
  // Each structure's screens outside query mode (as the engine recomputes them) and in it.
  std::vector<std::array<TScreen, 2>> screens;
  for (const auto& s : corpus.Structures) screens.push_back({ScreenOf(*s, false), ScreenOf(*s, true)});

  size_t pairs = 0, hits = 0, screenedOut[2] = {};
  TSimpleMolecule work;
  for (const auto& q : corpus.Queries) {
    const TScreen qs = ScreenOf(*q, true);
    TSubstructureMatcher m;
    m.FIOPT12 = ss_Exact;
    m.PrepareQuery(q.get());
    for (size_t i = 0; i < corpus.Structures.size(); ++i) {
      work.MoleculeCopy(corpus.Structures[i].get());
      work.DefineConn();
      const bool hit = m.FragmentSearch(work);
      ++pairs;
      hits += hit;
      for (int mode = 0; mode < 2; ++mode) {
        const bool passes = Passes(qs, screens[i][mode]);
        screenedOut[mode] += !passes;
        EXPECT_TRUE(passes || !hit) << q->MoleculeName() << " matches structure " << i + 1 << ", whose screen"
                                    << (mode ? " in query mode" : "") << " lacks keys"
                                    << MissingKeys(qs, screens[i][mode]);
      }
    }
  }
  EXPECT_EQ(corpus.Queries.size(), 28u);
  const double all = static_cast<double>(pairs), nonMatching = static_cast<double>(pairs - hits);
  for (int mode = 0; mode < 2; ++mode)
    std::printf(
        "Screens%s rule out %zu of %zu query-structure pairs (%.1f%%; %.1f%% of the %zu not matching)\n",
        mode ? " of structures in query mode" : "", screenedOut[mode], pairs,
        100.0 * static_cast<double>(screenedOut[mode]) / all,
        100.0 * static_cast<double>(screenedOut[mode]) / nonMatching, pairs - hits);
}

}  // namespace
