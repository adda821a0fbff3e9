// The text of a structure value is its molfile: Open Babel reads it back as the same compound as
// the sample record it came from (atoms, bonds and charges; canonical SMILES without stereo), on
// the NCI and PubChem samples of Debian's rdkit-data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "formats/sdfread.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/molecules.h"

namespace {

// Turns the samples into text with AsText, writes the texts to one SD file and runs
// CanonicalSmiles on the original files and on the new one, so that obabel judges the result.
// Record titles link the two sides, since a written record takes the name of its source. The
// output stream must be closed before obabel reads the file, and fewer than 300 written records
// skip the test. A second test checks how an atom with the symbol A is written.
const char* const kSamples[] = {"/usr/share/RDKit/Data/NCI/first_200.props.sdf",
                                "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf"};

// Open Babel's canonical SMILES without stereo or isotopes, by record title.
std::map<std::string, std::string> CanonicalSmiles(const std::string& path) {
  std::map<std::string, std::string> smiles;
  FILE* p = popen(("obabel -isdf '" + path + "' -ocan -xi 2>/dev/null").c_str(), "r");
  if (p == nullptr) return smiles;
  char line[4096];
  while (fgets(line, sizeof line, p) != nullptr) {
    std::istringstream in(line);
    std::string text, title;
    if (in >> text >> title) smiles[title] = text;
  }
  pclose(p);
  return smiles;
}

TEST(StructureText, IsAMolfileOfTheSameCompound) {
  const auto folder = std::filesystem::temp_directory_path() / ("zarn_text_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string ours = (folder / "ours.sdf").string();
  std::ofstream out(ours, std::ios::binary);
  std::map<std::string, std::string> reference;
  int written = 0;
  for (const char* path : kSamples) {
    if (!std::ifstream(path)) continue;
    const auto theirs = CanonicalSmiles(path);
    reference.insert(theirs.begin(), theirs.end());
    TextFile in;
    AssignFile(in, path);
    Reset(in);
    while (!Eof(in)) {
      TDrawMolecule mol;
      AnsiString name, comment;
      const bool read = SDFLoad(mol, in, name, comment, nullptr, true, nullptr, false);
      AnsiString line;
      while (!Eof(in) && line.rfind("$$$$", 0) != 0) Readln(in, line);
      // Records that obabel gave no SMILES are left out, so that the lookup by name in reference
      // finds a value for the names written.
      if (!read || mol.FAtom->NAtoms() == 0 || !theirs.count(name)) continue;
      auto entry = MakeEntry(ftv::Structure);
      entry->FMolecule->MoleculeCopy(&mol);
      const AnsiString text = entry->AsText();
      const size_t titleEnd = text.find('\n');
      ASSERT_EQ(Trim(text.substr(0, titleEnd)), "") << "no title lines";
      // AsText starts with a blank line; it is cut off up to its line feed and the record's name
      // is put there, as obabel's results are matched by it.
      out << name << "\r\n" << text.substr(titleEnd + 1) << "$$$$\n";
      ++written;
    }
    CloseFile(in);
  }
  out.close();
  if (written < 300) GTEST_SKIP() << "rdkit-data is not installed";
  const auto back = CanonicalSmiles(ours);
  std::filesystem::remove_all(folder);
  // Fewer than one record in a hundred may get lost: of 400 written, more than 396 must come back.
  EXPECT_GT(back.size(), static_cast<size_t>(written) * 99 / 100);
  int same = 0;
  for (const auto& [name, smiles] : back) {
    EXPECT_EQ(smiles, reference.at(name)) << name;
    same += smiles == reference.at(name);
  }
  EXPECT_GT(same, 300);
}

TEST(StructureText, WritesQueryAtomsAsCarbon) {
  auto entry = MakeEntry(ftv::Structure);
  entry->FMolecule->MoleculeCopy(
      FromMolfile("\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
                  "    0.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "    1.2990    0.7500    0.0000 A   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "  1  2  1  0\nM  END\n")
          .get());
  const AnsiString text = entry->AsText();
  // The pattern takes in the padding of the symbol column and the field after it, so a letter
  // elsewhere in the text does not match.
  EXPECT_NE(text.find(" O   0"), AnsiString::npos) << text;
  EXPECT_NE(text.find(" C   0"), AnsiString::npos) << text;
  EXPECT_EQ(text.find(" A   0"), AnsiString::npos) << text;
}

}  // namespace
