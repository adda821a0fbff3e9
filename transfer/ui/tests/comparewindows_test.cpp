// The matching-records window over two real document windows: the records a click shows, the
// identical sets, its end when a window closes, and the text file of the pairs with the values the
// engines hold, as Python's csv module reads it, with its refusals and failures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ui/compres.h"
#include "analysis/ui/dfsel.h"
#include "analysis/ui/tests/comparedocumentdouble.h"
#include "core/tests/scratchfolder.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/tests/framewindow.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/passwords.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/modal.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/mainqueue.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/process.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "transfer/ui/comparedocuments.h"

namespace {

// Field positions after the three fixed fields.
constexpr int32_t kName = 3, kMass = 4, kCount = 5, kNotes = 6;

// A record's values for MakeBase. Name also acts as a switch: when it is nil, Mass and Count are
// ignored, and the record is stored with a structure but blank fields.
struct TRecordValues {
  const char* Name;
  float Mass;
  int32_t Count;
};

// Database Name in Folder with the text line "Name", the real "Mass", the integer "Count" and the
// long text "Notes", one record for each of Values (and an empty one where Name is nil).
std::unique_ptr<TDBManager> MakeBase(const AnsiString& Folder, const AnsiString& Name,
                                     const std::vector<TRecordValues>& Values, bool OnlyNotes = false) {
  // The IDs given here run one above the positions: "Name" has ID 4 and position kName = 3. The k
  // constants hold only for the full field list; with OnlyNotes the single added field moves up to
  // position 3.
  auto field = [](const char* FieldName, int32_t Type, int32_t ID) {
    auto f = std::make_unique<TSingleBase>();
    f->FieldName = FieldName;
    f->FieldType = Type;
    f->ThisID = ID;
    return f;
  };
  // defs owns the definitions and the TList only borrows them, so defs has to outlive the creation
  // of the database. Both end when this function returns.
  std::vector<std::unique_ptr<TSingleBase>> defs;
  if (!OnlyNotes) {
    defs.push_back(field("Name", ftv::ANSIString, 4));
    defs.push_back(field("Mass", ftv::Real, 5));
    defs.push_back(field("Count", ftv::Integer, 6));
  }
  defs.push_back(field("Notes", ftv::Text, 7));
  TList fields;
  for (auto& d : defs) fields.Add(d.get());
  std::unique_ptr<TDBManager> db = CreateFixtureDatabase(Folder, Name, fields);
  // One entry buffer serves all records: it is filled, appended and then filled again for the next
  // record.
  TFullEntryContent& e = *db->FOneEntry;
  int32_t k = 0;
  for (const TRecordValues& v : Values) {
    // Clear what the previous record left in the shared entry. Without this the record with a nil
    // Name would repeat the values of the one before it.
    for (int32_t i = 0; i < e.Count(); ++i) e.EntryContent(static_cast<uint32_t>(i))->EntryZero(false, "");
    // The structure is set for the blank record too, and k moves on each time, so the records of a
    // database take structures 0, 1, 2 and so on.
    e.EntryContent(0)->FMolecule = FixtureStructure(k++);
    if (v.Name && !OnlyNotes) {
      EXPECT_TRUE(e.EntryContent(kName)->SetStringValue(v.Name));
      EXPECT_TRUE(e.EntryContent(kMass)->SetSingleValue(v.Mass));
      EXPECT_TRUE(e.EntryContent(kCount)->SetIntegerValue(v.Count));
    }
    // Records are numbered from 1 in the order of Values, and the tests count on this: record 1 of
    // "first" is aspirin, record 4 the blank one.
    EXPECT_GT(db->AppendEntry(true), 0);
  }
  return db;
}

// Binary mode keeps the CR LF line ends, which the tests compare. A file that cannot be opened
// gives an empty string, not a failure.
std::string ReadFile(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test two open document windows, "first" with four records and "second" with three,
// and a presenter that records message boxes instead of showing them. A test opens the list with
// MakeList, or builds it itself, then drives it by clicks. The list may free itself, so after
// anything that can close it ask Listed() before touching it.
class CompareWindowsTest : public frame_window_test::FrameWindowTest {
 protected:
  void SetUp() override {
    FrameWindowTest::SetUp();
    // A fixed clock, because the saved file carries the date: the judged header expects 3/14/2026.
    SetNowOverride([] { return EncodeDate(2026, 3, 14) + EncodeTime(9, 30, 0, 0); });
    first = new TMDIChild(
        MakeBase(
            folder.Path(), "first",
            {{"aspirin", 180.16f, 3}, {"ethanol", 46.07f, 12}, {"caf\xe9ine", 194.19f, 7}, {nullptr, 0, 0}}),
        520, 400, false);
    second = new TMDIChild(MakeBase(folder.Path(), "second",
                                    {{"water", 18.02f, 1}, {"urea", 60.06f, 2}, {"glycine", 75.07f, 5}}),
                           520, 400, false);
    gui_test::ProcessEvents();
  }
  // The hooks go first, since they may hold references to locals of the finished test. The list
  // goes before the base class takes down the rest, and only if it still exists.
  void TearDown() override {
    TCommonDialog::SetExecuteHook(nullptr);
    ClearModalHooks();
    SetNowOverride(nullptr);
    if (Listed()) delete list;
    FrameWindowTest::TearDown();
  }
  // The window of the pairs over the two document windows, as the comparing code makes it.
  void MakeList(std::initializer_list<std::pair<int32_t, int32_t>> Pairs, bool Itself = false) {
    list = new TFormCompareList(Application);
    // With Itself both sides are the same window, so both numbers of a pair are records of
    // "first".
    list->SetDatabases(CompareDocumentOf(first), CompareDocumentOf(Itself ? first : second));
    for (auto [a, b] : Pairs) list->SetData(a, b);
    list->Show();
    gui_test::ProcessEvents();
  }
  // Only compares addresses and never reads through list, so it can be asked after the window has
  // freed itself. It relies on Application being the owner of the list.
  bool Listed() const {
    for (int32_t i = 0; i < Application->ComponentCount(); ++i)
      if (Application->Components(i) == list) return true;
    return false;
  }
  void ClickLine(int32_t Index, int32_t X = 5) {
    TListBox* box = list->ListMatched->ListBox();
    gui_test::Click(box, X, box->ItemRect(Index).Top + 2);
  }
  // Save: the fields of each database checked as given (positions in the field list), then the file.
  // Chosen runs once the file is chosen.
  void Save(const std::vector<int32_t>& Fields1, const std::vector<int32_t>& Fields2,
            const AnsiString& FileName, std::function<void()> Chosen = nullptr) {
    // Both answers, for the field selection and for the file dialog, must be in place before the
    // click on BitSave, because that click is what opens the dialogs.
    gui_test::OnNextModal([=](TForm* Form) {
      auto* selection = dynamic_cast<TTwoDatabaseSelection*>(Form);
      ASSERT_NE(selection, nullptr) << Form->Caption();
      const auto check = [](TCheckListBox* Box, const std::vector<int32_t>& Fields) {
        // A line's field position is kept in its object, not in its index, so the line is searched
        // for. A field that the box does not offer is skipped without a failure.
        for (int32_t field : Fields)
          for (int32_t i = 0; i < Box->Items().Count(); ++i)
            if (ObjToInt(Box->Items().Objects(i)) == field) {
              Box->SetChecked(i, true);
              // The click notification is sent by hand after the state is set, so the form reacts
              // as it would to a user.
              Box->ClickCheck();
            }
      };
      check(selection->CheckDatabase1, Fields1);
      check(selection->CheckDatabase2, Fields2);
      gui_test::Click(selection->BitOK);
    });
    // The result stands for the user's answer: true accepts the name, and a dialog of another kind
    // is answered as cancelled. Chosen runs while the dialog is still being answered, before any
    // writing starts.
    TCommonDialog::SetExecuteHook([FileName, Chosen](TCommonDialog* Dialog) {
      auto* save = dynamic_cast<TSaveDialog*>(Dialog);
      if (save) save->SetFileName(FileName);
      if (Chosen) Chosen();
      return save != nullptr;
    });
    gui_test::Click(list->BitSave);
    gui_test::ProcessEvents();
  }
  // Gives the texts of all boxes since the test began, oldest first. The list is not reset between
  // steps, so a test with several steps has to compare against an earlier count.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : boxes->Requests()) texts.push_back(request.Text);
    return texts;
  }

  // Must stay declared before scope, which is built from it. As members, both are in force through
  // SetUp and TearDown.
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TMDIChild* first = nullptr;
  TMDIChild* second = nullptr;
  TFormCompareList* list = nullptr;
};

TEST_F(CompareWindowsTest, AClickShowsThePairAndIdenticalSetsGiveBothWindowsThePairsInOrder) {
  MakeList({{1, 3}, {2, 1}, {3, 2}});
  EXPECT_EQ(list->ListMatched->Sections()->Items(1)->Text(), "first");
  ClickLine(1);
  EXPECT_EQ(first->DBNavigator()->CurrentRecord(), 2);
  EXPECT_EQ(second->DBNavigator()->CurrentRecord(), 1);
  gui_test::Click(list->BitMakeSet);
  gui_test::ProcessEvents();
  EXPECT_FALSE(Listed());
  const auto listed = [](TMDIChild* Child) {
    const TInt32List& records = *Child->ENumerator();
    return std::vector<int32_t>(records.List(), records.List() + records.Count());
  };
  // The sets follow the order of the pairs and are not sorted: {1, 3}, {2, 1}, {3, 2} give 3, 1, 2
  // for "second".
  EXPECT_EQ(listed(first), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(listed(second), (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(second->DBNavigator()->RecordCount(), 3);
}

TEST_F(CompareWindowsTest, ForOneDatabaseTheClickPositionChoosesTheRecord) {
  MakeList({{1, 4}}, true);
  // The first two sections together end where the column of the second record begins. Past split a
  // click picks the pair's second record, before it the first.
  const int32_t split =
      list->ListMatched->Sections()->Items(0)->Width() + list->ListMatched->Sections()->Items(1)->Width();
  // Record 4 is clicked first because the window starts on record 1; clicking that one first would
  // show no change.
  ClickLine(0, split + 10);
  EXPECT_EQ(first->DBNavigator()->CurrentRecord(), 4);
  ClickLine(0, 10);
  EXPECT_EQ(first->DBNavigator()->CurrentRecord(), 1);
  // The fields are chosen once, for both records of each pair.
  Save({kName}, {}, folder.Name("itself.lst"));
  const std::string written = ReadFile(folder.Name("itself.lst"));
  // The one chosen field appears as two columns, one for each record of the pair. Record 4 is
  // blank, so the line ends with an empty cell after the tab.
  EXPECT_NE(written.find("\r\nName\tName\r\naspirin\t\r\n"), std::string::npos) << written;
}

TEST_F(CompareWindowsTest, AClosedDocumentWindowClosesTheListAtTheNextTick) {
  MakeList({{1, 3}, {2, 1}});
  delete second;
  second = nullptr;
  gui_test::ProcessEvents();
  ASSERT_TRUE(Listed());
  // Nothing reaches the window that is gone.
  ClickLine(1);
  gui_test::Click(list->BitMakeSet);
  gui_test::Click(list->BitSave);
  EXPECT_EQ(first->DBNavigator()->CurrentRecord(), 1);
  EXPECT_EQ(first->ENumerator()->Count(), 4);
  // The timer is fired by hand, so the test does not wait for its interval.
  gui_test::TickTimer(list->TimerCheck);
  gui_test::ProcessEvents();
  EXPECT_FALSE(Listed());
}

TEST_F(CompareWindowsTest, SavedPairsHoldTheValuesTheEnginesHold) {
  // The pair {4, 1} brings in the blank record, and record 1 of "second" occurs twice.
  MakeList({{1, 3}, {2, 1}, {3, 2}, {4, 1}});
  const AnsiString target = folder.Name("matching.lst");
  Save({kName, kMass}, {kCount}, target);
  // The message after << is evaluated only on failure, so front() is never called on an empty
  // list.
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
  const std::string written = ReadFile(target);
  const std::string golden = std::string(ZARN_TEST_DATA_DIR) + "/matching.lst";
  // With the variable set, the golden file is rewritten from this run before the comparison, which
  // then passes; the check by Python below still applies.
  if (std::getenv("ZARN_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << written;
  EXPECT_EQ(written, ReadFile(golden));

  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {std::string(ZARN_TEST_DATA_DIR) + "/matching_judge.py", target};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult judged = RunProcess(options);
  ASSERT_EQ(judged.ExitCode, 0) << judged.Output << judged.Error;
  // The values as the engines give them to a table cell.
  std::vector<std::string> expected = {R"(["4", "3/14/2026", "first", "4", "second", "3"])",
                                       R"(["Name", "Mass", "Count"])"};
  // Each call reads the record into the manager's single entry and takes the text from there, so
  // the text must be copied out before the next read.
  const auto cell = [](TMDIChild* Child, int32_t Record, int32_t Field) {
    EXPECT_TRUE(Child->Manager()->ReadEntry(Record));
    return std::string(
        Child->Manager()->FOneEntry->EntryContent(static_cast<uint32_t>(Field))->GridString(-1));
  };
  // Builds just enough JSON for the fixture values: the byte 0xE9 becomes an escape, while quotes
  // and backslashes are not handled. The cast matters where char is signed, since 0xE9 would then
  // be negative and never match.
  const auto json = [](const std::string& Text) {
    std::string quoted = "\"";
    for (char c : Text)
      quoted += static_cast<unsigned char>(c) == 0xE9 ? std::string("\\u00e9") : std::string(1, c);
    return quoted + "\"";
  };
  // The same pairs in the same order as in MakeList; change both together. For {1, 3} the row is
  // aspirin and its mass from "first" and the count 5 of glycine from "second".
  for (auto [a, b] : {std::pair{1, 3}, std::pair{2, 1}, std::pair{3, 2}, std::pair{4, 1}})
    expected.push_back("[" + json(cell(first, a, kName)) + ", " + json(cell(first, a, kMass)) + ", " +
                       json(cell(second, b, kCount)) + "]");
  std::vector<std::string> lines;
  std::istringstream out(judged.Output);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  EXPECT_EQ(lines, expected);
  // Reals in the default style of grid texts.
  EXPECT_EQ(expected[2], R"(["aspirin", " 1.801600E+0002", "5"])");
}

TEST_F(CompareWindowsTest, DatabasesWithoutStorableFieldsAreRefused) {
  // A field list that offers nothing to store as a text: only the weight is a real, made an array.
  std::unique_ptr<TDBManager> notes = MakeBase(folder.Path(), "notes", {{"x", 0, 0}}, true);
  notes->FDBContent->GetItem(2)->ArraySize = 2;
  TInt32List fields1, fields2;
  try {
    TTwoDatabaseSelection selection(Application, first->Manager(), notes.get(), &fields1, &fields2);
    ADD_FAILURE() << "no refusal";
  } catch (const EBadData& e) {
    EXPECT_EQ(e.Message(), "Fields, which can be stored as text, are absent");
  }
  try {
    TTwoDatabaseSelection selection(Application, first->Manager(), nullptr, &fields1, &fields2);
    ADD_FAILURE() << "no refusal";
  } catch (const EBadData& e) {
    EXPECT_EQ(e.Message(), "Bad initial data");
  }
  // Through the window: the refusal is shown and no file is asked for.
  list = new TFormCompareList(Application);
  list->SetDatabases(CompareDocumentOf(first),
                     std::make_shared<TCompareDocumentDouble>("notes", 1, notes.get()));
  list->SetData(1, 1);
  list->Show();
  bool asked = false;
  // The assignment both notes the call and yields true, the answer of an accepted dialog.
  TCommonDialog::SetExecuteHook([&](TCommonDialog*) { return asked = true; });
  gui_test::Click(list->BitSave);
  EXPECT_FALSE(asked);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Fields, which can be stored as text, are absent"}));
  // Deleted here because notes is a local that ends before TearDown runs, and the list still
  // refers to it through its document.
  delete list;
}

TEST_F(CompareWindowsTest, ARefusedExportRightWritesNothing) {
  // Only the second database is protected; a refusal on one side must stop the whole save.
  second->Manager()->SetPassword(TPasswordKind::Export, "secret");
  MakeList({{1, 1}});
  // The password prompt is cancelled.
  gui_test::OnNextModal([](TForm* Form) { gui_test::ClickModalButton(Form, mrCancel); });
  bool asked = false;
  TCommonDialog::SetExecuteHook([&](TCommonDialog*) { return asked = true; });
  gui_test::Click(list->BitSave);
  gui_test::ProcessEvents();
  EXPECT_FALSE(asked);
  EXPECT_FALSE(FileExists(folder.Name("matching.lst")));
}

TEST_F(CompareWindowsTest, FailuresAndCancelKeepTheOlderFile) {
  MakeList({});
  // The remainders keep the numbers within 1 to 4 and 1 to 3, the records that exist: i = 1 gives
  // {2, 2}, i = 4 gives {1, 2}.
  for (int32_t i = 1; i <= 25; ++i) list->SetData(1 + i % 4, 1 + i % 3);
  const AnsiString older = folder.Name("older.lst");
  std::ofstream(older, std::ios::binary) << "older";
  // The Cancel button of the progress window, pressed while the pairs are written.
  const auto cancel = [this] {
    // The progress window does not exist yet when the file is chosen, so the click is queued and
    // looks for the window among the list's components once the queue is served.
    QueueMainThreadWork(TMainThreadWork::Message, nullptr, [this] {
      for (int32_t i = 0; i < list->ComponentCount(); ++i)
        if (auto* progress = dynamic_cast<TFormShowProcess*>(list->Components(i)))
          gui_test::Click(progress->BitBtn1);
    });
  };
  struct Case {
    const char* Name;
    std::function<AnsiString()> Prepare;
    const char* Box;  // nil: none
    bool Cancel;
  } cases[] = {
      {"a folder that cannot be written",
       [&]() -> AnsiString {
         // Permissions do not bind the superuser: there a file stands where the folder should be.
         if (geteuid() == 0) {
           std::ofstream(std::string(folder.Name("locked"))) << "not a folder";
           return folder.Name("locked/older.lst");
         }
         // Without write permission on the folder no new file can be created in it, although
         // older.lst itself could still be opened. The expected box therefore depends on saving
         // through a newly created file.
         chmod(folder.Path().c_str(), 0555);
         return older;
       },
       "Error create file: %s", false},
      {"a full disk",
       [&]() -> AnsiString {
         // Each write to the file fails with ENOSPC, the system's error for a device with no space
         // left.
         AddFileFault({TFileOperation::Write, "older.lst", ENOSPC, 0, kFailAlways, 0});
         return older;
       },
       "Error writing file: %s", false},
      {"Cancel in the progress window", [&]() -> AnsiString { return older; }, nullptr, true},
  };
  for (const Case& c : cases) {
    // Made anew for each case and before Prepare, so a fault added by one case does not last into
    // the next.
    TScopedFileFaults faults;
    const size_t before = Boxes().size();
    const AnsiString target = c.Prepare();
    Save({kName}, {kName}, target, c.Cancel ? std::function<void()>(cancel) : nullptr);
    // Restored before any check, since the ASSERT below can leave the test and the scratch folder
    // must be writable again by then.
    chmod(folder.Path().c_str(), 0755);
    const std::vector<std::string> shown = Boxes();
    if (c.Box) {
      ASSERT_EQ(shown.size(), before + 1) << c.Name;
      EXPECT_EQ(shown.back(), Format(c.Box, target)) << c.Name;
    } else {
      EXPECT_EQ(shown.size(), before) << c.Name;
    }
    // Holds for each case, also for the superuser's, where the target is another path.
    EXPECT_EQ(ReadFile(older), "older") << c.Name;
    // However the save ended, the main window must accept input again.
    if (TForm* main = Application->MainForm()) {
      EXPECT_TRUE(main->Enabled()) << c.Name;
    }
  }
}

}  // namespace
