/*
 * Builds the dialog, keeps its two groups of controls mutually exclusive and, on OK, yields a code
 * file name in FNewFileName. With CheckExistingFile checked the name comes from the combo box;
 * otherwise the settings are checked, a save dialog asks for the name and
 * TSpheresCodes::PrepareFile creates the file. The known files live in the object returned by
 * ExistingPredData, whose lists run parallel to the combo box's items. A newly created or browsed
 * file is handed to it through AddFile.
 */
#include "analysis/ui/definepredict.h"

#include <cmath>

#include "analysis/predfiles.h"
#include "analysis/spheres.h"
#include "core/textutils.h"
#include "platform/gui/dialogs.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

namespace {

const char* const CodeFileFilter = "Fragment library (*.cdg)|*.cdg";

// The owner is the parent's owner, which for the group boxes here is the form. A form may have
// been created without an owner, and then the parent itself takes that role.
TLabel* NewLabel(TWinControl* Parent, const char* Caption, int32_t Left, int32_t Top, int32_t Width) {
  auto* label = new TLabel(Parent->Owner() ? Parent->Owner() : Parent);
  label->SetParent(Parent);
  label->SetBounds(Left, Top, Width, 16);
  label->SetCaption(Caption);
  return label;
}

// The parent must have been given an owner, as the group boxes here have; unlike NewLabel there is
// no fallback to the parent.
TRxSpinEdit* NewSpin(TWinControl* Parent, int32_t Left, int32_t Top, double Min, double Max, double Value) {
  auto* spin = new TRxSpinEdit(Parent->Owner());
  spin->SetParent(Parent);
  spin->SetBounds(Left, Top, 70, 22);
  spin->SetDecimal(0);
  spin->SetIncrement(1);
  spin->SetMinValue(Min);
  spin->SetMaxValue(Max);
  spin->SetValue(Value);
  return spin;
}

TCheckBox* NewCheck(TWinControl* Parent, const char* Caption, int32_t Left, int32_t Top) {
  auto* box = new TCheckBox(Parent->Owner());
  box->SetParent(Parent);
  box->SetBounds(Left, Top, 190, 20);
  box->SetCaption(Caption);
  return box;
}

// The value of a spin edit rounded, or false when its text is no number.
bool RoundedValue(const TRxSpinEdit& Spin, int32_t& Value) {
  AnsiString text = Spin.Text();
  TrimBlanks(text);
  double v = 0;
  // The bound of 1e9 keeps the rounded value within int32_t, and the finite test turns away NaN
  // and infinity. Halves round away from zero, so "2.5" gives 3. On false, Value is left
  // untouched.
  if (!TryStrToFloat(text, v) || !std::isfinite(v) || std::fabs(v) > 1e9) return false;
  Value = static_cast<int32_t>(std::lround(v));
  return true;
}

}  // namespace

TFormDefinePredict::TFormDefinePredict(TComponent* AOwner, const TStringList& AAssignedFieldList)
    : TForm(AOwner) {
  SetCaption("Prediction data creation");
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetClientWidth(440);
  SetClientHeight(404);

  LabelAssigned = NewLabel(this, "&Atom assigned field selection", 8, 8, 420);
  ComboAssigned = new TComboBox(this);
  ComboAssigned->SetParent(this);
  ComboAssigned->SetStyle(csDropDownList);
  ComboAssigned->SetBounds(8, 26, 424, 24);
  LabelAssigned->SetFocusControl(ComboAssigned);

  GroupAddtoFile = new TGroupBox(this);
  GroupAddtoFile->SetParent(this);
  GroupAddtoFile->SetBounds(8, 58, 424, 132);
  GroupAddtoFile->SetCaption("Add to existing file");
  CheckExistingFile = NewCheck(GroupAddtoFile, "Add new &data to existing file ", 8, 18);
  CheckExistingFile->SetWidth(400);
  LabelFilename = NewLabel(GroupAddtoFile, "&Filename", 8, 42, 200);
  ComboExistingList = new TComboBox(this);
  ComboExistingList->SetParent(GroupAddtoFile);
  ComboExistingList->SetStyle(csDropDownList);
  ComboExistingList->SetBounds(8, 60, 316, 24);
  LabelFilename->SetFocusControl(ComboExistingList);
  BitBrowse = new TBitBtn(this);
  BitBrowse->SetParent(GroupAddtoFile);
  BitBrowse->SetBounds(332, 59, 84, 26);
  BitBrowse->SetCaption("&Browse...");
  LabelFileHeader = NewLabel(GroupAddtoFile, "File description", 8, 88, 200);
  LabelFileDescription = NewLabel(GroupAddtoFile, "", 8, 106, 408);
  LabelFileDescription->SetAutoSize(false);
  LabelFileDescription->SetAlignment(taCenter);
  LabelFileDescription->SetWordWrap(true);
  LabelFileDescription->SetHeight(22);
  // These start disabled to match the unchecked CheckExistingFile; CheckExistingFileClick, which
  // would do it, is not attached yet.
  for (TControl* c : std::initializer_list<TControl*>{ComboExistingList, LabelFilename, LabelFileHeader,
                                                      LabelFileDescription, BitBrowse})
    c->SetEnabled(false);

  GroupNewFile = new TGroupBox(this);
  GroupNewFile->SetParent(this);
  GroupNewFile->SetBounds(8, 198, 424, 160);
  GroupNewFile->SetCaption("New file data");
  LabelTextDescription = NewLabel(GroupNewFile, "&Text description", 8, 18, 200);
  EditTextDescription = new TEdit(this);
  EditTextDescription->SetParent(GroupNewFile);
  EditTextDescription->SetBounds(8, 36, 408, 22);
  LabelTextDescription->SetFocusControl(EditTextDescription);
  LabelMaximalSphere = NewLabel(GroupNewFile, "M&aximal sphere", 8, 66, 120);
  rxMaximalSphere = NewSpin(GroupNewFile, 8, 84, 1, 10, 3);
  LabelMaximalSphere->SetFocusControl(rxMaximalSphere);
  LabelNAtoms = NewLabel(GroupNewFile, "N&o. of atoms for property", 8, 112, 180);
  rxNAtoms = NewSpin(GroupNewFile, 8, 130, 1, 4, 1);
  LabelNAtoms->SetFocusControl(rxNAtoms);
  CheckIncludeCharge = NewCheck(GroupNewFile, "Include atom's &charges", 220, 76);
  Checkisotopes = NewCheck(GroupNewFile, "Include &isotopes", 220, 102);
  CheckStructures = NewCheck(GroupNewFile, "Generate with &structures", 220, 128);
  // This fits the starting atom count of 1, the only count for which structures can be generated.
  CheckStructures->SetChecked(true);

  // BitOK gets no kind, unlike the other two buttons: BitOKClick sets the modal result itself, so
  // that a failed check can leave the dialog open.
  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  BitOK->SetCaption("OK");
  BitOK->SetDefault(true);
  BitOK->SetBounds(176, 368, 80, 27);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(264, 368, 80, 27);
  BitHelp = new TBitBtn(this);
  BitHelp->SetParent(this);
  BitHelp->SetKind(bkHelp);
  BitHelp->SetBounds(352, 368, 80, 27);

  // The object goes along with each name, so the field number can still be read from the chosen
  // item.
  for (int32_t i = 0; i < AAssignedFieldList.Count(); ++i)
    ComboAssigned->Items().AddObject(AAssignedFieldList[i], AAssignedFieldList.Objects(i));
  if (ComboAssigned->Items().Count() > 0) ComboAssigned->SetItemIndex(0);
  const TExistingPredData& known = ExistingPredData();
  const bool anyFile = known.FFileList.Count() > 0;
  if (anyFile) {
    // The items are taken over in the order of FFileList, because the combo box's index is later
    // used directly in the list of descriptions.
    ComboExistingList->Items().Assign(known.FFileList);
    ComboExistingList->SetItemIndex(0);
    ComboExistingListClick(ComboExistingList);
  }
  // With no known file there is nothing to add to, so only the new-file route remains open.
  CheckExistingFile->SetEnabled(anyFile);
  rxNAtoms->SetMaxValue(4);

  // The handlers are attached last, so setting up the controls above does not run them; the file
  // description was therefore filled by a direct call.
  CheckExistingFile->OnClick = [this](TObject* s) { CheckExistingFileClick(s); };
  rxNAtoms->OnChange = [this](TObject* s) { rxNAtomsChange(s); };
  ComboExistingList->OnChange = [this](TObject* s) { ComboExistingListClick(s); };
  BitBrowse->OnClick = [this](TObject* s) { BitBrowseClick(s); };
  BitOK->OnClick = [this](TObject* s) { BitOKClick(s); };
}

// An edit that is empty or half typed counts as 1, so the handlers that run on each change need no
// error path.
int32_t TFormDefinePredict::NAtomsValue() const {
  int32_t value = 1;
  return RoundedValue(*rxNAtoms, value) ? value : 1;
}

void TFormDefinePredict::CheckExistingFileClick(TObject*) {
  const bool existing = CheckExistingFile->Checked();
  for (TControl* c : std::initializer_list<TControl*>{BitBrowse, ComboExistingList, LabelFilename,
                                                      LabelFileHeader, LabelFileDescription})
    c->SetEnabled(existing);
  for (TControl* c : std::initializer_list<TControl*>{LabelMaximalSphere, rxMaximalSphere,
                                                      LabelTextDescription, LabelNAtoms, rxNAtoms,
                                                      CheckIncludeCharge, Checkisotopes, CheckStructures})
    c->SetEnabled(!existing);
  // The loop above has just enabled CheckStructures regardless of the atom count. With rxNAtoms at
  // 2, unchecking CheckExistingFile would offer structures, so the count is tested again here.
  if (CheckStructures->Enabled()) CheckStructures->SetEnabled(NAtomsValue() == 1);
}

void TFormDefinePredict::rxNAtomsChange(TObject*) {
  CheckStructures->SetEnabled(NAtomsValue() == 1);
}

void TFormDefinePredict::ComboExistingListClick(TObject*) {
  const int32_t index = ComboExistingList->ItemIndex();
  const TExistingPredData& known = ExistingPredData();
  // The range test also covers an empty selection, whose negative index gives a blank description.
  LabelFileDescription->SetCaption(
      index >= 0 && index < known.FDescriptionList.Count() ? known.FDescriptionList[index] : AnsiString());
}

void TFormDefinePredict::BitBrowseClick(TObject*) {
  TOpenDialog dialog(this);
  dialog.SetOptions(dialog.Options() | ofFileMustExist);
  dialog.SetDefaultExt("cdg");
  dialog.SetFilter(CodeFileFilter);
  if (!dialog.Execute()) return;
  TExistingPredData& known = ExistingPredData();
  // The count is taken before AddFile, because growth of the list is the sign that the file is new
  // to it. With three files known, a fourth makes the count 4 and gets a combo item too; if the
  // count stays 3, the returned index is merely selected. Adding an item in both cases would break
  // the match between the two lists.
  const int32_t before = known.FFileList.Count();
  const int32_t index = known.AddFile(dialog.FileName());
  if (known.FFileList.Count() > before) ComboExistingList->Items().Add(known.FFileList[index]);
  ComboExistingList->SetItemIndex(index);
  ComboExistingListClick(ComboExistingList);
}

void TFormDefinePredict::BitOKClick(TObject*) {
  // Enabled is tested as well, so a check mark on a disabled box does not lead to this branch.
  if (CheckExistingFile->Checked() && CheckExistingFile->Enabled()) {
    const int32_t index = ComboExistingList->ItemIndex();
    // With no item selected FNewFileName keeps its former value, yet the dialog still ends with
    // mrOk.
    if (index >= 0) FNewFileName = ComboExistingList->Items().Strings(index);
    SetModalResult(mrOk);
    return;
  }
  AnsiString description = EditTextDescription->Text();
  // The trimmed copy serves only to turn away a text of blanks; PrepareFile gets the text as
  // typed.
  TrimBlanks(description);
  if (description.empty()) {
    MessageDlg("Non-empty text description should be defined", mtError, {mbOK}, 0);
    EditTextDescription->SetFocus();
    return;
  }
  TSaveDialog dialog(this);
  dialog.SetDefaultExt("cdg");
  dialog.SetFilter(CodeFileFilter);
  dialog.SetInitialDir(NewPredictionFileFolder());
  dialog.SetOptions(ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofEnableSizing);
  // Cancelling the file dialog ends the whole dialog as cancelled, whereas a bad description or
  // sphere value keeps it open for correction.
  if (!dialog.Execute()) {
    SetModalResult(mrCancel);
    return;
  }
  // The name is stored before the sphere check and before the file is made, so it counts only once
  // the dialog has ended with mrOk.
  FNewFileName = dialog.FileName();
  int32_t sphere = 0;
  // The text is parsed and its range tested here in its own right, whatever limits the spin edit
  // has. A value of 1 to 10 also fits the uint8_t passed on below; "10.4" rounds to 10 and passes,
  // "10.6" gives 11 and is refused.
  if (!RoundedValue(*rxMaximalSphere, sphere) || sphere < 1 || sphere > 10) {
    MessageDlg("Illegal maximal sphere value", mtError, {mbOK}, 0);
    rxMaximalSphere->SetFocus();
    return;
  }
  // The description is a sum of flags, each added at most once: with only charges and isotopes
  // checked it is sdValues + sdTotalCharge + sdIsotopes.
  int32_t dataDescription = sdValues;
  if (CheckIncludeCharge->Checked()) dataDescription += sdTotalCharge;
  if (Checkisotopes->Checked()) dataDescription += sdIsotopes;
  // rxNAtomsChange disables CheckStructures but does not uncheck it, so the check mark alone does
  // not show that structures are wanted.
  if (CheckStructures->Enabled() && CheckStructures->Checked() && NAtomsValue() == 1)
    dataDescription += sdStructures;
  if (TSpheresCodes::PrepareFile(FNewFileName, EditTextDescription->Text(), dataDescription,
                                 static_cast<uint8_t>(sphere), static_cast<uint8_t>(NAtomsValue()))) {
    // Only a file that was really created is registered, so that the next dialog can offer it as
    // an existing one.
    ExistingPredData().AddFile(FNewFileName);
    SetModalResult(mrOk);
  } else {
    MessageDlg(Format("Can not create file: %s", FNewFileName), mtError, {mbOK}, 0);
    SetModalResult(mrCancel);
  }
}
