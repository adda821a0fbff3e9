// A structure appended to the index without a key gets one computed, the same as Open Babel's
// InChIKey of the structure's molfile (real samples of Debian's rdkit-data).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/tests/indextest.h"
#include "formats/inchiintf.h"
#include "formats/sdfread.h"
#include "formats/sdfwrite.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"

namespace {

const char kSample[] = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";

std::vector<std::unique_ptr<TDrawMolecule>> ReadSamples(size_t Limit) {
  std::vector<std::unique_ptr<TDrawMolecule>> molecules;
  // Without the sample file the list stays empty, which the test turns into a skip rather than a
  // failure.
  if (!std::ifstream(kSample)) return molecules;
  TextFile in;
  AssignFile(in, kSample);
  Reset(in);
  while (!Eof(in) && molecules.size() < Limit) {
    auto mol = std::make_unique<TDrawMolecule>();
    AnsiString name, comment;
    // Records that fail to load or have no atoms are left out and do not count towards Limit.
    if (SDFLoad(*mol, in, name, comment, nullptr, false, nullptr, false) && mol->FAtom->NAtoms() > 0)
      molecules.push_back(std::move(mol));
    // Starting empty, the loop reads through the next $$$$ line whether or not the molecule was
    // kept, so the next pass starts at a new record.
    AnsiString line;
    while (!Eof(in) && line.rfind("$$$$", 0) != 0) Readln(in, line);
  }
  CloseFile(in);
  return molecules;
}

// Open Babel's InChIKeys of an SD file by record title.
std::map<std::string, std::string> OpenBabelKeys(const std::string& Path) {
  std::map<std::string, std::string> keys;
  FILE* p = popen(("obabel -isdf '" + Path + "' -oinchikey -xt 2>/dev/null").c_str(), "r");
  if (p == nullptr) return keys;
  char line[512];
  while (fgets(line, sizeof line, p) != nullptr) {
    std::istringstream in(line);
    std::string key, title;
    // Lines without both a key and a title are dropped. If the program cannot run, the map simply
    // stays empty.
    if (in >> key >> title) keys[title] = key;
  }
  pclose(p);
  return keys;
}

TEST(IndexKeys, AMissingKeyIsComputedAsOpenBabelComputesIt) {
  ASSERT_TRUE(LoadInChILibrary());
  auto samples = ReadSamples(60);
  if (samples.size() < 50) GTEST_SKIP() << "rdkit-data is not installed";
  const auto path =
      std::filesystem::temp_directory_path() / ("zarn_index_keys_" + std::to_string(getpid()) + ".sdf");
  TIndexedRecords records;
  {
    // The enclosing block closes the stream, so the file is complete before Open Babel reads it.
    std::ofstream out(path);
    for (size_t i = 0; i < samples.size(); ++i) {
      TStringList titles;
      // The title carries the record number in the index: sample 0 is "m1" and becomes record 1,
      // which the comparison reads back from the title.
      titles.Add("m" + std::to_string(i + 1));
      AnsiString molfile;
      StructureToMolfile(samples[i].get(), &titles, false, molfile);
      out << molfile << "$$$$\n";
      records.Set("", "name", static_cast<int32_t>(i), "note");
      auto& mol = records.Entry->EntryContent(kIxStructure)->FMolecule;
      mol->MoleculeCopy(samples[i].get());
      mol->DefineConn();
      // Ensures that the copy brought no key along, so a key found later was computed by Append.
      ASSERT_TRUE(mol->inChIKey().empty());
      records.Append();
    }
  }
  const auto theirs = OpenBabelKeys(path.string());
  // Removed before the assertions, because a failing ASSERT leaves the test at once.
  std::filesystem::remove(path);
  // Only titles with a key from Open Babel are compared below, so this bound keeps the loop from
  // passing on few or none. With 60 samples, at least 55 keys are needed.
  ASSERT_GT(theirs.size(), samples.size() * 9 / 10);
  const TIndexDescriptor& d = *records.Of(kIxStructure);
  for (const auto& [title, key] : theirs) {
    const int32_t r = std::stoi(title.substr(1));
    EXPECT_EQ(TIndexManager::StoredKey(TIndexManager::StructureRecord(d, r)), key) << title;
  }
  // A molecule without atoms gets no key.
  records.Append("", "empty", 0, "");
  // d is a reference, so its Count already includes the record just appended.
  EXPECT_EQ(TIndexManager::StoredKey(TIndexManager::StructureRecord(d, d.Count)), "");
}

}  // namespace
