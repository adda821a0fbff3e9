/*
 * Drives controls on a shown form and reads the result from their text, from the messages a parent
 * receives or from the pixels painted. One fixture creates and deletes the form around each test;
 * its tests cover pasting, the notice a pressed image gives its parent, and property texts. A
 * second fixture adds a grid whose draw handler paints a match in one cell: Paint() stores the
 * range, makes the grid repaint and returns an image, in which the tests look at the colours of
 * background and letters.
 */
#include "forms/ui/fieldcontrols.h"

#include <gtest/gtest.h>

#include <QImage>

#include "forms/ui/propertystrings.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

class FieldControls : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(40, 40, 420, 300);
  }
  // The form owns the controls the tests make, so deleting it deletes them too.
  void TearDown() override { delete form; }

  TForm* form = nullptr;
};

TEST_F(FieldControls, PastedLinesRunTogetherInAnEdit) {
  auto* edit = new TNEdit(form);
  edit->SetParent(form);
  form->Show();
  edit->SetText("ab");
  edit->SetFocus();
  // The caret stands between a and b, so the paste gives a + firstsecond + b: line breaks and the
  // tab are dropped, not turned into blanks.
  edit->SetSelStart(1);
  Clipboard()->SetAsText("first\r\nsec\tond\n");
  PressKey(edit, 'V', {ssCtrl});
  EXPECT_EQ(edit->Text(), "afirstsecondb");
  edit->SelectAll();
  Clipboard()->SetAsText("x\ny");
  PressKey(edit, VK_INSERT, {ssShift});
  EXPECT_EQ(edit->Text(), "xy");
  // Without text on the clipboard nothing changes.
  Clipboard()->Clear();
  PressKey(edit, 'V', {ssCtrl});
  EXPECT_EQ(edit->Text(), "xy");
}

TEST_F(FieldControls, PressingAnImageTellsItsParent) {
  struct TEntered : TPanel {
    using TPanel::TPanel;
    int Entered = 0;
    // Counts the notice and passes every message on, so the panel still works as usual.
    void WndProc(TMessage& m) override {
      if (m.Msg == CM_CONTROLENTERED) ++Entered;
      TPanel::WndProc(m);
    }
  };
  auto* panel = new TEntered(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 200, 200);
  auto* image = new TNImage(form);
  image->SetParent(panel);
  image->SetBounds(10, 10, 50, 50);
  form->Show();
  Click(image);
  ProcessEvents();
  EXPECT_EQ(panel->Entered, 1);
  // The right button must not tell the parent: the count stays at 1.
  Click(image, -1, -1, mbRight);
  ProcessEvents();
  EXPECT_EQ(panel->Entered, 1);
}

TEST_F(FieldControls, FieldClassesKeepTheirNamesInPropertyTexts) {
  // Registration comes first, so that the classes are known by name when the texts are written and
  // read.
  RegisterFieldPublishedClasses();
  auto* memo = new TTextCustom(form);
  memo->SetParent(form);
  memo->Lines().SetText("one");
  AnsiString text = ControlToPropertyString(memo);
  EXPECT_EQ(text.substr(0, text.find('\r')), "object TTextCustom");
  auto* other = new TTextCustom(form);
  other->SetParent(form);
  PropertyStringToControl(text, other);
  EXPECT_EQ(other->Lines().Text(), memo->Lines().Text());
  auto* date = new TNDateEdit(form);
  date->SetParent(form);
  AnsiString dateText = ControlToPropertyString(date);
  EXPECT_EQ(dateText.substr(0, dateText.find('\r')), "object TNDateEdit");
}

// Paints a found match in cell (2, 2) of a grid, away from the current cell's focus frame.
class FoundText : public FieldControls {
 protected:
  void SetUp() override {
    FieldControls::SetUp();
    grid = new TStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 400, 200);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetDefaultColWidth(120);
    grid->SetDefaultRowHeight(22);
    grid->SetColor(clWindow);
    grid->OnDrawCell = [this](TObject*, int32_t c, int32_t r, const TRect&, TGridDrawState) {
      // Length comes before Start in this call, the other way round from Paint().
      if (c == 2 && r == 2) PaintFoundText(grid, c, r, Length, Start);
    };
    form->Show();
  }

  QImage Paint(const AnsiString& cell, int32_t start, int32_t length) {
    grid->SetCells(2, 2, cell);
    // The handler reads both members while the grid paints, so they are set before Invalidate()
    // and the events that carry the painting out.
    Start = start;
    Length = length;
    grid->Invalidate();
    ProcessEvents();
    return Grab(grid);
  }

  static QColor Colour(TColor c) {
    // COLORREF keeps red in the lowest byte, then green, then blue.
    COLORREF rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  }

  TStringGrid* grid = nullptr;
  int32_t Start = 0, Length = 0;
};

TEST_F(FoundText, PaintsPlainHighlightedAndPlainParts) {
  // The start counts from 0: 2 and 3 pick CDE out of ABCDEF and leave AB and F plain.
  QImage image = Paint("ABCDEF", 2, 3);
  TRect cell = grid->CellRect(2, 2);
  int32_t plainWidth = grid->Canvas()->TextWidth("AB");
  int32_t matchWidth = grid->Canvas()->TextWidth("CDE");
  int32_t matchLeft = cell.Left + plainWidth, matchRight = matchLeft + matchWidth;
  QColor highlight = Colour(clHighlight), window = Colour(grid->Color());
  // The row above the text shows the backgrounds of the three parts.
  for (int32_t x = cell.Left; x < cell.Right; ++x) {
    bool inMatch = x >= matchLeft && x < matchRight;
    EXPECT_EQ(image.pixelColor(x, cell.Top + 1), inMatch ? highlight : window) << x;
  }
  // Each part carries text in its own colour (smoothed text: dark on the plain parts, light on
  // the highlight): 2, 3 and 1 characters.
  auto inks = [&](int32_t left, int32_t right, bool light) {
    int32_t n = 0;
    for (int32_t x = left; x < right; ++x)
      for (int32_t y = cell.Top + 2; y < cell.Bottom; ++y) {
        int lightness = image.pixelColor(x, y).lightness();
        // Counts pixels near one end of the lightness scale; those in between, from the smoothed
        // edges of the letters, count for neither.
        n += light ? lightness > 200 : lightness < 100;
      }
    return n;
  };
  EXPECT_GT(inks(cell.Left, matchLeft, false), 0);
  EXPECT_EQ(inks(matchLeft, matchRight, false), 0);
  EXPECT_GT(inks(matchLeft, matchRight, true), 0);
  int32_t lastRight = matchRight + grid->Canvas()->TextWidth("F");
  EXPECT_GT(inks(matchRight, lastRight, false), 0);
  // Leaves two pixels of room for the smoothed edge of F; after that the cell must be free of ink,
  // so no text is painted too far right.
  EXPECT_EQ(inks(lastRight + 2, cell.Right, false), 0);
}

struct WholeCellCase {
  const char* Name;
  const char* Cell;
  int32_t Start, Length;
};

class FoundTextWholeCell : public FoundText, public testing::WithParamInterface<WholeCellCase> {};

TEST_P(FoundTextWholeCell, FillsTheCellWithTheHighlight) {
  QImage image = Paint(GetParam().Cell, GetParam().Start, GetParam().Length);
  TRect cell = grid->CellRect(2, 2);
  // Samples every 7th column and 5th row from the top left corner. Each sample must have the plain
  // highlight colour, for the empty cell with length 2 as well as for ABCDEF with length -1.
  for (int32_t x = cell.Left; x < cell.Right; x += 7)
    for (int32_t y = cell.Top; y < cell.Bottom; y += 5)
      ASSERT_EQ(image.pixelColor(x, y), Colour(clHighlight)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, FoundTextWholeCell,
                         testing::Values(WholeCellCase{"EmptyCell", "", 0, 2},
                                         WholeCellCase{"NegativeLength", "ABCDEF", 1, -1}),
                         [](const testing::TestParamInfo<WholeCellCase>& p) {
                           return std::string(p.param.Name);
                         });

}  // namespace
