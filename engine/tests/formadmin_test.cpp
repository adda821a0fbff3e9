// The view forms, table views and print forms of a database changed through their editors (doubles
// here that accept, rename or cancel), with scripted answers: what is refused and told, what is
// written and logged, and what a failed write leaves.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "engine/engineservices.h"
#include "engine/formeditors.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/msgbox.h"

namespace {

// Runs the database's edit, new and delete operations on a small saved database: view forms Main
// and Second, table views Grid and List, and print entries Card, Label and Sheet. A test first
// installs editor doubles with Accepting or Cancelling and queues box answers, then calls the
// operations on d.db. It then compares the results with what the doubles recorded, the lists in
// memory, the log and the definition file. The editors are shared by the whole process, so they
// are installed for each test and taken away in TearDown.
class FormAdminTest : public testing::Test {
 public:
  // The refusal cases prepare the database through these.
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  // Borrowed, not owned, and null until SetUp fills it. The print operations of d.db work on these
  // entries, so a test can preset them or read them here directly.
  TNamedForms* printForms = nullptr;

 protected:
  // The order matters: the lists are filled before the save, so the definition on disk holds every
  // starting entry, and the log is started last.
  void SetUp() override {
    printForms = UseNamedForms(d.db);
    d.db.FCreateDate = 46000.5;
    for (const char* name : {"Main", "Second"}) {
      TFormDescription form;
      form.SetFormName(name);
      d.db.FDBFormContent->Add(&form);
    }
    for (const char* name : {"Grid", "List"}) {
      TTableDescription table;
      table.SetTableName(name);
      d.db.FDBTableContent->Add(&table);
    }
    // Sheet stands in both lists. Names gives the entries and their positions, while Tables marks
    // which of them are print tables.
    printForms->Names = {"Card", "Label", "Sheet"};
    printForms->Tables = {"Sheet"};
    // A fatal failure here makes the test framework skip the test body, so no case runs without a
    // definition on disk to compare with.
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    StoryInitialize(logFolder.Name("PSTORY.TXT"));
  }
  // The editor doubles capture this fixture. Left installed, they would point to a destroyed
  // object when the next test opens an editor.
  void TearDown() override {
    StoryFinalize();
    FormEditors() = {};
    RegisterPrintFormStore(nullptr);
  }

  // Editors that accept and give the edited or new form, table or print entry the name NewName
  // (empty: the name stays); each call is counted.
  void Accepting(const AnsiString& NewName = "") {
    // This is the shared set itself, so calling Accepting again switches the name for the
    // operations that follow. The counters are not reset and run on over several calls.
    auto& editors = FormEditors();
    editors.EditViewForm = [this, NewName](TObject*, TFullDBContent&, TFormDescription& form, TDBManager&) {
      ++opened;
      if (!NewName.empty()) form.SetFormName(NewName);
      return true;
    };
    editors.EditTableView = [this, NewName](TObject*, TFullDBContent&, TTableDescription& table) {
      ++opened;
      if (!NewName.empty()) table.SetTableName(NewName);
      return true;
    };
    // One double serves both print kinds, as the entry is known by its index in the store and not
    // by its type.
    editors.EditPrintForm =
        editors.EditPrintTable = [this, NewName](TObject*, TFullDBContent&, TPrintFormStore& store,
                                                 int32_t index, const TCheckNameExist& exists) {
          ++opened;
          // An edited entry passes an empty function, which is recorded as false and not called. A
          // new entry passes a real one, and asking it for Card gives true as long as Card is in
          // the list.
          nameTests.push_back(exists ? exists("Card") : false);
          // A cast to a reference throws if the store is of another type, so a wrong store fails
          // the test at once.
          auto& names = dynamic_cast<TNamedForms&>(store);
          if (NewName.empty()) return true;
          AnsiString& name = names.Names[static_cast<size_t>(index)];
          // Tables has to be changed before the entry itself, because name refers into Names and
          // still holds the old text here. With Sheet renamed to Rows, the loop finds Sheet in
          // Tables; after the assignment below it would look for Rows, find nothing, and the entry
          // would no longer be marked as a table.
          for (AnsiString& table : names.Tables)
            if (table == name) table = NewName;
          name = NewName;
          return true;
        };
  }
  // The doubles still count their calls, so a test can tell an editor that was opened and
  // cancelled from one that was never opened. They add nothing to nameTests.
  void Cancelling() {
    auto& editors = FormEditors();
    editors.EditViewForm = [this](TObject*, TFullDBContent&, TFormDescription&, TDBManager&) {
      ++opened;
      return false;
    };
    editors.EditTableView = [this](TObject*, TFullDBContent&, TTableDescription&) {
      ++opened;
      return false;
    };
    editors.EditPrintForm = editors.EditPrintTable = [this](TObject*, TFullDBContent&, TPrintFormStore&,
                                                            int32_t, const TCheckNameExist&) {
      ++opened;
      return false;
    };
  }

  // The whole file as bytes, so comparing two results shows a change anywhere in the definition
  // and not only in the names.
  std::string Definition() const { return ReadBytes(d.db.BaseName() + ".zov"); }
  std::vector<AnsiString> Texts() const {
    std::vector<AnsiString> texts;
    for (const auto& r : boxes->Requests()) texts.push_back(r.Text);
    return texts;
  }
  // The log is closed for the read and opened again afterwards, so operations that follow a call
  // can still write to it.
  std::string Log() {
    StoryClose();
    const std::string text = ScratchFolder::Read(logFolder.Name("PSTORY.TXT"));
    StoryOpen();
    return text;
  }
  // The lists as the definition on disk holds them.
  std::vector<std::string> StoredNames() const {
    // A second manager reads the definition file for itself, so changes that d.db holds only in
    // memory do not appear in the result.
    TDBManager reopened(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
    // The kind is put before each name, which keeps equal names in different lists apart, such as
    // "form Fresh" and "table Fresh".
    std::vector<std::string> names;
    for (int32_t i = 0; i < reopened.FDBFormContent->Count(); ++i)
      names.push_back("form " + reopened.FDBFormContent->GetItem(i)->FormName());
    for (int32_t i = 0; i < reopened.FDBTableContent->Count(); ++i)
      names.push_back("table " + reopened.FDBTableContent->GetItem(i)->TableName());
    for (int32_t i = 0; i < reopened.FDBPrintFormContent->Count(); ++i)
      names.push_back("print " + reopened.FDBPrintFormContent->FormName(i));
    return names;
  }

  // Members are built in the order of declaration and destroyed in reverse. This one needs boxes
  // to exist already, and standing before d it also outlives the database, so a box shown while d
  // is destroyed still reaches the double.
  TScopedMessageBoxPresenter scope{boxes};
  TTestDatabase d;
  ScratchFolder logFolder;
  // Counts editor calls of all four kinds, accepted and cancelled alike.
  int opened = 0;
  // One entry for each accepted print editor call, in call order; the view form and table view
  // doubles add none.
  std::vector<bool> nameTests;
};

// A refusal: the operation, its result, the one box shown and whether its text reaches the log.
struct RefusalCase {
  const char* name;
  // May be null when the starting database already fits the case.
  std::function<void(FormAdminTest&, TDBManager&)> prepare;
  std::function<int32_t(TDBManager&)> run;
  // An int32_t holds both kinds of answer: the bool of most operations, where a refusal is 0, and
  // the index from DeletePrintForm, where it is -1.
  int32_t result;
  // Compared with the whole box text, and also searched for in the log.
  const char* text;
  TMsgDlgType kind;
  bool logged;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FormAdminRefusalTest : public FormAdminTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(FormAdminRefusalTest, TellsAndChangesNothing) {
  const RefusalCase& c = GetParam();
  // The editors would accept and rename, so a refusal cannot be mistaken for a cancelled editor.
  Accepting("Renamed");
  // Runs before the counts are taken, because some preparations delete entries in memory. For
  // DeleteTheLastForm the count to keep is 1, while the file still holds both forms and has to
  // stay that way.
  if (c.prepare) c.prepare(*this, d.db);
  const std::string before = Definition();
  const int32_t forms = d.db.FDBFormContent->Count(), tables = d.db.FDBTableContent->Count(),
                prints = printForms->Count();
  EXPECT_EQ(c.run(d.db), c.result);
  // Fatal, because the next checks read element 0. The exact count also shows that a read-only
  // delete is refused without first asking whether to delete.
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, c.text);
  EXPECT_EQ(boxes->Requests()[0].DlgType, c.kind);
  // Checks both directions: a text marked as logged must be in the log, and a text not marked must
  // be absent.
  EXPECT_EQ(Log().find(c.text) != std::string::npos, c.logged);
  EXPECT_EQ(Definition(), before);
  EXPECT_EQ(d.db.FDBFormContent->Count(), forms);
  EXPECT_EQ(d.db.FDBTableContent->Count(), tables);
  EXPECT_EQ(printForms->Count(), prints);
}

// Index 1 is Second, so Main remains. The change is made in memory only and is not saved.
const auto kOneFormOnly = [](FormAdminTest&, TDBManager& db) { db.FDBFormContent->Delete(1); };
const auto kOneTableOnly = [](FormAdminTest&, TDBManager& db) { db.FDBTableContent->Delete(1); };
const auto kOnePrintEntryOnly = [](FormAdminTest& t, TDBManager&) { t.printForms->Names = {"Card"}; };
const auto kReadOnly = [](FormAdminTest&, TDBManager& db) { db.FIsReadOnly = true; };
const auto kAnswerNo = [](FormAdminTest& t, TDBManager&) { t.boxes->Answer(mrNo); };

// Errors about missing names and about the last entry are expected in the log, while read-only
// notices and declined questions are only shown. The names at the end become parts of the test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Refusals, FormAdminRefusalTest,
    testing::Values(
        RefusalCase{"EditMissingForm", nullptr, [](TDBManager& db) { return int32_t{db.EditForm("Nope")}; },
                    0, "Form Nope does not exist!", mtError, true},
        RefusalCase{"EditMissingTable", nullptr, [](TDBManager& db) { return int32_t{db.EditTable("Nope")}; },
                    0, "Table Nope does not exist!", mtError, true},
        RefusalCase{"EditMissingPrintForm", nullptr,
                    [](TDBManager& db) { return int32_t{db.EditPrintForm("Nope")}; }, 0,
                    "Form Nope does not exist!", mtError, true},
        RefusalCase{"DeleteMissingForm", nullptr,
                    [](TDBManager& db) { return int32_t{db.DeleteForm("Nope")}; }, 0,
                    "Form Nope does not exist!", mtError, true},
        RefusalCase{"DeleteMissingTable", nullptr,
                    [](TDBManager& db) { return int32_t{db.DeleteTable("Nope")}; }, 0,
                    "Table Nope does not exist!", mtError, true},
        RefusalCase{"DeleteMissingPrintForm", nullptr,
                    [](TDBManager& db) { return db.DeletePrintForm("Nope"); }, -1,
                    "Form Nope does not exist!", mtError, true},
        RefusalCase{"DeleteTheLastForm", kOneFormOnly,
                    [](TDBManager& db) { return int32_t{db.DeleteForm("Main")}; }, 0,
                    "Can not delete - at least one form has to present", mtInformation, true},
        RefusalCase{"DeleteTheLastTable", kOneTableOnly,
                    [](TDBManager& db) { return int32_t{db.DeleteTable("Grid")}; }, 0,
                    "Can not delete - at least one table has to present", mtInformation, true},
        RefusalCase{"DeleteTheLastPrintEntry", kOnePrintEntryOnly,
                    [](TDBManager& db) { return db.DeletePrintForm("Card"); }, -1,
                    "Can not delete - at least one form has to present", mtInformation, true},
        RefusalCase{"DeleteFormReadOnly", kReadOnly,
                    [](TDBManager& db) { return int32_t{db.DeleteForm("Main")}; }, 0,
                    "Can not delete form Main because of database chem is located at read-only device.",
                    mtInformation, false},
        RefusalCase{"DeleteTableReadOnly", kReadOnly,
                    [](TDBManager& db) { return int32_t{db.DeleteTable("Grid")}; }, 0,
                    "Can not delete table Grid because of database chem is located at read-only device.",
                    mtInformation, false},
        RefusalCase{"DeletePrintFormReadOnly", kReadOnly,
                    [](TDBManager& db) { return db.DeletePrintForm("Card"); }, -1,
                    "Can not delete form Card because of database chem is located at read-only device.",
                    mtInformation, false},
        RefusalCase{"DeleteFormAnsweredNo", kAnswerNo,
                    [](TDBManager& db) { return int32_t{db.DeleteForm("Second")}; }, 0,
                    "Form Second is about to be deleted. Delete it?", mtWarning, false},
        RefusalCase{"DeleteTableAnsweredNo", kAnswerNo,
                    [](TDBManager& db) { return int32_t{db.DeleteTable("List")}; }, 0,
                    "Table List is about to be deleted. Delete it?", mtWarning, false},
        RefusalCase{"DeletePrintFormAnsweredNo", kAnswerNo,
                    [](TDBManager& db) { return db.DeletePrintForm("Label"); }, -1,
                    "Form Label is about to be deleted. Delete it?", mtWarning, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Accepted edits in a read-only database: the view form or table keeps its change in memory, is not
// written, and the user is told; a print form is not told (nothing is written for it either).
TEST_F(FormAdminTest, ReadOnlyEditsStayInMemory) {
  Accepting("Renamed");
  d.db.FIsReadOnly = true;
  const std::string before = Definition();
  EXPECT_TRUE(d.db.EditForm("Main"));
  EXPECT_TRUE(d.db.EditTable("Grid"));
  EXPECT_TRUE(d.db.EditPrintForm("Sheet"));
  // The new form's name is returned even though nothing reaches the disk, unlike a failed write,
  // which returns an empty name.
  EXPECT_EQ(d.db.NewForm(), "Renamed");
  EXPECT_TRUE(d.db.EditPrintForm("Card"));
  // The texts carry the name the editor gave, not the one the operation was called with: editing
  // Main is reported as form Renamed.
  EXPECT_EQ(Texts(),
            (std::vector<AnsiString>{
                "Can not save form Renamed because of database chem is located at a read-only device",
                "Can not save table Renamed because of database chem is located at a read-only device",
                "Can not save form Renamed because of database chem is located at a read-only device",
                "Can not save form Renamed because of database chem is located at a read-only device"}));
  EXPECT_EQ(d.db.FDBFormContent->GetItem(0)->FormName(), "Renamed");
  // Main under its new name, Second, and the new form.
  EXPECT_EQ(d.db.FDBFormContent->Count(), 3);
  EXPECT_EQ(Definition(), before);
  const std::string log = Log();
  // An edit or a new form that was not written must not leave a line reporting success.
  EXPECT_EQ(log.find("content of form Main"), std::string::npos);
  EXPECT_EQ(log.find("new form"), std::string::npos);
}

// Every successful change is written with the definition and logged; the names reach the disk.
TEST_F(FormAdminTest, ChangesAreWrittenAndLogged) {
  // Without a name the doubles accept and leave the entries' names alone, so the edited ones can
  // be found under their old names further down.
  Accepting();
  EXPECT_TRUE(d.db.EditForm("Main"));
  EXPECT_TRUE(d.db.EditTable("Grid"));
  EXPECT_TRUE(d.db.EditPrintForm("Card"));
  // The same name is used for a view form and a table view, which do not clash because they are
  // kept in separate lists.
  Accepting("Fresh");
  EXPECT_EQ(d.db.NewForm(), "Fresh");
  EXPECT_EQ(d.db.NewTable(), "Fresh");
  Accepting("Report");
  EXPECT_EQ(d.db.NewPrintForm(), "Report");
  Accepting("Rows");
  EXPECT_EQ(d.db.NewPrintTable(), "Rows");
  // One answer for each of the three deletions below, since every one of them asks first.
  boxes->Answer(mrYes);
  boxes->Answer(mrYes);
  boxes->Answer(mrYes);
  EXPECT_TRUE(d.db.DeleteForm("second"));  // names are found without regard to case
  EXPECT_TRUE(d.db.DeleteTable("List"));
  // The list is Card, Label, Sheet, Report, Rows at this point, so the result is the index that
  // Sheet had before it was removed.
  EXPECT_EQ(d.db.DeletePrintForm("Sheet"), 2);  // the third entry
  // Three edits and four new entries; deleting opens no editor.
  EXPECT_EQ(opened, 7);
  // A new entry's editor can test names against the list; an edited one gets no test.
  EXPECT_EQ(nameTests, (std::vector<bool>{false, true, true}));
  // Print forms are put in drawing order, print tables are not.
  EXPECT_EQ(printForms->Sorted, (std::vector<AnsiString>{"Card"}));
  EXPECT_EQ(printForms->IsTable(printForms->FindForm("Rows")), true);

  const std::string log = Log();
  for (const char* line :
       {"content of form Main has been edited", "content of table Grid has been edited",
        "content of form Card has been edited", "new form Fresh has been created successfully",
        "new table Fresh has been created successfully", "new form Report has been created successfully",
        "new table Rows has been created successfully", "form Second has been deleted successfully",
        "table List has been deleted successfully", "form Sheet has been deleted successfully"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  // New entries come at the end of their list, and the remaining ones keep their order.
  EXPECT_EQ(StoredNames(),
            (std::vector<std::string>{"form Main", "form Fresh", "table Grid", "table Fresh", "print Card",
                                      "print Label", "print Report", "print Rows"}));
}

// A new print form or table whose editor was cancelled is not added; nothing is written.
TEST_F(FormAdminTest, CancelledEditorsChangeNothing) {
  Cancelling();
  const std::string before = Definition();
  EXPECT_FALSE(d.db.EditForm("Main"));
  EXPECT_FALSE(d.db.EditTable("Grid"));
  EXPECT_FALSE(d.db.EditPrintForm("Card"));
  // A cancelled new entry is answered with an empty name, which is how a caller tells it from a
  // created one.
  EXPECT_EQ(d.db.NewForm(), "");
  EXPECT_EQ(d.db.NewTable(), "");
  EXPECT_EQ(d.db.NewPrintForm(), "");
  EXPECT_EQ(d.db.NewPrintTable(), "");
  // Each of the seven calls did open its editor, so the unchanged state comes from the cancelling
  // and not from an earlier refusal.
  EXPECT_EQ(opened, 7);
  EXPECT_EQ(printForms->Count(), 3);
  // Cancelling is the user's own choice, so no box is shown for it.
  EXPECT_TRUE(boxes->Requests().empty());
  EXPECT_EQ(Definition(), before);
  // Without registered editors every operation answers as cancelled.
  FormEditors() = {};
  EXPECT_FALSE(d.db.EditForm("Main"));
  EXPECT_EQ(d.db.NewPrintTable(), "");
}

// Renaming the selected view form, table or print form keeps it selected under its new name, also
// when only the letter case changes; deleting the selected one leaves the selection's name.
TEST_F(FormAdminTest, TheSelectionFollowsARename) {
  // Selected in another letter case than the form's own name, so the rename below only follows if
  // the two are compared without regard to case.
  d.db.SetSelectedForm("main");
  d.db.SetSelectedTable("Grid");
  d.db.SetSelectedPrintForm("Card");
  Accepting("MAIN");
  EXPECT_TRUE(d.db.EditForm("Main"));
  EXPECT_EQ(d.db.FSelectedForm, "MAIN");
  Accepting("Columns");
  EXPECT_TRUE(d.db.EditTable("grid"));
  EXPECT_EQ(d.db.FSelectedTable, "Columns");
  // The editor still answers Columns, so Second becomes Columns while the selected form stays
  // MAIN.
  EXPECT_TRUE(d.db.EditForm("Second"));  // not the selected one
  EXPECT_EQ(d.db.FSelectedForm, "MAIN");
  Accepting("Badge");
  EXPECT_TRUE(d.db.EditPrintForm("Card"));
  EXPECT_EQ(d.db.FSelectedPrintForm, "Badge");
  boxes->Answer(mrYes);
  // The form list still holds Columns besides MAIN, so this is not refused as deleting the last
  // form.
  EXPECT_TRUE(d.db.DeleteForm("MAIN"));
  EXPECT_EQ(d.db.FSelectedForm, "MAIN");
}

// A write that fails: 4419 is shown and logged, the definition on disk stays the previous one, and
// the change stays in memory.
TEST_F(FormAdminTest, AFailedWriteKeepsThePreviousDefinition) {
  Accepting("Fresh");
  const std::string before = Definition();
  // The print forms are written as part of the definition, so a failure in their store also fails
  // the write after a change to a view form or a table view.
  printForms->FailWrite = true;
  boxes->Answer(mrYes);
  // False means not written, not unchanged: Second is already gone from the list in memory.
  EXPECT_FALSE(d.db.DeleteForm("Second"));
  boxes->Answer(mrYes);
  EXPECT_EQ(d.db.NewTable(), "");
  EXPECT_FALSE(d.db.EditForm("Main"));
  EXPECT_EQ(d.db.DeletePrintForm("Label"), -1);
  const AnsiString full =
      "Can not write data to hard disk - disk full? It is STRICTLY recommended to give disk space.";
  // Requests also holds the questions asked before deleting, so the warnings are picked out by
  // their text. Four operations fail, and each shows the warning once.
  int shown = 0;
  for (const auto& r : boxes->Requests())
    if (r.Text == full) {
      ++shown;
      EXPECT_EQ(r.DlgType, mtWarning);
    }
  EXPECT_EQ(shown, 4);
  EXPECT_NE(Log().find(full), std::string::npos);
  EXPECT_EQ(Definition(), before);
  // Second was deleted, which leaves only the former Main.
  EXPECT_EQ(d.db.FDBFormContent->Count(), 1);
  // Grid, List and the new Fresh, although NewTable returned an empty name.
  EXPECT_EQ(d.db.FDBTableContent->Count(), 3);
  // Card and Sheet, with Label removed although the call returned -1.
  EXPECT_EQ(printForms->Count(), 2);
}

}  // namespace
