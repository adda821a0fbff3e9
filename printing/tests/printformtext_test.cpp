/*
 * Checks the text templates of print forms, both as files written by SaveToTextFile and as files
 * put together by hand with damage in known places. The fixture gives each test a folder, a log,
 * one registered plug-in kind and a scripted message box. A template holds a form followed by the
 * field list it was made for. CreateFromTextFile needs only the form, while LoadFromTextFile also
 * uses the field list to carry the items over to another database's fields. Unreadable forms raise
 * EFormContent, and damage further down only shortens the item list.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <clocale>
#include <memory>
#include <string>

#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "plugins/custgraf.h"
#include "plugins/customgraphics.h"
#include "printing/printform.h"
#include "schema/dbcontent.h"

using namespace std::string_literals;

namespace {

// In a template this reads {0000000A-0001-0002-0102-030405060708}. It differs from kUnknownKind in
// the first group only, so a lookup has to compare that group to tell them apart.
constexpr TGUID kKnownKind{0xA, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr char kUnknownKind[] = "{0000000B-0001-0002-0102-030405060708}";

struct TField {
  const char* Name;
  int32_t Type;
  int32_t ID;
};

// The fixed fields and the given user fields.
std::unique_ptr<TFullDBContent> Fields(std::initializer_list<TField> fields) {
  // The field is a local of the loop, so the list has to copy it on Add.
  auto list = std::make_unique<TFullDBContent>();
  for (const TField& f : fields) {
    TSingleBase field;
    field.ZeroData();
    field.FieldName = f.Name;
    field.FieldType = f.Type;
    field.ThisID = f.ID;
    list->Add(&field);
  }
  return list;
}

// Values not named here stay at the item defaults. The hand-written lines below spell those out,
// such as "16 2 0 10 0 0" after the box, so a line read back can be compared with an Item.
TSinglePrintForm Item(int32_t fieldID, int32_t x, int32_t y, int32_t w, int32_t h) {
  TSinglePrintForm e;
  e.FFieldID = fieldID;
  e.X = x;
  e.Y = y;
  e.W = w;
  e.H = h;
  return e;
}

// A table of forms: a record-number column, a plug-in picture with option bytes that end lines,
// and a text column with every value off its default.
void FillTable(TPrintFormDescription& form) {
  form.FormName = "Melting points";
  form.NumberColumns = 2;
  form.NumberRows = 40;
  form.LeftMargin = 1.25f;
  form.HDistance = 0.1f;
  form.HasHeader = true;
  form.HasDateTime = true;
  form.FIsPortrait = false;
  form.IsTable = true;
  form.IsRowFilling = false;
  // Index 0 lies outside the items, so each SetData with it appends.
  form.SetData(0, Item(0, 0, 0, 60, 20));
  TSinglePrintForm picture = Item(7, 60, 0, 200, 150);
  // Style 100 marks a plug-in picture; the template then has a line with the GUID for this item.
  picture.FPictureStyle = 100;
  picture.FPictureID = kKnownKind;
  picture.DLLName = "graphic.so";
  // Eight bytes with line ends in both orders and a Ctrl-Z, which Pascal text files take as the
  // end of the file. The reader has to take them by count and not by line.
  const std::string bytes = "a\r\nb\n\rc\x1A";
  // One more than the text, so that a zero byte from the empty array is stored as the ninth.
  picture.BinarySize = static_cast<uint8_t>(bytes.size() + 1);
  std::copy(bytes.begin(), bytes.end(), picture.BinaryArray.begin());
  form.SetData(0, picture);
  TSinglePrintForm text = Item(8, 260, 0, 123456, 20);
  text.FFontName = "Courier New";
  // Bold is bit 0 and strike-out bit 3, which gives the 9 in the golden file.
  text.FFontStyle = TFontStyles{fsBold, fsStrikeOut};
  text.FFontHeight = 11;
  text.FRealStyle = -1;
  text.FHistoStep = 5;
  text.FAtomAssignePicture = 3;
  text.FFieldAlignment = palRight;
  text.FDataAlignment = palCenter;
  text.FHasBorder = false;
  text.FIsTransparent = true;
  text.FShowPoints = true;
  text.FLineWidth = 0.25f;
  text.FAngle = -12.5f;
  // The value is below 2^24 = 16777216, so a float holds it exactly and it reads back equal.
  text.FRatio2 = 12345678.f;  // fills its column
  form.SetData(0, text);
}

// Owns what the template code reaches through globals: the log, the plug-in registry and the
// message box presenter.
class PrintTemplate : public testing::Test {
 protected:
  void SetUp() override {
    StoryInitialize(folder.Name("PSTORY.TXT"));
    TCustomGraphicRecord kind;
    // The only kind entered in the registry. Items with this GUID keep style 100 when read; others
    // fall back to 0.
    kind.FDataID = kKnownKind;
    kind.FDLLName = "graphic.so";
    CustomGraphicRegistry->Append(kind);
    RegisterGraphicPlugins();
  }
  // The registry and the graphics list outlive the fixture, so they are emptied here; otherwise
  // the kind would still be known in the next test.
  void TearDown() override {
    FreeCustomGraphicsList();
    CustomGraphicRegistry->Clear();
    StoryFinalize();
  }
  // Closes the log for the time it is read and opens it again, so the test can go on writing to
  // it.
  std::string Log() {
    StoryClose();
    const std::string log = ScratchFolder::Read(folder.Name("PSTORY.TXT"));
    StoryOpen();
    return log;
  }
  // The texts of the message boxes asked for so far, in the order they came up.
  std::vector<AnsiString> Messages() const {
    std::vector<AnsiString> texts;
    for (const auto& r : script->Requests()) texts.push_back(r.Text);
    return texts;
  }
  // Ends each line with CR and LF, as the written templates do, and returns the path of the file.
  AnsiString HandWritten(const std::string& name, std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return folder.Write(name, text);
  }
  // A template of one form, "Name" (ID 7) and "Count" (ID 8) in its field list.
  AnsiString Template(const std::string& name, const TPrintFormDescription& source) {
    // A copy is saved, so the source stays as the test filled it and can be compared with what is
    // read back.
    TPrintFormDescription copy;
    copy.AssignTo(source);
    const AnsiString file = folder.Name(name);
    // The temporary field list lives until the end of this statement, which covers the whole save.
    EXPECT_TRUE(copy.SaveToTextFile(Fields({{"Name", 6, 7}, {"Count", 5, 8}}).get(), file));
    return file;
  }

  ScratchFolder folder;
  std::shared_ptr<TScriptedMessageBoxPresenter> script = std::make_shared<TScriptedMessageBoxPresenter>();
  // Has to come after script, which its initialiser uses: members are built in the order of their
  // declaration.
  TScopedMessageBoxPresenter presenter{script};
};

// Floats are compared exactly although the template keeps three decimals. That works for values
// such as 1.25 or 0.005, while a form with a margin of 0.0004 would come back as 0 and fail.
void ExpectSameForm(const TPrintFormDescription& read, const TPrintFormDescription& written) {
  EXPECT_EQ(read.FormName, written.FormName);
  EXPECT_EQ(
      std::make_tuple(read.NumberColumns, read.NumberRows, read.LeftMargin, read.RightMargin, read.TopMargin,
                      read.BottomMargin, read.HDistance, read.VDistance),
      std::make_tuple(written.NumberColumns, written.NumberRows, written.LeftMargin, written.RightMargin,
                      written.TopMargin, written.BottomMargin, written.HDistance, written.VDistance));
  EXPECT_EQ(std::make_tuple(read.HasHeader, read.HasBorder, read.HasPageNumbers, read.HasDateTime,
                            read.FIsPortrait, read.IsTable, read.IsRowFilling),
            std::make_tuple(written.HasHeader, written.HasBorder, written.HasPageNumbers, written.HasDateTime,
                            written.FIsPortrait, written.IsTable, written.IsRowFilling));
  ASSERT_EQ(read.DataCount(), written.DataCount());
  for (uint32_t n = 1; n <= read.DataCount(); ++n)
    EXPECT_EQ(read.GetData(n), written.GetData(n)) << "item " << n;
}

TEST_F(PrintTemplate, WriteThenReadGivesTheSameForm) {
  TPrintFormDescription form;
  FillTable(form);
  const AnsiString file = Template("table.ptp", form);
  const auto read = TPrintFormDescription::CreateFromTextFile(file);
  ExpectSameForm(*read, form);
  EXPECT_TRUE(Messages().empty());

  // Without a field list the save is refused before a file is made.
  EXPECT_FALSE(form.SaveToTextFile(nullptr, folder.Name("none.ptp")));
  EXPECT_FALSE(FileExists(folder.Name("none.ptp")));
}

// Numbers keep the point and their columns whatever the locale says.
TEST_F(PrintTemplate, AGoldenTemplateWrittenUnderADecimalCommaLocale) {
  // Takes the first of these locales that is installed. setlocale gives null for a missing one and
  // leaves the current locale alone.
  const char* locale = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"})
    if ((locale = std::setlocale(LC_ALL, name))) break;
  // The C locale and the run-time library's FormatSettings each have their own decimal separator,
  // so both are set to a comma. Without an installed locale this half of the check remains.
  FormatSettings.DecimalSeparator = ',';
  TPrintFormDescription form;
  FillTable(form);
  const AnsiString file = Template("golden.ptp", form);
  // Both settings are global, so they go back before anything is compared; the file is already
  // written by then.
  FormatSettings = TFormatSettings();
  std::setlocale(LC_ALL, "C");
  if (!locale) GTEST_LOG_(WARNING) << "no decimal-comma locale installed";

  const std::string text = ScratchFolder::Read(file);
  // The first line has the item count, columns, rows, four margins, two distances and seven flags.
  // Date and time is the fourth flag here but the fifth in the binary list. The GUID line appears
  // only for the plug-in item, and the line for the library name is there even when empty. Option
  // bytes follow it only if their count is not 0. The s suffix covers the whole joined literal and
  // keeps the text from ending at the zero byte.
  const std::string head =
      "#Print_form\r\n"
      "    3    2   40     1.250     0.300     0.300     0.300     0.100     0.020    1    0    0    1    0  "
      "  1    0\r\n"
      "Melting points\r\n"
      "         0         0         0        60        20   16    2    0   10    0    0\r\n"
      "    0    2    0    1    1    0    1    0    0    1    0    0    1\r\n"
      "       0.005       0.050      10.000      20.000      20.000      30.000\r\n"
      "Arial\r\n"
      "\r\n"
      "         7        60         0       200       150   16    2  100   10    0    9\r\n"
      "{0000000A-0001-0002-0102-030405060708}\r\n"
      "    0    2    0    1    1    0    1    0    0    1    0    0    1\r\n"
      "       0.005       0.050      10.000      20.000      20.000      30.000\r\n"
      "Arial\r\n"
      "graphic.so\r\n"
      "a\r\nb\n\rc\x1A"
      "\0\r\n"s
      "         8       260         0    123456        20   11   -1    0    5    3    0\r\n"
      "    9    1    2    0    1    1    1    0    1    1    0    0    1\r\n"
      "       0.250       0.050     -12.500      20.000      20.000 12345678.000\r\n"
      "Courier New\r\n"
      "\r\n";
  // Only the form is compared byte by byte; of the field list after it, just the 17 characters of
  // its heading are checked.
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(text.substr(head.size(), 17), "#Database_content");
}

TEST_F(PrintTemplate, TheReaderSkipsLinesBeforeTheFormAndReportsBadFiles) {
  // The heading is matched by its beginning: "#Print" is too short, "#Print_form and more" will
  // do. Numbers are split by blanks, not by columns, and may run over a line end, as the flags do
  // here. The form's name loses the blanks around it.
  const AnsiString good =
      HandWritten("lead.ptp", {"some text", "#Print", "#Print_form and more", "1 1 1 1 1 1 1 1 1",
                               "0 0 0 0 0 0 0", "  Lead  ", "0 0 0 50 20 16 2 0 10 0 0",
                               "0 2 0 1 1 0 1 0 0 1 0 0 1", "0.005 0.05 10 20 20 30", "Arial", ""});
  const auto read = TPrintFormDescription::CreateFromTextFile(good);
  EXPECT_EQ(read->FormName, "Lead");
  ASSERT_EQ(read->DataCount(), 1u);
  EXPECT_EQ(read->GetData(1), Item(0, 0, 0, 50, 20));

  const AnsiString missing = folder.Name("missing.ptp");
  // A socket exists as a file but cannot be opened.
  const AnsiString socketName = folder.Name("socket.ptp");
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketName.c_str());
  // bind is what creates the entry in the folder, so the check for existence passes and only
  // opening fails.
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const AnsiString noForm = HandWritten("noform.ptp", {"#print_form", "#Database_content"});
  // One item, zero columns, one row: a form without columns is treated as no form at all and gives
  // the same message as a missing heading.
  const AnsiString badHeader = HandWritten("badheader.ptp", {"#Print_form", "1 0 1"});
  const struct {
    const char* Name;
    AnsiString File;
    AnsiString Message;
  } cases[] = {
      {"missing file", missing, "File " + missing + " does not exists!"},
      {"a socket cannot be opened", socketName, "Can not open file " + socketName + "."},
      {"no header line (case counts)", noForm, "File " + noForm + " does not contain print form."},
      {"a header of zero columns", badHeader, "File " + badHeader + " does not contain print form."},
  };
  // Only EFormContent is caught, so an exception of another type fails the test, as does a load
  // that returns.
  for (const auto& c : cases) {
    try {
      TPrintFormDescription::CreateFromTextFile(c.File);
      ADD_FAILURE() << c.Name << ": no exception";
    } catch (const EFormContent& e) {
      EXPECT_EQ(AnsiString(e.Message()), c.Message) << c.Name;
    }
  }
  ::close(s);
}

// Items are outside input: a damaged one ends the list, the items before it stay.
TEST_F(PrintTemplate, ADamagedItemEndsTheItemList) {
  // The header promises three items but the files hold two at most. The count is thus an upper
  // limit, and running out of data is no error.
  const std::string head[] = {"#Print_form", "3 1 1 1 1 1 1 1 1 0 0 0 0 0 0 0", "T"};
  const std::string good[] = {"0 0 0 50 20 16 2 0 10 0 0", "0 2 0 1 1 0 1 0 0 1 0 0 1",
                              "0.005 0.05 10 20 20 30", "Arial", ""};
  // Each value lies just past its range or is no proper number: 256 for a byte, 101 for a style
  // that ends at 100, 16 for four style bits whose sum is 15, 3 for alignments 0 to 2. "nan" is
  // listed because common number parsers accept it.
  const struct {
    const char* Name;
    std::string First, Flags, Reals;
  } cases[] = {
      {"option size beyond a byte", "5 0 0 50 20 16 2 0 10 0 256", good[1], good[2]},
      {"picture style above 100", "5 0 0 50 20 16 2 101 10 0 0", good[1], good[2]},
      {"negative width", "5 0 0 -5 20 16 2 0 10 0 0", good[1], good[2]},
      {"font style beyond its bits", good[0], "16 2 0 1 1 0 1 0 0 1 0 0 1", good[2]},
      {"alignment 3", good[0], "0 3 0 1 1 0 1 0 0 1 0 0 1", good[2]},
      {"flag 2", good[0], "0 2 0 2 1 0 1 0 0 1 0 0 1", good[2]},
      {"a word for a number", "5 0 0 x 20 16 2 0 10 0 0", good[1], good[2]},
      {"a real that is no number", good[0], good[1], "0.005 0.05 nan 20 20 30"},
  };
  for (const auto& c : cases) {
    const AnsiString file =
        HandWritten("damaged.ptp", {head[0], head[1], head[2], good[0], good[1], good[2], good[3], good[4],
                                    c.First, c.Flags, c.Reals, "Arial", ""});
    const auto read = TPrintFormDescription::CreateFromTextFile(file);
    // One item is left in each case: the good first one. A reader that let the damaged values
    // through would give 2.
    EXPECT_EQ(read->DataCount(), 1u) << c.Name;
  }
}

TEST_F(PrintTemplate, LongNamesAreCutAndMissingOptionBytesReadAsZero) {
  // The limits are 32 characters for the font and 255 for the library; what is longer is cut and
  // the item is kept.
  const std::string font(40, 'F'), library(300, 'L');
  const AnsiString file = HandWritten(
      "long.ptp", {"#Print_form", "1 1 1 1 1 1 1 1 1 0 0 0 0 0 0 0", "T", "5 0 0 50 20 16 2 0 10 0 4",
                   "0 2 0 1 1 0 1 0 0 1 0 0 1", "0.005 0.05 10 20 20 30", font, library});
  const auto read = TPrintFormDescription::CreateFromTextFile(file);
  ASSERT_EQ(read->DataCount(), 1u);
  const TSinglePrintForm e = read->GetData(1);
  EXPECT_EQ(e.FFontName, std::string(32, 'F'));
  EXPECT_EQ(e.DLLName, std::string(255, 'L'));
  // The count stays at 4 although the file ends before the bytes. Unlike a bad number, missing
  // option bytes do not end the list; they stay zero.
  EXPECT_EQ(e.BinarySize, 4);
  EXPECT_EQ(e.BinaryArray, (std::array<uint8_t, 255>{}));
}

TEST_F(PrintTemplate, AnUnknownPluginIsReportedOnceForEachItemAndFallsBackToStyleZero) {
  // Style 100 makes the reader expect a GUID line next. It has to read that line and the rest of
  // the item even when the kind is unknown, or the following item would start in the wrong place.
  const std::string first = "5 0 0 50 20 16 2 100 10 0 0",
                    rest[] = {"0 2 0 1 1 0 1 0 0 1 0 0 1", "0.005 0.05 10 20 20 30", "Arial", ""};
  const AnsiString file = HandWritten("plugins.ptp", {"#Print_form",
                                                      "3 1 1 1 1 1 1 1 1 0 0 0 0 0 0 0",
                                                      "P",
                                                      first,
                                                      kUnknownKind,
                                                      rest[0],
                                                      rest[1],
                                                      rest[2],
                                                      rest[3],
                                                      first,
                                                      kUnknownKind,
                                                      rest[0],
                                                      rest[1],
                                                      rest[2],
                                                      rest[3],
                                                      first,
                                                      "{0000000A-0001-0002-0102-030405060708}",
                                                      rest[0],
                                                      rest[1],
                                                      rest[2],
                                                      rest[3]});
  // One answer for each message box expected. The third item has the registered kind and asks
  // nothing.
  script->Answer(mrOk);
  script->Answer(mrOk);
  const auto form = TPrintFormDescription::CreateFromTextFile(file);
  ASSERT_EQ(form->DataCount(), 3u);
  EXPECT_EQ(form->GetData(1).FPictureStyle, 0);
  EXPECT_EQ(form->GetData(2).FPictureStyle, 0);
  EXPECT_EQ(form->GetData(3).FPictureStyle, 100);
  const AnsiString message = AnsiString("Custom graphics DLL with CLSID ") + kUnknownKind + " was not found";
  // Two equal messages show that the report is made for each item and not once for each GUID.
  EXPECT_EQ(Messages(), (std::vector<AnsiString>{message, message}));
  EXPECT_NE(Log().find(message), std::string::npos);
}

TEST_F(PrintTemplate, ImportMatchesFieldsByNameAndTypeAndDropsTheRest) {
  TPrintFormDescription form;
  form.FormName = "X";
  // ID 0, the record number, is no entry of the field list and is carried over without a match.
  form.SetData(0, Item(0, 0, 0, 60, 20));
  // The file's field list turns ID 7 into "Name" of type 6, and the target has that pair under ID
  // 12.
  form.SetData(0, Item(7, 60, 0, 60, 20));    // "Name": ID 12 in the target
  form.SetData(0, Item(8, 120, 0, 60, 20));   // "Count": a text field in the target, so no match
  form.SetData(0, Item(99, 180, 0, 60, 20));  // no field of the source either
  const AnsiString file = Template("import.ptp", form);
  // ID 65535 on a real field of the target must not catch the unmatched items.
  const auto target = Fields({{"Name", 6, 12}, {"Count", 6, 13}, {"Other", 5, 65535}});
  TFullPrintFormContent list;
  TPrintFormDescription existing;
  // Names are compared without regard to case, so "x" already takes "X". A clash appends "_1" and
  // tries again: "X_1" is taken too, which leads to "X_1_1" and not "X_2".
  existing.FormName = "x";
  list.Add(&existing);
  existing.FormName = "X_1";
  list.Add(&existing);

  TPrintFormDescription* added = list.LoadFromTextFile(target.get(), file);
  ASSERT_EQ(list.Count(), 3);
  // The result points at the entry inside the list, so the list goes on owning it.
  EXPECT_EQ(added, list.GetItem(2));
  EXPECT_EQ(added->FormName, "X_1_1");
  ASSERT_EQ(added->DataCount(), 2u);
  EXPECT_EQ(added->GetData(1).FFieldID, 0);
  EXPECT_EQ(added->GetData(2).FFieldID, 12);
  // Only the ID is replaced; the item keeps its place in the form.
  EXPECT_EQ(added->GetData(2).X, 60);
}

TEST_F(PrintTemplate, AFileWithOnlyAFieldListOrOnlyAFormIsRefused) {
  TPrintFormDescription form;
  form.FormName = "F";
  form.SetData(0, Item(0, 0, 0, 60, 20));
  const std::string full = ScratchFolder::Read(Template("full.ptp", form));
  const size_t fields = full.find("#Database_content");
  // Stops the test here, since substr with npos as its start would throw.
  ASSERT_NE(fields, std::string::npos);
  const AnsiString onlyForm = folder.Write("onlyform.ptp", full.substr(0, fields));
  const AnsiString onlyFields = folder.Write("onlyfields.ptp", full.substr(fields));
  const auto target = Fields({{"Name", 6, 12}});
  TFullPrintFormContent list;
  // CreateFromTextFile could read this file, but an import cannot match fields without the names
  // and types, so it raises EFullContent instead of EFormContent.
  EXPECT_THROW(list.LoadFromTextFile(target.get(), onlyForm), EFullContent);
  EXPECT_THROW(list.LoadFromTextFile(target.get(), onlyFields), EFormContent);
  // Neither attempt leaves a half-read form in the list.
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
