// Display cells of printed and viewed forms, texts beside a structure's atoms, and grid lines.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/undef.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/molecules.h"
#include "schema/fielddef.h"

namespace {

// Checks the text forms of an entry: the cells that CreatePictureStrings puts into a string list,
// and the single line of GridString. The tests fill an entry from stored bytes through ReadFrom or
// by setting its members, then compare the text and the returned count. Cells copies the list into
// a vector, so a mismatch shows the whole content at once. The last argument of
// CreatePictureStrings picks the layout: rows of cells, or one line per atom number.
std::vector<std::string> Cells(const TStrings& list) {
  std::vector<std::string> cells;
  for (int32_t k = 0; k < list.Count(); ++k) cells.push_back(list.Strings(k));
  return cells;
}

using S = std::vector<std::string>;

TEST(CreatePictureStrings, AnAtomAssignedRealArrayHasTitlesAndAnAtomColumn) {
  TSingleBase field;
  field.ColomnDescription[1] = "x";
  field.ColomnDescription[2] = "y";
  field.ColomnDescription[3] = "z";
  // The entry is given a pointer to field, so field is declared first and destroyed last.
  TSingleEntry entry(&field, ftv::Real, 3, false, true, nullptr);
  ASSERT_GT(ReadFrom(entry, Hex("02 00 | 00 00 80 3F 00 00 00 40 00 00 40 40 | 01 00 05 00 | "
                                "00 00 80 40 00 00 A0 40 05 2C 93 CE | 02 00 01 00 02 00")),
            0);
  TStringList list;
  // Three columns and the atom column make 4, so the 12 cells are one title row and two value
  // rows. The undefined third real of row 2 becomes an empty cell, which keeps its atoms "1 2" in
  // the fourth column.
  EXPECT_EQ(entry.CreatePictureStrings(&list, 1, false), 4);
  EXPECT_EQ(Cells(list),
            (S{"x", "y", "z", "    ##atoms:", "1.0", "2.0", "3.0", "5", "4.0", "5.0", "", "1 2"}));
  EXPECT_EQ(entry.GridString(1), "");
}

TEST(CreatePictureStrings, AOneColumnRowNamesItsAtoms) {
  auto entry = MakeEntry(ftv::Integer, 1, false, true);
  ASSERT_GT(ReadFrom(*entry, Hex("01 00 | 07 00 00 00 | 02 00 03 00 07 00")), 0);
  TStringList list;
  EXPECT_EQ(entry->CreatePictureStrings(&list, -2, false), 2);
  EXPECT_EQ(Cells(list), (S{"7", "    ##atoms: 3 7"}));
}

TEST(CreatePictureStrings, StructureTextPutsTheValueOnItsAtomsLines) {
  auto entry = MakeEntry(ftv::Real, 0, false, true);
  ASSERT_GT(ReadFrom(*entry, Hex("00 00 C0 3F | 02 00 02 00 05 00")), 0);
  TStringList list;
  EXPECT_EQ(entry->CreatePictureStrings(&list, 1, true), 1);
  ASSERT_EQ(list.Count(), 999);
  // Atom a has the line at index a - 1, so atoms 2 and 5 fill indexes 1 and 4.
  for (int32_t k = 0; k < 999; ++k) EXPECT_EQ(list[k], k == 1 || k == 4 ? "1.5" : "") << "line " << k;

  ASSERT_GT(ReadFrom(*entry, Hex("00 00 C0 3F | 01 00 E8 03")), 0);  // atom 1000
  EXPECT_EQ(entry->CreatePictureStrings(&list, 1, true), -1);

  auto rows = MakeEntry(ftv::Integer, 2, false, true);
  ASSERT_GT(ReadFrom(*rows, Hex("02 00 | 01 00 00 00 02 00 00 00 | 01 00 03 00 | 03 00 00 00 04 00 00 00 | "
                                "02 00 00 00 03 00")),
            0);
  EXPECT_EQ(rows->CreatePictureStrings(&list, 1, true), 3);
  // Atom 3 belongs to both rows, so index 2 joins them, with two spaces between columns and one
  // between rows.
  EXPECT_EQ(list[2], "1  2 3  4");
  EXPECT_EQ(list[0], "");
}

TEST(CreatePictureStrings, ATextGivesALineACell) {
  auto entry = MakeEntry(ftv::Text);
  entry->FText = std::make_unique<AnsiString>("a\r\n\r\nb");
  TStringList list;
  EXPECT_EQ(entry->CreatePictureStrings(&list, 1, false), 1);
  EXPECT_EQ(Cells(list), (S{"a", "", "b"}));
}

TEST(CreatePictureStrings, AStructureGivesItsSdRecordWithoutAFile) {
  const auto before = std::filesystem::directory_iterator(std::filesystem::current_path());
  std::vector<std::filesystem::path> files;
  for (const auto& f : before) files.push_back(f.path());
  auto entry = MakeEntry(ftv::Structure);
  entry->FMolecule->MoleculeCopy(Ethanol().get());
  TStringList list;
  EXPECT_EQ(entry->CreatePictureStrings(&list, 1, false), 1);
  ASSERT_GE(list.Count(), 6);
  // The fourth line of an SD record starts with the atom and bond counts, three characters each: 3
  // atoms, 2 bonds.
  EXPECT_EQ(list[3].substr(0, 6), "  3  2");
  std::vector<std::filesystem::path> after;
  for (const auto& f : std::filesystem::directory_iterator(std::filesystem::current_path()))
    after.push_back(f.path());
  EXPECT_EQ(after.size(), files.size()) << "no file is made in the current folder";
}

TEST(GridString, IsTheOneLineOfASingleValue) {
  auto units = MakeEntry(ftv::RealUnits);
  units->FR[0] = 2.5f;
  EXPECT_EQ(units->GridString(1), "2.5");
  auto link = MakeEntry(ftv::WWWLink);
  link->FS = {"first", "second"};
  EXPECT_EQ(link->GridString(1), "first");
  auto reaction = MakeEntry(ftv::Reaction);
  ASSERT_GT(ReadFrom(*reaction, Hex("02 00 04 00 00 00 01 09 00 00 00 02")), 0);
  // The byte after each number picks the side: 4 with 1 stands left of the arrow, 9 with 2 right.
  EXPECT_EQ(reaction->GridString(1), "4 -> 9");
  auto array = MakeEntry(ftv::ANSIString, 1);
  ASSERT_GT(ReadFrom(*array, Hex("01 00 01 00 61")), 0);
  EXPECT_EQ(array->GridString(1), "");
  auto range = MakeEntry(ftv::Integer, 0, true);
  range->FL = {3, UndefInteger};
  // An undefined upper bound leaves the range open after the dots.
  EXPECT_EQ(range->GridString(1), "3...");
}

}  // namespace
