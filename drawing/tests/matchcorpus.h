#pragma once
// The match corpus: some three thousand real structures and the substructure queries of
// data/match_judge.py, which writes both as SD files and prints RDKit's hit lists for them.

#include <gtest/gtest.h>

#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "formats/tests/molfiletestutil.h"
#include "platform/rtl/process.h"

// Test programs outside the drawing layer name the judge by its full path.
#ifndef ZARN_MATCH_JUDGE
#define ZARN_MATCH_JUDGE ZARN_TEST_DATA_DIR "/match_judge.py"
#endif

struct TMatchCorpus {
  std::vector<std::unique_ptr<TSimpleMolecule>> Structures, Queries;
  // Every structure of the NCI SMILES sample with a bond between atoms of opposite charge; not judged.
  std::vector<std::unique_ptr<TSimpleMolecule>> ChargeSeparated;
  // The judge's output: a line of aromatic bond counts, then one line of hits per query.
  std::string Judged;
};

// Runs the judge into Dir and reads what it wrote; fails the test when it cannot.
inline void LoadMatchCorpus(const MolfileScratch& Dir, TMatchCorpus& Corpus) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {ZARN_MATCH_JUDGE, Dir.Name("")};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult r = RunProcess(options);
  ASSERT_EQ(r.ExitCode, 0) << r.Error;
  Corpus.Judged = r.Output;
  Corpus.Structures = ReadSdFile(Dir.Name("structures.sdf"));
  Corpus.Queries = ReadSdFile(Dir.Name("queries.sdf"));
  Corpus.ChargeSeparated = ReadSdFile(Dir.Name("chargeseparated.sdf"));
  ASSERT_GT(Corpus.Structures.size(), 2500u);
}

// Reads the judge's first line from Judged: per structure, whether RDKit counts as many aromatic
// bonds as the ring perception here. Structures where the two differ (rings with an exocyclic
// carbonyl, which RDKit calls aromatic, for instance) are left out of comparisons.
inline void ComparableStructures(const TMatchCorpus& Corpus, std::istream& Judged,
                                 std::vector<bool>& Comparable) {
  std::string line;
  ASSERT_TRUE(std::getline(Judged, line));
  std::istringstream counts(line);
  std::string word;
  counts >> word;
  ASSERT_EQ(word, "aromatic");
  TSimpleMolecule work;
  Comparable.clear();
  for (const auto& s : Corpus.Structures) {
    int rdkit = -1;
    counts >> rdkit;
    work.MoleculeCopy(s.get());
    work.DefineConn();
    work.AllAboutCycles();
    int ours = 0;
    for (uint32_t b = 1; b <= work.FBond->NBonds(); ++b)
      ours += work.FBond->DB(b) == 2 || work.FBond->DB(b) == 3;
    Comparable.push_back(ours == rdkit);
  }
}
