/*
 * Keeps the rows of an array value, with a heap-allocated atom list hung on the column-0 cell of a
 * row that has an assignment. The cell holds just a pointer, so FreeRowAtoms has to run before a
 * row or its column-0 object goes, and lists are copied with Assign, not shared. An empty value is
 * a hidden grid with one data row: Visible, not RowCount, tells the two apart. Adding, deleting
 * and moving rows set FIsModified, and selecting a cell reports the row's list through CellChange.
 */
#include "forms/ui/commongrid.h"

#include <algorithm>
#include <memory>

#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "forms/fieldclipboard.h"
#include "forms/ui/fieldcontrols.h"
#include "platform/gui/clipbrd.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

constexpr int32_t kDefaultColWidth = 64;
constexpr int32_t kMinColWidth = 16;

}  // namespace

TCommonGrid::TCommonGrid(TComponent* AOwner, TDBManager* AManager, const TSingleForm& ASingleForm)
    : TStringGrid(AOwner), FManager(AManager), FSingleForm(ASingleForm) {
  if (AManager == nullptr) throw TError("DBManager was not initialized!");
  const TSingleBase* field =
      AManager->FDBContent ? AManager->FDBContent->SBFromID(FSingleForm.FFieldID) : nullptr;
  if (field == nullptr) throw TError("Form can not be created for a undefined field.");
  // ArraySize 0 still needs one data column. A field of size 3 gets a header row and 4 columns,
  // one of size 0 or 1 no header and 2 columns.
  const int32_t arraySize = std::max<int32_t>(1, field->ArraySize);

  SetFixedRows(arraySize == 1 ? 0 : 1);
  SetFixedCols(1);
  SetAlign(alClient);
  SetRowCount(FixedRows() + 1);
  SetColCount(1 + arraySize);
  Font()->SetColor(clBlack);
  SetVisible(false);
  OnSelectCell = [this](TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect) {
    SelectCellHandler(Sender, ACol, ARow, CanSelect);
  };
  SetDefaultRowHeight(19);
  SetDefaultColWidth(kDefaultColWidth);

  // A stored layout with fewer widths than the field has columns is replaced as a whole. Widths
  // are stored halved: the default 64 is kept as 32 and doubled again below, where a stored 5
  // would give 10 and is raised to 16.
  if (FSingleForm.FNWidth < arraySize) {
    FSingleForm.FNWidth = static_cast<uint8_t>(arraySize);
    for (int32_t k = 1; k <= arraySize; ++k) {
      FSingleForm.FColWidth[static_cast<size_t>(k)] = kDefaultColWidth / 2;
      FSingleForm.FRecordID[static_cast<size_t>(k)] = 0;
    }
  }
  SetColWidths(0, 5);
  for (int32_t k = 1; k <= arraySize; ++k)
    SetColWidths(k, std::max(kMinColWidth, 2 * int32_t{FSingleForm.FColWidth[static_cast<size_t>(k)]}));
  FIsModified = false;
}

TCommonGrid::~TCommonGrid() {
  for (int32_t r = FixedRows(); r < RowCount(); ++r) FreeRowAtoms(r);
}

const TListar* TCommonGrid::RowAtoms(int32_t ARow) const {
  if (ARow < FixedRows() || ARow >= RowCount()) return nullptr;
  return Objects(0, ARow).As<TListar>();
}

void TCommonGrid::CopyRowsFrom(const TCommonGrid& Source) {
  // Rows beyond the end of the source give up their lists while they still exist. Shrinking from 6
  // rows to 4, this covers rows 4 and 5, whose pointers would be lost after SetRowCount.
  for (int32_t r = Source.RowCount(); r < RowCount(); ++r) {
    FreeRowAtoms(r);
    for (int32_t c = FixedCols(); c < ColCount(); ++c) SetObjects(c, r, nullptr);
  }
  SetRowCount(Source.RowCount());
  for (int32_t r = FixedRows(); r < RowCount(); ++r) {
    for (int32_t c = FixedCols(); c < ColCount(); ++c) {
      SetCells(c, r, " ");
      // An empty source cell becomes a single blank without an object, even if the source cell
      // held one.
      SetObjects(c, r, nullptr);
      if (!Source.Cells(c, r).empty()) {
        SetCells(c, r, Source.Cells(c, r));
        SetObjects(c, r, Source.Objects(c, r));
      }
    }
    // Column 0 is kept out of the cell loop because its pointer must not be copied: both grids
    // would then delete the same list. The row's own list is reused if it has one.
    if (const TListar* atoms = Source.RowAtoms(r)) {
      auto* list = Objects(0, r).As<TListar>();
      if (!list) {
        list = new TListar(0);
        SetObjects(0, r, list);
        SetCells(0, r, " ");
      }
      list->Assign(*atoms);
    } else {
      FreeRowAtoms(r);
    }
  }
}

void TCommonGrid::FreeRowAtoms(int32_t ARow) {
  // Deleting null does nothing, so rows without a list may be passed. Clearing the slot afterwards
  // keeps a second call from deleting the list again.
  delete Objects(0, ARow).As<TListar>();
  SetObjects(0, ARow, nullptr);
}

void TCommonGrid::SetCanModify(bool Value) {
  // Without this return, a second call with false would find goEditing already off and store that,
  // and unlocking would no longer bring the editor back.
  if (Value == FCanModify) return;
  FCanModify = Value;
  if (!Value) {
    FOptionsStore = (Options() & goEditing) != 0;
    if (FOptionsStore) SetOptions(Options() & ~(goEditing | goAlwaysShowEditor));
  } else if (FOptionsStore) {
    SetOptions(Options() | goEditing | goAlwaysShowEditor);
  }
}

void TCommonGrid::SetShowSelection(bool value) {
  if (value == FShowSelection) return;
  FShowSelection = value;
  Invalidate();
}

void TCommonGrid::DeleteRow(int32_t ARow) {
  if (ARow < FixedRows() || ARow >= RowCount()) return;
  FreeRowAtoms(ARow);
  // With a header and one data row the difference is 2 - 1 = 1, so the row stays, texts included,
  // until AddRow blanks it.
  if (RowCount() - FixedRows() > 1)
    TStringGrid::DeleteRow(ARow);
  else
    SetVisible(false);
  FIsModified = true;
}

void TCommonGrid::AddRow() {
  if (Visible())
    SetRowCount(RowCount() + 1);
  else
    SetVisible(true);
  const int32_t last = RowCount() - 1;
  // The last row is either the new one or the kept row of a hidden grid, which can still hold old
  // content. Its list must be freed before the loop, which starts at column 0 and overwrites the
  // pointer.
  FreeRowAtoms(last);
  for (int32_t c = 0; c < ColCount(); ++c) {
    SetCells(c, last, " ");
    SetObjects(c, last, nullptr);
  }
  SetCol(FixedCols());
  SetRow(last);
  FIsModified = true;
}

void TCommonGrid::NewAssignment(TObject* /*Sender*/, const TListar* AtomList) {
  const int32_t row = Row();
  if (row < FixedRows() || row >= RowCount()) return;
  if (AtomList != nullptr && AtomList->MaxIndex() > 0) {
    auto* list = Objects(0, row).As<TListar>();
    if (list == nullptr) {
      list = new TListar(0);
      SetObjects(0, row, list);
      SetCells(0, row, " ");
    }
    list->Assign(*AtomList);
  } else {
    FreeRowAtoms(row);
  }
  FIsModified = true;
}

bool TCommonGrid::CorrectAtomAssignment(const TListar* NewEnumerator) {
  if (NewEnumerator == nullptr || !Visible()) return false;
  bool dropped = false;
  for (int32_t r = FixedRows(); r < RowCount(); ++r) {
    auto* list = Objects(0, r).As<TListar>();
    if (list == nullptr) continue;
    // The emptied list objects stay in their cells, so RowAtoms then gives an empty list and not
    // null. This case does not count as dropped, and FIsModified is left to the caller.
    if (NewEnumerator->MaxIndex() == 0)
      list->ReDim(0);
    else if (CorrectAtomList(*list, *NewEnumerator))
      dropped = true;
  }
  return dropped;
}

std::string TCommonGrid::TableText() const {
  std::vector<std::vector<std::string>> rows;
  for (int32_t r = 0; r < RowCount(); ++r) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int32_t c = FixedCols(); c < ColCount(); ++c) row.push_back(Cells(c, r));
  }
  // The leading colons pick the free function; without them the name would mean this method.
  return ::TableText(rows);
}

void TCommonGrid::CopyTableClick(TObject* /*Sender*/) {
  // The table is record data leaving the document window.
  if (FManager && !FManager->ExportAccess()) return;
  Clipboard()->SetAsText(TableText());
}

void TCommonGrid::SelectCellHandler(TObject* /*Sender*/, int32_t ACol, int32_t ARow, bool& CanSelect) {
  CanSelect = ARow >= FixedRows() && ACol >= FixedCols();
  // The report does not depend on CanSelect: a click in column 0 is refused as a selection but
  // still passes on the row's atoms.
  if (ARow >= FixedRows() && ARow < RowCount() && CellChange) CellChange(this, RowAtoms(ARow));
}

void TCommonGrid::ColumnMoved(int32_t FromIndex, int32_t ToIndex) {
  TStringGrid::ColumnMoved(FromIndex, ToIndex);
  if (FromIndex == ToIndex) return;
  FIsModified = true;
  Invalidate();
}

void TCommonGrid::RowMoved(int32_t FromIndex, int32_t ToIndex) {
  TStringGrid::RowMoved(FromIndex, ToIndex);
  if (FromIndex != ToIndex) FIsModified = true;
}

void TCommonGrid::ColWidthsChanged() {
  // Widths set while the grid is not showing, as in the constructor, are not reported as a change
  // of layout.
  if (Showing() && OnFormChange) OnFormChange(this);
}

void TCommonGrid::DoEnter() {
  SetShowSelection(true);
  TStringGrid::DoEnter();
  bool canSelect = true;
  // Getting the focus need not change the cell, so the current row is reported by hand; the answer
  // in canSelect is not used.
  SelectCellHandler(this, Col(), Row(), canSelect);
}

void TCommonGrid::DoExit() {
  TStringGrid::DoExit();
  SetShowSelection(FGlobalSelection);
  // SetShowSelection returns early if the value stays the same, so the repaint is asked for here
  // as well.
  Invalidate();
}

void TCommonGrid::SetFoundText(int32_t ACol, int32_t ARow, int32_t MatchStart, int32_t MatchLength) {
  FFound = {ACol, ARow, MatchStart, MatchLength};
  Invalidate();
}

void TCommonGrid::ClearFoundText() {
  if (FFound.Col < 0) return;
  FFound = {};
  Invalidate();
}

void TCommonGrid::Paint() {
  TStringGrid::Paint();
  // The position is checked at each paint because rows or columns can have gone since it was
  // stored. Painting comes after the base class so that the highlight lies on top.
  if (FFound.Col >= 0 && FFound.Col < ColCount() && FFound.Row >= 0 && FFound.Row < RowCount())
    PaintFoundText(this, FFound.Col, FFound.Row, FFound.Length, FFound.Start);
}
