// The substructure pass of the index is a true screen: over some three thousand real structures and
// the substructure queries of the match corpus, no structure that the search's matcher finds has its
// bit cleared. The stored screens are computed as a record's structure gets them, the query's by the
// search object; prints how many records the pass leaves out.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "drawing/editedmolecule.h"
#include "drawing/tests/matchcorpus.h"
#include "engine/indexquery.h"
#include "engine/tests/indextest.h"
#include "search/structuresearch.h"

namespace {

// The screens a stored structure carries: those of the index computation, outside or in query mode.
void SetScreens(TSimpleMolecule& Target, const TSimpleMolecule& M, bool QueryMode) {
  TSimpleMolecule source;
  source.MoleculeCopy(&M);
  TEditedMolecule work;
  work.FIsQuery = QueryMode;
  work.CalculateAllIndeces(source);
  for (int k = 1; k <= 5; ++k) Target.SetScreens(k, source.Screens(k));
}

TEST(IndexScreens, TheSubstructurePassClearsNoRecordThatMatches) {
  MolfileScratch dir;
  TMatchCorpus corpus;
  ASSERT_NO_FATAL_FAILURE(LoadMatchCorpus(dir, corpus));
  for (auto& s : corpus.ChargeSeparated) corpus.Structures.push_back(std::move(s));
  const size_t n = corpus.Structures.size();
  // One index per way of computing the stored screens.
  TIndexedRecords stored[2];
  for (int mode = 0; mode < 2; ++mode)
    for (const auto& s : corpus.Structures) {
      stored[mode].Set(KeyOf("K"), "", 0, "");
      SetScreens(*stored[mode].Entry->EntryContent(kIxStructure)->FMolecule, *s, mode == 1);
      stored[mode].Index.ReadEntry(0, stored[mode].Entry.get());
    }

  size_t pairs = 0, cleared[2] = {}, checked = 0;
  TSimpleMolecule work;
  for (const auto& q : corpus.Queries) {
    TSubstructureSearch search(stored[0].Content.GetItem(kIxStructure));
    ASSERT_EQ(search.SetQuery(q.get(), true, true, true, 0), 0) << q->MoleculeName();
    TIndexQuery query{.Kind = TIndexQueryKind::Substructure};
    for (int k = 1; k <= 5; ++k) query.Screens[k - 1] = search.Molecule()->Screens(k);
    std::vector<bool> bits[2];
    for (int mode = 0; mode < 2; ++mode) {
      stored[mode].Index.Search(query, bits[mode], 2, kIxStructure, 0, 0);
      ASSERT_EQ(bits[mode].size(), n);
    }
    for (size_t i = 0; i < n; ++i) {
      ++pairs;
      if (bits[0][i] && bits[1][i]) continue;
      // A record the pass leaves out: the matcher must not find the query in it.
      ++checked;
      work.MoleculeCopy(corpus.Structures[i].get());
      work.DefineConn();
      const bool hit = search.Molecule()->FragmentSearch(work, nullptr);
      for (int mode = 0; mode < 2; ++mode) {
        cleared[mode] += !bits[mode][i];
        EXPECT_FALSE(hit && !bits[mode][i])
            << q->MoleculeName() << " matches structure " << i + 1 << ", cleared by the pass"
            << (mode ? " (query-mode screens)" : "");
      }
    }
  }
  EXPECT_EQ(corpus.Queries.size(), 28u);
  // The pass does screen: a pass that kept everything would prove nothing.
  EXPECT_GT(cleared[0], pairs / 4);
  for (int mode = 0; mode < 2; ++mode)
    std::printf("The index pass leaves out %zu of %zu query-record pairs%s (%zu matched by hand)\n",
                cleared[mode], pairs, mode ? " with query-mode screens" : "", checked);
}

}  // namespace
