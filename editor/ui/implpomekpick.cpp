// The picks of an armed command: the checks of the pick, the flip of the smaller side of a bond,
// and the canvas operation of the command.
#include "editor/ui/bracketsform.h"
#include "editor/ui/implpomekinternal.h"
#include "editor/ui/structed.h"
#include "platform/gui/beep.h"
#include "platform/gui/keys.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"

namespace {

// Turns mouse picks on the canvas into edits. StructureWindow1Selection stores each pick in
// FSelection[0]; a command that needs two picks waits with FirstDone set until the second arrives.
// The completed selection either flips the part beside a bond through FlipAtBond or goes to
// RunPickedCommand, which chooses the canvas operation by command number. Both push an undo step
// before they change the molecule.
bool In(int Command, int First, int Last) {
  return Command >= First && Command <= Last;
}

// The commands that take a group: a bond that divides the molecule, then a pick on one side.
bool IsGroupCommand(int Command) {
  return Command == 662 || Command == 666 || Command == 668 || Command == 674 || Command == 677 ||
         Command == 688;
}

// The list is only working space for RingBond, sized by the molecule; callers need just the
// answer, because a ring bond does not divide the molecule into two sides.
bool IsRingBond(const TSimpleMolecule& Mol, uint16_t Bond) {
  TListar list(Mol.ListarSize());
  uint16_t n = 0;
  return Mol.RingBond(Bond, list, n);
}

void ErrorBox(int32_t TextId) {
  MessageDlg(GetResString(TextId), mtError, {mbOK}, 0);
}

}  // namespace

// SelectedAtom and SelectedBond are indices from 1, with 0 for nothing hit.
void TStructureEditorForm::StructureWindow1Selection(TObject*, uint16_t Key, TShiftState Shift, int32_t X,
                                                     int32_t Y, uint16_t SelectedAtom,
                                                     uint16_t SelectedBond) {
  if (FEditType == etNone) return;
  TSelection& s = FSelection[0];
  TEditedMolecule& mol = *StructureWindow1->Molecule();
  const int c = s.CommandNo;
  const bool shiftDown = Shift.Contains(ssShift), ctrlDown = Shift.Contains(ssCtrl);
  // Every pick without the left button counts as button 2.
  const uint8_t button = Shift.Contains(ssLeft) ? 1 : 2;
  // The compass points are there to draw to, not to be changed.
  if (button == 2 && FTestInstall && SelectedAtom != 0 &&
      SelectedAtom > static_cast<int64_t>(mol.FAtom->NAtoms()) - mol.FIOPT15) {
    // The compass points are the last FIOPT15 atoms: with 20 atoms and 8 points, a right click on
    // atoms 13 to 20 is refused. The signed 64-bit subtraction keeps the limit from wrapping when
    // there are fewer atoms than points.
    Beep();
    return;
  }
  const bool flipElsewhere = mol.FIOPT9;
  if (!s.FirstDone) {
    s.CHA1 = SelectedAtom;
    s.CHB1 = SelectedBond;
    s.CHC1 = Key;
    s.CurPos1 = {X, Y};
    s.IsS1 = shiftDown;
    s.IsC1 = ctrlDown;
    s.MouseButton1 = button;
    if (s.SecondRequired) {
      // A refused bond leaves FirstDone false, so the next click is again taken as the first pick.
      if (IsGroupCommand(c) && s.CHB1 != 0 && IsRingBond(mol, s.CHB1)) {
        ErrorBox(2520);
        ShowSelectionState(s);
        return;
      }
      s.FirstDone = true;
      ShowSelectionState(s);
      if (c == 611 && s.CHA1 != 0) StructureWindow1->SetCompass(FTestInstall, s.CHA1);
      return;
    }
    // Command 669 always flips. The others flip only when FIOPT9 is on and a bond was hit: a pick
    // on bond 4 with command 620 flips at bond 4 instead of placing an atom, while commands 632 to
    // 644 flip with the right button and change the bond with the left.
    bool flip = c == 669;
    if (!flip && flipElsewhere && s.CHB1 != 0) {
      flip = (In(c, 601, 607) && (s.CHA2 != 0 || button == 2)) || c == 611 || In(c, 614, 631) ||
             (In(c, 632, 644) && button == 2) || In(c, 647, 649) || (c == 645 && button == 2) ||
             (In(c, 647, 653) && button == 2);
      if (c == 601 && s.CHA2 != 0 && s.CHB2 != 0) flip = false;
    }
    if (flip) {
      FlipAtBond(s.CHB1);
      return;
    }
    RunPickedCommand(s);
    return;
  }
  s.CHA2 = SelectedAtom;
  s.CHB2 = SelectedBond;
  s.CurPos2 = {X, Y};
  s.IsS2 = shiftDown;
  s.IsC2 = ctrlDown;
  s.MouseButton2 = button;
  if (IsGroupCommand(c)) {
    // The dividing bond itself cannot tell which side is meant.
    if (s.CHB2 != 0 && s.CHB2 == s.CHB1) {
      ErrorBox(2518);
      ShowSelectionState(s);
      return;
    }
    // A picked bond is represented by its first atom; 0 means that empty space was hit.
    const uint16_t picked = s.CHA2 != 0 ? s.CHA2 : (s.CHB2 != 0 ? mol.FBond->AT(s.CHB2, 1) : 0);
    const uint16_t a1 = mol.FBond->AT(s.CHB1, 1), a2 = mol.FBond->AT(s.CHB1, 2);
    TListar fragment(mol.ListarSize());
    uint16_t n = 0;
    bool test = false;
    // Collects everything connected to the picked atom, with no atom excluded. If neither end of
    // the dividing bond is in that list, the pick lies in another, separate part of the drawing
    // and is refused.
    if (picked != 0) mol.MakeFragment(n, fragment, picked, 0, test);
    bool same = false;
    for (uint32_t k = 1; k <= n; k++)
      if (fragment.Data(k) == a1 || fragment.Data(k) == a2) same = true;
    if (!same) {
      ErrorBox(2519);
      ShowSelectionState(s);
      return;
    }
    // The group is built into s.ListA, which reaches the canvas operation with the selection.
    uint16_t toAtom = 0, toBond = 0;
    mol.MakeGroup(n, toAtom, toBond, *s.ListA, s.CHB1, picked);
  }
  if (c == 611 && s.CHB2 != 0) {
    // A bond picked while drawing with the compass flips, and the compass follows its centre.
    if (IsRingBond(mol, s.CHB2)) {
      ErrorBox(2520);
      return;
    }
    const uint16_t centre = s.CHA1;
    const bool valid = centre != 0 && centre <= mol.FAtom->NAtoms();
    // The centre's position is noted before the flip so that the compass can be moved by the
    // difference: a centre going from (3, 1) to (3, -1) moves each compass point by -2 in y.
    const float x0 = valid ? mol.FAtom->RX(centre) : 0, y0 = valid ? mol.FAtom->RY(centre) : 0;
    FlipAtBond(s.CHB2);
    if (valid && FTestInstall) {
      const float dx = mol.FAtom->RX(centre) - x0, dy = mol.FAtom->RY(centre) - y0;
      const uint32_t na = mol.FAtom->NAtoms();
      if (dx != 0 || dy != 0)
        for (uint32_t a = na - mol.FIOPT15 + 1; a <= na; a++) {
          mol.FAtom->SetRX(a, mol.FAtom->RX(a) + dx);
          mol.FAtom->SetRY(a, mol.FAtom->RY(a) + dy);
        }
    }
    StructureWindow1->Invalidate();
    return;
  }
  RunPickedCommand(s);
  // These three commands keep FirstDone set, so the next click counts as another second pick. The
  // others go back to waiting for a first pick.
  if (c != 609 && c != 611 && c != 658) {
    s.FirstDone = false;
    ShowSelectionState(s);
  }
}

// Gives false for a bond number out of range or a ring bond. Both checks come before PushUndo, so
// a refused flip leaves no undo step.
bool TStructureEditorForm::FlipAtBond(uint16_t Bond) {
  TEditedMolecule& mol = *StructureWindow1->Molecule();
  if (Bond == 0 || Bond > mol.FBond->NBonds()) return false;
  if (IsRingBond(mol, Bond)) {
    ErrorBox(2520);
    return false;
  }
  PushUndo();
  TListar side(mol.ListarSize());
  uint16_t n = 0;
  bool test = false;
  // Collects the atoms on the side of the bond's first atom, without crossing to its second;
  // FlipSmall then works from that side and its size n.
  mol.MakeFragment(n, side, mol.FBond->AT(Bond, 1), mol.FBond->AT(Bond, 2), test);
  StructureWindow1->FlipSmall(side, Bond, n);
  StructureWindow1->SetIsModified(true);
  StructureWindow1->Invalidate();
  return true;
}

// Undo is pushed and the highlight cleared before the number is looked at, so a command that
// matches no branch still adds an undo step.
void TStructureEditorForm::RunPickedCommand(TSelection& Selection) {
  if (FEditType == etNone) return;
  // Reads the keyboard as it is now, not the Shift state stored with the pick; only the charge and
  // isotope commands use it.
  const bool ctrlOrShift = GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0;
  PushUndo();
  StructureWindow1->ClearHighlight();
  TEditStructure& canvas = *StructureWindow1;
  const int c = Selection.CommandNo;
  if (In(c, 601, 607) || c == 625 || c == 798 || c == 799) {
    canvas.Template(Selection);
  } else if (In(c, 608, 611)) {
    canvas.MakeBond(Selection, FTestInstall);
  } else if (c == 612) {
    canvas.MakePoli(Selection);
  } else if (c == 613) {
    canvas.DrawChain(Selection);
  } else if (In(c, 614, 624) || In(c, 626, 631) || In(c, 690, 692) || c == 694 || c == 767 || c == 768 ||
             c == 770 || c == 771) {
    canvas.NewAtom(Selection);
  } else if (In(c, 632, 644) || In(c, 650, 652) || c == 693) {
    canvas.NewBond(Selection);
  } else if (c == 645) {
    canvas.DetermineRS(Selection.CHA1, Selection.MouseButton1);
  } else if (c == 646) {
    canvas.DetermineZE(Selection.CHB1, Selection.MouseButton1);
  } else if (In(c, 647, 649)) {
    canvas.NewStereo(Selection);
  } else if (In(c, 654, 658)) {
    canvas.Resize(Selection);
  } else if (In(c, 660, 663)) {
    canvas.IconMove(Selection);
  } else if (In(c, 664, 668)) {
    canvas.Rotate(Selection);
  } else if (c == 670) {
    canvas.ZROT(Selection);
  } else if (c == 671) {
    // Clear Z: the drawing back into the plane.
    TAtomArray& atoms = *canvas.Molecule()->FAtom;
    for (uint32_t a = 1; a <= atoms.NAtoms(); a++) atoms.SetRZ(a, 0);
    canvas.SetIsModified(true);
    canvas.Invalidate();
  } else if (In(c, 672, 674)) {
    canvas.Mirror(Selection);
  } else if (In(c, 675, 679)) {
    canvas.IconDelete(Selection);
  } else if (In(c, 680, 685)) {
    // Commands 680 to 685 become operations 1 to 6; command 769 adds operation 7 below.
    canvas.ChangeChargeIsotop(Selection.CHA1, static_cast<uint16_t>(c - 679), Selection.TransferNumber,
                              ctrlOrShift);
  } else if (c == 769) {
    canvas.ChangeChargeIsotop(Selection.CHA1, 7, Selection.TransferNumber, ctrlOrShift);
  } else if (c == 687 || c == 688) {
    canvas.CleanAll(Selection);
    // Both commands clean the drawing, but only 687 also fits it; 688 works on a picked group.
    if (c == 687) FitDrawing();
  } else if (c == 695) {
    canvas.reflectCycles(Selection);
  } else if (c == 773) {
    canvas.AddBrackets(Selection);
    // MaxIndex is read after AddBrackets, so it takes the new entry into account.
    BracketsSettingsWindow->SafeChangeAndFill(static_cast<int32_t>(canvas.Molecule()->FBrackets->MaxIndex()));
    canvas.Invalidate();
  } else if (c == 774) {
    // CHC1 is the Key value that came with the pick, here used to choose the bracket.
    BracketsSettingsWindow->SetCurrentBracket(Selection.CHC1);
  } else if (c == 775) {
    canvas.DeleteBrackets(Selection);
  }
}
