#include "core/ui/sgsel.h"

#include <algorithm>

#include "core/textutils.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"

namespace {

constexpr int32_t SNoItemSelected = 4100;
constexpr int32_t SEndOfListReached = 4101;
constexpr int32_t SSubstringNotFound = 4102;
constexpr int32_t SClickToSelect = 4103;

const AnsiString NoHintStored = "@";
const AnsiString SelectedMark = " ";

// The picture of a selected row: a page with a tick.
void DrawSelectRowPicture(TBitmap& bitmap) {
  bitmap.SetSize(17, 17);
  TCanvas* c = bitmap.Canvas();
  c->Brush()->SetColor(clSilver);
  c->FillRect(Rect(0, 0, 17, 17));
  c->Pen()->SetColor(clGray);
  c->Brush()->SetColor(clWhite);
  c->Polygon({Point(3, 1), Point(10, 1), Point(14, 5), Point(14, 15), Point(3, 15)});
  c->MoveTo(10, 1);
  c->LineTo(10, 5);
  c->LineTo(14, 5);
  c->Pen()->SetColor(clGreen);
  c->Pen()->SetWidth(2);
  c->Polyline({Point(5, 9), Point(8, 12), Point(13, 6)});
  c->Pen()->SetWidth(1);
}

}  // namespace

bool ContainsQuery(const AnsiString& text, const AnsiString& query, bool WholeWord) {
  size_t pos = text.find(query);
  if (!WholeWord) return pos != AnsiString::npos;
  // Occurrences glued to a letter or digit are skipped; the search goes on after the start of
  // each one, so that any query (also one starting with the skip mark "~") ends.
  while (pos != AnsiString::npos) {
    int before = static_cast<int>(pos);                    // 1-based position of the character before
    int after = static_cast<int>(pos + query.size()) + 1;  // 1-based position of the one after
    if (!IsAlphaNumAt(text, before) && !IsAlphaNumAt(text, after)) return true;
    pos = text.find(query, pos + 1);
  }
  return false;
}

TModifiedStringGrid::TModifiedStringGrid(TComponent* AOwner) : TStringGrid(AOwner) {
  DrawSelectRowPicture(FSBitmap);
  FLastSelection = FixedRows();
}

void TModifiedStringGrid::InvalidateMark(int32_t ARow) {
  if (FixedCols() >= 1 && ARow >= 0 && ARow < RowCount()) InvalidateCell(MarkCol(), ARow);
}

bool TModifiedStringGrid::GetSelection(uint32_t index) const {
  if (index == 0 || index > static_cast<uint32_t>(std::max(0, DataRowCount())) || FixedCols() < 1)
    return false;
  return !Cells(MarkCol(), static_cast<int32_t>(index) + FixedRows() - 1).empty();
}

void TModifiedStringGrid::SetSelection(uint32_t index, bool value) {
  if (index == 0 || index > static_cast<uint32_t>(std::max(0, DataRowCount())) || FixedCols() < 1) return;
  int32_t row = static_cast<int32_t>(index) + FixedRows() - 1;
  SetCells(MarkCol(), row, value ? SelectedMark : AnsiString());
  InvalidateMark(row);
}

void TModifiedStringGrid::SetRowSelection(int32_t value) {
  if (value < 1 || value > DataRowCount()) return;
  SetRow(value + FixedRows() - 1);
}

void TModifiedStringGrid::DeleteRow(int32_t ARow) {
  if (ARow <= 0 || ARow > DataRowCount()) return;
  FIsModified = true;
  if (Row() >= RowCount() - 2) SetRow(RowCount() - 2);
  TStringGrid::DeleteRow(ARow + FixedRows() - 1);
}

// ---- drawing ----

void TModifiedStringGrid::DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* canvas = Canvas();
  TColor saved = canvas->Brush()->Color();
  TObjSlot columnColor = RowCount() > 0 ? Objects(ACol, 0) : TObjSlot();
  if (columnColor && ARow >= FixedRows() && saved != clHighlight) {
    canvas->Brush()->SetColor(static_cast<TColor>(ObjToInt(columnColor)));
    canvas->FillRect(ARect);
  }
  TStringGrid::DrawCell(ACol, ARow, ARect, AState);
  canvas->Brush()->SetColor(saved);
  if (FixedCols() < 1 || ACol != MarkCol()) return;
  if (IsDataRow(ARow) && !Cells(ACol, ARow).empty()) {
    int32_t s = std::min(ARect.Width(), ARect.Height());
    if (FSBitmap.Width() < s)
      canvas->Draw(ARect.Left + 1, ARect.Top + 1, &FSBitmap);
    else
      canvas->StretchDraw(ARect, &FSBitmap);
  }
  if (ARow == Row()) {
    int32_t m = (ARect.Bottom - ARect.Top) / 2 + ARect.Top;
    canvas->Brush()->SetColor(clBlack);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Pen()->SetColor(clBlack);
    canvas->Polygon(
        {Point(ARect.Right - 3, m), Point(ARect.Right - 13, m - 5), Point(ARect.Right - 13, m + 5)});
    canvas->Brush()->SetColor(saved);
  }
}

bool TModifiedStringGrid::SelectCell(int32_t ACol, int32_t ARow) {
  bool can = TStringGrid::SelectCell(ACol, ARow);
  if (can && FixedCols() >= 1) {
    InvalidateMark(FLastSelection);
    FLastSelection = ARow;
    InvalidateMark(ARow);
  }
  return can;
}

void TModifiedStringGrid::Paint() {
  TStringGrid::Paint();
  if (OnPaint) OnPaint(this);
}

// ---- editing ----

bool TModifiedStringGrid::CanEditShow() {
  bool can = TStringGrid::CanEditShow();
  if (can && CanEdit) CanEdit(Col(), Row(), can);
  return can;
}

void TModifiedStringGrid::SetEditText(int32_t ACol, int32_t ARow, const AnsiString& Value) {
  if (ACol >= FixedCols() && ARow >= FixedRows() && Value != Cells(ACol, ARow)) FIsModified = true;
  TStringGrid::SetEditText(ACol, ARow, Value);
}

// ---- selecting with the mouse ----

void TModifiedStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TStringGrid::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || FixedCols() < 1 || !FMultiSelect) return;
  int32_t col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  if (IsDataRow(row)) SetRow(row);
  if (col == MarkCol() && FGridState != gsColMoving && FGridState != gsRowMoving) {
    FGridState = gsSelecting;
    FStartPosRow = -1;
    // The pressed row toggles through the same rule as a move over it.
    WPARAM keys = MK_LBUTTON;
    if (Shift.Contains(ssShift)) keys |= MK_SHIFT;
    if (Shift.Contains(ssCtrl)) keys |= MK_CONTROL;
    PostMessage(Handle(), WM_MOUSEMOVE, keys,
                static_cast<LPARAM>((static_cast<uint32_t>(Y) << 16) | (X & 0xFFFF)));
  }
}

void TModifiedStringGrid::WndProc(TMessage& Message) {
  if (Message.Msg != WM_MOUSEMOVE) {
    TStringGrid::WndProc(Message);
    return;
  }
  auto x = static_cast<int16_t>(Message.LParam & 0xFFFF);
  auto y = static_cast<int16_t>((Message.LParam >> 16) & 0xFFFF);
  TShiftState shift;
  if (Message.WParam & MK_LBUTTON) shift.Include(ssLeft);
  if (Message.WParam & MK_SHIFT) shift.Include(ssShift);
  if (Message.WParam & MK_CONTROL) shift.Include(ssCtrl);
  MouseMove(shift, x, y);
}

void TModifiedStringGrid::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TStringGrid::MouseMove(Shift, X, Y);
  if (FIsBusy || FixedCols() < 1 || !FMultiSelect) return;
  MarkColumnMove(Shift.Contains(ssLeft), X, Y);
}

void TModifiedStringGrid::MarkColumnMove(bool leftDown, int32_t X, int32_t Y) {
  int32_t col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  bool overMarks = col == MarkCol();
  if (overMarks) {
    if (FHintStore == NoHintStored) FHintStore = Hint();
    SetHint(GetResString(SClickToSelect));
  } else if (FHintStore != NoHintStored) {
    SetHint(FHintStore);
    FHintStore = NoHintStored;
  }
  if (FGridState == gsColMoving || FGridState == gsRowMoving || !leftDown || !IsDataRow(row) ||
      row == FStartPosRow || !overMarks)
    return;
  FIsBusy = true;
  try {
    SetCells(col, row, Cells(col, row).empty() ? SelectedMark : AnsiString());
    InvalidateCell(col, row);
    FStartPosRow = row;
    if (OnSelectionNotify) OnSelectionNotify(row - FixedRows());
  } catch (...) {
    FIsBusy = false;
    throw;
  }
  FIsBusy = false;
}

// ---- sorting ----

void TModifiedStringGrid::ExchangeRows(int32_t a, int32_t b) {
  for (int32_t c = 0; c < ColCount(); ++c) {
    AnsiString text = Cells(c, a);
    TObjSlot object = Objects(c, a);
    SetCells(c, a, Cells(c, b));
    SetObjects(c, a, Objects(c, b));
    SetCells(c, b, text);
    SetObjects(c, b, object);
  }
}

void TModifiedStringGrid::QuickSortRows(int32_t L, int32_t R, int32_t ColumnNo) {
  auto compareRows = [&](int32_t row, const AnsiString& pivotText, int32_t pivotInt) {
    if (ColumnNo >= 0) return AnsiCompareText(Cells(ColumnNo, row), pivotText);
    auto v = static_cast<int32_t>(ObjToInt(Objects(-ColumnNo - 1, row)));
    return v < pivotInt ? -1 : (v > pivotInt ? 1 : 0);
  };
  while (L < R) {
    int32_t i = L, j = R, p = (L + R) / 2;
    AnsiString pivotText = ColumnNo >= 0 ? Cells(ColumnNo, p) : AnsiString();
    int32_t pivotInt = ColumnNo >= 0 ? 0 : static_cast<int32_t>(ObjToInt(Objects(-ColumnNo - 1, p)));
    do {
      while (compareRows(i, pivotText, pivotInt) < 0) ++i;
      while (compareRows(j, pivotText, pivotInt) > 0) --j;
      if (i <= j) {
        if (i != j) ExchangeRows(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    // The left part first, as the recursion would; the right part continues in this loop.
    if (L < j) QuickSortRows(L, j, ColumnNo);
    L = i;
  }
}

void TModifiedStringGrid::SortRows(int32_t ColumnNo, int32_t RowStart) {
  if (!(FixedRows() < RowCount() - 1) || !(RowStart < RowCount() - 1)) return;
  if (ColumnNo >= ColCount() || -ColumnNo - 1 >= ColCount()) return;
  RowStart = std::max(RowStart, FixedRows());
  bool tagged = FixedCols() >= 1;
  int32_t m = MarkCol();
  // The current row is tagged so that it can be found again after the sort.
  if (tagged) SetCells(m, Row(), Cells(m, Row()).empty() ? "A" : "AA");
  QuickSortRows(RowStart, RowCount() - 1, ColumnNo);
  if (!tagged) return;
  for (int32_t r = FixedRows(); r < RowCount(); ++r) {
    AnsiString mark = Cells(m, r);
    if (!mark.empty() && mark[0] == 'A') {
      SetCells(m, r, mark.size() == 2 ? SelectedMark : AnsiString());
      SetRow(r);
      break;
    }
  }
}

// ---- searching ----

void TModifiedStringGrid::ScanFromCurrent(const std::function<bool(int32_t dataRow)>& matches,
                                          int32_t notFoundText) {
  int32_t n = DataRowCount();
  if (n <= 0) return;
  int32_t current = RowSelection();
  int32_t start = current >= 1 && current < n ? current + 1 : 1;
  int32_t i = start;
  for (;;) {
    if (matches(i)) {
      SetRowSelection(i);
      return;
    }
    ++i;
    if (i > n) {
      if (MessageDlg(GetResString(SEndOfListReached), mtConfirmation, mbYesNo, 0) != mrYes) return;
      i = 1;
    }
    if (i == start) {
      MessageDlg(GetResString(notFoundText), mtInformation, {mbOK}, 0);
      return;
    }
  }
}

void TModifiedStringGrid::FindNextLabel() {
  ScanFromCurrent([this](int32_t dataRow) { return GetSelection(static_cast<uint32_t>(dataRow)); },
                  SNoItemSelected);
}

void TModifiedStringGrid::StringSearch(const AnsiString& SQuery, bool IsSensitive, bool IsWord,
                                       bool IsSelectFound, int32_t ColomnNo) {
  if (DataRowCount() <= 0) return;
  AnsiString query = IsSensitive ? SQuery : UpperCase(SQuery);
  auto matches = [&](int32_t dataRow) {
    if (ColomnNo < 0 || ColomnNo >= ColCount()) return false;
    AnsiString text = Cells(ColomnNo, dataRow + FixedRows() - 1);
    return ContainsQuery(IsSensitive ? text : UpperCase(text), query, IsWord);
  };
  if (IsSelectFound) {
    for (int32_t d = 1; d <= DataRowCount(); ++d)
      if (matches(d) && FixedCols() >= 1) SetCells(MarkCol(), d + FixedRows() - 1, SelectedMark);
    Invalidate();
    return;
  }
  ScanFromCurrent(matches, SSubstringNotFound);
}

// ---- measuring ----

int32_t TModifiedStringGrid::GetRowsTotalHeight() const {
  int32_t total = 0;
  for (int32_t r = 0; r < RowCount(); ++r) total += RowHeights(r) + GridLineWidth();
  return total;
}

int32_t TModifiedStringGrid::GetCountForClient(int32_t CHeight) const {
  int32_t count = 0, sum = 0;
  for (int32_t r = 0;; ++r) {
    int32_t step = (r < RowCount() ? RowHeights(r) : DefaultRowHeight()) + GridLineWidth();
    if (sum + step > CHeight) break;
    // Rows beyond the grid that take no room would fit without end.
    if (r >= RowCount() && step <= 0) break;
    sum += step;
    ++count;
  }
  return count;
}
