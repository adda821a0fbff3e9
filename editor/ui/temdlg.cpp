/*
 * Builds the template window in code and fills its structure view from a structure file, a
 * numbered template record, a given molecule or a text template. The loaders all work on the
 * molecule held by the structure window, so a new load changes what is shown. A click in the view
 * stores the atom and bond and ends the modal loop, after which the caller reads the selection.
 * FillFromTemplates sets the same selection from a fixed table, without a click.
 */
#include "editor/ui/temdlg.h"

#include <memory>

#include "editor/textmolecule.h"
#include "platform/gui/sysmetrics.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"

namespace {

constexpr int32_t STemplateTitle = 2508;
constexpr int32_t SClickAtomOrBond = 2512;

// The attachment atom and bond of each short ring button in template record 1.
struct TShortRing {
  int32_t Atom;
  int32_t Bond;
};
// Indexed by TagNo - 1: button 3 takes the third entry, atom 7 and bond 7.
constexpr TShortRing ShortRings[] = {{18, 18}, {13, 13}, {7, 7}, {1, 1}};

}  // namespace

// Each control is created with an owner that frees it, so the class keeps plain pointers and needs
// no destructor for them.
TTemplateDialog::TTemplateDialog(TComponent* AOwner) : TMDIChildForm(AOwner) {
  SetCaption("Template dialog");
  SetBorderIcons(biSystemMenu | biMaximize);
  SetPosition(poScreenCenter);
  SetClientWidth(645);
  SetClientHeight(450);

  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetAlign(alBottom);
  Panel1->SetHeight(34);
  CheckChild = new TCheckBox(Panel1);
  CheckChild->SetParent(Panel1);
  CheckChild->SetCaption("Add to child's list");
  CheckChild->SetBounds(8, 9, 121, 17);
  BitBtn1 = new TBitBtn(Panel1);
  BitBtn1->SetParent(Panel1);
  BitBtn1->SetKind(bkCancel);
  // The left edge of 0 is provisional; LayoutPanel moves the button to the right side.
  BitBtn1->SetBounds(0, 5, 97, 25);

  StructureWindow1 = new TStructureWindow(this);
  StructureWindow1->SetParent(this);
  StructureWindow1->SetAlign(alClient);
  // The view is for picking only: with editing off, its popup menu hides load, paste and the
  // SMILES entry.
  StructureWindow1->SetEditEnable(false);
  StructureWindow1->SetHighlightAtom(true);
  StructureWindow1->SetHighlightBond(true);
  StructureWindow1->SetAutoFontScale(true);
  StructureWindow1->Font()->SetName("Times New Roman");
  StructureWindow1->Font()->SetHeight(-12);
  StructureWindow1->SetMinSizeToShowHint(100);
  StructureWindow1->SetSizeDataHint(150);
  // Both numbers are stored before the modal result is set, so they are ready when ShowModal
  // returns.
  StructureWindow1->OnSelection = [this](TObject*, uint16_t, TShiftState, int32_t, int32_t,
                                         uint16_t SelectedAtom, uint16_t SelectedBond) {
    FSelectedAtom = SelectedAtom;
    FSelectedBond = SelectedBond;
    SetModalResult(mrOk);
  };

  Panel1->OnResize = [this](TObject*) { LayoutPanel(); };
  // Called once by hand, since the panel got its size before the handler was attached.
  LayoutPanel();
  // The minimum keeps room for the check box and the button side by side: 8 + 121 + 97 + 20 = 246.
  Constraints().SetMinWidth(CheckChild->Left() + CheckChild->Width() + BitBtn1->Width() + 20);
  Constraints().SetMinHeight(GetSystemMetrics(SM_CYCAPTION) + Panel1->Height() + 100);

  FAtomSelection = true;
  FBondSelection = true;
  FFirstString = GetResString(STemplateTitle);
  FCommandMessage = GetResString(SClickAtomOrBond);
}

void TTemplateDialog::SetTitle(const AnsiString& value) {
  SetCaption(value);
  FSecondString = value;
}

void TTemplateDialog::LayoutPanel() {
  BitBtn1->SetLeft(Panel1->ClientWidth() - BitBtn1->Width() - 4);
}

// Success is judged by the atoms present after loading, and the title is set even when there are
// none.
bool TTemplateDialog::FillFromFile(const AnsiString& FileName, int32_t FilterIndex) {
  StructureWindow1->LoadStructure(FileName, FilterIndex);
  SetTitle(Molecule()->MoleculeName());
  return Molecule()->FAtom->NAtoms() > 0;
}

// Records have no index, so reaching record 3 means reading 1 and 2 first. A TemplateNo below 1
// reads nothing and empties the molecule, while a file that can't be opened leaves the shown
// molecule unchanged.
bool TTemplateDialog::ReadPredefined(int32_t TemplateNo, const AnsiString& FileName) {
  const int f = FileOpen(FileName, fmOpenRead | fmShareDenyNone);
  if (f < 0) return false;
  bool read = TemplateNo >= 1;
  // A file with fewer records shows nothing rather than its last record.
  for (int32_t n = 1; n <= TemplateNo && read; ++n) read = Molecule()->LoadFromShareFile(f, true, true) > 0;
  FileClose(f);
  if (!read) Molecule()->MoleculeZero();
  StructureWindow1->RescaleStructure();
  return read;
}

// Stricter than ReadPredefined: a record that was read but has no atoms also counts as a failure.
bool TTemplateDialog::FillFromPredefined(int32_t TemplateNo, const AnsiString& FileName) {
  return ReadPredefined(TemplateNo, FileName) && Molecule()->FAtom->NAtoms() > 0;
}

void TTemplateDialog::FillFromMolecule(TSimpleMolecule* FMolecule) {
  StructureWindow1->ReadMolecule(FMolecule);
}

// AN and BN are overwritten only for TagNo 1 to 4. For other tags the caller's values become the
// selection, so they must be initialised before the call.
void TTemplateDialog::FillFromTemplates(int32_t TemplateNo, int32_t TagNo, const AnsiString& FileName,
                                        int32_t& AN, int32_t& BN) {
  ReadPredefined(TemplateNo, FileName);
  if (TagNo >= 1 && TagNo <= 4) {
    AN = ShortRings[TagNo - 1].Atom;
    BN = ShortRings[TagNo - 1].Bond;
  }
  FSelectedAtom = static_cast<uint16_t>(AN);
  FSelectedBond = static_cast<uint16_t>(BN);
}

void TTemplateDialog::FillFromTextNameFile(const AnsiString& FileName) {
  if (!FileExists(FileName)) return;
  // Only a TTextMolecule holds the text lines, so another kind is replaced first. Molecule() is
  // fetched again afterwards, because a pointer taken earlier would refer to the replaced object.
  if (dynamic_cast<TTextMolecule*>(Molecule()) == nullptr)
    StructureWindow1->SetMolecule(std::make_unique<TTextMolecule>());
  TFileStream stream(FileName, fmOpenRead | fmShareDenyNone);
  Molecule()->LoadFromStream(stream, true, true);
  StructureWindow1->RescaleStructure();
}
