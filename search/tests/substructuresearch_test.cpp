// The substructure search: queries without bonds, structure arrays, and the hit sets over the match
// corpus of the drawing layer's tests, judged by RDKit.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "drawing/tests/matchcorpus.h"
#include "formats/molfiletext.h"
#include "search/structuresearch.h"
#include "search/tests/searchrecords.h"

namespace {

// A molecule of one atom and no bonds, the smallest query that still has something to match. A new
// one is made for each call, so no test sees changes that another left in it.
std::unique_ptr<TSimpleMolecule> Chlorine() {
  auto m = std::make_unique<TSimpleMolecule>();
  MolfileToStructure(m.get(),
                     "\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
                     "    0.0000    0.0000    0.0000 Cl  0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n",
                     nullptr);
  m->DefineConn();
  return m;
}

// Names and records run in parallel, so the index of a record that is hit gives its name. A
// substructure search has no likeness to report: each call has to replace the 0 set here with the
// undefined value, hit or not.
std::set<std::string> Hits(TFixtureRecords& R, TSubstructureSearch& Search) {
  std::set<std::string> hits;
  for (size_t k = 0; k < R.Records.size(); ++k) {
    float rFactor = 0;
    if (Search.ExecuteSearch(*R.Records[k], 0, rFactor)) hits.insert(R.Fixtures.Names()[k]);
    EXPECT_TRUE(IsUndefReal(rFactor));
  }
  return hits;
}

TEST(SubstructureSearch, AQueryWithoutBondsIsSearched) {
  TFixtureRecords r;
  TSubstructureSearch charged(r.List->GetItem(0));
  // The preparation reports a query without bonds; the search object takes it as ready.
  TEditedMolecule probe;
  // The same molecule gives -4 from the bare preparation and 0 from the search object below.
  // SetQuery therefore must not pass this code on as a failure.
  EXPECT_EQ(probe.PrepareQuery(Chlorine().get(), false), -4);
  EXPECT_EQ(charged.SetQuery(Chlorine().get(), true, true, true, 0), 0);
  EXPECT_TRUE(charged.Molecule()->IsQueryPrepare());
  // With the first option on, the chlorine of the hydrochloride does not match the uncharged query
  // atom. Switching the option off below adds that record to the hits.
  EXPECT_EQ(Hits(r, charged), (std::set<std::string>{"chlorobenzene"}));
  TSubstructureSearch anyCharge(r.List->GetItem(0));
  EXPECT_EQ(anyCharge.SetQuery(Chlorine().get(), false, true, true, 0), 0);
  EXPECT_EQ(Hits(r, anyCharge), (std::set<std::string>{"chlorobenzene", "L-alanine hydrochloride"}));
}

// A null query and one without atoms both give -1. The search object must stay usable after that
// and simply find nothing, which the last line checks over all the fixture records.
TEST(SubstructureSearch, StatusOfAQueryThatCannotBePrepared) {
  TSubstructureSearch search(nullptr);
  EXPECT_EQ(search.SetQuery(nullptr, true, true, true, 0), -1);
  TSimpleMolecule empty;
  EXPECT_EQ(search.SetQuery(&empty, true, true, true, 0), -1);
  TFixtureRecords r;
  EXPECT_TRUE(Hits(r, search).empty());
}

// Each case sets the options differently, so that two exchanged arguments would show. Stereo 0, 1
// and 2 select exact, ignore and replace; an unknown value such as 7 leaves the default of a new
// TEditedMolecule, which is why that case reads the default instead of naming it.
TEST(SubstructureSearch, OptionsReachTheQuery) {
  TSearchFixtures f;
  const struct {
    bool Charge, Isotope, Semipolar;
    int Stereo;
    TOption12Flags Expected12;
  } cases[] = {{true, false, true, 0, ss_Exact},
               {false, true, false, 1, ss_Ignore},
               {true, true, false, 2, ss_Replace},
               {true, true, true, 7, TEditedMolecule().FIOPT12}};
  for (const auto& c : cases) {
    TSubstructureSearch search(nullptr);
    ASSERT_EQ(search.SetQuery(f.Copy("toluene").get(), c.Charge, c.Isotope, c.Semipolar, c.Stereo), 0);
    const TEditedMolecule& m = *search.Molecule();
    EXPECT_EQ(m.FIOPT10, c.Charge);
    EXPECT_EQ(m.FIOPT11, c.Isotope);
    EXPECT_EQ(m.FIOPT13, c.Semipolar ? sb_EqualDouble : sb_Unique);
    EXPECT_EQ(m.FIOPT12, c.Expected12) << c.Stereo;
  }
}

// Benzene is found in toluene and phenol but not in ethanol or cyclohexanol. The cases put the hit
// in the last row, in the first row and nowhere, with null rows that must be passed over and an
// array without rows.
TEST(SubstructureSearch, StructureArrayRowsAreSearchedUntilTheFirstHit) {
  TSearchFixtures f;
  auto list = SearchFieldList();
  const struct {
    std::vector<const TSimpleMolecule*> Rows;
    bool Hit;
  } cases[] = {{{nullptr, f["ethanol"], f["toluene"]}, true},
               {{f["phenol"], f["ethanol"]}, true},
               {{nullptr, f["ethanol"], f["cyclohexanol"]}, false},
               {{}, false}};
  for (const auto& c : cases) {
    // The main structure, benzene, is not the searched field.
    auto record = StoredRecord(*list, f["benzene"], c.Rows);
    TSubstructureSearch search(list->GetItem(PartsField));
    ASSERT_EQ(search.SetQuery(f.Copy("benzene").get(), true, true, true, 0), 0);
    float rFactor = 0;
    EXPECT_EQ(search.ExecuteSearch(*record, PartsField, rFactor), c.Hit) << c.Rows.size();
    EXPECT_TRUE(IsUndefReal(rFactor));
  }
}

// The hit sets of the search object over the corpus equal RDKit's, as those of the bare matcher
// do in the drawing layer's corpus test (with the same structures left out).
TEST(SubstructureSearch, CorpusHitSetsAgreeWithRDKit) {
  MolfileScratch dir;
  TMatchCorpus corpus;
  ASSERT_NO_FATAL_FAILURE(LoadMatchCorpus(dir, corpus));
  // ComparableStructures gets this stream first, and the loop below goes on reading where that
  // call stops. The order of the two must not change.
  std::istringstream judged(corpus.Judged);
  std::vector<bool> comparable;
  ASSERT_NO_FATAL_FAILURE(ComparableStructures(corpus, judged, comparable));
  auto list = SearchFieldList();
  std::vector<std::unique_ptr<TFullEntryContent>> records;
  for (size_t i = 0; i < corpus.Structures.size(); ++i) {
    records.push_back(std::make_unique<TFullEntryContent>(list.get(), nullptr, 0, 0));
    // The records start with empty molecules, which the inner loop fills again for every query.
    records.back()->GetEntryContent(0)->FMolecule = std::make_unique<TDrawMolecule>();
  }
  std::string line;
  size_t q = 0;
  for (; std::getline(judged, line); ++q) {
    ASSERT_LT(q, corpus.Queries.size());
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    // A line starts with the query's name, followed by the numbers of its hits. Comparing the name
    // catches a line that has slipped against the corpus order.
    ASSERT_EQ(name, corpus.Queries[q]->MoleculeName());
    std::set<int> expected{std::istream_iterator<int>(fields), std::istream_iterator<int>()};
    TSubstructureSearch search(list->GetItem(0));
    TSimpleMolecule query;
    query.MoleculeCopy(corpus.Queries[q].get());
    ASSERT_EQ(search.SetQuery(&query, true, true, true, 0), 0) << name;
    std::set<int> hits;
    for (size_t i = 0; i < records.size(); ++i) {
      if (!comparable[i]) {
        // Structures left out of the comparison must also leave the expected set, or every one
        // that RDKit hits would count as missed. The judged numbers count from 1, so index 0 is
        // structure 1.
        expected.erase(static_cast<int>(i + 1));
        continue;
      }
      // Each search reads the record anew, as the search threads do.
      TDrawMolecule& m = *records[i]->GetEntryContent(0)->FMolecule;
      m.MoleculeCopy(corpus.Structures[i].get());
      m.DefineConn();
      float rFactor;
      if (search.ExecuteSearch(*records[i], 0, rFactor)) hits.insert(static_cast<int>(i + 1));
    }
    EXPECT_EQ(hits, expected) << name;
  }
  // Catches judged results that end early, which would leave the last queries untested without any
  // failure.
  EXPECT_EQ(q, corpus.Queries.size());
}

// The search threads read a substructure search's records without connections or formula: the
// matcher works them out itself, so every query finds what it finds in records read whole.
TEST(SubstructureSearch, RecordsReadWithoutConnectionsGiveTheSameHits) {
  MolfileScratch dir;
  TMatchCorpus corpus;
  ASSERT_NO_FATAL_FAILURE(LoadMatchCorpus(dir, corpus));
  auto list = SearchFieldList();
  TSubstructureSearch probe(list->GetItem(0));
  EXPECT_FALSE(probe.NeedsStructureConnections());
  std::vector<std::unique_ptr<TMemoryStream>> stored;
  // Every fifth structure is enough here, since each one is loaded twice for every query.
  for (size_t i = 0; i < corpus.Structures.size(); i += 5) {
    TFullEntryContent written(list.get(), nullptr, 0, 0);
    written.GetEntryContent(0)->FMolecule = DrawCopy(corpus.Structures[i].get());
    stored.push_back(std::make_unique<TMemoryStream>());
    ASSERT_GT(written.SaveToStream(*stored.back(), -1), 0);
  }
  // Both records are reused for all loads, so each load has to replace everything that the one
  // before it left.
  TFullEntryContent whole(list.get(), nullptr, 0, 0), bare(list.get(), nullptr, 0, 0);
  int hits = 0;
  for (const auto& q : corpus.Queries) {
    TSubstructureSearch search(list->GetItem(0));
    TSimpleMolecule query;
    query.MoleculeCopy(q.get());
    ASSERT_EQ(search.SetQuery(&query, true, true, true, 0), 0) << q->MoleculeName();
    for (const auto& s : stored) {
      s->SetPosition(0);
      ASSERT_EQ(whole.LoadFromStream(*s, true, true, -1), s->Size());
      // Both loads read the same stream, so it is rewound before each. A load that returns the
      // stream's size has read the record to its end.
      s->SetPosition(0);
      ASSERT_EQ(bare.LoadFromStream(*s, true, false, -1), s->Size());
      float rFactor;
      const bool found = search.ExecuteSearch(whole, 0, rFactor);
      EXPECT_EQ(search.ExecuteSearch(bare, 0, rFactor), found) << q->MoleculeName();
      hits += found;
    }
  }
  // Without this check the test would also pass if both ways of reading found nothing at all.
  EXPECT_GT(hits, 0);
}

}  // namespace
