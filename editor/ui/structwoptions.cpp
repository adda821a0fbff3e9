// The structure window's display options: the options dialog and the stored options.
#include <memory>

#include "editor/ui/edoption.h"
#include "editor/ui/runlabel.h"
#include "editor/ui/strdisplay.h"
#include "editor/ui/structw.h"
#include "platform/rtl/files.h"
#include "platform/rtl/settings.h"

// Runs the options dialog modally. The dialog receives the addresses of the molecule's own option
// fields rather than copies, so the molecule has to outlive it. The string argument is not used.
bool TStructureWindow::ChangeOptions(const AnsiString&) {
  delete EOptions;
  auto dialog = std::make_unique<TEOptions>(this);
  EOptions = dialog.get();
  TEditedMolecule& m = *FMolecule;
  dialog->SetReferenceColor(m.FReferenceColor);
  dialog->SetIOPT1(&m.FIOPT1);
  dialog->SetIOPT2(&m.FIOPT2);
  dialog->SetFontCheck(&m.FIsFontScale);
  dialog->SetIOPT3(&m.FIOPT3);
  dialog->SetIOPT4(&m.FIOPT4);
  dialog->SetIOPT5(&m.FIOPT5);
  dialog->SetIOPT7(&m.FIOPT7);
  dialog->SetIOPT8(&m.FIOPT8);
  dialog->SetIOPT16(&m.FIOPT16);
  dialog->SetMolecule(&m);
  dialog->SetApplyEnable(m.FAtom->NAtoms() > 0);
  dialog->SetHelpFile(ProgramFolder() + "str.hlp");
  const bool ok = dialog->ShowModal() == mrOk;
  // The window's font follows the molecule's font only after OK.
  if (ok) Font()->SetLogFont(m.StructureLogFont());
  return ok;
}

// Most reads pass the present value as the default, so a missing entry changes nothing. The
// options are stored one by one, and an exception part way keeps those already read.
void TStructureWindow::readRegistryOptions() {
  try {
    TRegIniFile settings(StructureDisplayKey());
    const AnsiString s = StrDisplaySection;
    SetRunningStringStopped(settings.ReadBool(s, "RunLabel", false));
    const char* const colours[] = {"ForeColor", "BackColor", "LabelColor",
                                   "REColor",   "SZColor",   "EitherColor"};
    for (int i = 0; i < 6; i++)
      FMolecule->FReferenceColor[i] = settings.ReadInteger(s, colours[i], FMolecule->FReferenceColor[i]);
    // Works on a copy, so an index that is not accepted leaves the molecule's flags alone.
    TOption1Flags hydrogens = FMolecule->FIOPT1;
    if (HydrogenShowFromIndex(settings.ReadInteger(s, "HydrogenShow", HydrogenShowIndex(hydrogens)),
                              hydrogens))
      FMolecule->FIOPT1 = hydrogens;
    TOption3Flags stereo = FMolecule->FIOPT3;
    if (StereoDisplayFromIndex(settings.ReadInteger(s, "StereoDisplay", StereoDisplayIndex(stereo)), stereo))
      FMolecule->FIOPT3 = stereo;
    const int32_t spacing = settings.ReadInteger(s, "DoubleBondDistance", FMolecule->FIOPT5);
    // A stored number outside the range from ls_Small to ls_Large is ignored.
    if (spacing >= ls_Small && spacing <= ls_Large) FMolecule->FIOPT5 = static_cast<TOption5Flags>(spacing);
    // Set to true without asking the settings.
    FMolecule->FIOPT2 = true;
    FMolecule->FIOPT4 = settings.ReadBool(s, "AtomNumber", FMolecule->FIOPT4);
  } catch (const Exception&) {
    // Unreadable settings leave the options not read yet as they are.
  }
  // Stands outside the try block, so options read before a failure are shown too.
  Invalidate();
}
