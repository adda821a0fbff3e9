// The label search's hits on real structures agree with RDKit's: a structure is a hit exactly when
// some embedding of the query puts the labelled atom on an assigned atom (tests/data/label_judge.py
// writes the structures and queries with the substructure judge and prints RDKit's hits).

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/propmol.h"
#include "drawing/tests/matchcorpus.h"

namespace {

// The script is told this number, the corpus must hold at least as many structures, and the search
// runs over exactly the first 400, numbered from 1. RDKit's hit lists use the same one-based
// numbers, so a change of base has to reach both sides.
constexpr int JudgedStructures = 400;

TEST(PropertyMoleculeCorpus, SingleLabelHitsAgreeWithRDKit) {
  MolfileScratch dir;
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {ZARN_TEST_DATA_DIR "/label_judge.py", ZARN_MATCH_JUDGE, dir.Name(""),
                       std::to_string(JudgedStructures)};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult r = RunProcess(options);
  // Stops here with the script's own error text, since the corpus below is read from files that
  // the script writes.
  ASSERT_EQ(r.ExitCode, 0) << r.Error;
  TMatchCorpus corpus;
  corpus.Judged = r.Output;
  corpus.Structures = ReadSdFile(dir.Name("structures.sdf"));
  corpus.Queries = ReadSdFile(dir.Name("queries.sdf"));
  ASSERT_GE(corpus.Structures.size(), static_cast<size_t>(JudgedStructures));
  std::istringstream judged(corpus.Judged);
  std::vector<bool> comparable;
  // The loop below reads on from the same stream, so this call stays ahead of it. It fills
  // comparable, which is later read at s - 1 for each of the 400 structures.
  ASSERT_NO_FATAL_FAILURE(ComparableStructures(corpus, judged, comparable));

  size_t labelled = 0, hitsSeen = 0;
  std::string line;
  while (std::getline(judged, line)) {
    std::istringstream fields(line);
    std::string word, name;
    int label = 0;
    fields >> word;
    if (word != "label") continue;
    fields >> name >> label;
    // Takes the numbers left on the line: "label q1 3 5 9" gives name q1, label 3 and the expected
    // hits {5, 9}. A line that ends after the label gives an empty set, a query without hits.
    std::set<int> expected{std::istream_iterator<int>(fields), std::istream_iterator<int>()};
    const auto query = std::find_if(corpus.Queries.begin(), corpus.Queries.end(),
                                    [&](const auto& q) { return q->MoleculeName() == name; });
    ASSERT_NE(query, corpus.Queries.end()) << name;
    ++labelled;

    TListar labels(1);
    labels.PutData(1, static_cast<uint16_t>(label));
    TPropertyMolecule m;
    m.FIOPT12 = ss_Exact;
    ASSERT_EQ(m.PrepareQuery(query->get(), &labels), 0) << name;
    std::set<int> hits;
    TSimpleMolecule work;
    for (int s = 1; s <= JudgedStructures; ++s) {
      const TSimpleMolecule& structure = *corpus.Structures[static_cast<size_t>(s - 1)];
      // Atom a of structure s is assigned when 7a + s is divisible by 3, which is the same as a +
      // s: atoms 2, 5, 8 in structure 1 and atoms 3, 6, 9 in structure 3. RDKit's hits can only
      // agree if the script assigns the same atoms.
      std::vector<uint16_t> atoms;
      for (uint32_t a = 1; a <= structure.FAtom->NAtoms(); ++a)
        if ((7 * a + static_cast<uint32_t>(s)) % 3 == 0) atoms.push_back(static_cast<uint16_t>(a));
      TListar assigned(static_cast<uint32_t>(atoms.size()));
      for (size_t i = 0; i < atoms.size(); ++i) assigned.PutData(static_cast<uint32_t>(i + 1), atoms[i]);
      // The corpus structure is const and serves every query, so connections are defined and the
      // search is run on a copy.
      work.MoleculeCopy(&structure);
      work.DefineConn();
      const int atom = m.SingleAtomPropertySearch(work, &assigned);
      if (atom == 0) continue;
      // A result of 0 means no hit. Anything else has to be one of the assigned atoms, which
      // checks the returned atom and not just the fact of a hit.
      EXPECT_NE(std::find(atoms.begin(), atoms.end(), atom), atoms.end()) << name << " in " << s;
      hits.insert(s);
    }
    // A structure that cannot be compared leaves both sets, so it neither shows up as a difference
    // nor adds to hitsSeen.
    for (int s = 1; s <= JudgedStructures; ++s)
      if (!comparable[static_cast<size_t>(s - 1)]) {
        hits.erase(s);
        expected.erase(s);
      }
    hitsSeen += hits.size();
    std::vector<int> onlyOurs, onlyTheirs;
    // set_difference needs sorted input, which std::set gives. Hits {2, 5} against expected {5, 9}
    // print as " +2 -9".
    std::set_difference(hits.begin(), hits.end(), expected.begin(), expected.end(),
                        std::back_inserter(onlyOurs));
    std::set_difference(expected.begin(), expected.end(), hits.begin(), hits.end(),
                        std::back_inserter(onlyTheirs));
    std::ostringstream diff;
    for (int i : onlyOurs) diff << " +" << i;
    for (int i : onlyTheirs) diff << " -" << i;
    EXPECT_TRUE(onlyOurs.empty() && onlyTheirs.empty())
        << name << ": " << hits.size() << " hits, RDKit " << expected.size() << ";" << diff.str();
  }
  // Without these two checks the test would also pass if the script printed no label lines, or if
  // both sides found next to nothing.
  EXPECT_EQ(labelled, 10u);
  EXPECT_GT(hitsSeen, 200u);
}

}  // namespace
