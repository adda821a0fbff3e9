// The window's record set as automation clients read and replace it, the simplified view of the
// main window's simplified browsing mode, and the link mode in which the user picks a record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "docwindow/ui/tests/gridwindow.h"
#include "engine/enumerator.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/variant.h"
#include "printing/printform.h"

using namespace gui_test;
using namespace grid_window_test;

namespace {

// The array's lower bound is 1, so Values[0] lands at index 1.
Variant Bytes(const std::vector<uint8_t>& Values) {
  Variant value = VarArrayCreate({1, static_cast<int32_t>(Values.size())}, varByte);
  for (size_t i = 0; i < Values.size(); ++i) VarArrayPut(value, Variant(Values[i]), {static_cast<int32_t>(i) + 1});
  return value;
}

// Takes both bounds from the array itself, so it doesn't depend on the lower bound that Bytes
// uses.
std::vector<uint8_t> BytesOf(const Variant& Value) {
  std::vector<uint8_t> bytes;
  for (int32_t i = VarArrayLowBound(Value, 1); i <= VarArrayHighBound(Value, 1); ++i)
    bytes.push_back(static_cast<uint8_t>(VarArrayGet(Value, {i}).AsInteger()));
  return bytes;
}

Variant Int32s(const std::vector<int32_t>& Values) {
  std::vector<uint8_t> bytes;
  // The low byte goes first: 258 becomes 2, 1, 0, 0. The cast to unsigned keeps the shift well
  // defined for negative numbers, and -1 becomes four bytes of 255.
  for (const int32_t v : Values)
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
  return Bytes(bytes);
}

// The same low-byte-first layout with eight bytes a value. The values are unsigned, so identifiers
// with the top bit set keep all their bits.
Variant Int64s(const std::vector<uint64_t>& Values) {
  std::vector<uint8_t> bytes;
  for (const uint64_t v : Values)
    for (int b = 0; b < 8; ++b) bytes.push_back(static_cast<uint8_t>(v >> (8 * b)));
  return Bytes(bytes);
}

class RecordListsTest : public GridWindowTest {
 protected:
  void OpenTen() {
    MakeDatabase(10, {{"SMILES", 200, 0xFFFFFF}, {"Index", 60, 0xFFFFFF}}, 5);
    Open();
  }
  // A copy of the physical record numbers in the order of the set, which later changes to the
  // enumerator don't touch.
  std::vector<int32_t> Set() const {
    const TEnumerator& list = *child->ENumerator();
    return std::vector<int32_t>(list.List(), list.List() + list.Count());
  }
  // Gives each position of the current set the value 50, counted from 1. The list is sized from
  // the set, so a test that wants another set calls SetList before this.
  void ShowMatchColumn() {
    TFloatListar rf(static_cast<uint32_t>(child->ENumerator()->Count()));
    for (int32_t i = 1; i <= child->ENumerator()->Count(); ++i) rf.PutData(static_cast<uint32_t>(i), 50.0f);
    child->SetExternalRF(rf);
    ASSERT_TRUE(child->RFInserted());
  }
  // Every record keeps the 8-byte identifier of its structure, the first field.
  void GiveIdentifiers(const std::vector<uint64_t>& Ids) {
    engine->FIDFieldNumber = 0;
    // Items are numbered from 1 like the records, so Ids[0] becomes the identifier of record 1.
    engine->FIDStore = std::make_unique<TVirtArray>(static_cast<uint32_t>(Ids.size()), 8);
    for (size_t i = 0; i < Ids.size(); ++i) engine->FIDStore->PutItem(static_cast<uint32_t>(i + 1), &Ids[i]);
    // The index over the identifiers must be dropped once the store is replaced, or lookups could
    // still answer from the earlier contents.
    engine->FIDIndex.Invalidate();
  }
};

TEST_F(RecordListsTest, TheSetGoesToClientsAsInt32PhysicalNumbersInItsOrder) {
  OpenTen();
  Variant value;
  // Emptied directly on the enumerator. An empty set has to come out as an Empty variant, not as
  // an array without elements.
  child->ENumerator()->Assign(TInt32List());
  child->PhysicalListToVariant(value);
  EXPECT_TRUE(value.IsEmpty());
  TInt32List list;
  list.Add(7);
  list.Add(3);
  child->SetList(list);
  child->PhysicalListToVariant(value);
  // Two numbers of four bytes each, 7 before 3: the list is not sorted on its way out.
  EXPECT_EQ(BytesOf(value), (std::vector<uint8_t>{7, 0, 0, 0, 3, 0, 0, 0}));
}

TEST_F(RecordListsTest, AClientsListBecomesTheSetAndItsFirstRecordIsShown) {
  OpenTen();
  // A mark and the "Match" column are put up first, so that the checks below prove that the new
  // list removes them.
  child->Navigator->SetBookmark(2, true);
  ShowMatchColumn();
  child->PhysicalListFromVariant(Int32s({9, 4, 6}));
  EXPECT_EQ(Set(), (std::vector<int32_t>{9, 4, 6}));
  EXPECT_EQ(child->Navigator->RecordCount(), 3);
  EXPECT_TRUE(Marked().empty());
  EXPECT_FALSE(child->RFInserted());
  // The record read last is physical record 9, the first of the client's list, and not record 1 of
  // the database.
  EXPECT_EQ(child->Manager()->FLastReadEntry, 9);
  // Row 2 shows the second record of the set, which is physical record 4.
  EXPECT_EQ(Grid()->Cells(Column("Index"), 2), "4");
}

struct TRefusedList {
  const char* Name;
  Variant Value;
};
void PrintTo(const TRefusedList& Case, std::ostream* out) { *out << Case.Name; }

class RefusedListTest : public RecordListsTest, public testing::WithParamInterface<TRefusedList> {};

// The set stays as it was, the "Match" column of the old likeness order goes all the same, and no
// record outside the database is read.
TEST_P(RefusedListTest, LeavesTheSetButRemovesTheMatchColumn) {
  OpenTen();
  TInt32List list;
  for (const int32_t p : {5, 2, 8}) list.Add(p);
  child->SetList(list);
  ShowMatchColumn();
  // Counted after the set and the column are in place, so that only reads caused by the refused
  // list would show.
  const int64_t reads = Reads();
  child->PhysicalListFromVariant(GetParam().Value);
  EXPECT_EQ(Set(), (std::vector<int32_t>{5, 2, 8}));
  EXPECT_EQ(child->Navigator->RecordCount(), 3);
  EXPECT_FALSE(child->RFInserted());
  EXPECT_EQ(Reads(), reads);
}

// Each value breaks one rule. Six bytes are not a whole number of 4-byte records. {1, 0} and {3,
// 11} start with a valid record, so one bad number must refuse the whole list. The integer 4 would
// be a valid record number but is no array. The two-dimensional array holds 4 x 2 = 8 bytes,
// enough for two numbers, so its shape has to be the reason for refusing it.
INSTANTIATE_TEST_SUITE_P(
    Lists, RefusedListTest,
    testing::Values(TRefusedList{"Empty", Variant()}, TRefusedList{"SixBytes", Bytes({1, 0, 0, 0, 2, 0})},
                    TRefusedList{"RecordZero", Int32s({1, 0})}, TRefusedList{"PastTheLastRecord", Int32s({3, 11})},
                    TRefusedList{"Negative", Int32s({-1})}, TRefusedList{"AnInteger", Variant(int32_t{4})},
                    TRefusedList{"TwoDimensions", VarArrayCreate({1, 4, 1, 2}, varByte)}),
    [](const testing::TestParamInfo<TRefusedList>& Case) { return std::string(Case.param.Name); });

// Record 2 exists and 11 does not. The list is refused as a whole instead of being cut down to
// {2}, so the set still holds all ten records.
TEST_F(RecordListsTest, SetListRefusesNumbersOfNoStoredRecord) {
  OpenTen();
  TInt32List list;
  for (const int32_t p : {2, 11}) list.Add(p);
  child->SetList(list);
  EXPECT_EQ(Set(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(RecordListsTest, IdentifiersOfTheSetGoOutOnlyWhenTheStructureIsTheIdentifier) {
  OpenTen();
  const uint64_t big = 0xF123456789ABCDEFull;  // beyond a real number's exact integers
  // The big identifier is eighth in the list and so belongs to record 8, which the set below puts
  // first.
  GiveIdentifiers({101, 102, 103, 104, 105, 106, 107, big, 109, 110});
  TInt32List list;
  for (const int32_t p : {8, 2}) list.Add(p);
  child->SetList(list);
  Variant value;
  child->PrepareStructureSelection(value);
  EXPECT_EQ(BytesOf(value), BytesOf(Int64s({big, 102})));
  // The store is still filled; only the identifier field is no longer the structure. The variant
  // holds the 16 bytes of the previous call, so this also shows that the call clears it.
  engine->FIDFieldNumber = 4;
  child->PrepareStructureSelection(value);
  EXPECT_TRUE(value.IsEmpty());
}

TEST_F(RecordListsTest, IdentifiersFromAClientSelectTheirRecordsInTheClientsOrder) {
  OpenTen();
  const uint64_t big = 0xF123456789ABCDEFull;
  GiveIdentifiers({101, 102, 103, 104, 105, 106, 107, big, 109, 110});
  // The big identifier finds record 8, 999 finds nothing and is skipped, and 103 finds record 3.
  // The result {8, 3} is in the client's order, not in that of the records.
  child->SelectStructures(Int64s({big, 999, 103}));
  EXPECT_EQ(Set(), (std::vector<int32_t>{8, 3}));
  // None known, or a malformed array: the set stays.
  child->SelectStructures(Int64s({998, 999}));
  child->SelectStructures(Bytes({1, 2, 3, 4}));
  child->SelectStructures(Variant());
  EXPECT_EQ(Set(), (std::vector<int32_t>{8, 3}));
}

TEST_F(RecordListsTest, TheTitleOfTheCurrentEntryEndsInItsNumber) {
  MakeDatabase(14, {{"Index", 60, 0xFFFFFF}}, 5);
  Open();
  child->Navigator->Clickulator(12);
  ProcessEvents();
  const std::string title = child->TitleCurrentEntry();
  // The suffix " [12]" has five characters. On a shorter title the subtraction below would wrap
  // around and substr would throw.
  ASSERT_GE(title.size(), 5u);
  EXPECT_EQ(title.substr(title.size() - 5), " [12]");
}

TEST_F(RecordListsTest, ThePreviewStartsAtTheCurrentRecordOnlyWithOneRecordAPage) {
  OpenTen();
  child->Navigator->Clickulator(6);
  // No template is selected yet, which gives -1 just as a template with several records a page
  // does.
  EXPECT_EQ(child->GetCurrentPage(nullptr), -1);
  TPrintFormDescription form;
  main.SelectedTemplate = &form;
  // A newly made description counts as one row by one column, so the page number is that of the
  // current record, 6.
  EXPECT_EQ(child->GetCurrentPage(nullptr), 6);
  form.NumberRows = 2;
  EXPECT_EQ(child->GetCurrentPage(nullptr), -1);
  // Rows go back to 1 so that the columns alone cause the next -1.
  form.NumberRows = 1;
  form.NumberColumns = 3;
  EXPECT_EQ(child->GetCurrentPage(nullptr), -1);
  // The template is a local of this test, so the main window double must let go of it before the
  // test returns.
  main.SelectedTemplate = nullptr;
}

TEST_F(RecordListsTest, TheSimplifiedViewShowsOnlyTheForm) {
  OpenTen();
  child->SetLazyWindow(true);
  EXPECT_TRUE(child->LazyWindow());
  EXPECT_EQ(child->FormPages->Align(), alClient);
  // The grid's panel is not hidden but shrinks to a height of 10, and leaving the view brings it
  // back to 100.
  EXPECT_EQ(child->PanelGrid->Height(), 10);
  EXPECT_FALSE(child->PanelTools->Visible());
  for (int32_t i = 0; i < child->MainMenu1->Items()->Count(); ++i)
    EXPECT_FALSE(child->MainMenu1->Items()->Items(i)->Visible()) << i;
  child->SetLazyWindow(false);
  EXPECT_EQ(child->FormPages->Align(), alBottom);
  EXPECT_EQ(child->PanelGrid->Height(), 100);
  EXPECT_TRUE(child->PanelTools->Visible());
  for (int32_t i = 0; i < child->MainMenu1->Items()->Count(); ++i)
    EXPECT_TRUE(child->MainMenu1->Items()->Items(i)->Visible()) << i;
}

struct TLinkButton {
  const char* Name;
  // A pointer to member, because the cases are built before any window exists. The test applies it
  // to its own child.
  TButton* TMDIChild::*Button;
  bool IsCancel;
};
void PrintTo(const TLinkButton& Case, std::ostream* out) { *out << Case.Name; }

class LinkButtonTest : public RecordListsTest, public testing::WithParamInterface<TLinkButton> {};

TEST_P(LinkButtonTest, EndsLinkModeAndTellsTheRequesterWhetherItWasCancelled) {
  OpenTen();
  // Calls are collected in a list rather than in a flag, so that a second notification for one
  // click would fail the size check.
  std::vector<std::pair<TObject*, bool>> calls;
  child->LinkNotify = [&calls](TObject* Sender, bool IsCancel) { calls.emplace_back(Sender, IsCancel); };
  child->SetLinkState(true);
  EXPECT_FALSE(child->rxSwitchUpdate->Visible());
  // These menus and the update switch must be hidden while a record is being picked, and come back
  // once either button ends the mode.
  for (TMenuItem* menu : {child->Edit1, child->Search1, child->View1}) EXPECT_FALSE(menu->Visible());
  EXPECT_TRUE(child->ButtonDefineLink->Visible());
  EXPECT_TRUE(child->ButtonCancelLink->Visible());
  (child->*GetParam().Button)->Click();
  EXPECT_FALSE(child->LinkState());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, child);
  EXPECT_EQ(calls[0].second, GetParam().IsCancel);
  EXPECT_TRUE(child->rxSwitchUpdate->Visible());
  for (TMenuItem* menu : {child->Edit1, child->Search1, child->View1}) EXPECT_TRUE(menu->Visible());
  EXPECT_FALSE(child->ButtonDefineLink->Visible());
  EXPECT_FALSE(child->ButtonCancelLink->Visible());
}

INSTANTIATE_TEST_SUITE_P(Buttons, LinkButtonTest,
                         testing::Values(TLinkButton{"Create", &TMDIChild::ButtonDefineLink, false},
                                         TLinkButton{"Cancel", &TMDIChild::ButtonCancelLink, true}),
                         [](const testing::TestParamInfo<TLinkButton>& Case) { return std::string(Case.param.Name); });

TEST_F(RecordListsTest, LinkModeTurnsTheUpdateSwitchOff) {
  OpenTen();
  child->SetDisplayMessage(false);
  child->rxSwitchUpdate->SetStateOn(true);
  // Update mode has to be on first, or the checks after SetLinkState would pass without proving
  // anything.
  ASSERT_TRUE(child->UpdateEnable());
  child->SetLinkState(true);
  EXPECT_FALSE(child->rxSwitchUpdate->StateOn());
  // The switch's own handler ran: the database is out of update mode.
  EXPECT_FALSE(child->UpdateEnable());
}

TEST_F(RecordListsTest, ScreenshotOfTheWindowInLinkMode) {
  OpenTen();
  child->SetLinkState(true);
  ProcessEvents();
  ASSERT_TRUE(GrabToPng(child, folder.Name("link-mode.png")));
  // The extra copy is made only when the variable is set, and its result is not checked, so a
  // failure to write it doesn't fail the test.
  if (const char* keep = std::getenv("ZARN_SCREENSHOT_DIR")) GrabToPng(child, std::string(keep) + "/link-mode.png");
}

}  // namespace
