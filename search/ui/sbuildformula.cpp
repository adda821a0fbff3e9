// The query form's formula grid: adding, deleting and picking element columns, reading an element
// column's bounds, the hint that tells what they ask, and the check before a search starts.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/undef.h"
#include "editor/ui/eltable.h"
#include "molecule/atomarray.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/grids.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "search/ui/sbuild.h"

namespace {

// The largest count of an element in a formula query.
constexpr int32_t MaxElementCount = 65499;
// The grid's column limit: the fixed column and 201 elements.
constexpr int32_t MaxFormulaColumns = 202;
// The highest element number a column may take, both when a free one is looked for and when one is
// picked in the dialog.
constexpr int32_t MaxFormulaElement = 202;
// The elements a new column takes first, in this order.
constexpr int32_t PreferredElements[] = {6, 1, 7, 8, 15, 16};

}  // namespace

// The number comes from the object slot of row 0, not from the symbol shown there.
int32_t TFormSearch::FormulaElement(int32_t Col) const {
  return static_cast<int32_t>(StringGridFormula->Objects(Col, 0).AsInt());
}

// Symbol and number are written together, because the user sees the first and the code compares
// the second.
void TFormSearch::SetFormulaElement(int32_t Col, int32_t Element) {
  StringGridFormula->SetCells(Col, 0, TAtomArray::SymbolOfAtom(Element));
  StringGridFormula->SetObjects(Col, 0, TObjSlot::FromInt(Element));
}

void TFormSearch::UpdateFormulaButtons() {
  BitDeleteFormula->SetEnabled(StringGridFormula->ColCount() > 2);
  BitAddFormula->SetEnabled(StringGridFormula->ColCount() < MaxFormulaColumns);
}

// The new column goes to the right end with the first element not yet in the grid and the bounds 2
// and 5.
void TFormSearch::BitAddFormulaClick(TObject*) {
  TStringGrid* grid = StringGridFormula;
  if (grid->ColCount() >= MaxFormulaColumns) return;
  std::vector<int32_t> present;
  // The numbers are collected before the grid grows, so the new column is not counted among them.
  for (int32_t c = 1; c < grid->ColCount(); ++c) present.push_back(FormulaElement(c));
  grid->SetColCount(grid->ColCount() + 1);
  UpdateFormulaButtons();
  const auto absent = [&](int32_t e) {
    return std::find(present.begin(), present.end(), e) == present.end();
  };
  int32_t element = 0;
  // With 6 and 1 in the grid, the new column gets 7.
  for (int32_t e : PreferredElements)
    if (absent(e)) {
      element = e;
      break;
    }
  // Reached with work to do just when the preferred elements are used up; the first free number is
  // then 2. At most 200 element columns exist at this point, so a free number up to 202 is found.
  for (int32_t e = 1; element == 0 && e <= MaxFormulaElement; ++e)
    if (absent(e)) element = e;
  const int32_t col = grid->ColCount() - 1;
  SetFormulaElement(col, element);
  grid->SetCells(col, 1, "2");
  grid->SetCells(col, 2, "5");
}

// The columns right of the current one move left by one and the last is cut off. With 5 columns
// and column 2 current, 3 and 4 move to 2 and 3. The last element column cannot be deleted.
void TFormSearch::BitDeleteFormulaClick(TObject*) {
  TStringGrid* grid = StringGridFormula;
  const int32_t current = grid->Col();
  if (grid->ColCount() <= 2 || current < 1) return;
  Application->ProcessMessages();
  for (int32_t c = current; c + 1 < grid->ColCount(); ++c) {
    for (int32_t r = 0; r < grid->RowCount(); ++r) grid->SetCells(c, r, grid->Cells(c + 1, r));
    // The element number has to move along with the cells, or the column would show one element
    // and count as another.
    grid->SetObjects(c, 0, grid->Objects(c + 1, 0));
  }
  grid->SetColCount(grid->ColCount() - 1);
  UpdateFormulaButtons();
  grid->SetFocus();
}

// Just a click on a symbol in row 0 opens the table of elements; the fixed column and the bounds
// are left alone.
void TFormSearch::StringGridFormulaMouseDown(TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y) {
  const TGridCoord cell = StringGridFormula->MouseCoord(X, Y);
  if (cell.Y != 0 || cell.X < 1 || cell.X >= StringGridFormula->ColCount()) return;
  const std::unique_ptr<TMTDialog> dialog(CreateForm<TMTDialog>(this));
  dialog->CheckAllowList->Show();
  dialog->CheckChild->Hide();
  const TModalResult result = dialog->ShowModal();
  if (result > PickedNumberResult) {
    // The dialog returns a picked element as an offset above PickedNumberResult, so the difference
    // is the element number.
    const int32_t element = result - PickedNumberResult;
    if (element < 1 || element > MaxFormulaElement) return;
    // An element may stand in one column at most. The clicked column is left out of the test, so
    // picking its own element again is accepted.
    for (int32_t c = 1; c < StringGridFormula->ColCount(); ++c)
      if (c != cell.X && FormulaElement(c) == element) {
        MessageDlg(Format(GetResString(5913), TAtomArray::SymbolOfAtom(element)), mtError, {mbOK});
        return;
      }
    SetFormulaElement(cell.X, element);
  } else if (result == mrOk && !dialog->EditList->Text().empty()) {
    StringGridFormula->SetCells(cell.X, 0, dialog->EditList->Text());
  }
}

void TFormSearch::CheckExactFormulaClick(TObject*) {
  const bool exact = CheckExactFormula->Checked();
  // Two rows mean one exact count and three mean a range; ReadFormulaColumn tells the modes apart
  // by this row count.
  StringGridFormula->SetRowCount(exact ? 2 : 3);
  if (exact) {
    StringGridFormula->SetCells(0, 1, "=");
  } else {
    StringGridFormula->SetCells(0, 1, GetResString(5911));
    StringGridFormula->SetCells(0, 2, GetResString(5912));
  }
  EditExactFormula->SetEnabled(exact);
}

// Element is set before the bounds are parsed, so a caller can name the column even when the
// result is false. A lower bound above the upper one is not refused here.
bool TFormSearch::ReadFormulaColumn(int32_t Col, AnsiString& Element, int32_t& Lower, int32_t& Upper) const {
  Element = "H";
  Lower = Upper = UndefInteger;
  const TStringGrid* grid = StringGridFormula;
  if (Col < 1 || Col >= grid->ColCount()) return false;
  Element = grid->Cells(Col, 0);
  if (!TextToInt(grid->Cells(Col, 1), Lower)) return false;
  if (grid->RowCount() == 2)
    Upper = Lower;
  else if (!TextToInt(grid->Cells(Col, 2), Upper))
    return false;
  // An undefined bound passes as open; otherwise 0 to 65499 is accepted, so 65500 fails.
  auto fits = [](int32_t v) { return v == UndefInteger || (v >= 0 && v <= MaxElementCount); };
  return fits(Lower) && fits(Upper);
}

AnsiString TFormSearch::FormulaColumnHint(int32_t Col) const {
  if (Col < 1 || Col >= StringGridFormula->ColCount()) return AnsiString();
  AnsiString element;
  int32_t l = UndefInteger, u = UndefInteger;
  const bool read = ReadFormulaColumn(Col, element, l, u);
  const bool hasL = l != UndefInteger, hasU = u != UndefInteger;
  if (read) {
    // This test has to come first: with both bounds 0, the later test for equal bounds would match
    // as well.
    if ((!hasL || l == 0) && (!hasU || u == 0)) return Format(GetResString(5915), element);
    if (hasL && !hasU) return Format(GetResString(5916), element, l);
    if (!hasL && u > 1) return Format(GetResString(5917), element, u);
    if (hasL && hasU && l < u) return Format(GetResString(5918), element, l, u);
    // Reversed bounds are shown in rising order: 5 and 2 read as 2 to 5.
    if (hasL && hasU && u < l) return Format(GetResString(5919), element, u, l);
    if (hasL && hasU) return Format(GetResString(5920), element, l);
  }
  return Format(GetResString(5914), element);
}

void TFormSearch::StringGridFormulaMouseMove(TObject*, TShiftState, int32_t X, int32_t Y) {
  const TGridCoord cell = StringGridFormula->MouseCoord(X, Y);
  // Above or below the cells the hint is cleared; a column outside the elements gives an empty
  // text by itself.
  StringGridFormula->SetHint(cell.Y < 0 ? AnsiString() : FormulaColumnHint(cell.X));
}

// Stops at the first column that cannot be read, makes it current so the user sees where to
// correct, and names its element. True means that the search may start.
bool TFormSearch::CheckFormulaColumns() {
  for (int32_t c = 1; c < StringGridFormula->ColCount(); ++c) {
    AnsiString element;
    int32_t low = 0, high = 0;
    if (ReadFormulaColumn(c, element, low, high)) continue;
    StringGridFormula->SetCol(c);
    MessageDlg(Format(GetResString(5914), element), mtError, {mbOK});
    return false;
  }
  return true;
}
