// "Import data" without its window shown: the key preselection, the automatic matching, the
// "Column0..." names, the import loop with its log lines, counts and summaries, the picture of a
// row on the clipboard before the row is stored, a cancel in the progress window, and the errors
// that stop the import before it starts.
#include "transfer/ui/formselectimport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/programoptions.h"
#include "core/tests/scratchfolder.h"
#include "core/ui/graphmatch.h"
#include "core/ui/showprocess.h"
#include "forms/ui/textedit.h"
#include "platform/graphics/bitmap.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "transfer/tests/openpyxlbook.h"

namespace {

// One call of the store callback, copied by value so that a test can check the arguments after the
// import loop has ended. Entry i of Fields is meant for entry i of Data.
struct TCall {
  std::string Key, Value;
  std::vector<int32_t> Fields;
  std::vector<std::string> Data;
};

class FormSelectImportTest : public testing::Test {
 protected:
  void SetUp() override {
    // The options are global to the process, so a copy is kept here and put back in TearDown;
    // otherwise the log name and duplicate mode would carry over into other tests.
    saved = ProgramOptions();
    ProgramOptions().ImportLogFileName = folder.Name("import.log");
    // Mode 3 is the one the log names as "duplicated records: skip".
    ProgramOptions().ImportDouplicated = 3;
  }
  void TearDown() override {
    // dialog is still null when a test stops before Prepare, and deleting null does nothing.
    delete dialog;
    // Text windows belong to Application, not to the dialog, so they are removed here. Counting
    // down keeps the loop right while each deletion shortens the list.
    for (int32_t i = Application->ComponentCount() - 1; i >= 0; --i)
      if (auto* w = dynamic_cast<TFormTextEdit*>(Application->Components(i))) delete w;
    ProgramOptions() = saved;
    gui_test::ProcessEvents();
  }
  // The dialog over a workbook made by Body, for database fields Fields (negative: key candidates).
  void Prepare(const std::string& Body, const std::vector<std::pair<std::string, int32_t>>& Fields) {
    MakeWorkbook(folder.Name("book.xlsx"), Body);
    TStringList list;
    // The number travels in the object slot of the string list. Its sign marks a key candidate,
    // and its size is the field number the callback later gets: -3 arrives as 3.
    for (const auto& [name, object] : Fields) list.AddObject(name, IntToObj(object));
    dialog = new TFormSelectImport(Application);
    // The callback stands in for the database: it records its arguments and answers with a
    // scripted code. It captures this, so the dialog must not import after the fixture is gone.
    dialog->SetData(
        "target", folder.Name("book.xlsx"), list,
        [this](const AnsiString& Key, const AnsiString& Value, const TInt32List& List,
               const TStringList& Data, int32_t) {
          TCall call{Key, Value, {}, {}};
          for (int32_t i = 0; i < List.Count(); ++i) call.Fields.push_back(List.AsLongint(i));
          for (int32_t i = 0; i < Data.Count(); ++i) call.Data.push_back(Data.Strings(i));
          calls.push_back(call);
          // Runs after the call is recorded, so calls.size() already includes the row being stored
          // when a hook looks at it.
          if (OnCall) OnCall();
          // Call n answers with results[n - 1]; once the script runs out, the answer is -2,
          // appended. With {-2, -1} the second call returns -1 and the third -2, and with an empty
          // script every row is appended.
          return results.size() >= calls.size() ? results[calls.size() - 1] : -2;
        },
        true, nullptr, 10);
  }
  std::string Key() const { return dialog->ComboIDField->Items().Strings(dialog->ComboIDField->ItemIndex()); }
  // One entry for each workbook column: the index of the database field connected to it, or -1 for
  // none. The index counts fields in the order given to Prepare and is not the field number.
  std::vector<int32_t> Matches() const {
    std::vector<int32_t> m;
    // ListDBFields holds the names of the workbook's columns here, which is why its count bounds
    // the left side of the matches.
    for (int32_t i = 0; i < dialog->ListDBFields->Items().Count(); ++i)
      m.push_back(dialog->GraphMatch->Match(static_cast<uint32_t>(i)));
    return m;
  }
  std::string Log() const { return ScratchFolder::Read(folder.Name("import.log")); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : boxes->Requests()) texts.push_back(request.Text);
    return texts;
  }

  ScratchFolder folder;
  TProgramOptions saved;
  TFormSelectImport* dialog = nullptr;
  std::vector<TCall> calls;
  std::vector<int32_t> results;
  // Optional hook run inside the store callback, for tests that must look or act while the import
  // loop is under way.
  std::function<void()> OnCall;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  // Declared after boxes because members are initialised in order of declaration and scope needs
  // the presenter. It is also destroyed first, while boxes still exists.
  TScopedMessageBoxPresenter scope{boxes};
};

struct TKeyCase {
  const char* Name;
  std::vector<std::string> Candidates;
  const char* Chosen;
};

class KeyPreselectionTest : public FormSelectImportTest, public testing::WithParamInterface<TKeyCase> {};

TEST_P(KeyPreselectionTest, TheKeyIsChosenByItsName) {
  std::vector<std::pair<std::string, int32_t>> fields;
  // Numbers follow the position: {"REGNO", "CPDID"} becomes -3 and -4. The size is read before the
  // new entry is added.
  for (const std::string& name : GetParam().Candidates)
    fields.push_back({name, -3 - static_cast<int32_t>(fields.size())});
  // The name begins with ID and stands last, so it would win in most cases below if the sign of
  // its number were ignored.
  fields.push_back({"IDENT REAL", 20});  // not a candidate: a real field
  Prepare("ws.append(['A'])", fields);
  EXPECT_EQ(Key(), GetParam().Chosen);
}

// Together the cases fix an order: a name beginning with ID beats one beginning with REG, which
// beats one merely holding ID. Among ID names the last wins, so SAMPLEID is taken over CPDID,
// while among names holding REG the first wins, so XREG is taken over YREG.
INSTANTIATE_TEST_SUITE_P(
    Names, KeyPreselectionTest,
    testing::Values(TKeyCase{"LastBeginningWithID", {"Name", "ID", "IDNUMBER", "COMPID"}, "IDNUMBER"},
                    TKeyCase{"LastHoldingID", {"CPDID", "Name", "SAMPLEID"}, "SAMPLEID"},
                    TKeyCase{"RegBeforeAnyID", {"REGNO", "CPDID"}, "REGNO"},
                    TKeyCase{"IDBeforeReg", {"ID", "REGNO"}, "ID"},
                    TKeyCase{"HoldingRegAsFallback", {"Name", "XREG", "YREG"}, "XREG"},
                    TKeyCase{"NoneFits", {"Name", "Price"}, "<none>"}),
    [](const testing::TestParamInfo<TKeyCase>& p) { return std::string(p.param.Name); });

TEST_F(FormSelectImportTest, AutoMatchTakesTheNearestNameAndColumnNamesToggle) {
  Prepare("ws.append(['WEIGHT', 'Name', 'Other'])\nws.append([1, 'a', 'x'])",
          {{"MOLECULAR WEIGHT", 3}, {"WEIGHT KG", 4}, {"NAME", -5}});
  // WEIGHT goes to field 1, WEIGHT KG, and not to field 0, MOLECULAR WEIGHT, although both hold
  // the word. Name finds NAME in spite of the case, and Other stays free.
  EXPECT_EQ(Matches(), (std::vector<int32_t>{1, 2, -1}));
  gui_test::Click(dialog->BitClearMatch);
  EXPECT_EQ(Matches(), (std::vector<int32_t>{-1, -1, -1}));
  // Connects column 1, Name, to field 0, a pair the automatic matching would not choose, so that a
  // replaced connection would show.
  dialog->GraphMatch->SetMatch(1, 0);
  gui_test::Click(dialog->BitAuto);
  // Existing connections stay; WEIGHT takes the field left.
  EXPECT_EQ(Matches(), (std::vector<int32_t>{1, 0, -1}));
  dialog->CheckHeader->SetChecked(true);
  // The handler is called after the state is set, so the names reflect the new state. The numbers
  // in the names count from 0: the third column is Column2.
  dialog->CheckHeaderClick(dialog->CheckHeader);
  EXPECT_EQ(dialog->ListDBFields->Items().Strings(2), "Column2");
  dialog->CheckHeader->SetChecked(false);
  dialog->CheckHeaderClick(dialog->CheckHeader);
  EXPECT_EQ(dialog->ListDBFields->Items().Strings(2), "Other");
}

TEST_F(FormSelectImportTest, EveryRowsResultIsLoggedCountedAndSummed) {
  Prepare(
      "ws.append(['ID', 'Name'])\n"
      "for r in [[7, 'a'], [8, 'b'], [None, None], [9, 'c'], [10, 'd']]:\n    ws.append(r)\n",
      {{"ID", -3}, {"Name", -4}});
  // One answer for each call, in order: appended, overwritten, skipped and an error code. The
  // empty row takes no answer, because it never reaches the callback.
  results = {-2, -1, -3, -7};
  dialog->BitImportClick(dialog->BitImport);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].Key, "ID");
  EXPECT_EQ(calls[0].Value, "7");
  EXPECT_EQ(calls[0].Fields, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(calls[3].Data, (std::vector<std::string>{"10", "d"}));
  const std::string log = Log();
  // The empty row counts among the 5 source records but not among the 4 imported, which include
  // the skipped and the bad one. Only the appended row raises the database count, from the 10
  // given in Prepare to 11.
  for (const char* line :
       {"Record ID=7 was appended", "Record ID=8 overwrote database record ", "Record ID=9 was skipped",
        "Error in processing of record: ID=10, code: -7", "1 errors were detected!",
        "appended: 1\r\noverwritten: 1\r\nskipped: 1\r\nbad records: 1",
        "before the import: 10\r\nafter the import: 11", "It has been imported 4 records.",
        "The number of records in the source file: 5", "Fields detected in Excel file:", "ID type of unknown",
        "book.xlsx\ttarget", "Name\tName", "duplicated records: skip"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  EXPECT_EQ(Boxes(), std::vector<std::string>{"It has been imported 4 records."});
  EXPECT_EQ(dialog->ModalResult(), mrOk);
}

TEST_F(FormSelectImportTest, WithoutAKeyRowsAreNumberedAndTheHeaderRowCanBeData) {
  Prepare("ws.append(['first', 'x'])\nws.append(['second', 'y'])", {{"Name", -3}, {"Other", 4}});
  // Item 0 is the choice of no key, so the log names rows by number instead of by key value.
  dialog->ComboIDField->SetItemIndex(0);
  // Only the first column is connected, so Data holds one string although each row has two cells.
  dialog->GraphMatch->SetMatch(0, 0);
  dialog->CheckHeader->SetChecked(true);
  dialog->CheckHeaderClick(dialog->CheckHeader);
  dialog->BitImportClick(dialog->BitImport);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Data, std::vector<std::string>{"first"});
  EXPECT_EQ(calls[1].Data, std::vector<std::string>{"second"});
  EXPECT_NE(Log().find("Record number=1 was appended"), std::string::npos) << Log();
  // The header row's result is neither counted nor logged.
  EXPECT_EQ(Log().find("Record number=2"), std::string::npos) << Log();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"It has been imported 1 records."});
}

TEST_F(FormSelectImportTest, ThePictureOfARowIsOnTheClipboardBeforeTheRowIsStored) {
  // Both pictures are anchored in sheet row 3, the second data row, and the red one is added
  // first. The order in the file therefore differs from the order of the columns.
  Prepare("ws.append(['Name', 'Structure'])\nws.append(['a', None])\nws.append(['b', None])\n" +
              PythonPicture("red", "B3") + PythonPicture("blue", "A3"),
          {{"Name", -3}, {"Structure", 4}});
  // Without this, a picture left by earlier work could make the first row seem to have one.
  Clipboard()->Clear();
  std::vector<bool> pictures;
  std::vector<uint32_t> colours;
  OnCall = [&] {
    TBitmap bitmap;
    const bool has = Clipboard()->AssignTo(&bitmap);
    pictures.push_back(has);
    // The mask drops the alpha byte, leaving 0xRRGGBB: blue is 0x0000FF and red would be 0xFF0000.
    colours.push_back(has ? bitmap.Image().pixel(4, 4) & 0xFFFFFF : 0);
  };
  dialog->BitImportClick(dialog->BitImport);
  ASSERT_EQ(pictures, (std::vector<bool>{false, true}));
  // Column A is looked at first: the blue picture, and the red one of that row is ignored.
  EXPECT_EQ(colours[1], 0x0000FFu);
}

TEST_F(FormSelectImportTest, CancelInTheProgressWindowKeepsTheRowsStoredBefore) {
  Prepare("ws.append(['Name'])\nfor i in range(6):\n    ws.append(['n%d' % i])\n", {{"Name", -3}});
  OnCall = [this] {
    // Acts only during the second of six rows. That row's answer is still counted, so two are
    // appended and no third call follows.
    if (calls.size() != 2) return;
    // The progress window exists only while the import runs and is owned by the dialog, so it is
    // looked up among the dialog's components at this moment.
    for (int32_t i = 0; i < dialog->ComponentCount(); ++i)
      if (auto* progress = dynamic_cast<TFormShowProcess*>(dialog->Components(i)))
        gui_test::Click(progress->BitBtn1);
  };
  dialog->BitImportClick(dialog->BitImport);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_NE(Log().find("Cancelled by user"), std::string::npos) << Log();
  EXPECT_NE(Log().find("appended: 2"), std::string::npos) << Log();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Cancelled by user"});
  EXPECT_EQ(dialog->ModalResult(), mrCancel);
}

TEST_F(FormSelectImportTest, NoConnectionOrAnUnconnectedKeyStopsBeforeTheImport) {
  // No column name resembles a field name, so nothing is connected at the start and the first
  // click meets the first error.
  Prepare("ws.append(['Alpha', 'Beta'])\nws.append([1, 2])", {{"ID", -3}, {"Gamma", 4}});
  ASSERT_EQ(Key(), "ID");
  dialog->BitImportClick(dialog->BitImport);
  // Connects Alpha to field 1, Gamma. There is now a connection, but the key ID has none, so the
  // second click gets past the first check and meets the next one.
  dialog->GraphMatch->SetMatch(0, 1);
  dialog->BitImportClick(dialog->BitImport);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"One should match book.xlsx and target fields.",
                                      "ID field has to have corresponding match in database target"}));
}

}  // namespace
