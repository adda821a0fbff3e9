/*
 * Drives a two-column list grid through mouse clicks and drop-down choices, then checks the result
 * in the cell texts, in the identifiers kept beside them and in the value read back. The fixture
 * loads two rows before a test starts; a click on a data cell opens a drop-down, and a choice in
 * it ends with a message to the host panel, which frees the drop-down and counts it. Events must
 * be processed after a choice, because the freeing happens in that message. Row 0 is the header,
 * so data rows count from 1, in the grid and in the value alike.
 */
#include "forms/ui/listgrid.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/undef.h"
#include "forms/ui/tests/arraygridtest.h"
#include "platform/gui/extctrls.h"
#include "schema/ui/listcontrols.h"

namespace {

using gui_test::Click;
using gui_test::ProcessEvents;

// The grid's parent, freeing drop-downs as the data control does.
class THost : public TPanel {
 public:
  explicit THost(TComponent* AOwner) : TPanel(AOwner) {}
  void WndProc(TMessage& Message) override {
    if (ReleaseListEditCombo(Message)) {
      ++Released;
      return;
    }
    TPanel::WndProc(Message);
  }
  int Released = 0;
};

class ListGrid : public TArrayGridTest {
 protected:
  void SetUp() override {
    TArrayGridTest::SetUp();
    host = new THost(form);
    host->SetParent(form);
    host->SetAlign(alClient);
    grid = new TListGrid(host, db, Field(ftv::List, 2, false, 2, "COLOURS"));
    grid->SetParent(host);
    auto value = Value();
    AddRow(*value, std::vector<int32_t>{2, 9});  // 9 is no item of the list
    AddRow(*value, std::vector<int32_t>{3, 1});
    grid->SetData(value.get());
    ProcessEvents();
  }
  void ClickCell(int32_t col, int32_t row) {
    const TRect r = grid->CellRect(col, row);
    Click(grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // Picks the item in the open drop-down as a user does.
  void Pick(int32_t id) {
    TListEditCombo* combo = grid->Combo();
    ASSERT_NE(combo, nullptr);
    combo->SetSelection(id);
    combo->Select();
    ProcessEvents();
  }
  static int32_t Id(const TSingleEntry& value, uint32_t row, uint32_t col) {
    int32_t id;
    // A row holds its identifiers as consecutive 4-byte integers, so column 1 starts at byte 4.
    // Copying the bytes avoids assuming that the row is aligned for an integer.
    std::memcpy(&id, value.FRows->ItemPtr(row) + 4 * col, 4);
    return id;
  }

  THost* host = nullptr;
  TListGrid* grid = nullptr;
};

TEST_F(ListGrid, ShowsNamesAndKeepsNoIdentifierForAnEmptyName) {
  ASSERT_TRUE(grid->Visible());
  EXPECT_EQ(grid->RowHeights(1), 19);
  EXPECT_EQ(grid->Cells(1, 1), "Green");
  EXPECT_EQ(grid->Objects(1, 1).AsInt(), 2);
  // The unknown 9 becomes a blank cell with no identifier, and GetData later writes 0 for it, so
  // the 9 does not survive a round trip.
  EXPECT_EQ(grid->Cells(2, 1), " ");
  EXPECT_TRUE(grid->Objects(2, 1).IsNil());
  EXPECT_EQ(grid->Cells(1, 2), "Blue");
  auto read = Value();
  ASSERT_TRUE(grid->GetData(read.get()));
  ASSERT_EQ(read->FNRow, 2);
  EXPECT_EQ(Id(*read, 1, 0), 2);
  EXPECT_EQ(Id(*read, 1, 1), 0);
  EXPECT_EQ(Id(*read, 2, 0), 3);
  EXPECT_EQ(Id(*read, 2, 1), 1);
}

TEST_F(ListGrid, OnlyADataCellOfAModifiableGridOpensTheDropDown) {
  ClickCell(1, 0);
  EXPECT_EQ(grid->Combo(), nullptr) << "header row";
  ClickCell(0, 1);
  EXPECT_EQ(grid->Combo(), nullptr) << "column 0";
  grid->SetCanModify(false);
  ClickCell(1, 1);
  EXPECT_EQ(grid->Combo(), nullptr) << "read-only grid";
  grid->SetCanModify(true);
  ClickCell(1, 2);
  TListEditCombo* combo = grid->Combo();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->Parent(), host);
  EXPECT_EQ(combo->Selection(), 3);
  // The drop-down is a child of the host, not of the grid, so the cell's position needs the grid's
  // own offset added, plus one pixel.
  EXPECT_EQ(combo->Left(), grid->Left() + grid->CellRect(1, 2).Left + 1);
  EXPECT_EQ(combo->Top(), grid->Top() + grid->CellRect(1, 2).Top + 1);
}

TEST_F(ListGrid, ChoosingTheSameItemChangesNothingButRemovesTheDropDown) {
  ClickCell(1, 1);
  Pick(2);
  EXPECT_FALSE(grid->IsModified());
  EXPECT_EQ(grid->Cells(1, 1), "Green");
  EXPECT_EQ(host->Released, 1);
  EXPECT_EQ(grid->Combo(), nullptr);

  ClickCell(1, 1);
  Pick(1);
  EXPECT_TRUE(grid->IsModified());
  EXPECT_EQ(grid->Cells(1, 1), "Red");
  EXPECT_EQ(grid->Objects(1, 1).AsInt(), 1);
  EXPECT_EQ(host->Released, 2);
}

TEST_F(ListGrid, ANewRowNeverChosenWritesZero) {
  grid->AddRow();
  auto read = Value();
  ASSERT_TRUE(grid->GetData(read.get()));
  ASSERT_EQ(read->FNRow, 3);
  EXPECT_EQ(Id(*read, 3, 0), 0);
  EXPECT_EQ(Id(*read, 3, 1), 0);
}

TEST_F(ListGrid, AFieldWithoutItsListKeepsTheGridAndOpensNothing) {
  probe->ListName[1] = "GONE";
  auto other = Value();
  AddRow(*other, std::vector<int32_t>{1, 1});
  grid->SetData(other.get());
  // The rejected value holds 1, which would show as "Red"; "Green" proves that the earlier rows
  // stayed.
  EXPECT_EQ(grid->Cells(1, 1), "Green");
  ClickCell(1, 1);
  EXPECT_EQ(grid->Combo(), nullptr);
}

TEST_F(ListGrid, AValueOfAnotherColumnCountIsASystemError) {
  // The grid was built for two columns, so the field is redefined before the value is created.
  // SetData and GetData each report the mismatch, which makes two requests.
  Field(ftv::List, 3, false, 2, "COLOURS");
  auto wider = Value();
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scripted(boxes);
  grid->SetData(wider.get());
  EXPECT_FALSE(grid->GetData(wider.get()));
  ASSERT_EQ(boxes->Requests().size(), 2u);
  EXPECT_EQ(boxes->Requests()[0].Text, "System error. Please, contact with Your supplier.");
  EXPECT_EQ(grid->Cells(1, 1), "Green");
}

}  // namespace
