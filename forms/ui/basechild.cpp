/*
 * Lays out a form with an OK and Cancel panel and, on showing, strips the panel and size limits if
 * the form is an MDI child. The form style must therefore be set before the window is shown, and
 * CAction before it is closed. A click on an atom is looked up in the row atom lists of a grid
 * owned by this form; the outcome moves the grid's current row and goes back to the structure
 * control through ReadAssignment.
 */
#include "forms/ui/basechild.h"

#include "core/virtarray.h"
#include "forms/ui/commongrid.h"
#include "forms/ui/highlightstructure.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "schema/ui/listcontrols.h"

TBaseChild::TBaseChild(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Database single entry");
  SetBounds(200, 108, 431, 273);
  SetClientWidth(431);
  SetClientHeight(273);
  SetColor(clBtnFace);
  SetPosition(poDefault);
  PanelControl = new TPanel(this);
  PanelControl->SetParent(this);
  PanelControl->SetAlign(alRight);
  PanelControl->SetWidth(73);
  BitOK = new TBitBtn(this);
  BitOK->SetParent(PanelControl);
  BitOK->SetKind(bkOK);
  BitOK->SetBounds(4, 24, 65, 25);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(PanelControl);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(4, 72, 65, 25);
  // A modal window keeps its buttons and 200 pixels beside and below them.
  Constraints().SetMinWidth(PanelControl->Width() + 200);
  Constraints().SetMinHeight(BitCancel->Top() + BitCancel->Height() + 200);
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

void TBaseChild::FormClose(TObject*, TCloseAction& Action) {
  Action = CAction;
}

void TBaseChild::FormShow(TObject*) {
  if (FormStyle() != fsMDIChild) return;
  PanelControl->SetVisible(false);
  // Only the frame limits the size of a child.
  Constraints().SetMinWidth(0);
  Constraints().SetMinHeight(0);
}

void TBaseChild::DoShow() {
  // The panel is hidden and the limits are lifted before the base class goes on with showing.
  FormShow(this);
  TForm::DoShow();
}

void TBaseChild::WndProc(TMessage& Message) {
  // A message that ReleaseListEditCombo takes ends here and does not reach the form's own
  // handling.
  if (ReleaseListEditCombo(Message)) return;
  TForm::WndProc(Message);
}

void TBaseChild::StructureSelection(TObject* Sender, uint16_t, TShiftState, int32_t, int32_t,
                                    uint16_t SelectedAtom, uint16_t) {
  auto* structure = dynamic_cast<THighlightStructure*>(Sender);
  if (SelectedAtom == 0 || !structure) return;
  TCommonGrid* grid = nullptr;
  // Runs from the highest component index down and stops at the first grid, so of several grids
  // the last one in the component list is used.
  for (int32_t i = ComponentCount() - 1; i >= 0 && !grid; --i)
    grid = dynamic_cast<TCommonGrid*>(Components(i));
  if (!grid || !grid->Showing()) return;
  int32_t found = -1;
  for (int32_t row = grid->FixedRows(); row < grid->RowCount() && found < 0; ++row) {
    const TListar* atoms = grid->RowAtoms(row);
    if (!atoms) continue;
    for (uint32_t k = 1; k <= atoms->MaxIndex(); ++k)
      if (atoms->GetData(k) == SelectedAtom) {
        found = row;
        break;
      }
  }
  grid->SetCol(grid->FixedCols());
  if (found < 0) {
    // The grid's current row stays where it was and merely stops being shown as selected.
    grid->SetShowSelection(false);
    structure->ReadAssignment(grid, nullptr);
    return;
  }
  grid->SetShowSelection(true);
  grid->SetRow(found);
  structure->ReadAssignment(grid, grid->RowAtoms(found));
}
