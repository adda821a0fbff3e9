// The NCI sample of Debian's rdkit-data as SD records with RDKit's 2D coordinates
// (data/make_nci_sdf.py): the InChIKey of every record as SDFLoad reads it equals Open Babel's key
// of the same record (no rule of the reader makes any of them differ), and the records written
// again by SDFSave and read by RDKit keep Open Babel's keys.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/sdfread.h"
#include "formats/sdfwrite.h"
#include "formats/tests/molfiletestutil.h"
#include "formats/tests/testservices.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/pascalfile.h"

namespace {

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

// Open Babel's InChIKeys of an SD file by record title; records without a key are missing.
std::map<std::string, std::string> OpenBabelKeys(const std::string& path) {
  std::map<std::string, std::string> keys;
  FILE* p = popen(("obabel -isdf " + Quoted(path) + " -oinchikey -xt 2>/dev/null").c_str(), "r");
  if (p == nullptr) return keys;
  char line[512];
  while (fgets(line, sizeof line, p) != nullptr) {
    std::istringstream in(line);
    std::string key, title;
    if (in >> key >> title) keys[title] = key;
  }
  pclose(p);
  return keys;
}

bool RunPython(const std::string& arguments) {
  const std::string script = std::string(ZARN_TEST_DATA_DIR) + "/make_nci_sdf.py";
  return std::system(("/usr/bin/python3 " + Quoted(script) + " " + arguments).c_str()) == 0;
}

TEST(NciSdfCorpus, KeysEqualOpenBabelsAndSurviveSDFSave) {
  if (!std::ifstream("/usr/share/RDKit/Data/NCI/first_5K.smi")) GTEST_SKIP() << "rdkit-data is not installed";
  ASSERT_TRUE(LoadInChILibrary());
  testservices::Register();
  MolfileScratch scratch;
  const std::string source = scratch.Name("nci.sdf");
  ASSERT_TRUE(RunPython(Quoted(source)));
  const auto reference = OpenBabelKeys(source);
  ASSERT_GT(reference.size(), 4900u);

  const std::string saved = scratch.Name("saved.sdf");
  TextFile in, out;
  AssignFile(in, source);
  Reset(in);
  AssignFile(out, saved);
  Rewrite(out);
  int compared = 0;
  while (!Eof(in)) {
    TSimpleMolecule mol;
    AnsiString name, comment;
    EXPECT_TRUE(SDFLoad(mol, in, name, comment, nullptr, false, nullptr, false)) << name;
    SkipToRecordEnd(in);
    AnsiString key;
    GetInChIKey(mol, key, false);
    const auto theirs = reference.find(name);
    if (theirs != reference.end()) {
      ++compared;
      EXPECT_EQ(key, theirs->second) << name << ": ours, then Open Babel's";
    }
    ASSERT_TRUE(SDFSave(mol, out, name, comment, nullptr, 0, true));
    Writeln(out, "M  END");
    Writeln(out, "$$$$");
  }
  CloseFile(in);
  CloseFile(out);
  EXPECT_EQ(compared, static_cast<int>(reference.size()));

  // Written back, read by RDKit and written again as RDKit writes it: Open Babel's keys stay.
  const std::string rewritten = scratch.Name("rewritten.sdf");
  ASSERT_TRUE(RunPython("--rewrite " + Quoted(saved) + " " + Quoted(rewritten)));
  const auto back = OpenBabelKeys(rewritten);
  int kept = 0;
  for (const auto& [title, key] : reference) {
    const auto again = back.find(title);
    EXPECT_TRUE(again != back.end() && again->second == key)
        << title << ": " << key << " became " << (again == back.end() ? "nothing" : again->second);
    kept += again != back.end() && again->second == key;
  }
  EXPECT_GT(kept, 4900);
}

}  // namespace
