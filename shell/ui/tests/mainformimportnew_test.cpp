// File > Import to a new DB as the user goes through it: the source file is chosen, a database of
// the same name beside it is overwritten only after Yes (and then only its own files go), No and
// Cancel leave everything as it was, a name that is open asks again, and every record of the
// source is appended whatever the duplicates option says.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/programoptions.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/dialogs.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "printing/dbprintforms.h"
#include "schema/dbcontent.h"
#include "schema/ui/fullcontent.h"
#include "shell/ui/mainform.h"
#include "shell/ui/tests/mainformfixture.h"
#include "transfer/ui/tests/importwindow.h"

using namespace gui_test;

namespace {

namespace fs = std::filesystem;

// What a scripted file dialog was shown with.
struct ShownDialog {
  AnsiString Title, Filter, InitialDir;
  TOpenOptions Options = 0;
};

class ImportNewDatabaseTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // What the program registers at start-up for a new database: its field list and print forms.
    RegisterContentDialog();
    RegisterPrintForms();
    ProgramOptions().ImportLogFileName = folder.Name("import.log");
    ProgramOptions().CurrentDatabaseFolder = folder.Path() + "/";
    // Records 1 and 2 of the NCI sample, then record 1 again.
    source = folder.Write("nci.sdf", NCISDRecord(1) + NCISDRecord(2) + NCISDRecord(1));
    TCommonDialog::SetExecuteHook([this](TCommonDialog* dialog) {
      auto* files = static_cast<TOpenDialog*>(dialog);
      shown.push_back({files->Title(), files->Filter(), files->InitialDir(), files->Options()});
      if (answers.empty()) return false;
      files->SetFileName(answers.front().first);
      files->SetFilterIndex(answers.front().second);
      answers.erase(answers.begin());
      return true;
    });
  }
  void TearDown() override {
    TCommonDialog::SetExecuteHook(nullptr);
    for (int32_t i = Application->ComponentCount() - 1; i >= 0; --i)
      if (auto* results = dynamic_cast<TFormTextEdit*>(Application->Components(i))) delete results;
    MainFormTest::TearDown();
  }
  // The file dialogs' answers in turn (file name, filter entry); Cancel once they are used up.
  void Choose(const AnsiString& FileName, int32_t Filter = 1) { answers.emplace_back(FileName, Filter); }
  std::vector<std::string> Questions() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : boxes->Requests()) texts.push_back(request.Text);
    return texts;
  }
  // Every file of the scratch folder with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
      if (entry.is_regular_file())
        files[entry.path().filename().string()] = ImportFileText(entry.path().string());
    return files;
  }
  TMDIChild* Active(TMainZarnForm* form) const { return dynamic_cast<TMDIChild*>(form->ActiveMDIChild()); }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  AnsiString source;
  std::vector<std::pair<AnsiString, int32_t>> answers;
  std::vector<ShownDialog> shown;
};

TEST_F(ImportNewDatabaseTest, TheSourceFillsANewDatabaseOfItsNameWithEveryRecordAppended) {
  TMainZarnForm* form = Open();
  EXPECT_TRUE(form->ImporttoanewDB1->Enabled());
  ProgramOptions().ImportDouplicated = 3;
  Choose(source);
  form->ImporttoanewDB1Click(form->ImporttoanewDB1);
  ProcessEvents();

  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Title, "Open");
  EXPECT_EQ(shown[0].Filter, "SD file (*.sdf)|*.sdf|RD file (*.rdf)|*.rdf|MS Excel (*.xlsx)|*.xlsx");
  EXPECT_EQ(shown[0].Options, TOpenOptions{ofHideReadOnly | ofFileMustExist});
  EXPECT_EQ(shown[0].InitialDir, folder.Path() + "/");
  EXPECT_TRUE(Questions().empty());
  TMDIChild* child = Active(form);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(SameFileName(child->Manager()->FullName(), folder.Name("nci.zov")));
  // The duplicate of record 1 is appended although the option says skip, and the option stays.
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 3);
  EXPECT_EQ(ProgramOptions().ImportDouplicated, 3);
  EXPECT_GE(child->Manager()->FDBContent->FindField("SMILES", -1), 0);
}

TEST_F(ImportNewDatabaseTest, TheRDEntryImportsAnRDFile) {
  const std::string text = "$RDFILE 1\n$DATM 12/19/2026 10:00:00\n$MFMT\n" + NCISampleRecord(4).Molfile +
                           "$DTYPE ROOT:SMILES\n$DATUM " + NCISampleRecord(4).Item("SMILES") + "\n";
  const AnsiString rd = folder.Write("four.rdf", text);
  TMainZarnForm* form = Open();
  Choose(rd, 2);
  form->ImporttoanewDB1Click(form->ImporttoanewDB1);
  ProcessEvents();
  TMDIChild* child = Active(form);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(SameFileName(child->Manager()->FullName(), folder.Name("four.zov")));
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 1);
}

TEST_F(ImportNewDatabaseTest, CancellingTheFileDialogDoesNothing) {
  ProgramOptions().CurrentDatabaseFolder.clear();
  TMainZarnForm* form = Open();
  const auto before = Files();
  form->ImporttoanewDB1Click(form->ImporttoanewDB1);
  ProcessEvents();
  ASSERT_EQ(shown.size(), 1u);
  // Without a last database folder the dialog starts beside the program.
  EXPECT_EQ(shown[0].InitialDir, ProgramFolder());
  EXPECT_EQ(form->MDIChildCount(), 0);
  EXPECT_EQ(Files(), before);
}

// The old database "nci" beside the source, with data files of every table, and what the user
// answers to the overwrite question and the name dialog that may follow.
struct OverwriteCase {
  const char* name;
  TModalResult answer;
  const char* otherName;  // the name dialog's answer after No; nullptr: Cancel
};

class OverwriteTest : public ImportNewDatabaseTest, public testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTest, OnlyYesDeletesTheOldDatabasesOwnFiles) {
  const OverwriteCase& c = GetParam();
  MakeFixtureDatabase(folder.Path(), "nci", 3);
  // Data files of the sub-tables and more numbered files, some numbers left out; the files of
  // other names stay in every case.
  for (const char* name : {"nci.adb", "nci.001", "nci.065", "nci_1.000", "nci_2.001", "nci_3.065", "nci2.000",
                           "nci_4.000", "nci.txt", "nci.000.bak", "nci_1.dbp"})
    folder.Write(name, name);
  const std::vector<std::string> deleted = {"nci.adb",   "nci.001",   "nci.065",
                                            "nci_1.000", "nci_2.001", "nci_3.065", "nci_1.dbp"};
  const std::vector<std::string> kept = {"nci2.000", "nci_4.000", "nci.txt", "nci.000.bak"};
  const auto before = Files();
  TMainZarnForm* form = Open();
  Choose(source);
  if (c.otherName) Choose(folder.Name(c.otherName));
  boxes->Answer(c.answer);
  form->ImporttoanewDB1Click(form->ImporttoanewDB1);
  ProcessEvents();

  EXPECT_EQ(Questions(), std::vector<std::string>{"The database " + folder.Name("nci.zov") +
                                                  " already exists. Overwrite?"});
  EXPECT_EQ(boxes->Requests()[0].DlgType, mtWarning);
  const auto after = Files();
  for (const std::string& name : kept) EXPECT_EQ(after.count(name), 1u) << name;
  TMDIChild* child = Active(form);
  if (c.answer == mrYes) {
    for (const std::string& name : deleted) EXPECT_EQ(after.count(name), 0u) << name;
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(SameFileName(child->Manager()->FullName(), folder.Name("nci.zov")));
    // The new database holds the source's records only.
    EXPECT_EQ(child->Manager()->NTotalPhysical(), 3);
    return;
  }
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].Title, "Please input a name for the database to create");
  EXPECT_EQ(shown[1].Filter, "Zarn (*.zov)|*.zov");
  EXPECT_EQ(shown[1].Options, TOpenOptions{ofPathMustExist});
  // The old database's files are as they were.
  for (const auto& [name, bytes] : before)
    EXPECT_EQ(after.count(name) ? after.at(name) : "<gone>", bytes) << name;
  if (!c.otherName) {
    EXPECT_EQ(form->MDIChildCount(), 0);
    EXPECT_EQ(after.size(), before.size());
    return;
  }
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(SameFileName(child->Manager()->FullName(), folder.Name(c.otherName)));
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverwriteTest,
                         testing::Values(OverwriteCase{"Yes", mrYes, nullptr},
                                         OverwriteCase{"NoThenCancel", mrNo, nullptr},
                                         OverwriteCase{"NoThenAnotherName", mrNo, "renamed.zov"}),
                         [](const testing::TestParamInfo<OverwriteCase>& p) {
                           return std::string(p.param.name);
                         });

// The source's database is open in a window; the user's answers to the question that follows,
// and to the name dialog after each Yes.
struct OpenTargetCase {
  const char* name;
  std::vector<TModalResult> questions;
  std::vector<const char*> names;  // relative to the scratch folder
  int32_t asked;
  const char* created;  // nullptr: none
};

class OpenTargetTest : public ImportNewDatabaseTest, public testing::WithParamInterface<OpenTargetCase> {};

TEST_P(OpenTargetTest, ANameThatIsOpenAsksAgain) {
  const OpenTargetCase& c = GetParam();
  MakeFixtureDatabase(folder.Path(), "nci", 2);
  MakeFixtureDatabase(folder.Path(), "second", 2);
  TMainZarnForm* form = Open();
  ASSERT_NE(form->CreateMDIChild(folder.Name("nci.zov")), nullptr);
  TMDIChild* second = form->CreateMDIChild(folder.Name("second.zov"));
  ASSERT_NE(second, nullptr);
  ProcessEvents();
  Choose(source);
  for (const char* name : c.names) Choose(folder.Name(name));
  for (TModalResult answer : c.questions) boxes->Answer(answer);
  form->ImporttoanewDB1Click(form->ImporttoanewDB1);
  ProcessEvents();

  const std::string question =
      "A database which name coincides with the name of the file to import is open. Would you like to save "
      "your "
      "new database with another name?";
  EXPECT_EQ(Questions(), std::vector<std::string>(c.asked, question));
  for (const TMessageBoxRequest& request : boxes->Requests()) EXPECT_EQ(request.DlgType, mtError);
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].Title, "New database");
    EXPECT_EQ(shown[i].Options, TOpenOptions{ofOverwritePrompt | ofPathMustExist});
  }
  if (!c.created) {
    EXPECT_EQ(form->MDIChildCount(), 2);
    for (const char* name : {"nci.zov", "second.zov"})
      EXPECT_EQ(form->FindOpenDatabase(folder.Name(name))->Manager()->NTotalPhysical(), 2) << name;
    EXPECT_FALSE(FileExists(folder.Name("third.zov")));
    return;
  }
  ASSERT_EQ(form->MDIChildCount(), 3);
  TMDIChild* child = Active(form);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(SameFileName(child->Manager()->FullName(), folder.Name(c.created)));
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenTargetTest,
    testing::Values(OpenTargetCase{"No", {mrNo}, {}, 1, nullptr},
                    OpenTargetCase{"YesThenCancel", {mrYes}, {}, 1, nullptr},
                    OpenTargetCase{"YesThenAnotherOpenNameThenNo", {mrYes, mrNo}, {"second.zov"}, 2, nullptr},
                    OpenTargetCase{"YesThenAnotherOpenNameThenAFreeOne",
                                   {mrYes, mrYes},
                                   {"second.zov", "third.zov"},
                                   2,
                                   "third.zov"}),
    [](const testing::TestParamInfo<OpenTargetCase>& p) { return std::string(p.param.name); });

}  // namespace
