#pragma once
// An editing canvas on a shown form, and a stand-in for the editor window's part of the pick
// protocol: arming a command copies its pick switches into the canvas, each pick is recorded in
// the selection, and the canvas's operation for the command runs once the picks are complete.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor/ui/structed.h"
#include "molecule/tests/molbuilder.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/mouseloop.h"
#include "platform/gui/testing/harness.h"

class TProbeEditStructure : public TEditStructure {
 public:
  using TEditStructure::TEditStructure;
  TEditedMolecule& Mol() { return *FMolecule; }
  const TFeedback& Shown() const { return Feedback(); }
  TPoint AtomPoint(uint32_t a) {
    return {TSimpleMolecule::XRoundForDC(FMolecule->FAtom->RX(a)),
            TSimpleMolecule::YRoundForDC(FMolecule->FAtom->RY(a))};
  }
};

// What a command may pick at its clicks.
struct TPicks {
  bool Atom = false, Bond = false, Empty = false, Bracket = false;
};

class EditCanvasTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(100, 100, 440, 340);
    canvas = new TProbeEditStructure(form);
    canvas->SetParent(form);
    canvas->SetBounds(10, 10, 400, 300);
    canvas->SetShowPopupMenu(false);
    canvas->OnSelection = [this](TObject*, uint16_t Key, TShiftState Shift, int32_t X, int32_t Y,
                                 uint16_t Atom, uint16_t Bond) { Pick(Key, Shift, X, Y, Atom, Bond); };
    canvas->FCommandChange = [this](const AnsiString& text) {
      messages.push_back(text);
      AnsiString before = line;
      line = text;
      return before;
    };
    form->Show();
    gui_test::ProcessEvents();
  }
  void TearDown() override {
    EXPECT_EQ(PendingMouseLoopHooks(), 0) << "a scripted drag was not taken";
    delete form;
  }

  TEditedMolecule& Mol() { return canvas->Mol(); }
  uint32_t Atoms() { return Mol().FAtom->NAtoms(); }
  uint32_t Bonds() { return Mol().FBond->NBonds(); }
  TPoint At(uint32_t a) { return canvas->AtomPoint(a); }
  TPoint Middle(uint32_t bond) {
    const TPoint p = At(Mol().FBond->AT(bond, 1)), q = At(Mol().FBond->AT(bond, 2));
    return {(p.X + q.X) / 2, (p.Y + q.Y) / 2};
  }
  float Distance(uint32_t a1, uint32_t a2) {
    return std::hypot(Mol().FAtom->RX(a1) - Mol().FAtom->RX(a2), Mol().FAtom->RY(a1) - Mol().FAtom->RY(a2));
  }

  // Arms a command as the editor window does.
  void Arm(uint16_t Command, uint16_t Transfer, TPicks First, TPicks Second = {},
           bool SecondRequired = false) {
    sel.CommandNo = Command;
    sel.TransferNumber = Transfer;
    sel.CHA1 = sel.CHB1 = sel.CHA2 = sel.CHB2 = sel.CHC1 = sel.CHC2 = 0;
    sel.IsAtomSelection = First.Atom;
    sel.IsBondSelection = First.Bond;
    sel.IsEmptySelection = First.Empty;
    sel.IsBracketSelection = First.Bracket;
    sel.SecondAtomSelection = Second.Atom;
    sel.SecondBondSelection = Second.Bond;
    sel.SecondEmptySelection = Second.Empty;
    sel.SecondRequired = SecondRequired;
    sel.FirstDone = false;
    Switches(First);
    if (Command == 611) {
      // The compass command starts around the only atom, or a new one in the middle.
      if (Atoms() == 0) Mol().AddAtom(6, 0, canvas->ClientWidth() / 2.0f, canvas->ClientHeight() / 2.0f);
      if (Atoms() == 1) {
        sel.CHA1 = 1;
        canvas->SetCompass(compass, sel.CHA1);
        sel.FirstDone = true;
        Switches(Second);
      }
    }
  }

  // The editor takes the compass off the canvas when the user arms another command.
  void EndCompass() {
    if (!compass) return;
    bool shown = false;
    canvas->DrawCompass(shown);
    canvas->DeleteCompass();
    compass = false;
  }

  // Input as a user gives it: the pointer moves over the place, then presses there.
  void Press(TPoint p, TMouseButton b = mbLeft, TShiftState s = {}) {
    gui_test::MouseMove(canvas, p.X, p.Y, s);
    gui_test::MouseDown(canvas, p.X, p.Y, b, s);
  }
  // A click of a command that does not follow the mouse.
  void Click(TPoint p, TMouseButton b = mbLeft, TShiftState s = {}) {
    Press(p, b, s);
    gui_test::MouseUp(canvas, p.X, p.Y, b, s);
    gui_test::ProcessEvents();
  }
  // A press, moves through the points and the release at the last one (at the press without any).
  void Drag(TPoint from, std::vector<TPoint> path, TMouseButton b = mbLeft, TShiftState s = {}) {
    const TPoint to = path.empty() ? from : path.back();
    gui_test::OnNextMouseLoop([this, path, to, b, s] {
      for (TPoint p : path) gui_test::MouseMove(canvas, p.X, p.Y, s);
      gui_test::MouseUp(canvas, to.X, to.Y, b, s);
    });
    Press(from, b, s);
    EXPECT_EQ(PendingMouseLoopHooks(), 0) << "the press started no drag";
    gui_test::ProcessEvents();
  }

  // A press, then the moves of the path, Watch(k) running once the canvas has taken move k, and the
  // release at the last point.
  void DragWatching(TPoint from, std::vector<TPoint> path, const std::function<void(size_t)>& Watch,
                    TMouseButton b = mbLeft, TShiftState s = {}) {
    for (size_t k = 0; k <= path.size(); k++)
      gui_test::OnNextMouseLoop([this, k, path, from, b, s, Watch] {
        if (k > 0) Watch(k - 1);
        const TPoint p = k < path.size() ? path[k] : (path.empty() ? from : path.back());
        if (k < path.size())
          gui_test::MouseMove(canvas, p.X, p.Y, s);
        else
          gui_test::MouseUp(canvas, p.X, p.Y, b, s);
      });
    Press(from, b, s);
    EXPECT_EQ(PendingMouseLoopHooks(), 0) << "the press started no drag";
    gui_test::ProcessEvents();
  }

  TProbeEditStructure* canvas = nullptr;
  TForm* form = nullptr;
  TSelection sel;
  bool compass = false;  // the editor's flag of a compass on the canvas
  AnsiString line;       // the message line
  std::vector<AnsiString> messages;

 private:
  void Switches(TPicks p) {
    canvas->SetHighlightAtom(p.Atom);
    canvas->SetHighlightBond(p.Bond);
    canvas->SetEmptyNotify(p.Empty);
    canvas->SetHighlightBracket(p.Bracket);
  }

  void Pick(uint16_t Key, TShiftState Shift, int32_t X, int32_t Y, uint16_t Atom, uint16_t Bond) {
    const uint8_t button = Shift.Contains(ssLeft) ? 1 : 2;
    if (!sel.FirstDone) {
      sel.CHA1 = Atom;
      sel.CHB1 = Bond;
      sel.CHC1 = Key;
      sel.CurPos1 = {X, Y};
      sel.IsS1 = Shift.Contains(ssShift);
      sel.IsC1 = Shift.Contains(ssCtrl);
      sel.MouseButton1 = button;
      if (sel.SecondRequired) {
        sel.FirstDone = true;
        Switches({sel.SecondAtomSelection, sel.SecondBondSelection, sel.SecondEmptySelection});
        if (sel.CommandNo == 611 && Atom != 0) canvas->SetCompass(compass, sel.CHA1);
        return;
      }
    } else {
      sel.CHA2 = Atom;
      sel.CHB2 = Bond;
      sel.CurPos2 = {X, Y};
      sel.IsS2 = Shift.Contains(ssShift);
      sel.IsC2 = Shift.Contains(ssCtrl);
      sel.MouseButton2 = button;
      CollectGroup();
    }
    // The highlight goes before the operation: a move while the pick notifications are off.
    canvas->MouseMove({}, X, Y);
    Run();
    // The command stays armed; the continuous, compass and like-bond commands keep their first pick.
    if (sel.CommandNo != 609 && sel.CommandNo != 611 && sel.CommandNo != 658) {
      sel.FirstDone = false;
      Switches({sel.IsAtomSelection, sel.IsBondSelection, sel.IsEmptySelection});
    }
  }

  // The group commands take the side of the first click's bond that holds the second click.
  void CollectGroup() {
    const uint16_t c = sel.CommandNo;
    if (c != 662 && c != 666 && c != 668 && c != 677 && c != 688 && c != 674) return;
    uint16_t inside = sel.CHA2;
    if (inside == 0 && sel.CHB2 != 0) inside = Mol().FBond->AT(sel.CHB2, 1);
    uint16_t n = 0, hangs = 0, bond = 0;
    for (uint32_t k = 1; k <= sel.ListA->MaxIndex(); k++) sel.ListA->PutData(k, 0);
    Mol().MakeGroup(n, hangs, bond, *sel.ListA, sel.CHB1, inside);
    sel.CHA1 = hangs;
  }

  void Run() {
    const uint16_t c = sel.CommandNo;
    const bool ctrlOrShift = sel.IsC1 || sel.IsS1;
    if (c >= 608 && c <= 611) {
      canvas->MakeBond(sel, compass);
    } else if (c == 613) {
      canvas->DrawChain(sel);
    } else if ((c >= 614 && c <= 631 && c != 625) || (c >= 690 && c <= 694 && c != 693) ||
               (c >= 767 && c <= 771 && c != 769)) {
      canvas->NewAtom(sel);
    } else if (c == 612) {
      canvas->MakePoli(sel);
    } else if ((c >= 601 && c <= 607) || c == 625 || c == 798 || c == 799) {
      canvas->Template(sel);
    } else if (c >= 654 && c <= 658) {
      canvas->Resize(sel);
    } else if (c >= 660 && c <= 663) {
      canvas->IconMove(sel);
    } else if (c >= 664 && c <= 668) {
      canvas->Rotate(sel);
    } else if (c == 669) {
      // The window hands over the first atom's side of the bond.
      TListar side(Mol().ListarSize());
      uint16_t n = 0;
      Mol().RingBond(sel.CHB1, side, n);
      canvas->FlipSmall(side, sel.CHB1, n);
    } else if (c == 670) {
      canvas->ZROT(sel);
    } else if (c >= 672 && c <= 674) {
      canvas->Mirror(sel);
    } else if (c >= 675 && c <= 678) {
      canvas->IconDelete(sel);
    } else if (c >= 680 && c <= 685) {
      canvas->ChangeChargeIsotop(sel.CHA1, c - 679, sel.TransferNumber, ctrlOrShift);
    } else if (c == 769 || c == 803) {
      canvas->ChangeChargeIsotop(sel.CHA1, c == 769 ? 7 : 8, sel.TransferNumber, ctrlOrShift);
    } else if (c == 645) {
      canvas->DetermineRS(sel.CHA1, sel.MouseButton1);
    } else if (c == 646) {
      canvas->DetermineZE(sel.CHB1, sel.MouseButton1);
    } else if (c >= 647 && c <= 649) {
      canvas->NewStereo(sel);
    } else if (c == 687 || c == 688) {
      canvas->CleanAll(sel);
    } else if (c == 695) {
      canvas->reflectCycles(sel);
    } else if (c == 773) {
      canvas->AddBrackets(sel);
    } else if (c == 775) {
      canvas->DeleteBrackets(sel);
    } else {
      canvas->NewBond(sel);
    }
  }
};
