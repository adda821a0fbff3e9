// The sort dialog: which fields it offers, how the chosen ones are added, removed and ordered, the
// options each type allows, and the sort field words it hands back.
#include "recordsets/ui/sortlist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/int32list.h"
#include "platform/gui/application.h"
#include "platform/gui/modal.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "recordsets/sort/sortarray.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

using namespace gui_test;

namespace {

// An unset variable falls back to the temp folder. The delimiter is added only where the folder
// lacks one, so the variable may be given with or without it.
AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

std::vector<AnsiString> Lines(TListBox* list) {
  std::vector<AnsiString> lines;
  for (int32_t i = 0; i < list->Items().Count(); ++i) lines.push_back(list->Items().Strings(i));
  return lines;
}

// Clicks the middle of the item's rectangle, so the dialog reacts as it does to a user's click. An
// item from Top 20 to Bottom 36 is hit at 28.
void ClickItem(TListBox* list, int32_t index) {
  const TRect r = list->ItemRect(index);
  Click(list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// A sort word keeps the field position in its low 16 bits and the options above them. Positions
// here stay far below 65536, so adding the two halves never carries: kName + Flags(1) is 3 + 65536
// = 65539.
constexpr uint32_t Flags(uint32_t flags) {
  return flags << 16;
}

// Field positions: the three fixed fields (structure, formula, weight) come first.
enum : int32_t { kName = 3, kPicture, kShifts, kNotes, kCount, kDate, kLogo, kFlag };

// The definition can live on the stack because the list stores its own copy. An arraySize of 0
// makes a single field, a larger one an array field.
void AddField(TFullDBContent& content, const char* name, int32_t type, uint8_t arraySize = 0) {
  TSingleBase field;
  field.FieldName = name;
  field.FieldType = type;
  field.ArraySize = arraySize;
  content.Add(&field);
}

class SortDialog : public ::testing::Test {
 protected:
  // The order of these calls must match the position constants above. A new list already holds
  // three fixed fields, so "Name" lands at 3, "Count" at 7 and "Flag" at 10. A field inserted in
  // the middle shifts every expected word after it.
  void SetUp() override {
    AddField(FContent, "Name", 6);
    AddField(FContent, "Picture", 12);
    AddField(FContent, "Shifts", 3, 4);
    AddField(FContent, "Notes", 8);
    AddField(FContent, "Count", 5);
    AddField(FContent, "Made", 14);
    AddField(FContent, "Logo", 12);
    AddField(FContent, "Flag", 9);
    FForm.reset(CreateForm<TSortList>(Application, &FContent, &FWords));
    FForm->Show();
    ProcessEvents();
  }
  // Drops a modal hook that a failed test may have left unused, so that it cannot act on a dialog
  // of the next test.
  void TearDown() override { ClearModalHooks(); }

  // Adds the database field of that name.
  void Add(const AnsiString& name) {
    // The row is looked up by name at each call, because rows shift whenever a field moves between
    // the two lists. The loop ends right after the click, since the click has changed the list it
    // walks.
    const auto& items = FForm->ListDatabase->Items();
    for (int32_t i = 0; i < items.Count(); ++i)
      if (items.Strings(i) == name) {
        ClickItem(FForm->ListDatabase, i);
        Click(FForm->SpeedAdd);
        return;
      }
    ADD_FAILURE() << name << " is not offered";
  }
  std::vector<uint32_t> Words() const {
    std::vector<uint32_t> words;
    for (int32_t r = 0; r < FForm->ListSorted->Items().Count(); ++r) words.push_back(FForm->SortWord(r));
    return words;
  }
  // Returns the names of the whole field list, including those the dialog leaves out. The tests
  // use entries 0 to 2 for the fixed fields, whose names come from string resources and are not
  // spelled out here.
  std::vector<AnsiString> Offered() const {
    std::vector<AnsiString> names;
    for (int32_t i = 0; i < FContent.Count(); ++i) names.push_back(FContent.GetItem(i)->FieldName);
    return names;
  }

  // The form receives pointers to both lists. Members are destroyed in reverse order, so declaring
  // the form last makes it go before the lists it points to.
  TFullDBContent FContent;
  TInt32List FWords;
  std::unique_ptr<TSortList> FForm;
};

TEST_F(SortDialog, OffersOnlySingleFieldsOfSortableTypes) {
  const std::vector<AnsiString> fields = Offered();
  // "Picture" and "Logo" are missing because of their type 12, "Shifts" because it is an array of
  // 4. The other five follow the fixed fields in list order.
  EXPECT_EQ(Lines(FForm->ListDatabase), (std::vector<AnsiString>{fields[0], fields[1], fields[2], "Name",
                                                                 "Notes", "Count", "Made", "Flag"}));
  EXPECT_EQ(FForm->ListDatabase->ItemIndex(), 0);
  EXPECT_EQ(FForm->LabelDatabaseType->Caption(), "Structure");
  EXPECT_TRUE(Lines(FForm->ListSorted).empty());
  for (TControl* c :
       std::initializer_list<TControl*>{FForm->BitOK, FForm->SpeedRemove, FForm->SpeedUp, FForm->SpeedDown,
                                        FForm->RadioSortType, FForm->CheckCase, FForm->CheckLength})
    EXPECT_FALSE(c->Enabled()) << c->Name();
  EXPECT_TRUE(FForm->SpeedAdd->Enabled());
}

TEST_F(SortDialog, AddingMovesAFieldOverAscendingAndRemovingPutsItBackInFieldOrder) {
  Add("Made");
  Add("Name");
  Add("Count");
  // Rows keep the order of adding, not field order: positions 8, 3 and 7 here.
  EXPECT_EQ(Lines(FForm->ListSorted), (std::vector<AnsiString>{"Made", "Name", "Count"}));
  EXPECT_EQ(Words(), (std::vector<uint32_t>{kDate + Flags(sfAscendent), kName + Flags(sfAscendent),
                                            kCount + Flags(sfAscendent)}));
  EXPECT_EQ(FForm->ListSorted->ItemIndex(), 2) << "the added field is selected";
  const std::vector<AnsiString> fields = Offered();
  EXPECT_EQ(Lines(FForm->ListDatabase),
            (std::vector<AnsiString>{fields[0], fields[1], fields[2], "Notes", "Flag"}));
  EXPECT_TRUE(FForm->BitOK->Enabled());
  EXPECT_TRUE(FForm->SpeedRemove->Enabled());

  // "Name" was added second but goes back before "Notes"; its options are dropped.
  ClickItem(FForm->ListSorted, 1);
  Click(FForm->CheckCase);
  // Removing row 1 leaves "Made" and "Count", and the selection stays at 1, now "Count". The next
  // two clicks therefore remove "Count" and then "Made" without selecting anything first.
  Click(FForm->SpeedRemove);
  EXPECT_EQ(Lines(FForm->ListDatabase),
            (std::vector<AnsiString>{fields[0], fields[1], fields[2], "Name", "Notes", "Flag"}));
  EXPECT_EQ(FForm->ListSorted->ItemIndex(), 1) << "the item now at the removed one's place";
  // The last sorted field goes back at the end.
  Click(FForm->SpeedRemove);
  Click(FForm->SpeedRemove);
  EXPECT_EQ(Lines(FForm->ListDatabase), (std::vector<AnsiString>{fields[0], fields[1], fields[2], "Name",
                                                                 "Notes", "Count", "Made", "Flag"}));
  EXPECT_FALSE(FForm->BitOK->Enabled());
  EXPECT_FALSE(FForm->SpeedRemove->Enabled());
  // The case option was clicked before "Name" was removed, so a plain ascending word shows that
  // the field starts afresh.
  Add("Name");
  EXPECT_EQ(Words(), (std::vector<uint32_t>{kName + Flags(sfAscendent)}));
}

TEST_F(SortDialog, AddingTheLastFieldDisablesAdd) {
  // Works from the end, so the added row's index no longer exists afterwards and the selection has
  // to step back: row 7 of 8 goes, row 6 of 7 is selected. It stops at one field because the
  // button's state must be checked on both sides of the final click.
  while (FForm->ListDatabase->Items().Count() > 1) {
    ClickItem(FForm->ListDatabase, FForm->ListDatabase->Items().Count() - 1);
    Click(FForm->SpeedAdd);
    EXPECT_EQ(FForm->ListDatabase->ItemIndex(), FForm->ListDatabase->Items().Count() - 1)
        << "the last item was added: the new last is selected";
  }
  EXPECT_TRUE(FForm->SpeedAdd->Enabled());
  Click(FForm->SpeedAdd);
  EXPECT_FALSE(FForm->SpeedAdd->Enabled());
  EXPECT_EQ(FForm->LabelDatabaseType->Caption(), "");
}

TEST_F(SortDialog, MovingUpAndDownChangesThePriority) {
  Add("Name");
  Add("Count");
  Add("Flag");
  EXPECT_FALSE(FForm->SpeedDown->Enabled());
  // The selection travels with the moved field, so two clicks carry "Flag" from row 2 to row 0.
  Click(FForm->SpeedUp);
  Click(FForm->SpeedUp);
  EXPECT_EQ(Lines(FForm->ListSorted), (std::vector<AnsiString>{"Flag", "Name", "Count"}));
  EXPECT_EQ(FForm->ListSorted->ItemIndex(), 0);
  EXPECT_FALSE(FForm->SpeedUp->Enabled());
  EXPECT_TRUE(FForm->SpeedDown->Enabled());
  Click(FForm->SpeedDown);
  EXPECT_EQ(Lines(FForm->ListSorted), (std::vector<AnsiString>{"Name", "Flag", "Count"}));
  EXPECT_EQ(FForm->ListSorted->ItemIndex(), 1);
  EXPECT_TRUE(FForm->SpeedUp->Enabled());
  EXPECT_TRUE(FForm->SpeedDown->Enabled());
}

TEST_F(SortDialog, OptionsFollowTheFieldType) {
  Add("Name");
  Add("Notes");
  Add("Made");
  const struct {
    int32_t Row;
    const char* Type;
    bool Case, Length;
  } cases[] = {{0, "ANSIString", true, true}, {1, "Text", true, false}, {2, "Date", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Type);
    ClickItem(FForm->ListSorted, c.Row);
    EXPECT_EQ(FForm->LabelSortedType->Caption(), c.Type);
    EXPECT_EQ(FForm->CheckCase->Enabled(), c.Case);
    EXPECT_EQ(FForm->CheckLength->Enabled(), c.Length);
    EXPECT_TRUE(FForm->RadioSortType->Enabled());
    EXPECT_EQ(FForm->RadioSortType->ItemIndex(), 0);
  }
}

TEST_F(SortDialog, OptionsSetTheFlagsInTheHighHalfOfTheWord) {
  // "Name" is added last and so stays selected at row 1. The option clicks below apply to it,
  // while "Count" at row 0 must remain untouched.
  Add("Count");
  Add("Name");
  Click(FForm->RadioSortType->Buttons(1));
  Click(FForm->CheckLength);
  EXPECT_EQ(FForm->SortWord(1), kName + Flags(sfByLength)) << "descending and by length";
  Click(FForm->CheckCase);
  EXPECT_EQ(FForm->SortWord(1), kName + Flags(sfByLength | sfCaseSensitive));
  Click(FForm->CheckLength);
  Click(FForm->RadioSortType->Buttons(0));
  EXPECT_EQ(FForm->SortWord(1), kName + Flags(sfAscendent | sfCaseSensitive));
  // Selecting another field shows its own options and changes neither word.
  ClickItem(FForm->ListSorted, 0);
  EXPECT_FALSE(FForm->CheckCase->Checked());
  EXPECT_EQ(Words(), (std::vector<uint32_t>{kCount + Flags(sfAscendent),
                                            kName + Flags(sfAscendent | sfCaseSensitive)}));
  ClickItem(FForm->ListSorted, 1);
  EXPECT_TRUE(FForm->CheckCase->Checked());
  EXPECT_FALSE(FForm->CheckLength->Checked());
  EXPECT_EQ(FForm->RadioSortType->ItemIndex(), 0);
  GrabToPng(FForm.get(), ScreenshotName("sortlist.png"));
}

TEST_F(SortDialog, OkHandsBackTheWordsInPriorityOrder) {
  // The form from SetUp holds a pointer to FWords, so it is destroyed before the list is filled
  // and a new form is built on it.
  FForm.reset();
  // A leftover entry: the final count of 2 shows that OK replaces the list's contents instead of
  // appending to them.
  FWords.Add(99);
  std::unique_ptr<TSortList> form(CreateForm<TSortList>(Application, &FContent, &FWords));
  FForm.reset(form.release());
  // The hook has to be set before ShowModal, which does not return until the dialog ends. It
  // drives the dialog through FForm, which is why the new form was stored there.
  OnNextModal([this](TForm*) {
    Add("Notes");
    Add("Count");
    // "Count" is still selected, so it becomes descending and then moves above "Notes". Descending
    // sets no flag, hence the first word is the bare position 7.
    Click(FForm->RadioSortType->Buttons(1));
    Click(FForm->SpeedUp);
    Click(FForm->BitOK);
  });
  EXPECT_EQ(FForm->ShowModal(), mrOk);
  ASSERT_EQ(FWords.Count(), 2);
  EXPECT_EQ(static_cast<uint32_t>(FWords.getAsLongint(0)), static_cast<uint32_t>(kCount));
  EXPECT_EQ(static_cast<uint32_t>(FWords.getAsLongint(1)), kNotes + Flags(sfAscendent));
}

TEST(SortDialogWithoutFields, KeepsOkDisabledAndEndsAtOnceWithoutContent) {
  TFullDBContent content;
  // A new list starts with the three fixed fields, which are sortable. They must go for the dialog
  // to have nothing to offer.
  content.Clear();
  AddField(content, "Spectrum", 16);
  AddField(content, "Peaks", 3, 2);
  AddField(content, "Photo", 12);
  TInt32List words;
  std::unique_ptr<TSortList> form(CreateForm<TSortList>(Application, &content, &words));
  form->Show();
  ProcessEvents();
  EXPECT_TRUE(Lines(form->ListDatabase).empty());
  EXPECT_FALSE(form->SpeedAdd->Enabled());
  EXPECT_FALSE(form->BitOK->Enabled());

  std::unique_ptr<TSortList> none(CreateForm<TSortList>(Application, nullptr, &words));
  OnNextModal([](TForm*) {});  // it ends by itself
  EXPECT_EQ(none->ShowModal(), mrCancel);
}

}  // namespace
