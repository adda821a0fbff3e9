// Atom lists of values and single cells as texts, numbers and Variants.
#include <gtest/gtest.h>

#include <vector>

#include "core/undef.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/variant.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/listfolder.h"
#include "schema/fielddef.h"
#include "spectra/multiplets.h"

namespace {

// A parameterised case is named by its name field.
constexpr auto CaseName = [](const auto& testInfo) { return std::string(testInfo.param.name); };

// In the stored bytes of the cases below an undefined real is 05 2C 93 CE and an undefined integer
// 01 00 00 80, low byte first.
constexpr float U = UndefReal;

std::unique_ptr<TListar> Atoms(const std::vector<uint16_t>& atoms) {
  auto list = std::make_unique<TListar>(static_cast<uint32_t>(atoms.size()));
  for (uint32_t i = 0; i < atoms.size(); ++i) list->PutData(i + 1, atoms[i]);
  return list;
}

// A null list and an empty one both give an empty vector. Tests that must tell them apart check
// the pointer itself.
std::vector<uint16_t> AtomsOf(const TListar* list) {
  std::vector<uint16_t> atoms;
  for (uint32_t i = 1; list != nullptr && i <= list->MaxIndex(); ++i) atoms.push_back(list->GetData(i));
  return atoms;
}

// An NMR multiplets value holding two peaks with the given atoms.
std::unique_ptr<TSingleEntry> Multiplets(const std::vector<uint16_t>& first,
                                         const std::vector<uint16_t>& second) {
  // The value is made the way a stored one arrives: the list is written to a stream, and its bytes
  // are handed to ReadCustomData, which keeps them as a block. The peaks become rows 1 and 2 of
  // the assignment calls.
  TMultipletList list;
  list.SetNMRFrequency(400);
  list.AddPeak(1.5f, 3, Atoms(first).get());
  list.AddPeak(7.2f, 5, Atoms(second).get());
  TMemoryStream stream;
  list.SaveToStream(stream);
  auto entry = MakeEntry(ftv::NMRMultiplets);
  entry->ReadCustomData(static_cast<int32_t>(stream.Size()), stream.Memory());
  return entry;
}

const std::vector<uint16_t> kAtoms = {1, 2, 3, 4};
// The survivors keep their places and are not sorted: 1, 2 becomes 3, 1.
const std::vector<uint16_t> kRenumbered = {3, 1};

// The maker is a plain function pointer, so the lambdas of the table must not capture anything.
// The row count says how many atom lists the made value has.
struct EnumerateCase {
  const char* name;
  std::unique_ptr<TSingleEntry> (*make)();
  int32_t rows;
};

class EnumerateAssignment : public ::testing::TestWithParam<EnumerateCase> {};

// Atom 1 becomes 3, 2 becomes 1, 3 maps to 0 and 4 lies beyond the map: both leave the list.
TEST_P(EnumerateAssignment, RenumbersEveryListAndDropsAtomsMappedAway) {
  auto entry = GetParam().make();
  // This replaces whatever atoms the maker put in, such as the 9 in both peaks.
  for (int32_t r = 1; r <= GetParam().rows; ++r) entry->SetAssignment(r, Atoms(kAtoms).get());
  const auto map = Atoms({3, 1, 0});
  entry->EnumerateAssignment(map.get());
  for (int32_t r = 1; r <= GetParam().rows; ++r)
    EXPECT_EQ(AtomsOf(entry->ReturnAssignment(r).get()), kRenumbered) << r;
  // Without a map nothing is renumbered, and the lists stay as the first call left them.
  entry->EnumerateAssignment(nullptr);
  EXPECT_EQ(AtomsOf(entry->ReturnAssignment(1).get()), kRenumbered);
}

// The cases differ in where the atoms are kept: in the single value's own list, beside the rows of
// a number array, on the strings of a text array, or inside the multiplet block, which has to be
// read and written again.
INSTANTIATE_TEST_SUITE_P(
    Values, EnumerateAssignment,
    ::testing::Values(EnumerateCase{"SingleReal", [] { return MakeEntry(ftv::Real, 0, false, true); }, 1},
                      EnumerateCase{"IntegerArray",
                                    [] {
                                      auto e = MakeEntry(ftv::Integer, 2, false, true);
                                      e->AddEmptyRow();
                                      e->AddEmptyRow();
                                      return e;
                                    },
                                    2},
                      EnumerateCase{"TextRangeArray",
                                    [] {
                                      auto e = MakeEntry(ftv::ANSIString, 2, true, true);
                                      e->AddEmptyRow();
                                      e->AddEmptyRow();
                                      return e;
                                    },
                                    2},
                      EnumerateCase{"NMRMultiplets", [] { return Multiplets({9}, {9}); }, 2}),
    CaseName);

// Rows count from 1, and a single value has just row 1. Row 0, a row past the end and a value
// without atoms all give nil.
TEST(ReturnAssignment, GivesTheRowsOwnListOrNil) {
  auto single = MakeEntry(ftv::Real, 0, false, true);
  EXPECT_FALSE(single->ReturnAssignment(0));
  EXPECT_EQ(single->ReturnAssignment(1).get(), single->FAAss.get());
  EXPECT_FALSE(single->ReturnAssignment(2));
  EXPECT_FALSE(MakeEntry(ftv::Real)->ReturnAssignment(1)) << "not atom-assigned";

  auto text = MakeEntry(ftv::ANSIString, 2, true, true);
  text->AddEmptyRow();
  text->AddEmptyRow();
  // Two range columns take four strings a row, so row 2 begins at string 4, and its list hangs
  // there.
  EXPECT_EQ(text->ReturnAssignment(2).get(), text->FStrings->Objects(4).As<TListar>());
  EXPECT_FALSE(text->ReturnAssignment(3));

  // For multiplets the row is the number of the peak, so with two peaks row 3 is out of range.
  auto nmr = Multiplets({4, 5}, {});
  EXPECT_EQ(AtomsOf(nmr->ReturnAssignment(1).get()), (std::vector<uint16_t>{4, 5}));
  EXPECT_FALSE(nmr->ReturnAssignment(3));
  EXPECT_FALSE(nmr->ReturnAssignment(0));
}

// Changing the given list after the call must not reach the entry, as the caller remains the owner
// of its list.
TEST(SetAssignment, CopiesTheListItIsGiven) {
  auto entry = MakeEntry(ftv::Real, 1, false, true);
  entry->AddEmptyRow();
  auto given = Atoms({7, 8});
  entry->SetAssignment(1, given.get());
  given->PutData(1, 99);
  EXPECT_EQ(AtomsOf(entry->ReturnAssignment(1).get()), (std::vector<uint16_t>{7, 8}));
  EXPECT_NE(entry->ReturnAssignment(1).get(), given.get());
  // A null list clears the atoms but leaves an empty list in place, so the row still returns one.
  entry->SetAssignment(1, nullptr);
  EXPECT_TRUE(entry->ReturnAssignment(1));
  EXPECT_EQ(entry->ReturnAssignment(1)->MaxIndex(), 0u);
  entry->SetAssignment(2, given.get());  // beyond the rows: nothing
  EXPECT_EQ(entry->NRow(), 1);
}

// Without its last three bytes the block can't be read as a list. The three calls that would
// rewrite it must then leave it alone; writing back a half-read list would lose the rest of the
// stored data.
TEST(MultipletAssignment, AListThatDoesNotReadWholeKeepsItsBytes) {
  auto entry = Multiplets({1, 2}, {3});
  // The bytes are copied out before ReadCustomData replaces the block they come from.
  std::vector<uint8_t> cut(entry->FBlock->begin(), entry->FBlock->end() - 3);
  entry->ReadCustomData(static_cast<int32_t>(cut.size()), cut.data());
  const auto map = Atoms({2, 1, 3});
  entry->EnumerateAssignment(map.get());
  entry->SetAssignment(1, map.get());
  entry->CorrectFrequencyMultiplicity(300, nullptr, nullptr);
  EXPECT_EQ(*entry->FBlock, cut);
  // FL[0] holds the length of the block and has to match it.
  EXPECT_EQ(entry->FL[0], static_cast<int32_t>(cut.size()));
}

TEST(MultipletAssignment, CorrectFrequencyMultiplicityRewritesTheStoredList) {
  auto entry = Multiplets({1}, {2});
  TStringList lines;
  // The line gives a position, an intensity and a description. Its 7.2 matches the second peak,
  // which receives the 9 and the dd.
  lines.Add("7.2 9 dd");
  entry->CorrectFrequencyMultiplicity(600, &lines, nullptr);
  TMemoryStream stream;
  stream.WriteBuffer(entry->FBlock->data(), entry->FL[0]);
  // Writing leaves the stream at its end, so it must go back to the start before the list can be
  // loaded.
  stream.SetPosition(0);
  TMultipletList list;
  ASSERT_TRUE(list.LoadFromStream(&stream));
  EXPECT_EQ(list.NMRFrequency(), 600);
  ASSERT_EQ(list.Count(), 2);
  // Items count from 0 here, so the second peak is item 1.
  EXPECT_EQ(list.Item(1)->FDescription, "dd");
  EXPECT_EQ(list.Item(1)->FMultipletIntensity, 9);
}

// The stored bytes are the value as it is read in, low byte first; the bars just separate the
// groups for the reader. Row and column count from 1.
struct CellCase {
  const char* name;
  int32_t type;
  int columns;
  bool range;
  const char* stored;
  int32_t row, column;
  const char* text;
  float number;
};

class GetPropValue : public ::testing::TestWithParam<CellCase> {};

TEST_P(GetPropValue, GivesTheCellsTextAndNumber) {
  const CellCase& c = GetParam();
  auto entry = MakeEntry(c.type, c.columns, c.range);
  ASSERT_GT(ReadFrom(*entry, Hex(c.stored)), 0);
  // The text and the number start with other values than a missing cell gives, so the empty cases
  // prove that both results are overwritten.
  AnsiString text = "old";
  float number = 0;
  entry->GetPropValue(c.row, c.column, text, number);
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(number, c.number);
  // The number alone, for the number types.
  const bool numeric = c.type == ftv::Real || c.type == ftv::Integer;
  // PropNumber is narrower than GetPropValue: the database link has the number -4 there but is
  // undefined here.
  EXPECT_EQ(entry->PropNumber(c.row, c.column), numeric ? c.number : U);
}

// A range gives both ends as text and their middle as number: 2...4 gives 3, and the integers
// 2...5 give 3.5 without rounding. If one end is undefined, the other stands alone. In a range
// array column 2 starts at the third value, so 1, 2, 3, 5 gives 3...5 and 4. A database link's
// stored 4 comes out as -4.
INSTANTIATE_TEST_SUITE_P(
    Cells, GetPropValue,
    ::testing::Values(
        CellCase{"RealRange", ftv::Real, 0, true, "00 00 00 40 00 00 80 40", 1, 1, "2...4", 3},
        CellCase{"RealRangeEndOnly", ftv::Real, 0, true, "05 2C 93 CE 00 00 80 40", 1, 1, "4", 4},
        CellCase{"RealRangeUndefined", ftv::Real, 0, true, "05 2C 93 CE 05 2C 93 CE", 1, 1, "", U},
        CellCase{"RealUndefined", ftv::Real, 0, false, "05 2C 93 CE", 1, 1, "", U},
        CellCase{"IntegerUndefined", ftv::Integer, 0, false, "01 00 00 80", 1, 1, "", U},
        CellCase{"IntegerRange", ftv::Integer, 0, true, "02 00 00 00 05 00 00 00", 1, 1, "2...5", 3.5f},
        CellCase{"RealRangeArrayColumn2", ftv::Real, 2, true,
                 "01 00 | 00 00 80 3F 00 00 00 40 | 00 00 40 40 00 00 A0 40", 1, 2, "3...5", 4},
        CellCase{"RowBeyond", ftv::Real, 2, true, "01 00 | 00 00 80 3F 00 00 00 40 | 00 00 40 40 00 00 A0 40",
                 2, 1, "", U},
        CellCase{"ColumnBeyond", ftv::Real, 0, false, "00 00 80 3F", 1, 2, "", U},
        CellCase{"TextArrayRange", ftv::ANSIString, 2, true, "01 00 | 01 00 61 01 00 62 01 00 63 01 00 64", 1,
                 2, "c", U},
        CellCase{"Boolean", ftv::Boolean, 2, false, "01 00 00 01", 1, 2, "True", U},
        CellCase{"WWWLink", ftv::WWWLink, 0, false, "01 61 01 62", 1, 1, "a\tb", U},
        CellCase{"DatabaseLinkArray", ftv::DatabaseLink, 1, false,
                 "01 00 | 04 00 00 00 01 61 | 01 00 00 00 01 62", 1, 1, "a\t-4", -4},
        CellCase{"Picture", ftv::Picture, 0, false, "03 00", 1, 1, "", U}),
    CaseName);

// The third field of the numbers differs by column, but both columns use unit 2 of their own list.
// 1500 g / 1000 gives 1.5 kg and 5 cm / 100 gives 0.05 m; looking up column 2 in the mass list
// would give 0.005.
TEST_F(ListFolder, AUnitsColumnComesOutInItsOwnUnit) {
  Write("mass.lde", "1 1 0 kg\r\n2 1000 0 g\r\n");
  Write("length.lde", "1 1 0 m\r\n2 100 0 cm\r\n");
  auto directory = Directory();
  TSingleBase field;
  field.FieldType = ftv::RealUnits;
  field.ArraySize = 2;
  // The list names count from 1 like the columns.
  field.ListName[1] = "mass";
  field.ListName[2] = "length";
  TSingleEntry entry(&field, ftv::RealUnits, 2, false, false, directory.get());
  // Units g and cm, one row 1500 g, 5 cm.
  ASSERT_GT(ReadFrom(entry, Hex("02 00 00 00 02 00 00 00 | 01 00 | 00 80 BB 44 00 00 A0 40")), 0);
  AnsiString text;
  float number;
  entry.GetPropValue(1, 1, text, number);
  EXPECT_FLOAT_EQ(number, 1.5f);
  entry.GetPropValue(1, 2, text, number);
  EXPECT_FLOAT_EQ(number, 0.05f);
  EXPECT_FLOAT_EQ(entry.PropNumber(1, 1), 1.5f);
  EXPECT_FLOAT_EQ(entry.PropNumber(1, 2), 0.05f);
}

// Both cells hold item 2, so the name shows which list was asked: Square comes from the second
// column's list, while the first would give Green. A list cell has no number.
TEST_F(ListFolder, AListCellIsTheNameOfItsItem) {
  Write("colors.lds", "1 Red\r\n2 Green\r\n");
  Write("shapes.lds", "1 Round\r\n2 Square\r\n");
  auto directory = Directory();
  TSingleBase field;
  field.FieldType = ftv::List;
  field.ArraySize = 2;
  field.ListName[1] = "colors";
  field.ListName[2] = "shapes";
  TSingleEntry entry(&field, ftv::List, 2, false, false, directory.get());
  ASSERT_GT(ReadFrom(entry, Hex("01 00 | 02 00 00 00 02 00 00 00")), 0);
  AnsiString text;
  float number;
  entry.GetPropValue(1, 2, text, number);
  EXPECT_EQ(text, "Square");
  EXPECT_EQ(number, U);
}

// Setting a cell writes the same value to its start and its end. With two range columns, column 2
// is cells 2 and 3, and column 1 must stay undefined.
TEST(SetPropValue, SetsTextAndNumberCellsAtBothEnds) {
  auto real = MakeEntry(ftv::Real, 2, true);
  real->AddEmptyRow();
  real->SetPropValue(1, 2, "", 6.5f);
  EXPECT_EQ(RowCell<float>(*real->FRows, 1, 2), 6.5f);
  EXPECT_EQ(RowCell<float>(*real->FRows, 1, 3), 6.5f);
  EXPECT_EQ(RowCell<float>(*real->FRows, 1, 0), U);

  auto integer = MakeEntry(ftv::Integer, 1);
  integer->AddEmptyRow();
  // The half goes to the even neighbour, 2. An undefined real is stored as the undefined integer
  // and not rounded like a number.
  integer->SetPropValue(1, 1, "", 2.5f);
  EXPECT_EQ(RowCell<int32_t>(*integer->FRows, 1, 0), 2);
  integer->SetPropValue(1, 1, "", U);
  EXPECT_EQ(RowCell<int32_t>(*integer->FRows, 1, 0), UndefInteger);

  auto text = MakeEntry(ftv::ANSIString, 2, true);
  text->AddEmptyRow();
  text->SetPropValue(1, 2, "x", 0);
  EXPECT_EQ(text->FStrings->Strings(2), "x");
  EXPECT_EQ(text->FStrings->Strings(3), "x");
  // A row that doesn't exist is not added: the count stays at 4, one row of two columns with two
  // ends.
  text->SetPropValue(2, 1, "y", 0);  // no such row
  EXPECT_EQ(text->FStrings->Count(), 4);

  // The call sets cells of arrays; a single value is left as it was.
  auto single = MakeEntry(ftv::Real);
  single->SetPropValue(1, 1, "", 3);
  EXPECT_EQ(single->FR[0], U);
}

// An empty stored text means that nothing is read in, which leaves an array without rows.
struct ValueCase {
  const char* name;
  int32_t type;
  int columns;
  bool range;
  const char* stored;
  int32_t index;
  Variant expected;
};

class GetValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(GetValue, GivesOneCell) {
  const ValueCase& c = GetParam();
  auto entry = MakeEntry(c.type, c.columns, c.range);
  if (*c.stored != '\0') {
    ASSERT_GT(ReadFrom(*entry, Hex(c.stored)), 0);
  }
  const Variant v = entry->GetValue(c.index);
  // The types are compared first, so a number given as text would fail even if it looked the same.
  // An empty Variant has no text to compare further.
  EXPECT_EQ(VarType(v), VarType(c.expected));
  if (!c.expected.IsEmpty()) {
    EXPECT_EQ(VarToStr(v), VarToStr(c.expected));
  }
}

// The leading 02 00 is the row count; the two rows are 1, 2 and 3, 4.
const char kRealRows[] = "02 00 | 00 00 80 3F 00 00 00 40 | 00 00 40 40 00 00 80 40";

// The index counts cells from 1, row by row: with two columns index 3 is row 2, column 1. Ranges
// count as one cell and give their start, so index 2 of the one-column text range is c. A single
// real ignores the index. Past the end, text gives an empty string, but the other types shown give
// an empty Variant.
INSTANTIATE_TEST_SUITE_P(
    Cells, GetValue,
    ::testing::Values(ValueCase{"RealSingleForAnyIndex", ftv::Real, 0, false, "00 00 C0 3F", 5, Variant(1.5)},
                      ValueCase{"RealCellRowByRow", ftv::Real, 2, false, kRealRows, 3, Variant(3.0)},
                      ValueCase{"RealLastCell", ftv::Real, 2, false, kRealRows, 4, Variant(4.0)},
                      ValueCase{"BeyondTheLastCell", ftv::Real, 2, false, kRealRows, 5, Variant()},
                      ValueCase{"IndexZero", ftv::Real, 2, false, kRealRows, 0, Variant()},
                      ValueCase{"NoRows", ftv::Real, 2, false, "", 1, Variant()},
                      ValueCase{"IntegerRangeStart", ftv::Integer, 1, true, "01 00 02 00 00 00 05 00 00 00",
                                1, Variant(int32_t{2})},
                      ValueCase{"TextRangeStart", ftv::ANSIString, 1, true,
                                "02 00 | 01 00 61 01 00 62 | 01 00 63 01 00 64", 2, Variant("c")},
                      ValueCase{"TextBeyond", ftv::ANSIString, 1, true,
                                "02 00 | 01 00 61 01 00 62 | 01 00 63 01 00 64", 3, Variant("")},
                      ValueCase{"WWWLinkRow", ftv::WWWLink, 1, false, "01 00 | 01 61 | 01 62", 1,
                                Variant("a\tb")},
                      ValueCase{"DatabaseLinkWithoutList", ftv::DatabaseLink, 0, false,
                                "05 00 00 00 01 61 01 62", 1, Variant("a\tb\t")},
                      ValueCase{"LinkBeyond", ftv::WWWLink, 1, false, "01 00 | 01 61 | 01 62", 2, Variant()},
                      ValueCase{"Boolean", ftv::Boolean, 0, false, "01", 1, Variant()}),
    CaseName);

// The integer is padded on the left to 12 characters. The stored text ends with a line end of its
// own, which is dropped as well.
TEST(AsStringText, DropsTheClosingLineEnd) {
  auto entry = MakeEntry(ftv::Integer);
  entry->FL[0] = 42;
  EXPECT_EQ(entry->AsStringText(), "          42");
  auto text = MakeEntry(ftv::Text);
  text->SetText(std::make_unique<AnsiString>("a\r\n"));
  EXPECT_EQ(text->AsStringText(), "a");
}

}  // namespace
