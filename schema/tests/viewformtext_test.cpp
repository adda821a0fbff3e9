/*
 * Exercises the text form of a view form: a "#View_form" line, a line with counts and name, the
 * page names, one line per element with a GUID line after those drawn by a plug-in, and then the
 * field list. The tests write such files or build them by hand, read them back and compare the
 * members the text holds. A fixture gives each test its own folder, log, one registered graphics
 * kind and a scripted presenter for message boxes. Answers have to be queued before the call that
 * shows a box; afterwards the test looks at the box texts and the log. The last test imports a
 * form into a database with other field IDs.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <memory>
#include <tuple>

#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "plugins/custgraf.h"
#include "plugins/customgraphics.h"
#include "schema/dbcontent.h"
#include "schema/viewform.h"

namespace {

// The one kind the fixture registers. As text it reads {0000000A-0001-0002-0102-030405060708}, the
// line that the golden file and the hand-written files contain.
constexpr TGUID kKnownKind{0xA, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};

// The fixed fields and "Name" (text), "Count" (integer), "Mp" (real) with IDs from firstID on.
std::unique_ptr<TFullDBContent> Fields(int32_t firstID, bool withMp = true) {
  // With firstID 10 the IDs are Name 10, Count 11 and Mp 12. "Mp" stands last, so leaving it out
  // does not move the IDs of the other two.
  auto list = std::make_unique<TFullDBContent>();
  const struct {
    const char* Name;
    int32_t Type;
  } fields[] = {{"Name", 6}, {"Count", 5}, {"Mp", 3}};
  int32_t id = firstID;
  for (const auto& f : fields) {
    TSingleBase field;
    field.ZeroData();
    field.FieldName = f.Name;
    field.FieldType = f.Type;
    field.ThisID = id++;
    // The conversion to AnsiString makes this a comparison of text; two plain character pointers
    // would be compared by address.
    if (withMp || AnsiString(f.Name) != "Mp") list->Add(&field);
  }
  return list;
}

// Members not passed in keep their defaults, among them style 2, histogram step 10 and a visible
// ruler, and these appear in the golden text below.
TSingleForm Element(int32_t fieldID, int32_t page, int32_t x, int32_t y, int32_t w, int32_t h) {
  TSingleForm e;
  e.FFieldID = fieldID;
  e.FPageNumber = page;
  e.X = x;
  e.Y = y;
  e.W = w;
  e.H = h;
  return e;
}

// What the text form keeps of an element.
auto Kept(const TSingleForm& e) {
  // Row height, column widths, record IDs and the property string are left out, since the text
  // does not carry them. The GUID is compared in its text form, which also makes a failure
  // readable.
  return std::make_tuple(e.FFieldID, e.FRealStyle, e.FPictureStyle, e.FPageNumber, e.FHistoStep, e.X, e.Y,
                         e.W, e.H, e.FFitPage, e.FHasRuler, e.FIsDescendent, GUIDToString(e.FPictureID));
}

// Members are built in the order of their declaration, so the script must stay above the presenter
// that is made from it. Being members, they are new for each test, and the requests seen by one
// test cannot leak into the next.
class ViewFormText : public testing::Test {
 protected:
  // The log is opened first, so that messages from the later steps have somewhere to go, and the
  // kind enters the registry before the plug-ins are registered from it. TearDown undoes these
  // steps in reverse order.
  void SetUp() override {
    StoryInitialize(folder.Name("PSTORY.TXT"));
    TCustomGraphicRecord kind;
    kind.FDataID = kKnownKind;
    kind.FDLLName = "graphic.so";
    CustomGraphicRegistry->Append(kind);
    RegisterGraphicPlugins();
  }
  void TearDown() override {
    FreeCustomGraphicsList();
    CustomGraphicRegistry->Clear();
    StoryFinalize();
  }
  // The log is closed while it is read, so that the text on disk is complete, and opened again
  // because the test and TearDown still expect an open log.
  std::string Log() {
    StoryClose();
    const std::string log = ScratchFolder::Read(folder.Name("PSTORY.TXT"));
    StoryOpen();
    return log;
  }
  // The texts of the boxes in the order they were requested; an empty result means that nothing
  // was reported to the user.
  std::vector<AnsiString> Messages() const {
    std::vector<AnsiString> texts;
    for (const auto& r : script->Requests()) texts.push_back(r.Text);
    return texts;
  }
  // A form file written by hand: the given lines joined with CR LF.
  AnsiString HandWritten(const std::string& name, std::initializer_list<std::string> lines) {
    // The last line gets its CR LF too, so a file never ends in the middle of a line unless a test
    // writes it by another route.
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return folder.Write(name, text);
  }

  ScratchFolder folder;
  std::shared_ptr<TScriptedMessageBoxPresenter> script = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter presenter{script};
};

TEST_F(ViewFormText, AFormFileMatchesItsGoldenTextAndReadsBack) {
  TFormDescription form;
  form.SetFormName("Main");
  form.SetPageName(0, "First");
  form.SetPageName(1, "Second page");
  // An X of 12345 is wider than the column for it. In the golden line it pushes the rest to the
  // right but stays separated by a blank, without which the reader could not tell it from the step
  // before it.
  TSingleForm wide = Element(11, 0, 12345, 20, 150, 40);
  wide.FFitPage = true;
  form.SetData(0, wide);
  // In memory the form editor adds the plug-in's place to the picture style.
  TSingleForm picture = Element(12, 1, 0, 0, 200, 100);
  // The text stores 100 for the in-memory 107, because the plug-in's place in the list holds for
  // the running program only; the GUID on the next line identifies the plug-in. The expected value
  // is therefore set to 100 before the comparison further down.
  picture.FRealStyle = -1;
  picture.FPictureStyle = 107;
  picture.FPictureID = kKnownKind;
  picture.FHasRuler = false;
  picture.FIsDescendent = true;
  form.SetData(0, picture);
  form.SetData(0, Element(seLabel, 1, 4, 4, 80, 20));
  const auto fields = Fields(10);
  const AnsiString file = folder.Name("main.vfm");
  ASSERT_TRUE(form.SaveToTextFile(fields.get(), file));

  const std::string text = ScratchFolder::Read(file);
  const std::string head =
      "#View_form\r\n"
      "    2     3 Main\r\n"
      "First\r\n"
      "Second page\r\n"
      "        11    2    0    0   10 12345   20  150   40      TRUE      TRUE     FALSE\r\n"
      "        12   -1  100    1   10    0    0  200  100     FALSE     FALSE      TRUE\r\n"
      "{0000000A-0001-0002-0102-030405060708}\r\n"
      "        -1    2    0    1   10    4    4   80   20     FALSE      TRUE     FALSE\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // 17 is the length of the marker. The field list after it belongs to another class, so just its
  // beginning is checked here.
  EXPECT_EQ(text.substr(head.size(), 17), "#Database_content");

  const auto read = TFormDescription::CreateFromTextFile(file);
  EXPECT_EQ(read->FormName(), "Main");
  ASSERT_EQ(read->PageCount(), 2);
  EXPECT_EQ(read->GetPageName(1), "Second page");
  ASSERT_EQ(read->DataCount(), 3u);
  picture.FPictureStyle = 100;
  EXPECT_EQ(Kept(read->GetData(1)), Kept(wide));
  EXPECT_EQ(Kept(read->GetData(2)), Kept(picture));
  EXPECT_EQ(Kept(read->GetData(3)), Kept(form.GetData(3)));
  EXPECT_TRUE(Messages().empty());

  // Without a field list the form cannot be exported. The refusal comes before the file is
  // created, so no empty file is left behind.
  EXPECT_FALSE(form.SaveToTextFile(nullptr, folder.Name("none.vfm")));
  EXPECT_FALSE(FileExists(folder.Name("none.vfm")));
}

// The folder in the path does not exist, so creating the file fails. The caller gets false, and
// the same message has to appear once in a box and also in the log.
TEST_F(ViewFormText, AFileThatCannotBeMadeIsReportedInTheLogAndABox) {
  TFormDescription form;
  form.CreateDefault();
  const AnsiString file = folder.Name("no/such/folder/main.vfm");
  script->Answer(mrOk);
  EXPECT_FALSE(form.SaveToTextFile(Fields(10).get(), file));
  const AnsiString message = "Can not create file: " + file + ".";
  EXPECT_EQ(Messages(), std::vector<AnsiString>{message});
  EXPECT_NE(Log().find(message), std::string::npos);
}

TEST_F(ViewFormText, AnUnknownPluginIsReportedAndItsElementBecomesPlain) {
  const std::string unknown = "{0000000B-0001-0002-0102-030405060708}";
  // A picture style of 100 announces a GUID line after the element. Three such pairs follow one
  // another, so a reader that failed to consume the line of an unknown plug-in would take it for
  // the next element.
  const AnsiString file = HandWritten(
      "plugins.vfm", {"#View_form", "1 3 P", "Page",  //
                      "5 2 100 0 10 0 0 9 9 FALSE", unknown, "5 2 100 0 10 0 0 9 9 FALSE", "not a GUID",
                      "5 2 100 0 10 0 0 9 9 FALSE", "{0000000A-0001-0002-0102-030405060708}"});
  // One answer for each expected box: the unknown GUID and the line that is no GUID. The third
  // element has the registered kind and must not ask.
  script->Answer(mrOk);
  script->Answer(mrOk);
  const auto form = TFormDescription::CreateFromTextFile(file);
  ASSERT_EQ(form->DataCount(), 3u);
  // Style 0 makes the element plain, yet the GUID that was read stays in it. The message quotes
  // the line as it stands in the file, even when it cannot be parsed.
  EXPECT_EQ(form->GetData(1).FPictureStyle, 0);
  EXPECT_EQ(GUIDToString(form->GetData(1).FPictureID), unknown);
  EXPECT_EQ(form->GetData(2).FPictureStyle, 0);
  EXPECT_EQ(form->GetData(3).FPictureStyle, 100);
  const AnsiString first = "Custom graphics DLL with CLSID " + unknown + " was not found";
  EXPECT_EQ(Messages(),
            (std::vector<AnsiString>{first, "Custom graphics DLL with CLSID not a GUID was not found"}));
  EXPECT_NE(Log().find(first), std::string::npos);
}

// The flag text after the nine numbers: fit page, ruler, descendent.
TEST_F(ViewFormText, FlagWordsAreReadByTheirFirstLetter) {
  // A missing word leaves the default: no fit, ruler on, not descendent. An empty text thus gives
  // false, true, false, and a lone "TRUE" changes just the first flag. Case and extra blanks do
  // not matter, so "  t    f   " reads as true, false and the default false.
  const struct {
    const char* Name;
    std::string Flags;
    bool Fit, Ruler, Descendent;
  } cases[] = {
      {"empty", "", false, true, false},
      {"one word keeps the ruler", "TRUE", true, true, false},
      {"three words", "TRUE FALSE TRUE", true, false, true},
      {"lower case and blanks", "  t    f   ", true, false, false},
      {"two words", "FALSE TRUE", false, true, false},
      {"only the first letter counts", "Tx Fx Tx", true, false, true},
  };
  for (const auto& c : cases) {
    const AnsiString file =
        HandWritten("flags.vfm", {"#View_form", "1 1 F", "Page", "5 2 0 0 10 0 0 9 9 " + c.Flags});
    const auto form = TFormDescription::CreateFromTextFile(file);
    ASSERT_EQ(form->DataCount(), 1u) << c.Name;
    const TSingleForm e = form->GetData(1);
    EXPECT_EQ(std::make_tuple(e.FFitPage, e.FHasRuler, e.FIsDescendent),
              std::make_tuple(c.Fit, c.Ruler, c.Descendent))
        << c.Name;
  }
}

// The marker has to fill its line exactly: the line with a blank before "#View_form" is skipped
// like the other leading lines. Form and page names lose their outer blanks, while blanks inside,
// as in "Odd name", remain.
TEST_F(ViewFormText, ReadingSkipsLeadingLinesAndStopsAtABrokenElementOrTheFilesEnd) {
  // The header promises four elements, but three lines follow and the second breaks at "oops".
  // That element stays with the numbers read up to there, and the third is not read, so the count
  // ends at 2.
  const AnsiString file =
      HandWritten("broken.vfm", {"# exported by hand", " #View_form", "x", "#View_form",
                                 "  2   4   Odd name  ", "  One  ", "Two",  //
                                 "5 2 0 0 10 1 2 3 4 TRUE", "6 2 0 0 10 oops", "7 2 0 0 10 1 2 3 4"});
  const auto form = TFormDescription::CreateFromTextFile(file);
  EXPECT_EQ(form->FormName(), "Odd name");
  ASSERT_EQ(form->PageCount(), 2);
  EXPECT_EQ(form->GetPageName(0), "One");
  // The element that broke is kept; nothing after it is read.
  ASSERT_EQ(form->DataCount(), 2u);
  EXPECT_EQ(form->GetData(1).H, 4);
  EXPECT_EQ(form->GetData(2).FFieldID, 6);

  // Counts larger than the file: reading ends with the file.
  const AnsiString shortFile = HandWritten("short.vfm", {"#View_form", "2000000000 2000000000 Big", "Only"});
  const auto big = TFormDescription::CreateFromTextFile(shortFile);
  EXPECT_EQ(big->PageCount(), 1);
  EXPECT_EQ(big->DataCount(), 0u);
}

// Three failures with a message each: no file, a file that cannot be opened and a file without the
// form marker. The messages are compared whole, so a change of wording has to be made here too.
TEST_F(ViewFormText, FilesThatHoldNoFormRaise) {
  const AnsiString missing = folder.Name("missing.vfm");
  const AnsiString plain = folder.Write("plain.vfm", "#View_Table\r\n#Database_content 0\r\n");
  // A socket exists as a file but cannot be opened.
  const AnsiString socketName = folder.Name("socket.vfm");
  // Binding creates the entry in the folder. It passes the test for existence, which leads past
  // the first message to the one about opening.
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketName.c_str());
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    AnsiString File;
    AnsiString Message;
  } cases[] = {{missing, "File " + missing + " does not exists!"},
               {socketName, "Can not open file " + socketName + "."},
               {plain, "File " + plain + " does not contain view form."}};
  for (const auto& c : cases) {
    try {
      TFormDescription::CreateFromTextFile(c.File);
      // Reached when nothing was thrown. It records the failure without leaving the loop, so the
      // other cases still run.
      ADD_FAILURE() << c.File;
    } catch (const EFormContent& e) {
      EXPECT_EQ(AnsiString(e.what()), c.Message);
    }
  }
  ::close(s);
}

// Exported from a database whose fields have IDs from 20 on, imported into one with IDs from 10 on
// that lacks "Mp".
TEST_F(ViewFormText, AnImportedFormFindsItsFieldsByNameAndType) {
  // The exported IDs are Name 20, Count 21 and Mp 22. Row height, widths, record ID and property
  // string are set on purpose, to show that they do not travel with the text and come back as
  // defaults.
  TFormDescription form;
  form.SetFormName("Main");
  form.SetPageName(0, "Data");
  form.SetPageName(1, "Melting");
  TSingleForm count = Element(21, 0, 10, 10, 100, 20);
  count.FRowHeight = 30;
  count.FNWidth = 2;
  count.FColWidth[1] = 40;
  count.FRecordID[1] = 7;
  count.FPropertyString = "Color=255";
  form.SetData(0, count);
  form.SetData(0, Element(seLabel, 0, 0, 0, 50, 20));  // a static element
  form.SetData(0, Element(1, 0, 0, 30, 200, 200));     // the structure
  form.SetData(0, Element(22, 1, 0, 0, 60, 20));       // Mp, alone on its page
  const AnsiString file = folder.Name("main.vfm");
  ASSERT_TRUE(form.SaveToTextFile(Fields(20).get(), file));

  // "Main" is taken, so the import tries "Main_1"; the list holds "main_1", which is the same name
  // apart from case, and the result is "Main_1_1".
  const auto database = Fields(10, false);
  TFullFormContent forms;
  TFormDescription other;
  other.SetFormName("Main");
  forms.Add(&other);
  other.SetFormName("main_1");
  forms.Add(&other);
  TFormDescription* loaded = forms.LoadFromTextFile(database.get(), file);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(forms.Count(), 3);
  // The returned pointer is the form inside the list, not a separate object that the caller would
  // have to free.
  EXPECT_EQ(forms.GetItem(2), loaded);
  EXPECT_EQ(loaded->FormName(), "Main_1_1");
  // Mp has no counterpart in this database, so its element goes and the page "Melting", now empty,
  // goes with it.
  ASSERT_EQ(loaded->PageCount(), 1);
  EXPECT_EQ(loaded->GetPageName(0), "Data");
  // Two of four elements remain: Count, whose ID changes from 21 to 11, and the structure, which
  // has ID 1 in both databases. The static element is dropped as well, although RemoveUndefined by
  // itself keeps static elements.
  ASSERT_EQ(loaded->DataCount(), 2u);
  const TSingleForm first = loaded->GetData(1);
  EXPECT_EQ(first.FFieldID, 11);
  EXPECT_EQ(first.X, 10);
  const TSingleForm defaults;
  EXPECT_EQ(first.FRowHeight, defaults.FRowHeight);
  EXPECT_EQ(first.FNWidth, 0);
  EXPECT_EQ(first.FColWidth, defaults.FColWidth);
  EXPECT_EQ(first.FRecordID, defaults.FRecordID);
  EXPECT_EQ(first.FPropertyString, "");
  EXPECT_EQ(loaded->GetData(2).FFieldID, 1);

  // Without a field list there is nothing to match against: the result is null and the list stays
  // as it was.
  EXPECT_EQ(forms.LoadFromTextFile(nullptr, file), nullptr);
  EXPECT_EQ(forms.Count(), 3);
  // The field list's reader speaks for a file without one.
  const AnsiString bare = HandWritten("bare.vfm", {"#View_form", "0 0 Bare"});
  // The form part of this file is valid, so the exception is EFullContent from the field list and
  // not EFormContent; callers have to expect both types.
  EXPECT_THROW(forms.LoadFromTextFile(database.get(), bare), EFullContent);
}

}  // namespace
