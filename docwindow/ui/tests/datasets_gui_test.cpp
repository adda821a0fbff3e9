// The document window's datasets as a user works with them: the mark popup's ranges and steps,
// marks handed in by automation, named sets in the set combo and the database's stored-set file
// across closing and reopening, and the set-algebra dialog whose result becomes the set.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "docwindow/ui/tests/keyedwindow.h"
#include "engine/dbmanager.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/variant.h"
#include "recordsets/permlist.h"
#include "recordsets/ui/listmanager.h"
#include "recordsets/ui/setmanipulate.h"
#include "recordsets/ui/setname.h"

using namespace gui_test;
using namespace keyed_window_test;

namespace {

// Adds to the keyed window the steps a user takes with datasets: choosing one, reading the combo,
// saving through the dialog and cutting a subset. The helpers act on the window's own controls, so
// a window must be open before one is called. Record k of these databases has the key 100 + k in
// IDNumber, which is why record 2 shows up below as "102".
class DatasetsTest : public KeyedWindowTest {
 protected:
  // Chooses a dataset in the set combo as a user does.
  void Choose(const AnsiString& Name) {
    const int32_t i = child->ComboSetNames->Items().IndexOf(Name);
    // A failed ASSERT leaves this helper but not the calling test, so a test goes on with the set
    // it had before.
    ASSERT_GE(i, 0) << Name;
    child->ComboSetNames->SetItemIndex(i);
    // The index must be set first, because Select acts on the entry that is current at that
    // moment.
    child->ComboSetNames->Select();
    ProcessEvents();
  }
  std::vector<std::string> SetNames() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < child->ComboSetNames->Items().Count(); ++i)
      names.push_back(child->ComboSetNames->Items().Strings(i));
    return names;
  }
  // "Save the dataset" with the name typed and, when KeyField is given, stored under that field.
  void SaveThroughDialog(const AnsiString& Name, const AnsiString& KeyField) {
    // The handler is queued before the click because the dialog is modal: the click does not
    // return until the dialog has closed. Name and KeyField are captured by value, so the handler
    // does not depend on this call's arguments.
    OnNextModal([=](TForm* f) {
      auto* form = dynamic_cast<TFormSetName*>(f);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->Caption(), "Set name");
      EXPECT_EQ(form->LabelPrompt->Caption(), "Define name");
      form->EditName->SetText(Name);
      // An empty KeyField leaves the box unticked, so the set gets a name in the combo but no
      // entry in the stored-set file.
      form->CheckPermanent->SetChecked(!KeyField.empty());
      if (!KeyField.empty())
        form->ComboIDFields->SetItemIndex(form->ComboIDFields->Items().IndexOf(KeyField));
      Click(form->BitOK);
    });
    ASSERT_TRUE(child->SpeedSaveSet->Enabled());
    Click(child->SpeedSaveSet);
    ProcessEvents();
  }
  // Turns the given positions into the current set by marking them and pressing the button. Called
  // on the full set, position k is record k.
  void Subset(const std::vector<int32_t>& Records) {
    Mark(Records);
    Click(child->SpeedMakeSet);
    ProcessEvents();
  }
};

// One use of the mark popup: a database of Count records standing at Current, the marks before,
// the item picked and the marks expected afterwards. After is compared as a vector, so its numbers
// must be in ascending order.
struct PopupCase {
  const char* Name;
  int32_t Count;
  int32_t Current;
  std::vector<int32_t> Before;
  const char* Item;
  const char* Typed;  // the answer to "custom record...", nullptr: the box is cancelled
  std::vector<int32_t> After;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in failure messages
// instead of the bytes of the struct.
void PrintTo(const PopupCase& c, std::ostream* os) {
  *os << c.Name;
}

class MarkPopup : public DatasetsTest, public testing::WithParamInterface<PopupCase> {};

// Picks one popup item and compares the marks in two places, the navigator's list and the grid's
// cells. The current record is compared too, since marking must not move it.
TEST_P(MarkPopup, MarksTheRecordsItsItemNames) {
  const PopupCase& c = GetParam();
  OpenKeyed(c.Count);
  child->Navigator->Clickulator(c.Current);
  Mark(c.Before);
  // These are filled inside the modal handler and checked after the menu item has returned, so
  // they have to outlive the handler, which captures them by reference.
  AnsiString prompt, shown;
  if (std::string(c.Item) == "custom record...")
    OnNextModal([&](TForm* f) {
      prompt = f->Caption();
      shown = InputQueryEdit(f)->Text();
      // With no Typed text the box keeps its preset text and is closed with mrCancel, which tests
      // that the preset 12 is not applied on a cancel.
      if (c.Typed) InputQueryEdit(f)->SetText(c.Typed);
      ClickModalButton(f, c.Typed ? mrOk : mrCancel);
    });
  TMenuItem* item = PopupItem(child->PopupSelect, c.Item);
  ASSERT_NE(item, nullptr);
  PickMenuItem(item);
  ProcessEvents();
  EXPECT_EQ(Marked(), c.After);
  EXPECT_EQ(child->Navigator->BookmarkCount(), static_cast<int32_t>(c.After.size()));
  EXPECT_EQ(child->Navigator->CurrentRecord(), c.Current);
  // The visible rows' mark cells follow.
  std::vector<int32_t> visible;
  // The grid has cells for just the rows scrolled into view, so the expected marks are cut to that
  // window. With a first row of 1 and 20 data rows, marks 1 to 20 are kept and 21 is dropped.
  for (int32_t k : c.After)
    if (k >= child->TableRowStart() && k < child->TableRowStart() + Grid()->DataRowCount())
      visible.push_back(k);
  EXPECT_EQ(MarkCells(), visible);
  if (std::string(c.Item) == "custom record...") {
    EXPECT_EQ(prompt, "Set bookmark at each");
    EXPECT_EQ(shown, "12");
  }
}

// The step items replace earlier marks: "3 record" on ten records drops 1 and 2 and gives 3, 6, 9.
// The two "from current position" items add to them, so 8 survives beside 1 to 5. A custom step of
// 1, a letter or a cancel leaves the marks alone. The last argument makes the test names, which
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Items, MarkPopup,
    testing::Values(PopupCase{"EveryThirdOfTen", 10, 4, {1, 2}, "3 record", nullptr, {3, 6, 9}},
                    PopupCase{"EveryTenthOfTwentyFive", 25, 1, {}, "10  record", nullptr, {10, 20}},
                    PopupCase{"ToEndFrom40Of100KeepsEarlierMarks",
                              100,
                              40,
                              {5, 35},
                              "Select from current position to &end",
                              nullptr,
                              [] {
                                // The two earlier marks come first, then 40 to 100 with both ends
                                // included: 2 + 61 = 63 marks.
                                std::vector<int32_t> r{5, 35};
                                for (int32_t k = 40; k <= 100; ++k) r.push_back(k);
                                return r;
                              }()},
                    PopupCase{"ToStartFrom5",
                              10,
                              5,
                              {8},
                              "Select from current position to &start",
                              nullptr,
                              {1, 2, 3, 4, 5, 8}},
                    PopupCase{"CustomSeven", 20, 2, {1}, "custom record...", "7", {7, 14}},
                    PopupCase{"CustomOneChangesNothing", 10, 2, {1, 4}, "custom record...", "1", {1, 4}},
                    PopupCase{"CustomLetterChangesNothing", 10, 2, {1, 4}, "custom record...", "x", {1, 4}},
                    PopupCase{
                        "CustomCancelledChangesNothing", 30, 2, {1, 4}, "custom record...", nullptr, {1, 4}}),
    [](const testing::TestParamInfo<PopupCase>& p) { return std::string(p.param.Name); });

// Packs positions as automation hands them over: a byte array with four bytes a position, lowest
// byte first, so 5 as the second value becomes 05 00 00 00 at offsets 4 to 7. Bytes is given
// separately so that a case can have a length that is no multiple of four; it must be at least
// four times the number of values, or the loop writes past the array.
Variant Positions(const std::vector<int32_t>& Values, int32_t Bytes) {
  Variant array = VarArrayCreate({0, Bytes - 1}, varByte);
  // The pointer is valid just between the lock and the unlock, so the bytes are written before the
  // array is returned.
  auto* data = static_cast<uint8_t*>(VarArrayLock(array));
  for (size_t i = 0; i < Values.size(); ++i)
    for (int b = 0; b < 4; ++b)
      data[i * 4 + b] = static_cast<uint8_t>(static_cast<uint32_t>(Values[i]) >> (8 * b));
  VarArrayUnlock(array);
  return array;
}

struct VariantCase {
  const char* Name;
  Variant Value;
  std::vector<int32_t> After;
};
void PrintTo(const VariantCase& c, std::ostream* os) {
  *os << c.Name;
}

class MarksFromVariant : public DatasetsTest, public testing::WithParamInterface<VariantCase> {};

// Starts from marks 1 and 3, so that the two outcomes can be told apart: a value that is accepted
// replaces them, even with nothing, while a value that is ignored leaves {1, 3}.
TEST_P(MarksFromVariant, ReplacesTheMarksWithTheArraysPositionsWithinTheSet) {
  OpenKeyed(5);
  Mark({1, 3});
  child->BookmarksFromVariant(GetParam().Value);
  EXPECT_EQ(Marked(), GetParam().After);
  EXPECT_EQ(MarkCells(), GetParam().After);
}

// Positions 0 and 7 lie outside 1 to 5 and are dropped, yet the array itself is well formed, so
// the old marks are cleared. Six bytes do not divide into four-byte positions, and a plain number
// is no array; both leave the marks as they were.
INSTANTIATE_TEST_SUITE_P(
    Values, MarksFromVariant,
    testing::Values(VariantCase{"PositionsTwoAndFive", Positions({2, 5}, 8), {2, 5}},
                    VariantCase{"ZeroAndSevenOfFiveMarkNothing", Positions({0, 7}, 8), {}},
                    VariantCase{"ASixByteArrayIsIgnored", Positions({2}, 6), {1, 3}},
                    VariantCase{"ANumberIsIgnored", Variant(int32_t{2}), {1, 3}}),
    [](const testing::TestParamInfo<VariantCase>& p) { return std::string(p.param.Name); });

// The number given to a nameless set is its place in the list: two sets are there already, so the
// third is called "3".
TEST_F(DatasetsTest, ADatasetSavedWithoutANameIsNumberedAfterTheOthers) {
  OpenKeyed(10);
  Subset({2, 4});
  child->SaveDataset("First", "");
  child->SaveDataset("Second", "");
  child->SaveDataset("", "");
  EXPECT_EQ(SetNames(), (std::vector<std::string>{"First", "Second", "3"}));
  EXPECT_TRUE(child->ComboSetNames->Visible());
  EXPECT_TRUE(child->LabelSet->Visible());
  // The set-name dialog itself does not take an empty name.
  OnNextModal([](TForm* f) {
    auto* form = dynamic_cast<TFormSetName*>(f);
    form->EditName->SetText("");
    // Pressing OK with an empty name must leave the dialog open. The handler then cancels it
    // itself, because the click that opened the dialog waits for it to end.
    Click(form->BitOK);
    ProcessEvents();
    EXPECT_TRUE(form->Visible());
    ClickModalButton(f, mrCancel);
  });
  // The answer is queued before the click, since everything the dialog does happens inside that
  // click.
  messages->Answer(mrOk);
  Click(child->SpeedSaveSet);
  EXPECT_EQ(SetNames().size(), 3u);
  // Without a key field nothing goes to the stored-set file.
  EXPECT_EQ(child->PermanentLists()->NumberOfLists(), 0);
}

// Follows one stored set through two reopenings. The first finds every key; the second follows the
// deletion of two records, one of them a member of the set.
TEST_F(DatasetsTest, AStoredDatasetComesBackAfterReopeningAndNamesTheKeysNoRecordHolds) {
  OpenKeyed(10);
  Subset({2, 5, 9});
  SaveThroughDialog("Picked", "IDNumber");
  EXPECT_EQ(SetNames(), (std::vector<std::string>{"Picked"}));
  ASSERT_EQ(child->PermanentLists()->NumberOfLists(), 1);
  EXPECT_EQ(child->PermanentLists()->GetFieldName(0), "IDNumber");
  CloseWindow();
  // The file holds the key values, one a line.
  {
    // A second manager reads the file after the window has closed. The block ends its life before
    // the window opens the same file again.
    TPermanentListManager stored(base + ".plm");
    TStringList values;
    stored.FillData(0, values);
    EXPECT_EQ(values.Text(), "102\r\n105\r\n109\r\n");
  }
  Open();
  EXPECT_EQ(SetNames(), (std::vector<std::string>{"Picked"}));
  EXPECT_TRUE(child->ComboSetNames->Visible());
  EXPECT_EQ(child->ENumerator()->Count(), 10);
  Choose("Picked");
  EXPECT_EQ(SetKeys(), Keys({2, 5, 9}));
  EXPECT_EQ(child->Caption(), "keyed [1 out of 3(subset)]");
  // All three keys were found, so choosing the set raised no message; the deletion below is what
  // brings one.
  EXPECT_EQ(messages->Requests().size(), 0u);
  CloseWindow();
  // Records 1 and 5 go; the others move down, and the set still names records by their keys.
  {
    auto db = OpenFixtureDatabase(base);
    TInt32List gone;
    gone.Add(1);
    // Without 1 and 5, old record 2 stands at position 1 and old record 9 at position 7. A set
    // kept as positions 2, 5, 9 would now pick keys 103 and 107 and run past the eight records
    // left; kept as keys it gives 102 and 109 and reports 105.
    gone.Add(5);
    ASSERT_TRUE(db->DeleteEntries(gone));
  }
  Open();
  Choose("Picked");
  EXPECT_EQ(child->ENumerator()->Count(), 2);
  EXPECT_EQ(ColumnTexts(Column("IDNumber"))[0], "102");
  EXPECT_EQ(ColumnTexts(Column("IDNumber"))[1], "109");
  EXPECT_EQ(child->Caption(), "keyed [1 out of 2(subset)]");
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(MessageTexts()[0],
            "Set load problem-records with below values of IDNumber field cannot be found\r\n105\r\n");
}

TEST_F(DatasetsTest, TheStoredDatasetsWindowShowsTheSetChosenThere) {
  OpenKeyed(10);
  Subset({3, 4});
  SaveThroughDialog("Pair", "IDNumber");
  CloseWindow();
  Open();
  // An unknown name changes nothing.
  child->SetNameSelect("Other");
  EXPECT_EQ(child->ENumerator()->Count(), 10);
  int32_t rows = 0;
  OnNextModal([&](TForm* f) {
    auto* window = dynamic_cast<TFormListManager*>(f);
    ASSERT_NE(window, nullptr);
    rows = window->HeaderListbox->Items().Count();
    window->HeaderListbox->SetItemIndex(0);
    // Making the set does not end the modal loop here; the result on the next line does, and
    // ManageStoredSets returns after that.
    Click(window->BitMakeSet);
    f->SetModalResult(mrOk);
  });
  child->ManageStoredSets();
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(SetKeys(), Keys({3, 4}));
  EXPECT_EQ(child->ComboSetNames->Text(), "Pair");
  // Names are found without regard to case.
  Choose("Pair");
  child->SetNameSelect("PAIR");
  EXPECT_EQ(SetKeys(), Keys({3, 4}));
}

// With A as records 1 to 5 and B as all ten, B - A gives 6 to 10. The roles matter: A - B would be
// empty.
TEST_F(DatasetsTest, TheSetManipulationResultBecomesTheSet) {
  OpenKeyed(10);
  Subset(Range(1, 5));
  child->SaveDataset("A", "");
  int32_t requests = 0;
  child->UpdateRequest = [&](TObject*) { ++requests; };
  AnsiString caption;
  OnNextModal([&](TForm* f) {
    auto* dialog = dynamic_cast<TFormSetManipulate*>(f);
    ASSERT_NE(dialog, nullptr);
    caption = dialog->Caption();
    dialog->ListBoxA->SetItemIndex(dialog->ListBoxA->Items().IndexOf("A"));
    dialog->ListBoxB->SetItemIndex(0);        // the full set
    dialog->RadioOperation->SetItemIndex(3);  // B - A
    ClickModalButton(f, mrOk);
  });
  ASSERT_TRUE(child->SpeedManipulateSet->Enabled());
  Click(child->SpeedManipulateSet);
  ProcessEvents();
  EXPECT_EQ(caption, "Data set manipulation");
  EXPECT_EQ(SetKeys(), Keys(Range(6, 10)));
  EXPECT_EQ(ColumnTexts(Column("IDNumber"))[0], "106");
  EXPECT_EQ(child->Caption(), "keyed [1 out of 5(subset)]");
  // The navigator counts within the new set, so it has to follow the change from ten records to
  // five.
  EXPECT_EQ(child->Navigator->RecordCount(), 5);
  // The dialog's own entry for the current set is gone again.
  EXPECT_EQ(SetNames(), (std::vector<std::string>{"A"}));
  // Cancel keeps the set.
  OnNextModal([](TForm* f) { ClickModalButton(f, mrCancel); });
  Click(child->SpeedManipulateSet);
  ProcessEvents();
  EXPECT_EQ(SetKeys(), Keys(Range(6, 10)));
}

}  // namespace
