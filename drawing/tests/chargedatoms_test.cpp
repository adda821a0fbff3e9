// Charged atoms in the normal form of the structure codes. Whatever valence the way in leaves on
// an N+ atom (a molfile's valence field, the default valence, 0, explicit ammonium hydrogens), a
// zwitterion or an ammonium salt gets the codes of its neutral form and of the same structure
// drawn in the editor (charge set, default valence kept); a quaternary ammonium keeps its charge.
// A borate anion keeps the hydrogens its valence gives it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "drawing/editedmolecule.h"
#include "drawing/normalize.h"
#include "formats/molfiletext.h"
#include "formats/tests/molfiletestutil.h"
#include "molecule/tests/molbuilder.h"

namespace {

struct TCodes {
  int32_t UnC1, UnC2;
  std::vector<uint8_t> FragmentCodes, Records;
  bool operator==(const TCodes&) const = default;
};

void PrintTo(const TCodes& c, std::ostream* os) {
  *os << "UnC1 " << c.UnC1 << ", UnC2 " << c.UnC2 << ", " << c.FragmentCodes.size() / 8 << " fragment codes, "
      << c.Records.size() / 13 << " records";
}

std::vector<uint8_t> Bytes(const TVirtArray& list, size_t itemSize) {
  std::vector<uint8_t> out(list.MaxIndex() * itemSize);
  if (!out.empty()) std::memcpy(out.data(), list.Memory(), out.size());
  return out;
}

TCodes Codes(TSimpleMolecule& m) {
  TEditedMolecule work;
  EXPECT_TRUE(work.CalculateAllIndeces(m));
  return {m.UnC1(), m.UnC2(), Bytes(*m.FragmentCodeList(), 8), Bytes(*m.StrCodes(), 13)};
}

// The charge byte of every structure-code record.
std::vector<int> RecordCharges(const TCodes& c) {
  std::vector<int> out;
  for (size_t at = 12; at < c.Records.size(); at += 13) out.push_back(static_cast<int8_t>(c.Records[at]));
  return out;
}

// The structure as both molfile readers give it: the text reader and the file reader.
std::vector<std::unique_ptr<TSimpleMolecule>> ReadBoth(const std::string& molfile) {
  std::vector<std::unique_ptr<TSimpleMolecule>> out;
  auto text = std::make_unique<TSimpleMolecule>();
  EXPECT_TRUE(MolfileToStructure(text.get(), molfile, nullptr)) << text->GetLastError();
  out.push_back(std::move(text));
  MolfileScratch scratch;
  std::vector<bool> ok;
  auto fromFile = ReadSdFile(scratch.Write("one.mol", molfile), &ok);
  EXPECT_EQ(ok, std::vector<bool>{true});
  for (auto& m : fromFile) out.push_back(std::move(m));
  return out;
}

std::string V2000(const std::string& counts, const std::string& body) {
  return "\n  test\n\n" + counts + "  0  0  0  0  0  0  0  0999 V2000\n" + body + "M  END\n";
}

std::string V3000(const std::string& counts, const std::string& atoms, const std::string& bonds) {
  return "\n  test\n\n  0  0  0     0  0            999 V3000\n"
         "M  V30 BEGIN CTAB\nM  V30 COUNTS " +
         counts + " 0 0 0\nM  V30 BEGIN ATOM\n" + atoms + "M  V30 END ATOM\nM  V30 BEGIN BOND\n" + bonds +
         "M  V30 END BOND\nM  V30 END CTAB\nM  END\n";
}

// One structure written the ways exporters write charges: charges only in "M  CHG" with the total
// valence in the valence field (as RDKit does), charge codes in the atom block, and V3000 without
// and with valences (VAL=-1 is valence 0).
struct TChargedMolfiles {
  const char* Name;
  std::vector<std::string> Texts;
};

const std::string GlycineBonds = "  1  2  1  0\n  2  3  1  0\n  3  4  2  0\n  3  5  1  0\n";
const std::string GlycineV3000Bonds = "M  V30 1 1 1 2\nM  V30 2 1 2 3\nM  V30 3 2 3 4\nM  V30 4 1 3 5\n";

const TChargedMolfiles Zwitterion{
    "glycine zwitterion",
    {V2000("  5  4",
           "   -2.0785    0.0000    0.0000 N   0  0  0  0  0  4  0  0  0  0  0  0\n"
           "   -0.7794   -0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    0.5196   -0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    0.5196    1.5000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    1.8187   -0.7500    0.0000 O   0  0  0  0  0  1  0  0  0  0  0  0\n" +
               GlycineBonds + "M  CHG  2   1   1   5  -1\n"),
     V2000("  5  4",
           "   -2.0785    0.0000    0.0000 N   0  3  0  0  0  0  0  0  0  0  0  0\n"
           "   -0.7794   -0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    0.5196   -0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    0.5196    1.5000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    1.8187   -0.7500    0.0000 O   0  5  0  0  0  0  0  0  0  0  0  0\n" +
               GlycineBonds + "M  CHG  2   1   1   5  -1\n"),
     V3000("5 4",
           "M  V30 1 N -2.0785 0 0 0 CHG=1\nM  V30 2 C -0.7794 -0.75 0 0\nM  V30 3 C 0.5196 0 0 0\n"
           "M  V30 4 O 0.5196 1.5 0 0\nM  V30 5 O 1.8187 -0.75 0 0 CHG=-1\n",
           GlycineV3000Bonds),
     V3000("5 4",
           "M  V30 1 N -2.0785 0 0 0 CHG=1 VAL=4\nM  V30 2 C -0.7794 -0.75 0 0\nM  V30 3 C 0.5196 0 0 0\n"
           "M  V30 4 O 0.5196 1.5 0 0\nM  V30 5 O 1.8187 -0.75 0 0 CHG=-1 VAL=1\n",
           GlycineV3000Bonds)}};

const TChargedMolfiles AmmoniumChloride{
    "ammonium chloride",
    {V2000("  2  0",
           "    0.0000    0.0000    0.0000 N   0  0  0  0  0  4  0  0  0  0  0  0\n"
           "    1.0000    0.0000    0.0000 Cl  0  0  0  0  0 15  0  0  0  0  0  0\n"
           "M  CHG  2   1   1   2  -1\n"),
     V2000("  2  0",
           "    0.0000    0.0000    0.0000 N   0  3  0  0  0  0  0  0  0  0  0  0\n"
           "    1.0000    0.0000    0.0000 Cl  0  5  0  0  0  0  0  0  0  0  0  0\n"),
     V3000("2 0", "M  V30 1 N 0 0 0 0 CHG=1\nM  V30 2 Cl 1 0 0 0 CHG=-1\n", ""),
     V3000("2 0", "M  V30 1 N 0 0 0 0 CHG=1 VAL=4\nM  V30 2 Cl 1 0 0 0 CHG=-1 VAL=-1\n", "")}};

const std::string TetramethylBonds = "  1  2  1  0\n  2  3  1  0\n  2  4  1  0\n  2  5  1  0\n";

const TChargedMolfiles Tetramethylammonium{
    "tetramethylammonium chloride",
    {V2000("  6  4",
           "   -1.2990   -0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    0.0000   -0.0000    0.0000 N   0  0  0  0  0  4  0  0  0  0  0  0\n"
           "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    0.7500   -1.2990    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "   -0.7500    1.2990    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    2.2990    0.0000    0.0000 Cl  0  0  0  0  0 15  0  0  0  0  0  0\n" +
               TetramethylBonds + "M  CHG  2   2   1   6  -1\n"),
     V2000("  6  4",
           "   -1.2990   -0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    0.0000   -0.0000    0.0000 N   0  3  0  0  0  0  0  0  0  0  0  0\n"
           "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    0.7500   -1.2990    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "   -0.7500    1.2990    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    2.2990    0.0000    0.0000 Cl  0  5  0  0  0  0  0  0  0  0  0  0\n" +
               TetramethylBonds),
     V3000("6 4",
           "M  V30 1 C -1.299 -0.75 0 0\nM  V30 2 N 0 0 0 0 CHG=1\nM  V30 3 C 1.299 0.75 0 0\n"
           "M  V30 4 C 0.75 -1.299 0 0\nM  V30 5 C -0.75 1.299 0 0\nM  V30 6 Cl 2.299 0 0 0 CHG=-1\n",
           "M  V30 1 1 1 2\nM  V30 2 1 2 3\nM  V30 3 1 2 4\nM  V30 4 1 2 5\n")}};

// Drawn in the editor: the charge command changes the charge only, the valence stays the default.
std::unique_ptr<TSimpleMolecule> Drawn(std::initializer_list<AtomSpec> atoms,
                                       std::initializer_list<BondSpec> bonds,
                                       std::initializer_list<std::pair<int, int>> charges) {
  auto m = Make(atoms, bonds);
  for (const auto& [atom, charge] : charges) m->FAtom->SetNC(static_cast<uint32_t>(atom), charge);
  return m;
}

void ExpectAllRead(const TChargedMolfiles& structure, const TCodes& expected) {
  for (size_t t = 0; t < structure.Texts.size(); ++t) {
    auto read = ReadBoth(structure.Texts[t]);
    for (size_t r = 0; r < read.size(); ++r)
      EXPECT_EQ(Codes(*read[r]), expected)
          << structure.Name << ", form " << t << ", " << (r == 0 ? "text reader" : "file reader");
  }
}

TEST(ChargedImport, ZwitterionGetsTheCodesOfTheNeutralForm) {
  auto neutral = Make({{7, 3}, {6, 4}, {6, 4}, {8, 2}, {8, 2}}, {{1, 2}, {2, 3}, {3, 4, 2}, {3, 5}});
  const TCodes expected = Codes(*neutral);
  EXPECT_EQ(RecordCharges(expected), std::vector<int>{0});
  auto drawn =
      Drawn({{7, 3}, {6, 4}, {6, 4}, {8, 2}, {8, 2}}, {{1, 2}, {2, 3}, {3, 4, 2}, {3, 5}}, {{1, 1}, {5, -1}});
  EXPECT_EQ(Codes(*drawn), expected);
  ExpectAllRead(Zwitterion, expected);
}

TEST(ChargedImport, AmmoniumChlorideGetsTheCodesOfAmmoniaAndHydrogenChloride) {
  auto neutral = Make({{7, 3}, {17, 1}}, {});
  const TCodes expected = Codes(*neutral);
  EXPECT_EQ(RecordCharges(expected), (std::vector<int>{0, 0}));
  auto drawn = Drawn({{7, 3}, {17, 1}}, {}, {{1, 1}, {2, -1}});
  EXPECT_EQ(Codes(*drawn), expected);
  ExpectAllRead(AmmoniumChloride, expected);
}

TEST(ChargedImport, QuaternaryAmmoniumKeepsItsCharge) {
  auto drawn = Drawn({{6, 4}, {7, 3}, {6, 4}, {6, 4}, {6, 4}, {17, 1}}, {{1, 2}, {2, 3}, {2, 4}, {2, 5}},
                     {{2, 1}, {6, -1}});
  const TCodes expected = Codes(*drawn);
  EXPECT_EQ(RecordCharges(expected), (std::vector<int>{1, -1}));
  ExpectAllRead(Tetramethylammonium, expected);
}

TEST(ChargedNormalForm, BorateAnionsKeepTheirHydrogenCount) {
  // Methyltrifluoroborate as drawn (B- with the default valence) and with valence 5, which gives
  // the same structure: no implicit hydrogen on boron either way.
  const auto borate = [](int valence) {
    return Drawn({{6, 4}, {5, valence}, {9, 1}, {9, 1}, {9, 1}}, {{1, 2}, {2, 3}, {2, 4}, {2, 5}}, {{2, -1}});
  };
  auto drawn = borate(3), five = borate(5);
  EXPECT_EQ(Codes(*five), Codes(*drawn));
  NormalizeStructure(*five);
  EXPECT_EQ(five->FAtom->NAtoms(), 5u);
  EXPECT_EQ(five->GetNH(2), 0);

  // Borohydride with valence 5: its four hydrogens become atoms, no more.
  auto borohydride = Drawn({{5, 5}}, {}, {{1, -1}});
  NormalizeStructure(*borohydride);
  EXPECT_EQ(borohydride->FAtom->NAtoms(), 5u);
  EXPECT_EQ(borohydride->GetNH(1), 4);
  EXPECT_EQ(borohydride->FAtom->NC(1), -1);
}

}  // namespace
