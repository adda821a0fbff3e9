#pragma once
// The match corpus: some three thousand real structures and the substructure queries of
// data/match_judge.py, which writes both as SD files and prints RDKit's hit lists for them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/tests/molfiletestutil.h"
#include "platform/rtl/process.h"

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
  options.Arguments = {std::string(ZARN_TEST_DATA_DIR) + "/match_judge.py", Dir.Name("")};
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
