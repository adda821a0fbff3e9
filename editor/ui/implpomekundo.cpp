// The undo stack of the structure editor with its one-step redo, and the return to the command
// armed before.
#include <algorithm>

#include "editor/ui/implpomekinternal.h"
#include "editor/ui/structed.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

void TStructureEditorForm::PushUndo() {
  // The oldest entry's molecule takes the newest state.
  std::rotate(FUndoLastMolecule.rbegin(), FUndoLastMolecule.rbegin() + 1, FUndoLastMolecule.rend());
  std::rotate(FUndoAtomSelection.rbegin(), FUndoAtomSelection.rbegin() + 1, FUndoAtomSelection.rend());
  if (!FUndoLastMolecule[0]) FUndoLastMolecule[0] = std::make_unique<TEditedMolecule>();
  FUndoLastMolecule[0]->MoleculeCopy(StructureWindow1->Molecule());
  FUndoAtomSelection[0] = FSelection[0].CommandNo == 611 ? FSelection[0].CHA1 : 0;
  FNUndoLast = std::min(FNUndoLast + 1, UndoDepth);
  UpdateCommandStates();
  FRedoFlag = 0;
}

void TStructureEditorForm::RestoreUndoEntry(const TEditedMolecule& Entry, uint16_t Centre) {
  TEditedMolecule& mol = *StructureWindow1->Molecule();
  mol.MoleculeCopy(&Entry);
  TSelection& s = FSelection[0];
  const uint32_t na = mol.FAtom->NAtoms();
  const bool compass = na > 0 && mol.FAtom->NA(na) == 0;
  if (compass && s.CommandNo == 611) {
    s.CHA1 = Centre;
    FTestInstall = true;
    s.FirstDone = true;
    return;
  }
  // Compass points of another command's state are taken off; a compass of the state left is gone.
  FTestInstall = compass;
  EndTransientState();
  ResetFirstPick();
}

void TStructureEditorForm::UndoAction() {
  if (FNUndoLast <= 0) return;
  auto kept = std::make_unique<TEditedMolecule>();
  kept->MoleculeCopy(StructureWindow1->Molecule());
  const uint16_t keptCentre = FSelection[0].CHA1;
  RestoreUndoEntry(*FUndoLastMolecule[0], FUndoAtomSelection[0]);
  std::rotate(FUndoLastMolecule.begin(), FUndoLastMolecule.begin() + 1, FUndoLastMolecule.end());
  std::rotate(FUndoAtomSelection.begin(), FUndoAtomSelection.begin() + 1, FUndoAtomSelection.end());
  FUndoLastMolecule[UndoDepth - 1] = std::move(kept);
  FUndoAtomSelection[UndoDepth - 1] = keptCentre;
  FNUndoLast--;
  FRedoFlag = -1;
  ShowSelectionState(FSelection[0]);
  StructureWindow1->Invalidate();
  UpdateCommandStates();
}

void TStructureEditorForm::RedoAction() {
  if (FRedoFlag == 0) return;
  // The state the redo leaves goes on the stack, so that an undo returns to it rather than to
  // the state before.
  std::unique_ptr<TEditedMolecule> redo = std::move(FUndoLastMolecule[UndoDepth - 1]);
  const uint16_t centre = FUndoAtomSelection[UndoDepth - 1];
  PushUndo();
  try {
    RestoreUndoEntry(*redo, centre);
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, {mbOK}, 0);
  }
  FRedoFlag = 0;
  ShowSelectionState(FSelection[0]);
  StructureWindow1->Invalidate();
  UpdateCommandStates();
}

void TStructureEditorForm::RestoreCommand() {
  if (FNSelection <= 1) return;
  EndTransientState();
  for (size_t k = 0; k + 1 < FSelection.size(); k++) FSelection[k].Copy(FSelection[k + 1]);
  FNSelection--;
  if (FNSelection == 1) UpdateCommandStates();
  ResetFirstPick();
  ShowSelectionState(FSelection[0]);
  StructureWindow1->Invalidate();
}
