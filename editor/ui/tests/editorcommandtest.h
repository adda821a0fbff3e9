#pragma once
// A shown structure editor window for the tests of its commands: clicks on its canvas as a user
// gives them, the status lines, and the message boxes and beeps it raises.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/ui/implpomekinternal.h"
#include "editor/ui/runlabel.h"
#include "editor/ui/structed.h"
#include "editor/ui/tests/uitest.h"
#include "platform/gui/beep.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"

class EditorCommandTest : public testing::Test {
 public:
  void SetUp() override {
    form = new TStructureEditorForm(Application);
    form->Show();
    gui_test::ProcessEvents();
    SetBeepObserver([this] { beeps++; });
  }
  void TearDown() override {
    SetBeepObserver(nullptr);
    delete form;
  }

  TEditStructure* Canvas() { return form->StructureWindow1; }
  TEditedMolecule& Mol() { return *Canvas()->Molecule(); }
  uint32_t Atoms() { return Mol().FAtom->NAtoms(); }
  uint32_t Bonds() { return Mol().FBond->NBonds(); }
  TPoint At(uint32_t a) { return TProbeStructureWindow::AtomPointOf(*Canvas(), a); }
  TPoint Middle(uint32_t bond) {
    const TPoint p = At(Mol().FBond->AT(bond, 1)), q = At(Mol().FBond->AT(bond, 2));
    return {(p.X + q.X) / 2, (p.Y + q.Y) / 2};
  }
  // The pointer moves over the place, then the button is pressed and released there.
  void Click(TPoint p, TMouseButton b = mbLeft, TShiftState s = {}) {
    gui_test::MouseMove(Canvas(), p.X, p.Y, s);
    gui_test::MouseDown(Canvas(), p.X, p.Y, b, s);
    gui_test::MouseUp(Canvas(), p.X, p.Y, b, s);
    gui_test::ProcessEvents();
  }
  // A press that starts a drag and its release at the same place.
  void ClickDrag(TPoint p, TMouseButton b = mbLeft) {
    gui_test::OnNextMouseLoop([this, p, b] { gui_test::MouseUp(Canvas(), p.X, p.Y, b); });
    gui_test::MouseMove(Canvas(), p.X, p.Y);
    gui_test::MouseDown(Canvas(), p.X, p.Y, b);
    gui_test::ProcessEvents();
  }
  void Key(uint16_t key, TShiftState shift = {}) { gui_test::PressKey(Canvas(), key, shift); }
  static std::vector<AnsiString> Lines(const TRLabel* label) {
    std::vector<AnsiString> lines;
    for (int i = 0; i < label->RText()->Count(); i++) lines.push_back(label->RText()->Strings(i));
    return lines;
  }
  std::vector<AnsiString> CommandLines() { return Lines(form->RLCommand); }
  AnsiString MessageLine() {
    const std::vector<AnsiString> lines = Lines(form->RLMessage);
    return lines.empty() ? AnsiString() : lines[0];
  }
  // The texts of the message boxes shown since the start of the test.
  std::vector<AnsiString> Boxes() {
    std::vector<AnsiString> texts;
    for (const TMessageBoxRequest& r : boxes->Requests()) texts.push_back(r.Text);
    return texts;
  }

  TStructureEditorForm* form = nullptr;
  int beeps = 0;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter boxScope{boxes};
};
