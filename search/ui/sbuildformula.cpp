// The query form's formula grid: reading an element column's bounds, the hint that tells what
// they ask, and the check before a search starts.
#include "core/undef.h"
#include "platform/gui/grids.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "search/ui/sbuild.h"

namespace {

// The largest count of an element in a formula query.
constexpr int32_t MaxElementCount = 65499;

}  // namespace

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
    if ((!hasL || l == 0) && (!hasU || u == 0)) return Format(GetResString(5915), element);
    if (hasL && !hasU) return Format(GetResString(5916), element, l);
    if (!hasL && u > 1) return Format(GetResString(5917), element, u);
    if (hasL && hasU && l < u) return Format(GetResString(5918), element, l, u);
    if (hasL && hasU && u < l) return Format(GetResString(5919), element, u, l);
    if (hasL && hasU) return Format(GetResString(5920), element, l);
  }
  return Format(GetResString(5914), element);
}

void TFormSearch::StringGridFormulaMouseMove(TObject*, TShiftState, int32_t X, int32_t Y) {
  const TGridCoord cell = StringGridFormula->MouseCoord(X, Y);
  StringGridFormula->SetHint(cell.Y < 0 ? AnsiString() : FormulaColumnHint(cell.X));
}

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
