// The editor's tool files as they come from outside: whole files give all their entries, a file
// damaged anywhere gives the entries before the damage, and nothing reads past the end.
#include "editor/toolfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "editor/tests/toolfilebytes.h"

using namespace toolfiles_test;

namespace {

// The process id keeps test processes that run at the same time from overwriting each other's
// files. Only the name is made here, not the file.
std::string ScratchFile(const std::string& Name) {
  return (std::filesystem::path(testing::TempDir()) /
          ("zarn-toolfiles-" + std::to_string(getpid()) + "-" + Name))
      .string();
}

// Bytes is a function rather than a string, so the molecules are built when the case runs and not
// when the cases are registered.
struct EntriesCase {
  const char* Name;
  std::function<std::string()> Bytes;
  bool Palette;
  std::vector<std::string> Names;  // the entries read, in file order
};

class ToolFileEntriesTest : public testing::TestWithParam<EntriesCase> {};

TEST_P(ToolFileEntriesTest, ReadsTheEntriesBeforeAnyDamage) {
  const EntriesCase& c = GetParam();
  const std::string file = ScratchFile(c.Name);
  WriteBytes(file, c.Bytes());
  const std::vector<TNamedMolecule> entries =
      c.Palette ? ReadPaletteFile(file) : ReadAdditionalTemplates(file);
  // The file is removed before the checks, because a failing ASSERT leaves the test at once and
  // would leave the file behind.
  std::filesystem::remove(file);
  std::vector<std::string> names;
  for (const TNamedMolecule& e : entries) {
    names.push_back(e.Name);
    ASSERT_NE(e.Molecule, nullptr);
  }
  EXPECT_EQ(names, c.Names);
  // Entry k holds a chain of k + 2 carbons, its connections rebuilt.
  for (size_t k = 0; k < entries.size(); k++) {
    EXPECT_EQ(entries[k].Molecule->FAtom->NAtoms(), k + 2) << names[k];
    // Atom 1 is the end of its chain and so has one neighbour; the count is right only if the
    // reader rebuilt the connections from the bonds.
    EXPECT_EQ(entries[k].Molecule->FAtom->NB(1), 1) << names[k];
  }
}

std::string Palette(int Entries) {
  std::string bytes;
  const char* names[] = {"Ethane", "Propane", "Butane"};
  // The names array limits Entries to 3. The chain is a temporary that lives until the end of this
  // statement, long enough for the reference PaletteEntry takes.
  for (int k = 0; k < Entries; k++) bytes += PaletteEntry(names[k], *Chain(k + 2));
  return bytes;
}

std::string Templates(int Entries) {
  std::string bytes;
  const char* names[] = {"A", "B", "C"};
  for (int k = 0; k < Entries; k++) bytes += TemplateEntry(names[k], *Chain(k + 2));
  return bytes;
}

// A compact record of two atoms whose bond names atom 7.
std::string BondToMissingAtom() {
  std::string record = Record(*Chain(2), false);
  // One byte is overwritten in place, so the record keeps its length and the bad atom number is
  // its only damage: 7 where the record has 2 atoms.
  record[record.size() - 4] = 7;
  return record;
}

// The cut entry keeps 20 bytes: 2 of length, 6 of name and 12 of record. The name length 500 meets
// 3 bytes, and 0xFFFFFFF0 read as signed is -16. After the bond to a missing atom a good entry
// follows, yet it is not expected: reading does not pick up again after damage. With four template
// bytes left the loop does not start another entry.
INSTANTIATE_TEST_SUITE_P(
    Files, ToolFileEntriesTest,
    testing::Values(
        EntriesCase{"WholePalette", [] { return Palette(3); }, true, {"Ethane", "Propane", "Butane"}},
        EntriesCase{"PaletteCutInItsLastRecord",
                    [] { return Palette(2) + PaletteEntry("Butane", *Chain(4)).substr(0, 20); },
                    true,
                    {"Ethane", "Propane"}},
        EntriesCase{
            "PaletteNameLongerThanTheFile", [] { return Palette(1) + Le(500, 2) + "Pro"; }, true, {"Ethane"}},
        EntriesCase{"PaletteWithOneStrayByte", [] { return Palette(2) + "x"; }, true, {"Ethane", "Propane"}},
        EntriesCase{"WholeTemplates", [] { return Templates(3); }, false, {"A", "B", "C"}},
        EntriesCase{"TemplatesWithNegativeNameLength",
                    [] { return Templates(2) + Le(0xFFFFFFF0u, 4) + Record(*Chain(4), false); },
                    false,
                    {"A", "B"}},
        EntriesCase{"TemplatesWithABondToAMissingAtom",
                    [] { return Templates(1) + Le(1, 4) + "X" + BondToMissingAtom() + Templates(1); },
                    false,
                    {"A"}},
        EntriesCase{"TemplatesWithFourBytesLeft", [] { return Templates(2) + Le(1, 4); }, false, {"A", "B"}},
        EntriesCase{"EmptyFile", [] { return std::string(); }, true, {}}),
    [](const testing::TestParamInfo<EntriesCase>& p) { return p.param.Name; });

// The names are never written to, so each reader must stop at its check that the file exists.
TEST(ToolFiles, MissingFilesGiveNothing) {
  EXPECT_TRUE(ReadPaletteFile(ScratchFile("none.ctl")).empty());
  EXPECT_TRUE(ReadAdditionalTemplates(ScratchFile("none.bin")).empty());
  TDrawMolecule m;
  EXPECT_FALSE(ReadTemplateButtonMolecule(ScratchFile("none.ttp"), m));
}

TEST(ToolFiles, TemplateButtonTakesTheFirstRecordAndRefusesOtherBytes) {
  const std::string good = ScratchFile("good.ttp");
  const std::string bad = ScratchFile("bad.ttp");
  // The trailing text shows that bytes after the first record do not matter to a template button,
  // unlike in an entry file, where they would be taken as the next entry.
  WriteBytes(good, Record(*Chain(3), false) + "text that follows the record");
  WriteBytes(bad, "not a molecule record");
  TDrawMolecule m;
  EXPECT_TRUE(ReadTemplateButtonMolecule(good, m));
  EXPECT_EQ(m.FAtom->NAtoms(), 3u);
  EXPECT_EQ(m.FBond->NBonds(), 2u);
  TDrawMolecule untouched;
  EXPECT_FALSE(ReadTemplateButtonMolecule(bad, untouched));
  // The result is copied into the argument only after a whole record was read, so a refused file
  // leaves the molecule as it was.
  EXPECT_EQ(untouched.FAtom->NAtoms(), 0u);
  std::filesystem::remove(good);
  std::filesystem::remove(bad);
}

}  // namespace
