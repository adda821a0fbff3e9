/*
 * Checks the HIN and SMD writers and readers without any outside program. Molecules parsed from
 * molfiles are written and compared with stored texts, or read back and compared field by field,
 * while short hand-made texts pin single reading rules. The last part damages or replaces good
 * text from a writer and expects the reader to return false and leave its target as it was;
 * JCAMP-CS goes through that part too. Atom and bond indexes start at 1.
 */
#include "formats/structfiles/hinsmd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "formats/jcampcs.h"
#include "formats/structfiles/tests/testenv.h"
#include "molecule/simplemolecule.h"

namespace {

using structtest::FromMolfile;

// ---- Golden texts, checked by hand against the line formats ----

struct TGoldenCase {
  const char* Name;
  // The address of the pointer, not the text: it is followed when the test runs, so building the
  // cases does not depend on when that variable is initialised.
  const char* const* Molfile;
};

class HinSmdGolden : public ::testing::TestWithParam<TGoldenCase> {};

TEST_P(HinSmdGolden, WriterMatchesCommittedText) {
  const std::string data = ZARN_TEST_DATA_DIR "/";
  AnsiString hin, smd;
  // The molfile is parsed afresh for each writer, so a change one of them made to its molecule
  // could not show in the other's text.
  StructureToHin(FromMolfile(*GetParam().Molfile).get(), hin);
  StructureToSmd(FromMolfile(*GetParam().Molfile).get(), smd);
  // The case name is also the file name: "ethanol" is compared with ethanol.hin and ethanol.smd.
  EXPECT_EQ(hin, structtest::ReadFile(data + GetParam().Name + ".hin"));
  EXPECT_EQ(smd, structtest::ReadFile(data + GetParam().Name + ".smd"));
}

INSTANTIATE_TEST_SUITE_P(Molecules, HinSmdGolden,
                         ::testing::Values(TGoldenCase{"ethanol", &structtest::EthanolMolfile},
                                           TGoldenCase{"ions", &structtest::IonsMolfile},
                                           TGoldenCase{"wedges", &structtest::WedgesMolfile}),
                         [](const auto& p) { return std::string(p.param.Name); });

// ---- Reading back ----

TEST(HinSmd, HinReadsBackAtomsBondsChargesAndCoordinates) {
  auto written = FromMolfile(structtest::IonsMolfile);
  AnsiString hin;
  StructureToHin(written.get(), hin);
  TSimpleMolecule read;
  ASSERT_TRUE(HinToStructure(&read, hin));
  ASSERT_EQ(read.FAtom->NAtoms(), written->FAtom->NAtoms());
  ASSERT_EQ(read.FBond->NBonds(), written->FBond->NBonds());
  for (uint32_t i = 1; i <= read.FAtom->NAtoms(); ++i) {
    EXPECT_EQ(read.FAtom->NA(i), written->FAtom->NA(i));
    EXPECT_EQ(read.FAtom->NC(i), written->FAtom->NC(i));
    EXPECT_NEAR(read.FAtom->RX(i), written->FAtom->RX(i), 1e-4);
    EXPECT_NEAR(read.FAtom->RY(i), written->FAtom->RY(i), 1e-4);
  }
}

TEST(HinSmd, SmdKeepsXAndYToFiveDecimalsAndLosesZ) {
  auto written = FromMolfile(structtest::EthanolMolfile);
  // Six decimals, so that rounding to five shows: 1.234567 becomes 1.23457, off by 0.3e-5. The
  // tolerance of 0.6e-5 is half a unit of the fifth decimal plus a little for float error.
  written->FAtom->SetRX(1, 1.234567f);
  written->FAtom->SetRY(1, -7.654321f);
  AnsiString smd;
  StructureToSmd(written.get(), smd);
  TSimpleMolecule read;
  ASSERT_TRUE(SmdToStructure(&read, smd));
  ASSERT_EQ(read.FAtom->NAtoms(), 3u);
  for (uint32_t i = 1; i <= 3; ++i) {
    EXPECT_NEAR(read.FAtom->RX(i), written->FAtom->RX(i), 0.6e-5);
    EXPECT_NEAR(read.FAtom->RY(i), written->FAtom->RY(i), 0.6e-5);
    EXPECT_EQ(read.FAtom->RZ(i), 0.0f);
  }
  // The source must have a Z other than zero, or the zeros read back above would prove nothing.
  EXPECT_NE(written->FAtom->RZ(3), 0.0f);
}

TEST(HinSmd, SmdKeepsChargesIsotopesRadicalsAndWedges) {
  for (const char* molfile : {structtest::IonsMolfile, structtest::WedgesMolfile}) {
    auto written = FromMolfile(molfile);
    AnsiString smd;
    StructureToSmd(written.get(), smd);
    TSimpleMolecule read;
    ASSERT_TRUE(SmdToStructure(&read, smd));
    for (uint32_t i = 1; i <= read.FAtom->NAtoms(); ++i) {
      EXPECT_EQ(read.FAtom->NC(i), written->FAtom->NC(i));
      EXPECT_EQ(read.FAtom->IZ(i), written->FAtom->IZ(i));
      EXPECT_EQ(read.FAtom->RL(i) != 0, written->FAtom->RL(i) != 0);
    }
    for (uint32_t k = 1; k <= read.FBond->NBonds(); ++k) EXPECT_EQ(read.FBond->TB(k), written->FBond->TB(k));
  }
}

const char* const HinHead = "forcefield mm+\r\nsys 0\r\nmol 1\r\n";

TEST(HinSmd, HinBondListedAtBothAtomsGivesOneBond) {
  // An atom line ends in a neighbour count and pairs of partner number and bond letter: "1 2 s" is
  // one neighbour, atom 2, single. The same bond is stated here from both ends.
  const std::string text = std::string(HinHead) +
                           "atom 1 - C ** - 0 0.0 0.0 0.0 1 2 s\r\n"
                           "atom 2 - O ** - 0 1.0 0.0 0.0 1 1 s\r\nendmol 1\r\n";
  TSimpleMolecule m;
  ASSERT_TRUE(HinToStructure(&m, text));
  EXPECT_EQ(m.FBond->NBonds(), 1u);
  EXPECT_EQ(m.FAtom->NB(1), 1);
}

TEST(HinSmd, SmdHydrogenCountGivesTheValence) {
  // Carbon 2 has two single bonds and a hydrogen count of 2.
  const std::string text =
      ">STRT\r\n>CT\r\n3 2 (A2,5I4) (6I4)\r\nC    3   0   0   0   0\r\nC    2   0   0   0   0\r\n"
      "C    3   0   0   0   0\r\n   1   2   1   0\r\n   2   3   1   0\r\n>CO\r\n5 (3I12)\r\n"
      "           0           0           0\r\n      100000           0           0\r\n"
      "      200000           0           0\r\n";
  TSimpleMolecule m;
  ASSERT_TRUE(SmdToStructure(&m, text));
  EXPECT_EQ(m.FAtom->NV(2), 4);
  // The exponent 5 before "(3I12)" scales the whole numbers: 200000 / 10^5 = 2.0.
  EXPECT_FLOAT_EQ(m.FAtom->RX(3), 2.0f);
}

// ---- Faulty texts: false, no crash, the target unchanged ----

struct TBadCase {
  const char* Name;
  int Format;  // 0 HIN, 1 SMD, 2 JCAMP-CS
  // Makes the faulty text from a good text of the format.
  std::function<std::string(const std::string&)> Spoil;
};

// The search strings in BadCases are cut to this molecule's text, such as "7 6 (A2" for its seven
// atoms and six bonds, so another molfile here means revising that table.
std::string GoodText(int format) {
  auto m = FromMolfile(structtest::IonsMolfile);
  AnsiString text;
  if (format == 0) StructureToHin(m.get(), text);
  if (format == 1) StructureToSmd(m.get(), text);
  if (format == 2) StructureToJCAMPCS(m.get(), nullptr, text);
  return text;
}

// Changes the first match only. A search string that is not found fails the test, because the good
// text would otherwise go to the reader unspoiled. The strings are captured by value since the
// table outlives the arguments.
std::function<std::string(const std::string&)> Replace(const std::string& from, const std::string& to) {
  return [from, to](std::string text) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
}

std::function<std::string(const std::string&)> Cut(const std::string& before) {
  return [before](const std::string& text) { return text.substr(0, text.find(before)); };
}

std::function<std::string(const std::string&)> Fixed(const std::string& fixed) {
  return [fixed](const std::string&) { return fixed; };
}

// Most rows break one thing and keep the rest readable: "Zz   0" is as wide as "O    0", so the
// SMD columns stay in place and only the symbol is wrong. The binary text needs its explicit
// length, since a plain C string would end at the leading NUL.
const TBadCase BadCases[] = {
    {"HinWithoutEnd", 0, Cut("endmol")},
    {"HinCutInAtomLine", 0, [](const std::string& t) { return t.substr(0, t.find("atom 2") + 12); }},
    {"HinUnknownSymbol", 0, Replace(" - O ", " - Qz ")},
    {"HinLowerCaseSymbol", 0, Replace(" - O ", " - o ")},
    {"HinBadBondLetter", 0, Replace(" 2 s", " 2 q")},
    {"HinPartnerBeyondAtoms", 0, Replace(" 2 s", " 99 s")},
    {"HinPartnerZero", 0, Replace(" 2 s", " 0 s")},
    {"HinBondCountBeyondPairs", 0, Replace(" 1 2 s", " 9 2 s")},
    {"HinChargeNoNumber", 0, Replace("** - 1 ", "** - x ")},
    {"HinHugeCharge", 0, Replace("** - 1 ", "** - 1e9 ")},
    {"HinNoAtoms", 0, Fixed(std::string(HinHead) + "endmol 1\r\n")},
    {"SmdExponentNoWholeNumber", 1, Replace("5 (3I12)", "x5 (3I12)")},
    {"SmdExponentDecimal", 1, Replace("5 (3I12)", "5.5 (3I12)")},
    {"SmdCutInCoordinates", 1, [](const std::string& t) { return t.substr(0, t.size() - 20); }},
    {"SmdNoCoordinates", 1, Cut(">CO")},
    {"SmdHugeAtomCount", 1, Replace("7 6 (A2", "60000 6 (A2")},
    {"SmdNegativeCount", 1, Replace("7 6 (A2", "-7 6 (A2")},
    {"SmdBondAtomBeyondCount", 1, Replace("   1   2   1", "   1   9   1")},
    {"SmdUnknownSymbol", 1, Replace("O    0", "Zz   0")},
    {"SmdAtomRowCut", 1, Replace("C    3   0", "C    3")},
    {"SmdNoStart", 1, Replace(">STRT", ">STAR")},
    {"JcampCutBeforeAtoms", 2, Cut("##ATOMLIST")},
    {"JcampNoAtomList", 2, Replace("##ATOMLIST", "##ATOMLYST")},
    {"JcampEmpty", 2, Fixed("")},
    {"Binary", 0, Fixed(std::string("\0\1\2atom\r\n", 10))},
};

class HinSmdBadText : public ::testing::TestWithParam<TBadCase> {};

TEST_P(HinSmdBadText, IsRejectedAndLeavesTheMoleculeAlone) {
  auto target = FromMolfile(structtest::EthanolMolfile);
  const TBadCase& c = GetParam();
  const std::string text = c.Spoil(GoodText(c.Format));
  // Starts as true so that a row whose Format calls no reader fails instead of passing.
  bool read = true;
  if (c.Format == 0) read = HinToStructure(target.get(), text);
  if (c.Format == 1) read = SmdToStructure(target.get(), text);
  if (c.Format == 2) read = JCAMPCSToStructure(target.get(), text, nullptr);
  EXPECT_FALSE(read);
  // Ethanol's three atoms, two bonds and oxygen in third place must survive; the seven-atom text
  // would show if it had been read in part.
  ASSERT_EQ(target->FAtom->NAtoms(), 3u);
  EXPECT_EQ(target->FAtom->NA(3), 8);
  EXPECT_EQ(target->FBond->NBonds(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, HinSmdBadText, ::testing::ValuesIn(BadCases),
                         [](const auto& p) { return std::string(p.param.Name); });

}  // namespace
