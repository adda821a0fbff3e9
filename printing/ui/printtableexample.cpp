// The print table designer's example page: the page in the printer's shape with its header band,
// and the blocks of the table with their heading rows, row lines and column lines, the columns
// dividing each block in proportion to their heading widths; and the picture of the print order.
#include <algorithm>
#include <cmath>

#include "platform/gui/application.h"
#include "printing/ui/printtabledesigner.h"
#include "printing/ui/spinvalue.h"

namespace {

// Limits a value already rounded by the caller to ±32000 before the cast, because converting a
// double that int32_t cannot hold is undefined. An extreme margin or scale then gives a far-off
// coordinate: 50000 becomes 32000.
int32_t Clamped(double v) {
  return static_cast<int32_t>(std::clamp(v, -32000.0, 32000.0));
}

}  // namespace

// Gathers the spin edits' values into one layout, with lengths in inches like the paper size. Both
// Blocks and Rows are divisors here, so they must be at least 1. The canvas is used for measuring
// text, not for drawing.
TTableExampleLayout TPrintTableForm::ExampleLayout() {
  TTableExampleLayout l;
  l.Left = SpinValue(SpinMarginLeft);
  l.Right = SpinValue(SpinMarginRight);
  l.Top = SpinValue(SpinMarginTop);
  l.Bottom = SpinValue(SpinMarginBottom);
  l.Gap = SpinValue(SpinHDistance);
  l.Blocks = static_cast<int32_t>(Round(SpinValue(SpinNColumns)));
  l.Rows = static_cast<int32_t>(Round(SpinValue(SpinNRows)));
  l.HasHeader = NeedsHeader();
  // The header band's height on printed pages.
  l.TableTop = l.Top + (l.HasHeader ? 0.5 : 0);
  // A block has a gap on both sides, hence one gap more than blocks. With paper 8.5 wide, margins
  // of 0.5, a gap of 0.25 and 2 blocks, (8.5 - 1 - 0.75) / 2 leaves 3.375 for a block.
  l.BlockWidth = (FPaperSizeX - l.Right - l.Left - (l.Blocks + 1) * l.Gap) / l.Blocks;
  int32_t f = 0;
  // The tallest font among the forms decides the heading's height; with no forms it stays 0.
  for (const TSinglePrintForm& rec : FormRec) f = std::max(f, rec.FFontHeight);
  TCanvas* c = PaintExample->Canvas();
  const int32_t oldHeight = c->Font()->Height();
  c->Font()->SetHeight(f);
  const int32_t h = c->TextHeight("H");
  c->Font()->SetHeight(oldHeight);
  const double rows = FPaperSizeY - l.TableTop - l.Bottom;
  // The heading gets at most an equal share of the height, so the rows cannot be squeezed out.
  // With 10 inches and 4 rows it is capped at 2, and a heading of 1 leaves rows of 2.25.
  l.HeadingHeight = std::min(static_cast<double>(h) * Screen->PixelsPerInch() / 2540, rows / (l.Rows + 1));
  l.RowStep = (rows - l.HeadingHeight) / l.Rows;
  return l;
}

void TPrintTableForm::PaintExamplePaint() {
  // Without sections the last one could not be read below, and a paper size of zero would be a
  // divisor in the scale.
  if (FieldList->Sections()->Count() == 0 || FPaperSizeX <= 0 || FPaperSizeY <= 0) return;
  TCanvas* c = PaintExample->Canvas();
  // 1.
  const double s = std::min((PaintExample->ClientWidth() - 3) / double{FPaperSizeX},
                            (PaintExample->ClientHeight() - 3) / double{FPaperSizeY});
  const auto px = [s](double inches) { return Clamped(Round(inches * s)); };
  const TTableExampleLayout l = ExampleLayout();
  const int32_t PX = px(FPaperSizeX), PY = px(FPaperSizeY);
  const auto line = [c](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  // 2.
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, PX, PY));
  c->Pen()->SetColor(clBlack);
  c->Pen()->SetWidth(1);
  // These edge lines reach PX + 2 and PY + 2, which is why the scale keeps 3 pixels of the control
  // free.
  for (int32_t i = 0; i <= 2; ++i) {
    line(2, PY + i, PX + 2, PY + i);
    line(PX + i, 2, PX + i, PY + 2);
  }
  // 3.
  c->Brush()->SetColor(clYellow);
  FHasHeader = l.HasHeader;
  if (l.HasHeader) c->FillRect(Rect(px(l.Left), px(l.Top), px(FPaperSizeX - l.Right), px(l.Top + 0.25)));
  // 4. to 7.
  const THeaderSections* sections = FieldList->Sections();
  // The last heading's right edge is the total width, so an edge divided by it is a fraction of
  // the block. Edges 50 and 200 in a block 3 inches wide give lines at 0.75 and 3.
  const double t = sections->Items(sections->Count() - 1)->Right();
  c->Pen()->SetColor(CheckHasBorder->Checked() ? clBlack : clSilver);
  for (int32_t b = 1; b <= l.Blocks; ++b) {
    const double x0 = l.BlockLeft(b);
    const int32_t xl = px(x0), xr = px(x0 + l.BlockWidth), yt = px(l.TableTop);
    const int32_t yb = px(l.TableTop + l.HeadingHeight), ye = px(FPaperSizeY - l.Bottom);
    c->FillRect(Rect(xl, yt, xr, yb));
    line(xl, yt, xr, yt);
    line(xl, yb, xr, yb);
    // The line for the last row falls on the bottom margin, as the heading and all row steps
    // together fill the table's height.
    for (int32_t j = 1; j <= l.Rows; ++j) {
      const int32_t y = px(l.TableTop + l.HeadingHeight + j * l.RowStep);
      line(xl, y, xr, y);
    }
    line(xl, yt, xl, ye);
    // Headings with no total width cannot be scaled; the block then keeps its rows and left line
    // but gets no column lines.
    if (t <= 0) continue;
    for (int32_t k = 0; k < sections->Count(); ++k) {
      const int32_t x = px(x0 + sections->Items(k)->Right() * l.BlockWidth / t);
      line(x, yt, x, ye);
    }
  }
}

void TPrintTableForm::PaintOrderPaint() {
  // Two little pages of four numbered rows: filled left to right, and top to bottom.
  TCanvas* c = PaintOrder->Canvas();
  c->Brush()->SetColor(clWhite);
  c->Pen()->SetColor(clGray);
  c->Font()->SetHeight(10);
  static constexpr const char* kOrders[2][4] = {{"1", "2", "3", "4"}, {"1", "3", "2", "4"}};
  for (int32_t o = 0; o < 2; ++o) {
    const int32_t x0 = 10 + o * 76;
    c->Rectangle(x0, 2, x0 + 52, 46);
    for (int32_t i = 0; i < 4; ++i) {
      // Cells run left to right and then down, so the second label stands at the top right: "2" on
      // the first page, "3" on the second.
      const int32_t x = x0 + 4 + (i % 2) * 24, y = 6 + (i / 2) * 20;
      c->Rectangle(x, y, x + 20, y + 16);
      c->TextOut(x + 7, y + 2, kOrders[o][i]);
    }
  }
}
