/*
 * Shows twenty amino-acid buttons beside a structure window and lets the user pick an acid and the
 * atom to attach it at. The constructor builds the controls and then loads one template record
 * that holds all the acids into FMolecule. Whenever a button gets the focus, the fragment around
 * that acid's nitrogen is copied from the record into the window and the chosen atom is coloured.
 * The radio group switches the choice between nitrogen and oxygen, and a click on an acid closes
 * the dialog only while an atom is selected.
 */
#include "editor/ui/amindlg.h"

#include "platform/gui/sysmetrics.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/streams.h"

// The two numbers are the nitrogen and the oxygen of the acid as atom numbers in the template
// record, so they must change together with the template file. A row's position is its button's
// tag minus 1.
const std::array<TAminoAcids::TAminoAcid, 20> TAminoAcids::Table = {{
    {"Gly", "Glycine", 194, 192},       {"Ala", "Alanine", 191, 186},    {"Val", "Valine", 185, 182},
    {"Leu", "Leucine", 181, 178},       {"Ile", "Isoleucine", 177, 172}, {"Ser", "Serine", 196, 113},
    {"Thr", "Threonine", 116, 120},     {"Asn", "Asparagine", 147, 145}, {"Asp", "Aspartic acid", 164, 162},
    {"Glu", "Glutamic acid", 158, 154}, {"Gln", "Glutamine", 138, 132},  {"Lys", "Lysine", 128, 126},
    {"His", "Histidine", 171, 174},     {"Arg", "Arginine", 123, 118},   {"Phe", "Phenylalanine", 170, 165},
    {"Tyr", "Tyrosine", 131, 134},      {"Trp", "Tryptophan", 183, 188}, {"Cys", "Cysteine", 137, 141},
    {"Met", "Methionine", 148, 151},    {"Pro", "Proline", 153, 156},
}};

namespace {

// Lies outside the acid tags 1 to 20, so ButtonEnter shows no new structure for the Cancel button.
constexpr int32_t CancelTag = 21;

}  // namespace

TAminoAcids::TAminoAcids(TComponent* AOwner, const AnsiString& FileName, bool IsNitrogen)
    : TForm(AOwner), FMolecule(std::make_unique<TSimpleMolecule>()) {
  SetCaption("Amino Acids");
  SetBorderIcons(biSystemMenu | biMaximize);
  SetClientWidth(501);
  SetClientHeight(272);
  Font()->SetStyle({fsBold});

  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetAlign(alLeft);
  Panel1->SetWidth(233);
  for (int32_t tag = 1; tag <= 20; ++tag) {
    const TAminoAcid& acid = Table[static_cast<size_t>(tag - 1)];
    auto* button = new TButton(Panel1);
    button->SetParent(Panel1);
    button->SetTag(tag);
    button->SetCaption(acid.Caption);
    button->SetHint(acid.Hint);
    button->SetShowHint(true);
    // Four buttons to a row, 56 apart across and 40 down. Tag 6 is column 1 of row 1 and lands at
    // (64, 48).
    button->SetBounds(8 + 56 * ((tag - 1) % 4), 8 + 40 * ((tag - 1) / 4), 49, 33);
    // The preview follows the focus, so moving through the buttons with the keyboard shows each
    // acid without choosing it.
    button->OnEnter = [this, button](TObject*) { ButtonEnter(button); };
    // An amino acid is taken only with an atom to attach it at.
    button->OnClick = [this](TObject*) {
      if (FSelectedAtom != 0) SetModalResult(mrOk);
    };
    Buttons[static_cast<size_t>(tag - 1)] = button;
  }
  CheckChild = new TCheckBox(Panel1);
  CheckChild->SetParent(Panel1);
  CheckChild->SetCaption("Add to child's list");
  CheckChild->SetBounds(128, 208, 100, 17);
  RadioAtom = new TRadioGroup(Panel1);
  RadioAtom->SetParent(Panel1);
  RadioAtom->SetCaption("Atom to be added");
  RadioAtom->SetBounds(8, 206, 113, 58);
  RadioAtom->Items()->Add("Nitrogen");
  RadioAtom->Items()->Add("Oxygen");
  // Set before OnClick is attached, so it cannot run RadioAtomClick, which needs the structure
  // window created further down.
  RadioAtom->SetItemIndex(IsNitrogen ? 0 : 1);
  RadioAtom->OnClick = [this](TObject*) { RadioAtomClick(); };
  BitCancel = new TBitBtn(Panel1);
  BitCancel->SetParent(Panel1);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetTag(CancelTag);
  BitCancel->SetHint("Skip the dialog execution");
  BitCancel->SetShowHint(true);
  BitCancel->SetBounds(128, 231, 97, 33);
  BitCancel->OnEnter = [this](TObject*) { ButtonEnter(BitCancel); };

  StructureWindow1 = new TStructureWindow(this);
  StructureWindow1->SetParent(this);
  StructureWindow1->SetAlign(alClient);
  StructureWindow1->SetHint("Aminoacid structure");
  StructureWindow1->SetShowPopupMenu(false);

  Constraints().SetMinWidth(Panel1->Width() + 100);
  // The constraint applies to the whole window, so the caption and both frames are added to the
  // client part. That part is 231 + 33 + 8 = 272, the initial client height.
  Constraints().SetMinHeight(BitCancel->Top() + BitCancel->Height() + GetSystemMetrics(SM_CYCAPTION) +
                             2 * GetSystemMetrics(SM_CYFRAME) + 8);
  LoadTemplates(FileName);
}

TAminoAcids::~TAminoAcids() = default;

// The records are read one after another from the file position, each load replacing the previous
// one, until record AminoAcidRecord is in FMolecule. If the file cannot be opened, FMolecule stays
// as constructed.
void TAminoAcids::LoadTemplates(const AnsiString& FileName) {
  const int f = FileOpen(FileName, fmOpenRead | fmShareDenyNone);
  if (f < 0) return;
  // A file shorter than six records shows nothing rather than the last record it holds.
  for (int record = 1; record <= AminoAcidRecord; ++record)
    if (FMolecule->LoadFromShareFile(f, true, true) <= 0) {
      FMolecule->MoleculeZero();
      break;
    }
  FileClose(f);
}

// FAminoName takes the caption of whichever button is entered, Cancel included; the structure
// changes only for tags 1 to 20.
void TAminoAcids::ButtonEnter(TButton* Button) {
  FAminoName = Button->Caption();
  const intptr_t tag = Button->Tag();
  if (tag >= 1 && tag <= 20) ShowAminoAcid(Table[static_cast<size_t>(tag - 1)]);
}

void TAminoAcids::ShowAminoAcid(const TAminoAcid& Acid) {
  TEditedMolecule& shown = *StructureWindow1->Molecule();
  // Receives, for each atom number of the record, the atom's number in the extracted fragment. The
  // table's numbers are valid only in the record and must be translated through it.
  TListar numbers(FMolecule->ListarSize());
  const std::unique_ptr<TSimpleMolecule> fragment = FMolecule->ExtractFragment(Acid.Nitrogen, &numbers);
  // A missing or short template file has no such atom: the window stays empty.
  if (fragment) {
    shown.MoleculeCopy(fragment.get());
    FNitrogenEnumerator = static_cast<uint16_t>(numbers.GetData(Acid.Nitrogen));
    FOxygenEnumerator =
        Acid.Oxygen <= numbers.MaxIndex() ? static_cast<uint16_t>(numbers.GetData(Acid.Oxygen)) : uint16_t{0};
  } else {
    shown.MoleculeZero();
    FNitrogenEnumerator = 0;
    FOxygenEnumerator = 0;
  }
  // The selection is 0 when there is no fragment, and the buttons' OnClick then refuses to close
  // the dialog.
  FSelectedAtom = RadioAtom->ItemIndex() == 1 ? FOxygenEnumerator : FNitrogenEnumerator;
  // Has to follow MoleculeCopy, since the colour is set on an atom of the copy.
  MarkAtom(FSelectedAtom, static_cast<uint32_t>(shown.FReferenceColor[rcAuxiliary]));
  shown.DefineConn();
  const float W = static_cast<float>(StructureWindow1->ClientWidth());
  const float H = static_cast<float>(StructureWindow1->ClientHeight());
  // Fits the structure into the window with margins of 15% at the sides and 10% above and below.
  // At a width of 268 it spans 40.2 to 227.8. An empty molecule has no extent to scale.
  if (shown.FAtom->NAtoms() > 0) shown.RectResize(0.15f * W, 0.1f * H, 0.85f * W, 0.9f * H, false);
  StructureWindow1->Invalidate();
}

void TAminoAcids::RadioAtomClick() {
  const uint16_t atom = RadioAtom->ItemIndex() == 1 ? FOxygenEnumerator : FNitrogenEnumerator;
  if (atom == FSelectedAtom) return;
  TEditedMolecule& shown = *StructureWindow1->Molecule();
  // The old atom must lose its colour before FSelectedAtom is overwritten, or two atoms would stay
  // marked.
  MarkAtom(FSelectedAtom, clDefaultColor);
  FSelectedAtom = atom;
  MarkAtom(FSelectedAtom, static_cast<uint32_t>(shown.FReferenceColor[rcAuxiliary]));
  StructureWindow1->Invalidate();
}

// Atom 0, meaning no selection, and numbers beyond the shown molecule are ignored, so callers pass
// FSelectedAtom unchecked. Repainting is left to the caller.
void TAminoAcids::MarkAtom(uint16_t Atom, uint32_t Color) {
  TEditedMolecule& shown = *StructureWindow1->Molecule();
  if (Atom >= 1 && Atom <= shown.FAtom->NAtoms()) shown.FAtom->SetABColor(Atom, Color);
}
