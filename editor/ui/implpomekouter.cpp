// The structure editor as other windows drive it: the molecule and the structure texts going in
// and out, the structure file browsed record by record, saving, printing, the clipboard, the OK,
// Cancel and New buttons and the activation that takes and restores a snapshot. The compass that
// command 611 puts on the canvas is made of atoms of element 0: nothing the outside reads, saves,
// copies or prints may carry them, so each such path takes them off and puts them back.
#include <memory>

#include "editor/ui/implpomekinternal.h"
#include "editor/ui/structed.h"
#include "formats/jcampcs.h"
#include "formats/jme.h"
#include "formats/molfiletext.h"
#include "formats/sdfwrite.h"
#include "formats/structfiles/hinsmd.h"
#include "formats/structfiles/structrecords.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"

namespace {

// Carries a structure between the canvas and the outside: files, clipboard, printer, text formats
// and the handlers of the host window. Incoming structures are read into the canvas molecule,
// after which the atoms are usually renumbered, the drawing rescaled and the modified mark
// cleared. Outgoing texts take their chiral flag from the check box first. FFileName, FFormatName,
// FCurrentRecord and FDataCount say which record is being edited, and FDataList holds the lines
// that came with it. FStoreMolecule is the copy that a cancelled edit goes back to.
constexpr int32_t SIllegalMol = 2560;
constexpr int32_t SIllegalJcamp = 2561;
constexpr int32_t SIllegalSmd = 2562;
constexpr int32_t SIllegalHin = 2563;
// Like SCanNotSave, this text goes through Format with FFileName, so it needs a place for one
// string.
constexpr int32_t SBadFile = 2564;
constexpr int32_t SCanNotSave = 2565;
constexpr int32_t SNoClipboardStructure = 2566;
constexpr int32_t PrintHelpContext = 29;

// Gives each atom its own index as its enumerator, so atom 5 carries 5. Atom indices start at 1.
void RenumberAtoms(TSimpleMolecule& Molecule) {
  for (uint32_t i = 1; i <= Molecule.FAtom->NAtoms(); i++)
    Molecule.FAtom->SetAEnumerator(i, static_cast<uint16_t>(i));
}

bool IsClipboardFormat(const AnsiString& FormatName) {
  return SameText(FormatName, "CLIPBOARD");
}

}  // namespace

// Writes the canvas over record FCurrentRecord of FFileName and tells whether that worked.
// FCurrentRecord must still name the record the edits belong to, so callers move it only
// afterwards.
bool TStructureEditorForm::WriteRecordBack() {
  // The reader leaves the record's name, comment and program line followed by its data items; the
  // writer takes name, comment, a counts-line template and property lines. So the name and the
  // comment go back as titles and the data items follow the connection table.
  TStringList titles, items;
  // A list of name, comment, program line, X, Y gives two titles and three items; with the program
  // line deleted, X and Y are left as data. A list of two lines or fewer gives no items and
  // nothing is deleted.
  for (int32_t i = 0; i < FDataList->Count(); i++) (i < 2 ? titles : items).Add(FDataList->Strings(i));
  if (items.Count() > 0) items.Delete(0);  // the program line
  bool saved = false;
  WithoutCompass([&] {
    SetChiralFlag();
    saved = SaveStructureRecord(StructureWindow1, FFileName, FFormatName, &titles, FCurrentRecord, &items);
  });
  return saved;
}

// Runs Action while the compass atoms are off the canvas. They come back on both ways out, and an
// exception from Action is passed on after the restore. When FTestInstall is false there is no
// compass and Action simply runs.
void TStructureEditorForm::WithoutCompass(const std::function<void()>& Action) {
  TEditStructure& canvas = *StructureWindow1;
  if (FTestInstall) canvas.DeleteCompass();
  try {
    Action();
  } catch (...) {
    if (FTestInstall) canvas.RestoreCompass();
    throw;
  }
  if (FTestInstall) canvas.RestoreCompass();
}

// The check box holds the user's choice and the molecule only a copy of it, so this must run
// before a writer reads the molecule.
void TStructureEditorForm::SetChiralFlag() {
  StructureWindow1->Molecule()->SetChiral(CheckBoxChiral->Checked() ? 1 : 0);
}

// Final step after a new structure has been put into the canvas molecule. The modified flag is
// cleared before CanvasModified, which takes the label's text from it.
void TStructureEditorForm::StructureRead() {
  TEditedMolecule& mol = *StructureWindow1->Molecule();
  StructureWindow1->SetIsModified(false);
  RenumberAtoms(mol);
  StructureWindow1->RescaleStructure();
  CanvasModified(StructureWindow1);
}

void TStructureEditorForm::CanvasModified(TObject*) {
  UpdateCommandStates();
  LabelModified->SetCaption(StructureWindow1->IsModified() ? "Modified" : "");
  if (OnModify) OnModify(this);
}

// The hint is shown only while the editor is inactive, and only for the two modes that have a
// text. The cast relies on TxActivateType and TActivateType having matching values.
void TStructureEditorForm::SetActivateType(TxActivateType Value) {
  FActivateType = Value;
  StructureWindow1->SetActivateType(static_cast<TActivateType>(Value));
  StructureWindow1->SetHint(Value == atxClick    ? "Click to edit"
                            : Value == atxDblClk ? "Double click to edit"
                                                 : "");
  StructureWindow1->SetShowHint(!StructureWindow1->Hint().empty() && !FActiveState);
}

bool TStructureEditorForm::Modified() const {
  return StructureWindow1 && StructureWindow1->IsModified();
}

void TStructureEditorForm::SetModified(bool Value) {
  StructureWindow1->SetIsModified(Value);
}

Variant TStructureEditorForm::Molecule() {
  Variant result;
  WithoutCompass([&] { result = StructureWindow1->Molecule()->MoleculeToVariant(); });
  return result;
}

// Works like StructureRead but without the CanvasModified call: the label is emptied directly and
// the canvas is told to repaint.
void TStructureEditorForm::SetMolecule(const Variant& Value) {
  TEditedMolecule& mol = *StructureWindow1->Molecule();
  mol.VariantToMolecule(Value);
  StructureWindow1->SetIsModified(false);
  RenumberAtoms(mol);
  LabelModified->SetCaption("");
  StructureWindow1->RescaleStructure();
  StructureWindow1->Invalidate();
}

// The text getters share this form: compass off, chiral flag copied from the box, then the writer.
// The text is filled inside the lambda and returned once the compass is back.
AnsiString TStructureEditorForm::Structure_MOL() {
  AnsiString text;
  WithoutCompass([&] {
    SetChiralFlag();
    StructureToMolfile(StructureWindow1->Molecule(), nullptr, false, text);
  });
  return text;
}

AnsiString TStructureEditorForm::Structure_JCAMP() {
  AnsiString text;
  WithoutCompass([&] {
    SetChiralFlag();
    StructureToJCAMPCS(StructureWindow1->Molecule(), nullptr, text);
  });
  return text;
}

AnsiString TStructureEditorForm::Structure_SMD() {
  AnsiString text;
  WithoutCompass([&] {
    SetChiralFlag();
    StructureToSmd(StructureWindow1->Molecule(), text);
  });
  return text;
}

AnsiString TStructureEditorForm::Structure_HIN() {
  AnsiString text;
  WithoutCompass([&] {
    SetChiralFlag();
    StructureToHin(StructureWindow1->Molecule(), text);
  });
  return text;
}

AnsiString TStructureEditorForm::Structure_JME() {
  AnsiString text;
  WithoutCompass([&] {
    SetChiralFlag();
    text = GetJMEString(*StructureWindow1->Molecule());
  });
  return text;
}

void TStructureEditorForm::SetStructure_JME(const AnsiString& Value) {
  SetJMEString(*StructureWindow1->Molecule(), Value);
  StructureWindow1->Invalidate();
}

int32_t TStructureEditorForm::Structure_WMF() {
  return 0;
}

// Common path of the text setters: Reader parses straight into the canvas molecule and returns
// false when it does not accept the text, in which case Message is shown and StructureRead does
// not run.
void TStructureEditorForm::ReadStructureText(const std::function<bool(TSimpleMolecule&)>& Reader,
                                             const AnsiString& Message) {
  CheckBoxChiral->SetChecked(false);
  TEditedMolecule& mol = *StructureWindow1->Molecule();
  if (!Reader(mol)) {
    MessageDlg(Message, mtError, {mbOK});
    return;
  }
  // The box must follow the molecule just read, because SetChiralFlag later copies the box back
  // into the molecule.
  CheckBoxChiral->SetChecked(mol.Chiral() != 0);
  StructureRead();
}

void TStructureEditorForm::SetStructure_MOL(const AnsiString& Value) {
  ReadStructureText([&](TSimpleMolecule& Mol) { return MolfileToStructure(&Mol, Value, nullptr); },
                    GetResString(SIllegalMol));
}

void TStructureEditorForm::SetStructure_JCAMP(const AnsiString& Value) {
  ReadStructureText([&](TSimpleMolecule& Mol) { return JCAMPCSToStructure(&Mol, Value, nullptr); },
                    GetResString(SIllegalJcamp));
}

void TStructureEditorForm::SetStructure_SMD(const AnsiString& Value) {
  ReadStructureText([&](TSimpleMolecule& Mol) { return SmdToStructure(&Mol, Value); },
                    GetResString(SIllegalSmd));
}

void TStructureEditorForm::SetStructure_HIN(const AnsiString& Value) {
  ReadStructureText([&](TSimpleMolecule& Mol) { return HinToStructure(&Mol, Value); },
                    GetResString(SIllegalHin));
}

// Opens a structure file at its first record. Assigning the name already held does nothing, so it
// cannot be used to reload a file. An empty name leaves file mode and sets the record numbers to
// zero.
void TStructureEditorForm::SetFileName(const AnsiString& Value) {
  if (Value == FFileName) return;
  FFileName = Value;
  if (FFileName.empty()) {
    FFormatName.clear();
    FDataCount = 0;
    FCurrentRecord = 0;
    UpdateLayout();
    return;
  }
  int32_t count = 0;
  AnsiString format;
  // Fills in the number of records and the format name; an empty format means the file was not
  // recognised.
  DetectStructureFileFormat(FFileName, count, format);
  FFormatName = format;
  if (format.empty()) {
    MessageDlg(Format(GetResString(SBadFile), FFileName), mtError, {mbOK});
    FFileName.clear();
    return;
  }
  // The flag is cleared before the record field is updated: rxSpinRecordChange writes a modified
  // canvas back to FFileName, which already names the new file.
  StructureWindow1->SetIsModified(false);
  FDataCount = count;
  FCurrentRecord = 1;
  UpdateLayout();
  if (LoadStructureRecord(FFileName, FFormatName, 1, FDataList.get(), StructureWindow1)) {
    StructureWindow1->SetIsModified(false);
    StructureWindow1->RescaleStructure();
    CanvasModified(StructureWindow1);
  }
}

// Picks the target from the current names: the clipboard for the format CLIPBOARD, the current
// record when file and format are both known, otherwise the canvas's own SaveStructure. An empty
// drawing or the edit type etNone saves nothing and gives false.
bool TStructureEditorForm::SaveFile() {
  if (StructureWindow1->Molecule()->FAtom->NAtoms() == 0 || FEditType == etNone) return false;
  bool result = false;
  WithoutCompass([&] {
    SetChiralFlag();
    if (IsClipboardFormat(FFormatName))
      StructureWindow1->CopyClipboard();
    else if (!FFileName.empty() && !FFormatName.empty())
      result = WriteRecordBack();
    else
      result = StructureWindow1->SaveStructure(FFileName, FFormatName);
  });
  return result;
}

// Saves under the names given and leaves FFileName and FFormatName alone, so the record being
// edited stays the same.
bool TStructureEditorForm::SaveAsFile(const AnsiString& StrFileName, const AnsiString& StrFormatName) {
  bool result = false;
  WithoutCompass([&] {
    SetChiralFlag();
    result = StructureWindow1->SaveStructure(StrFileName, StrFormatName);
  });
  return result;
}

void TStructureEditorForm::SaveEditedStructure() {
  if (StructureWindow1->Molecule()->FAtom->NAtoms() == 0 || FEditType == etNone) return;
  SetChiralFlag();
  if (IsClipboardFormat(FFormatName)) {
    StructureWindow1->CopyClipboard();
  } else if (!FFileName.empty() && !FFormatName.empty()) {
    if (!WriteRecordBack()) MessageDlg(Format(GetResString(SCanNotSave), FFileName), mtError, {mbOK});
  } else {
    StructureWindow1->SaveStructure(FFileName, FFormatName);
  }
}

void TStructureEditorForm::SaveStructureAs() {
  if (StructureWindow1->Molecule()->FAtom->NAtoms() == 0) return;
  SetChiralFlag();
  StructureWindow1->SaveStructure("", "");
}

// Same steps as CanvasModified, except that the label follows the argument and not the canvas's
// flag, which is left unchanged.
void TStructureEditorForm::AcceptChanges(bool IsStrModified) {
  UpdateCommandStates();
  LabelModified->SetCaption(IsStrModified ? "Modified" : "");
  if (OnModify) OnModify(this);
}

// The canvas puts its own formats on the clipboard first; then the chosen text format is built by
// the matching getter. With tfNone the method ends after the canvas's copy.
void TStructureEditorForm::CopyToClipboard(TxTextFormatID StrFormat) {
  if (StructureWindow1->Molecule()->FAtom->NAtoms() == 0) return;
  WithoutCompass([&] { StructureWindow1->CopyClipboard(); });
  AnsiString text;
  switch (StrFormat) {
    case tfMolfile:
      text = Structure_MOL();
      break;
    case tfJCAMP:
      text = Structure_JCAMP();
      break;
    case tfSMD:
      text = Structure_SMD();
      break;
    case tfHIN:
      text = Structure_HIN();
      break;
    case tfNone:
      return;
  }
  Clipboard()->SetAsText(text);
}

// The canvas's own clipboard format is preferred. Plain text is tried only when that is not
// present.
void TStructureEditorForm::PasteFromClipboard() {
  uint32_t format = 0;
  if (StructureWindow1->HasValidClipboardData(format, nullptr)) {
    StructureWindow1->PasteClipboard();
    return;
  }
  const TClipboard* clipboard = Clipboard();
  if (clipboard->HasFormat(CF_TEXT)) {
    const AnsiString text = clipboard->AsText();
    // The text is parsed into a separate molecule, so text that no reader accepts leaves the
    // drawing untouched.
    auto read = std::make_unique<TSimpleMolecule>();
    // The readers are tried from left to right and the first to accept the text ends the chain. A
    // text that two of them would accept is therefore read by the earlier one, and SMD comes last.
    const bool ok = HinToStructure(read.get(), text) || MolfileToStructure(read.get(), text, nullptr) ||
                    JCAMPCSToStructure(read.get(), text, nullptr) || SmdToStructure(read.get(), text);
    if (ok) {
      StructureWindow1->ReadMolecule(read.get());
      StructureRead();
      return;
    }
  }
  MessageDlg(GetResString(SNoClipboardStructure), mtError, {mbOK});
}

void TStructureEditorForm::MakeActive(bool IsActive, bool IsCancel) {
  ChangeActiveState(IsActive, IsCancel);
}

// Activation stores a copy of the molecule, and deactivation with Restore puts that copy back. A
// call with the state already held returns at once, so a second activation cannot overwrite the
// copy with edited content.
void TStructureEditorForm::ChangeActiveState(bool State, bool Restore) {
  if (State == FActiveState) return;
  FActiveState = State;
  if (State) {
    WithoutCompass([&] { FStoreMolecule->MoleculeCopy(StructureWindow1->Molecule()); });
    UpdateLayout();
    return;
  }
  if (!FCanDeactivate) return;
  if (Restore) {
    // Any transient state is ended before the molecule under it is replaced.
    EndTransientState();
    StructureWindow1->ReadMolecule(FStoreMolecule.get());
    RenumberAtoms(*StructureWindow1->Molecule());
    StructureWindow1->RescaleStructure();
    StructureWindow1->SetIsModified(false);
    LabelModified->SetCaption("");
  }
  UpdateLayout();
}

// Activation changes the state before the event is raised, so the handler finds the editor active.
// Deactivation only raises the event here; the state changes when MakeActive is called.
void TStructureEditorForm::CanvasActivate(TObject*, bool Active) {
  if (Active) ChangeActiveState(true, false);
  const TNotifyEvent& event = Active ? OnEditorActivate : OnEditorDeactivate;
  if (event) event(this);
}

void TStructureEditorForm::PrintEditedStructure(bool IsPreview) {
  WithoutCompass(
      [&] { StructureWindow1->PrintStructure(FFileName, FHelpFileName, IsPreview, PrintHelpContext); });
}

void TStructureEditorForm::PrintOut() {
  PrintEditedStructure(false);
}

void TStructureEditorForm::PrintPreview() {
  PrintEditedStructure(true);
}

// Record browsing without a file. With Count 40 and Current 3 the field accepts 1 to 40, and
// because FFileName is empty rxSpinRecordChange only raises OnRecordChange and keeps the number.
void TStructureEditorForm::SetDatabaseCommunication(int32_t Count, int32_t Current) {
  FFileName.clear();
  FDataCount = Count;
  FCurrentRecord = Current;
  UpdateLayout();
}

void TStructureEditorForm::ActivateTemplate() {
  ChemistryPage->SetActivePage(Pages[pgTemplates]);
  ClearTabGlyphs();
  LoadTabGlyphs();
}

// Writes the drawing to autosave.tpl, the file that F4 loads, before the host's handler runs. An
// empty drawing is not written, so the previous autosave stays.
void TStructureEditorForm::BitOKClick(TObject*) {
  EndTransientState();
  TEditedMolecule& mol = *StructureWindow1->Molecule();
  if (mol.FAtom->NAtoms() > 0) {
    try {
      // A failed write leaves the previous autosave whole and is not reported.
      WithoutCompass([&] {
        AtomicReplace(WritableProgramFileName("autosave.tpl"), [&](TStream& S) { mol.SaveToStream(S); });
      });
    } catch (const std::exception&) {
    }
  }
  if (OnOKClick) OnOKClick(this);
}

void TStructureEditorForm::BitCancelClick(TObject*) {
  EndTransientState();
  if (OnCancelClick) OnCancelClick(this);
}

// A new record needs the consent of OnNewClick: without a handler nothing happens, and a handler
// can refuse through canAdd, which starts as true.
void TStructureEditorForm::BitNewClick(TObject*) {
  bool canAdd = false;
  if (OnNewClick) {
    canAdd = true;
    OnNewClick(this, canAdd);
  }
  if (!canAdd) return;
  StructureWindow1->SetIsModified(false);
  LabelModified->SetCaption("");
  // The new record goes to the end: with 12 records the count becomes 13 and record 13 is current.
  FDataCount++;
  FCurrentRecord = FDataCount;
  UpdateLayout();
}

// Shows record N of the current file. FCurrentRecord moves only after a successful load.
bool TStructureEditorForm::LoadRecord(int32_t N) {
  if (!LoadStructureRecord(FFileName, FFormatName, N, FDataList.get(), StructureWindow1)) return false;
  // The stored copy is renewed, so a later restore goes back to this record and not to the one
  // shown at activation.
  FStoreMolecule->MoleculeCopy(StructureWindow1->Molecule());
  StructureWindow1->SetIsModified(false);
  RenumberAtoms(*StructureWindow1->Molecule());
  StructureWindow1->RescaleStructure();
  CanvasModified(StructureWindow1);
  StructureWindow1->Invalidate();
  FCurrentRecord = N;
  return true;
}

void TStructureEditorForm::rxSpinRecordChange(TObject*) {
  try {
    int32_t n = 0;
    // Half-typed or out-of-range input is ignored without a message: with 12 records, an empty
    // field, 0 and 13 all end here.
    if (!TryStrToInt(rxSpinRecord->Text(), n) || n <= 0 || n > FDataCount) return;
    bool canChange = true;
    // The host is asked before anything is written or loaded, so a refusal leaves both the file
    // and the canvas as they are.
    if (OnRecordChange) OnRecordChange(this, n, canChange);
    if (!canChange) return;
    if (FFileName.empty()) {
      FCurrentRecord = n;
      return;
    }
    // Edits are saved before the next record replaces them. FCurrentRecord still names the old
    // record here, since LoadRecord changes it only at its end.
    if (StructureWindow1->IsModified()) {
      if (!WriteRecordBack()) {
        // The edits stay: the record field goes back to the record they belong to.
        MessageDlg(Format(GetResString(SCanNotSave), FFileName), mtError, {mbOK});
        UpdateLayout();
        return;
      }
    }
    LoadRecord(n);
    UpdateCommandStates();
  } catch (const std::exception&) {
    // A record that cannot be read leaves the editor as it is.
  }
}
