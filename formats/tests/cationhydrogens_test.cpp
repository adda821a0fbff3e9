// Cations through the molfile readers. Programs such as RDKit put charges only in "M  CHG" lines or
// in V3000 CHG= fields; an ammonium nitrogen read from such a file must come back with the
// hydrogens its charge gives it, in the formula and the InChI as well as in its hydrogen count, as
// it does when the charge stands in the atom block.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/molfiletext.h"
#include "formats/sdfwrite.h"
#include "formats/tests/molfiletestutil.h"
#include "formats/tests/testservices.h"
#include "molecule/randomsource.h"
#include "molecule/tests/molbuilder.h"
#include "platform/rtl/pascalfile.h"

namespace {

// One record of an SD file with its data items.
struct TRecord {
  std::string Text;
  std::map<std::string, std::string> Items;
};

std::vector<TRecord> Records(const std::string& path) {
  std::vector<TRecord> records(1);
  std::ifstream in(path);
  std::string line, name;
  while (std::getline(in, line)) {
    records.back().Text += line + "\n";
    if (line.rfind("$$$$", 0) == 0) {
      records.emplace_back();
    } else if (line.rfind(">  <", 0) == 0) {
      name = line.substr(4, line.find('>', 4) - 4);
    } else if (!name.empty()) {
      records.back().Items[name] = line;
      name.clear();
    }
  }
  records.pop_back();
  return records;
}

// The record with every atom line's valence field emptied, as drawing programs write it.
std::string WithoutValences(const std::string& record) {
  std::string out;
  size_t start = 0;
  int line = 0;
  int atoms = 0;
  while (start < record.size()) {
    const size_t end = record.find('\n', start);
    std::string l = record.substr(start, end - start);
    ++line;
    if (line == 4) atoms = std::stoi(l.substr(0, 3));
    if (line > 4 && line <= 4 + atoms && l.size() >= 51) l.replace(48, 3, "  0");
    out += l + "\n";
    start = end + 1;
  }
  return out;
}

// The record with the charges of its "M  CHG" lines also in the atom block, as this program and
// Open Babel write them.
std::string WithAtomBlockCharges(const std::string& record) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < record.size();) {
    const size_t end = record.find('\n', start);
    lines.push_back(record.substr(start, end - start));
    start = end + 1;
  }
  for (const std::string& l : lines) {
    if (l.rfind("M  CHG", 0) != 0) continue;
    std::istringstream pairs(l.substr(6));
    int count = 0, atom = 0, charge = 0;
    pairs >> count;
    while (count-- > 0 && pairs >> atom >> charge) {
      char code[4];
      std::snprintf(code, sizeof code, "%3d", 4 - charge);
      lines[3 + atom].replace(36, 3, code);
    }
  }
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The atoms and bonds of a molecule without their coordinates.
std::string Describe(const TSimpleMolecule& m) {
  std::string s;
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i)
    s += std::to_string(m.FAtom->NA(i)) + "/" + std::to_string(m.FAtom->NC(i)) + "/" +
         std::to_string(m.FAtom->NV(i)) + " ";
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
    s += std::to_string(m.FBond->AT(b, 1)) + "-" + std::to_string(m.FBond->AT(b, 2)) + ":" +
         std::to_string(m.FBond->TB(b)) + " ";
  return s;
}

class CationHydrogensTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadInChILibrary());
    testservices::Register();
    SetMoleculeRandomSeed(7);  // the hydrogens' jitter, so that bytes written twice can agree
  }
  void TearDown() override { SetMoleculeRandomSeed(std::nullopt); }

  std::string Save(TSimpleMolecule& m) { return SaveSdRecord(scratch, m); }
  std::vector<std::unique_ptr<TSimpleMolecule>> ReadBoth(const std::string& record) {
    return ReadWithBothReaders(scratch, record);
  }

  MolfileScratch scratch;
};

// What the hydrogen counts of a molecule show: the count on one atom, the formula (without blanks)
// and the InChI.
struct THydrogens {
  int AtomH;
  std::string Formula;
  AnsiString InChI;
  bool operator==(const THydrogens&) const = default;
};

void PrintTo(const THydrogens& h, std::ostream* os) {
  *os << "H" << h.AtomH << ", " << h.Formula << ", " << h.InChI;
}

THydrogens Hydrogens(TSimpleMolecule& m, int atom) {
  m.DefineConn();
  std::string formula;
  for (const char c : m.DetermineFormula())
    if (c != ' ') formula += c;
  return {m.GetNH(atom), formula, TryGetInChIString(m, false)};
}

// RDKit's formula without its charge sign, as ours is written.
std::string Uncharged(std::string formula) {
  while (!formula.empty() && (formula.back() == '+' || formula.back() == '-')) formula.pop_back();
  return formula;
}

// Our own files carry every charge from -3 to +3 in the atom block, and a charged radical only in
// the "M  CHG" and "M  RAD" lines: reading them back gives the cation's hydrogens and, saved again,
// the same bytes.
TEST_F(CationHydrogensTest, SavedAndReadBackKeepTheirHydrogens) {
  struct Case {
    const char* name;
    std::unique_ptr<TSimpleMolecule> mol;
    int atom;             // the cation
    const char* formula;  // after reading; empty: not checked
  };
  auto charged = [](std::unique_ptr<TSimpleMolecule> m, std::initializer_list<std::pair<int, int>> charges,
                    int radicalAtom = 0) {
    for (const auto& [atom, charge] : charges) m->FAtom->SetNC(atom, charge);
    if (radicalAtom != 0) m->FAtom->SetRL(radicalAtom, 1);
    m->DefineConn();
    return m;
  };
  const float s = 0.866f;
  Case cases[] = {
      {"ammonium", charged(Make({{7, 3}}, {}), {{1, 1}}), 1, "H4N"},
      {"methylammonium", charged(Make({{6, 4}, {7, 3, 1, 0}}, {{1, 2}}), {{2, 1}}), 2, "CH6N"},
      {"tetramethylammonium",
       charged(Make({{7, 4}, {6, 4, 1, 0}, {6, 4, -1, 0}, {6, 4, 0, 1}, {6, 4, 0, -1}},
                    {{1, 2}, {1, 3}, {1, 4}, {1, 5}}),
               {{1, 1}}),
       1, "C4H12N"},
      {"pyridinium",
       charged(Make({{7, 3, 0, 1},
                     {6, 4, s, 0.5f},
                     {6, 4, s, -0.5f},
                     {6, 4, 0, -1},
                     {6, 4, -s, -0.5f},
                     {6, 4, -s, 0.5f}},
                    {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}}),
               {{1, 1}}),
       1, "C5H6N"},
      {"glycine zwitterion",
       charged(Make({{7, 3}, {6, 4, 1, 0}, {6, 4, 2, 0}, {8, 2, 3, 0}, {8, 2, 2, 1}},
                    {{1, 2}, {2, 3}, {3, 4}, {3, 5, 2}}),
               {{1, 1}, {4, -1}}),
       1, "C2H5NO2"},
      {"nitromethane, charges separated",
       charged(Make({{6, 4}, {7, 3, 1, 0}, {8, 2, 2, 0}, {8, 2, 1, 1}}, {{1, 2}, {2, 3, 2}, {2, 4}}),
               {{2, 1}, {4, -1}}),
       2, "CH3NO2"},
      {"methylaminium radical", charged(Make({{6, 4}, {7, 3, 1, 0}}, {{1, 2}}), {{2, 1}}, 2), 2, ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int atomH = c.mol->GetNH(c.atom);
    const std::string bytes = Save(*c.mol);
    for (auto& back : ReadBoth(bytes)) {
      const THydrogens h = Hydrogens(*back, c.atom);
      EXPECT_EQ(h.AtomH, atomH);
      if (*c.formula) {
        EXPECT_EQ(h.Formula, c.formula);
      }
      const std::string again = Save(*back);
      for (auto& twice : ReadBoth(again)) EXPECT_EQ(Save(*twice), again);
    }
  }
}

TEST_F(CationHydrogensTest, RDKitMolfilesReadWithTheirHydrogens) {
  // Made by data/make_cations.py: ammonium and pyridinium ions, oxonium and sulfonium ions without
  // hydrogens, a zwitterion and a charge-separated nitro group as RDKit writes them (charges only in
  // "M  CHG" lines or CHG= fields), with RDKit's hydrogen count on the cation and formula, and Open
  // Babel's InChI.
  for (const char* file : {"cations_rdkit.sdf", "cations_rdkit_v3000.sdf"}) {
    const auto records = Records(std::string(ZARN_TEST_DATA_DIR) + "/" + file);
    ASSERT_EQ(records.size(), 8u);
    for (const TRecord& r : records) {
      const THydrogens expected{std::stoi(r.Items.at("CATION_H")), Uncharged(r.Items.at("FORMULA")),
                                r.Items.at("INCHI")};
      std::vector<std::string> forms{r.Text};
      if (r.Text.find("V2000") != std::string::npos) forms.push_back(WithoutValences(r.Text));
      for (const std::string& form : forms) {
        SCOPED_TRACE(file + (": " + form));
        for (auto& m : ReadBoth(form))
          EXPECT_EQ(Hydrogens(*m, std::stoi(r.Items.at("CATION_ATOM"))), expected);
      }
      if (forms.size() < 2) continue;
      // Without valence fields, the same molecule as from the form Open Babel and this program
      // write, with the charges also in the atom block.
      SCOPED_TRACE(file + (": " + forms[1]));
      auto chargeLines = ReadBoth(forms[1]);
      auto atomBlock = ReadBoth(WithAtomBlockCharges(forms[1]));
      for (size_t k = 0; k < chargeLines.size(); ++k)
        EXPECT_EQ(Describe(*chargeLines[k]), Describe(*atomBlock[k]));
    }
  }
}

// A nitrogen made +1 by a charge line is left as read where the file says it carries fewer
// hydrogens (a valence field below the default, 15 meaning none), where it is a radical, and when
// the caller keeps charges as they are.
TEST_F(CationHydrogensTest, ChargeLinesLeaveNitrogensTheFileLimits) {
  const std::string head = "\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n";
  auto atom = [](const char* valence) {
    return std::string("    0.0000    0.0000    0.0000 N   0  0  0  0  0") + valence + "  0  0  0  0  0  0\n";
  };
  const std::string charge = "M  CHG  1   1   1\n";
  struct Case {
    const char* name;
    std::string record;
    uint32_t atoms;  // after reading
  };
  const Case cases[] = {
      {"valence field 0", head + atom("  0") + charge + "M  END\n$$$$\n", 5},
      {"valence field 4", head + atom("  4") + charge + "M  END\n$$$$\n", 5},
      {"valence field 15", head + atom(" 15") + charge + "M  END\n$$$$\n", 1},
      {"valence field 1", head + atom("  1") + charge + "M  END\n$$$$\n", 1},
      {"radical", head + atom("  0") + charge + "M  RAD  1   1   2\nM  END\n$$$$\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& m : ReadBoth(c.record)) EXPECT_EQ(m->FAtom->NAtoms(), c.atoms);
  }
  TextFile f;
  AssignFile(f, scratch.Write("k.sdf", cases[0].record));
  Reset(f);
  TSimpleMolecule kept;
  AnsiString name, comment;
  ASSERT_TRUE(SDFLoad(kept, f, name, comment, nullptr, true, nullptr, false));
  CloseFile(f);
  EXPECT_EQ(kept.FAtom->NAtoms(), 1u);
}

// Oxonium and sulfonium cations and a phosphorus with four bond orders, as RDKit writes them (its
// valence fields, charges only in "M  CHG" lines) and drawn without valence fields: both readers
// give them RDKit's hydrogens, so that formula and InChI agree with RDKit's formula and Open
// Babel's InChI; saved and read back they keep them, and a cation's valence field is not written as
// 15 (no hydrogen). Made with RDKit 2022.09 (MolToMolBlock after Compute2DCoords, CalcMolFormula)
// and Open Babel 3.1.1 (obabel -imol -oinchi) from the SMILES in each name.
TEST_F(CationHydrogensTest, DonorAtomsReadWithTheHydrogensOtherProgramsGiveThem) {
  const std::string head = "\n     RDKit          2D\n\n";
  auto atom = [](const char* xy, const char* symbol, const char* valence) {
    return std::string(xy) + "    0.0000 " + symbol + "  0  0  0  0  0" + valence + "  0  0  0  0  0  0\n";
  };
  struct Case {
    const char* name;
    std::string record;
    int atom;
    THydrogens expected;
  };
  const Case cases[] = {
      {"diethyl phosphite CCOP(=O)OCC without its P-H",
       head + "  8  7  0  0  0  0  0  0  0  0999 V2000\n" + atom("   -3.5624    0.9566", "C ", "  0") +
           atom("   -2.0750    0.7623", "C ", "  0") + atom("   -1.4996   -0.6229", "O ", "  0") +
           atom("   -0.0122   -0.8172", "P ", "  0") + atom("    0.5632   -2.2024", "O ", "  0") +
           atom("    0.8997    0.3738", "O ", "  0") + atom("    2.3871    0.1795", "C ", "  0") +
           atom("    3.2990    1.3704", "C ", "  0") +
           "  1  2  1  0\n  2  3  1  0\n  3  4  1  0\n  4  5  2  0\n  4  6  1  0\n  6  7  1  0\n"
           "  7  8  1  0\nM  END\n",
       4,
       {1, "C4H11O3P", "InChI=1S/C4H11O3P/c1-3-6-8(5)7-4-2/h8H,3-4H2,1-2H3"}},
      {"oxonium [OH3+]",
       head + "  1  0  0  0  0  0  0  0  0  0999 V2000\n" + atom("    0.0000    0.0000", "O ", "  3") +
           "M  CHG  1   1   1\nM  END\n",
       1,
       {3, "H3O", "InChI=1S/H2O/h1H2/p+1"}},
      {"protonated ethanol CC[OH2+]",
       head + "  3  2  0  0  0  0  0  0  0  0999 V2000\n" + atom("   -1.2990   -0.2500", "C ", "  0") +
           atom("    0.0000    0.5000", "C ", "  0") + atom("    1.2990   -0.2500", "O ", "  3") +
           "  1  2  1  0\n  2  3  1  0\nM  CHG  1   3   1\nM  END\n",
       3,
       {2, "C2H7O", "InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3/p+1"}},
      {"protonated ethanethiol CC[SH2+]",
       head + "  3  2  0  0  0  0  0  0  0  0999 V2000\n" + atom("   -1.2990   -0.2500", "C ", "  0") +
           atom("    0.0000    0.5000", "C ", "  0") + atom("    1.2990   -0.2500", "S ", "  3") +
           "  1  2  1  0\n  2  3  1  0\nM  CHG  1   3   1\nM  END\n",
       3,
       {2, "C2H7S", "InChI=1S/C2H6S/c1-2-3/h3H,2H2,1H3/p+1"}},
      {"thiocyanic acid on iron [Fe][SH+]C#N",
       head + "  4  3  0  0  0  0  0  0  0  0999 V2000\n" + atom("   -1.8905   -0.4723", "Fe", "  1") +
           atom("   -0.8119    0.5702", "S ", "  3") + atom("    0.6302    0.1574", "C ", "  0") +
           atom("    2.0722   -0.2553", "N ", "  0") +
           "  1  2  1  0\n  2  3  1  0\n  3  4  3  0\n"
           "M  CHG  1   2   1\nM  END\n",
       2,
       {1, "CHFeNS", "InChI=1S/CHNS.Fe/c2-1-3;/h3H;/q;+1"}},
      {"trimethylsulfonium C[S+](C)C",
       head + "  4  3  0  0  0  0  0  0  0  0999 V2000\n" + atom("   -1.2990   -0.7500", "C ", "  0") +
           atom("    0.0000    0.0000", "S ", "  3") + atom("    1.2990   -0.7500", "C ", "  0") +
           atom("    0.0000    1.5000", "C ", "  0") +
           "  1  2  1  0\n  2  3  1  0\n  2  4  1  0\n"
           "M  CHG  1   2   1\nM  END\n",
       2,
       {0, "C3H9S", "InChI=1S/C3H9S/c1-4(2)3/h1-3H3/q+1"}},
  };
  for (const Case& c : cases) {
    for (const std::string& form : {c.record + "$$$$\n", WithoutValences(c.record) + "$$$$\n"}) {
      SCOPED_TRACE(std::string(c.name) + ":\n" + form);
      for (auto& m : ReadBoth(form)) {
        EXPECT_EQ(Hydrogens(*m, c.atom), c.expected);
        const std::string saved = Save(*m);
        std::istringstream lines(saved);
        std::string line;
        for (int k = 0; k < 4 + c.atom; ++k) std::getline(lines, line);
        EXPECT_NE(line.substr(48, 3), " 15") << line;
        for (auto& back : ReadBoth(saved)) EXPECT_EQ(Hydrogens(*back, c.atom), c.expected) << saved;
      }
    }
  }
}

}  // namespace
