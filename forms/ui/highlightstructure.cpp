/*
 * Keeps a list of highlighted atom numbers over a structure window and lets the molecule be edited
 * in one editor dialog shared through FormSEDialog. Clicks toggle entries in the list, and
 * painting draws a box for each entry that still names an atom. Edits flow back through
 * TakeOverEditedMolecule, whether the dialog closes with OK, moves to another record or appends
 * one. That method replaces the molecule first, then reports the change, then lets the host repair
 * atom assignments. The host takes part through optional callbacks, each tested before use.
 */
#include "forms/ui/highlightstructure.h"

#include "docwindow/mainservices.h"
#include "editor/ui/pomekinternal.h"
#include "editor/ui/sedial.h"
#include "molecule/atomarray.h"
#include "molecule/bondarray.h"
#include "platform/gui/application.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/variant.h"

namespace {

// The hourglass for the time the editor dialog is open; the previous cursor comes back after.
class THourGlass {
 public:
  THourGlass() : FCursor(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
  // If the hourglass was already showing at construction, the default cursor is set instead of
  // restoring it.
  ~THourGlass() { Screen->SetCursor(FCursor == crHourGlass ? crDefault : FCursor); }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;

 private:
  TCursor FCursor;
};

}  // namespace

// With 5 old atoms, deleting atom 3 leaves 4, so the count alone gives true. If a new atom is then
// added, the count is 5 again, but position 3 holds enumerator 4, which also gives true. Merely
// appending a sixth atom keeps 1 to 5 in place and gives false.
bool AtomsRenumbered(uint32_t OldCount, const TAtomArray& Atoms) {
  if (OldCount == 0) return false;
  if (OldCount > Atoms.NAtoms()) return true;
  for (uint32_t i = 1; i <= OldCount; ++i)
    if (Atoms.AEnumerator(i) != i) return true;
  return false;
}

THighlightStructure::THighlightStructure(TComponent* AOwner)
    : TStructureWindow(AOwner), FHighlight(std::make_unique<TListar>(0)) {
  Font()->SetName("Times New Roman");
  Font()->SetStyle({});
  Font()->SetHeight(18);
  OnPaint = [this](TObject* Sender, TCanvas* Canvas) { PaintHighlight(Sender, Canvas); };
  OnSelection = [this](TObject* Sender, uint16_t Key, TShiftState Shift, int32_t X, int32_t Y, uint16_t Atom,
                       uint16_t Bond) { SelectionNotify(Sender, Key, Shift, X, Y, Atom, Bond); };
  SetHighlightAtom(true);
  SetHighlightBond(false);
  SetEmptyNotify(false);
  SetAutoFontScale(true);
  SetMinSizeToShowHint(40);
  OnEdit = [this](TObject* Sender) { EditStructure(Sender); };
}

void THighlightStructure::ReadAssignment(TObject* /*Sender*/, const TListar* AtomList) {
  if (AtomList != nullptr)
    FHighlight->Assign(*AtomList);
  else
    FHighlight->ReDim(0);
  FAtomShowNumber = 0;
  Invalidate();
}

void THighlightStructure::SelectionNotify(TObject* /*Sender*/, uint16_t /*Key*/, TShiftState /*Shift*/,
                                          int32_t /*X*/, int32_t /*Y*/, uint16_t SelectedAtom,
                                          uint16_t /*SelectedBond*/) {
  // Zero means no atom was hit, so the list stays as it is and no one is notified.
  if (SelectedAtom == 0) return;
  bool removed = false;
  for (uint32_t i = 1; i <= FHighlight->MaxIndex(); ++i) {
    if (FHighlight->GetData(i) == SelectedAtom) {
      FHighlight->Delete(i, 1);
      removed = true;
      break;
    }
  }
  // With {3, 7} listed, clicking 7 leaves {3}, while clicking 4 gives {3, 7, 4}.
  if (!removed) FHighlight->Append(&SelectedAtom, 1);
  Invalidate();
  if (NewSelection) NewSelection(this, FHighlight.get());
}

void THighlightStructure::InvertOwnMarks(TCanvas* Canvas) {
  const int b = FMolecule->FontBoxSize();
  HDC dc = Canvas->Handle();
  FMolecule->InvertAtom(HighlightAtomNo(), b, dc);
  const uint16_t bond = HighlightBondNo();
  // The bond number is checked against the current bond count before its two end atoms are looked
  // up.
  if (bond != 0 && bond <= FMolecule->FBond->NBonds()) {
    FMolecule->InvertAtom(FMolecule->FBond->AT(bond, 1), b, dc);
    FMolecule->InvertAtom(FMolecule->FBond->AT(bond, 2), b, dc);
  }
}

void THighlightStructure::PaintHighlight(TObject* /*Sender*/, TCanvas* Canvas) {
  if (FHighlight->MaxIndex() == 0) return;
  // The pointer's own inverted marks are undone first so they do not mix with the boxes.
  InvertOwnMarks(Canvas);
  const TColor brush = Canvas->Brush()->Color();
  // In this mode white background takes the brush colour while black lines stay visible in its
  // inverse. Drawing the same box twice restores the pixels.
  Canvas->Pen()->SetMode(pmNotXor);
  const uint32_t na = FMolecule->FAtom->NAtoms();
  const int s = FMolecule->FontBoxSize();
  auto box = [&](uint32_t n) {
    const int x = TSimpleMolecule::XRoundForDC(FMolecule->FAtom->RX(n));
    const int y = TSimpleMolecule::YRoundForDC(FMolecule->FAtom->RY(n));
    Canvas->Rectangle(x - s, y - s, x + s, y + s);
  };
  bool showPresent = false;
  Canvas->Brush()->SetColor(FColorHighlight);
  for (uint32_t i = 1; i <= FHighlight->MaxIndex(); ++i) {
    const uint16_t n = FHighlight->GetData(i);
    // The list may hold numbers beyond the current molecule; these are skipped, not removed.
    if (n == 0 || n > na) continue;
    // The atom to be shown in red is held back, since a yellow box beneath would mix with the red
    // one. With 7 atoms, a list of {2, 5, 9} and FAtomShowNumber 5, atom 2 is drawn in the
    // highlight colour, 9 is skipped and 5 comes last in red. An atom missing from the list gets
    // no red box.
    if (static_cast<int32_t>(n) == FAtomShowNumber) {
      showPresent = true;
      continue;
    }
    box(n);
  }
  if (FAtomShowNumber > 0 && static_cast<uint32_t>(FAtomShowNumber) <= na && showPresent) {
    Canvas->Brush()->SetColor(clRed);
    box(static_cast<uint32_t>(FAtomShowNumber));
  }
  Canvas->Pen()->SetMode(pmCopy);
  Canvas->Brush()->SetColor(brush);
  // The second inversion puts back the pointer marks that the first one removed.
  InvertOwnMarks(Canvas);
}

void THighlightStructure::EditStructure(TObject* /*Sender*/) {
  if (!EditEnable()) return;
  if (!FormSEDialog) CreateFormSEDialog();
  TFormSEDialog* dialog = FormSEDialog;
  if (!dialog) return;
  THourGlass hourGlass;
  // The dialog is shared, so handlers left from an earlier use are dropped before this control
  // registers its own.
  dialog->ClearNotifications();
  if (GetTitle) dialog->SetCaption(GetTitle());
  if (SpecialCommand) {
    int32_t count = scNavigationQuery, current = 0;
    // Both arguments go by reference: the host overwrites them with the record count and current
    // record. Any answer but 1 leaves the dialog without navigation or a New handler.
    if (SpecialCommand(this, count, current) == 1) {
      dialog->SetDBCommunication(
          this,
          [this](TObject* Sender, int32_t Code, bool& Accept) { EditorRecordChange(Sender, Code, Accept); },
          count, current);
      dialog->SetOnNewClick(this, [this](TObject* Sender, bool& Accept) { EditorNewClick(Sender, Accept); });
    }
  }
  dialog->SetIsQuery(true);
  dialog->SetMolecule(FMolecule->MoleculeToVariant());
  dialog->SEActive->ActivateTemplate();
  if (dialog->ShowModal() == mrOk && dialog->Modified()) TakeOverEditedMolecule();
}

void THighlightStructure::EditorRecordChange(TObject* /*Sender*/, int32_t Code, bool& Accept) {
  TFormSEDialog* dialog = FormSEDialog;
  if (!SpecialCommand || !dialog) return;
  // This must precede the move, because the dialog's molecule is overwritten below. The edit stays
  // taken over even if the host then refuses to move.
  if (dialog->Modified()) TakeOverEditedMolecule();
  int32_t command = scMoveRecord, code = Code;
  Accept = SpecialCommand(this, command, code) == 1;
  if (!Accept) return;
  if (GetTitle) dialog->SetCaption(GetTitle());
  dialog->SetMolecule(FMolecule->MoleculeToVariant());
}

void THighlightStructure::EditorNewClick(TObject* /*Sender*/, bool& Accept) {
  TFormSEDialog* dialog = FormSEDialog;
  if (!SpecialCommand || !dialog) return;
  if (dialog->Modified()) {
    // The record about to be appended gets the molecule; the shown record is not modified by it.
    TNotifyEvent modify = std::move(OnModify);
    // A moved-from function has an unspecified state, so it is emptied explicitly to keep the
    // takeover silent.
    OnModify = nullptr;
    try {
      TakeOverEditedMolecule();
    } catch (...) {
      // TakeOverEditedMolecule swallows standard exceptions; this restores the handler for any
      // other kind.
      OnModify = std::move(modify);
      throw;
    }
    OnModify = std::move(modify);
  }
  int32_t command = scAppendRecord, none = 0;
  Accept = SpecialCommand(this, command, none) == 1;
  if (Accept && GetTitle) dialog->SetCaption(GetTitle());
}

void THighlightStructure::TakeOverEditedMolecule() {
  TFormSEDialog* dialog = FormSEDialog;
  if (!dialog) return;
  // Counted before MoleculeCopy replaces the atoms, as AtomsRenumbered needs the old number.
  const uint32_t before = FMolecule->FAtom->NAtoms();
  try {
    TEditedMolecule edited;
    edited.VariantToMolecule(dialog->Molecule());
    FMolecule->MoleculeCopy(&edited);
    edited.CalculateAllIndeces(*FMolecule);
    // Set here as well because the branch for an already modified control does not pass through
    // SetIsModified.
    FInChIRequired = true;
    RescaleStructure();
    // Marking the control modified reports the change once, as an already modified one does.
    if (IsModified()) {
      if (OnModify) OnModify(this);
    } else {
      SetIsModified(true);
    }
    // The host is asked only after a renumbering, and the message appears only if it answers that
    // assignments were dropped.
    if (AtomsRenumbered(before, *FMolecule->FAtom) && EnumeratorChanged && EnumeratorChanged(this))
      MessageDlg(StrAssignmentTruncated, mtInformation, {mbOK});
  } catch (const std::exception&) {
    // The control keeps what the failed step left; the edit is not reported.
  }
}

void THighlightStructure::WndProc(TMessage& Message) {
  if (Message.Msg != WM_SYNCSTRUCTUREEDITOR) {
    TStructureWindow::WndProc(Message);
    return;
  }
  Message.Result = 0;
  if (TFormSEDialog* dialog = FormSEDialog) {
    if (GetTitle) dialog->SetCaption(GetTitle());
    dialog->SetMolecule(FMolecule->MoleculeToVariant());
  }
}

void THighlightStructure::SetIsModified(bool v) {
  // Passing false leaves the flag set, so clearing the modified state does not cancel the
  // recomputation.
  if (v) FInChIRequired = true;
  TStructureWindow::SetIsModified(v);
}

void THighlightStructure::DblClick() {
  if (EditEnable()) {
    EditStructure(this);
    return;
  }
  // Posting returns at once, so the search is handled after this double click; the window handle
  // tells the receiver which control holds the structure.
  if (TMainWindowServices* main = MainWindowServices())
    main->PostMessage(WM_SEARCHSTRUCTURE, static_cast<intptr_t>(Handle()), 0);
}

void THighlightStructure::DoExit() {
  TStructureWindow::DoExit();
  // A colour set through SetColorHighlight lasts until the control loses focus; repainting is
  // requested only if it differed from yellow.
  if (FColorHighlight != clYellow) {
    FColorHighlight = clYellow;
    Invalidate();
  }
}
