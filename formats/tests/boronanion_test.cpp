// Boron anions through the molfile readers. The file writer gives a B- of valence 4 or 5 the
// valence field 0, as it does for N+, and RDKit writes every B- with the total valence 4; either way
// a borohydride must come back with all of its hydrogens, and the bytes written again must not
// change.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/molfiletext.h"
#include "formats/sdfwrite.h"
#include "formats/tests/molfiletestutil.h"
#include "formats/tests/testservices.h"
#include "molecule/tests/molbuilder.h"
#include "platform/rtl/pascalfile.h"

namespace {

class BoronAnionTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadInChILibrary());
    testservices::Register();
  }

  std::string Save(TSimpleMolecule& m) { return SaveSdRecord(scratch, m); }
  std::vector<std::unique_ptr<TSimpleMolecule>> ReadBoth(const std::string& record) {
    return ReadWithBothReaders(scratch, record);
  }

  MolfileScratch scratch;
};

// What the hydrogen counts of a molecule show: the boron's count, the formula and the InChI.
struct THydrogens {
  int BoronH;
  AnsiString Formula, InChI;
  bool operator==(const THydrogens&) const = default;
};

void PrintTo(const THydrogens& h, std::ostream* os) {
  *os << "B H" << h.BoronH << ", " << h.Formula << ", " << h.InChI;
}

THydrogens Hydrogens(TSimpleMolecule& m) {
  m.DefineConn();
  int boron = 0;
  for (uint32_t i = 1; i <= m.FAtom->NAtoms() && boron == 0; ++i)
    if (m.FAtom->NA(i) == 5) boron = static_cast<int>(i);
  return {m.GetNH(boron), m.DetermineFormula(), TryGetInChIString(m, false)};
}

TEST_F(BoronAnionTest, SavedAndReadBackKeepTheirHydrogens) {
  struct Case {
    const char* name;
    std::unique_ptr<TSimpleMolecule> mol;
    bool sameBytes = true;  // valence 0 comes back as 1 from the charge line, with no hydrogen either
  };
  auto anion = [](std::unique_ptr<TSimpleMolecule> m, int atom) {
    m->FAtom->SetNC(atom, -1);
    m->DefineConn();
    return m;
  };
  auto trifluoroborate = [&](int valence) {
    return anion(Make({{6, 4, 0, 0}, {5, valence, 1, 0}, {9, 1, 2, 0}, {9, 1, 1, 1}, {9, 1, 1, -1}},
                      {{1, 2}, {2, 3}, {2, 4}, {2, 5}}),
                 2);
  };
  // Valence 5 is how the SMILES reader holds [BH4-], C[BH3-] and C[B-](F)(F)F; 3 how the editor
  // draws a B- (the default valence kept); 0 a boron that is to carry no hydrogens.
  Case cases[] = {
      {"borohydride", anion(Make({{5, 5}}, {}), 1)},
      {"methylborohydride", anion(Make({{6, 4, 0, 0}, {5, 5, 1, 0}}, {{1, 2}}), 2)},
      {"trifluoroborate, valence 5", trifluoroborate(5)},
      {"trifluoroborate, valence 3", trifluoroborate(3)},
      {"boron anion of valence 0", anion(Make({{5, 0}}, {}), 1), false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const THydrogens before = Hydrogens(*c.mol);
    const std::string bytes = Save(*c.mol);
    for (auto& back : ReadBoth(bytes)) {
      EXPECT_EQ(Hydrogens(*back), before);
      if (c.sameBytes) {
        EXPECT_EQ(Save(*back), bytes);
      }
    }
  }
}

// Data items of every record of an SD file, by name.
std::vector<std::map<std::string, std::string>> DataItems(const std::string& path) {
  std::vector<std::map<std::string, std::string>> items(1);
  std::ifstream in(path);
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.rfind("$$$$", 0) == 0) {
      items.emplace_back();
    } else if (line.rfind(">  <", 0) == 0) {
      name = line.substr(4, line.find('>', 4) - 4);
    } else if (!name.empty()) {
      items.back()[name] = line;
      name.clear();
    }
  }
  items.pop_back();
  return items;
}

TEST_F(BoronAnionTest, RDKitMolfilesReadWithTheirHydrogens) {
  // Made by data/make_borates.py: [BH4-], C[BH3-] and C[B-](F)(F)F as RDKit writes them, with
  // RDKit's hydrogen count on the boron and Open Babel's InChI.
  const std::string path = std::string(ZARN_TEST_DATA_DIR) + "/borates_rdkit.sdf";
  const auto items = DataItems(path);
  ASSERT_EQ(items.size(), 3u);
  std::string records = MolfileScratch::Read(path);
  for (const auto& item : items) {
    const size_t end = records.find("$$$$\n") + 5;
    const std::string record = records.substr(0, end);
    records.erase(0, end);
    SCOPED_TRACE(record.substr(0, record.find('\n')));
    for (auto& m : ReadBoth(record)) {
      const THydrogens h = Hydrogens(*m);
      EXPECT_EQ(h.BoronH, std::stoi(item.at("BORON_H")));
      EXPECT_EQ(h.InChI, item.at("INCHI"));
    }
  }
}

}  // namespace
