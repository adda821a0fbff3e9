/*
 * Builds the options dialog in code and runs the search from inside the Start click, while the
 * dialog is still modal. SetData has to come first, because the search reads the structures
 * through the function stored there. During the run the search reports to ShowProgress, which lets
 * window messages through; a click on Cancel arrives that way and sets a flag that ShowProgress
 * returns to the search. The modal result tells the caller whether the list holds the outcome of a
 * finished search.
 */
#include "analysis/ui/commonfragopt.h"

#include "molecule/simplemolecule.h"
#include "platform/gui/application.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/msgbox.h"

namespace {

const char* const AtomExplanation =
    "Put check mark if all atoms have to be equivalent in fragment generation. In the case benzene and "
    "pyridine "
    "are the identical fragments";
const char* const BondExplanation =
    "Put check mark if all bonds have to be equivalent. In the case single and double bonds are identical. "
    "Useful "
    "with Atom Equivalent mark to search for topology";
const char* const AromaticExplanation =
    "Put the checkmark if aromatic conditions have to be save at each fragment. Aromatic bond is specific "
    "for some "
    "cycles. Deleting of an atom or bond from such cycle would give non-aromatic acyclic compound. If the "
    "flag is "
    "chacked, aromatic rings are treated as single object - it can be deleted only the whole";

TCheckBox* NewCheckBox(TForm* Form, const char* Caption, int32_t Top) {
  auto* box = new TCheckBox(Form);
  box->SetParent(Form);
  box->SetBounds(12, Top, 436, 20);
  box->SetCaption(Caption);
  return box;
}

}  // namespace

TFormCommonFragment::TFormCommonFragment(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Common fragments search options");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(460);
  SetClientHeight(250);
  CheckBoxBondEqual =
      NewCheckBox(this, "Assumed, that all &bonds are equivalent - no difference in bonds", 10);
  CheckBoxAtomEqual =
      NewCheckBox(this, "Assumed, that all &atoms are equivalent - no difference in atoms", 34);
  CheckBoxAromatic = NewCheckBox(this, "&Save aromatic bonds during fragment generation", 58);
  CheckHetero = NewCheckBox(this, "All &heteroatoms (N,O,S) are equivalent", 82);
  CheckBoxBondEqual->OnClick = [this](TObject* s) { CheckBoxBondEqualClick(s); };
  CheckBoxAtomEqual->OnClick = [this](TObject* s) { CheckBoxAtomEqualClick(s); };
  // The heteroatom box is not in this list, since it has no explanation text; entering it leaves
  // the last explanation in place.
  for (TCheckBox* box : {CheckBoxBondEqual, CheckBoxAtomEqual, CheckBoxAromatic})
    box->OnEnter = [this](TObject* s) { rxSpinEditMolSizeMaxEnter(s); };

  GroupExpalnation = new TGroupBox(this);
  GroupExpalnation->SetParent(this);
  GroupExpalnation->SetBounds(12, 110, 436, 92);
  GroupExpalnation->SetCaption("Expalnation");
  LabelExplanation = new TLabel(this);
  LabelExplanation->SetParent(GroupExpalnation);
  LabelExplanation->SetAutoSize(false);
  LabelExplanation->SetWordWrap(true);
  LabelExplanation->SetBounds(8, 18, 420, 68);
  LabelExplanation->SetCaption("");

  // The status label, the progress bar and Cancel lie in the area of the explanation box (110 to
  // 202 from the top), so they start hidden and BitStartClick swaps the two groups.
  LabelStatus = new TLabel(this);
  LabelStatus->SetParent(this);
  LabelStatus->SetBounds(12, 120, 436, 16);
  LabelStatus->SetCaption("Records");
  LabelStatus->SetVisible(false);
  Progress = new TProgressBar(this);
  Progress->SetParent(this);
  Progress->SetBounds(12, 142, 436, 18);
  Progress->SetVisible(false);

  BitStart = new TBitBtn(this);
  BitStart->SetParent(this);
  BitStart->SetBounds(192, 214, 75, 25);
  BitStart->SetCaption("Start");
  BitStart->SetDefault(true);
  BitStart->OnClick = [this](TObject* s) { BitStartClick(s); };
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetBounds(192, 172, 75, 25);
  BitCancel->SetCaption("Cancel");
  BitCancel->SetVisible(false);
  BitCancel->OnClick = [this](TObject* s) { BitCancelClick(s); };
}

TFormCommonFragment::~TFormCommonFragment() = default;

void TFormCommonFragment::SetData(TGetStructureProc AGetStructure, int32_t ANRecords) {
  FGetStructure = std::move(AGetStructure);
  FNRecords = ANRecords;
}

void TFormCommonFragment::CheckBoxBondEqualClick(TObject*) {
  // With all bonds taken as equal an aromatic bond is nothing special, so the aromatic option is
  // open only while this box is unchecked.
  CheckBoxAromatic->SetEnabled(!CheckBoxBondEqual->Checked());
}

void TFormCommonFragment::CheckBoxAtomEqualClick(TObject*) {
  // Equal heteroatoms are a narrower case of all atoms being equal, so the two options are not
  // offered together.
  CheckHetero->SetEnabled(!CheckBoxAtomEqual->Checked());
}

void TFormCommonFragment::rxSpinEditMolSizeMaxEnter(TObject* Sender) {
  if (Sender == CheckBoxAtomEqual) LabelExplanation->SetCaption(AtomExplanation);
  if (Sender == CheckBoxBondEqual) LabelExplanation->SetCaption(BondExplanation);
  if (Sender == CheckBoxAromatic) LabelExplanation->SetCaption(AromaticExplanation);
}

bool TFormCommonFragment::ShowProgress(int32_t Current, int32_t Total, const AnsiString& Text) {
  // The maximum goes first so that Current is measured against the new range. With Total 0 and 500
  // records the bar runs to 500.
  Progress->SetMax(Total < 1 ? FNRecords : Total);
  Progress->SetPosition(Current);
  LabelStatus->SetCaption(Text);
  // A waiting click on Cancel runs BitCancelClick inside this call, so the flag returned below is
  // already up to date.
  if (Application != nullptr) Application->ProcessMessages();
  return FIsCancelled;
}

void TFormCommonFragment::BitStartClick(TObject*) {
  LabelStatus->SetVisible(true);
  Progress->SetVisible(true);
  BitCancel->SetVisible(true);
  // Hiding Start also keeps a second search from being started while ShowProgress lets messages
  // through.
  BitStart->SetVisible(false);
  GroupExpalnation->SetVisible(false);
  TCommonFragmentOptions options;
  options.BondEqual = CheckBoxBondEqual->Checked();
  options.AtomEqual = CheckBoxAtomEqual->Checked();
  options.AromaticWhole = CheckBoxAromatic->Checked();
  options.HeteroEqual = CheckHetero->Checked();
  // Stays false when the search throws, so the dialog then ends with mrCancel like a cancelled
  // one.
  bool finished = false;
  try {
    finished = FindCommonFragments(
        FStructureList, options,
        [this](int32_t Current, int32_t Total, const AnsiString& Text) {
          return ShowProgress(Current, Total, Text);
        },
        FGetStructure);
    if (!finished) MessageDlg("Cancelled by user", mtInformation, {mbOK}, 0);
  } catch (const Exception& e) {
    // A search that could not keep its fragments found nothing: that is not "no common fragment".
    FStructureList.clear();
    MessageDlg(e.Message(), mtError, {mbOK}, 0);
  }
  // Both ways of not finishing have shown their message by now, so ShowCommonFragments can return
  // silently on mrCancel.
  SetModalResult(finished ? mrOk : mrCancel);
}

void TFormCommonFragment::BitCancelClick(TObject*) {
  // Only asks for the stop: the dialog closes once the search has returned to BitStartClick.
  // Nothing resets the flag, so one dialog object serves one run.
  FIsCancelled = true;
}
