// The document window of a database: what it shows when it opens (caption, chosen form and table,
// an empty database, its size in the frame, its merged menus, its bookmark file, what it reads) and
// what its end frees and keeps.
#include "docwindow/ui/mdichild.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "core/ui/sgsel.h"
#include "docwindow/bookmarkfile.h"
#include "docwindow/mainservices.h"
#include "docwindow/ui/zarndoc.h"
#include "engine/dbmanager.h"
#include "forms/navmarks.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/dispatch.h"
#include "platform/rtl/dynlib.h"

using namespace gui_test;

namespace {

// The main window as the document windows see it.
std::vector<std::string> BarCaptions(TMainMenu* menu) {
  // Qt keeps the accelerator sign in an action's text, so "&File" is returned as "File". The order
  // is that of the bar from left to right.
  std::vector<std::string> captions;
  for (QAction* action : menu->MenuBar()->actions())
    captions.push_back(action->text().remove('&').toStdString());
  return captions;
}

// Each test runs with its own MDI frame, a double registered as the main window's services and a
// scratch folder for its database, so nothing carries over from one test to the next.
class DocWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = CreateForm<TForm>(Application);
    frame->SetCaption("Zarn");
    auto* menu = new TMainMenu(frame);
    // The gap between group 1 and group 6 leaves room for a document window's own menus: Search
    // and View appear there, between Edit and Window, when the menus merge.
    for (auto [caption, group] : {std::pair{"&File", 0}, {"&Edit", 1}, {"&Window", 6}}) {
      TMenuItem* item = NewItem(caption, scNone, false, true, nullptr);
      item->SetGroupIndex(static_cast<uint8_t>(group));
      item->Add(NewItem("item", scNone, false, true, nullptr));
      menu->Items()->Add(item);
    }
    frame->SetMenu(menu);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 1100, 800);
    frame->Show();
    // The address of a fixture member is registered, so TearDown has to withdraw it before the
    // fixture is destroyed.
    RegisterMainWindowServices(&main);
  }
  void TearDown() override {
    // The services are withdrawn first, so code run by the frame's destruction no longer finds the
    // double through the registration.
    RegisterMainWindowServices(nullptr);
    delete frame;
    // Events left by the deletion run here, while the folder and the double still exist.
    ProcessEvents();
  }

  // The base name "fix" is what the captions below begin with.
  AnsiString Database(int32_t Records) { return MakeFixtureDatabase(folder.Path(), "fix", Records); }
  // The window takes over the engine it is given; a test reaches it afterwards through Manager().
  TMDIChild* Open(const AnsiString& Base, int32_t Width = 600, int32_t Height = 400) {
    return new TMDIChild(OpenFixtureDatabase(Base), Width, Height, false);
  }
  // Changes the stored definition: a second form and table, and the selected names.
  static void SelectViews(const AnsiString& Base, const AnsiString& Form, const AnsiString& Table) {
    // The change is made by an engine of its own that ends with this function, so the window
    // opened next reads it from disk.
    auto db = OpenFixtureDatabase(Base);
    TFormDescription second;
    second.Assign(*db->FDBFormContent->GetItem(0));
    second.SetFormName("Second");
    db->FDBFormContent->Add(&second);
    TTableDescription secondTable;
    secondTable.Assign(*db->FDBTableContent->GetItem(0));
    secondTable.SetTableName("Second");
    db->FDBTableContent->Add(&secondTable);
    // The selected names are stored without a check that they exist, which lets a test store a
    // selection that matches no form or table.
    db->FSelectedForm = Form;
    db->FSelectedTable = Table;
    // A failed save leaves this helper, not the test that called it, which goes on with the
    // definition as it was.
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }

  ScratchFolder folder;
  TMainWindowDouble main;
  TForm* frame = nullptr;
};

TEST_F(DocWindowTest, OpensOnTheFirstRecordWithTheStoredFormAndTable) {
  const AnsiString base = Database(10);
  // The form is stored as "second" but named "Second": the window has to find it regardless of
  // case.
  SelectViews(base, "second", "Second");
  TMDIChild* child = Open(base);
  EXPECT_EQ(child->Caption(), "fix [1 out of 10(all)]");
  EXPECT_EQ(child->TitleCurrentEntry(), "fix [1]");
  ASSERT_EQ(child->ComboForm->Items().Count(), 2);
  EXPECT_EQ(child->ComboForm->ItemIndex(), 1);
  EXPECT_EQ(child->ViewForm()->FormName(), "Second");
  EXPECT_EQ(child->ComboTable->ItemIndex(), 1);
  EXPECT_EQ(child->Navigator->RecordCount(), 10);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 1);
  // The rows of the grid are read at opening too, so this checks that the engine is left on the
  // shown record and not on the last row.
  EXPECT_EQ(child->Manager()->FLastReadEntry, 1);
  // Editing starts switched off when the database has records; an empty one opens with it on.
  EXPECT_FALSE(child->rxSwitchUpdate->StateOn());
  EXPECT_TRUE(child->Panel3->Visible());
  EXPECT_TRUE(child->Splitter1->Visible());
  EXPECT_TRUE(child->Visible());
  EXPECT_FALSE(child->IsEmptyBase());
  EXPECT_EQ(frame->MDIChildCount(), 1);
  // Moving on reads that record and the caption follows.
  child->Navigator->Clickulator(-TZOVNavigator::cdLast);
  EXPECT_EQ(child->Caption(), "fix [10 out of 10(all)]");
  EXPECT_EQ(child->Manager()->FLastReadEntry, 10);
}

TEST_F(DocWindowTest, AStoredFormThatNoLongerExistsIsReplacedByTheFirstWhichTheEngineKeeps) {
  const AnsiString base = Database(3);
  SelectViews(base, "Gone", "Vanished");
  TMDIChild* child = Open(base);
  EXPECT_EQ(child->ComboForm->ItemIndex(), 0);
  EXPECT_EQ(child->ViewForm()->FormName(), "Default");
  EXPECT_EQ(child->ComboTable->ItemIndex(), 0);
  // The window and its engine must be gone before the database is opened again to see what was
  // stored.
  delete child;
  const auto db = OpenFixtureDatabase(base);
  // The replacement reaches the disk although nothing was edited, so the next opening finds names
  // that exist.
  EXPECT_EQ(db->FSelectedForm, "Default");
  EXPECT_EQ(db->FSelectedTable, "Default");
}

TEST_F(DocWindowTest, AnEmptyDatabaseOpensReadyForItsFirstRecord) {
  TMDIChild* child = Open(Database(0));
  EXPECT_EQ(child->Caption(), "fix [0 out of 0(all)]");
  // Editing is on from the start, since the first thing to do with an empty database is to add a
  // record.
  EXPECT_TRUE(child->rxSwitchUpdate->StateOn());
  EXPECT_EQ(child->rxSwitchUpdate->Hint(), "Turn OFF to disable editing of database");
  EXPECT_FALSE(child->Panel3->Visible());
  EXPECT_FALSE(child->Splitter1->Visible());
  EXPECT_FALSE(child->SpeedSelectAll->Enabled());
  EXPECT_FALSE(child->SpeedManipulateSet->Enabled());
}

// The expected width is the right edge the window may reach, so its left offset is taken off in
// the check; the expected height is compared as it is. The limits leave two pixels free: 1000 - 2
// = 998, and 700 - 40 - 20 - 2 = 638.
struct SizeCase {
  const char* name;
  int32_t width, height;
  int32_t expectedWidth, expectedHeight;
};

class DocWindowSize : public DocWindowTest, public testing::WithParamInterface<SizeCase> {};

// The main window's client area is 1000 x 700 with a 40-pixel tool panel and a 20-pixel status bar.
TEST_P(DocWindowSize, IsCutToTheMainWindowsClientArea) {
  const SizeCase& c = GetParam();
  TMDIChild* child = Open(Database(1), c.width, c.height);
  EXPECT_EQ(child->Width(), c.expectedWidth - child->Left());
  EXPECT_EQ(child->Height(), c.expectedHeight);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DocWindowSize,
                         testing::Values(SizeCase{"Fits", 600, 400, 600, 400},
                                         SizeCase{"TooWide", 1200, 400, 998, 400},
                                         SizeCase{"TooHigh", 600, 900, 600, 638},
                                         SizeCase{"TooLarge", 5000, 5000, 998, 638}),
                         [](const testing::TestParamInfo<SizeCase>& p) { return std::string(p.param.name); });

TEST_F(DocWindowTest, ItsEditSearchAndViewMenusMergeIntoTheFrames) {
  TMDIChild* child = Open(Database(2));
  // The frame's bar is read after the events of the opening have run, once the new window is the
  // active one.
  ProcessEvents();
  EXPECT_EQ(frame->ActiveMDIChild(), child);
  EXPECT_EQ(BarCaptions(frame->Menu()),
            (std::vector<std::string>{"File", "Edit", "Search", "View", "Window"}));
  // The double records the sender instead of running the command, so the check also shows that the
  // menu item itself is passed on.
  PickMenuItem(child->Lists1);
  EXPECT_EQ(main.ListsClicked, std::vector<TObject*>{child->Lists1});
  // Once the window is gone, the frame's bar must be back to its own three menus.
  delete child;
  ProcessEvents();
  EXPECT_EQ(BarCaptions(frame->Menu()), (std::vector<std::string>{"File", "Edit", "Window"}));
}

// Opening reads the first record and the records of the grid's rows only, whatever the size of
// the database.
TEST_F(DocWindowTest, OpeningReadsOnlyTheFirstRecordAndTheRowsShown) {
  auto db = OpenFixtureDatabase(Database(10000));
  // The pointer is kept because db is empty once the engine has moved into the window.
  TDBManager* engine = db.get();
  // Reads made while the database was created and opened are left out by taking the count just
  // before the window is built.
  const int64_t before = engine->FRecordReads;
  TMDIChild* child = new TMDIChild(std::move(db), 600, 400, false);
  // One read for the shown record plus one for each row of the grid; a count that grew with the
  // 10000 records would fail here.
  EXPECT_EQ(engine->FRecordReads - before, 1 + child->GridData->DataRowCount());
  EXPECT_EQ(child->Caption(), "fix [1 out of 10000(all)]");
}

TEST_F(DocWindowTest, ClosingFreesTheEngineSavesAChangedFormAndUnloadsThePlugIns) {
  const AnsiString base = Database(3);
  TMDIChild* child = Open(base);
  // The client's own reference keeps the object alive after the window has closed.
  const std::shared_ptr<TZarnDoc> client = child->OleObject();
  EXPECT_EQ(DispatchCall(*client, "DataFieldCount").AsInteger(), 5);
  EXPECT_EQ(DispatchCall(*client, "DataFieldName", {3}).AsString(), "SMILES");
  HMODULE library = LoadLibrary(ZARN_TEST_LIBRARY);
  ASSERT_NE(library, nullptr);
  // The library is handed to the engine's list, and the test does not unload it itself: the
  // engine's end has to do that.
  child->Manager()->FListLibraries->Add(library);
  child->ViewForm()->SetPageName(0, "Renamed");
  // The form is flagged as changed, so that closing writes the new page name to disk.
  child->SetFormModified(true);
  // The client holds the object: the close would ask whether to close it anyway.
  child->SetAutomationWarning(false);
  child->Close();
  ProcessEvents();
  EXPECT_EQ(frame->MDIChildCount(), 0);
  // The client's object outlives the window and answers as a closed database.
  EXPECT_EQ(client->FDataBase, nullptr);
  // The same calls gave 5 and "SMILES" while the window was open; now they give zero and an empty
  // text instead of reaching for the freed engine.
  EXPECT_EQ(DispatchCall(*client, "DataFieldCount").AsInteger(), 0);
  EXPECT_EQ(DispatchCall(*client, "DataFieldName", {3}).AsString(), "");
  // With RTLD_NOLOAD, dlopen loads nothing and returns a handle only for a library still in the
  // process, so null shows that it was unloaded.
  EXPECT_EQ(dlopen(ZARN_TEST_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr);
  const auto db = OpenFixtureDatabase(base);
  EXPECT_EQ(db->FDBFormContent->GetItem(0)->GetPageName(0), "Renamed");
}

// Record k marked for each k in Marked, in the navigator's words for a list of Records records.
std::unique_ptr<TVirtArray> MarkWords(int32_t Records, std::vector<int32_t> Marked) {
  // Records count from 1 and each word holds 32 of them: marks on 3 and 33 give the words 0x4 and
  // 0x1.
  auto words = std::make_unique<TVirtArray>(MarkWordCount(Records), 4);
  for (int32_t k : Marked) SetVirtArrayBit(words.get(), static_cast<uint64_t>(k), true);
  return words;
}

TEST_F(DocWindowTest, AFittingBookmarkFileRestoresMarksAndRowsAndShowsTheLastMark) {
  const AnsiString base = Database(40);
  // Three row heights go with the marks, and the middle one is below the default height on
  // purpose.
  ASSERT_TRUE(WriteBookmarkFile(BookmarkFileName(base), *MarkWords(40, {3, 33}), {30, 10, 25}));
  TMDIChild* child = Open(base);
  EXPECT_EQ(child->Navigator->BookmarkCount(), 2);
  EXPECT_TRUE(child->Navigator->GetBookmark(3));
  EXPECT_TRUE(child->Navigator->GetBookmark(33));
  EXPECT_EQ(child->Navigator->CurrentRecord(), 33);
  EXPECT_EQ(child->Caption(), "fix [33 out of 40(all)]");
  // The three stored rows plus the header row.
  ASSERT_EQ(child->GridData->RowCount(), 4);
  EXPECT_EQ(child->GridData->RowHeights(1), 30);
  EXPECT_EQ(child->GridData->RowHeights(2), 19);  // raised to the default row height
  EXPECT_EQ(child->GridData->RowHeights(3), 25);
  EXPECT_TRUE(child->SpeedDeselectAll->Enabled());
  // Closing writes them back.
  child->Navigator->SetBookmark(40, true);
  child->Close();
  ProcessEvents();
  // The record count is passed in because a file fits just the list length it was written for.
  const auto data = ReadBookmarkFile(BookmarkFileName(base), 40);
  ASSERT_TRUE(data);
  const auto expected = MarkWords(40, {3, 33, 40});
  EXPECT_EQ(data->Marks, std::vector<uint8_t>(expected->Memory(), expected->Memory() + expected->MemSize()));
  // The heights written are those the grid really used, so the 10 of the first file has become 19.
  EXPECT_EQ(data->RowHeights, (std::vector<int32_t>{30, 19, 25}));
}

TEST_F(DocWindowTest, TheLastRecordWhenMarkedIsTheOneShown) {
  const AnsiString base = Database(40);
  // The empty list of heights leaves a file with marks alone.
  ASSERT_TRUE(WriteBookmarkFile(BookmarkFileName(base), *MarkWords(40, {5, 40}), {}));
  TMDIChild* child = Open(base);
  // The mark sits on the very end of the list, which a search for the last mark that stops one
  // record early would miss, showing record 5.
  EXPECT_EQ(child->Navigator->CurrentRecord(), 40);
}

TEST_F(DocWindowTest, ABookmarkFileWrittenForAnotherRecordCountChangesNothing) {
  const AnsiString base = Database(40);
  // Written when the database held 70 records: three words.
  ASSERT_TRUE(WriteBookmarkFile(BookmarkFileName(base), *MarkWords(70, {3, 65}), {30}));
  TMDIChild* child = Open(base);
  // Record 3 exists in this database too, but the file has three words of marks where 40 records
  // take two, so none of it is used.
  EXPECT_EQ(child->Navigator->BookmarkCount(), 0);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 1);
  // A newly made grid gives the row count to expect when the file's single row is ignored as well.
  TModifiedStringGrid untouched(nullptr);
  EXPECT_EQ(child->GridData->RowCount(), untouched.RowCount());
  EXPECT_FALSE(child->SpeedDeselectAll->Enabled());
}

}  // namespace
