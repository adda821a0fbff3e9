// The keys that writing a structure leaves in it, judged by Open Babel on real samples of Debian's
// rdkit-data (salts included): the molecule's key is Open Babel's InChIKey of the same molfile, and
// the fragment keys are Open Babel's keys of the fragments without their charges.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "drawing/normalize.h"
#include "formats/inchiintf.h"
#include "formats/sdfread.h"
#include "formats/sdfwrite.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/pascalfile.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/molecules.h"

namespace {

const char* const kSamples[] = {"/usr/share/RDKit/Data/NCI/first_200.props.sdf",
                                "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf"};

std::vector<std::unique_ptr<TDrawMolecule>> ReadSamples() {
  std::vector<std::unique_ptr<TDrawMolecule>> molecules;
  for (const char* path : kSamples) {
    if (!std::ifstream(path)) continue;
    TextFile in;
    AssignFile(in, path);
    Reset(in);
    while (!Eof(in)) {
      auto mol = std::make_unique<TDrawMolecule>();
      AnsiString name, comment;
      const bool read = SDFLoad(*mol, in, name, comment, nullptr, false, nullptr, false);
      if (read && mol->FAtom->NAtoms() > 0) molecules.push_back(std::move(mol));
      // Pass the record's data items.
      AnsiString line;
      while (!Eof(in) && line.rfind("$$$$", 0) != 0) Readln(in, line);
    }
    CloseFile(in);
  }
  return molecules;
}

// Open Babel's InChIKeys of an SD file by record title.
std::map<std::string, std::string> OpenBabelKeys(const std::string& path) {
  std::map<std::string, std::string> keys;
  FILE* p = popen(("obabel -isdf '" + path + "' -oinchikey -xt 2>/dev/null").c_str(), "r");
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

void AppendRecord(std::ofstream& out, TSimpleMolecule& mol, const std::string& title) {
  TStringList titles;
  titles.Add(title);
  AnsiString molfile;
  StructureToMolfile(&mol, &titles, false, molfile);
  out << molfile << "$$$$\n";
}

TEST(PrepareStructureKeys, KeysEqualOpenBabelsForMoleculesAndTheirFragments) {
  ASSERT_TRUE(LoadInChILibrary());
  auto samples = ReadSamples();
  if (samples.size() < 300) GTEST_SKIP() << "rdkit-data is not installed";
  const auto folder = std::filesystem::temp_directory_path() / ("zarn_keys_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream whole(folder / "whole.sdf"), parts(folder / "parts.sdf");

  std::vector<std::vector<std::string>> fragmentTitles(samples.size());
  int salts = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    AppendRecord(whole, *samples[i], "m" + std::to_string(i));
    // The fragments as the molecule makes them, each without its charges.
    TList list;
    samples[i]->DefineConn();
    samples[i]->CreateFragmentList(&list);
    if (list.Count() > 1) ++salts;
    for (int32_t k = 0; k < list.Count(); ++k) {
      std::unique_ptr<TSimpleMolecule> fragment(static_cast<TSimpleMolecule*>(list[k]));
      NeutralizeCharges(*fragment);
      const std::string title = "m" + std::to_string(i) + "f" + std::to_string(k);
      AppendRecord(parts, *fragment, title);
      fragmentTitles[i].push_back(title);
    }
  }
  whole.close();
  parts.close();
  EXPECT_GT(salts, 5);
  const auto moleculeKeys = OpenBabelKeys((folder / "whole.sdf").string());
  const auto fragmentKeys = OpenBabelKeys((folder / "parts.sdf").string());
  std::filesystem::remove_all(folder);
  ASSERT_GT(moleculeKeys.size(), samples.size() * 9 / 10);

  int compared = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    auto entry = MakeEntry(ftv::Structure);
    entry->FMolecule->MoleculeCopy(samples[i].get());
    Written(*entry);
    const TDrawMolecule& mol = *entry->FMolecule;
    const auto theirs = moleculeKeys.find("m" + std::to_string(i));
    if (theirs == moleculeKeys.end()) continue;
    ++compared;
    EXPECT_EQ(mol.inChIKey(), theirs->second) << "molecule " << i;
    std::set<std::string> expected, ours;
    for (const auto& title : fragmentTitles[i])
      if (auto key = fragmentKeys.find(title); key != fragmentKeys.end()) expected.insert(key->second);
    for (int k = 0; k < mol.nFrag(); ++k) ours.insert(mol.getFragCode(k));
    EXPECT_EQ(ours, expected) << "fragments of molecule " << i;
    EXPECT_EQ(static_cast<size_t>(mol.nFrag()), ours.size()) << "each key once";
    // The largest fragment comes first.
    if (mol.nFrag() > 0 && !fragmentTitles[i].empty() && fragmentKeys.count(fragmentTitles[i][0])) {
      EXPECT_EQ(mol.getFragCode(0), fragmentKeys.at(fragmentTitles[i][0])) << "molecule " << i;
    }
  }
  EXPECT_GT(compared, 300);
}

TEST(PrepareStructureKeys, AMoleculeWithoutInChIKeyGetsTheKeyOfItsStructureCodes) {
  ASSERT_TRUE(LoadInChILibrary());
  // An "A" query atom: the InChI library makes nothing of it.
  auto entry = MakeEntry(ftv::Structure);
  entry->FMolecule->MoleculeCopy(
      FromMolfile("\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
                  "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "    1.2990    0.7500    0.0000 A   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "  1  2  1  0\nM  END\n")
          .get());
  ASSERT_EQ(entry->FMolecule->FAtom->NAtoms(), 2u);
  Written(*entry);
  const std::string key = entry->FMolecule->inChIKey();
  ASSERT_EQ(key.size(), 27u);
  EXPECT_EQ(key.find_first_not_of("0123456789ABCDEF"), 16u) << key;
  EXPECT_EQ(key.substr(16, 1), "-");
  EXPECT_EQ(key.substr(17, 8).find_first_not_of("0123456789ABCDEF"), std::string::npos) << key;
  EXPECT_EQ(key.substr(25), "00");
  char codes[17];
  std::snprintf(codes, sizeof codes, "%08X%08X", static_cast<uint32_t>(entry->FMolecule->UnC1()),
                static_cast<uint32_t>(entry->FMolecule->UnC2()));
  EXPECT_EQ(key.substr(0, 16), codes);
  EXPECT_NE(key.substr(0, 16), "0000000000000000");
}

TEST(PrepareStructureKeys, AKeptKeyStaysAndAnOlderGenerationGetsOnlyCodes) {
  ASSERT_TRUE(LoadInChILibrary());
  auto entry = MakeEntry(ftv::Structure);
  entry->FMolecule->MoleculeCopy(SodiumAcetate().get());
  entry->FMolecule->SetinChIKey("AAAAAAAAAAAAAA-BBBBBBBBBB-N");
  Written(*entry);
  EXPECT_EQ(entry->FMolecule->inChIKey(), "AAAAAAAAAAAAAA-BBBBBBBBBB-N");
  entry->inchiKeyCalculate();
  EXPECT_EQ(entry->FMolecule->inChIKey(), "VMHLLURERBWHNL-UHFFFAOYSA-M");
  ASSERT_EQ(entry->FMolecule->nFrag(), 2);
  EXPECT_EQ(entry->FMolecule->getFragCode(0), "QTBSBXVTEAMEQO-UHFFFAOYSA-N");  // acetic acid

  auto old = MakeEntry(ftv::Structure);
  old->FOldVersionWrite = 3;
  old->FMolecule->MoleculeCopy(Ethanol().get());
  Written(*old);
  EXPECT_EQ(old->FMolecule->inChIKey(), "");
  EXPECT_TRUE(old->FMolecule->UnC1() != 0 || old->FMolecule->UnC2() != 0);
}

}  // namespace
