/*
 * Drives the table-view editor with simulated mouse and keyboard input and checks both what the
 * form shows and what it writes back. Every test puts its columns into the view before Open,
 * because the form reads field list and view through pointers when it is created. Edits stay in
 * the form until OK is pressed, so the tests compare the view itself after OK or Cancel.
 */
#include "schema/ui/edittable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strtable.h"

using namespace gui_test;

namespace {

class EditTableTest : public testing::Test {
 protected:
  // The fixed fields (Structure, Brutto-formula, Molecular weight) and Name, Melting point, Count;
  // an array and a range field are never columns.
  void SetUp() override {
    const struct {
      const char* Name;
      int32_t Type;
      int32_t ID;
      uint8_t Array;
      uint8_t Flags;
    } fields[] = {{"Name", 6, 10, 0, 0},
                  {"Melting point", 3, 11, 0, 0},
                  {"Count", 5, 12, 0, 0},
                  {"Shifts", 3, 13, 2, 0},
                  {"Boiling range", 3, 14, 0, tfRange}};
    for (const auto& f : fields) {
      TSingleBase field;
      field.ZeroData();
      field.FieldName = f.Name;
      field.FieldType = f.Type;
      field.ThisID = f.ID;
      field.ArraySize = f.Array;
      field.TypeFlag = f.Flags;
      content.Add(&field);
    }
    view.SetTableName("Main");
  }
  // The parameters run width, colour, style, while TSingleTable takes width, style, colour. Index
  // 0 appends: three calls leave entries that are read back as GetData(1) to GetData(3).
  void Column(int32_t fieldID, int32_t width = 80, int32_t color = 0xFFFFFF, int32_t realStyle = 2) {
    view.SetData(0, TSingleTable{fieldID, width, realStyle, color});
  }
  std::unique_ptr<TFormEditTable> Open() {
    std::unique_ptr<TFormEditTable> d(CreateForm<TFormEditTable>(Application, &content, &view));
    d->Show();
    ProcessEvents();
    return d;
  }
  static void ClickColumn(TFormEditTable* d, int32_t col) {
    // Row 1 is the first below the heading. A press in row 0 would take hold of the header, as the
    // column move test does.
    const TRect r = d->StringGrid1->CellRect(col, 1);
    Click(d->StringGrid1, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  static std::vector<AnsiString> Headers(TFormEditTable* d) {
    std::vector<AnsiString> headers;
    // Grid column 0 holds the row numbers, so the data columns run from 1 to DataColumns
    // inclusive.
    for (int32_t c = 1; c <= d->DataColumns(); ++c) headers.push_back(d->StringGrid1->Cells(c, 0));
    return headers;
  }
  static AnsiString ScreenshotName(const AnsiString& name) {
    const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
    return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
  }

  TFullDBContent content;
  TTableDescription view;
};

TEST_F(EditTableTest, AViewOfADeletedFieldOpensWithoutDataColumns) {
  // No field has ID 99, so the column is dropped on opening.
  Column(99);
  auto d = Open();
  EXPECT_EQ(d->DataColumns(), 0);
  EXPECT_FALSE(d->BitDelete->Enabled());
  EXPECT_EQ(d->ComboField->Items().Count(), 6);
  EXPECT_TRUE(d->BitAdd->Enabled());
  Click(d->BitAdd);
  EXPECT_EQ(Headers(d.get()), (std::vector<AnsiString>{"Structure"}));
  // A lone column cannot be deleted, so the button stays off.
  EXPECT_FALSE(d->BitDelete->Enabled());
}

TEST_F(EditTableTest, WithEveryListableFieldShownNoColumnCanBeAdded) {
  // Five of the six listable fields are taken, which leaves Count (ID 12) free.
  for (int32_t id : {1, 2, 3, 10, 11}) Column(id);
  auto d = Open();
  EXPECT_TRUE(d->BitAdd->Enabled());
  Click(d->BitAdd);
  EXPECT_EQ(d->DataColumns(), 6);
  EXPECT_EQ(d->StringGrid1->Cells(6, 0), "Count");
  EXPECT_EQ(d->StringGrid1->Col(), 6);
  // The one entry left is the selected column's own field.
  EXPECT_EQ(d->ComboField->Items().Count(), 1);
  EXPECT_FALSE(d->BitAdd->Enabled());
  EXPECT_TRUE(d->BitDelete->Enabled());
}

TEST_F(EditTableTest, OnlyRealColumnsOfferDigits) {
  Column(11);  // Melting point, a real
  Column(10);  // Name, a text
  auto d = Open();
  // The first column is current on opening, so its type rules the digits box before a click.
  EXPECT_TRUE(d->ComboReal->Enabled());
  ClickColumn(d.get(), 2);
  EXPECT_FALSE(d->ComboReal->Enabled());
  EXPECT_FALSE(d->LabelReal->Enabled());
  ClickColumn(d.get(), 1);
  EXPECT_TRUE(d->ComboReal->Enabled());
  // The field list holds the free fields and ends with the column's own.
  EXPECT_EQ(d->ComboField->Items().Strings(d->ComboField->Items().Count() - 1), "Melting point");
  EXPECT_EQ(d->ComboField->ItemIndex(), d->ComboField->Items().Count() - 1);
}

// The digits chosen go into RealStyle: the entry index minus 2.
TEST_F(EditTableTest, DigitsAreStoredAsRealStyle) {
  const struct {
    int32_t Downs;  // presses of the down key after Home
    int32_t Stored;
  } cases[] = {{1, -1}, {0, -2}, {5, 3}};
  for (const auto& c : cases) {
    // OK in the round before wrote to the view; emptied, it gives this round's column as
    // GetData(1).
    view.Clear();
    Column(11);
    auto d = Open();
    // Home selects entry 0, so five presses of Down reach entry 5 and store 5 - 2 = 3.
    PressKey(d->ComboReal, VK_HOME);
    for (int32_t i = 0; i < c.Downs; ++i) PressKey(d->ComboReal, VK_DOWN);
    Click(d->BitOK);
    EXPECT_EQ(view.GetData(1).RealStyle, c.Stored) << d->ComboReal->Text();
  }
}

TEST_F(EditTableTest, DraggingTheSplitterSetsTheRowCount) {
  Column(10);
  ASSERT_EQ(view.NRows(), 4);
  auto d = Open();
  EXPECT_EQ(d->StringGrid1->RowCount(), 5);
  EXPECT_EQ(d->StringGrid1->Cells(0, 4), "000004");
  // A row takes its height plus one grid line. The drag goes a quarter row beyond a whole one,
  // which must still add a single row.
  const int32_t unit = d->StringGrid1->DefaultRowHeight() + d->StringGrid1->GridLineWidth();
  const TPoint at = Point(d->Splitter1->Width() / 2, 1);
  Drag(d->Splitter1, at, d->Splitter1, Point(at.X, at.Y + unit + unit / 4), 4);
  EXPECT_EQ(d->StringGrid1->RowCount(), 6);
  EXPECT_EQ(d->StringGrid1->Cells(0, 5), "000005");
  EXPECT_EQ(d->Splitter1->Top(), d->StringGrid1->Top() + d->StringGrid1->Height());
  Click(d->BitOK);
  EXPECT_EQ(d->ModalResult(), mrOk);
  EXPECT_EQ(view.NRows(), 5);
  // The grid never gets fewer than two rows.
  auto small = Open();
  // The grid has six rows here, so ten rows upwards would go below zero without the limit.
  Drag(small->Splitter1, at, small->Splitter1, Point(at.X, at.Y - 10 * unit), 4);
  EXPECT_EQ(small->StringGrid1->RowCount(), 2);
}

TEST_F(EditTableTest, MovedAndResizedColumnsAreStoredInTheirNewOrderAndWidth) {
  Column(10, 80, 0x0000FF);
  Column(11, 90, 0x00FF00, 1);
  Column(12, 70, 0xFF0000);
  auto d = Open();
  TTablePreviewGrid* grid = d->StringGrid1;
  // Name's header dragged onto Count's place.
  const TRect from = grid->CellRect(1, 0), to = grid->CellRect(3, 0);
  MouseDown(grid, (from.Left + from.Right) / 2, 8);
  MouseMove(grid, (to.Left + to.Right) / 2, 8, {ssLeft});
  MouseUp(grid, (to.Left + to.Right) / 2, 8);
  EXPECT_EQ(Headers(d.get()), (std::vector<AnsiString>{"Melting point", "Count", "Name"}));
  // Count's right border dragged 30 pixels to the right.
  const int32_t border = grid->CellRect(2, 0).Right;
  MouseDown(grid, border, 8);
  // Stops the test unless the press caught the border; the mouse move below would otherwise do
  // something else.
  ASSERT_EQ(grid->GridState(), gsColSizing);
  MouseMove(grid, border + 30, 8, {ssLeft});
  MouseUp(grid, border + 30, 8);
  Click(d->BitOK);
  ASSERT_EQ(view.DataCount(), 3u);
  // Width, digits and colour travel with their field: Melting point comes first now and keeps 90,
  // style 1 and its own colour.
  EXPECT_EQ(view.GetData(1), (TSingleTable{11, 90, 1, 0x00FF00}));
  EXPECT_EQ(view.GetData(2), (TSingleTable{12, 100, 2, 0xFF0000}));
  EXPECT_EQ(view.GetData(3), (TSingleTable{10, 80, 2, 0x0000FF}));
}

TEST_F(EditTableTest, AnEmptyNameIsRefusedAndCancelAsksFirst) {
  Column(10);
  auto d = Open();
  // Blanks alone count as an empty name.
  d->EditName->SetText("  ");
  AnsiString message;
  // The answer is set before the click, since the box opens and must be closed within it.
  AnswerNextMessageBox(mrOk, &message);
  Click(d->BitOK);
  EXPECT_EQ(message, "Please define the table name.");
  EXPECT_EQ(d->ModalResult(), mrNone);
  EXPECT_EQ(view.TableName(), "Main");

  d->EditName->SetText("Other");
  Click(d->BitAdd);
  AnsiString question;
  AnswerNextMessageBox(mrNo, &question);
  Click(d->BitCancel);
  EXPECT_EQ(question, "All changes will be discarded. Continue?");
  EXPECT_EQ(d->ModalResult(), mrNone);
  // No left the form open with its edits. Yes drops both the new name and the added column.
  AnswerNextMessageBox(mrYes);
  Click(d->BitCancel);
  EXPECT_EQ(d->ModalResult(), mrCancel);
  EXPECT_EQ(view.TableName(), "Main");
  EXPECT_EQ(view.DataCount(), 1u);
}

TEST_F(EditTableTest, DeletingAColumnAsksAndMovesTheOthersLeft) {
  Column(10);
  Column(11, 60, 0x00FFFF);
  Column(12);
  auto d = Open();
  ClickColumn(d.get(), 2);
  AnsiString question;
  AnswerNextMessageBox(mrYes, &question);
  Click(d->BitDelete);
  EXPECT_EQ(question, "The selected column will be deleted. Continue?");
  EXPECT_EQ(Headers(d.get()), (std::vector<AnsiString>{"Name", "Count"}));
  AnswerNextMessageBox(mrNo);
  Click(d->BitDelete);
  EXPECT_EQ(d->DataColumns(), 2);
}

TEST_F(EditTableTest, ScreenshotOfFiveColouredColumns) {
  const int32_t colours[] = {0xFFFFFF, 0xC0FFFF, 0xFFE0C0, 0xC0FFC0, 0xE0C0FF};
  const int32_t ids[] = {2, 10, 11, 12, 3};
  for (int32_t i = 0; i < 5; ++i) Column(ids[i], 90, colours[i]);
  auto d = Open();
  // Column 3 is Melting point, a real, so the picture shows the digits box enabled.
  ClickColumn(d.get(), 3);
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(d.get(), ScreenshotName("schema_table_editing.png")));
}

}  // namespace
