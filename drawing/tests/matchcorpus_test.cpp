// Hit sets of substructure queries over some three thousand real structures agree with RDKit's
// (tests/data/match_judge.py writes the structures and queries and prints RDKit's hits).

#include "drawing/tests/matchcorpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/editedmolecule.h"

namespace {

TEST(MatchCorpus, HitSetsAgreeWithRDKit) {
  MolfileScratch dir;
  TMatchCorpus corpus;
  ASSERT_NO_FATAL_FAILURE(LoadMatchCorpus(dir, corpus));
  const auto& structures = corpus.Structures;
  const auto& queries = corpus.Queries;
  std::istringstream judged(corpus.Judged);
  std::vector<bool> comparable;
  // Must come before the loop below: it takes the judge's first line from the stream, leaving one
  // line per query.
  ASSERT_NO_FATAL_FAILURE(ComparableStructures(corpus, judged, comparable));
  std::string line;
  const size_t compared = static_cast<size_t>(std::count(comparable.begin(), comparable.end(), true));
  // Keeps the exclusions from emptying the test: of 3000 structures, more than 2700 must remain.
  EXPECT_GT(compared, structures.size() * 9 / 10);
  size_t q = 0;
  for (; std::getline(judged, line); ++q) {
    ASSERT_LT(q, queries.size());
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    std::set<int> expected{std::istream_iterator<int>(fields), std::istream_iterator<int>()};
    ASSERT_EQ(name, queries[q]->MoleculeName());

    TEditedMolecule m;
    m.FIOPT12 = ss_Exact;
    const int status = m.PrepareQuery(queries[q].get(), false);
    ASSERT_TRUE(status == 0 || status == -4) << name;
    std::set<int> hits;
    TSimpleMolecule work;
    for (size_t i = 0; i < structures.size(); ++i) {
      // Copied anew for each query, because a search can change the structure it is given, for
      // instance by neutralising charge-separated bonds.
      work.MoleculeCopy(structures[i].get());
      work.DefineConn();
      // The judge numbers structures from 1, the vector from 0.
      if (m.FragmentSearch(work, nullptr)) hits.insert(static_cast<int>(i + 1));
    }
    for (size_t i = 0; i < structures.size(); ++i)
      if (!comparable[i]) {
        // Taken out of both sets, so that a structure left out can count neither for nor against.
        hits.erase(static_cast<int>(i + 1));
        expected.erase(static_cast<int>(i + 1));
      }
    std::vector<int> onlyOurs, onlyTheirs;
    std::set_difference(hits.begin(), hits.end(), expected.begin(), expected.end(),
                        std::back_inserter(onlyOurs));
    std::set_difference(expected.begin(), expected.end(), hits.begin(), hits.end(),
                        std::back_inserter(onlyTheirs));
    // Lists disagreements by structure number: "+12 -40" means that 12 was hit only here and 40
    // only by RDKit.
    std::ostringstream diff;
    for (int i : onlyOurs) diff << " +" << i;
    for (int i : onlyTheirs) diff << " -" << i;
    EXPECT_TRUE(onlyOurs.empty() && onlyTheirs.empty())
        << name << ": " << hits.size() << " hits, RDKit " << expected.size() << ";" << diff.str();
  }
  // Catches a judge that printed fewer lines than there are queries; surplus lines stop at the
  // check that opens the loop.
  EXPECT_EQ(q, queries.size());
}

}  // namespace
