// The dispatch of the structure editor's commands: the click of a tool button or menu item, the
// dialogs that choose a command's number or template, the immediate commands and the enabling
// of the tagged controls.
#include "core/ui/aboutdlg.h"
#include "core/virtarray.h"
#include "editor/fasttemplates.h"
#include "editor/ui/amindlg.h"
#include "editor/ui/eltable.h"
#include "editor/ui/fasttemp.h"
#include "editor/ui/implpomekinternal.h"
#include "editor/ui/numberd.h"
#include "editor/ui/shortspeedbutton.h"
#include "editor/ui/structed.h"
#include "editor/ui/temdlg.h"
#include "molecule/drawingservices.h"
#include "molecule/elements.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/menus.h"
#include "platform/gui/printsetupdialog.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

// Both ends belong to the range, so In(607, 601, 607) is true.
bool In(int Command, int First, int Last) {
  return Command >= First && Command <= Last;
}

// Works on its own copy: "Cus&tom..." gives "Custom...", and a text without "&" comes back
// unchanged.
AnsiString WithoutFirstAmpersand(AnsiString Text) {
  if (const size_t at = Text.find('&'); at != AnsiString::npos) Text.erase(at, 1);
  return Text;
}

AnsiString BeforeBar(const AnsiString& Text) {
  return Text.substr(0, Text.find('|'));
}

}  // namespace

// Remembers which menu was opened, since a clicked item does not tell its page. CommandClick uses
// the name, without a leading "Popup", as the page text.
void TStructureEditorForm::PopupCalled(TObject* Sender) {
  const auto* menu = dynamic_cast<TComponent*>(Sender);
  if (!menu) return;
  FCommandPopupStore = menu->Name();
  if (FCommandPopupStore.starts_with("Popup")) FCommandPopupStore.erase(0, 5);
}

// Shared handler of tool buttons, menu items, menu buttons and speed bar buttons. The sender's Tag
// selects the command; the sender's kind only decides where the caption and page text come from.
void TStructureEditorForm::CommandClick(TObject* Sender) {
  const auto* component = dynamic_cast<TComponent*>(Sender);
  if (!component) return;
  const auto command = static_cast<int>(component->Tag());
  AnsiString caption, page;
  if (const auto* item = dynamic_cast<const TMenuItem*>(component)) {
    caption = WithoutFirstAmpersand(item->Caption());
    page = FCommandPopupStore;
  } else if (const auto* control = dynamic_cast<const TControl*>(component)) {
    caption = BeforeBar(control->Hint());
    // A button outside the chemistry pages, such as one on the speed bar, leaves the page text
    // empty.
    if (const auto* sheet = dynamic_cast<const TTabSheet*>(control->Parent());
        sheet && sheet->PageControl() == ChemistryPage)
      page = sheet->Caption();
  }
  // Menu buttons carry tags -1 to -16 and open their popup here; the popup's items come back to
  // this method with positive tags.
  if (command < 1) {
    PopupMenuOfButton(const_cast<TComponent*>(component));
    ShowSelectionState(FSelection[0]);
    return;
  }
  // Turns a page name such as "File" into the prefix "File: ".
  if (!page.empty()) page = WithoutFirstAmpersand(page) + ": ";
  ShowCommandState(this, page, caption, "", false, false, true);
  TEditStructure& canvas = *StructureWindow1;
  // These numbers need a choice first. ShowCommandDialog calls ExecuteCommand itself, and only if
  // the user made one.
  if (In(command, 601, 607) || command == 612 || command == 625 || command == 626 || command == 685) {
    ShowCommandDialog(static_cast<int16_t>(command), page, caption);
  } else if (command == 798) {
    EndTransientState();
    TFormFastTemplates dialog(this, FFastTemplates.get(), canvas.Molecule());
    ShowDialogModal(&dialog);
  } else if (command == 799) {
    ShowGlossary();
  } else if (command == 801) {
    canvas.Clear();
  } else if (command == 802) {
    canvas.LoadStructure("", 0);
  } else if (command == 806) {
    PrintEditedStructure(true);
  } else if (command == 807) {
    PrinterSetupDialog1->Execute();
  } else if (command == 817) {
    canvas.ChangeOptions(FHelpFileName);
  } else if (command == 818) {
    SpeedBarSetup();
  } else if (command == 819) {
    canvas.RegistrateFormat();
  } else if (command == 821) {
    ShowHelp(HELP_FINDER, 0);
  } else if (command == 822) {
    ShowHelp(HELP_CONTEXT, 34);
  } else if (command == 824) {
    ShowHelp(HELP_CONTEXT, 30);
  } else if (command == 825) {
    ShowHelp(HELP_HELPONHELP, 0);
  } else if (command == 826) {
    AboutBoxDlg1->Execute();
  } else {
    // Other commands need no choice, so they go out without a molecule and with atom and bond
    // number 0.
    ExecuteCommand(static_cast<int16_t>(command), page, nullptr, 0, 0, caption);
  }
  // The text of the clicked command gives way to the state of FSelection[0], also when a dialog
  // was cancelled.
  ShowSelectionState(FSelection[0]);
}

// Switches KeyboardEnabled off while a dialog is open and on again on both ways out; an exception
// is passed on to the caller. The flag ends as true even if it was false before the call.
TModalResult TStructureEditorForm::ShowDialogModal(TForm* Dialog) {
  KeyboardEnabled = false;
  TModalResult result = mrCancel;
  try {
    result = Dialog->ShowModal();
  } catch (...) {
    KeyboardEnabled = true;
    throw;
  }
  KeyboardEnabled = true;
  return result;
}

// Opens the dialog that belongs to Command and hands the pick to ExecuteCommand. The dialogs are
// local objects, so their molecules have to be used before this method returns.
void TStructureEditorForm::ShowCommandDialog(int16_t Command, const AnsiString& Page,
                                             const AnsiString& Caption) {
  auto screenUpdate = [this](TObject* Sender, const AnsiString& First, const AnsiString& Second,
                             const AnsiString& Message, bool Atom, bool Bond, bool Same) {
    ShowCommandState(Sender, First, Second, Message, Atom, Bond, Same);
  };
  if (In(Command, 601, 607)) {
    TTemplateDialog dialog(this);
    dialog.CheckChild->Hide();
    dialog.SetTitle(Caption);
    dialog.ScreenUpdate = screenUpdate;
    bool filled = true;
    // Commands 601 to 605 ask for predefined set Command - 600, so 603 takes set 3 of
    // FTemplateName. Command 607 offers the current drawing, whose fill call gives no result to
    // check.
    if (Command == 606)
      filled = dialog.FillFromFile("", 0);
    else if (Command == 607)
      dialog.FillFromMolecule(StructureWindow1->Molecule());
    else
      filled = dialog.FillFromPredefined(Command - 600, FTemplateName);
    // After a failed fill no dialog appears and no command is issued.
    if (filled && ShowDialogModal(&dialog) == mrOk)
      ExecuteCommand(Command, Page, dialog.Molecule(), dialog.SelectedBond(), dialog.SelectedAtom(), Caption);
    return;
  }
  if (Command == 625) {
    TAminoAcids dialog(this, FTemplateName, FIsNitrogen);
    dialog.CheckChild->Hide();
    if (ShowDialogModal(&dialog) != mrOk) return;
    // Kept as the starting choice for the next time; a cancelled dialog has returned already and
    // leaves it alone.
    FIsNitrogen = dialog.RadioAtom->ItemIndex() == 0;
    ExecuteCommand(625, Page, dialog.StructureWindow1->Molecule(), 0, dialog.SelectedAtom(), Caption);
    return;
  }
  if (Command == 626) {
    TMTDialog dialog(this);
    dialog.CheckChild->Hide();
    dialog.ScreenUpdate = screenUpdate;
    dialog.SetColorType(FPeriodicColor);
    const TModalResult result = ShowDialogModal(&dialog);
    // A picked element is PickedNumberResult plus its number. Equality would mean element 0 and
    // counts as no pick.
    if (result <= PickedNumberResult) return;
    const auto element = static_cast<uint16_t>(result - PickedNumberResult);
    ExecuteCommand(626, GetResString(2507), nullptr, 0, element, TAtomTableLookups::SymbolOfAtom(element));
    return;
  }
  // 612 and 685: a ring size or a valence.
  TNumberDialog dialog(this);
  dialog.CheckChild->Hide();
  dialog.ScreenUpdate = screenUpdate;
  const bool ring = Command == 612;
  // A ring has 3 to 100 members and starts at 6, a valence runs from 0 to 7 and starts at 4.
  dialog.SetMinValue(ring ? 3 : 0);
  dialog.SetMaxValue(ring ? 100 : 7);
  dialog.NumberEdit->SetText(ring ? "6" : "4");
  dialog.SetTag(Command);
  const AnsiString title = GetResString(ring ? 2510 : 2511);
  dialog.SetTitle(title);
  const TModalResult result = ShowDialogModal(&dialog);
  // Here equality is a valid pick, unlike in the element dialog: valence 0 comes back as exactly
  // PickedNumberResult.
  if (result < PickedNumberResult) return;
  const auto number = static_cast<uint16_t>(result - PickedNumberResult);
  // The chosen number travels in the AtomNo parameter, as the element number does for 626.
  ExecuteCommand(Command, title, nullptr, 0, number, IntToStr(number));
}

// Without a help file name the request is dropped silently.
void TStructureEditorForm::ShowHelp(uint32_t Command, uintptr_t Data) {
  if (FHelpFileName.empty()) return;
  WinHelp(FHelpFileName, Command, Data);
}

// Fits the drawing into the middle 70 percent of the width and 80 percent of the height: on a 600
// by 400 canvas that is x from 90 to 510 and y from 40 to 360.
void TStructureEditorForm::FitDrawing() {
  const auto w = static_cast<float>(StructureWindow1->ClientWidth());
  const auto h = static_cast<float>(StructureWindow1->ClientHeight());
  StructureWindow1->Molecule()->RectResize(0.15f * w, 0.10f * h, 0.85f * w, 0.90f * h, false);
  StructureWindow1->Invalidate();
}

// Runs a command. The listed cases act at once and return; other numbers reach the default branch
// and are armed with the given molecule, atom and bond.
void TStructureEditorForm::ExecuteCommand(int16_t Command, const AnsiString& FirstText,
                                          const TSimpleMolecule* Molecule, uint16_t BondNo, uint16_t AtomNo,
                                          const AnsiString& SecondText) {
  TEditStructure& canvas = *StructureWindow1;
  TEditedMolecule& mol = *canvas.Molecule();
  // The commands that change the drawing at once end the redo possibility first.
  auto endRedo = [this] {
    // With the flag at 0 IsCommandEnabled refuses 835, so the controls are updated straight away.
    FRedoFlag = 0;
    UpdateCommandStates();
  };
  // If 611 is the current command at the end, RestoreCommand is called, just as command 811 does.
  auto commonEnding = [this] {
    ResetFirstPick();
    ShowSelectionState(FSelection[0]);
    if (FSelection[0].CommandNo == 611) RestoreCommand();
  };
  // Saving, copying and the syntax check see the structure without the compass points.
  auto withoutCompass = [&](const std::function<void()>& Action) {
    // Acts only while FTestInstall is set. The compass is put back after an exception too, so a
    // failed save does not leave the drawing without it.
    if (FTestInstall) canvas.DeleteCompass();
    try {
      Action();
    } catch (...) {
      if (FTestInstall) canvas.RestoreCompass();
      throw;
    }
    if (FTestInstall) canvas.RestoreCompass();
  };
  switch (Command) {
    case 653:
      endRedo();
      mol.CalculateStereo();
      canvas.SetIsModified(true);
      canvas.Invalidate();
      ShowSelectionState(FSelection[0]);
      UpdateCommandStates();
      return;
    case 659:
      endRedo();
      FitDrawing();
      ShowSelectionState(FSelection[0]);
      return;
    case 679: {
      endRedo();
      EndTransientState();
      const int n = mol.DeleteUnconnected();
      // For n = 3 the message is text 2539, then "3", then text 2540; with nothing deleted it is
      // text 2541.
      const AnsiString message =
          n > 0 ? GetResString(2539) + IntToStr(n) + GetResString(2540) : GetResString(2541);
      ResetFirstPick();
      if (FSelection[0].CommandNo == 611) RestoreCommand();
      ShowSelectionState(FSelection[0]);
      if (canvas.FCommandChange) canvas.FCommandChange(message);
      canvas.Invalidate();
      return;
    }
    case 686:
    case 689:
      endRedo();
      EndTransientState();
      // 689 redraws the bonds. 686 needs the GenerateCoordinates service and leaves the
      // coordinates alone where none is installed.
      if (Command == 689)
        mol.RedrawBonds();
      else if (DrawingServices().GenerateCoordinates)
        DrawingServices().GenerateCoordinates(mol);
      canvas.SetIsModified(true);
      // Refits only if the drawing has left the canvas and the molecule's FIOPT8 option is on.
      if (!canvas.InsideBoundaries() && mol.FIOPT8) FitDrawing();
      canvas.Invalidate();
      commonEnding();
      return;
    case 804:
    case 805:
      withoutCompass([&] { Command == 804 ? SaveEditedStructure() : SaveStructureAs(); });
      ShowSelectionState(FSelection[0]);
      return;
    // Nothing to do here, as CommandClick prints directly for this number.
    case 806:
      return;
    case 809:
      UndoAction();
      return;
    case 810:
      RemoveHydrogensSafely();
      return;
    case 811:
      RestoreCommand();
      return;
    case 835:
      RedoAction();
      return;
    case 812:
      endRedo();
      EndTransientState();
      canvas.Cut();
      commonEnding();
      return;
    case 814:
      // Copying does not touch the drawing, so redo stays possible. The states are updated because
      // 815 depends on the clipboard's content.
      withoutCompass([&] { canvas.CopyClipboard(); });
      UpdateCommandStates();
      ShowSelectionState(FSelection[0]);
      return;
    case 815:
      endRedo();
      EndTransientState();
      // The paste call depends on whether the drawing already has atoms.
      if (mol.FAtom->NAtoms() > 0)
        canvas.PasteClipboardWindow();
      else
        canvas.PasteClipboard();
      ResetFirstPick();
      ShowSelectionState(FSelection[0]);
      return;
    case 816:
      withoutCompass([&] { canvas.CheckSyntax(); });
      ShowSelectionState(FSelection[0]);
      return;
    // A command that is armed rather than run still ends redo and the transient state first.
    default:
      endRedo();
      EndTransientState();
      ArmCommand(Command, FirstText, Molecule, BondNo, AtomNo, SecondText);
      UpdateCommandStates();
  }
}

void TStructureEditorForm::RemoveHydrogensSafely() {
  FRedoFlag = 0;
  UpdateCommandStates();
  TEditedMolecule& mol = *StructureWindow1->Molecule();
  // Both results are stored before they are tested. Joined directly with ||, a success of the
  // first call would skip the removal of stereo hydrogens.
  const bool explicitRemoved = mol.fastRemoveHydrogens(true, true);
  const bool stereoRemoved = mol.removeStereoHydrogens();
  if (explicitRemoved || stereoRemoved) StructureWindow1->SetIsModified(true);
  StructureWindow1->Invalidate();
}

void TStructureEditorForm::SetIsInteractive(bool Value) {
  FIsInteractive = Value;
  UpdateCommandStates();
}

// Works in two passes: the chain gives a basic answer by command group, then the single lines
// below refine or replace it. Their order matters, and a number in no group stays enabled.
bool TStructureEditorForm::IsCommandEnabled(int Command) const {
  if (!FIsInteractive) return false;
  const TEditedMolecule& mol = *StructureWindow1->Molecule();
  const bool empty = mol.FAtom->NAtoms() == 0;
  // From 999 atoms on, the commands 601 to 613 and pasting are refused, apart from the exceptions
  // below.
  const bool full = mol.FAtom->NAtoms() >= 999;
  const bool noBonds = mol.FBond->NBonds() == 0;
  const int c = Command;
  bool enabled = true;
  if (c == 801 || c == 802 || c == 803 || c == 807 || c == 808 || In(c, 817, 831)) {
    enabled = true;
  } else if (In(c, 601, 613)) {
    enabled = !full;
  } else if (c == 645 || In(c, 647, 649) || In(c, 653, 655) || c == 659 || c == 660 || c == 663 || c == 672 ||
             c == 673 || c == 675 || In(c, 678, 685) || c == 805 || c == 806 || c == 810 || In(c, 812, 814) ||
             c == 816) {
    enabled = !empty;
  } else if (c == 646 || In(c, 650, 652) || In(c, 656, 658) || c == 661 || c == 662 || In(c, 664, 671) ||
             c == 674 || c == 676 || c == 677 || In(c, 686, 689)) {
    enabled = !noBonds;
  } else if (c == 804) {
    enabled = !empty && StructureWindow1->IsModified();
  } else if (c == 809) {
    enabled = FNUndoLast > 0;
  } else if (c == 811) {
    enabled = FNSelection > 1;
  } else if (c == 815) {
    uint32_t format = 0;
    enabled = StructureWindow1->HasValidClipboardData(format, nullptr) && !full;
  } else if (c == 835) {
    enabled = FRedoFlag != 0;
  }
  // Narrows the basic answer: these commands also need a template file name.
  if (In(c, 601, 605)) enabled = enabled && !FTemplateName.empty();
  if (c == 607) enabled = enabled && !empty;
  // Replaces the basic answer, so 612 and 626 stay enabled on a full drawing and 685 on an empty
  // one.
  if (c == 612 || c == 625 || c == 626 || c == 685) enabled = true;
  // Depends on whether the glossary library supplied its display function.
  if (c == 799) enabled = fGlossaryDisplay != nullptr;
  // Enabled with at least one fast template in the index, or with atoms in the drawing.
  if (c == 798) enabled = (FFastTemplates && FastTemplateCount(FFastTemplates.get()) > 0) || !empty;
  return enabled;
}

void TStructureEditorForm::UpdateCommandStates() {
  for (int i = 0; i < ComponentCount(); i++) {
    TComponent* component = Components(i);
    // Tag 0 marks controls that are not commands, and their state is left alone. The negative tags
    // of the menu buttons fall in no command group, so those follow FIsInteractive alone.
    if (component->Tag() == 0) continue;
    if (auto* button = dynamic_cast<TShortSpeedButton*>(component))
      button->SetEnabled(IsCommandEnabled(static_cast<int>(button->Tag())));
    else if (auto* item = dynamic_cast<TMenuItem*>(component))
      item->SetEnabled(IsCommandEnabled(static_cast<int>(item->Tag())));
  }
}
