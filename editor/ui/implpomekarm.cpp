// Arming a command of the structure editor: what the canvas offers at the first and the second
// pick, the prompts and the transfer number of every command.
#include <algorithm>

#include "core/ui/combsize.h"
#include "editor/ui/attabr.h"
#include "editor/ui/bracketsform.h"
#include "editor/ui/implpomekinternal.h"
#include "editor/ui/runlabel.h"
#include "editor/ui/structed.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

// The transfer number of the atom and bond commands that fix one; -1 for the others.
int32_t FixedTransferNumber(int Command) {
  // Each table is indexed by the command minus the first command of its range, so its length has
  // to match that range: command 617 reads Atoms[3] and gives 8.
  static constexpr uint16_t Atoms[] = {6, 1, 7, 8, 15, 16, 17, 35, 9, 14, 135};  // 614..624
  static constexpr uint16_t QueryAtoms[] = {213, 214, 300, 212, 211};            // 627..631
  static constexpr uint16_t Bonds[] = {1, 2, 3, 9, 10, 11, 6};                   // 632..638
  static constexpr uint16_t QueryBonds[] = {8, 4, 5, 200, 201, 202};             // 639..644
  if (Command >= 614 && Command <= 624) return Atoms[Command - 614];
  if (Command >= 627 && Command <= 631) return QueryAtoms[Command - 627];
  if (Command >= 632 && Command <= 638) return Bonds[Command - 632];
  if (Command >= 639 && Command <= 644) return QueryBonds[Command - 639];
  // These three commands run in step with their numbers: 651 gives 211.
  if (Command >= 650 && Command <= 652) return 210 + (Command - 650);
  switch (Command) {
    case 690:
      return 301;
    case 691:
      return 302;
    case 692:
      return 303;
    case 694:
      return 304;
    case 693:
      return 7;
    case 767:
      return 137;
    case 770:
      return 138;
    case 771:
      return 139;
    default:
      return -1;
  }
}

bool In(int Command, int First, int Last) {
  return Command >= First && Command <= Last;
}

// The pick permissions of one pick.
void Offer(TSelection& S, bool First, bool Atom, bool Bond, bool Empty) {
  (First ? S.IsAtomSelection : S.SecondAtomSelection) = Atom;
  (First ? S.IsBondSelection : S.SecondBondSelection) = Bond;
  (First ? S.IsEmptySelection : S.SecondEmptySelection) = Empty;
}

}  // namespace

// Puts a new record at the front of FSelection, resets it to defaults, lets one branch adjust it
// for the command and hands it to ShowSelectionState. A command that no branch matches keeps the
// defaults: clicks on empty canvas, bonds as well when flip is set, and an empty prompt.
void TStructureEditorForm::ArmCommand(int16_t Command, const AnsiString& FirstText,
                                      const TSimpleMolecule* Molecule, uint16_t BondNo, uint16_t AtomNo,
                                      const AnsiString& SecondText) {
  // The abbreviation label asks for its number first; anything but OK keeps the previous command.
  uint16_t transfer = AtomNo;
  if (Command == 768) {
    TFormSelectR dialog(this);
    if (ShowDialogModal(&dialog) != mrOk) return;
    // Selection 5 gives 145. FixedTransferNumber returns -1 for 768, so this number survives the
    // check further down.
    transfer = static_cast<uint16_t>(140 + dialog.Selected());
  }
  // Runs from the back so that each record is copied on before it is overwritten; the oldest one
  // drops out. The list must have at least one record, since the unsigned size() - 1 would wrap at
  // zero.
  for (size_t k = FSelection.size() - 1; k >= 1; k--) FSelection[k].Copy(FSelection[k - 1]);
  FNSelection = std::min<int32_t>(FNSelection + 1, static_cast<int32_t>(FSelection.size()));
  BracketsSettingsWindow->Hide();

  TEditedMolecule& mol = *StructureWindow1->Molecule();
  const bool flip = mol.FIOPT9;
  // The front record still holds the previous command's values, so its fields are reset one by
  // one, and a new field needs its own reset here. TempMol is not reset; command 799 works on what
  // it holds.
  TSelection& s = FSelection[0];
  s.CHA1 = s.CHB1 = s.CHA2 = s.CHB2 = s.CHC1 = s.CHC2 = 0;
  s.IsAtomSelection = false;
  s.IsBracketSelection = s.SecondBracketSelection = false;
  s.IsBondSelection = s.SecondBondSelection = flip;
  s.IsEmptySelection = s.SecondEmptySelection = true;
  s.SecondAtomSelection = false;
  s.FirstButtonsEquivalent = s.SecondButtonsEquivalent = true;
  s.SecondRequired = s.FirstDone = false;
  s.CommandNo = static_cast<uint16_t>(Command);
  s.CM1 = FirstText;
  s.CM2 = SecondText;
  s.CM3 = "";
  // CM4 and CM5 serve the second pick and take the texts as passed in. A branch that changes CM1
  // or CM2 later, as 612 does, leaves them alone.
  s.CM4 = s.CM1;
  s.CM5 = s.CM2;
  s.CM6 = "";
  s.TransferNumber = transfer;
  // A fixed number replaces the one passed in; -1 leaves AtomNo, or the label's number, in place.
  if (const int32_t fixed = FixedTransferNumber(Command); fixed >= 0)
    s.TransferNumber = static_cast<uint16_t>(fixed);

  const int c = Command;
  if (In(c, 601, 607) || c == 625 || c == 798 || c == 799) {
    // For these commands AtomNo and BondNo go into the record's second atom and bond numbers, and
    // they decide below what the first pick may hit.
    s.CHA2 = AtomNo;
    s.CHB2 = BondNo;
    if (c == 799) {
      {
        s.TempMol->DefineConn();
        const float l = s.TempMol->AverageBondLength();
        // Scales the structure to a mean bond length of 30: with a mean of 1.5 every coordinate is
        // multiplied by 20. A mean of zero is skipped, as it would be a divisor.
        if (l > 0) {
          TAtomArray& atoms = *s.TempMol->FAtom;
          for (uint32_t a = 1; a <= atoms.NAtoms(); a++) {
            atoms.SetRX(a, atoms.RX(a) * 30 / l);
            atoms.SetRY(a, atoms.RY(a) * 30 / l);
            atoms.SetRZ(a, atoms.RZ(a) * 30 / l);
          }
        }
      }
    } else if (Molecule) {
      s.TempMol->MoleculeCopy(Molecule);
    }
    // An atom number takes precedence over a bond number. With neither, the defaults stand and the
    // prompt stays empty.
    if (s.CHA2 != 0) {
      s.IsAtomSelection = true;
      s.FirstButtonsEquivalent = false;
      s.CM3 = GetResString(2516);
    } else if (s.CHB2 != 0) {
      s.IsBondSelection = true;
      s.FirstButtonsEquivalent = !flip;
      s.CM3 = GetResString(2517);
    }
  } else if (In(c, 614, 631) || c == 690 || c == 691 || c == 692 || c == 694 || c == 767 || c == 768 ||
             c == 770 || c == 771) {
    s.IsAtomSelection = true;
    s.FirstButtonsEquivalent = false;
    s.CM3 = GetResString(2516);
    // These two need an existing atom; the other commands of this branch also accept a click on
    // empty canvas.
    if (c == 629 || c == 692) s.IsEmptySelection = false;
  } else if (In(c, 773, 775)) {
    // The settings window is moved to the top right corner only the first time; later commands
    // leave its position alone.
    if (!FBracketsPlaced) {
      BracketsSettingsWindow->SetLeft(Screen->Width() - BracketsSettingsWindow->Width());
      BracketsSettingsWindow->SetTop(0);
      FBracketsPlaced = true;
    }
    // The window was hidden at the start of arming, so 773 and 774 bring it back and 775 leaves it
    // hidden.
    if (c != 775) BracketsSettingsWindow->Show();
    // 773 takes two atoms in turn, while 774 and 775 take one existing bracket.
    if (c == 773) {
      Offer(s, true, true, false, false);
      s.CM3 = GetResString(2531);
      s.SecondRequired = true;
      Offer(s, false, true, false, false);
      s.CM6 = GetResString(2550);
    } else {
      Offer(s, true, false, false, false);
      s.IsBracketSelection = true;
      s.CM3 = GetResString(2551);
    }
  } else if (c == 608 || c == 609 || c == 610) {
    Offer(s, true, true, false, true);
    s.CM3 = GetResString(2521);
    // 608 and 609 need a second pick under the same prompt; 610 is complete after one.
    if (c != 610) {
      s.SecondRequired = true;
      Offer(s, false, true, false, true);
      s.CM6 = s.CM3;
    }
  } else if (c == 611) {
    s.SecondRequired = true;
    // An empty canvas first gets one atom at its centre, at 200, 150 for a 400 by 300 window.
    if (mol.FAtom->NAtoms() == 0) {
      const TRect r = mol.AddAtom(6, 0, static_cast<float>(StructureWindow1->ClientWidth()) / 2,
                                  static_cast<float>(StructureWindow1->ClientHeight()) / 2);
      StructureWindow1->InvalidateRect(r);
    }
    // Tested separately, not as an else, so that the atom just added counts too. With a single
    // atom there is nothing to choose: atom 1 becomes the first pick and the command starts at its
    // second prompt.
    if (mol.FAtom->NAtoms() == 1) {
      s.CHA1 = 1;
      StructureWindow1->SetCompass(FTestInstall, s.CHA1);
      s.FirstDone = true;
    }
    Offer(s, true, true, false, false);
    Offer(s, false, true, flip, false);
    s.FirstButtonsEquivalent = s.SecondButtonsEquivalent = false;
    s.CM3 = GetResString(2522);
    s.CM6 = GetResString(2523);
  } else if (c == 612) {
    s.CM1 = GetResString(2524);
    // Here AtomNo is a number to display, shown as the second text.
    s.CM2 = IntToStr(AtomNo);
    s.IsAtomSelection = s.IsBondSelection = true;
    s.CM3 = GetResString(2512);
  } else if (c == 613) {
    s.IsAtomSelection = true;
    s.IsBondSelection = false;
    s.FirstButtonsEquivalent = false;
    s.CM3 = GetResString(2526);
  } else if (In(c, 632, 644) || In(c, 650, 652) || c == 693) {
    // Commands 632 to 641 accept an atom as well as a bond; the rest of this branch takes bonds
    // only, and the prompt follows the same split.
    Offer(s, true, In(c, 632, 641), true, false);
    s.CM3 = GetResString(In(c, 632, 641) ? 2525 : 2527);
    s.FirstButtonsEquivalent = !flip;
  } else if (c == 645 || In(c, 647, 649)) {
    // 645 takes atoms only, whatever flip says; 647 to 649 add bonds when flip is set.
    Offer(s, true, true, In(c, 647, 649) && flip, false);
    s.FirstButtonsEquivalent = false;
    s.CM3 = GetResString(2531);
  } else if (c == 646) {
    Offer(s, true, false, true, false);
    s.CM3 = GetResString(2527);
  } else if (c == 654 || c == 655) {
    Offer(s, true, true, false, true);
    s.CM3 = GetResString(c == 654 ? 2535 : 2536);
  } else if (c == 656 || c == 657) {
    s.IsBondSelection = s.IsEmptySelection = true;
    s.CM3 = GetResString(c == 656 ? 2535 : 2536);
  } else if (c == 658) {
    s.IsBondSelection = s.IsEmptySelection = true;
    // The first pick is a bond or empty canvas, but the second must be a bond.
    s.SecondRequired = true;
    Offer(s, false, false, true, false);
    s.CM3 = GetResString(2537);
    s.CM6 = GetResString(2538);
  } else if (c == 660 || c == 675) {
    Offer(s, true, true, false, c == 675);
    s.CM3 = GetResString(2531);
  } else if (c == 661 || c == 664 || c == 665 || c == 669 || c == 676) {
    Offer(s, true, false, true, false);
    s.CM3 = GetResString(2527);
  } else if (c == 662 || c == 666 || c == 668 || c == 677 || c == 688) {
    // The first pick must be a bond; the second may be an atom or a bond.
    s.SecondRequired = true;
    Offer(s, true, false, true, false);
    Offer(s, false, true, true, false);
    s.CM3 = GetResString(2528);
    s.CM6 = GetResString(2529);
  } else if (c == 663 || c == 667 || c == 678 || c == 687) {
    Offer(s, true, true, true, false);
    s.CM3 = GetResString(2530);
  } else if (c == 670 || c == 672 || c == 673) {
    Offer(s, true, true, false, true);
    s.CM3 = GetResString(c == 670 ? 2532 : 2521);
  } else if (c == 674) {
    s.SecondRequired = true;
    Offer(s, true, false, true, false);
    Offer(s, false, false, true, false);
    s.CM3 = GetResString(2533);
    s.CM6 = GetResString(2534);
  } else if (c == 695) {
    s.SecondRequired = true;
    Offer(s, true, true, false, false);
    Offer(s, false, true, false, false);
    s.CM3 = GetResString(2552);
    s.CM6 = GetResString(2553);
  } else if (In(c, 680, 685) || c == 769) {
    Offer(s, true, true, false, true);
    s.CM3 = GetResString(2531);
  }
  // Comes last because it reads the finished record, including a FirstDone set by command 611.
  ShowSelectionState(s);
}

void TStructureEditorForm::ShowSelectionState(const TSelection& Selection) {
  // FirstDone selects which half of the record is read. Highlighting, empty clicks, prompt and
  // status line all come from that half, so this has to run again after FirstDone changes for them
  // to agree.
  const bool first = !Selection.FirstDone;
  StructureWindow1->SetHighlightAtom(first ? Selection.IsAtomSelection : Selection.SecondAtomSelection);
  StructureWindow1->SetHighlightBond(first ? Selection.IsBondSelection : Selection.SecondBondSelection);
  StructureWindow1->SetHighlightBracket(first ? Selection.IsBracketSelection
                                              : Selection.SecondBracketSelection);
  StructureWindow1->SetEmptyNotify(first ? Selection.IsEmptySelection : Selection.SecondEmptySelection);
  const AnsiString& prompt = first ? Selection.CM3 : Selection.CM6;
  ShowCommandState(this, first ? Selection.CM1 : Selection.CM4, first ? Selection.CM2 : Selection.CM5, prompt,
                   first ? Selection.IsAtomSelection : Selection.SecondAtomSelection,
                   first ? Selection.IsBondSelection : Selection.SecondBondSelection,
                   first ? Selection.FirstButtonsEquivalent : Selection.SecondButtonsEquivalent);
  // By the VCL hint convention the text before the bar is the short pop-up hint and the text after
  // it the long one. The short part is empty here, so the prompt serves as the long hint only.
  StructureWindow1->SetHint("|" + prompt);
}

void TStructureEditorForm::EndTransientState() {
  if (FTestInstall) {
    StructureWindow1->Update();
    StructureWindow1->ClearHighlight();
    StructureWindow1->DrawCompass(FTestInstall);
    StructureWindow1->DeleteCompass();
    // Cleared only after DrawCompass has been given the flag.
    FTestInstall = false;
    // Command 611 goes back to its first pick, as the compass set for that pick is gone.
    if (FSelection[0].CommandNo == 611) ResetFirstPick();
  }
  // From here on the steps run whether or not a compass was showing.
  ComboGroup->SetVisible(false);
  KeyboardEnabled = true;
  BitOK->SetDefault(true);
}

void TStructureEditorForm::ResetFirstPick() {
  // Only the flag changes; the atom and bond numbers already in the record stay as they are.
  FSelection[0].FirstDone = false;
}
