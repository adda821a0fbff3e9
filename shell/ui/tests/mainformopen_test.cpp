// Every way into a database as a user takes it: File > New and Open, the command line, the
// database beside the program, a second open of an open database, an open database brought to the
// top by its definition file, the record list file beside a database and the recent database
// entries of the File menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "core/int32list.h"
#include "docwindow/bookmarkfile.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/engineservices.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/rtl/msgbox.h"
#include "recordsets/addresscachebuild.h"
#include "recordsets/binlist.h"
#include "schema/ui/fullcontent.h"
#include "shell/ui/mainform.h"
#include "shell/ui/tests/mainformfixture.h"

using namespace gui_test;

namespace {

namespace fs = std::filesystem;

class MainFormOpenTest : public MainFormTest {
 protected:
  void TearDown() override {
    TCommonDialog::SetExecuteHook(nullptr);
    MainFormTest::TearDown();
  }
  // The databases "cat", "Cat" and "other" in the folder "db", which the folder "link" links to;
  // "cat" and then "other" open in windows, "other" active.
  std::pair<TMDIChild*, TMDIChild*> OpenCatThenOther(TMainZarnForm* form) {
    fs::create_directories(folder.Path() + "/db");
    for (const char* name : {"cat", "Cat", "other"}) MakeFixtureDatabase(folder.Path() + "/db", name, 2);
    fs::create_directory_symlink(folder.Path() + "/db", folder.Path() + "/link");
    std::pair<TMDIChild*, TMDIChild*> open{form->CreateMDIChild(folder.Path() + "/db/cat.zov"),
                                           form->CreateMDIChild(folder.Path() + "/db/other.zov")};
    ProcessEvents();
    return open;
  }
  // The caption texts of the visible recent entries, in menu order.
  static std::vector<AnsiString> RecentCaptions(TMainZarnForm* form) {
    std::vector<AnsiString> captions;
    for (TMenuItem* item : form->RecentItems)
      if (item->Visible()) captions.push_back(item->Caption());
    return captions;
  }
};

// How the second open names the open database "cat", and what the user then sees.
struct SecondOpenCase {
  const char* name;
  std::string path;  // relative to the scratch folder
  const char* keyField;
  bool refuseClose;
  bool opensNewWindow;
  int32_t windowsAfter;
};

class SecondOpenTest : public MainFormOpenTest, public testing::WithParamInterface<SecondOpenCase> {};

TEST_P(SecondOpenTest, AnOpenDatabaseComesToTheFrontOrIsReplacedForAnotherKeyField) {
  const SecondOpenCase& c = GetParam();
  TMainZarnForm* form = Open();
  const auto [first, other] = OpenCatThenOther(form);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(form->ActiveMDIChild(), other);
  if (c.refuseClose) first->OnCloseQuery = [](TObject*, bool& CanClose) { CanClose = false; };
  const TShowedFileList recent = form->ShowedFileList();
  const std::vector<AnsiString> menu = RecentCaptions(form);

  TMDIChild* second = form->CreateMDIChild(folder.Path() + "/" + c.path, c.keyField);
  ProcessEvents();
  EXPECT_EQ(second != nullptr, c.opensNewWindow);
  EXPECT_EQ(form->LastChild(), second);
  EXPECT_EQ(form->MDIChildCount(), c.windowsAfter);
  if (second) {
    EXPECT_EQ(form->ActiveMDIChild(), second);
    EXPECT_EQ(form->ShowedFileList()[0], folder.Path() + "/" + c.path);
  } else {
    // A window that refused to close stays where it was.
    EXPECT_EQ(form->ActiveMDIChild(), c.refuseClose ? other : first);
    EXPECT_EQ(form->ShowedFileList(), recent);
    EXPECT_EQ(RecentCaptions(form), menu);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondOpenTest,
    testing::Values(SecondOpenCase{"SameName", "db/cat.zov", "", false, false, 2},
                    SecondOpenCase{"AnyExtension", "db/cat.dat", "", false, false, 2},
                    SecondOpenCase{"ThroughALinkedFolder", "link/cat.zov", "", false, false, 2},
                    SecondOpenCase{"ThroughDotSegments", "db/./../db/cat.zov", "", false, false, 2},
                    SecondOpenCase{"OtherLetterCaseIsAnotherDatabase", "db/Cat.zov", "", false, true, 3},
                    SecondOpenCase{"OtherKeyFieldReplacesTheWindow", "db/cat.zov", "Index", false, true, 2},
                    SecondOpenCase{"OtherKeyFieldKeepsAWindowThatRefuses", "db/cat.zov", "Index", true, false,
                                   2}),
    [](const testing::TestParamInfo<SecondOpenCase>& p) { return std::string(p.param.name); });

// Two open databases, "cat" then "other" (active), and how a lookup names one of them.
struct BringToTopCase {
  const char* name;
  std::string path;       // relative to the scratch folder
  const char* broughtUp;  // the window then active: "cat" or "other"
  bool found;
};

class BringDatabaseToTopTest : public MainFormOpenTest, public testing::WithParamInterface<BringToTopCase> {};

TEST_P(BringDatabaseToTopTest, TheWindowOfTheSameDefinitionFileComesToTheTop) {
  const BringToTopCase& c = GetParam();
  TMainZarnForm* form = Open();
  const auto [cat, other] = OpenCatThenOther(form);
  ASSERT_NE(cat, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(form->ActiveMDIChild(), other);

  EXPECT_EQ(form->BringDatabaseToTop(folder.Path() + "/" + c.path), c.found);
  ProcessEvents();
  EXPECT_EQ(form->ActiveMDIChild(), std::string(c.broughtUp) == "cat" ? cat : other);
  EXPECT_EQ(form->MDIChildCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BringDatabaseToTopTest,
    testing::Values(BringToTopCase{"TheOneBehind", "db/cat.zov", "cat", true},
                    BringToTopCase{"TheActiveOneStays", "db/other.zov", "other", true},
                    BringToTopCase{"ThroughALinkedFolder", "link/cat.zov", "cat", true},
                    BringToTopCase{"ThroughDotSegments", "db/./../db/cat.zov", "cat", true},
                    BringToTopCase{"OtherLetterCaseIsAnotherDatabase", "db/Cat.zov", "other", false},
                    BringToTopCase{"AnotherExtensionIsAnotherFile", "db/cat.dat", "other", false},
                    BringToTopCase{"NoneOpen", "db/missing.zov", "other", false}),
    [](const testing::TestParamInfo<BringToTopCase>& p) { return std::string(p.param.name); });

// The record list file named like the database decides the records shown, unless it is damaged.
struct ListFileCase {
  const char* name;
  std::vector<int32_t> records;  // written as a list file; empty: the bytes below
  const char* bytes;
  const char* caption;
};

class ListFileTest : public MainFormOpenTest, public testing::WithParamInterface<ListFileCase> {};

TEST_P(ListFileTest, AListFileBesideTheDatabaseRestrictsTheShownRecords) {
  const ListFileCase& c = GetParam();
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "cat", 25);
  if (!c.records.empty()) {
    TInt32List records;
    for (int32_t r : c.records) records.Add(r);
    WriteBinListFile(base + ".bls", "cat", "kept", "", records, nullptr);
  } else {
    std::ofstream(base + ".bls", std::ios::binary) << c.bytes;
  }
  TMainZarnForm* form = Open();
  TMDIChild* child = form->CreateMDIChild(base + ".zov");
  ASSERT_NE(child, nullptr);
  ProcessEvents();
  EXPECT_EQ(child->Caption(), c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListFileTest,
    testing::Values(ListFileCase{"ThreeRecords", {7, 3, 12}, "", "cat [1 out of 3(subset)]"},
                    ListFileCase{"DamagedFile", {}, "\x01\x02garbage", "cat [1 out of 25(all)]"},
                    ListFileCase{"EmptyFile", {}, "", "cat [1 out of 25(all)]"},
                    ListFileCase{"RecordBeyondTheDatabase", {3, 99}, "", "cat [1 out of 25(all)]"}),
    [](const testing::TestParamInfo<ListFileCase>& p) { return std::string(p.param.name); });

TEST_F(MainFormOpenTest, TheOnlyDatabaseUnderTheProgramFolderOpensAtStartNoneWhenThereAreTwo) {
  const std::string program = folder.Path() + "/program";
  fs::create_directories(program + "/samples/deep");
  MakeFixtureDatabase(program + "/samples/deep", "only", 3);
  // An old start-up link is removed.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  ASSERT_NE(config, nullptr);
  const std::string link = std::string(config) + "/autostart/ZarnProgramLink.desktop";
  fs::create_directories(fs::path(link).parent_path());
  std::ofstream(link) << "[Desktop Entry]\n";
  TMainZarnForm* form = Open();
  const AnsiString current = GetCurrentDir();
  form->OpenFirstDatabase({}, program);
  ProcessEvents();
  ASSERT_EQ(form->MDIChildCount(), 1);
  EXPECT_EQ(form->ActiveMDIChild()->Caption(), "only [1 out of 3(all)]");
  EXPECT_EQ(GetCurrentDir(), current);
  EXPECT_FALSE(fs::exists(link));
  // Top-level menus without a visible entry are hidden.
  EXPECT_FALSE(form->ASearch->Visible());
  EXPECT_TRUE(form->File1->Visible());
  Exit(form);

  MakeFixtureDatabase(program, "second", 3);
  form = Open();
  form->OpenFirstDatabase({}, program);
  ProcessEvents();
  EXPECT_EQ(form->MDIChildCount(), 0);
  // Arguments name the database instead; the automation switch names none.
  form->OpenFirstDatabase({"-EMBEDDING"}, program);
  EXPECT_EQ(form->MDIChildCount(), 0);
  form->OpenFirstDatabase({program + "/second.zov"}, program);
  ProcessEvents();
  EXPECT_EQ(form->MDIChildCount(), 1);
}

TEST_F(MainFormOpenTest, FileNewCreatesADatabaseAndRefusesTheFileOfAnOpenOne) {
  RegisterContentDialog();
  const AnsiString open = MakeFixtureDatabase(folder.Path(), "open", 3);
  TMainZarnForm* form = Open();
  ASSERT_NE(form->CreateMDIChild(open + ".zov"), nullptr);
  ProcessEvents();
  std::vector<AnsiString> titles;
  std::vector<AnsiString> answers = {open + ".zov", folder.Path() + "/fresh.zov"};
  size_t asked = 0;
  TCommonDialog::SetExecuteHook([&](TCommonDialog* dialog) {
    auto* files = static_cast<TOpenDialog*>(dialog);
    titles.push_back(files->Title() + " " + files->Filter());
    if (asked == answers.size()) return false;
    files->SetFileName(answers[asked++]);
    return true;
  });
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  // The field dialog is confirmed as it comes: the default fields.
  OnNextModal([](TForm* fields) { ClickModalButton(fields, mrOk); });
  PickMenuItem(form->FileNewItem);
  ProcessEvents();
  EXPECT_EQ(text, "Database " + open + ".zov already opened!");
  EXPECT_EQ(titles, (std::vector<AnsiString>{"New Zarn (*.zov)|*.zov", "New Zarn (*.zov)|*.zov"}));
  ASSERT_EQ(form->MDIChildCount(), 2);
  auto* fresh = dynamic_cast<TMDIChild*>(form->ActiveMDIChild());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Caption(), "fresh [0 out of 0(all)]");
  EXPECT_TRUE(fs::exists(folder.Path() + "/fresh.zov"));
  EXPECT_EQ(ProgramOptions().CurrentDatabaseFolder, folder.Path() + "/");
  EXPECT_TRUE(GrabToPng(form, ScreenshotPath("zarn_file_new.png")));
}

TEST_F(MainFormOpenTest, FileOpenShowsTheFirstRecordOfTheChosenDatabase) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "catalogue", 12);
  TMainZarnForm* form = Open();
  TCommonDialog::SetExecuteHook([&](TCommonDialog* dialog) {
    auto* open = static_cast<TOpenDialog*>(dialog);
    EXPECT_EQ(open->Title(), "Open");
    open->SetFileName(base + ".zov");
    open->SetFilterIndex(1);
    return true;
  });
  PickMenuItem(form->FileOpenItem);
  ProcessEvents();
  ASSERT_EQ(form->MDIChildCount(), 1);
  EXPECT_EQ(form->ActiveMDIChild()->Caption(), "catalogue [1 out of 12(all)]");
  EXPECT_EQ(ProgramOptions().CurrentDatabaseFolder, folder.Path() + "/");
  EXPECT_TRUE(GrabToPng(form, ScreenshotPath("zarn_file_open.png")));
  // File > Close closes the active window.
  PickMenuItem(form->FileCloseItem);
  ProcessEvents();
  EXPECT_EQ(form->MDIChildCount(), 0);
}

// Closing the program writes the bookmark file of every open database.
TEST_F(MainFormOpenTest, TheProgramsCloseKeepsTheMarksOfTheOpenDatabases) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "marked", 12);
  TMainZarnForm* form = Open();
  TCommonDialog::SetExecuteHook([&](TCommonDialog* dialog) {
    static_cast<TOpenDialog*>(dialog)->SetFileName(base + ".zov");
    return true;
  });
  PickMenuItem(form->FileOpenItem);
  ProcessEvents();
  auto* child = dynamic_cast<TMDIChild*>(form->ActiveMDIChild());
  ASSERT_NE(child, nullptr);
  child->DBNavigator()->SetBookmark(7, true);
  TCloseAction action = caNone;
  form->FormClose(form, action);
  const auto data = ReadBookmarkFile(BookmarkFileName(base), 12);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Marks, (std::vector<uint8_t>{0x40, 0, 0, 0}));
}

// The program's close drops an unsaved edit without a question (the test fails on any box); a
// window that refuses, as one whose comparison runs does, keeps the program open and the others
// close on their own again.
TEST_F(MainFormOpenTest, TheProgramsCloseDropsAnUnsavedEditWithoutAQuestion) {
  MakeFixtureDatabase(folder.Path(), "edited", 3);
  MakeFixtureDatabase(folder.Path(), "busy", 3);
  TMainZarnForm* form = Open();
  TMDIChild* edited = form->CreateMDIChild(folder.Path() + "/edited.zov");
  TMDIChild* busy = form->CreateMDIChild(folder.Path() + "/busy.zov");
  ASSERT_NE(edited, nullptr);
  ASSERT_NE(busy, nullptr);
  ProcessEvents();
  edited->Manager()->FIsUpdateEnabled = false;
  edited->WriteModified(true);
  busy->SetGlobalClose(2);
  EXPECT_FALSE(form->CloseQuery());
  EXPECT_EQ(edited->GlobalClose(), 0);
  EXPECT_EQ(busy->GlobalClose(), 2);
  busy->SetGlobalClose(0);
  EXPECT_TRUE(form->CloseQuery());
  EXPECT_EQ(edited->GlobalClose(), 1);
  EXPECT_TRUE(edited->Modified());
}

TEST_F(MainFormOpenTest, TheRecentEntriesFollowOpeningClosingAndVanishedFiles) {
  std::vector<AnsiString> bases;
  for (int i = 0; i < 11; ++i)
    bases.push_back(MakeFixtureDatabase(folder.Path(), "db" + std::to_string(i), 1));
  {
    // The stored list names db0 twice and a file that is gone.
    TRegIniFile ini(ShellKey);
    ini.WriteString("OPENED_DOCUMENTV3", "File1", bases[0] + ".zov");
    ini.WriteString("OPENED_DOCUMENTV3", "File2", folder.Path() + "/gone.zov");
    ini.WriteString("OPENED_DOCUMENTV3", "File3", bases[1] + ".zov");
    ini.WriteString("OPENED_DOCUMENTV3", "File4", bases[0] + ".zov");
    ini.WriteString("OPENED_DOCUMENTV3", "File5", bases[2] + ".zov");
  }
  TMainZarnForm* form = Open();
  EXPECT_EQ(RecentCaptions(form),
            (std::vector<AnsiString>{"&1 " + bases[0], "&2 " + bases[1], "&3 " + bases[2]}));
  EXPECT_TRUE(form->N6->Visible());

  // Opening removes the database's entry; the list keeps it on top.
  PickMenuItem(form->RecentItems[1]);
  ProcessEvents();
  ASSERT_EQ(form->MDIChildCount(), 1);
  EXPECT_EQ(RecentCaptions(form), (std::vector<AnsiString>{"&1 " + bases[0], "&2 " + bases[2]}));
  EXPECT_EQ(form->ShowedFileList()[0], bases[1] + ".zov");

  // A vanished file is reported and leaves the menu.
  fs::remove(bases[0] + ".zov");
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  PickMenuItem(form->RecentItems[0]);
  ProcessEvents();
  EXPECT_EQ(text, "Can not find file " + bases[0] + ".zov.");
  EXPECT_EQ(RecentCaptions(form), (std::vector<AnsiString>{"&2 " + bases[2]}));

  // Closing a window puts its database on top.
  form->ActiveMDIChild()->Close();
  ProcessEvents();
  EXPECT_EQ(RecentCaptions(form), (std::vector<AnsiString>{"&1 " + bases[1], "&2 " + bases[2]}));

  // With nine databases in the list, a tenth drops entry 9.
  for (int i = 1; i < 10; ++i) ASSERT_NE(form->CreateMDIChild(bases[i] + ".zov"), nullptr) << i;
  EXPECT_EQ(form->ShowedFileList()[8], bases[1] + ".zov");
  ASSERT_NE(form->CreateMDIChild(bases[10] + ".zov"), nullptr);
  EXPECT_EQ(form->ShowedFileList()[0], bases[10] + ".zov");
  EXPECT_EQ(form->ShowedFileList()[8], bases[2] + ".zov");
  EXPECT_TRUE(RecentCaptions(form).empty());
  EXPECT_FALSE(form->N6->Visible());
}

TEST_F(MainFormOpenTest, DroppedDatabasesOpenAndTheOtherFilesAreListedInOneMessage) {
  const AnsiString open = MakeFixtureDatabase(folder.Path(), "open", 2);
  fs::create_directories(folder.Path() + "/more");
  const AnsiString fresh = MakeFixtureDatabase(folder.Path() + "/more", "fresh", 2);
  const AnsiString sdf = folder.Path() + "/structures.sdf";
  std::ofstream(sdf) << "\n";
  TMainZarnForm* form = Open();
  TMDIChild* first = form->CreateMDIChild(open + ".zov");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(form->CreateMDIChild(folder.Path() + "/other.zov", "", true, false), nullptr);
  ProcessEvents();
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  DropFiles(form, {sdf, open + ".ZOV", fresh + ".zov"}, {100, 100});
  ProcessEvents();
  EXPECT_EQ(text, "Can not make Database Documents for next file(s):\n" + sdf + "\n" + open + ".ZOV\n");
  ASSERT_EQ(form->MDIChildCount(), 3);
  EXPECT_EQ(form->ActiveMDIChild()->Caption(), "fresh [1 out of 2(all)]");
  EXPECT_EQ(ProgramOptions().CurrentDatabaseFolder, folder.Path() + "/more/");
  // The open database came to the front on its way.
  EXPECT_EQ(form->MDIChildren(1), first);
}

}  // namespace

namespace {

// A database without its address cache is opened twice: the engine builds the cache, stops the
// first opening without a word and asks the main window for another, which shows the database.
TEST_F(MainFormOpenTest, ADatabaseWithoutItsAddressCacheOpensOnceTheCacheIsBuilt) {
  RegisterAddressCacheBuild();
  struct TForget {
    ~TForget() { SetBuildAddressCacheHook(nullptr); }
  } forget;
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "nocache", 5);
  std::filesystem::remove(base + ".adb");
  std::filesystem::remove(base + ".idx");
  TMainZarnForm* form = Open();
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  EXPECT_EQ(form->CreateMDIChild(base + ".zov"), nullptr);
  EXPECT_TRUE(std::filesystem::exists(base + ".adb"));
  gui_test::ProcessEvents();
  ASSERT_EQ(form->MDIChildCount(), 1);
  EXPECT_EQ(form->ActiveMDIChild()->Caption(), "nocache [1 out of 5(all)]");
  EXPECT_TRUE(boxes->Requests().empty());
}

}  // namespace
