// The options dialog's values: connecting the caller's variables, Apply, OK, Cancel, the lights
// that put a page back, and the settings that OK stores.
#include <algorithm>

#include "editor/ui/edoption.h"
#include "editor/ui/runlabel.h"
#include "editor/ui/strdisplay.h"
#include "platform/rtl/settings.h"

namespace {

// Moves option values between the caller's variables, the saved copies and the controls. A setter
// keeps the pointer (FP...), saves the value found there (FT...) and reloads the page quietly.
// Apply and OK write from the controls through the pointers, Cancel writes the saved copies back,
// and a light reloads one page from them. Put skips a null target, so options that were not
// connected need no test of their own. The molecule's font and metafile values are saved by
// SetMolecule and follow the same pattern.
template <class T>
void Put(T* Target, T Value) {
  if (Target != nullptr) *Target = Value;
}

}  // namespace

// --- Connecting ---

void TEOptions::SetReferenceColor(TColor* Value) {
  // Value has to point to six colours and stay valid while the dialog can write to it. Null
  // disconnects the colours and leaves the grids as they are.
  FPReferenceColor = Value;
  if (Value == nullptr) return;
  std::copy(Value, Value + 6, FTReferenceColor.begin());
  Quietly([&] { LoadColors(Value); });
}

void TEOptions::LoadColors(const TColor* Colors) {
  // The position in this list is the index in the caller's array. ApplyDisplay repeats the same
  // order, and the two must change together.
  TSelectedColorGrid* const grids[] = {ColorForeground, ColorBackground, ColorLabel,
                                       ColorRE,         ColorSZ,         ColorEither};
  for (int i = 0; i < 6; i++) grids[i]->SetFColor(Colors[i]);
}

// The saved copy is taken before LoadView, which fills the controls from it. LoadView reloads
// every connected control of the page, so a call after the user has made changes there resets
// them. Null keeps the old copy but stops later writes.
void TEOptions::SetIOPT1(TOption1Flags* Value) {
  FPIOPT1 = Value;
  if (Value) FTIOPT1 = *Value;
  Quietly([&] { LoadView(); });
}

void TEOptions::SetIOPT2(bool* Value) {
  FPIOPT2 = Value;
  if (Value) FTIOPT2 = *Value;
  Quietly([&] { LoadView(); });
}

void TEOptions::SetIOPT3(TOption3Flags* Value) {
  FPIOPT3 = Value;
  if (Value) FTIOPT3 = *Value;
  Quietly([&] { LoadView(); });
}

void TEOptions::SetIOPT4(bool* Value) {
  FPIOPT4 = Value;
  if (Value) FTIOPT4 = *Value;
  Quietly([&] { LoadView(); });
}

void TEOptions::SetIOPT5(TOption5Flags* Value) {
  FPIOPT5 = Value;
  if (Value) FTIOPT5 = *Value;
  Quietly([&] { LoadView(); });
}

void TEOptions::SetIOPT8(bool* Value) {
  FPIOPT8 = Value;
  if (Value) FTIOPT8 = *Value;
  Quietly([&] { LoadView(); });
}

void TEOptions::SetFontCheck(bool* Value) {
  FPFontCheck = Value;
  if (Value) FTFontCheck = *Value;
  Quietly([&] { LoadView(); });
}

void TEOptions::SetIOPT7(bool* Value) {
  FPIOPT7 = Value;
  if (Value) FTIOPT7 = *Value;
  Quietly([&] { LoadEdit(); });
}

// The pointer also decides whether CheckFlip is visible at the first show.
void TEOptions::SetIOPT9(bool* Value) {
  FPIOPT9 = Value;
  if (Value) FTIOPT9 = *Value;
  Quietly([&] { LoadEdit(); });
}

void TEOptions::SetSyntax(bool* Value) {
  FPSyntax = Value;
  if (Value) FTSyntax = *Value;
  Quietly([&] { LoadEdit(); });
}

void TEOptions::SetMTable(bool* Value) {
  FPTable = Value;
  if (Value) FTTable = *Value;
  Quietly([&] { LoadEdit(); });
}

// Without this pointer FormShow hides the compass spin together with its label and line.
void TEOptions::SetIOPT15(uint8_t* Value) {
  FPIOPT15 = Value;
  if (Value) FTIOPT15 = *Value;
  Quietly([&] { LoadEdit(); });
}

void TEOptions::SetIOPT16(uint8_t* Value) {
  FPIOPT16 = Value;
  if (Value) FTIOPT16 = *Value;
  Quietly([&] { LoadEdit(); });
}

// Connecting this or one of the other three search options before the first show makes the Search
// page visible.
void TEOptions::SetIOPT10(bool* Value) {
  FPIOPT10 = Value;
  if (Value) FTIOPT10 = *Value;
  Quietly([&] { LoadSearch(); });
}

void TEOptions::SetIOPT11(bool* Value) {
  FPIOPT11 = Value;
  if (Value) FTIOPT11 = *Value;
  Quietly([&] { LoadSearch(); });
}

void TEOptions::SetIOPT12(TOption12Flags* Value) {
  FPIOPT12 = Value;
  if (Value) FTIOPT12 = *Value;
  Quietly([&] { LoadSearch(); });
}

void TEOptions::SetIOPT13(TOption13Flags* Value) {
  FPIOPT13 = Value;
  if (Value) FTIOPT13 = *Value;
  Quietly([&] { LoadSearch(); });
}

void TEOptions::SetMolecule(TEditedMolecule* Value) {
  FMolecule = Value;
  if (Value == nullptr) return;
  // Off while the spins and the font are loaded, because MetafileChange would otherwise write
  // half-loaded spins into the new molecule.
  FNotificationEnable = false;
  FLineWidth = Value->FLineWidth;
  FCenterRatio = Value->FCenterRatio;
  FCenterRatio1 = Value->FCenterRatio1;
  FCenterRatio2 = Value->FCenterRatio2;
  FSAngle = Value->FSAngle;
  FSoR = Value->FSor;
  LoadMetafile();
  // The font is saved before BuildPreview, which sets the dialog's font on the molecule. Later
  // there would be no original left for Cancel.
  FTLogFont = Value->StructureLogFont();
  NonModalFontDialog1->SetLogFont(FTLogFont);
  // Set to true outright, not restored: from here on the user's changes mark the lights and update
  // the preview.
  FNotificationEnable = true;
  BuildPreview();
}

// --- Loading the pages from the saved values ---

void TEOptions::LoadView() {
  if (FPIOPT1) HydrogenCombo->SetItemIndex(HydrogenShowIndex(FTIOPT1));
  if (FPIOPT5) DoubleCombo->SetItemIndex(FTIOPT5);
  if (FPIOPT3) StereoCombo->SetItemIndex(StereoDisplayIndex(FTIOPT3));
  if (FPIOPT2) CheckStereoBond->SetChecked(FTIOPT2);
  if (FPIOPT4) CheckAtomNumber->SetChecked(FTIOPT4);
  if (FPIOPT8) CheckAutoFit->SetChecked(FTIOPT8);
  if (FPFontCheck) CheckFontScale->SetChecked(FTFontCheck);
  // There is no saved copy for this one; the current state is read at each load.
  CheckRunLabel->SetChecked(RunningStringStopped());
}

void TEOptions::LoadEdit() {
  if (FPIOPT7) CheckAtomShift->SetChecked(FTIOPT7);
  if (FPIOPT9) CheckFlip->SetChecked(FTIOPT9);
  if (FPSyntax) CheckSyntax->SetChecked(FTSyntax);
  if (FPTable) CheckTable->SetChecked(FTTable);
  if (FPIOPT16) SpinBondRatio->SetValue(FTIOPT16);
  if (FPIOPT15) SpinCompass->SetValue(FTIOPT15);
}

void TEOptions::LoadSearch() {
  // Index 0 is the "Yes" item, so true maps to 0 and false to 1. OK reverses this by testing for
  // index 0.
  if (FPIOPT10) ComboCharge->SetItemIndex(FTIOPT10 ? 0 : 1);
  if (FPIOPT11) ComboIsotope->SetItemIndex(FTIOPT11 ? 0 : 1);
  if (FPIOPT12) ComboStereo->SetItemIndex(FTIOPT12);
  if (FPIOPT13) ComboSemipolar->SetItemIndex(FTIOPT13);
}

// --- Apply, OK, Cancel ---

void TEOptions::RepaintOwner() {
  // An owner that is null or not a control is skipped by the cast.
  if (auto* window = dynamic_cast<TControl*>(Owner())) window->Invalidate();
}

// Writes the Font, Colors and View pages together, whichever page is active. The saved copies are
// not touched, so Cancel after Apply still returns to the values from before the dialog.
void TEOptions::ApplyDisplay() {
  if (FMolecule) FMolecule->SetStructureLogFont(NonModalFontDialog1->LogFont());
  if (FPReferenceColor) {
    const TSelectedColorGrid* const grids[] = {ColorForeground, ColorBackground, ColorLabel,
                                               ColorRE,         ColorSZ,         ColorEither};
    for (int i = 0; i < 6; i++) FPReferenceColor[i] = grids[i]->ForegroundColor();
  }
  TOption1Flags hydrogens = FTIOPT1;
  // The variable is written only when the index converts; otherwise the caller's value stays. The
  // stereo choice works the same way.
  if (FPIOPT1 && HydrogenShowFromIndex(HydrogenCombo->ItemIndex(), hydrogens)) *FPIOPT1 = hydrogens;
  TOption3Flags stereo = FTIOPT3;
  if (FPIOPT3 && StereoDisplayFromIndex(StereoCombo->ItemIndex(), stereo)) *FPIOPT3 = stereo;
  // The range test keeps an index outside the three items, such as -1 for no selection, from being
  // cast to the enum.
  if (FPIOPT5 && DoubleCombo->ItemIndex() >= ls_Small && DoubleCombo->ItemIndex() <= ls_Large)
    *FPIOPT5 = static_cast<TOption5Flags>(DoubleCombo->ItemIndex());
  Put(FPIOPT2, CheckStereoBond->Checked());
  Put(FPFontCheck, CheckFontScale->Checked());
  Put(FPIOPT4, CheckAtomNumber->Checked());
  Put(FPIOPT8, CheckAutoFit->Checked());
}

void TEOptions::ButtonApplyClick(TObject*) {
  ApplyDisplay();
  RepaintOwner();
}

// Adds the Edit and Search values to what Apply writes, then repaints and stores the display
// options. The metafile parameters don't appear here because MetafileChange has already put them
// in the molecule.
void TEOptions::ButtonOKClick(TObject*) {
  ApplyDisplay();
  Put(FPIOPT7, CheckAtomShift->Checked());
  Put(FPIOPT9, CheckFlip->Checked());
  Put(FPSyntax, CheckSyntax->Checked());
  Put(FPTable, CheckTable->Checked());
  Put(FPIOPT15, static_cast<uint8_t>(SpinCompass->Value()));
  Put(FPIOPT16, static_cast<uint8_t>(SpinBondRatio->Value()));
  // Anything but the first item writes false, including an empty selection.
  Put(FPIOPT10, ComboCharge->ItemIndex() == 0);
  Put(FPIOPT11, ComboIsotope->ItemIndex() == 0);
  if (FPIOPT12 && ComboStereo->ItemIndex() >= ss_Exact && ComboStereo->ItemIndex() <= ss_Replace)
    *FPIOPT12 = static_cast<TOption12Flags>(ComboStereo->ItemIndex());
  if (FPIOPT13 && ComboSemipolar->ItemIndex() >= sb_Unique && ComboSemipolar->ItemIndex() <= sb_EqualDouble)
    *FPIOPT13 = static_cast<TOption13Flags>(ComboSemipolar->ItemIndex());
  RepaintOwner();
  // Apply leaves the running string alone, so Cancel has nothing to undo for it.
  SetRunningStringStopped(CheckRunLabel->Checked());
  WriteSettings();
}

void TEOptions::WriteSettings() {
  try {
    TRegIniFile settings(StructureDisplayKey());
    const AnsiString s = StrDisplaySection;
    settings.WriteBool(s, "RunLabel", CheckRunLabel->Checked());
    settings.WriteInteger(s, "ForeColor", static_cast<int32_t>(ColorForeground->ForegroundColor()));
    settings.WriteInteger(s, "BackColor", static_cast<int32_t>(ColorBackground->ForegroundColor()));
    settings.WriteInteger(s, "LabelColor", static_cast<int32_t>(ColorLabel->ForegroundColor()));
    settings.WriteInteger(s, "REColor", static_cast<int32_t>(ColorRE->ForegroundColor()));
    settings.WriteInteger(s, "SZColor", static_cast<int32_t>(ColorSZ->ForegroundColor()));
    settings.WriteInteger(s, "EitherColor", static_cast<int32_t>(ColorEither->ForegroundColor()));
    // The three combos are stored as item indexes, not as flag values, so their item order is part
    // of the stored format.
    settings.WriteInteger(s, "HydrogenShow", HydrogenCombo->ItemIndex());
    settings.WriteInteger(s, "StereoDisplay", StereoCombo->ItemIndex());
    settings.WriteInteger(s, "DoubleBondDistance", DoubleCombo->ItemIndex());
    settings.WriteBool(s, "StereoBond", CheckStereoBond->Checked());
    settings.WriteBool(s, "FontScale", CheckFontScale->Checked());
    settings.WriteBool(s, "AtomNumber", CheckAtomNumber->Checked());
  } catch (const Exception&) {
    // The options stay in force for this run when they cannot be stored.
  }
}

// Undoes both what Apply has written and what went to the molecule while the user was editing,
// namely the font and the metafile parameters.
void TEOptions::ButtonCancelClick(TObject*) {
  if (FMolecule) FMolecule->SetStructureLogFont(FTLogFont);
  if (FPReferenceColor) std::copy(FTReferenceColor.begin(), FTReferenceColor.end(), FPReferenceColor);
  Put(FPIOPT1, FTIOPT1);
  Put(FPIOPT2, FTIOPT2);
  Put(FPIOPT3, FTIOPT3);
  Put(FPIOPT4, FTIOPT4);
  Put(FPIOPT5, FTIOPT5);
  Put(FPIOPT7, FTIOPT7);
  Put(FPIOPT8, FTIOPT8);
  Put(FPIOPT9, FTIOPT9);
  Put(FPIOPT10, FTIOPT10);
  Put(FPIOPT11, FTIOPT11);
  Put(FPIOPT12, FTIOPT12);
  Put(FPIOPT13, FTIOPT13);
  Put(FPIOPT15, FTIOPT15);
  Put(FPIOPT16, FTIOPT16);
  Put(FPFontCheck, FTFontCheck);
  Put(FPSyntax, FTSyntax);
  Put(FPTable, FTTable);
  PutBackMetafile();
  // Comes last so that the owner is drawn with the restored values.
  RepaintOwner();
}

// --- Lights ---

void TEOptions::LightFontClick(TObject*) {
  if (!Restore(LightFont)) return;
  Quietly([&] { NonModalFontDialog1->SetLogFont(FTLogFont); });
  // Besides redrawing, this sets the restored font on the molecule again.
  BuildPreview();
}

void TEOptions::LightColorsClick(TObject*) {
  if (!Restore(LightColors) || FPReferenceColor == nullptr) return;
  // Without Quietly the reload could fire ColorChange and turn the light red again just after
  // Restore made it yellow.
  Quietly([&] { LoadColors(FTReferenceColor.data()); });
}

// Resets the controls only. Values already applied stay in the caller's variables until the next
// Apply, OK or Cancel.
void TEOptions::LightViewClick(TObject*) {
  if (Restore(LightView)) Quietly([&] { LoadView(); });
}

void TEOptions::LightEditClick(TObject*) {
  if (Restore(LightEdit)) Quietly([&] { LoadEdit(); });
}

void TEOptions::LightSearchClick(TObject*) {
  if (Restore(LightSearch)) Quietly([&] { LoadSearch(); });
}
