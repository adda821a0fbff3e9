// The document window's list load over a fixture database: the set made in the list's order, the
// marks added, the list's values written into the matched records, the list that matches nothing,
// lists with bare line feeds, record list files, a set file written by the list save and read back,
// and a data file that fails during the scan.

#include "transfer/ui/listloading.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "core/ui/graphmatch.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "platform/gui/application.h"
#include "platform/gui/modal.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "recordsets/binlist.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/formmultimatch.h"
#include "transfer/ui/formselectfield.h"
#include "transfer/ui/listcommands.h"
#include "transfer/ui/tests/loadlistdatabase.h"
#include "transfer/ui/transfercodes.h"

namespace {

class ListLoadingTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = CreateForm<TForm>(Application);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 1000, 760);
    frame->Show();
    RegisterMainWindowServices(&main);
    StoryInitialize(folder.Name("story.txt"));
    child = new TMDIChild(OpenFixtureDatabase(MakeLoadDatabase(folder.Path())), 700, 500, false);
    gui_test::ProcessEvents();
    std::filesystem::create_directory(temp);
    oldTemp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", temp.c_str(), 1);
  }
  void TearDown() override {
    if (oldTemp.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", oldTemp.c_str(), 1);
    ClearModalHooks();
    StoryFinalize();
    RegisterMainWindowServices(nullptr);
    delete frame;
    gui_test::ProcessEvents();
  }
  // "Fields matching" gets Prepare, then OK (which must be usable).
  void AnswerMatching(std::function<void(TFormMultiFieldsMatching&)> Prepare = nullptr) {
    gui_test::OnNextModal([this, Prepare](TForm* form) {
      auto* dialog = dynamic_cast<TFormMultiFieldsMatching*>(form);
      ASSERT_NE(dialog, nullptr);
      ++dialogs;
      if (Prepare) Prepare(*dialog);
      EXPECT_TRUE(dialog->BitOK->Enabled());
      gui_test::ClickModalButton(form, mrOk);
    });
  }
  void WaitForTheEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (child->FThreadLoadList != nullptr || child->FThreadList != nullptr) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      CheckSynchronize(10);
      gui_test::ProcessEvents();
    }
    gui_test::ProcessEvents();
  }
  void Load(const std::string& Text, int32_t ListResult, int32_t Code = tcVersion2Copy) {
    LoadList(*child, folder.Write("list.txt", Text), ListResult, Code);
    WaitForTheEnd();
  }
  std::vector<int32_t> Shown() const {
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < child->ENumerator()->Count(); ++i)
      shown.push_back(child->ENumerator()->AsLongint(i));
    return shown;
  }
  void Show(std::initializer_list<int32_t> Records) {
    TInt32List list;
    for (int32_t r : Records) list.Add(r);
    child->SetList(list);
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : boxes->Requests()) texts.push_back(request.Text);
    return texts;
  }
  AnsiString Value(int32_t Record, int32_t Field) {
    TFullEntryContent content(child->Manager()->FDBContent.get(), child->Manager()->FAllList, 0, 0);
    EXPECT_TRUE(child->Manager()->ReadExternalContent(Record, &content));
    return Trim(content.EntryContent(static_cast<uint32_t>(Field))->AsString());
  }

  ScratchFolder folder;
  std::string temp = std::string(folder.Name("temp").c_str());
  std::string oldTemp;
  TMainWindowDouble main;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TForm* frame = nullptr;
  TMDIChild* child = nullptr;
  int32_t dialogs = 0;
};

// A subset in the list's order: the key connected by its name, the lines from 2 on.
TEST_F(ListLoadingTest, ASubsetFollowsTheListsOrder) {
  AnswerMatching([](TFormMultiFieldsMatching& dialog) {
    EXPECT_EQ(dialog.Caption(), "Match up single database field with imported file one");
    EXPECT_EQ(dialog.Label5->Caption(), "list.txt");
    EXPECT_EQ(dialog.Label6->Caption(), "load.zov");
    EXPECT_TRUE(dialog.ComboDelimiter->Visible());
  });
  Load("ID\r\nE5\r\nX\r\nabc\r\nC3\r\n", 0);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(Shown(), (std::vector<int32_t>{5, 1, 3}));
  EXPECT_TRUE(child->Enabled());
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"The file list.txt has successfully been loaded into the database "
                                      "load. Found records have been selected and sorted."}));
}

TEST_F(ListLoadingTest, MarksAreAddedAndTheOrderStays) {
  Show({4, 3, 2, 1});
  child->DBNavigator()->SetBookmark(1, true);  // record 4
  AnswerMatching();
  Load("ID\r\nB2\r\nABC\r\n", 1);
  EXPECT_EQ(Shown(), (std::vector<int32_t>{4, 3, 2, 1}));
  std::vector<bool> marks;
  for (int32_t i = 1; i <= 4; ++i) marks.push_back(child->DBNavigator()->GetBookmark(i));
  EXPECT_EQ(marks, (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(child->DBNavigator()->BookmarkCount(), 3);
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"The file list.txt has successfully been loaded into the database "
                                      "load. Found records have been marked."}));
}

// With the update switch on, the list's other columns go into the matched records; an empty cell
// keeps the database's value while "Retain..." is ticked.
TEST_F(ListLoadingTest, TheListsColumnsAreWrittenIntoTheMatchedRecords) {
  child->rxSwitchUpdate->SetStateOn(true);
  ASSERT_TRUE(child->UpdateEnable());
  AnswerMatching([](TFormMultiFieldsMatching& dialog) {
    EXPECT_EQ(dialog.Caption(), "Match up database fields with imported file ones");
    EXPECT_TRUE(dialog.CheckRetainContent->Visible());
    EXPECT_TRUE(dialog.CheckRetainContent->Checked());
    // ID, Note and Num are connected by their names.
    EXPECT_EQ(dialog.GetMatch(0), kLoadID);
    EXPECT_EQ(dialog.GetMatch(1), kLoadNote);
    EXPECT_EQ(dialog.GetMatch(2), kLoadNum);
  });
  // The engine asks once whether empty cells keep the old values.
  boxes->Answer(mrYes);
  Load("ID\tNote\tNum\r\nB2\tnew two\t\r\nC3\t\t77\r\nX9\tnone\t1\r\n", 0);
  EXPECT_EQ(
      Boxes().back(),
      "Empty data were detected in the file list.txt. Would you like to retain the old database content in "
      "such cases?");
  EXPECT_TRUE(child->Enabled());
  EXPECT_EQ(Value(2, kLoadNote), "new two");
  EXPECT_EQ(Value(2, kLoadNum), "20");
  EXPECT_EQ(Value(3, kLoadNote), "n3");
  EXPECT_EQ(Value(3, kLoadNum), "77");
  EXPECT_EQ(Value(1, kLoadNote), "n1");
  EXPECT_EQ(Shown(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(ListLoadingTest, EmptyCellsClearTheValuesWithoutRetain) {
  child->rxSwitchUpdate->SetStateOn(true);
  AnswerMatching([](TFormMultiFieldsMatching& dialog) { dialog.CheckRetainContent->SetChecked(false); });
  boxes->Answer(mrNo);
  Load("ID\tNote\tNum\r\nB2\t\t5\r\n", 0);
  EXPECT_EQ(Value(2, kLoadNote), "");
  EXPECT_EQ(Value(2, kLoadNum), "5");
}

TEST_F(ListLoadingTest, AListThatMatchesNothingLeavesTheSet) {
  Show({2, 4});
  AnswerMatching();
  Load("ID\r\nX1\r\nX2\r\n", 0);
  EXPECT_EQ(Shown(), (std::vector<int32_t>{2, 4}));
  EXPECT_TRUE(child->Enabled());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"No records from the file list.txt to import were matched to "
                                               "records from the database load"}));
}

// Bare line feeds: the list is read from a converted copy in the temp folder, gone afterwards; a
// file of the ".tmp" name beside the list is not touched.
TEST_F(ListLoadingTest, ALineFeedListLoadsThroughATemporaryCopy) {
  const AnsiString besides = folder.Write("list.tmp", "keep");
  AnswerMatching([this](TFormMultiFieldsMatching&) {
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp), {}), 1);
  });
  Load("ID\nC3\nB2\n", 0);
  EXPECT_EQ(Shown(), (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp), {}), 0);
  EXPECT_EQ(ScratchFolder::Read(besides), "keep");
  EXPECT_EQ(ScratchFolder::Read(folder.Name("list.txt")), "ID\nC3\nB2\n");
}

TEST_F(ListLoadingTest, ARecordListFileIsAppliedOnlyWhenItFitsTheDatabase) {
  TInt32List fits, beyond;
  for (int32_t r : {4, 1}) fits.Add(r);
  for (int32_t r : {2, 6}) beyond.Add(r);
  ASSERT_TRUE(WriteBinListFile(folder.Name("fits.bls"), "load", "", "", fits, nullptr));
  ASSERT_TRUE(WriteBinListFile(folder.Name("beyond.bls"), "load", "", "", beyond, nullptr));
  EXPECT_FALSE(ApplyRecordListFile(*child, folder.Name("beyond.bls")));
  EXPECT_EQ(Shown(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(ApplyRecordListFile(*child, folder.Name("fits.bls")));
  EXPECT_EQ(Shown(), (std::vector<int32_t>{4, 1}));
}

// A set file saved by the list save and loaded again gives the same set.
TEST_F(ListLoadingTest, ASavedSetFileLoadsAsTheSameSet) {
  Show({5, 2, 3});
  gui_test::OnNextModal([](TForm* form) {
    auto* dialog = dynamic_cast<TFormSelectField*>(form);
    ASSERT_NE(dialog, nullptr);
    TListItems& items = dialog->ListFields->Items();
    for (int32_t i = 0; i < items.Count(); ++i)
      if (ObjToInt(items.Objects(i)) == kLoadID) dialog->ListFields->SetItemIndex(i);
    gui_test::Click(dialog->SpeedMoveRight);
    gui_test::ClickModalButton(form, mrOk);
  });
  SaveList(*child, folder.Name("set.lst"), tcSetFile);
  WaitForTheEnd();
  ASSERT_TRUE(FileExists(folder.Name("set.lst")));
  Show({1, 2, 3, 4, 5});
  AnswerMatching([](TFormMultiFieldsMatching& dialog) { EXPECT_FALSE(dialog.ComboDelimiter->Visible()); });
  LoadList(*child, folder.Name("set.lst"), 0, tcSetFile);
  WaitForTheEnd();
  EXPECT_EQ(Shown(), (std::vector<int32_t>{5, 2, 3}));
}

// A data file that cannot be read during the scan ends the load as a failure: it is shown and
// logged, and the window is usable again.
TEST_F(ListLoadingTest, AnUnreadableDataFileEndsTheLoadAsAFailure) {
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Read, "load.*", EIO, 0, kFailAlways});
  // Code has no index: the scan reads the data files.
  gui_test::OnNextModal([](TForm* form) {
    auto* dialog = dynamic_cast<TFormMultiFieldsMatching*>(form);
    ASSERT_NE(dialog, nullptr);
    for (int32_t i = 0; i < dialog->ListDBContent->Items().Count(); ++i)
      if (dialog->ListDBContent->Items().Strings(i) == "Code") dialog->GraphMatch->SetMatch(0, i);
    dialog->GraphMatchDrop(nullptr);
    gui_test::ClickModalButton(form, mrOk);
  });
  LoadList(*child, folder.Write("list.txt", "Key\r\nC3\r\n"), 0, tcVersion2Copy);
  WaitForTheEnd();
  EXPECT_GT(FileFaultsFired(), 0);
  EXPECT_TRUE(child->Enabled());
  const std::vector<std::string> boxes = Boxes();
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Can not create file: " + folder.Name("list.txt") + "."),
            boxes.end());
  StoryClose();
  EXPECT_NE(ScratchFolder::Read(folder.Name("story.txt")).find("List import:command fails"),
            std::string::npos);
}

// A database folder that cannot take the report file: the report stays in the window, and the
// history log says that no file was written.
TEST_F(ListLoadingTest, AReportFileThatCannotBeWrittenIsLogged) {
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Any, sListBadFile, EACCES, 0, kFailAlways});
  AnswerMatching();
  Load("ID\r\nC3\r\nX7\r\n", 0);
  EXPECT_EQ(Shown(), (std::vector<int32_t>{3}));
  EXPECT_FALSE(FileExists(child->Manager()->FDir + sListBadFile));
  StoryClose();
  EXPECT_NE(ScratchFolder::Read(folder.Name("story.txt")).find("list_bad.lst could not be written"),
            std::string::npos);
}

}  // namespace
