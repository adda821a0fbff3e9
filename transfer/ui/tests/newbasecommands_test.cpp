// The document window's whole-database commands over fixture databases: the copy into a new
// database in parts with the names checked and older databases replaced after one question, the
// sort through its dialog, and the deletion of the database after two questions; the copy's SD
// export judged by RDKit and Open Babel.

#include "transfer/ui/newbasecommands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/modal.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/threads.h"
#include "recordsets/ui/sortlist.h"
#include "transfer/sdfthread.h"
#include "transfer/ui/documentcommands.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/tests/copysource.h"
#include "transfer/ui/tests/exportrun.h"
#include "transfer/ui/transfercodes.h"

namespace {

class NewBaseCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = CreateForm<TForm>(Application);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 1000, 760);
    frame->Show();
    RegisterMainWindowServices(&main);
    RegisterDocumentTransferCommands();
    StoryInitialize(folder.Name("story.txt"));
  }
  void TearDown() override {
    ClearModalHooks();
    StoryFinalize();
    RegisterMainWindowServices(nullptr);
    delete frame;
    gui_test::ProcessEvents();
  }
  TMDIChild* Open(const AnsiString& Base) {
    auto* window = new TMDIChild(OpenFixtureDatabase(Base), 700, 500, false);
    gui_test::ProcessEvents();
    return window;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : boxes->Requests()) texts.push_back(request.Text);
    return texts;
  }
  void WaitFor(TExportThread* const& Slot) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (Slot != nullptr) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      CheckSynchronize(10);
      gui_test::ProcessEvents();
    }
    gui_test::ProcessEvents();
  }
  int32_t Records(const AnsiString& Base) {
    auto db = OpenFixtureDatabase(Base);
    return db ? db->NTotalPhysical() : -1;
  }

  ScratchFolder folder;
  TMainWindowDouble main;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TForm* frame = nullptr;
};

// 250 records by 100: after the split question and one question naming the older databases of
// the part names, those are removed and FN_1, FN_2 and FN_3 are written; a neighbour stays.
TEST_F(NewBaseCommandsTest, APartedCopyReplacesOlderDatabasesAfterOneQuestion) {
  TMDIChild* child = Open(MakeFixtureDatabase(folder.Path(), "work", 250));
  MakeFixtureDatabase(folder.Path(), "copy_2", 7);
  const AnsiString stray = folder.Write("copy_2.001", "older data file");
  const AnsiString neighbour = folder.Write("copy_20.000", "neighbour");
  boxes->Answer(mrYes);
  boxes->Answer(mrYes);
  ExportToNewBase(*child, folder.Name("copy"), tcNewDatabase, 100);
  ASSERT_NE(child->FThreadCopy, nullptr);
  WaitFor(child->FThreadCopy);
  const std::vector<std::string> texts = Boxes();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("maximally 100 records"), std::string::npos) << texts[0];
  EXPECT_EQ(texts[1], "The following databases exist and will be deleted: copy_2. Continue?");
  EXPECT_FALSE(FileExists(stray));
  EXPECT_EQ(ScratchFolder::Read(neighbour), "neighbour");
  EXPECT_EQ(Records(folder.Name("copy_1")), 100);
  EXPECT_EQ(Records(folder.Name("copy_2")), 100);
  EXPECT_EQ(Records(folder.Name("copy_3")), 50);
  EXPECT_FALSE(FileExists(folder.Name("copy.zov")));
}

// No to the question keeps the older database and copies nothing.
TEST_F(NewBaseCommandsTest, NoToTheQuestionKeepsTheOlderDatabase) {
  TMDIChild* child = Open(MakeFixtureDatabase(folder.Path(), "work", 20));
  MakeFixtureDatabase(folder.Path(), "copy", 7);
  const auto before = FolderBytes(folder.Path());
  boxes->Answer(mrNo);
  ExportToNewBase(*child, folder.Name("copy"), tcNewDatabase, 2000000000);
  EXPECT_EQ(child->FThreadCopy, nullptr);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"The following databases exist and will be deleted: copy. Continue?"});
  auto after = FolderBytes(folder.Path());
  after.erase("story.txt");
  auto expected = before;
  expected.erase("story.txt");
  EXPECT_EQ(after, expected);
}

// Without a split limit the copy is FN itself and nothing is asked; 2,000 records by 1,000 make two.
TEST_F(NewBaseCommandsTest, TheLimitDecidesThePartNames) {
  TMDIChild* child = Open(MakeBulkSource(folder.Path(), "work", 2000, true));
  ExportToNewBase(*child, folder.Name("whole"), tcNewDatabase, 2000000000);
  WaitFor(child->FThreadCopy);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Records(folder.Name("whole")), 2000);
  EXPECT_FALSE(FileExists(folder.Name("whole_1.zov")));

  boxes->Answer(mrYes);
  ExportToNewBase(*child, folder.Name("half"), tcVersion3Copy, 1000);
  WaitFor(child->FThreadCopy);
  EXPECT_EQ(BlockCounts(folder.Name("half_1"), 1), std::vector<int32_t>{1000});
  EXPECT_EQ(BlockCounts(folder.Name("half_2"), 1), std::vector<int32_t>{1000});
  EXPECT_FALSE(FileExists(folder.Name("half_3.zov")));
}

// The copy in each layout, opened (an older one through the engine's conversion) and exported as
// an SD file titled by "Index": Open Babel's and RDKit's readings of every exported structure give
// Open Babel's InChIKey of the NCI sample record the source holds there.
TEST_F(NewBaseCommandsTest, TheCopysSDExportHoldsTheSourcesStructures) {
  const AnsiString sample = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";
  TMDIChild* child = Open(MakeFixtureDatabase(folder.Path(), "nci", 200));
  struct TLayout {
    const char* Name;
    int32_t Code;
  };
  for (const TLayout& layout : {TLayout{"current", tcNewDatabase}, TLayout{"older1", tcVersion1Copy},
                                TLayout{"older2", tcVersion2Copy}, TLayout{"older3", tcVersion3Copy}}) {
    SCOPED_TRACE(layout.Name);
    const AnsiString copy = folder.Name(std::string("copy_") + layout.Name);
    ExportToNewBase(*child, copy, layout.Code, 2000000000);
    ASSERT_NE(child->FThreadCopy, nullptr);
    WaitFor(child->FThreadCopy);
    std::unique_ptr<TDBManager> db;
    {
      auto conversion = std::make_shared<TScriptedMessageBoxPresenter>();
      for (int k = 0; k < 3; ++k) conversion->Answer(mrYes);
      TScopedMessageBoxPresenter answers(conversion);
      db = OpenFixtureDatabase(copy);
    }
    ASSERT_TRUE(db);
    ASSERT_EQ(db->NTotalPhysical(), 200);
    TInt32List exported;
    for (int32_t i = 0; i < db->FDBContent->Count(); ++i) exported.Add(i == 0 ? 1 : 0);
    TExportOutcome outcome;
    RunExport(new TWatchedExport<TSDFThread>(outcome, copy + ".sdf", "", "", db.get(), nullptr, exported, -1,
                                             db->FDBContent->FindField("Index", -1), 0, nullptr, true, false,
                                             false, true, 0, sdfNoSplit),
              outcome);
    ASSERT_EQ(outcome.ErrCode, 0);
    const TProcessResult judged = RunRoundTripJudge({"keys", sample, copy + ".sdf"});
    EXPECT_EQ(judged.ExitCode, 0) << judged.Output << judged.Error;
    EXPECT_EQ(judged.Output, "compared 200\n");
  }
}

// A part name that is an open database is refused before anything is deleted or written.
TEST_F(NewBaseCommandsTest, APartThatIsAnOpenDatabaseIsRefused) {
  TMDIChild* child = Open(MakeFixtureDatabase(folder.Path(), "work", 30));
  Open(MakeFixtureDatabase(folder.Path(), "copy_2", 5));
  auto before = FolderBytes(folder.Path());
  before.erase("story.txt");
  boxes->Answer(mrYes);
  ExportToNewBase(*child, folder.Name("copy"), tcNewDatabase, 10);
  EXPECT_EQ(child->FThreadCopy, nullptr);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1], "Cannot export to the open database");
  auto after = FolderBytes(folder.Path());
  after.erase("story.txt");
  EXPECT_EQ(after, before);
  // The window's own database is never a target either.
  ExportToNewBase(*child, folder.Name("work"), tcNewDatabase, 2000000000);
  EXPECT_EQ(Boxes().back(), "Cannot export to the open database");
  EXPECT_EQ(child->FThreadCopy, nullptr);
}

// The sort dialog's choice orders the window's records; the window says so when done.
TEST_F(NewBaseCommandsTest, SortDatabaseOrdersTheWindowByTheChosenField) {
  TMDIChild* child = Open(MakeBulkSource(folder.Path(), "work", 300, false));
  gui_test::OnNextModal([](TForm* form) {
    auto* dialog = dynamic_cast<TSortList*>(form);
    ASSERT_NE(dialog, nullptr);
    for (int32_t i = 0; i < dialog->ListDatabase->Items().Count(); ++i)
      if (dialog->ListDatabase->Items().Strings(i) == "Name") dialog->ListDatabase->SetItemIndex(i);
    dialog->ListDatabaseClick(dialog->ListDatabase);
    dialog->SpeedAddClick(dialog->SpeedAdd);
    dialog->RadioSortType->SetItemIndex(1);
    dialog->RadioSortTypeClick(dialog->RadioSortType);
    gui_test::ClickModalButton(form, mrOk);
  });
  child->SortDatabase();
  ASSERT_NE(child->FThreadSort, nullptr);
  WaitFor(child->FThreadSort);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Database work has been sorted successfully."});
  std::vector<std::string> names, expected;
  for (int32_t k = 1; k <= 300; ++k) expected.push_back(BulkName(k));
  std::sort(expected.rbegin(), expected.rend());
  TEnumerator* list = child->ENumerator();
  ASSERT_EQ(list->Count(), 300);
  for (int32_t i = 0; i < list->Count(); ++i) names.push_back(BulkName(list->AsLongint(i)));
  EXPECT_EQ(names, expected);
}

// A sort asked for while the database loads starts once the loader has ended.
TEST_F(NewBaseCommandsTest, ASortWaitsForTheLoader) {
  TMDIChild* child = Open(MakeBulkSource(folder.Path(), "work", 50, false));
  TDBManager* db = child->Manager();
  db->FIsLoadState = true;
  bool startedDuringLoad = false;
  auto* timer = new TTimer(frame);
  timer->SetInterval(200);
  timer->OnTimer = [&](TObject*) {
    timer->SetEnabled(false);
    startedDuringLoad = child->FThreadSort != nullptr;
    db->FIsLoadState = false;
  };
  timer->SetEnabled(true);
  gui_test::OnNextModal([](TForm* form) {
    auto* dialog = dynamic_cast<TSortList*>(form);
    ASSERT_NE(dialog, nullptr);
    dialog->ListDatabase->SetItemIndex(0);
    dialog->ListDatabaseClick(dialog->ListDatabase);
    dialog->SpeedAddClick(dialog->SpeedAdd);
    gui_test::ClickModalButton(form, mrOk);
  });
  child->SortDatabase();
  EXPECT_FALSE(db->FIsLoadState);
  EXPECT_FALSE(startedDuringLoad);
  ASSERT_NE(child->FThreadSort, nullptr);
  WaitFor(child->FThreadSort);
}

// A record that cannot be read: the sort's failure is reported and the window keeps its order.
TEST_F(NewBaseCommandsTest, AFailedSortKeepsTheWindowsOrder) {
  TMDIChild* child = Open(MakeBulkSource(folder.Path(), "work", 300, false));
  TInt32List shown;
  for (int32_t en = 300; en >= 1; en -= 2) shown.Add(en);
  child->SetList(shown);
  const AnsiString data = folder.Name("work.000");
  std::filesystem::resize_file(data.c_str(), std::filesystem::file_size(data.c_str()) / 2);
  gui_test::OnNextModal([](TForm* form) {
    auto* dialog = dynamic_cast<TSortList*>(form);
    ASSERT_NE(dialog, nullptr);
    dialog->ListDatabase->SetItemIndex(0);
    dialog->ListDatabaseClick(dialog->ListDatabase);
    dialog->SpeedAddClick(dialog->SpeedAdd);
    gui_test::ClickModalButton(form, mrOk);
  });
  child->SortDatabase();
  WaitFor(child->FThreadSort);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back(), "Can not create file: work.");
  ASSERT_EQ(child->ENumerator()->Count(), 150);
  for (int32_t i = 0; i < 150; ++i) EXPECT_EQ(child->ENumerator()->AsLongint(i), 300 - 2 * i);
}

// Deleting a database: outside update mode it only says so; No to either question keeps every
// file; Yes to both removes the database's files and closes the window, and a neighbour stays.
TEST_F(NewBaseCommandsTest, DeleteDatabaseAsksTwiceAndKeepsTheNeighbour) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "gone", 10);
  const AnsiString neighbour = MakeFixtureDatabase(folder.Path(), "gone2", 3);
  TMDIChild* child = Open(base);
  const auto before = FolderBytes(folder.Path());
  const auto unchanged = [&] {
    auto now = FolderBytes(folder.Path()), then = before;
    now.erase("story.txt");
    then.erase("story.txt");
    return now == then;
  };
  child->Manager()->FIsUpdateEnabled = false;
  child->DeleteDatabase();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Update is forbidden! Please, turn update mode to ON to save changes."});
  EXPECT_TRUE(unchanged());
  child->Manager()->FIsUpdateEnabled = true;
  for (const std::vector<TModalResult>& answers : {std::vector<TModalResult>{mrNo}, std::vector<TModalResult>{mrYes, mrNo}}) {
    for (TModalResult answer : answers) boxes->Answer(answer);
    child->DeleteDatabase();
    EXPECT_TRUE(unchanged());
  }
  boxes->Answer(mrYes);
  boxes->Answer(mrYes);
  child->DeleteDatabase();
  gui_test::ProcessEvents();
  const std::vector<std::string> texts = Boxes();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], "Warning! Database gone will be physically deleted from disk. Continue?");
  EXPECT_EQ(texts.back(),
            "This is last chance to abort database removing. Database gone will be deleted irrecoverably. Do delete?");
  // The neighbour keeps its files and its lock file; the deleted database leaves not even its lock.
  for (const std::string& name : FolderFiles(folder.Path()))
    EXPECT_TRUE(name.rfind("gone2", 0) == 0 || name == ".gone2.lock" || name == "story.txt") << name;
  EXPECT_EQ(Records(neighbour), 3);
}

}  // namespace
