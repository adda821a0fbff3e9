// The editor's keys: the keyboard table, the buttons' shortcuts, the record field's page keys, the
// fast templates, and a whole drawing made with keys and clicks as a new user makes it, judged by
// RDKit and Open Babel.
#include <filesystem>

#include "core/virtarray.h"
#include "editor/fasttemplates.h"
#include "editor/ui/tests/editorcommandtest.h"
#include "editor/ui/tests/filetest.h"
#include "editor/ui/tests/structurejudge.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/keys.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strtable.h"

namespace {

TEST_F(EditorCommandTest, KeyboardTableReadsEveryRowOfTheStringTable) {
  const std::vector<TAccelRow>& rows = form->AccelTable();
  ASSERT_EQ(rows.size(), 29u);
  // A row holds the key, whether Ctrl and Shift are needed, a number and the command. The digit 0
  // carries the number 10, since a single key cannot spell it.
  EXPECT_EQ(rows[0], (TAccelRow{'0', true, false, 10, 612}));
  EXPECT_EQ(rows[3], (TAccelRow{'3', true, false, 3, 612}));
  EXPECT_EQ(rows[12], (TAccelRow{'2', false, true, 2, 685}));
  EXPECT_EQ(rows[18], (TAccelRow{'B', false, false, 5, 624}));
  EXPECT_EQ(rows[25], (TAccelRow{VK_ADD, false, false, 0, 680}));
  EXPECT_EQ(rows[28], (TAccelRow{VK_OEM_MINUS, false, false, 0, 681}));
}

TEST_F(EditorCommandTest, CtrlDigitsArmRingsAndShiftDigitsArmValences) {
  // The key finds its row by digit and modifier together: Ctrl with 3 is command 612 with size 3,
  // while Shift with 2 is command 685 with valence 2.
  Key('3', {ssCtrl});
  EXPECT_EQ(form->Selection().CommandNo, 612);
  EXPECT_EQ(form->Selection().TransferNumber, 3);
  EXPECT_EQ(CommandLines(), (std::vector<AnsiString>{"Cycle size: ", "3"}));
  Key('0', {ssCtrl});
  EXPECT_EQ(form->Selection().TransferNumber, 10);
  Key('2', {ssShift});
  EXPECT_EQ(form->Selection().CommandNo, 685);
  EXPECT_EQ(form->Selection().TransferNumber, 2);
  // The text is the first enabled control's of the command in the window's order: its menu item.
  EXPECT_EQ(CommandLines(), (std::vector<AnsiString>{"Valence...: ", "2"}));
}

TEST_F(EditorCommandTest, BArmsBoronThroughThePeriodicTableCommandEveryTime) {
  // The row of B names command 624, but what ends up armed is 626 with atomic number 5. The second
  // round would fail if the first had altered the row while translating it.
  for (int k = 0; k < 2; k++) {
    Key('B');
    EXPECT_EQ(form->Selection().CommandNo, 626);
    EXPECT_EQ(form->Selection().TransferNumber, 5);
    EXPECT_EQ(CommandLines(), (std::vector<AnsiString>{"Atom: ", "B"}));
  }
  EXPECT_EQ(form->AccelTable()[18].M, 624) << "the table stays as read";
}

TEST_F(EditorCommandTest, PlusAndMinusKeysChangeACharge) {
  Fill(Mol(), {{6, 4, 200, 200}}, {});
  // The molecule was filled without a command, so the enabled states are refreshed by hand before
  // the keys are used.
  form->UpdateCommandStates();
  struct Step {
    uint16_t Key;
    int Charge;
  };
  // The steps build on each other, so their order matters: the charge goes 0, 1, 0, -1, 0. Both
  // the keypad keys and the main plus and minus keys are covered.
  for (const Step& step :
       {Step{VK_ADD, 1}, Step{VK_SUBTRACT, 0}, Step{VK_OEM_MINUS, -1}, Step{VK_OEM_PLUS, 0}}) {
    Key(step.Key);
    Click(At(1));
    EXPECT_EQ(Mol().FAtom->NC(1), step.Charge) << "key " << step.Key;
  }
}

// A fast template stored beside the program while the test runs.
class FastTemplateFile {
 public:
  // Removes the file on the way in, so a leftover cannot change what C does, and on the way out,
  // even when an ASSERT ends the test early.
  FastTemplateFile() { std::filesystem::remove(FastTemplatesFileName()); }
  ~FastTemplateFile() { std::filesystem::remove(FastTemplatesFileName()); }
};

TEST_F(EditorCommandTest, CArmsCarbonAndAFastTemplateStoredUnderCAfterwards) {
  Key('C');
  EXPECT_EQ(form->Selection().CommandNo, 614);
  // Arms something other than carbon, so the second C starts from a different selection.
  form->ExecuteCommand(632, "Bonds: ", nullptr, 0, 0, "Single");
  FastTemplateFile store;
  TEditedMolecule ethanol;
  Fill(ethanol, {{6, 4, 0, 0}, {6, 4, 26, 15}, {8, 2, 52, 0}}, {{1, 2}, {2, 3}});
  ASSERT_TRUE(AppendFastTemplate(*form->FastTemplates(), 'C', ethanol, 3, 0));
  Key('C');
  EXPECT_EQ(form->Selection().CommandNo, 601);
  EXPECT_EQ(form->Selection().TempMol->FAtom->NAtoms(), 3u);
  EXPECT_EQ(form->Selection().CHA2, 3);
  EXPECT_EQ(CommandLines(), (std::vector<AnsiString>{"Fast templates", ""}));
  // The four are carbon, the single bond, carbon again and the template.
  EXPECT_EQ(form->SelectionCount(), 4) << "carbon was armed first, then the template";
}

TEST_F(EditorCommandTest, PageUpMovesTheRecordInTheRecordFieldAndArmsNormalDrawingElsewhere) {
  form->SetDatabaseCommunication(5, 3);
  form->rxSpinRecord->SetFocus();
  // The focus change has to be worked off first, because the same key means different things
  // depending on which control has the focus.
  gui_test::ProcessEvents();
  ASSERT_TRUE(form->rxSpinRecord->Focused());
  gui_test::PressKey(form->rxSpinRecord, VK_PRIOR);
  EXPECT_EQ(form->CurrentRecord(), 2);
  gui_test::PressKey(form->rxSpinRecord, VK_NEXT);
  EXPECT_EQ(form->CurrentRecord(), 3);
  // Neither page key reached the command table while the field had the focus, so carbon is still
  // armed.
  EXPECT_EQ(form->Selection().CommandNo, 614);
  Canvas()->SetFocus();
  Key(VK_PRIOR);
  EXPECT_EQ(form->Selection().CommandNo, 608);
  EXPECT_EQ(form->CurrentRecord(), 3);
}

TEST_F(EditorCommandTest, RingBoronAndNitrogenDrawnWithKeysAndClicksSaveAsTheMeantStructure) {
  Key('6', {ssCtrl});
  Click({250, 250});
  ASSERT_EQ(Atoms(), 6u);
  ASSERT_EQ(Bonds(), 6u);
  Key('B');
  // A drag from an atom adds a bonded atom of the armed element, so the boron becomes atom 7 and
  // the nitrogen below atom 8.
  ClickDrag(At(1));
  ASSERT_EQ(Atoms(), 7u);
  EXPECT_EQ(Mol().FAtom->NA(7), 5);
  Key('N');
  EXPECT_EQ(form->Selection().CommandNo, 616);
  ClickDrag(At(4));
  ASSERT_EQ(Atoms(), 8u);
  EXPECT_EQ(Mol().FAtom->NA(8), 7);
  form->ExecuteCommand(809, "", nullptr, 0, 0, "");
  EXPECT_EQ(Atoms(), 7u) << "undo removes the nitrogen";
  form->ExecuteCommand(835, "", nullptr, 0, 0, "");
  ASSERT_EQ(Atoms(), 8u) << "redo brings it back";

  file_test::TTempDir dir;
  // The chosen name has no extension; the file is nevertheless expected as drawn.mol.
  file_test::TDialogScript script(file_test::Choose(dir / "drawn", 3));
  Key('S', {ssCtrl});
  EXPECT_EQ(script.Calls, 1) << "Ctrl+S saves and opens no template dialog";
  const std::string file = dir / "drawn.mol";
  ASSERT_TRUE(std::filesystem::exists(file));

  // Atoms 1 and 4 of the ring lie opposite each other.
  const char* meant = "BC1CCC(N)CC1";
  const TStructureJudgement judged = JudgeMolfile(file_test::ReadBytes(file), meant);
  ASSERT_EQ(judged.ExitCode, 0);
  // The texts are compared as RDKit writes them for both structures, so the order in which the
  // atoms were drawn does not matter.
  EXPECT_EQ(judged.Drawn, judged.Meant) << "RDKit's SMILES of the saved file, then of the structure meant\n"
                                        << file_test::ReadBytes(file);
  EXPECT_EQ(judged.DrawnKey, judged.MeantKey);
  // A full InChIKey has 27 characters: 14, 10 and 1, joined by two hyphens. This rules out two
  // empty keys passing as equal.
  ASSERT_EQ(judged.MeantKey.size(), 27u);
  ASSERT_TRUE(LoadInChILibrary());
  AnsiString ours;
  GetInChIKey(Mol(), ours, false);
  EXPECT_EQ(ours, judged.MeantKey) << "our InChIKey of the canvas molecule";
}

}  // namespace
