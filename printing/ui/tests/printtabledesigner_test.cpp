// The print table designer, headless, driven with the mouse and keys as a user does, with a field
// list and the engine's name check as doubles. With ZARN_SCREENSHOT_DIR set, the window is saved
// there as print_table_designer.png.
#include "printing/ui/printtabledesigner.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/printer.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/strtable.h"
#include "printing/ui/printcontrol.h"
#include "printing/ui/tests/designerfields.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

using namespace gui_test;

constexpr int32_t kGone = 99;

TSinglePrintForm Column(int32_t FieldID, int32_t W, uint8_t Alignment = palCenter, int32_t FontHeight = 16) {
  TSinglePrintForm c;
  c.FFieldID = FieldID;
  c.W = W;
  c.FFieldAlignment = Alignment;
  c.FFontHeight = FontHeight;
  return c;
}

class TableDesignerTest : public testing::Test {
 protected:
  void SetUp() override {
    FillDesignerFields(fields);
    // A letter page.
    Printer()->SetPaperSizeMM(215.9, 279.4);
    Printer()->SetOrientation(poPortrait);
  }
  void TearDown() override {
    if (designer) designer->Hide();
    designer.reset();
  }

  // A stored table: Name (80, left), Structure (120, right), record numbers (40).
  void StoreThreeColumns() {
    table.FormName = "Report";
    table.IsTable = true;
    table.SetData(1, Column(kName, 80, palLeft, 10));
    table.SetData(2, Column(kStructure, 120, palRight, 20));
    table.SetData(3, Column(0, 40));
  }
  TPrintTableForm* Open(TCheckNameExist check = {}) {
    designer = std::make_unique<TPrintTableForm>(nullptr, &fields, &table, std::move(check));
    designer->Show();
    ProcessEvents();
    return designer.get();
  }
  THeaderSection* Section(int32_t k) { return designer->FieldList->Sections()->Items(k); }
  std::vector<std::string> Headings() {
    std::vector<std::string> texts;
    for (int32_t k = 0; k < designer->FieldList->Sections()->Count(); ++k)
      texts.push_back(Section(k)->Text());
    return texts;
  }
  std::vector<std::string> Entries() {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < designer->ComboFields->Items().Count(); ++i)
      texts.push_back(designer->ComboFields->Items().Strings(i));
    return texts;
  }
  TPoint Middle(int32_t k) { return Point((Section(k)->Left() + Section(k)->Right()) / 2, 12); }
  void ClickHeading(int32_t k) { Click(designer->FieldList, Middle(k).X, Middle(k).Y); }
  // Deletes column k after answering the question Yes; the question goes to *question.
  void DeleteColumn(int32_t k, AnsiString* question = nullptr) {
    ClickHeading(k);
    AnswerNextMessageBox(mrYes, question);
    Click(designer->BitDelete);
    ProcessEvents();
  }
  void DragHeading(int32_t from, TControl* to, TPoint at) {
    Drag(designer->FieldList, Middle(from), to, at, 6);
    ProcessEvents();
  }

  TFullDBContent fields;
  TPrintFormDescription table;
  std::unique_ptr<TPrintTableForm> designer;
};

TEST_F(TableDesignerTest, WithoutAFieldListThereIsNoDialog) {
  EXPECT_THROW(TPrintTableForm(nullptr, nullptr, &table, {}), EFormContent);
}

TEST_F(TableDesignerTest, AStoredTableOpensWithItsColumnsAndKeepsAGoneFieldOnOK) {
  table.FormName = "Report";
  table.SetData(1, Column(kName, 80, palRight));
  table.SetData(2, Column(kGone, 60));
  table.SetData(3, Column(0, 40));
  Open();
  EXPECT_EQ(Headings(), (std::vector<std::string>{"Name", "", "N"}));
  EXPECT_EQ(Section(0)->Alignment(), taRightJustify);
  EXPECT_EQ(designer->FieldList->Width(), 180);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"*Name", "Structure", "Melting point", "*Numeration"}));
  EXPECT_FALSE(designer->ComboFields->Enabled());
  EXPECT_FALSE(designer->IsModified());
  // The first heading is made wider by dragging its border.
  MouseDown(designer->FieldList, 80, 10);
  MouseMove(designer->FieldList, 110, 10, TShiftState{ssLeft});
  MouseUp(designer->FieldList, 110, 10);
  ProcessEvents();
  EXPECT_EQ(Section(0)->Width(), 110);
  EXPECT_EQ(designer->FieldList->Width(), 210);
  Click(designer->BitOK);
  ProcessEvents();
  EXPECT_EQ(designer->ModalResult(), mrOk);
  ASSERT_EQ(table.DataCount(), 3u);
  EXPECT_EQ(table.GetData(1).W, 110);
  EXPECT_EQ(table.GetData(2).FFieldID, kGone);
  EXPECT_EQ(table.GetData(3).FFieldID, 0);
}

TEST_F(TableDesignerTest, AppendTakesTheUnusedFieldsThenNumberingAndAFieldOnTwoColumnsKeepsOneStar) {
  Open();
  for (int k = 0; k < 5; ++k) Click(designer->BitAppend);
  ProcessEvents();
  EXPECT_EQ(Headings(), (std::vector<std::string>{"Name", "Structure", "Melting point", "N", "N"}));
  EXPECT_EQ(designer->FieldUses().Uses(designer->FieldUses().NumerationEntry()), 2);
  EXPECT_EQ(designer->Columns()[4].FFieldID, 0);
  EXPECT_EQ(designer->FieldList->SelectedSection(), 4);
  EXPECT_EQ(designer->LabelType->Caption(), "Numeration");
  EXPECT_TRUE(designer->IsModified());
  // The last column now prints the name too.
  ClickHeading(4);
  designer->ComboFields->SetItemIndex(0);
  designer->ComboFields->Change();
  EXPECT_EQ(Section(4)->Text(), "Name");
  EXPECT_EQ(designer->Columns()[4].FFieldID, kName);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"*Name", "*Structure", "*Melting point", "*Numeration"}));
  AnsiString question;
  DeleteColumn(0, &question);
  EXPECT_EQ(question, "Really delete colomn Name?");
  EXPECT_EQ(designer->ComboFields->Items().Strings(0), "*Name");
  DeleteColumn(3);
  EXPECT_EQ(designer->ComboFields->Items().Strings(0), "Name");
  EXPECT_EQ(Headings(), (std::vector<std::string>{"Structure", "Melting point", "N"}));
  // The previous column is selected after the last one went.
  EXPECT_EQ(designer->FieldList->SelectedSection(), 2);
  EXPECT_EQ(designer->ComboFields->ItemIndex(), designer->FieldUses().NumerationEntry());
}

TEST_F(TableDesignerTest, DraggingAHeadingOntoAnotherSwapsTheTwoColumns) {
  StoreThreeColumns();
  Open();
  // Onto itself, or outside the headings: nothing changes.
  DragHeading(0, designer->FieldList, Point(Middle(0).X + 20, 12));
  DragHeading(0, designer->PanelSettings, Point(100, 100));
  EXPECT_EQ(Headings(), (std::vector<std::string>{"Name", "Structure", "N"}));
  EXPECT_FALSE(designer->IsModified());
  DragHeading(0, designer->FieldList, Middle(1));
  EXPECT_EQ(Headings(), (std::vector<std::string>{"Structure", "Name", "N"}));
  EXPECT_EQ(Section(0)->Width(), 120);
  EXPECT_EQ(Section(1)->Width(), 80);
  EXPECT_EQ(Section(0)->Alignment(), taRightJustify);
  EXPECT_EQ(Section(1)->Alignment(), taLeftJustify);
  EXPECT_EQ(designer->Columns()[0].FFieldID, kStructure);
  EXPECT_EQ(designer->Columns()[1].FFieldID, kName);
  EXPECT_EQ(designer->Columns()[1].FFontHeight, 10);
  // The target is selected as if clicked, and the drag is over.
  EXPECT_EQ(designer->FieldList->SelectedSection(), 1);
  EXPECT_EQ(designer->ComboFields->ItemIndex(), 0);
  EXPECT_EQ(designer->DraggingSection(), nullptr);
  EXPECT_FALSE(designer->FieldList->Dragging());
  // A plain click still selects a column.
  ClickHeading(2);
  EXPECT_EQ(designer->FieldList->SelectedSection(), 2);
}

TEST_F(TableDesignerTest, TheDragCursorShowsAwayFromTheBorders) {
  StoreThreeColumns();
  Open();
  const struct {
    int32_t X;
    TCursor Cursor;
  } cases[] = {{40, crDrag}, {73, crDefault}, {78, crHSplit}, {89, crDrag}, {195, crDefault}, {260, crDrag}};
  for (const auto& c : cases) {
    MouseMove(designer->FieldList, c.X, 10);
    EXPECT_EQ(designer->FieldList->Cursor(), c.Cursor) << "at x " << c.X;
  }
}

TEST_F(TableDesignerTest, StyleEditsTheSelectedColumn) {
  StoreThreeColumns();
  Open();
  designer->EditFormName->SetText("Report 2");
  ClickHeading(1);
  OnNextModal([](TForm* f) {
    auto* d = static_cast<TFormPrintControl*>(f);
    EXPECT_EQ(d->Caption(), "Structure");
    d->RadioFieldAlignment->SetItemIndex(palLeft);
    Click(d->BitOK);
  });
  Click(designer->BitOptions);
  ProcessEvents();
  EXPECT_EQ(designer->Columns()[1].FFieldAlignment, palLeft);
  EXPECT_EQ(Section(1)->Alignment(), taLeftJustify);
  EXPECT_TRUE(designer->IsModified());
  // A column whose field was taken away by typed text has no style.
  designer->ComboFields->SetItemIndex(-1);
  designer->ComboFields->Change();
  EXPECT_FALSE(designer->BitOptions->Enabled());
  AnsiString message;
  AnswerNextMessageBox(mrOk, &message);
  designer->BitOptionsClick();
  ProcessEvents();
  EXPECT_EQ(message, GetResString(4390));
}

TEST_F(TableDesignerTest, OKRefusesANameInUseAndAnEmptyNameAndDropsColumnsWithoutField) {
  StoreThreeColumns();
  Open([](const AnsiString& name) { return name == "Report"; });
  Click(designer->BitAppend);  // Melting point
  designer->ComboFields->SetItemIndex(-1);
  designer->ComboFields->Change();
  AnsiString message;
  AnswerNextMessageBox(mrOk, &message);
  Click(designer->BitOK);
  ProcessEvents();
  EXPECT_EQ(message, "Table with name Report already exists!");
  EXPECT_EQ(designer->ModalResult(), mrNone);
  designer->EditFormName->SetText("");
  AnswerNextMessageBox(mrOk, &message);
  Click(designer->BitOK);
  ProcessEvents();
  EXPECT_EQ(message, GetResString(4400));
  EXPECT_EQ(designer->ModalResult(), mrNone);
  EXPECT_EQ(table.FormName, "Report");
  EXPECT_EQ(table.DataCount(), 3u);
  designer->EditFormName->SetText("Summary");
  designer->SpinNRows->SetValue(12);
  Click(designer->BitOK);
  ProcessEvents();
  EXPECT_EQ(designer->ModalResult(), mrOk);
  EXPECT_EQ(table.FormName, "Summary");
  EXPECT_EQ(table.NumberRows, 12);
  EXPECT_TRUE(table.IsTable);
  ASSERT_EQ(table.DataCount(), 3u);
  EXPECT_EQ(Headings(), (std::vector<std::string>{"Name", "Structure", "N"}));
  EXPECT_EQ(table.GetData(2).W, 120);
}

TEST_F(TableDesignerTest, CancelLeavesTheTableUnchanged) {
  StoreThreeColumns();
  Open();
  designer->Hide();
  OnNextModal([](TForm* f) {
    auto* d = static_cast<TPrintTableForm*>(f);
    Click(d->BitAppend);
    d->SpinMarginLeft->SetValue(0.5);
    d->EditFormName->SetText("Other");
    AnswerNextMessageBox(mrYes);
    Click(d->BitCancel);
  });
  EXPECT_EQ(designer->ShowModal(), mrCancel);
  EXPECT_EQ(table.FormName, "Report");
  EXPECT_FLOAT_EQ(table.LeftMargin, 1.0f);
  ASSERT_EQ(table.DataCount(), 3u);
  EXPECT_EQ(table.GetData(2), Column(kStructure, 120, palRight, 20));
}

struct CloseCase {
  const char* Name;
  void (*Change)(TPrintTableForm* d);
};

class TableDesignerCloseTest : public TableDesignerTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(TableDesignerCloseTest, ClosingAfterTheChangeAsks4389) {
  StoreThreeColumns();
  Open();
  designer->Hide();
  AnsiString question;
  OnNextModal([&](TForm* f) {
    auto* d = static_cast<TPrintTableForm*>(f);
    GetParam().Change(d);
    ProcessEvents();
    AnswerNextMessageBox(mrYes, &question);
    d->WindowCloseRequested();
  });
  EXPECT_EQ(designer->ShowModal(), mrCancel);
  EXPECT_EQ(question, GetResString(4389));
  EXPECT_EQ(table.DataCount(), 3u);
  EXPECT_EQ(table.GetData(1).FFieldID, kName);
}

INSTANTIATE_TEST_SUITE_P(Changes, TableDesignerCloseTest,
                         testing::Values(CloseCase{"Deletion",
                                                   [](TPrintTableForm* d) {
                                                     Click(d->FieldList, 40, 12);
                                                     AnswerNextMessageBox(mrYes);
                                                     Click(d->BitDelete);
                                                   }},
                                         CloseCase{"Swap",
                                                   [](TPrintTableForm* d) {
                                                     Drag(d->FieldList, {40, 12}, d->FieldList, {140, 12}, 6);
                                                   }},
                                         CloseCase{"Resize",
                                                   [](TPrintTableForm* d) {
                                                     MouseDown(d->FieldList, 200, 10);
                                                     MouseMove(d->FieldList, 230, 10, TShiftState{ssLeft});
                                                     MouseUp(d->FieldList, 230, 10);
                                                   }}),
                         [](const testing::TestParamInfo<CloseCase>& p) {
                           return std::string(p.param.Name);
                         });

// Rows of the example page whose pixels at x are all yellow, from the top.
std::vector<int> YellowRows(const QImage& page, int x) {
  std::vector<int> rows;
  for (int y = 0; y < page.height(); ++y)
    if ((page.pixel(x, y) & 0xFFFFFF) == 0xFFFF00u) rows.push_back(y);
  return rows;
}

TEST_F(TableDesignerTest, TheExamplePageLaysOutBlocksRowsAndTheHeaderBand) {
  StoreThreeColumns();
  table.HasHeader = true;
  Open();
  designer->SpinNColumns->SetValue(2);
  designer->SpinHDistance->SetValue(0.1);
  designer->SpinMarginLeft->SetValue(1.0);
  designer->SpinMarginRight->SetValue(0.3);
  ASSERT_NEAR(designer->PaperSizeX(), 8.5, 0.01);
  TTableExampleLayout l = designer->ExampleLayout();
  EXPECT_NEAR(l.BlockWidth, 3.45, 0.005);
  EXPECT_NEAR(l.BlockLeft(2) - l.BlockLeft(1), 3.55, 0.005);
  // A few rows of small text: the heading row is the text's height.
  designer->SpinNRows->SetValue(3);
  l = designer->ExampleLayout();
  const double rows = designer->PaperSizeY() - l.TableTop - l.Bottom;
  EXPECT_LT(l.HeadingHeight, rows / 4);
  // 100 rows: never taller than a row would be with one extra row.
  designer->SpinNRows->SetValue(100);
  l = designer->ExampleLayout();
  EXPECT_LE(l.HeadingHeight, rows / 101 + 1e-9);
  EXPECT_NEAR(l.HeadingHeight + 100 * l.RowStep, rows, 1e-9);
  designer->SpinNRows->SetValue(30);
  ProcessEvents();
  // The header band and the heading rows are yellow; without the three header checks the table
  // moves up by half an inch.
  const double s = std::min((designer->PaintExample->ClientWidth() - 3) / double{designer->PaperSizeX()},
                            (designer->PaintExample->ClientHeight() - 3) / double{designer->PaperSizeY()});
  const int x = static_cast<int>(std::lround((designer->ExampleLayout().BlockLeft(2) + 0.5) * s));
  const std::vector<int> before = YellowRows(Grab(designer->PaintExample), x);
  ASSERT_FALSE(before.empty());
  Click(designer->CheckHasHeader);
  ProcessEvents();
  EXPECT_DOUBLE_EQ(designer->ExampleLayout().TableTop, designer->ExampleLayout().Top);
  const std::vector<int> after = YellowRows(Grab(designer->PaintExample), x);
  ASSERT_FALSE(after.empty());
  EXPECT_NEAR(before.back() - after.back(), 0.5 * s, 1.0);
  // The band above the heading row is gone.
  EXPECT_LT(after.size(), before.size());
}

TEST_F(TableDesignerTest, AScreenshotShowsFourColumnsAndTheExamplePage) {
  StoreThreeColumns();
  table.NumberColumns = 2;
  table.NumberRows = 20;
  table.HDistance = 0.1f;
  table.HasHeader = true;
  table.HasBorder = true;
  Open();
  Click(designer->BitAppend);
  ClickHeading(1);
  ProcessEvents();
  EXPECT_EQ(Headings(), (std::vector<std::string>{"Name", "Structure", "N", "Melting point"}));
  const QImage shot = Grab(designer.get());
  EXPECT_EQ(shot.width(), designer->Width());
  if (const char* keep = std::getenv("ZARN_SCREENSHOT_DIR"); keep != nullptr && *keep != 0)
    shot.save(QString::fromStdString(std::string(keep) + "/print_table_designer.png"), "PNG");
}

}  // namespace
