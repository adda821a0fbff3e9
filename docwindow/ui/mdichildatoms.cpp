// A click on an atom of the record's structure while the database is viewed: the assignment grids
// and multiplet lists of the form show what belongs to the atom, and the structure lights it.
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "forms/ui/commongrid.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/multipletcontrols.h"
#include "schema/viewform.h"

namespace {

bool HoldsAtom(const TListar* Atoms, uint16_t Atom) {
  for (uint32_t i = 1; Atoms && i <= Atoms->MaxIndex(); ++i)
    if (Atoms->GetData(i) == Atom) return true;
  return false;
}

// The first data row whose atom list holds Atom; -1 for none.
int32_t RowOfAtom(const TCommonGrid& Grid, uint16_t Atom) {
  for (int32_t row = Grid.FixedRows(); row < Grid.RowCount(); ++row)
    if (HoldsAtom(Grid.RowAtoms(row), Atom)) return row;
  return -1;
}

}  // namespace

void TMDIChild::AtomSelected(TObject* Sender, uint16_t /*Key*/, TShiftState /*Shift*/, int32_t /*X*/,
                             int32_t /*Y*/, uint16_t SelectedAtom, uint16_t /*SelectedBond*/) {
  if (SelectedAtom == 0 || !FSelectedForm) return;
  bool matched = false;
  int32_t gridsMatched = 0;
  const TCommonGrid* foundGrid = nullptr;
  int32_t foundRow = -1;
  const TListar* multipletAtoms = nullptr;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    auto* control = dynamic_cast<TDataControl*>(FSelectedForm->GetData(i).FControlStore);
    if (!control || control->ComponentCount() == 0) continue;
    TComponent* value = control->Components(0);
    if (auto* grid = dynamic_cast<TCommonGrid*>(value)) {
      // Only what the user sees takes part: grids on other pages keep their selection.
      if (!grid->Showing()) continue;
      const int32_t row = RowOfAtom(*grid, SelectedAtom);
      grid->SetCol(grid->FixedCols());
      grid->SetShowSelection(row >= 0);
      if (row < 0) continue;
      grid->SetRow(row);
      matched = true;
      // An atom in the rows of two grids stands for itself alone.
      foundGrid = ++gridsMatched == 1 ? grid : nullptr;
      foundRow = row;
    } else if (auto* list = dynamic_cast<TMultipletListBox*>(value)) {
      list->AtomHighlight(SelectedAtom);
      if (list->AtomAssignment().MaxIndex() > 0) {
        matched = true;
        multipletAtoms = &list->AtomAssignment();
      }
    }
  }
  auto* structure = dynamic_cast<THighlightStructure*>(Sender);
  if (!structure) return;
  TListar atoms(0);
  bool fromList = false;
  if (matched) {
    if (foundGrid) {
      atoms.Assign(*foundGrid->RowAtoms(foundRow));
      fromList = true;
    } else if (multipletAtoms) {
      atoms.Assign(*multipletAtoms);
      fromList = true;
    } else {
      atoms.ReDim(1);
      atoms.PutData(1, SelectedAtom);
    }
  }
  structure->SetColorHighlight(fromList ? clYellow : clAqua);
  structure->ReadAssignment(this, &atoms);
}
