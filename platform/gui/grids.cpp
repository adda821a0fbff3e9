/*
 * Runs a grid of cells with fixed leading rows and columns, a scrolled remainder, and one line
 * edit that is laid over the current cell. FTopLeft, the first scrolled cell, drives layout, hit
 * testing and painting, and the scroll bars are rewritten from it. Clicks and keys that change the
 * cell go through FocusCell, which asks SelectCell, hides the editor, moves FCurrent and scrolls
 * it into view. Typed text goes out through SetEditText, which the string grid stores in its own
 * cell table. That table follows the grid through the SizeChanged, RowsMoved and ColsMoved hooks.
 */
#include "platform/gui/grids.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

#include "platform/gui/application.h"
#include "platform/gui/keys.h"
#include "platform/gui/qtconv.h"

namespace {

// Distance in pixels, on either side of a cell border, within which the mouse takes hold of that
// border.
constexpr int32_t kSizingZone = 3;

// Runs f from a Qt signal, where an exception must not travel on through Qt's own code. A
// std::exception goes to the application's handler, or is dropped when there is no Application;
// other exception types still pass through.
template <class F>
void Guarded(TObject* sender, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(sender, e);
  }
}

}  // namespace

// The edit is a Qt child of the grid's widget, so Qt deletes it along with that widget. It is
// hidden at once, because a child would otherwise appear together with its parent.
TInplaceEdit::TInplaceEdit(TCustomGrid* grid) : FEdit(new QLineEdit(grid->Widget())) {
  FEdit->hide();
  FEdit->setFrame(false);
  grid->AddInputWidget(FEdit);
}

AnsiString TInplaceEdit::Text() const {
  return FromQString(FEdit->text());
}
void TInplaceEdit::SetText(const AnsiString& text) {
  FEdit->setText(ToQString(text));
}
bool TInplaceEdit::Visible() const {
  // isVisibleTo tells whether the edit would show if its parent did, so hiding the whole grid does
  // not change the answer.
  return FEdit->isVisibleTo(FEdit->parentWidget());
}
void TInplaceEdit::SelectAll() {
  FEdit->selectAll();
}

// ---------------------------------------------------------------------------------------------

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  FColWidths.assign(5, FDefaultColWidth);
  FRowHeights.assign(5, FDefaultRowHeight);
  SetColor(clWindow);
  SetTabStop(true);
  FVBar = new QScrollBar(Qt::Vertical, Widget());
  FHBar = new QScrollBar(Qt::Horizontal, Widget());
  // The bar is also the context object of its connection, so the connection ends with the bar.
  QObject::connect(FVBar, &QScrollBar::valueChanged, FVBar,
                   [this](int v) { Guarded(this, [&] { UserScroll(true, v); }); });
  QObject::connect(FHBar, &QScrollBar::valueChanged, FHBar,
                   [this](int v) { Guarded(this, [&] { UserScroll(false, v); }); });
  FEditor = std::make_unique<TInplaceEdit>(this);
  // Unlike textChanged, textEdited is not emitted by setText, so the signal brings in typing but
  // not text set by code.
  QObject::connect(FEditor->Edit(), &QLineEdit::textEdited, FEditor->Edit(),
                   [this] { Guarded(this, [&] { EditorChanged(); }); });
  SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid() {
  BeginDestroy();
}

int32_t TCustomGrid::ColWidths(int32_t index) const {
  // An index outside the grid gives the default width instead of failing.
  return index >= 0 && index < ColCount() ? FColWidths[static_cast<size_t>(index)] : FDefaultColWidth;
}

int32_t TCustomGrid::RowHeights(int32_t index) const {
  return index >= 0 && index < RowCount() ? FRowHeights[static_cast<size_t>(index)] : FDefaultRowHeight;
}

void TCustomGrid::SetColWidths(int32_t index, int32_t value) {
  if (index < 0 || index >= ColCount()) return;
  // A column of width 0 shows no content, but its grid line still takes up room in the layout.
  FColWidths[static_cast<size_t>(index)] = std::max(0, value);
  // The bars come before the editor: showing or hiding one changes the client area, and
  // PlaceEditor cuts the editor's rectangle to that area.
  UpdateScrollBars();
  PlaceEditor();
  ColWidthsChanged();
  Invalidate();
}

void TCustomGrid::SetRowHeights(int32_t index, int32_t value) {
  if (index < 0 || index >= RowCount()) return;
  FRowHeights[static_cast<size_t>(index)] = std::max(0, value);
  UpdateScrollBars();
  PlaceEditor();
  RowHeightsChanged();
  Invalidate();
}

void TCustomGrid::SetColCount(int32_t value) {
  // At least one column remains, and at least one stays unfixed: with 2 fixed columns, shrinking
  // from 5 to 2 leaves 1 fixed.
  value = std::max(1, value);
  int32_t old = ColCount();
  if (value == old) return;
  FColWidths.resize(static_cast<size_t>(value), FDefaultColWidth);
  FFixedCols = std::min(FFixedCols, value - 1 < 0 ? 0 : value - 1);
  // The hook runs when the new count is already in force and gets the old one. TStringGrid resizes
  // its table here, before the current cell is adjusted.
  SizeChanged(old, RowCount());
  // std::clamp needs its lower bound not to exceed the upper one, which the reduction of
  // FFixedCols above ensures.
  FCurrent.X = std::clamp(FCurrent.X, FFixedCols, value - 1);
  // The old anchor may lie in a column that is gone, so the selection shrinks to the current cell.
  FAnchor = FCurrent;
  ClampTopLeft();
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetRowCount(int32_t value) {
  value = std::max(1, value);
  int32_t old = RowCount();
  if (value == old) return;
  // Rows that remain keep their heights, new ones get the default, and those cut off at the end
  // lose theirs.
  FRowHeights.resize(static_cast<size_t>(value), FDefaultRowHeight);
  FFixedRows = std::min(FFixedRows, value - 1 < 0 ? 0 : value - 1);
  SizeChanged(ColCount(), old);
  FCurrent.Y = std::clamp(FCurrent.Y, FFixedRows, value - 1);
  FAnchor = FCurrent;
  ClampTopLeft();
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetFixedCols(int32_t value) {
  // A value equal to the column count is refused too, because the current cell needs an unfixed
  // column to stand in.
  if (value < 0 || value >= ColCount())
    throw EInvalidOperation("Fixed column count must be less than column count");
  FFixedCols = value;
  // Pushes the current cell out of columns that have just become fixed.
  FCurrent.X = std::max(FCurrent.X, value);
  FAnchor = FCurrent;
  ClampTopLeft();
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetFixedRows(int32_t value) {
  if (value < 0 || value >= RowCount())
    throw EInvalidOperation("Fixed row count must be less than row count");
  FFixedRows = value;
  // As with the columns, a current cell that is now in the fixed part moves to the first row below
  // it.
  FCurrent.Y = std::max(FCurrent.Y, value);
  FAnchor = FCurrent;
  ClampTopLeft();
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetDefaultColWidth(int32_t value) {
  FDefaultColWidth = value;
  // Widths set for single columns are overwritten as well. The stored default later serves the
  // columns that SetColCount adds.
  std::fill(FColWidths.begin(), FColWidths.end(), value);
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int32_t value) {
  FDefaultRowHeight = value;
  // Heights set row by row are overwritten here in the same way.
  std::fill(FRowHeights.begin(), FRowHeights.end(), value);
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetGridLineWidth(int32_t value) {
  FGridLineWidth = std::max(0, value);
  Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions value) {
  FOptions = value;
  // CanEditShow refuses to open the editor under goRowSelect, so one that is already open has to
  // close when the option comes on.
  if (value & goRowSelect) HideEditor();
  Invalidate();
}

void TCustomGrid::SetFixedColor(TColor value) {
  FFixedColor = value;
  Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle value) {
  FScrollBars = value;
  UpdateScrollBars();
}

int32_t TCustomGrid::ClientWidth() const {
  // isVisibleTo counts the bar even while the window itself is not shown yet. With a width of 320
  // and a bar 16 wide, 304 remain.
  return Width() - (FVBar && FVBar->isVisibleTo(Widget()) ? FVBar->sizeHint().width() : 0);
}

int32_t TCustomGrid::ClientHeight() const {
  return Height() - (FHBar && FHBar->isVisibleTo(Widget()) ? FHBar->sizeHint().height() : 0);
}

void TCustomGrid::Resize() {
  // The bars are updated first, so that the client size already fits the new bounds when the base
  // class's Resize runs.
  UpdateScrollBars();
  TCustomControl::Resize();
}

// ---------------------------------------------------------------------------------------------

int32_t TCustomGrid::VisibleColCount() const {
  // Counts the scrolled columns that fit whole, grid line included. With one fixed column, all
  // columns 64 wide, a line of 1 and a client width of 300, the fixed part ends at 65 and the next
  // columns at 130, 195, 260 and 325, so the result is 3.
  int32_t x = 0;
  for (int32_t c = 0; c < FFixedCols; ++c) x += ColWidths(c) + FGridLineWidth;
  int32_t n = 0;
  for (int32_t c = FTopLeft.X; c < ColCount(); ++c) {
    x += ColWidths(c) + FGridLineWidth;
    if (x > ClientWidth()) break;
    ++n;
  }
  return std::max(n, 0);
}

int32_t TCustomGrid::VisibleRowCount() const {
  int32_t y = 0;
  // The fixed rows use up height first and may leave room for none, so the callers that page or
  // scroll raise the result to at least 1.
  for (int32_t r = 0; r < FFixedRows; ++r) y += RowHeights(r) + FGridLineWidth;
  int32_t n = 0;
  for (int32_t r = FTopLeft.Y; r < RowCount(); ++r) {
    y += RowHeights(r) + FGridLineWidth;
    if (y > ClientHeight()) break;
    ++n;
  }
  return std::max(n, 0);
}

int32_t TCustomGrid::ColLeft(int32_t ACol) const {
  int32_t x = 0;
  for (int32_t c = 0; c < FFixedCols; ++c) {
    if (c == ACol) return x;
    x += ColWidths(c) + FGridLineWidth;
  }
  // Here -1 means that the column is scrolled off to the left; at the end of the method it means
  // that the column starts beyond the right edge or does not exist.
  if (ACol < FTopLeft.X) return -1;
  for (int32_t c = FTopLeft.X; c < ColCount(); ++c) {
    if (c == ACol) return x;
    x += ColWidths(c) + FGridLineWidth;
    // A column that starts exactly at the client's right edge is still found. CellRect then gives
    // it a width of 0, which PlaceEditor treats as not visible.
    if (x > ClientWidth()) break;
  }
  return -1;
}

int32_t TCustomGrid::RowTop(int32_t ARow) const {
  int32_t y = 0;
  for (int32_t r = 0; r < FFixedRows; ++r) {
    if (r == ARow) return y;
    y += RowHeights(r) + FGridLineWidth;
  }
  if (ARow < FTopLeft.Y) return -1;
  for (int32_t r = FTopLeft.Y; r < RowCount(); ++r) {
    if (r == ARow) return y;
    y += RowHeights(r) + FGridLineWidth;
    if (y > ClientHeight()) break;
  }
  return -1;
}

TRect TCustomGrid::CellRect(int32_t ACol, int32_t ARow) const {
  if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount()) return {};
  int32_t x = ColLeft(ACol), y = RowTop(ARow);
  if (x < 0 || y < 0) return {};
  // The rectangle leaves out the grid line and is cut at the client area: a column 64 wide that
  // starts at 260 in a client width of 300 runs from 260 to 300.
  return Rect(x, y, std::min(x + ColWidths(ACol), ClientWidth()),
              std::min(y + RowHeights(ARow), ClientHeight()));
}

void TCustomGrid::MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const {
  TGridCoord c = MouseCoord(X, Y);
  ACol = c.X;
  ARow = c.Y;
}

TGridCoord TCustomGrid::MouseCoord(int32_t X, int32_t Y) const {
  TGridCoord result{-1, -1};
  if (X < 0 || Y < 0 || X >= ClientWidth() || Y >= ClientHeight()) return result;
  // Walks the fixed cells and then those from first on, and returns the first whose end lies
  // beyond pos. The line after a cell belongs to that cell: with nothing scrolled, a size of 64
  // and a line of 1, position 64 gives cell 0 and position 65 gives cell 1.
  auto find = [](int32_t pos, int32_t fixed, int32_t first, int32_t count, auto size, int32_t line) {
    int32_t p = 0;
    for (int32_t i = 0; i < fixed; ++i) {
      p += size(i) + line;
      if (pos < p) return i;
    }
    for (int32_t i = first; i < count; ++i) {
      p += size(i) + line;
      if (pos < p) return i;
    }
    return -1;
  };
  result.X = find(
      X, FFixedCols, FTopLeft.X, ColCount(), [this](int32_t i) { return ColWidths(i); }, FGridLineWidth);
  result.Y = find(
      Y, FFixedRows, FTopLeft.Y, RowCount(), [this](int32_t i) { return RowHeights(i); }, FGridLineWidth);
  // A miss in one direction clears both, so MouseDown can test X alone to learn whether a cell was
  // hit.
  if (result.X < 0 || result.Y < 0) return TGridCoord{-1, -1};
  return result;
}

void TCustomGrid::InvalidateCell(int32_t ACol, int32_t ARow) {
  (void)ACol;
  (void)ARow;
  // The whole control is repainted whichever cell is named, which is why the row and column
  // versions can pass 0 for the other index.
  Invalidate();
}
void TCustomGrid::InvalidateRow(int32_t ARow) {
  InvalidateCell(0, ARow);
}
void TCustomGrid::InvalidateCol(int32_t ACol) {
  InvalidateCell(ACol, 0);
}

// Anchor and current cell may lie in either order, so the corners are sorted: an anchor at 3, 4
// and a current cell at 1, 2 give 1, 2, 3, 4. Right and Bottom belong to the selection, unlike
// those of a TRect. Under goRowSelect the columns run across the whole unfixed part.
TGridRect TCustomGrid::Selection() const {
  if (FOptions & goRowSelect)
    return TGridRect{FFixedCols, std::min(FAnchor.Y, FCurrent.Y), ColCount() - 1,
                     std::max(FAnchor.Y, FCurrent.Y)};
  return TGridRect{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y),
                   std::max(FAnchor.X, FCurrent.X), std::max(FAnchor.Y, FCurrent.Y)};
}

void TCustomGrid::SetSelection(const TGridRect& value) {
  // The bottom right corner becomes the current cell. Unlike FocusCell, this neither asks
  // SelectCell nor scrolls.
  FAnchor = TGridCoord{value.Left, value.Top};
  FCurrent = TGridCoord{value.Right, value.Bottom};
  Invalidate();
}

// ---------------------------------------------------------------------------------------------

void TCustomGrid::ClampTopLeft() {
  // The first scrolled cell stays between the first unfixed one and the last. The inner max keeps
  // the upper bound from falling below the lower one.
  FTopLeft.X = std::clamp(FTopLeft.X, FFixedCols, std::max(FFixedCols, ColCount() - 1));
  FTopLeft.Y = std::clamp(FTopLeft.Y, FFixedRows, std::max(FFixedRows, RowCount() - 1));
}

void TCustomGrid::UpdateScrollBars() {
  if (!FVBar) return;
  // The last row may scroll up to the top of the scrolling area.
  bool needV = (FScrollBars == ssVertical || FScrollBars == ssBoth) &&
               (FTopLeft.Y > FFixedRows || VisibleRowCount() < RowCount() - FFixedRows);
  // A bar also stays while the grid is scrolled, even if the rest now fits, so that the user can
  // get back to the start.
  bool needH = (FScrollBars == ssHorizontal || FScrollBars == ssBoth) &&
               (FTopLeft.X > FFixedCols || VisibleColCount() < ColCount() - FFixedCols);
  int32_t vw = FVBar->sizeHint().width(), hh = FHBar->sizeHint().height();
  FVBar->setVisible(needV);
  FHBar->setVisible(needH);
  // Each bar stops short of the other when both show, which leaves the bottom right corner free.
  FVBar->setGeometry(Width() - vw, 0, vw, Height() - (needH ? hh : 0));
  FHBar->setGeometry(0, Height() - hh, Width() - (needV ? vw : 0), hh);
  // Setting range and value would emit valueChanged, and that leads through UserScroll to
  // SetTopRow or SetLeftCol and back here.
  FVBar->blockSignals(true);
  FHBar->blockSignals(true);
  // The bar's value is the row index itself: with 1 fixed row out of 5 it runs from 1 to 4.
  FVBar->setRange(FFixedRows, std::max(FFixedRows, RowCount() - 1));
  FVBar->setPageStep(std::max(1, VisibleRowCount()));
  FVBar->setValue(FTopLeft.Y);
  FHBar->setRange(FFixedCols, std::max(FFixedCols, ColCount() - 1));
  FHBar->setPageStep(std::max(1, VisibleColCount()));
  FHBar->setValue(FTopLeft.X);
  FVBar->blockSignals(false);
  FHBar->blockSignals(false);
}

void TCustomGrid::SetTopRow(int32_t value) {
  int32_t old = FTopLeft.Y;
  FTopLeft.Y = value;
  ClampTopLeft();
  // The comparison comes after clamping, so a request beyond the last row that changes nothing
  // ends here without a TopLeftChanged.
  if (FTopLeft.Y == old) return;
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
  TopLeftChanged();
}

void TCustomGrid::SetLeftCol(int32_t value) {
  int32_t old = FTopLeft.X;
  FTopLeft.X = value;
  ClampTopLeft();
  // As in SetTopRow, just a real change goes on to the bars, the editor and the handler.
  if (FTopLeft.X == old) return;
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
  TopLeftChanged();
}

void TCustomGrid::UserScroll(bool Vertical, int32_t Value) {
  if (!CanScroll(Vertical)) {
    // The bar goes back to where the grid stays.
    UpdateScrollBars();
    return;
  }
  if (Vertical)
    SetTopRow(Value);
  else
    SetLeftCol(Value);
}

void TCustomGrid::TopLeftChanged() {
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// A target before the first scrolled cell becomes the first one. A target further on is reached
// step by step, because sizes differ and the visible count can change with each step: with the top
// at 1 and 3 rows visible, row 5 brings the top to 3. The test against the target ends the loop
// for a cell larger than the view. Fixed cells need no scrolling.
void TCustomGrid::ScrollIntoView(int32_t ACol, int32_t ARow) {
  if (ARow >= FFixedRows) {
    if (ARow < FTopLeft.Y)
      SetTopRow(ARow);
    else
      while (ARow >= FTopLeft.Y + std::max(1, VisibleRowCount()) && FTopLeft.Y < ARow)
        SetTopRow(FTopLeft.Y + 1);
  }
  if (ACol >= FFixedCols) {
    if (ACol < FTopLeft.X)
      SetLeftCol(ACol);
    else
      while (ACol >= FTopLeft.X + std::max(1, VisibleColCount()) && FTopLeft.X < ACol)
        SetLeftCol(FTopLeft.X + 1);
  }
}

void TCustomGrid::FocusCell(int32_t ACol, int32_t ARow, bool MoveAnchor) {
  // Callers may pass a step past the border, as KeyDown does; it ends at the nearest unfixed cell.
  ACol = std::clamp(ACol, FFixedCols, ColCount() - 1);
  ARow = std::clamp(ARow, FFixedRows, RowCount() - 1);
  if (ACol == FCurrent.X && ARow == FCurrent.Y) {
    // Choosing the current cell again asks no SelectCell, but it can still reduce a range to this
    // one cell.
    if (MoveAnchor) FAnchor = FCurrent;
    Invalidate();
    return;
  }
  // Nothing has changed up to here, so a refusal leaves the cell, the selection and the editor as
  // they were.
  if (!SelectCell(ACol, ARow)) return;
  // HideEditor clears the flag, so it is saved to reopen the editor on the new cell. Hiding has to
  // come before FCurrent moves, because EditorChanged writes to whatever cell FCurrent names.
  bool editing = FEditorShowing;
  HideEditor();
  FCurrent = TGridCoord{ACol, ARow};
  // Without goRangeSelect the anchor follows even when the caller wants it kept, so no range can
  // grow.
  if (MoveAnchor || !(FOptions & goRangeSelect)) FAnchor = FCurrent;
  ScrollIntoView(ACol, ARow);
  Invalidate();
  if (editing || (FOptions & goAlwaysShowEditor)) ShowEditor();
}

bool TCustomGrid::SelectCell(int32_t ACol, int32_t ARow) {
  // The move is allowed unless a handler clears this flag.
  bool can = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  return can;
}

// ---------------------------------------------------------------------------------------------

bool TCustomGrid::CanEditShow() {
  return (FOptions & goEditing) && !(FOptions & goRowSelect) && Enabled() && FCurrent.X >= FFixedCols &&
         FCurrent.Y >= FFixedRows;
}

AnsiString TCustomGrid::GetEditText(int32_t ACol, int32_t ARow) {
  AnsiString value;
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
  return value;
}

void TCustomGrid::SetEditText(int32_t ACol, int32_t ARow, const AnsiString& Value) {
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

bool TCustomGrid::EditorMode() const {
  return FEditorShowing;
}

void TCustomGrid::SetEditorMode(bool value) {
  if (value)
    ShowEditor();
  else
    HideEditor();
}

void TCustomGrid::ShowEditor() {
  if (!CanEditShow()) return;
  // EditorChanged does nothing while this flag is set, so loading the cell's text does not count
  // as an edit.
  FSettingEditor = true;
  FEditor->SetText(GetEditText(FCurrent.X, FCurrent.Y));
  FSettingEditor = false;
  // Set before PlaceEditor, which returns at once when no editor is meant to show.
  FEditorShowing = true;
  PlaceEditor();
  FEditor->Edit()->setFocus();
  FEditor->SelectAll();
}

void TCustomGrid::HideEditor() {
  if (!FEditorShowing) return;
  // Nothing is saved here, since EditorChanged has passed on each change as it was typed. The flag
  // falls first, so that whatever hide and setFocus set off finds editing already ended.
  FEditorShowing = false;
  FEditor->Edit()->hide();
  if (Widget()->isVisible()) Widget()->setFocus();
}

void TCustomGrid::InvalidateEditor() {
  if (!FEditorShowing) return;
  // The text is read through GetEditText, as on opening, so a handler shapes the refreshed text in
  // the same way.
  const AnsiString text = GetEditText(FCurrent.X, FCurrent.Y);
  if (text == FEditor->Text()) return;  // the caret stays where the user left it
  FSettingEditor = true;
  FEditor->SetText(text);
  FSettingEditor = false;
}

void TCustomGrid::PlaceEditor() {
  if (!FEditorShowing) return;
  TRect r = CellRect(FCurrent.X, FCurrent.Y);
  // A cell scrolled out of view has an empty rectangle. Just the widget is hidden then;
  // FEditorShowing stays set, so the editor returns when the cell scrolls back in.
  if (r.Width() <= 0 || r.Height() <= 0) {
    FEditor->Edit()->hide();
    return;
  }
  FEditor->Edit()->setGeometry(ToQRect(r));
  FEditor->Edit()->show();
}

void TCustomGrid::EditorChanged() {
  if (FSettingEditor || !FEditorShowing) return;
  SetEditText(FCurrent.X, FCurrent.Y, FEditor->Text());
}

// ---------------------------------------------------------------------------------------------

int32_t TCustomGrid::SizingIndex(int32_t X, int32_t Y, bool& isCol) const {
  // Column borders size within the fixed rows, row borders within the fixed columns.
  int32_t fixedHeight = 0, fixedWidth = 0;
  for (int32_t r = 0; r < FFixedRows; ++r) fixedHeight += RowHeights(r) + FGridLineWidth;
  for (int32_t c = 0; c < FFixedCols; ++c) fixedWidth += ColWidths(c) + FGridLineWidth;
  if ((FOptions & goColSizing) && Y < fixedHeight) {
    for (int32_t c = 0; c < ColCount(); ++c) {
      int32_t left = ColLeft(c);
      // A column that is not on screen has no border to take hold of.
      if (left < 0) continue;
      // The right border is the one tested, so dragging sizes the column to its left. Where
      // borders lie close together, the lowest index wins.
      if (std::abs(X - (left + ColWidths(c))) <= kSizingZone) {
        isCol = true;
        return c;
      }
    }
  }
  if ((FOptions & goRowSizing) && X < fixedWidth) {
    for (int32_t r = 0; r < RowCount(); ++r) {
      int32_t top = RowTop(r);
      if (top < 0) continue;
      if (std::abs(Y - (top + RowHeights(r))) <= kSizingZone) {
        isCol = false;
        return r;
      }
    }
  }
  return -1;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    // An open editor keeps the focus; FocusCell closes and reopens it if the click goes to another
    // cell.
    if (Widget()->isVisible() && !FEditorShowing) Widget()->setFocus();
    bool isCol = false;
    // Sizing is checked before the cell, because the zone around a border overlaps the cells on
    // both sides.
    int32_t sizing = SizingIndex(X, Y, isCol);
    TGridCoord cell = MouseCoord(X, Y);
    if (sizing >= 0) {
      FGridState = isCol ? gsColSizing : gsRowSizing;
      FSizingIndex = sizing;
      FSizingPos = isCol ? X : Y;
    } else if (cell.X >= 0) {
      if ((FOptions & goColMoving) && cell.Y < FFixedRows && cell.X >= FFixedCols) {
        FGridState = gsColMoving;
        FMoveIndex = cell.X;
        FMovePos = cell.X;
      } else if ((FOptions & goRowMoving) && cell.X < FFixedCols && cell.Y >= FFixedRows) {
        FGridState = gsRowMoving;
        FMoveIndex = cell.Y;
        FMovePos = cell.Y;
      } else if (cell.X >= FFixedCols && cell.Y >= FFixedRows) {
        // Noted before FocusCell makes the clicked cell current: the first click selects a cell,
        // and a further click on it opens the editor.
        bool wasCurrent = cell == FCurrent;
        FocusCell(cell.X, cell.Y, !Shift.Contains(ssShift));
        FGridState = gsSelecting;
        if (wasCurrent && (FOptions & goEditing) && !FEditorShowing) ShowEditor();
      }
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  switch (FGridState) {
    case gsColSizing:
      // The width is measured from the column's left side: with the left at 65 and the mouse at
      // 150 it becomes 85, and left of 65 it stays at 0.
      SetColWidths(FSizingIndex, std::max(0, X - ColLeft(FSizingIndex)));
      break;
    case gsRowSizing:
      SetRowHeights(FSizingIndex, std::max(0, Y - RowTop(FSizingIndex)));
      break;
    case gsColMoving: {
      TGridCoord cell = MouseCoord(X, Y);
      // The drag just remembers its target, and MouseUp does the moving. Over fixed columns or
      // outside the cells the last target stays.
      if (cell.X >= FFixedCols) FMovePos = cell.X;
      break;
    }
    case gsRowMoving: {
      TGridCoord cell = MouseCoord(X, Y);
      if (cell.Y >= FFixedRows) FMovePos = cell.Y;
      break;
    }
    case gsSelecting: {
      TGridCoord cell = MouseCoord(X, Y);
      // The test against FCurrent spares a repaint for each mouse move within one cell. The anchor
      // stays where the button went down, so the range grows from there.
      if ((FOptions & goRangeSelect) && cell.X >= FFixedCols && cell.Y >= FFixedRows && !(cell == FCurrent))
        FocusCell(cell.X, cell.Y, false);
      break;
    }
    default: {
      bool isCol = false;
      int32_t sizing = SizingIndex(X, Y, isCol);
      SetCursor(sizing < 0 ? crDefault : (isCol ? crHSplit : crVSplit));
      break;
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TGridState state = FGridState;
  // Reset before the moves below call their handlers, so that mouse events arriving meanwhile find
  // no drag in progress.
  FGridState = gsNormal;
  if (state == gsColMoving && FMovePos >= 0 && FMovePos != FMoveIndex) MoveColumn(FMoveIndex, FMovePos);
  if (state == gsRowMoving && FMovePos >= 0 && FMovePos != FMoveIndex) MoveRow(FMoveIndex, FMovePos);
  FSizingIndex = FMoveIndex = FMovePos = -1;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // A key of 0 means that the base class has already used it up.
  if (Key == 0) return;
  bool anchor = !Shift.Contains(ssShift);
  int32_t page = std::max(1, VisibleRowCount());
  switch (Key) {
    case VK_UP:
      FocusCell(FCurrent.X, FCurrent.Y - 1, anchor);
      break;
    case VK_DOWN:
      FocusCell(FCurrent.X, FCurrent.Y + 1, anchor);
      break;
    case VK_LEFT:
      // With the editor open, left and right do not leave the cell, while up and down do.
      if (!FEditorShowing) FocusCell(FCurrent.X - 1, FCurrent.Y, anchor);
      break;
    case VK_RIGHT:
      if (!FEditorShowing) FocusCell(FCurrent.X + 1, FCurrent.Y, anchor);
      break;
    case VK_PRIOR:
      FocusCell(FCurrent.X, FCurrent.Y - page, anchor);
      break;
    case VK_NEXT:
      FocusCell(FCurrent.X, FCurrent.Y + page, anchor);
      break;
    case VK_HOME:
      // With Ctrl, Home and End run along the column instead of the row.
      if (Shift.Contains(ssCtrl))
        FocusCell(FCurrent.X, FFixedRows, anchor);
      else
        FocusCell(FFixedCols, FCurrent.Y, anchor);
      break;
    case VK_END:
      if (Shift.Contains(ssCtrl))
        FocusCell(FCurrent.X, RowCount() - 1, anchor);
      else
        FocusCell(ColCount() - 1, FCurrent.Y, anchor);
      break;
    case VK_F2:
      ShowEditor();
      break;
    case VK_ESCAPE:
      if (FEditorShowing) {
        // Esc takes back what was typed.
        FSettingEditor = true;
        AnsiString original = GetEditText(FCurrent.X, FCurrent.Y);
        FEditor->SetText(original);
        FSettingEditor = false;
        HideEditor();
      }
      break;
    case VK_TAB:
      // Shift sets the direction here and not a range, so the anchor always moves along. At either
      // end of the row FocusCell's clamping keeps the cell in place.
      if (FOptions & goTabs) FocusCell(FCurrent.X + (Shift.Contains(ssShift) ? -1 : 1), FCurrent.Y, true);
      break;
    default:
      // Leaves Key as it is for keys not handled here; the handled ones reach the end and are set
      // to 0.
      return;
  }
  Key = 0;
}

void TCustomGrid::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == 0) return;
  if (Key == '\r') {
    if (FEditorShowing)
      HideEditor();
    else
      ShowEditor();
    Key = 0;
    return;
  }
  // Codes below 32 are control characters and start no edit. The cast keeps codes from 128 up from
  // counting as negative where char is signed.
  if (!FEditorShowing && static_cast<unsigned char>(Key) >= 32 && CanEditShow()) {
    // Typing on a cell starts editing it with the character typed.
    ShowEditor();
    // This replaces the text that ShowEditor has just loaded. Since setText emits no textEdited,
    // EditorChanged is called by hand to store the character.
    FEditor->SetText(AnsiString(1, Key));
    EditorChanged();
    Key = 0;
  }
}

// ---------------------------------------------------------------------------------------------

void TCustomGrid::DeleteRow(int32_t ARow) {
  if (ARow < 0 || ARow >= RowCount()) return;
  // The row moves to the end and is cut off there, so the stored cells follow through the usual
  // hooks: of 5 rows, deleting row 1 moves it to 4, and rows 2 to 4 become 1 to 3.
  MoveRow(ARow, RowCount() - 1);
  SetRowCount(RowCount() - 1);
}

void TCustomGrid::DeleteColumn(int32_t ACol) {
  if (ACol < 0 || ACol >= ColCount()) return;
  MoveColumn(ACol, ColCount() - 1);
  SetColCount(ColCount() - 1);
}

// Both indexes must lie within the grid, as they go straight to the vector. ToIndex is the row's
// place after the move: heights a, b, c, d moved from 0 to 2 become b, c, a, d.
void TCustomGrid::MoveRow(int32_t FromIndex, int32_t ToIndex) {
  if (FromIndex == ToIndex) return;
  int32_t h = FRowHeights[static_cast<size_t>(FromIndex)];
  FRowHeights.erase(FRowHeights.begin() + FromIndex);
  FRowHeights.insert(FRowHeights.begin() + ToIndex, h);
  // The stored cells move first, so a handler called from RowMoved already sees the new order.
  RowsMoved(FromIndex, ToIndex);
  RowMoved(FromIndex, ToIndex);
  Invalidate();
}

void TCustomGrid::MoveColumn(int32_t FromIndex, int32_t ToIndex) {
  if (FromIndex == ToIndex) return;
  int32_t w = FColWidths[static_cast<size_t>(FromIndex)];
  FColWidths.erase(FColWidths.begin() + FromIndex);
  FColWidths.insert(FColWidths.begin() + ToIndex, w);
  // As with rows, the cells change places before ColumnMoved tells the handler.
  ColsMoved(FromIndex, ToIndex);
  ColumnMoved(FromIndex, ToIndex);
  Invalidate();
}

void TCustomGrid::ColumnMoved(int32_t FromIndex, int32_t ToIndex) {
  if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomGrid::RowMoved(int32_t FromIndex, int32_t ToIndex) {
  if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

// ---------------------------------------------------------------------------------------------

void TCustomGrid::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) {
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

void TCustomGrid::Paint() {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  TGridRect sel = Selection();
  // An open editor holds the keyboard focus itself, so the grid counts as focused then too.
  bool focused = Focused() || FEditorShowing;
  auto paintCell = [&](int32_t c, int32_t r, int32_t x, int32_t y) {
    TRect cell = Rect(x, y, x + ColWidths(c), y + RowHeights(r));
    bool fixed = c < FFixedCols || r < FFixedRows;
    TGridDrawState state = fixed ? gdFixed : 0;
    bool isCurrent = c == FCurrent.X && r == FCurrent.Y;
    if (!fixed && c >= sel.Left && c <= sel.Right && r >= sel.Top && r <= sel.Bottom) {
      // The current cell keeps its plain colours within a selection, unless one of these options
      // asks for the highlight there as well.
      if (!isCurrent || (FOptions & (goDrawFocusSelected | goRowSelect))) state |= gdSelected;
    }
    if (isCurrent && focused) state |= gdFocused;
    if (FDefaultDrawing) {
      canvas->Brush()->SetStyle(bsSolid);
      if (fixed) {
        canvas->Brush()->SetColor(FFixedColor);
        // The font colour is set for each cell, because a highlighted cell painted before may have
        // left its own on the canvas.
        canvas->Font()->SetColor(Font()->Color());
      } else if (state & gdSelected) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
      } else {
        canvas->Brush()->SetColor(Color());
        canvas->Font()->SetColor(Font()->Color());
      }
      canvas->FillRect(cell);
    }
    DrawCell(c, r, cell, state);
    // Drawn after DrawCell, so that the cell's content does not cover the focus rectangle.
    if (FDefaultDrawing && (state & gdFocused) && !(FOptions & goRowSelect)) canvas->DrawFocusRect(cell);
    if (FGridLineWidth > 0) {
      bool vert = fixed ? (FOptions & goFixedVertLine) : (FOptions & goVertLine);
      bool horz = fixed ? (FOptions & goFixedHorzLine) : (FOptions & goHorzLine);
      canvas->Brush()->SetColor(fixed ? clBlack : clSilver);
      // The lines lie in the gap to the right of the cell and below it. Both rectangles take in
      // the corner, so it is filled whichever of the two is on.
      if (vert)
        canvas->FillRect(
            Rect(cell.Right, cell.Top, cell.Right + FGridLineWidth, cell.Bottom + FGridLineWidth));
      if (horz)
        canvas->FillRect(
            Rect(cell.Left, cell.Bottom, cell.Right + FGridLineWidth, cell.Bottom + FGridLineWidth));
    }
  };
  // Lists the fixed indexes and then the scrolled ones: with 1 fixed row, FTopLeft.Y at 3 and 6
  // rows, that is 0, 3, 4, 5.
  std::vector<int32_t> rows, cols;
  for (int32_t r = 0; r < FFixedRows; ++r) rows.push_back(r);
  for (int32_t r = FTopLeft.Y; r < RowCount(); ++r) rows.push_back(r);
  for (int32_t c = 0; c < FFixedCols; ++c) cols.push_back(c);
  for (int32_t c = FTopLeft.X; c < ColCount(); ++c) cols.push_back(c);
  int32_t y = 0;
  for (int32_t r : rows) {
    if (y >= ClientHeight()) break;
    int32_t x = 0;
    for (int32_t c : cols) {
      if (x >= ClientWidth()) break;
      paintCell(c, r, x, y);
      // The step, size plus line, must match the one in ColLeft, RowTop and MouseCoord, or clicks
      // and the editor would miss the painted cells.
      x += ColWidths(c) + FGridLineWidth;
    }
    y += RowHeights(r) + FGridLineWidth;
  }
}

// ---------------------------------------------------------------------------------------------

AnsiString TStringGridStrings::Get(int32_t index) const {
  // The list holds no text of its own: FIndex names its row or column, and index runs along it in
  // the grid.
  return FIsRow ? FGrid->Cells(index, FIndex) : FGrid->Cells(FIndex, index);
}
int32_t TStringGridStrings::GetCount() const {
  return FIsRow ? FGrid->ColCount() : FGrid->RowCount();
}
TObjSlot TStringGridStrings::GetObject(int32_t index) const {
  return FIsRow ? FGrid->Objects(index, FIndex) : FGrid->Objects(FIndex, index);
}
void TStringGridStrings::Put(int32_t index, const AnsiString& s) {
  if (FIsRow)
    FGrid->SetCells(index, FIndex, s);
  else
    FGrid->SetCells(FIndex, index, s);
}
void TStringGridStrings::PutObject(int32_t index, TObjSlot object) {
  if (FIsRow)
    FGrid->SetObjects(index, FIndex, object);
  else
    FGrid->SetObjects(FIndex, index, object);
}
void TStringGridStrings::Insert(int32_t index, const AnsiString& s) {
  (void)index;
  (void)s;
  throw EInvalidOperation("Grid rows and columns cannot take new items");
}
// A cell without text that still has an object counts as taken. If no cell is free, nothing is
// stored and the result is -1.
int32_t TStringGridStrings::Add(const AnsiString& s) {
  // Adding fills the first empty cell, as the VCL's row lists do after Clear.
  for (int32_t i = 0; i < GetCount(); ++i)
    if (Get(i).empty() && GetObject(i) == TObjSlot()) {
      Put(i, s);
      return i;
    }
  return -1;
}
void TStringGridStrings::Assign(const TStrings& source) {
  // Copies as far as both sides reach: 3 strings put into a row of 5 cells leave the last 2 as
  // they were.
  int32_t n = std::min(source.Count(), GetCount());
  for (int32_t i = 0; i < n; ++i) {
    Put(i, source.Strings(i));
    PutObject(i, source.Objects(i));
  }
}

void TStringGridStrings::Delete(int32_t index) {
  (void)index;
  throw EInvalidOperation("Grid rows and columns cannot lose items");
}
void TStringGridStrings::Clear() {
  // Empties the cells; their count belongs to the grid and stays.
  for (int32_t i = 0; i < GetCount(); ++i) {
    Put(i, "");
    PutObject(i, nullptr);
  }
}

TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {
  // A virtual call from a base constructor does not reach this class, so the table for the
  // starting size is made here. The arguments are not used.
  SizeChanged(0, 0);
}

TStringGrid::~TStringGrid() {
  BeginDestroy();
}

void TStringGrid::SizeChanged(int32_t OldColCount, int32_t OldRowCount) {
  (void)OldColCount;
  (void)OldRowCount;
  // Cells inside both the old and the new size keep their content; new ones start empty.
  FCells.resize(static_cast<size_t>(RowCount()));
  for (auto& row : FCells) row.resize(static_cast<size_t>(ColCount()));
}

TStringGrid::TCell* TStringGrid::CellAt(int32_t ACol, int32_t ARow) {
  // Checks against the table's own sizes and not the grid's counts, which change shortly before
  // SizeChanged runs.
  if (ACol < 0 || ARow < 0 || ARow >= static_cast<int32_t>(FCells.size()) ||
      ACol >= static_cast<int32_t>(FCells[static_cast<size_t>(ARow)].size()))
    return nullptr;
  return &FCells[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)];
}

const TStringGrid::TCell* TStringGrid::CellAt(int32_t ACol, int32_t ARow) const {
  // The other version changes nothing itself, so one lookup can serve both.
  return const_cast<TStringGrid*>(this)->CellAt(ACol, ARow);
}

AnsiString TStringGrid::Cells(int32_t ACol, int32_t ARow) const {
  const TCell* c = CellAt(ACol, ARow);
  return c ? c->Text : AnsiString();
}

void TStringGrid::SetCells(int32_t ACol, int32_t ARow, const AnsiString& value) {
  if (TCell* c = CellAt(ACol, ARow)) {
    c->Text = value;
    InvalidateCell(ACol, ARow);
    // While SetEditText stores typed text, the editor is already up to date. A refresh would go
    // through OnGetEditText and could replace what the user is typing.
    if (!FStoringEdit && ACol == Col() && ARow == Row()) InvalidateEditor();
  }
}

TObjSlot TStringGrid::Objects(int32_t ACol, int32_t ARow) const {
  const TCell* c = CellAt(ACol, ARow);
  return c ? c->Object : TObjSlot();
}

void TStringGrid::SetObjects(int32_t ACol, int32_t ARow, TObjSlot value) {
  if (TCell* c = CellAt(ACol, ARow)) c->Object = value;
}

TStrings* TStringGrid::Rows(int32_t ARow) {
  // Each view is made on first request and kept under its direction and index, so a repeated call
  // returns the same pointer. The grid owns it.
  auto& slot = FLines[{true, ARow}];
  if (!slot) slot = std::make_unique<TStringGridStrings>(this, true, ARow);
  return slot.get();
}

TStrings* TStringGrid::Cols(int32_t ACol) {
  auto& slot = FLines[{false, ACol}];
  if (!slot) slot = std::make_unique<TStringGridStrings>(this, false, ACol);
  return slot.get();
}

void TStringGrid::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) {
  if (DefaultDrawing()) {
    TCanvas* canvas = Canvas();
    // Paint has already filled the background, so the text is drawn with a clear brush. The solid
    // style is put back before a handler draws over the cell.
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
    canvas->Brush()->SetStyle(bsSolid);
  }
  TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

AnsiString TStringGrid::GetEditText(int32_t ACol, int32_t ARow) {
  // The stored text is the starting value, which a handler may replace.
  AnsiString value = Cells(ACol, ARow);
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
  return value;
}

void TStringGrid::SetEditText(int32_t ACol, int32_t ARow, const AnsiString& Value) {
  FStoringEdit = true;
  SetCells(ACol, ARow, Value);
  FStoringEdit = false;
  // The handler is told after the cell holds the new text.
  TDrawGrid::SetEditText(ACol, ARow, Value);
}

void TStringGrid::RowsMoved(int32_t FromIndex, int32_t ToIndex) {
  // Repeats on the table what MoveRow has done to the heights, so that both stay in the same
  // order. The row is moved out first, since erase destroys the element left behind.
  auto row = std::move(FCells[static_cast<size_t>(FromIndex)]);
  FCells.erase(FCells.begin() + FromIndex);
  FCells.insert(FCells.begin() + ToIndex, std::move(row));
}

void TStringGrid::ColsMoved(int32_t FromIndex, int32_t ToIndex) {
  // The table is stored by rows, so moving a column means moving one cell in each of them.
  for (auto& row : FCells) {
    TCell cell = std::move(row[static_cast<size_t>(FromIndex)]);
    row.erase(row.begin() + FromIndex);
    row.insert(row.begin() + ToIndex, std::move(cell));
  }
}
