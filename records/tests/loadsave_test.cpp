// The field-data formats: which formats a value is offered, text tables loaded and saved, the
// spectrum formats through the list, format plug-ins and what a text table file holds.
#include "records/loadsave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/undef.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "plugins/custfmt.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "records/tests/listfolder.h"
#include "schema/fielddef.h"
#include "spectra/spectrum.h"

namespace {

// Checks the formats that move a field's value to and from files: which of them are offered for a
// value, and what a load, a save or a look at a table's content gives. The formats form one linked
// list shared by the tests, which mostly reach them by display name. FormatFiles adds a temporary
// folder and records the message boxes. PluginFormats adds the formats of the test libraries to
// the shared list and must take them out again, or later tests would see them.
constexpr auto CaseName = [](const auto& info) { return std::string(info.param.name); };

const char* const kAscii = "ASCII file";
const char* const kIR = "JCAMP-DX, IR spectrum";
const char* const kMass = "JCAMP-DX, MASS spectrum";

// The list comes back in pairs: a display name, then its file patterns, both carrying the same
// format object. The loop steps by two, checks that pairing, and returns only the names in list
// order.
std::vector<std::string> Names(TFormatDescription* head, const TSingleEntry* entry, bool isLoad) {
  TStringList list;
  head->GetCompartibleFormats(list, entry, isLoad);
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.Count(); i += 2) {
    names.push_back(list.Strings(i));
    const auto* format = list.Objects(i).As<TFormatDescription>();
    EXPECT_EQ(list.Objects(i + 1).Object(), format) << "the name and the patterns carry one format";
    EXPECT_EQ(format ? format->FExtensionName : "", list.Strings(i + 1));
  }
  return names;
}

struct TOfferCase {
  const char* name;
  int32_t type;
  int32_t columns;
  bool range;
  bool atoms;
  std::vector<std::string> formats;
};

class FormatOffers : public testing::TestWithParam<TOfferCase> {};

TEST_P(FormatOffers, BuiltInFormatsFitTheValue) {
  const TOfferCase& c = GetParam();
  TSingleEntry entry(nullptr, c.type, c.columns, c.range, c.atoms, nullptr);
  EXPECT_EQ(Names(FormatListHead(), &entry, true), c.formats);
  // The built-in formats work both ways, so loading and saving must offer the same names; the
  // plug-in tests show lists that differ.
  EXPECT_EQ(Names(FormatListHead(), &entry, false), c.formats);
}

// The infrared format is offered for two real columns without ranges or atoms, the mass format for
// two integer columns. A packed array is offered both, and the text table goes with every value
// here.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatOffers,
    testing::Values(TOfferCase{"OneRealColumn", ftv::Real, 1, false, false, {kAscii}},
                    TOfferCase{"TwoRealColumns", ftv::Real, 2, false, false, {kAscii, kIR}},
                    TOfferCase{"TwoRealColumnsWithAtoms", ftv::Real, 2, false, true, {kAscii}},
                    TOfferCase{"TwoIntegerColumns", ftv::Integer, 2, false, false, {kAscii, kMass}},
                    TOfferCase{"PackedArray", ftv::PackedArray, 0, false, false, {kAscii, kIR, kMass}},
                    TOfferCase{"TwoRangeColumns", ftv::Real, 2, true, false, {kAscii}}),
    CaseName);

TEST(FormatList, BuiltInFormatsInOrderWithTheirPatternsAndGraphs) {
  TFormatDescription* ascii = FormatListHead();
  ASSERT_NE(ascii, nullptr);
  EXPECT_EQ(Names(ascii, nullptr, true), (std::vector<std::string>{kAscii, kIR, kMass}));
  EXPECT_EQ(ascii->FExtensionName, "*.asc;*.txt");
  EXPECT_EQ(ascii->FNextFormat->FExtensionName, "*.sp;*.dx;*.jdx;*.jc;*.jsp");
  EXPECT_EQ(ascii->FNextFormat->FPictureType, stSpline);
  EXPECT_EQ(ascii->LastFormat()->FPictureType, stPeak);
  EXPECT_EQ(ascii->LastFormat()->FPreviousFormat->FPreviousFormat, ascii);
  // Lookup ignores case and outer blanks, but a part of a name such as JCAMP finds nothing.
  EXPECT_EQ(TFormatDescription::GetFormatFromName(" ascii FILE ", true), ascii);
  EXPECT_EQ(TFormatDescription::GetFormatFromName("jcamp-dx, mass SPECTRUM", false), ascii->LastFormat());
  EXPECT_EQ(TFormatDescription::GetFormatFromName("JCAMP", true), nullptr);
}

// Files in a folder of the test, with its value lists; message boxes answered and kept.
class FormatFiles : public ListFolder {
 protected:
  void SetUp() override {
    ListFolder::SetUp();
    previous = SetMessageBoxPresenter(messages);
  }
  void TearDown() override {
    SetMessageBoxPresenter(previous);
    ListFolder::TearDown();
  }
  AnsiString Path(const std::string& name) const { return (folder / name).string(); }
  std::vector<AnsiString> Texts() const {
    std::vector<AnsiString> texts;
    for (const TMessageBoxRequest& r : messages->Requests()) texts.push_back(r.Text);
    return texts;
  }
  // Looks the name up among the formats that can load, so a format that only saves gives null
  // here.
  static TFormatDescription* Format(const char* name) {
    return TFormatDescription::GetFormatFromName(name, true);
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> messages = std::make_shared<TScriptedMessageBoxPresenter>();
  std::shared_ptr<IMessageBoxPresenter> previous;
};

struct TTableCase {
  const char* name;
  int32_t type;
  int32_t columns;
  const char* text;  // read into the value first
};

class AsciiRoundTrip : public FormatFiles, public testing::WithParamInterface<TTableCase> {};

TEST_P(AsciiRoundTrip, SavedTableLoadsBackTheSame) {
  const TTableCase& c = GetParam();
  // Both values are given a pointer to this directory; declared before them, it is destroyed after
  // them.
  auto directory = Directory();
  TSingleBase field;
  field.FieldType = c.type;
  field.ArraySize = c.columns;
  TSingleEntry value(&field, c.type, c.columns, false, false, directory.get());
  // A packed array takes its text through TextToDigit, the other types through ContentFromText.
  // The row count is checked next because two empty values would also compare equal.
  ASSERT_TRUE(c.type == ftv::PackedArray ? value.TextToDigit(c.text) : value.ContentFromText(c.text));
  ASSERT_GT(value.NRow(), 0);
  const size_t setupMessages = Texts().size();  // lists the first reading made
  Format(kAscii)->SaveToFile(value, Path("table.txt"));
  TSingleEntry back(&field, c.type, c.columns, false, false, directory.get());
  ASSERT_TRUE(Format(kAscii)->LoadFromFile(back, Path("table.txt")));
  EXPECT_EQ(back.AsText(), value.AsText());
  // Reading the table back must raise no message beyond those of the first reading.
  EXPECT_EQ(Texts().size(), setupMessages);
}

INSTANTIATE_TEST_SUITE_P(
    Types, AsciiRoundTrip,
    testing::Values(TTableCase{"Real", ftv::Real, 2, "1.5 2\r\n-3 4e-3\r\n??? 7"},
                    TTableCase{"RealWithUnits", ftv::RealUnits, 2, "Units: kg g\r\n1 2\r\n3 4"},
                    TTableCase{"Integer", ftv::Integer, 1, "1\r\n-2\r\n3"},
                    TTableCase{"Text", ftv::ANSIString, 2, "a\tb\r\nc\td"},
                    TTableCase{"List", ftv::List, 1, "Red\r\nGreen\r\nRed"},
                    TTableCase{"Boolean", ftv::Boolean, 2, "TRUE FALSE\r\nFALSE FALSE"},
                    TTableCase{"Packed", ftv::PackedArray, 0, "1 5\r\n2 7\r\n3 6\r\n4 2"}),
    CaseName);

TEST_F(FormatFiles, PictureValueLoadsNothingFromText) {
  std::ofstream(Path("p.txt")) << "1 2\r\n";
  TSingleEntry picture(nullptr, ftv::Picture, 0, false, false, nullptr);
  EXPECT_FALSE(Format(kAscii)->LoadFromFile(picture, Path("p.txt")));
  EXPECT_TRUE(picture.IsEmpty());
}

TEST_F(FormatFiles, OpenAndCreateFailuresAreReported) {
  TSingleEntry value(nullptr, ftv::Real, 2, false, false, nullptr);
  const AnsiString missing = Path("missing.txt");
  for (const char* name : {kAscii, kIR, kMass}) EXPECT_FALSE(Format(name)->LoadFromFile(value, missing));
  const AnsiString nowhere = Path("no/such/folder/out.txt");
  for (const char* name : {kAscii, kIR}) Format(name)->SaveToFile(value, nowhere);
  EXPECT_EQ(Texts(), (std::vector<AnsiString>{
                         "Can not open file " + missing + ".", "Can not open file " + missing + ".",
                         "Can not open file " + missing + ".", "Can not create file " + nowhere + ".",
                         "Can not create file " + nowhere + "."}));
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(FormatFiles, SpectrumFormatsRoundTripThroughTheList) {
  TSingleEntry ir(nullptr, ftv::Real, 2, false, false, nullptr);
  ASSERT_TRUE(ir.ContentFromText("400 0.5\r\n500 1\r\n600 -0.25"));
  Format(kIR)->SaveToFile(ir, Path("ir.jdx"));
  TSingleEntry irBack(nullptr, ftv::Real, 2, false, false, nullptr);
  ASSERT_TRUE(Format(kIR)->LoadFromFile(irBack, Path("ir.jdx")));
  ASSERT_EQ(irBack.NRow(), 3);
  const float expected[3][2] = {{400, 0.5}, {500, 1}, {600, -0.25}};
  for (uint32_t r = 1; r <= 3; ++r) {
    EXPECT_NEAR(RowCell<float>(*irBack.FRows, r, 0), expected[r - 1][0], 1e-3);
    EXPECT_NEAR(RowCell<float>(*irBack.FRows, r, 1), expected[r - 1][1], 1e-4);
  }

  TSingleEntry mass(nullptr, ftv::Integer, 2, false, false, nullptr);
  ASSERT_TRUE(mass.ContentFromText("41 12\r\n43 100"));
  Format(kMass)->SaveToFile(mass, Path("ms.jdx"));
  TSingleEntry massBack(nullptr, ftv::Integer, 2, false, false, nullptr);
  // Gives the value old content, which the load has to replace and not add to.
  massBack.SetIntegerValue(3);
  ASSERT_TRUE(Format(kMass)->LoadFromFile(massBack, Path("ms.jdx")));
  EXPECT_EQ(massBack.AsText(), mass.AsText());

  EXPECT_TRUE(Texts().empty());

  // A file the value cannot take, or a damaged one, loads nothing, leaves the value empty and says so.
  std::ofstream(Path("bad.jdx")) << "##TITLE=broken\r\n##XYDATA=(X++(Y..Y))\r\nzz\r\n##END=\r\n";
  // An integer value cannot take an infrared file, although the same file loaded into a real value
  // before. The two rows left from the mass load are gone afterwards, so a failed load also
  // empties the value.
  EXPECT_FALSE(Format(kIR)->LoadFromFile(massBack, Path("ir.jdx")));
  EXPECT_EQ(massBack.NRow(), 0);
  // Here the value fits, but the block has no FIRSTX, LASTX or NPOINTS and no readable data line.
  // The three rows loaded earlier are cleared too.
  EXPECT_FALSE(Format(kIR)->LoadFromFile(irBack, Path("bad.jdx")));
  EXPECT_EQ(irBack.NRow(), 0);
  EXPECT_EQ(Texts(),
            (std::vector<AnsiString>{"No spectrum could be read from file " + Path("ir.jdx") + ".",
                                     "No spectrum could be read from file " + Path("bad.jdx") + "."}));
}

TEST_F(FormatFiles, TruncatedAndFlippedTextTablesNeverFail) {
  // Mixes plain numbers, an atom list, a range, a quoted text with a tab and truth words, so the
  // damage falls on different kinds of cell syntax.
  const std::string table = "1.5 2 3\r\n4 5 6 ##atoms: 1 2\r\n7...8 9 10\r\n\"a b\"\tc\r\nTRUE FALSE\r\n";
  std::vector<std::string> damaged;
  for (size_t n = 0; n <= table.size(); ++n) damaged.push_back(table.substr(0, n));
  std::mt19937 random(72);
  for (int round = 0; round < 100; ++round) {
    std::string flipped = table;
    for (int k = 0; k < 3; ++k) flipped[random() % flipped.size()] = static_cast<char>(random() % 256);
    damaged.push_back(flipped);
  }
  const AnsiString name = Path("damaged.txt");
  // The same file is overwritten for each text and then loaded into five kinds of value. No result
  // is checked, since a damaged text may load or not; the calls only have to return.
  for (const std::string& text : damaged) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
    for (const auto& [type, columns] : {std::pair{ftv::Real, 3},
                                        {ftv::Integer, 2},
                                        {ftv::PackedArray, 0},
                                        {ftv::ANSIString, 2},
                                        {ftv::Boolean, 2}}) {
      TSingleEntry value(nullptr, type, columns, false, false, nullptr);
      Format(kAscii)->LoadFromFile(value, name);
      value.AsText();
    }
    int32_t fieldType, arraySize;
    bool range, atoms;
    TSpectrumType picture = stAny;
    Format(kAscii)->GetConcreteData(name, fieldType, arraySize, range, atoms, picture);
  }
}

// The result says whether a picture type was found for the table. Type and column count are
// expected even when it is false: three integer columns give 5 and 3 with the picture stAny.
struct TConcreteCase {
  const char* name;
  const char* text;
  bool result;
  int32_t type;
  int32_t columns;
  TSpectrumType picture;
};

class ConcreteData : public FormatFiles, public testing::WithParamInterface<TConcreteCase> {};

TEST_P(ConcreteData, TellsWhatATableHolds) {
  const TConcreteCase& c = GetParam();
  std::ofstream(Path("t.txt"), std::ios::binary) << c.text;
  int32_t type = 0, columns = 0;
  // Both flags start as true, so the checks for false show that the call has set them.
  bool range = true, atoms = true;
  TSpectrumType picture = stAny;
  EXPECT_EQ(Format(kAscii)->GetConcreteData(Path("t.txt"), type, columns, range, atoms, picture), c.result);
  EXPECT_EQ(type, c.type);
  EXPECT_EQ(columns, c.columns);
  EXPECT_FALSE(range);
  EXPECT_FALSE(atoms);
  EXPECT_EQ(picture, c.picture);
}

// Two integer columns give peaks and one gives a histogram; two real columns give a spline and
// three a contour. One cell with a fraction makes the whole table real: 1 2 3.5 gives the same
// type as a table that starts with 1.5 2.
INSTANTIATE_TEST_SUITE_P(
    Tables, ConcreteData,
    testing::Values(TConcreteCase{"TwoRealColumns", "1.5 2\r\n3 4.25", true, 3, 2, stSpline},
                    TConcreteCase{"TwoIntegerColumns", "1 2\r\n3 4", true, 5, 2, stPeak},
                    TConcreteCase{"OneIntegerColumn", "1\r\n3", true, 5, 1, stHistogram},
                    TConcreteCase{"ThreeRealColumns", "1 2 3.5", true, 3, 3, stContour},
                    TConcreteCase{"ThreeIntegerColumns", "1 2 3\r\n4 5 6", false, 5, 3, stAny},
                    TConcreteCase{"TextColumns", "a b", false, 6, 2, stAny}),
    CaseName);

TEST_F(FormatFiles, OnlyTheTextTableTellsWhatItHolds) {
  std::ofstream(Path("t.txt")) << "1 2";
  int32_t type = 0, columns = 0;
  bool range = false, atoms = false;
  TSpectrumType picture = stAny;
  // The infrared format returns false for a file that exists, the text table for one that does
  // not, and unlike a failed load neither shows a message.
  EXPECT_FALSE(Format(kIR)->GetConcreteData(Path("t.txt"), type, columns, range, atoms, picture));
  EXPECT_FALSE(Format(kAscii)->GetConcreteData(Path("none.txt"), type, columns, range, atoms, picture));
  EXPECT_TRUE(Texts().empty());
}

// ---- format plug-ins ----

AnsiString PluginPath(const char* name) {
  return AnsiString(ZARN_FORMAT_PLUGIN_DIR) + name + ".so";
}

// The three test libraries found by the scan and registered as formats; removed again afterwards.
class PluginFormats : public FormatFiles {
 protected:
  void SetUp() override {
    FormatFiles::SetUp();
    for (const char* name : {"ft_both", "ft_save", "ft_load"}) {
      const AnsiString path = PluginPath(name);
      HMODULE library = LoadLibrary(path);
      ASSERT_NE(library, nullptr) << GetLibraryError();
      // The probe has to see the libraries before RegisterCustomFormats runs, since that call
      // takes no arguments and makes formats of what the probes found.
      ASSERT_TRUE(ProbeFormatPlugin(library, path, 0, 0));
      // The handle can go after the probe, because a format finds its library by the path in
      // FDLLName.
      FreeLibrary(library);
    }
    RegisterCustomFormats();
  }
  // The list outlives the test, so the formats after the mass format are deleted from the tail.
  // Deleting one has to unlink it, or the loop would not end. Clearing the registry keeps the next
  // SetUp from starting with these libraries already in it.
  void TearDown() override {
    while (FormatListHead()->LastFormat() != Format(kMass)) delete FormatListHead()->LastFormat();
    CustomFormatRegistry->Clear();
    FormatFiles::TearDown();
  }
  static TFormatDescription* Plugin() { return TFormatDescription::GetFormatFromName("Test table", true); }

  // A file that makes the loading plug-in answer Answer with the array size, row count and block.
  AnsiString Answer(bool answer, int32_t arraySize, int32_t nRow, const std::vector<float>* cells,
                    const std::string& file = "answer.tbl") {
    // The file opens with four int32 values: answer, array size, row count and block length in
    // bytes, with -1 for no block. Three cells with array size 2 and 2 rows give 1, 2, 2, 12. The
    // numbers are written as asked even when they do not agree, which is how the bad answers are
    // made.
    const int32_t head[4] = {answer, arraySize, nRow, cells ? static_cast<int32_t>(cells->size() * 4) : -1};
    const AnsiString name = Path(file);
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    if (cells)
      out.write(reinterpret_cast<const char*>(cells->data()),
                static_cast<std::streamsize>(cells->size() * 4));
    return name;
  }
  // The block the saving plug-in received.
  std::vector<uint8_t> Saved(const AnsiString& name) const {
    std::ifstream in(name, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_GE(bytes.size(), 4u);
    int32_t size = 0;
    std::memcpy(&size, bytes.data(), 4);
    // The saved file is an int32 length followed by the block, so the whole must be four bytes
    // longer than the length says.
    EXPECT_EQ(bytes.size(), static_cast<size_t>(size) + 4);
    return std::vector<uint8_t>(bytes.begin() + 4, bytes.end());
  }
};

TEST_F(PluginFormats, DirectionDecidesTheDialogs) {
  TSingleEntry value(nullptr, ftv::Real, 2, false, false, nullptr);
  // The value is real, so the mass format is absent. One plug-in format appears in both lists, the
  // other two in just one each.
  EXPECT_EQ(Names(FormatListHead(), &value, true),
            (std::vector<std::string>{kAscii, kIR, "Test table", "Loaded table"}));
  EXPECT_EQ(Names(FormatListHead(), &value, false),
            (std::vector<std::string>{kAscii, kIR, "Test table", "Saved table"}));
  // A format that only saves is hidden from a lookup for loading, but a lookup for saving finds it
  // whatever the letter case.
  EXPECT_EQ(TFormatDescription::GetFormatFromName("Saved table", true), nullptr);
  ASSERT_NE(TFormatDescription::GetFormatFromName("saved TABLE", false), nullptr);
  EXPECT_EQ(Plugin()->FDLLName, PluginPath("ft_both"));
  EXPECT_EQ(Plugin()->FPictureType, stPeak);
}

// The block is held as four-byte cells. Its length is rows times columns, twice that for a range:
// 2 rows of 2 range columns take 8 cells. A packed array has two cells a row, and atoms add none.
// Integers are carried as raw bits, not as converted numbers.
struct TBlockCase {
  const char* name;
  int32_t type;
  int32_t columns;
  bool range;
  bool atoms;
  std::vector<float> cells;  // the block: NRow rows of the value's layout
  int32_t rows;
};

class PluginBlocks : public PluginFormats, public testing::WithParamInterface<TBlockCase> {};

std::vector<float> Floats(const std::vector<uint8_t>& bytes) {
  std::vector<float> cells(bytes.size() / 4);
  std::memcpy(cells.data(), bytes.data(), cells.size() * 4);
  return cells;
}

TEST_P(PluginBlocks, LoadAndSaveTheValueLayout) {
  const TBlockCase& c = GetParam();
  TSingleEntry value(nullptr, c.type, c.columns, c.range, c.atoms, nullptr);
  // A packed array is made with 0 columns, yet its block holds x and y pairs, so the plug-in has
  // to answer 2.
  const int32_t arraySize = c.type == ftv::PackedArray ? 2 : c.columns;
  ASSERT_TRUE(Plugin()->LoadFromFile(value, Answer(true, arraySize, c.rows, &c.cells)));
  ASSERT_EQ(value.NRow(), c.rows);
  if (c.atoms) {
    EXPECT_EQ(value.ReturnAssignment(1)->MaxIndex(), 0u);
  }
  Plugin()->SaveToFile(value, Path("saved.tbl"));
  // Integers are compared as bytes. Read as a float, the bits of -2 are a NaN, which is not equal
  // even to itself, so a float comparison would fail on a correct file.
  if (c.type == ftv::Integer) {
    std::vector<int32_t> ints(c.cells.size());
    std::memcpy(ints.data(), c.cells.data(), ints.size() * 4);
    const std::vector<uint8_t> bytes = Saved(Path("saved.tbl"));
    ASSERT_EQ(bytes.size(), ints.size() * 4);
    EXPECT_EQ(std::memcmp(bytes.data(), ints.data(), bytes.size()), 0);
  } else if (c.type == ftv::PackedArray) {
    const std::vector<float> saved = Floats(Saved(Path("saved.tbl")));
    ASSERT_EQ(saved.size(), c.cells.size());
    for (size_t i = 0; i < saved.size(); ++i) EXPECT_NEAR(saved[i], c.cells[i], 1e-3) << i;
  } else {
    EXPECT_EQ(Floats(Saved(Path("saved.tbl"))), c.cells);
  }
}

// Copies the bits, so 600000 passes through the float vector as an unchanged integer pattern;
// converting it would store different bytes.
std::vector<float> IntegerCells(std::vector<int32_t> ints) {
  std::vector<float> cells(ints.size());
  std::memcpy(cells.data(), ints.data(), ints.size() * 4);
  return cells;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PluginBlocks,
    testing::Values(TBlockCase{"Real", ftv::Real, 2, false, false, {1, 2, 3, 4, 5, 6}, 3},
                    TBlockCase{"RealUnits", ftv::RealUnits, 1, false, false, {1.5, 2.5}, 2},
                    TBlockCase{"Integer", ftv::Integer, 3, false, false,
                               IntegerCells({1, -2, 3, 4, 5, 600000}), 2},
                    TBlockCase{"RealRange", ftv::Real, 2, true, false, {1, 2, 3, 4, 5, 6, 7, 8}, 2},
                    TBlockCase{"RealWithAtoms", ftv::Real, 2, false, true, {1, 2, 3, 4}, 2},
                    TBlockCase{"Packed", ftv::PackedArray, 0, false, false, {1, 10, 2, 20, 3, 30, 4, 40}, 4}),
    CaseName);

TEST_F(PluginFormats, BadAnswersLoadNothing) {
  const std::vector<float> rows = {1, 2, 3, 4};
  struct TBad {
    const char* name;
    TFormatDescription* format;
    AnsiString file;
  };
  // Described by hand as a format that loads, but with the path of the library that only saves, so
  // the library is there and its loading function is not.
  TFormatDescription missingExport(nullptr, "No loader", "*.tbl", PluginPath("ft_save"), -1, -1, -1, -1, -1,
                                   stAny);
  TFormatDescription missingLibrary(nullptr, "Gone", "*.tbl", PluginPath("ft_gone"), -1, -1, -1, -1, -1,
                                    stAny);
  // Three cells are 12 bytes, short of the 16 that 2 rows of 2 need. For 1 row of 3 the length is
  // right, so in that case only the array size disagrees with the two-column value.
  const std::vector<float> shortBlock = {1, 2, 3};
  const TBad cases[] = {
      {"ShortBlock", Plugin(), Answer(true, 2, 2, &shortBlock, "ShortBlock.tbl")},
      {"OtherArraySize", Plugin(), Answer(true, 3, 1, &shortBlock, "OtherArraySize.tbl")},
      {"NoBlock", Plugin(), Answer(true, 2, 2, nullptr, "NoBlock.tbl")},
      {"NegativeRows", Plugin(), Answer(true, 2, -1, &rows, "NegativeRows.tbl")},
      {"FalseAnswer", Plugin(), Answer(false, 2, 2, &rows, "FalseAnswer.tbl")},
      {"MissingExport", &missingExport, Answer(true, 2, 2, &rows, "MissingExport.tbl")},
      {"MissingLibrary", &missingLibrary, Answer(true, 2, 2, &rows, "MissingLibrary.tbl")},
  };
  for (const TBad& c : cases) {
    TSingleEntry value(nullptr, ftv::Real, 2, false, false, nullptr);
    // Starts with one row, so a count of 0 afterwards shows that the failed load cleared it.
    ASSERT_TRUE(value.ContentFromText("9 9"));
    EXPECT_FALSE(c.format->LoadFromFile(value, c.file)) << c.name;
    EXPECT_EQ(value.NRow(), 0) << c.name;
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(PluginFormats, OtherValuesAreNotSavedThroughPlugins) {
  TSingleEntry text(nullptr, ftv::ANSIString, 2, false, false, nullptr);
  ASSERT_TRUE(text.ContentFromText("a b"));
  Plugin()->SaveToFile(text, Path("text.tbl"));
  // The refusal shows in the file's absence: it is not created, not even empty.
  EXPECT_FALSE(std::filesystem::exists(Path("text.tbl")));
}

}  // namespace
