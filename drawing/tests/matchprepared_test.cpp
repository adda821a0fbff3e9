// A structure prepared once and searched by many queries gives what a search of its own per query
// gives: over the match corpus, and for the structures that preparation treats specially.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/virtarray.h"
#include "drawing/matcher.h"
#include "drawing/tests/matchcorpus.h"
#include "molecule/grouplib.h"
#include "molecule/tests/molbuilder.h"

namespace {

std::vector<uint32_t> Words(const TVirtArray& Label) {
  std::vector<uint32_t> out(Label.MaxIndex());
  for (uint32_t i = 1; i <= Label.MaxIndex(); ++i) Label.GetItem(i, &out[i - 1]);
  return out;
}

TEST(PreparedStructure, CorpusSearchesAgreeWithSearchesOfTheirOwn) {
  MolfileScratch dir;
  TMatchCorpus corpus;
  ASSERT_NO_FATAL_FAILURE(LoadMatchCorpus(dir, corpus));
  // With and without the isotope option, which changes how the structure is prepared.
  for (const bool isotopes : {true, false}) {
    std::vector<std::unique_ptr<TSubstructureMatcher>> matchers;
    for (const auto& q : corpus.Queries) {
      auto m = std::make_unique<TSubstructureMatcher>();
      m->FIOPT11 = isotopes;
      const int status = m->PrepareQuery(q.get());
      ASSERT_TRUE(status == 0 || status == -4) << q->MoleculeName();
      matchers.push_back(std::move(m));
    }
    TSimpleMolecule once, each;
    TMatchStructure prepared;
    TVirtArray labelOnce(0, 4), labelEach(0, 4);
    size_t hits = 0;
    for (const auto& s : corpus.Structures) {
      once.MoleculeCopy(s.get());
      once.DefineConn();
      if (!matchers[0]->PreparationIsStable(once)) continue;
      matchers[0]->PrepareStructureTables(once, prepared);
      for (size_t q = 0; q < matchers.size(); ++q) {
        each.MoleculeCopy(s.get());
        each.DefineConn();
        const bool found = matchers[q]->FragmentSearch(each, &labelEach);
        ASSERT_EQ(matchers[q]->FragmentSearchPrepared(prepared, &labelOnce), found)
            << corpus.Queries[q]->MoleculeName() << " in " << s->MoleculeName();
        if (found) {
          EXPECT_EQ(Words(labelOnce), Words(labelEach));
        }
        hits += found;
      }
    }
    EXPECT_GT(hits, 1000u);
  }
}

// A 2+ atom bonded to a 2- atom: each search neutralises the bond one step further, so a prepared
// structure cannot stand for all of them. One step less charged, it can.
TEST(PreparedStructure, ChargeSeparationLeftAfterOneStepIsUnstable) {
  auto s = Make({{6, 4}, {6, 4}}, {{1, 2}});
  s->FAtom->SetNC(1, 2);
  s->FAtom->SetNC(2, -2);
  s->DefineConn();
  TSubstructureMatcher m;
  ASSERT_EQ(m.PrepareQuery(Make({{6, 4}, {6, 4}}, {{1, 2, 3}}).get()), 0);
  EXPECT_FALSE(m.PreparationIsStable(*s));
  EXPECT_FALSE(m.FragmentSearch(*s));  // now a double bond between 1+ and 1-
  EXPECT_TRUE(m.FragmentSearch(*s));   // now a neutral triple bond
  EXPECT_TRUE(m.PreparationIsStable(*s));
  m.FIOPT13 = sb_Unique;  // no neutralisation at all
  s->FAtom->SetNC(1, 2);
  s->FAtom->SetNC(2, -2);
  EXPECT_TRUE(m.PreparationIsStable(*s));
}

TEST(PreparedStructure, GroupsAreSearchedExpandedAndTheCallersStructureKept) {
  FreeGroupLibrary();
  SetGroupLibraryFileName(ZARN_TARVIK_PATH);
  ASSERT_GT(GroupLibIndex("COOH"), 0);
  // Toluene with a COOH group atom, and acetic acid written out.
  auto s = Make({{6, 4, 0, 0},
                 {6, 4, 0.87f, 0.5f},
                 {6, 4, 0.87f, 1.5f},
                 {6, 4, 0, 2},
                 {6, 4, -0.87f, 1.5f},
                 {6, 4, -0.87f, 0.5f},
                 {naGroup, 1, 1.73f, 0}},
                {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}, {2, 7}});
  TSingleAtom g = s->FAtom->Data(7);
  g.GroupID = static_cast<uint16_t>(GroupLibIndex("COOH"));
  s->FAtom->SetData(7, g);
  s->DefineConn();
  TSubstructureMatcher acid, nitrogen;
  ASSERT_EQ(acid.PrepareQuery(Make({{6, 4}, {6, 4}, {8, 2}, {8, 2}}, {{1, 2}, {2, 3, 2}, {2, 4}}).get()), 0);
  ASSERT_EQ(nitrogen.PrepareQuery(Make({{6, 4}, {7, 3}}, {{1, 2}}).get()), 0);
  EXPECT_TRUE(acid.PreparationIsStable(*s));
  TMatchStructure prepared;
  acid.PrepareStructureTables(*s, prepared);
  EXPECT_TRUE(acid.FragmentSearchPrepared(prepared));
  EXPECT_FALSE(nitrogen.FragmentSearchPrepared(prepared));
  EXPECT_EQ(s->FAtom->NAtoms(), 7u);
  EXPECT_EQ(s->FAtom->NA(7), naGroup);
  FreeGroupLibrary();
}

}  // namespace
