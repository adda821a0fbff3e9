// The started program on a database of NCI records opened through File > Open: Search > Retrieve
// all brings every record back with the former set marked, Search > Sort... is refused while a
// search runs, View makes, edits and deletes tables and forms, and Ctrl+Down moves to the next
// record. With ZARN_SCREENSHOT_DIR set, the dialogs are saved as pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/tests/documentmenus.h"
#include "core/ui/sgsel.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "platform/gui/buttons.h"
#include "platform/gui/keys.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/threads.h"
#include "recordsets/ui/sortlist.h"
#include "schema/tableview.h"
#include "schema/ui/edittable.h"
#include "schema/viewform.h"

using namespace gui_test;

namespace {

// Record count of the fixture database. The tests mark records up to 12, jump to this number as
// the last record and compare whole-set counts with it, so a smaller value would put those marks
// out of range.
constexpr int32_t kRecords = 12;

// Each test opens a fresh database and drives the document window's menus and controls. Replies
// have to be queued before the action that needs them: the dialog or message box runs inside
// PickMenuItem, which returns only once it has been answered.
class ViewSearchMenuProgramTest : public DocumentMenusTest {
 protected:
  // The fixture database; Forms view forms in all, the first one copied under other names.
  TMDIChild* Open(int32_t Forms = 1) {
    const AnsiString base = MakeFixtureDatabase(folder.Path(), "compounds", kRecords);
    if (Forms > 1) {
      // The extra forms are written through a separate manager, which is destroyed at the end of
      // this block, before the window opens the same file.
      std::unique_ptr<TDBManager> db = OpenFixtureDatabase(base);
      // Counting starts at 2 because the fixture already has one form: Open(3) adds "Form 2" and
      // "Form 3".
      for (int32_t f = 2; f <= Forms; ++f) {
        TFormDescription copy;
        copy.Assign(*db->FDBFormContent->GetItem(0));
        copy.SetFormName("Form " + std::to_string(f));
        db->FDBFormContent->Add(&copy);
      }
      EXPECT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
    }
    return OpenThroughFileMenu(base + ".zov");
  }
  // The records of a subset made of Records through the marks and the set button.
  static void MakeSubset(TMDIChild& Child, std::initializer_list<int32_t> Records) {
    // Marks already present are not cleared here, so a caller that wants exactly Records has to
    // remove older marks first.
    for (int32_t r : Records) Child.SetRecordBookmark(r, true);
    Click(Child.SpeedMakeSet);
    ProcessEvents();
  }
  // Numbers are 1-based positions in the current set, not in the whole database, and come back in
  // ascending order.
  static std::vector<int32_t> Marked(TMDIChild& Child) {
    std::vector<int32_t> marked;
    for (int32_t k = 1; k <= Child.ENumerator()->Count(); ++k)
      if (Child.DBNavigator()->GetBookmark(k)) marked.push_back(k);
    return marked;
  }
  // The table editing dialog names its table Name and is confirmed.
  static void AnswerTableEditor(const AnsiString& Name, const std::string& ShotName, bool* Shown) {
    // The lambda runs after this function has returned, so both strings are captured by copy. Only
    // the pointer Shown is copied; the caller's flag must still exist when the dialog opens.
    OnNextModal([=](TForm* Form) {
      auto* editor = dynamic_cast<TFormEditTable*>(Form);
      // A failed ASSERT leaves only this lambda, not the test, so callers check the flag as well.
      ASSERT_NE(editor, nullptr) << Form->Caption();
      *Shown = true;
      editor->EditName->SetText(Name);
      ProcessEvents();
      if (!ShotName.empty()) Shot(ShotName);
      Click(editor->BitOK);
    });
  }
};

TEST_F(ViewSearchMenuProgramTest, RetrieveAllMarksTheFormerSetAndAsksOnlyOverMarks) {
  TMDIChild* child = Open();
  ASSERT_NE(child, nullptr);
  MakeSubset(*child, {5, 9, 12});
  ASSERT_EQ(child->ENumerator()->Count(), 3);
  ASSERT_TRUE(EnabledWhenOpened(child->Search1, "Retrieveall1"));
  PickMenuItem(Item(child->Search1, "Retrieveall1"));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(child->ENumerator()->Count(), kRecords);
  // The former set comes back as marks in whole-database numbering: positions 1, 2 and 3 of the
  // subset are records 5, 9 and 12.
  EXPECT_EQ(Marked(*child), (std::vector<int32_t>{5, 9, 12}));
  EXPECT_FALSE(EnabledWhenOpened(child->Search1, "Retrieveall1"));
  EXPECT_NE(Story().find("all entries were retrieved to current set"), std::string::npos);

  // Over marks it asks; No leaves the set.
  for (int32_t r : {5, 9, 12}) child->SetRecordBookmark(r, false);
  // The marks left by the first retrieval are removed above, otherwise records 5, 9 and 12 would
  // join 2 and 4 in the new set.
  MakeSubset(*child, {2, 4});
  // This is position 1 of the two-record set. One mark is enough to bring up the question that the
  // unmarked set above did not raise.
  child->SetRecordBookmark(1, true);
  boxes->Answer(mrNo);
  PickMenuItem(Item(child->Search1, "Retrieveall1"));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0],
            "All previous bookmarks and sorting data will be removed during this operation. Continue?");
  EXPECT_EQ(child->ENumerator()->Count(), 2);
  EXPECT_EQ(Marked(*child), std::vector<int32_t>{1});
  boxes->Answer(mrYes);
  PickMenuItem(Item(child->Search1, "Retrieveall1"));
  EXPECT_EQ(child->ENumerator()->Count(), kRecords);
  // The mark set on position 1 is gone; what is marked now comes from the former set alone.
  EXPECT_EQ(Marked(*child), (std::vector<int32_t>{2, 4}));
}

TEST_F(ViewSearchMenuProgramTest, SortIsRefusedWhileASearchRunsAndOtherwiseRunsWithTheSwitchOff) {
  TMDIChild* child = Open();
  ASSERT_NE(child, nullptr);
  // Setting the flag by hand imitates a running search without starting one.
  child->SetSearchExecuted(true);
  EXPECT_FALSE(EnabledWhenOpened(child->Search1, "Sort1"));
  // The handler is called directly because the disabled item cannot be picked; this shows that the
  // handler refuses on its own too.
  child->Sort1Click(Item(child->Search1, "Sort1"));
  ASSERT_EQ(Boxes().size(), 1u);
  // rfind from position 0 gives 0 only when the text begins with "Command ", so the rest of the
  // message stays free.
  EXPECT_EQ(Boxes()[0].rfind("Command ", 0), 0u) << Boxes()[0];
  EXPECT_EQ(child->FThreadSort, nullptr);
  child->SetSearchExecuted(false);

  bool shown = false;
  OnNextModal([&shown](TForm* Form) {
    auto* dialog = dynamic_cast<TSortList*>(Form);
    ASSERT_NE(dialog, nullptr) << Form->Caption();
    // The flag also records the caption, so the check after the pick fails for a missing dialog
    // and for a wrong title alike.
    shown = dialog->Caption() == "Sort database";
    for (int32_t i = 0; i < dialog->ListDatabase->Items().Count(); ++i)
      if (dialog->ListDatabase->Items().Strings(i) == "SMILES") dialog->ListDatabase->SetItemIndex(i);
    // The list's click handler is called by hand after the selection and before the field is
    // added.
    dialog->ListDatabaseClick(dialog->ListDatabase);
    dialog->SpeedAddClick(dialog->SpeedAdd);
    ProcessEvents();
    Shot("viewsearch_1_sort.png");
    ClickModalButton(Form, mrOk);
  });
  ASSERT_TRUE(EnabledWhenOpened(child->Search1, "Sort1"));
  PickMenuItem(Item(child->Search1, "Sort1"));
  EXPECT_TRUE(shown);
  EXPECT_FALSE(child->rxSwitchUpdate->StateOn());
  // The sort runs in its own thread, so the test waits for it, but for at most 120 seconds in case
  // it never ends.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (child->FThreadSort != nullptr && std::chrono::steady_clock::now() < deadline) {
    // Calls the thread hands to the main thread are run here; without this the sort could wait for
    // them until the deadline.
    CheckSynchronize(10);
    ProcessEvents();
  }
  EXPECT_EQ(child->FThreadSort, nullptr);
  EXPECT_TRUE(child->ENumerator()->IsSorted());
  // The refusal from the first part is still in the list of boxes, hence the last one is compared.
  EXPECT_EQ(Boxes().back(), "Database compounds has been sorted successfully.");
}

TEST_F(ViewSearchMenuProgramTest, TablesAreMadeEditedAndDeletedAndTheComboFollows) {
  TMDIChild* child = Open();
  ASSERT_NE(child, nullptr);
  // Kept for later, when this table is selected again by hand and then deleted.
  const AnsiString first = child->ViewTable()->TableName();
  bool shown = false;
  AnswerTableEditor("Second", "viewsearch_2_new_table.png", &shown);
  PickMenuItem(Item(child->View1, "Newtable1"));
  ASSERT_TRUE(shown);
  EXPECT_EQ(child->ComboTable->Items().Count(), 2);
  EXPECT_EQ(child->ComboTable->ItemIndex(), 1);
  EXPECT_EQ(child->ViewTable()->TableName(), "Second");

  // Reset so that the earlier dialog cannot pass for this one.
  shown = false;
  AnswerTableEditor("Second edited", "viewsearch_3_edit_table.png", &shown);
  PickMenuItem(Item(child->View1, "Edittable1"));
  ASSERT_TRUE(shown);
  // Editing renames the table in place: the index stays 1 and the count does not grow.
  EXPECT_EQ(child->ComboTable->ItemIndex(), 1);
  EXPECT_EQ(child->ComboTable->Text(), "Second edited");
  EXPECT_EQ(child->ViewTable()->TableName(), "Second edited");

  shown = false;
  AnswerTableEditor("Third", "", &shown);
  PickMenuItem(Item(child->View1, "Newtable1"));
  ASSERT_EQ(child->ComboTable->Items().Count(), 3);

  // Deleting the last of three selects the new last one.
  boxes->Answer(mrYes);
  PickMenuItem(Item(child->View1, "Deletetable1"));
  ASSERT_EQ(child->ComboTable->Items().Count(), 2);
  EXPECT_EQ(child->ComboTable->ItemIndex(), 1);
  EXPECT_EQ(child->ViewTable()->TableName(), "Second edited");

  // Deleting the first selects the new first one.
  AnswerTableEditor("Third", "", &shown);
  PickMenuItem(Item(child->View1, "Newtable1"));
  child->ComboTable->SetItemIndex(0);
  // The change handler is called explicitly after the index is set; the assertion below makes sure
  // the view really switched before the deletion.
  child->ComboTableChange(child->ComboTable);
  ASSERT_EQ(child->ViewTable()->TableName(), first);
  boxes->Answer(mrYes);
  PickMenuItem(Item(child->View1, "Deletetable1"));
  EXPECT_EQ(child->ComboTable->ItemIndex(), 0);
  EXPECT_EQ(child->ViewTable()->TableName(), "Second edited");

  // The last one left stays.
  boxes->Answer(mrYes);
  PickMenuItem(Item(child->View1, "Deletetable1"));
  ASSERT_EQ(child->ComboTable->Items().Count(), 1);
  EXPECT_FALSE(EnabledWhenOpened(child->View1, "Deletetable1"));
  EXPECT_TRUE(EnabledWhenOpened(child->View1, "Edittable1"));
  // The rule holds below the menu too: the manager itself refuses to delete the only table.
  EXPECT_FALSE(child->Manager()->DeleteTable(child->ViewTable()->TableName()));
  EXPECT_EQ(child->Manager()->FDBTableContent->Count(), 1);
}

TEST_F(ViewSearchMenuProgramTest, FormsAreDeletedAsTablesAreAndMadeWithTheirEditor) {
  TMDIChild* child = Open(3);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(EnabledWhenOpened(child->View1, "Newform1"));
  EXPECT_TRUE(EnabledWhenOpened(child->View1, "Editform1"));
  ASSERT_EQ(child->ComboForm->Items().Count(), 3);
  // Only the copies get known names, so the fixture's own form name is read from the combo.
  const AnsiString first = child->ComboForm->Items().Strings(0);

  child->ComboForm->SetItemIndex(2);
  child->ComboFormChange(child->ComboForm);
  ASSERT_EQ(child->ViewForm()->FormName(), "Form 3");
  ASSERT_TRUE(EnabledWhenOpened(child->View1, "Deleteform1"));
  boxes->Answer(mrYes);
  PickMenuItem(Item(child->View1, "Deleteform1"));
  ASSERT_EQ(child->ComboForm->Items().Count(), 2);
  // With index 2 deleted, the selection falls back to index 1, the new last form.
  EXPECT_EQ(child->ComboForm->ItemIndex(), 1);
  EXPECT_EQ(child->ViewForm()->FormName(), "Form 2");
  EXPECT_GT(child->FormPages->PageCount(), 0);

  child->ComboForm->SetItemIndex(0);
  child->ComboFormChange(child->ComboForm);
  ASSERT_EQ(child->ViewForm()->FormName(), first);
  boxes->Answer(mrYes);
  PickMenuItem(Item(child->View1, "Deleteform1"));
  EXPECT_EQ(child->ComboForm->ItemIndex(), 0);
  EXPECT_EQ(child->ViewForm()->FormName(), "Form 2");
  EXPECT_FALSE(EnabledWhenOpened(child->View1, "Deleteform1"));
  // As with tables, the manager keeps the last form even when asked directly.
  EXPECT_FALSE(child->Manager()->DeleteForm("Form 2"));
  EXPECT_EQ(child->Manager()->FDBFormContent->Count(), 1);
  Shot("viewsearch_4_forms.png");
}

TEST_F(ViewSearchMenuProgramTest, CtrlDownMovesToTheNextRecordAndStaysOnTheLast) {
  TMDIChild* child = Open();
  ASSERT_NE(child, nullptr);
  TZOVNavigator* navigator = child->DBNavigator();
  ASSERT_EQ(navigator->CurrentRecord(), 1);
  // The keys are sent to the data grid, so it is given the focus first.
  child->GridData->SetFocus();
  PressKey(child->GridData, VK_DOWN, {ssCtrl});
  ProcessEvents();
  EXPECT_EQ(navigator->CurrentRecord(), 2);
  PressKey(child->GridData, VK_UP, {ssCtrl});
  ProcessEvents();
  EXPECT_EQ(navigator->CurrentRecord(), 1);
  navigator->Clickulator(kRecords);
  ProcessEvents();
  ASSERT_EQ(navigator->CurrentRecord(), kRecords);
  // On record 12 the key neither wraps to record 1 nor moves past the end.
  PressKey(child->GridData, VK_DOWN, {ssCtrl});
  ProcessEvents();
  EXPECT_EQ(navigator->CurrentRecord(), kRecords);
}

}  // namespace
