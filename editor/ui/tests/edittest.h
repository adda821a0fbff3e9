#pragma once
// An editing canvas on a shown form, and a stand-in for the editor window's part of the pick
// protocol: arming a command copies its pick switches into the canvas, each pick is recorded in
// the selection, and the canvas's operation for the command runs once the picks are complete.

#include <gtest/gtest.h>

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
  TPoint AtomPoint(uint32_t a) {
    return {TSimpleMolecule::XRoundForDC(FMolecule->FAtom->RX(a)),
            TSimpleMolecule::YRoundForDC(FMolecule->FAtom->RY(a))};
  }
};

// What a command may pick at its clicks.
struct TPicks {
  bool Atom = false, Bond = false, Empty = false;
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
    }
    // The highlight goes before the operation: a move while the pick notifications are off.
    canvas->MouseMove({}, X, Y);
    Run();
    // The command stays armed; the continuous and compass commands keep their first pick.
    if (sel.CommandNo != 609 && sel.CommandNo != 611) {
      sel.FirstDone = false;
      Switches({sel.IsAtomSelection, sel.IsBondSelection, sel.IsEmptySelection});
    }
  }

  void Run() {
    const uint16_t c = sel.CommandNo;
    if (c >= 608 && c <= 611)
      canvas->MakeBond(sel, compass);
    else if (c == 613)
      canvas->DrawChain(sel);
    else if ((c >= 614 && c <= 631) || (c >= 690 && c <= 694 && c != 693) || (c >= 767 && c <= 771))
      canvas->NewAtom(sel);
    else
      canvas->NewBond(sel);
  }
};
