// HIN files judged by Open Babel: obabel reads the HIN our writer makes for real structures (Debian's
// rdkit-data samples) with the same atoms, bonds and charges, and our reader reads the HIN that obabel
// writes for them with the same atoms and bonds, and the charges that file holds. (Open Babel writes
// partial charges into that column, so there the file's own numbers are the reference.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "formats/molfiletext.h"
#include "formats/structfiles/hinsmd.h"
#include "formats/structfiles/tests/testenv.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/process.h"

namespace {

const char* const Samples[] = {"/usr/share/RDKit/Data/NCI/first_200.props.sdf",
                               "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf"};

std::vector<std::string> SplitRecords(const std::string& text, const std::string& end) {
  std::vector<std::string> records;
  size_t start = 0;
  for (size_t at = text.find(end); at != std::string::npos; at = text.find(end, start)) {
    records.push_back(text.substr(start, at - start));
    const size_t next = text.find('\n', at);
    start = next == std::string::npos ? text.size() : next + 1;
  }
  return records;
}

bool RunObabel(const std::vector<AnsiString>& arguments) {
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = arguments;
  options.CaptureOutput = options.CaptureError = true;
  try {
    return RunProcess(options).ExitCode == 0;
  } catch (const std::exception&) {
    return false;
  }
}

using TBond = std::tuple<int, int, int>;

std::vector<TBond> Bonds(const TSimpleMolecule& m, bool orders) {
  std::vector<TBond> bonds;
  for (uint32_t k = 1; k <= m.FBond->NBonds(); ++k) {
    const int a = m.FBond->AT(k, 1), b = m.FBond->AT(k, 2);
    // Wedges are single bonds drawn in a direction; HIN keeps them but Open Babel does not.
    const int type = m.FBond->TB(k) >= 9 ? 1 : m.FBond->TB(k);
    bonds.emplace_back(std::min(a, b), std::max(a, b), orders ? type : 0);
  }
  std::sort(bonds.begin(), bonds.end());
  return bonds;
}

std::vector<int> Elements(const TSimpleMolecule& m) {
  std::vector<int> e;
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) e.push_back(m.FAtom->NA(i));
  return e;
}

// Elements and bonds (type column only) of one molfile record, read field by field so that nothing
// but Open Babel's own reading is judged.
void ParseRecord(const std::string& record, std::vector<int>& elements, std::vector<TBond>& bonds) {
  std::istringstream in(record);
  std::string line;
  for (int k = 0; k < 4; ++k) std::getline(in, line);
  const int atoms = std::stoi(line.substr(0, 3)), count = std::stoi(line.substr(3, 3));
  for (int i = 0; i < atoms && std::getline(in, line); ++i) {
    std::istringstream fields(line.substr(31, 3));
    std::string symbol;
    fields >> symbol;
    elements.push_back(TAtomArray::PositionOfAtom(symbol));
  }
  for (int k = 0; k < count && std::getline(in, line); ++k) {
    const int a = std::stoi(line.substr(0, 3)), b = std::stoi(line.substr(3, 3));
    bonds.emplace_back(std::min(a, b), std::max(a, b), std::stoi(line.substr(6, 3)));
  }
  std::sort(bonds.begin(), bonds.end());
}

// The charge column of each atom of a Tripos mol2 text, molecule by molecule.
std::vector<std::vector<int>> Mol2Charges(const std::string& text) {
  std::vector<std::vector<int>> result;
  std::istringstream in(text);
  std::string line;
  bool atoms = false;
  while (std::getline(in, line)) {
    if (line.rfind("@<TRIPOS>ATOM", 0) == 0) {
      result.emplace_back();
      atoms = true;
    } else if (line.rfind("@<TRIPOS>", 0) == 0) {
      atoms = false;
    } else if (atoms && !line.empty()) {
      std::istringstream fields(line);
      std::string f[9];
      for (auto& x : f) fields >> x;
      result.back().push_back(static_cast<int>(std::lround(std::stod(f[8]))));
    }
  }
  return result;
}

class HinWithOpenBabel : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RunObabel({"-H"})) GTEST_SKIP() << "Open Babel is not installed";
    for (const char* sample : Samples) {
      if (!std::filesystem::exists(sample)) GTEST_SKIP() << "rdkit-data is not installed";
      for (const std::string& record : SplitRecords(structtest::ReadFile(sample), "$$$$")) {
        auto m = std::make_unique<TSimpleMolecule>();
        if (MolfileToStructure(m.get(), record, nullptr) && m->FAtom->NAtoms() > 0)
          Molecules.push_back(std::move(m));
      }
    }
    ASSERT_GT(Molecules.size(), 300u);
  }
  std::vector<std::unique_ptr<TSimpleMolecule>> Molecules;
  ScratchFolder Dir;
};

TEST_F(HinWithOpenBabel, OpenBabelReadsOurHinAlike) {
  std::string all;
  for (auto& m : Molecules) {
    AnsiString hin;
    StructureToHin(m.get(), hin);
    ASSERT_FALSE(hin.empty());
    all += hin;
  }
  const AnsiString hinName = Dir.Write("ours.hin", all);
  ASSERT_TRUE(RunObabel({"-ihin", hinName, "-osdf", "-O", Dir.Name("back.sdf")}));
  ASSERT_TRUE(RunObabel({"-ihin", hinName, "-omol2", "-O", Dir.Name("back.mol2")}));
  const auto records = SplitRecords(structtest::ReadFile(Dir.Name("back.sdf")), "$$$$");
  const auto charges = Mol2Charges(structtest::ReadFile(Dir.Name("back.mol2")));
  ASSERT_EQ(records.size(), Molecules.size());
  ASSERT_EQ(charges.size(), Molecules.size());
  for (size_t k = 0; k < Molecules.size(); ++k) {
    std::vector<int> elements;
    std::vector<TBond> bonds;
    ParseRecord(records[k], elements, bonds);
    const TSimpleMolecule& ours = *Molecules[k];
    EXPECT_EQ(elements, Elements(ours)) << k;
    EXPECT_EQ(bonds, Bonds(ours, true)) << k;
    std::vector<int> ourCharges;
    for (uint32_t i = 1; i <= ours.FAtom->NAtoms(); ++i) ourCharges.push_back(ours.FAtom->NC(i));
    EXPECT_EQ(charges[k], ourCharges) << k;
  }
}

TEST_F(HinWithOpenBabel, WeReadOpenBabelsHinAlike) {
  std::string all;
  for (const char* sample : Samples) {
    const AnsiString out = Dir.Name("theirs.hin");
    ASSERT_TRUE(RunObabel({"-isdf", sample, "-ohin", "-O", out}));
    all += structtest::ReadFile(out);
  }
  const auto texts = SplitRecords(all, "endmol");
  ASSERT_EQ(texts.size(), Molecules.size());
  for (size_t k = 0; k < texts.size(); ++k) {
    TSimpleMolecule read;
    ASSERT_TRUE(HinToStructure(&read, texts[k] + "endmol 1\r\n")) << k;
    const TSimpleMolecule& ours = *Molecules[k];
    EXPECT_EQ(Elements(read), Elements(ours)) << k;
    EXPECT_EQ(Bonds(read, false), Bonds(ours, false)) << k;
    // Orders agree wherever Open Babel did not write an aromatic bond.
    const auto readBonds = Bonds(read, true), ourBonds = Bonds(ours, true);
    for (size_t b = 0; b < readBonds.size() && b < ourBonds.size(); ++b)
      if (std::get<2>(readBonds[b]) != 4) {
        EXPECT_EQ(readBonds[b], ourBonds[b]) << k;
      }
    // The charge column, rounded.
    std::istringstream in(texts[k]);
    std::string line;
    uint32_t atom = 0;
    while (std::getline(in, line))
      if (line.rfind("atom ", 0) == 0) {
        std::istringstream fields(line);
        std::string f[7];
        for (auto& x : f) fields >> x;
        ++atom;
        EXPECT_EQ(read.FAtom->NC(atom), std::lround(std::stod(f[6]))) << k;
      }
  }
}

}  // namespace
