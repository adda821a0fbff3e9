// The generated data set beside the library: every named structure of the source package is in the
// list, and the structure shown for each name has the connectivity of the package's CML file by
// Open Babel's InChIKey.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "formats/sdfwrite.h"
#include "glossary/glossmolecule.h"
#include "glossary/glossnames.h"
#include "platform/rtl/process.h"

namespace fs = std::filesystem;

namespace {

// "KEY title" lines of obabel -oinchikey -xt: the connectivity block of each key by title.
std::multimap<std::string, std::string> ConnectivityByTitle(const std::vector<AnsiString>& Arguments) {
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = Arguments;
  options.Arguments.insert(options.Arguments.end(), {"-oinchikey", "-xt"});
  options.CaptureOutput = true;
  const TProcessResult result = RunProcess(options);
  EXPECT_EQ(result.ExitCode, 0);
  std::multimap<std::string, std::string> keys;
  std::istringstream lines(result.Output);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    keys.emplace(line.substr(blank + 1), line.substr(0, 14));
  }
  return keys;
}

}  // namespace

TEST(GlossaryData, EveryNamedStructureOfThePackageIsListedWithItsConnectivity) {
  ScratchFolder folder;
  for (const char* name : {"comp.dat", "glos1.an", "glos1.nam", "glos1.str"})
    fs::copy_file(std::string(ZARN_GLOSSARY_DATA_DIR) + name, folder.Name(name).c_str());
  TStringList files, names;
  LoadGlossaryNames(folder.Path() + "/", files, names);

  std::vector<AnsiString> cml;
  for (const auto& entry : fs::recursive_directory_iterator(ZARN_GLOSSARY_SOURCE_DIR))
    if (entry.path().extension() == ".cml") cml.push_back(entry.path().string());
  std::sort(cml.begin(), cml.end());
  ASSERT_EQ(cml.size(), 568u);
  std::multiset<std::string> packageNames;
  for (const AnsiString& file : cml) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // The text of the first name element.
    const size_t element = text.find("<name"), start = text.find('>', element),
                 end = text.find("</name>", start);
    ASSERT_TRUE(element != std::string::npos && end != std::string::npos) << file;
    packageNames.insert(text.substr(start + 1, end - start - 1));
  }
  std::multiset<std::string> listed;
  for (int32_t k = 0; k < names.Count(); ++k) listed.insert(names.Strings(k));
  EXPECT_EQ(listed, packageNames);

  // The shown structures, written out as molfiles by the program, titled by their names.
  const AnsiString sdf = folder.Name("shown.sdf");
  {
    std::ofstream out(sdf.c_str(), std::ios::binary);
    for (int32_t k = 0; k < names.Count(); ++k) {
      TGlossaryMolecule m;
      ASSERT_TRUE(ReadGlossaryStructure(files, static_cast<int32_t>(ObjToInt(names.Objects(k))), m))
          << names.Strings(k);
      AnsiString molfile;
      TStringList titles;
      titles.Add(names.Strings(k));
      StructureToMolfile(&m, &titles, false, molfile);
      out << molfile << "$$$$\n";
    }
  }
  const auto ours = ConnectivityByTitle({"-isdf", sdf});
  std::vector<AnsiString> theirArguments{"-icml"};
  theirArguments.insert(theirArguments.end(), cml.begin(), cml.end());
  auto theirs = ConnectivityByTitle(theirArguments);
  ASSERT_EQ(ours.size(), names.Count() + 0u);
  ASSERT_EQ(theirs.size(), cml.size());
  // Five files leave out charges (a four-bonded nitrogen written uncharged): the generator puts
  // them in, and these structures are judged by their SMILES.
  const std::map<std::string, std::string> charged = {
      {"Nitromethane", "C[N+](=O)[O-]"},
      {"Nitroethane", "CC[N+](=O)[O-]"},
      {"Nitrobenzene", "c1ccc(cc1)[N+](=O)[O-]"},
      {"2-Chloro-4-nitroaniline", "Nc1ccc(cc1Cl)[N+](=O)[O-]"},
      {"4-[Bis(4-dimethylaminophenyl)methylene]-2,5-cyclohexadien-1-iminium",
       "CN(C)c1ccc(cc1)C(=C1C=CC(=[NH2+])C=C1)c1ccc(cc1)N(C)C"}};
  std::string smiles;
  for (const auto& [name, text] : charged) smiles += text + " " + name + "\n";
  const AnsiString smilesFile = folder.Name("charged.smi");
  std::ofstream(smilesFile.c_str()) << smiles;
  for (const auto& [name, key] : ConnectivityByTitle({"-ismi", smilesFile})) {
    ASSERT_EQ(theirs.count(name), 1u) << name;
    EXPECT_NE(theirs.find(name)->second, key) << name << " has its charges in the package now";
    theirs.find(name)->second = key;
  }
  for (const auto& [name, key] : theirs) {
    // A name two files share has the same structure in both.
    auto [from, to] = ours.equal_range(name);
    bool same = false;
    for (auto it = from; it != to; ++it) same = same || it->second == key;
    EXPECT_TRUE(same) << name << ": " << key << " by the package, " << (from == to ? "none" : from->second)
                      << " shown";
  }
}
