// Picks on the editor's canvas: an armed command runs through the window, refused picks change
// nothing and say why, flips of the smaller side, and the undo stack with its one-step redo.
#include "editor/ui/tests/editorcommandtest.h"
#include "platform/rtl/strtable.h"

namespace {

// Propane drawn in the canvas's pixels, with a separate methane.
void PropaneAndMethane(TEditedMolecule& m) {
  // Atom 4 has no bond. It serves as the other fragment for the group commands and as the
  // unconnected atom that command 679 deletes.
  Fill(m, {{6, 4, 150, 200}, {6, 4, 180, 220}, {6, 4, 210, 200}, {6, 4, 400, 300}}, {{1, 2}, {2, 3}});
}

// Methylcyclohexane: a ring of six with the methyl at atom 7.
void Methylcyclohexane(TEditedMolecule& m) {
  // Bonds 1 to 6 close the ring and bond 7 holds the methyl, so Middle(1) and Middle(2) pick ring
  // bonds and Middle(7) the one that can be split off.
  Fill(m,
       {{6, 4, 200, 150},
        {6, 4, 226, 165},
        {6, 4, 226, 195},
        {6, 4, 200, 210},
        {6, 4, 174, 195},
        {6, 4, 174, 165},
        {6, 4, 200, 120}},
       {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {1, 7}});
}

// The x values in atom order serve as a short fingerprint of the canvas. This is enough where
// every pick has its own x.
std::vector<float> Xs(const TEditedMolecule& m) {
  std::vector<float> xs;
  for (uint32_t a = 1; a <= m.FAtom->NAtoms(); a++) xs.push_back(m.FAtom->RX(a));
  return xs;
}

TEST_F(EditorCommandTest, AClickWithCarbonArmedAddsACarbonThroughTheWindow) {
  // No command is executed first, so this also shows that the form starts with carbon armed.
  Click({200, 200});
  ASSERT_EQ(Atoms(), 1u);
  EXPECT_EQ(Mol().FAtom->NA(1), 6);
  EXPECT_TRUE(Canvas()->IsModified());
  EXPECT_EQ(form->UndoCount(), 1);
  EXPECT_TRUE(form->IsCommandEnabled(809));
  // Carbon needs a single pick, so nothing may be left waiting for a second one.
  EXPECT_FALSE(form->Selection().FirstDone);
}

TEST_F(EditorCommandTest, UndoRestoresTheStateBeforeTheLastPickAndRedoTheStateAfterIt) {
  // The picks lie at x 100, 160 and 220, far enough apart to give three separate atoms.
  for (int k = 0; k < 3; k++) Click({100 + 60 * k, 200});
  ASSERT_EQ(Atoms(), 3u);
  const std::vector<float> after = Xs(Mol());
  form->ExecuteCommand(809, "", nullptr, 0, 0, "");
  EXPECT_EQ(Xs(Mol()), (std::vector<float>{after[0], after[1]}));
  // Three picks stored three states and the undo used one.
  EXPECT_EQ(form->UndoCount(), 2);
  EXPECT_TRUE(form->IsCommandEnabled(835));
  form->ExecuteCommand(835, "", nullptr, 0, 0, "");
  EXPECT_EQ(Xs(Mol()), after);
  EXPECT_FALSE(form->RedoPossible()) << "one step of redo";
  // An undo after the redo returns to the state before the third pick, not to an older one.
  form->ExecuteCommand(809, "", nullptr, 0, 0, "");
  EXPECT_EQ(Xs(Mol()), (std::vector<float>{after[0], after[1]}));
  // A new pick after an undo ends the redo.
  Click({300, 300});
  EXPECT_FALSE(form->RedoPossible());
  EXPECT_FALSE(form->IsCommandEnabled(835));
  // Two atoms were left by the undo and the new pick adds one.
  EXPECT_EQ(Atoms(), 3u);
}

TEST_F(EditorCommandTest, UndoStackKeepsTwentyStates) {
  // Neighbouring picks are 20 apart in x and 10 in y, so none lands on an earlier atom; the
  // assertion on 22 atoms confirms it.
  for (int k = 0; k < 22; k++) Click({30 + 20 * k, 100 + 10 * (k % 2)});
  ASSERT_EQ(Atoms(), 22u);
  EXPECT_EQ(form->UndoCount(), TStructureEditorForm::UndoDepth);
  // Five more undos than the stack holds: the surplus ones must change nothing and must not take
  // the count below zero.
  for (int k = 0; k < 25; k++) form->ExecuteCommand(809, "", nullptr, 0, 0, "");
  EXPECT_EQ(form->UndoCount(), 0);
  EXPECT_EQ(Atoms(), 2u) << "twenty picks undone, the two oldest kept";
  EXPECT_FALSE(form->IsCommandEnabled(809));
}

TEST_F(EditorCommandTest, ImmediateCommandsAreNotRecordedButEndTheRedo) {
  // Filling the molecule directly stores no undo state, so the pick that follows is the first one
  // recorded.
  PropaneAndMethane(Mol());
  Click({300, 100});
  // Opens a redo, which the first command of the loop must end. For the commands after it, the
  // same check shows that the redo does not come back.
  form->ExecuteCommand(809, "", nullptr, 0, 0, "");
  ASSERT_TRUE(form->RedoPossible());
  const int depth = form->UndoCount();
  for (int16_t command : {653, 659, 689}) {
    form->ExecuteCommand(command, "", nullptr, 0, 0, "");
    EXPECT_EQ(form->UndoCount(), depth) << command;
    EXPECT_FALSE(form->RedoPossible()) << command;
  }
  form->ExecuteCommand(679, "", nullptr, 0, 0, "");
  EXPECT_EQ(form->UndoCount(), depth);
  // The methane is gone and propane's three atoms remain. The second run finds nothing to delete
  // and must say so.
  EXPECT_EQ(Atoms(), 3u);
  EXPECT_EQ(MessageLine(), "It was deleted 1 atom(s)");
  form->ExecuteCommand(679, "", nullptr, 0, 0, "");
  EXPECT_EQ(MessageLine(), "Unconnected atoms are absent");
}

TEST_F(EditorCommandTest, ClearZPutsEveryAtomIntoThePlaneAndIsUndoneLikeAnyPick) {
  PropaneAndMethane(Mol());
  // Each atom gets its own height, 5, 10, 15 and 20, so the undo has to bring back every single
  // value and not just some depth.
  for (uint32_t a = 1; a <= Atoms(); a++) Mol().FAtom->SetRZ(a, 5.0f * static_cast<float>(a));
  form->ExecuteCommand(671, "Rotate: ", nullptr, 0, 0, "Clear Z");
  // Executing the command only arms it; the pick on an empty spot carries it out and stores the
  // undo state.
  Click({450, 100});
  for (uint32_t a = 1; a <= Atoms(); a++) EXPECT_EQ(Mol().FAtom->RZ(a), 0) << a;
  EXPECT_TRUE(Canvas()->IsModified());
  form->ExecuteCommand(809, "", nullptr, 0, 0, "");
  for (uint32_t a = 1; a <= Atoms(); a++) EXPECT_EQ(Mol().FAtom->RZ(a), 5.0f * static_cast<float>(a)) << a;
}

TEST_F(EditorCommandTest, RightClickOnACompassPointOnlyBeeps) {
  Mol().FIOPT9 = false;
  form->ExecuteCommand(611, "Draw: ", nullptr, 0, 0, "Compass");
  ASSERT_TRUE(form->CompassInstalled());
  const uint32_t before = Atoms();
  // The last atom is a compass point, since the compass was put on an otherwise empty canvas.
  Click(At(Atoms()), mbRight);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(Atoms(), before);
  EXPECT_EQ(form->UndoCount(), 0);
}

TEST_F(EditorCommandTest, GroupCommandsRefuseTheFirstBondARingBondAndAnotherFragment) {
  PropaneAndMethane(Mol());
  form->ExecuteCommand(662, "Move: ", nullptr, 0, 0, "Group");
  Click(Middle(1));
  ASSERT_TRUE(form->Selection().FirstDone);
  // The first pick is bond 1. Picking it again and then picking an atom of the methane are refused
  // for different reasons, and the two messages must come in that order.
  Click(Middle(1));
  Click(At(4));
  EXPECT_EQ(Boxes(), (std::vector<AnsiString>{GetResString(2518), GetResString(2519)}));
  EXPECT_TRUE(form->Selection().FirstDone) << "a refused second pick leaves the first";
  EXPECT_EQ(form->UndoCount(), 0);

  Methylcyclohexane(Mol());
  form->ExecuteCommand(666, "Rotate: ", nullptr, 0, 0, "Group");
  Click(Middle(2));
  // The list still holds the two earlier messages, so only the last is compared.
  EXPECT_EQ(Boxes().back(), "One can not define cyclic bond in the case");
  EXPECT_FALSE(form->Selection().FirstDone);
  EXPECT_EQ(MessageLine(), GetResString(2528));
}

TEST_F(EditorCommandTest, CarbonOnABondFlipsTheSmallerSideWithFlipElsewhere) {
  Methylcyclohexane(Mol());
  // The bond to the methyl was vertical at x 200. Moved off that line, the atom would show a
  // changed x if the flip moved it.
  Mol().FAtom->SetRX(7, 215);  // the methyl leans right of the bond to the ring
  Mol().FIOPT9 = true;
  form->ExecuteCommand(614, "Atoms: ", nullptr, 0, 0, "C");
  Click(Middle(7));
  EXPECT_EQ(Atoms(), 7u) << "no atom added";
  EXPECT_EQ(Mol().FAtom->RX(7), 215) << "the methyl lies on the bond";
  // The flip counts as a pick and stores a state even though the methyl keeps its place.
  EXPECT_EQ(form->UndoCount(), 1);
  EXPECT_TRUE(Canvas()->IsModified());
  // Bond 1 belongs to the ring, so there is no smaller side to flip: a message appears and no
  // state is stored.
  Click(Middle(1));
  EXPECT_EQ(Boxes(), (std::vector<AnsiString>{GetResString(2520)}));
  EXPECT_EQ(form->UndoCount(), 1);
}

TEST_F(EditorCommandTest, ContinuousDrawingKeepsTakingSecondPicks) {
  form->ExecuteCommand(609, "Draw: ", nullptr, 0, 0, "Continuous");
  Click({100, 200});
  for (int k = 1; k <= 3; k++) {
    // The points zigzag through (140, 220), (180, 200) and (220, 220). Each pick ends one bond and
    // begins the next, so FirstDone stays set and three bonds need only four atoms.
    Click({100 + 40 * k, 200 + 20 * (k % 2)});
    EXPECT_EQ(Bonds(), static_cast<uint32_t>(k));
    EXPECT_TRUE(form->Selection().FirstDone);
  }
  EXPECT_EQ(Atoms(), 4u);
}

TEST_F(EditorCommandTest, CancellingTheAbbreviationDialogKeepsTheCommandArmedBefore) {
  form->ExecuteCommand(632, "Bonds: ", nullptr, 0, 0, "Single");
  // Must be registered before the command runs, because the dialog is modal and the command
  // returns only after it closes.
  gui_test::OnNextModal([](TForm* dialog) { dialog->SetModalResult(mrCancel); });
  form->ExecuteCommand(768, "Special: ", nullptr, 0, 0, "Any substituent");
  EXPECT_EQ(form->Selection().CommandNo, 632);
  EXPECT_EQ(CommandLines(), (std::vector<AnsiString>{"Bonds: ", "Single"}));
  EXPECT_EQ(MessageLine(), GetResString(2525));
  EXPECT_EQ(form->SelectionCount(), 2);
}

}  // namespace
