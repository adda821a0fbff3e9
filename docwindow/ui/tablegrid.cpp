// The document window's table grid: the columns of the selected table view, and a window of
// consecutive records, one a row, that follows the shown record. Rows that stay visible when the
// window moves are moved, not read again; structures are kept only for the visible rows.
#include <algorithm>
#include <utility>

#include "core/ui/sgsel.h"
#include "core/undef.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "molecule/formula.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/scrollbar.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/sysutils.h"
#include "records/calcdata.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/tableview.h"

namespace {

// Row heights in pixels: the header keeps the small one even when a structure column makes the
// record rows tall.
constexpr int32_t FixedRowHeight = 19, StructureRowHeight = 150;
constexpr int32_t StructureID = 1, BruttoFormulaID = 2, MolecularMassID = 3;

bool IsStructureType(int32_t FieldType) {
  return FieldType == ftv::Structure || FieldType == ftv::ChemStructure;
}

// Cells of these types are never edited in place: their values have no one-line text form, or
// the record computes them.
bool IsEditableField(const TSingleBase& Field) {
  switch (Field.FieldType) {
    case ftv::Structure:
    case ftv::BruttoFormula:
    case ftv::List:
    case ftv::Boolean:
    case ftv::ResFunction:
    case ftv::Calculated:
    case ftv::Picture:
    case ftv::Object:
    case ftv::Date:
    case ftv::Record:
      return false;
    default:
      // The molecular mass is refused by its ID, whatever type the field has.
      return Field.ThisID != MolecularMassID;
  }
}

// The logical number with leading zeros to at least 7 digits.
AnsiString LogicalNumberText(int32_t Record) {
  // Record 42 gives 0000042; a number of eight digits stays whole.
  AnsiString text = IntToStr(Record);
  if (text.size() < 7) text.insert(0, 7 - text.size(), '0');
  return text;
}

// The cell-selection event of a grid is off while the window moves the grid's current row itself.
class TSelectSuspended {
 public:
  explicit TSelectSuspended(TCustomGrid* Grid) : FGrid(Grid), FEvent(std::move(Grid->OnSelectCell)) {
    // A moved-from event may still hold a handler, so it is cleared explicitly.
    Grid->OnSelectCell = nullptr;
  }
  ~TSelectSuspended() { FGrid->OnSelectCell = std::move(FEvent); }
  // A copy would put the event back twice, the second time with an emptied one.
  TSelectSuspended(const TSelectSuspended&) = delete;
  TSelectSuspended& operator=(const TSelectSuspended&) = delete;

 private:
  TCustomGrid* FGrid;
  TSelectCellEvent FEvent;
};

}  // namespace

int32_t TMDIChild::GridDataRows() const {
  return GridData->RowCount() - GridData->FixedRows();
}

// Row counts from 1 and the list from 0. The header row, and a row for which no molecule has been
// made yet, give null.
TDrawMolecule* TMDIChild::GridMolecule(int32_t Row) const {
  return Row >= 1 && static_cast<size_t>(Row) <= FMolList.size()
             ? FMolList[static_cast<size_t>(Row - 1)].get()
             : nullptr;
}

// Fits the columns, row heights and row count to a table view and rebuilds FEditInfo, which ties
// each grid column to its view column. Without a table only the row height and the first two
// headers are set.
void TMDIChild::LayoutTableGrid(TTableDescription* Table) {
  const TFullDBContent* fields = DBManager->FDBContent.get();
  const auto fieldOf = [fields](const TSingleTable& Column) {
    return fields ? fields->SBFromID(Column.FieldID) : nullptr;
  };
  // 1. The last structure column makes the rows tall enough for a drawing.
  bool structure = false;
  if (Table)
    for (uint32_t i = 1; i <= Table->DataCount(); ++i)
      if (const TSingleBase* field = fieldOf(Table->GetData(i)); field && IsStructureType(field->FieldType))
        structure = true;
  const int32_t rowHeight = structure ? StructureRowHeight : FixedRowHeight;
  GridData->SetDefaultRowHeight(rowHeight);
  // The default height applies to all rows, so the header gets its own back afterwards.
  GridData->SetRowHeights(0, FixedRowHeight);
  GridData->SetOptions(structure ? GridData->Options() | goRowSizing : GridData->Options() & ~goRowSizing);
  // 2.
  GridData->SetCells(0, 0, "Logical No.");
  GridData->SetCells(1, 0, "Mark");
  GridData->SetColWidths(0, GridData->Canvas()->TextWidth("Logical No.") + 4);
  // 3.
  if (!Table) return;
  // An empty view is given one column, so that there is something to lay out.
  if (Table->DataCount() == 0) Table->AddSingle();
  // 4.
  const int32_t lineWidth = GridData->GridLineWidth();
  // Two more than the view has, for the record number and the mark. The count is provisional and
  // is set again once the missing fields are known.
  GridData->SetColCount(static_cast<int32_t>(Table->DataCount()) + 2);
  int32_t rows = 1 + std::max(Table->NRows(), 1);
  // The rows, header included, are cut to what the panel can show. With a client height of 500, a
  // line width of 1 and 11 rows wanted, 151 * 11 = 1661 is too much, and 500 / 151 leaves 3. At
  // least 2 stay: the header and one record.
  if (structure && GridData->ClientHeight() < (StructureRowHeight + lineWidth) * rows)
    rows = std::max(GridData->ClientHeight() / (StructureRowHeight + lineWidth), 2);
  GridData->SetRowCount(rows);
  GridData->SetRowHeights(0, FixedRowHeight);
  // 5. The splitter goes below the rows.
  FGrabBarTopStore = (rowHeight + lineWidth) * rows + GridData->Top() + 6;
  PanelGrid->SetHeight(FGrabBarTopStore);
  // 6. and 7. Columns whose field no longer exists are left out.
  FEditInfo.assign(2, TEditInfo{});
  int32_t structureCol = -1;
  for (uint32_t i = 1; i <= Table->DataCount(); ++i) {
    const TSingleTable column = Table->GetData(i);
    const TSingleBase* field = fieldOf(column);
    if (!field) continue;
    // The next free grid column, so a missing field leaves no gap. If view column 2 of 3 has lost
    // its field, grid columns 2 and 3 stand for view columns 1 and 3.
    const int32_t c = static_cast<int32_t>(FEditInfo.size());
    const bool isStructure = IsStructureType(field->FieldType);
    if (isStructure) structureCol = c;
    GridData->SetCells(c, 0, field->FieldName);
    // The header cell's object carries the column's colour as a number.
    GridData->SetObjects(c, 0, IntToObj(column.ColColor));
    GridData->SetColWidths(c, isStructure ? std::max(column.ColWidth, 120) : column.ColWidth);
    FEditInfo.push_back(TEditInfo{static_cast<int32_t>(i), IsEditableField(*field)});
  }
  GridData->SetColCount(std::max(static_cast<int32_t>(FEditInfo.size()), GridData->FixedCols() + 1));
  // FEditInfo must be as long as the grid is wide, since the loops over the columns index it
  // without a check.
  FEditInfo.resize(static_cast<size_t>(GridData->ColCount()));
  // 10. A structure column that is not the last one is drawn wider.
  if (structureCol >= 0 && structureCol < GridData->ColCount() - 1) GridData->SetColWidths(structureCol, 200);
  // 8.
  ShowRowNumbersAndMarks();
  // 9.
  Navigator->SetPageSize(GridData->RowCount() - 1);
  if (GridData->RowCount() > 1) ScrollBase->SetLargeChange(GridData->RowCount() - 1);
}

// Reads one record into a grid row and answers whether it did. The row is blanked before the list
// and the read are checked, so a failure leaves it empty and not with another record's values.
bool TMDIChild::FillGridRow(int32_t Row) {
  if (FIsLockedControls || Row < 1 || Row > GridDataRows() || !FSelectedTable || FEditInfo.empty())
    return false;
  for (int32_t c = GridData->FixedCols(); c < GridData->ColCount(); ++c) GridData->SetCells(c, Row, "");
  // With the window starting at record 11, row 3 shows record 13.
  const int32_t record = FTableRowStart + Row - 1;
  ShowRFactor(Row, record);
  // A row below the list's end shows no structure either.
  if (GridMolecule(Row)) FMolList[static_cast<size_t>(Row - 1)] = std::make_unique<TDrawMolecule>();
  if (record < 1 || record > FEnumerator->Count()) return false;
  // The rows are read through a buffer of their own: the engine's buffer keeps the shown record,
  // which the form's controls and the save rely on.
  TFullDBContent* fields = DBManager->FDBContent.get();
  // One buffer serves all rows and is made anew only when the database's field definitions are
  // another object.
  if (!FGridEntry || FGridEntry->DBContent() != fields)
    FGridEntry = std::make_unique<TFullEntryContent>(fields, DBManager->FAllList, 0, 0);
  if (!DBManager->ReadExternalContent(PhysicalOfRecord(record), FGridEntry.get())) return false;
  for (int32_t c = GridData->FixedCols(); c < GridData->ColCount(); ++c) {
    const int32_t viewIndex = FEditInfo[static_cast<size_t>(c)].Column;
    if (viewIndex < 1) continue;
    const TSingleTable column = FSelectedTable->GetData(static_cast<uint32_t>(viewIndex));
    TSingleBase* field = fields->SBFromID(column.FieldID);
    TSingleEntry* entry = field ? FGridEntry->ContentFromBase(field) : nullptr;
    if (!entry) continue;
    AnsiString text;
    if (field->FieldType == ftv::Calculated) {
      // An equation that names BRUTTOFORMULA, in any letter case, yields a formula as text; others
      // yield a number in the column's style.
      if (UpperCase(field->SimpleEquation).find("BRUTTOFORMULA") == AnsiString::npos) {
        text =
            RealToTextStyle(column.RealStyle, CalculateFieldValue(field->SimpleEquation, *FGridEntry, -1, 0));
      } else {
        TFormula formula{};
        CalculateFormulaField(field->SimpleEquation, *FGridEntry, -1, formula);
        text = FormulaToString(formula);
      }
    } else if (field->FieldType == ftv::Date) {
      // An undefined date, or one no further than 1 from zero, leaves the cell blank.
      if (!IsUndefReal(entry->FD) && std::abs(entry->FD) > 1) text = entry->GridString(column.RealStyle);
    } else if (IsStructureType(field->FieldType)) {
      // The list grows only as far as this row needs: with 2 molecules and row 5, three empty ones
      // are added.
      while (FMolList.size() < static_cast<size_t>(Row))
        FMolList.push_back(std::make_unique<TDrawMolecule>());
      TDrawMolecule& molecule = *FMolList[static_cast<size_t>(Row - 1)];
      // A record without a structure keeps the empty molecule and so shows no old drawing. The
      // cell gets no text either way.
      if (entry->FMolecule) molecule.MoleculeCopy(entry->FMolecule.get());
      continue;
    } else {
      text = entry->GridString(column.RealStyle);
    }
    GridData->SetCells(c, Row, text);
  }
  return true;
}

void TMDIChild::ShowRowNumbersAndMarks() {
  // Before there is a record list the count is 0 and the number cells stay blank.
  const int32_t count = FEnumerator ? FEnumerator->Count() : 0;
  for (int32_t r = 1; r <= GridDataRows(); ++r) {
    const int32_t record = FTableRowStart + r - 1;
    GridData->SetCells(0, r, record <= count ? LogicalNumberText(record) : AnsiString());
    GridData->SetSelection(static_cast<uint32_t>(r), Navigator->GetBookmark(record));
  }
}

void TMDIChild::RefillCurrentGridRow() {
  FillGridRow(GridData->Row());
}

void TMDIChild::UnmarkAndRefillGrid() {
  for (int32_t r = 1; r <= GridDataRows(); ++r) {
    GridData->SetSelection(static_cast<uint32_t>(r), false);
    FillGridRow(r);
  }
}

// Moves the window of records so that Record is visible, reusing rows where it can. OldRowCount is
// the row count for which the present content was filled.
void TMDIChild::ScrollGridTo(int32_t Record, int32_t OldRowCount) {
  if (FIsLockedControls) return;
  // 1. The start that puts Record into the current row, as far as the list reaches.
  const int32_t rows = GridDataRows(), count = FEnumerator->Count();
  int32_t start = Record + 1 - GridData->Row();
  // With 10 rows, 100 records and row 4 current, record 50 gives start 47. Record 98 gives 95,
  // which would run to 104, so the start becomes 91 and the record lands in row 8. A list shorter
  // than the grid starts at 1.
  if (count < start + rows - 1) start = count - rows + 1;
  start = std::max(start, 1);
  const int32_t moved = start - FTableRowStart;
  // Set before rows are filled, as FillGridRow works out its record from it.
  FTableRowStart = start;
  // 2. Rows that stay visible move to their new places.
  std::vector<bool> done(static_cast<size_t>(std::max(rows, 0)) + 1, false);
  // Rows can be reused only if the old and new windows overlap and the grid has kept its size.
  if (moved != 0 && std::abs(moved) < rows && GridData->RowCount() == OldRowCount) {
    // The swaps below index every row, so a list in use is filled up first. An empty one means no
    // structures are held and stays empty.
    if (!FMolList.empty() && FMolList.size() < static_cast<size_t>(rows))
      while (FMolList.size() < static_cast<size_t>(rows))
        FMolList.push_back(std::make_unique<TDrawMolecule>());
    const auto keep = [&](int32_t r) {
      const int32_t from = r + moved;
      GridData->Rows(r)->Assign(*GridData->Rows(from));
      if (!FMolList.empty())
        std::swap(FMolList[static_cast<size_t>(r - 1)], FMolList[static_cast<size_t>(from - 1)]);
      done[static_cast<size_t>(r)] = true;
    };
    // The order makes sure a row is read before it is overwritten. With 10 rows and a shift of 2,
    // rows 1 to 8 take from 3 to 10, going down. With -2, rows 10 to 3 take from 8 to 1, going up.
    // The two rows left over are read.
    if (moved > 0)
      for (int32_t r = 1; r <= rows - moved; ++r) keep(r);
    else
      for (int32_t r = rows; r > -moved; --r) keep(r);
  }
  // 3. and 4.
  for (int32_t r = 1; r <= rows; ++r)
    if (!done[static_cast<size_t>(r)]) FillGridRow(r);
  // Numbers and marks are set for all rows, the moved ones included, from the new start.
  ShowRowNumbersAndMarks();
  // 5.
  if (rows > 0) GridData->SetRow(std::clamp(Record - start + 1, 1, rows));
  GridData->Invalidate();
}

void TMDIChild::GridFollowRecord(int32_t Record) {
  if (!PanelGrid->Visible()) return;
  // Setting the row below would otherwise raise the selection event, as if the user had picked the
  // cell.
  TSelectSuspended suspended(GridData);
  try {
    const int32_t rows = GridDataRows();
    // Start 95 with 10 rows reaches 104; if the list has 100 records the window is placed again,
    // even when the record is already in view.
    const bool pastEnd = FTableRowStart + rows - 1 > FEnumerator->Count();
    if (!pastEnd && FTableRowStart + GridData->Row() - 1 == Record) return;
    const int32_t row = Record - FTableRowStart + 1;
    if (row < 1 || row > rows || pastEnd)
      ScrollGridTo(Record, GridData->RowCount());
    else
      GridData->SetRow(row);
  } catch (const std::exception&) {
    // The grid shows what it could; the record is shown in the form all the same.
  }
}

// A column outside FEditInfo refuses the edit, and so does a database that can't be updated.
bool TMDIChild::CellCanEdit(int32_t Col) const {
  return Col >= 0 && static_cast<size_t>(Col) < FEditInfo.size() &&
         FEditInfo[static_cast<size_t>(Col)].Editable && DBManager->FIsUpdateEnabled;
}

// Puts an edited value into the current row without reading the record again. A field may stand in
// several columns, each with its own number style, so the loop does not stop at the first.
void TMDIChild::GridShowValue(int32_t FieldID, TSingleEntry& Value) {
  if (!FSelectedTable) return;
  const int32_t row = GridData->Row();
  for (int32_t c = GridData->FixedCols(); c < GridData->ColCount(); ++c) {
    const int32_t viewIndex = FEditInfo[static_cast<size_t>(c)].Column;
    if (viewIndex < 1) continue;
    const TSingleTable column = FSelectedTable->GetData(static_cast<uint32_t>(viewIndex));
    if (column.FieldID == FieldID) GridData->SetCells(c, row, Value.GridString(column.RealStyle));
  }
}

void TMDIChild::GridShowStructure(const TDrawMolecule& Molecule) {
  if (!FSelectedTable) return;
  const int32_t row = GridData->Row();
  for (int32_t c = GridData->FixedCols(); c < GridData->ColCount(); ++c) {
    const int32_t viewIndex = FEditInfo[static_cast<size_t>(c)].Column;
    if (viewIndex < 1) continue;
    const int32_t fieldID = FSelectedTable->GetData(static_cast<uint32_t>(viewIndex)).FieldID;
    // The formula comes from the molecule passed in, so it matches the new drawing before anything
    // is read again.
    if (fieldID == BruttoFormulaID) GridData->SetCells(c, row, FormulaToString(Molecule.BFormula()));
    if (fieldID == StructureID) {
      while (FMolList.size() < static_cast<size_t>(row))
        FMolList.push_back(std::make_unique<TDrawMolecule>());
      FMolList[static_cast<size_t>(row - 1)]->MoleculeCopy(&Molecule);
    }
  }
  // The molecule is not cell text, so changing it does not repaint the grid by itself.
  GridData->Invalidate();
}

void TMDIChild::GrabBar1Move(TObject* /*Sender*/) {
  // 1.
  CloseFastFile();
  GridData->SetEnabled(true);
  // 2. As many rows as fit, no more than the list holds.
  const int32_t oldRowCount = GridData->RowCount();
  // If 12 rows fit and one is the header, 11 could hold records; a list of 4 brings that down to
  // 4. An empty list leaves the row count alone.
  const int32_t rows = std::min(GridData->GetCountForClient(GridData->ClientHeight()) - GridData->FixedRows(),
                                FEnumerator->Count());
  if (rows > 0) GridData->SetRowCount(rows + GridData->FixedRows());
  // 3.
  {
    TSelectSuspended suspended(GridData);
    // The old row count tells ScrollGridTo whether the size changed, in which case it reads every
    // row anew.
    ScrollGridTo(Navigator->CurrentRecord(), oldRowCount);
  }
  // 4.
  Navigator->SetPageSize(GridDataRows());
  if (GridDataRows() > 0) ScrollBase->SetLargeChange(GridDataRows());
  // 5.
  FGrabBarTopStore = Splitter1->Top();
}
