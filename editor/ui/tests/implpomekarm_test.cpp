// Arming the editor's commands: the pick permissions, prompts and transfer numbers of every group
// of commands, and what the status lines and the canvas show for them.
#include "editor/ui/tests/editorcommandtest.h"
#include "platform/rtl/strtable.h"

namespace {

// The places a pick may land on: an atom, a bond or the empty canvas. The same triple describes
// the first and the second pick.
struct TOffer {
  bool Atom, Bond, Empty;
};

// One row of the command table: what is passed to ExecuteCommand and what the selection must hold
// afterwards. The fields with defaults stand last, so a row for a command with one pick can end at
// Transfer.
struct ArmCase {
  const char* Name;
  int16_t Command;
  // The atom number comes first here, but ExecuteCommand takes the bond number before the atom
  // number. The call in the test swaps them.
  uint16_t AtomNo, BondNo;
  bool FlipElsewhere;
  TOffer First;
  bool SameButtons;
  int32_t Prompt;  // text number of the first prompt, 0 for none
  uint16_t Transfer;
  bool SecondRequired = false;
  // The test reads this value only when SecondRequired is set, so the default is never compared.
  TOffer Second{false, true, true};  // as armed when no second pick is required (FlipElsewhere on)
  int32_t SecondPrompt = 0;
};

class EditorArmTest : public EditorCommandTest, public testing::WithParamInterface<ArmCase> {};

TEST_P(EditorArmTest, SetsThePicksPromptsAndTransferNumberOfTheCommand) {
  const ArmCase& c = GetParam();
  // The option must be set before the command is armed, because arming reads it. Bond command 603
  // treats both buttons alike with the option off and differently with it on.
  Mol().FIOPT9 = c.FlipElsewhere;
  form->ExecuteCommand(c.Command, "Page: ", nullptr, c.BondNo, c.AtomNo, "Caption");
  const TSelection& s = form->Selection();
  EXPECT_EQ(s.CommandNo, c.Command);
  EXPECT_EQ(s.IsAtomSelection, c.First.Atom);
  EXPECT_EQ(s.IsBondSelection, c.First.Bond);
  EXPECT_EQ(s.IsEmptySelection, c.First.Empty);
  EXPECT_EQ(s.FirstButtonsEquivalent, c.SameButtons);
  // Text number 0 means that the command has no prompt, as in the ClearZ row, and an empty string
  // is expected.
  EXPECT_EQ(s.CM3, c.Prompt ? GetResString(c.Prompt) : AnsiString());
  EXPECT_EQ(s.TransferNumber, c.Transfer);
  EXPECT_EQ(s.SecondRequired, c.SecondRequired);
  // The second pick is compared only for commands that need one; for the others the row holds no
  // expectation.
  if (c.SecondRequired) {
    EXPECT_EQ(s.SecondAtomSelection, c.Second.Atom);
    EXPECT_EQ(s.SecondBondSelection, c.Second.Bond);
    EXPECT_EQ(s.SecondEmptySelection, c.Second.Empty);
    EXPECT_EQ(s.CM6, GetResString(c.SecondPrompt));
  }
  // Before the first pick the canvas offers what the first pick may take, with its prompt.
  if (!s.FirstDone) {
    EXPECT_EQ(Canvas()->HighlightAtom(), c.First.Atom);
    EXPECT_EQ(Canvas()->HighlightBond(), c.First.Bond);
    EXPECT_EQ(Canvas()->EmptyNotify(), c.First.Empty);
    EXPECT_EQ(MessageLine(), s.CM3);
    // In a hint, the text before the bar is the short part and the text after it the long one. The
    // prompt is given as the long part only, with nothing before the bar.
    EXPECT_EQ(Canvas()->Hint(), "|" + s.CM3);
  }
}

// Named triples for the table, in the order atom, bond, empty canvas: AtomEmpty allows an atom or
// the empty canvas but no bond.
constexpr TOffer AtomOnly{true, false, false}, BondOnly{false, true, false}, AtomEmpty{true, false, true},
    AtomBondEmpty{true, true, true}, AtomBond{true, true, false}, BondEmpty{false, true, true},
    Nothing{false, false, false};

// The transfer number is either the atom number passed in or one fixed by the command. Command 626
// with atom number 5 gives 5, while 614 with 0 gives 6. Rows ending in "WithoutFlip" turn the
// option off: 614 then no longer offers bonds. The names become test names, so they must be unique
// and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Commands, EditorArmTest,
    testing::Values(
        ArmCase{"TemplateAtAnAtom", 601, 3, 2, true, AtomBondEmpty, false, 2516, 3},
        ArmCase{"TemplateAtABond", 603, 0, 2, true, BondEmpty, false, 2517, 0},
        ArmCase{"TemplateAtABondWithoutFlip", 603, 0, 2, false, BondEmpty, true, 2517, 0},
        ArmCase{"AminoAcid", 625, 4, 0, true, AtomBondEmpty, false, 2516, 4},
        ArmCase{"Carbon", 614, 0, 0, true, AtomBondEmpty, false, 2516, 6},
        ArmCase{"CarbonWithoutFlip", 614, 0, 0, false, AtomEmpty, false, 2516, 6},
        ArmCase{"Deuterium", 624, 0, 0, true, AtomBondEmpty, false, 2516, 135},
        ArmCase{"PeriodicTableElement", 626, 5, 0, true, AtomBondEmpty, false, 2516, 5},
        ArmCase{"AnyAtom", 627, 0, 0, true, AtomBondEmpty, false, 2516, 213},
        ArmCase{"ExactlyCoordinated", 629, 0, 0, true, AtomBond, false, 2516, 300},
        ArmCase{"Metal", 631, 0, 0, true, AtomBondEmpty, false, 2516, 211},
        ArmCase{"AtomList", 690, 0, 0, true, AtomBondEmpty, false, 2516, 301},
        ArmCase{"NotList", 691, 0, 0, true, AtomBondEmpty, false, 2516, 302},
        ArmCase{"Unsaturated", 692, 0, 0, true, AtomBond, false, 2516, 303},
        ArmCase{"Saturated", 694, 0, 0, true, AtomBondEmpty, false, 2516, 304},
        ArmCase{"Substrate", 767, 0, 0, true, AtomBondEmpty, false, 2516, 137},
        ArmCase{"PolymerLabel", 770, 0, 0, true, AtomBondEmpty, false, 2516, 138},
        ArmCase{"GroupLabel", 771, 0, 0, true, AtomBondEmpty, false, 2516, 139},
        ArmCase{"PolymerBrackets", 773, 0, 0, true, AtomOnly, true, 2531, 0, true, AtomOnly, 2550},
        ArmCase{"EditBrackets", 774, 0, 0, true, Nothing, true, 2551, 0},
        ArmCase{"DeleteBrackets", 775, 0, 0, true, Nothing, true, 2551, 0},
        ArmCase{"Normal", 608, 0, 0, true, AtomEmpty, true, 2521, 0, true, AtomEmpty, 2521},
        ArmCase{"Continuous", 609, 0, 0, true, AtomEmpty, true, 2521, 0, true, AtomEmpty, 2521},
        ArmCase{"RubberBand", 610, 0, 0, true, AtomEmpty, true, 2521, 0},
        ArmCase{"Compass", 611, 0, 0, true, AtomOnly, false, 2522, 0, true, AtomBond, 2523},
        ArmCase{"CompassWithoutFlip", 611, 0, 0, false, AtomOnly, false, 2522, 0, true, AtomOnly, 2523},
        ArmCase{"Ring", 612, 7, 0, true, AtomBondEmpty, true, 2512, 7},
        ArmCase{"Chain", 613, 0, 0, true, AtomEmpty, false, 2526, 0},
        ArmCase{"SingleBond", 632, 0, 0, true, AtomBond, false, 2525, 1},
        ArmCase{"CoordinativeBond", 638, 0, 0, true, AtomBond, false, 2525, 6},
        ArmCase{"AnyBond", 639, 0, 0, true, AtomBond, false, 2525, 8},
        ArmCase{"AromaticBondWithoutFlip", 640, 0, 0, false, AtomBond, true, 2525, 4},
        ArmCase{"ChainBond", 642, 0, 0, true, BondOnly, false, 2527, 200},
        ArmCase{"CisTransBond", 644, 0, 0, true, BondOnly, false, 2527, 202},
        ArmCase{"ELabel", 650, 0, 0, true, BondOnly, false, 2527, 210},
        ArmCase{"EOrZLabel", 652, 0, 0, true, BondOnly, false, 2527, 212},
        ArmCase{"DoubleOrAromatic", 693, 0, 0, true, BondOnly, false, 2527, 7},
        ArmCase{"RSCalculation", 645, 0, 0, true, AtomOnly, false, 2531, 0},
        ArmCase{"RLabel", 647, 0, 0, true, AtomBond, false, 2531, 0},
        ArmCase{"RLabelWithoutFlip", 647, 0, 0, false, AtomOnly, false, 2531, 0},
        ArmCase{"ZECalculation", 646, 0, 0, true, BondOnly, true, 2527, 0},
        ArmCase{"Larger", 654, 0, 0, true, AtomEmpty, true, 2535, 0},
        ArmCase{"Smaller", 655, 0, 0, true, AtomEmpty, true, 2536, 0},
        ArmCase{"BondEnlarge", 656, 0, 0, true, BondEmpty, true, 2535, 0},
        ArmCase{"BondReduce", 657, 0, 0, false, BondEmpty, true, 2536, 0},
        ArmCase{"LikeBond", 658, 0, 0, true, BondEmpty, true, 2537, 0, true, BondOnly, 2538},
        ArmCase{"MoveAtom", 660, 0, 0, true, AtomOnly, true, 2531, 0},
        ArmCase{"DeleteAtom", 675, 0, 0, true, AtomEmpty, true, 2531, 0},
        ArmCase{"MoveBond", 661, 0, 0, true, BondOnly, true, 2527, 0},
        ArmCase{"FlipSmallest", 669, 0, 0, false, BondOnly, true, 2527, 0},
        ArmCase{"DeleteBond", 676, 0, 0, true, BondOnly, true, 2527, 0},
        ArmCase{"MoveGroup", 662, 0, 0, true, BondOnly, true, 2528, 0, true, AtomBond, 2529},
        ArmCase{"CleanGroup", 688, 0, 0, false, BondOnly, true, 2528, 0, true, AtomBond, 2529},
        ArmCase{"MoveFragment", 663, 0, 0, true, AtomBond, true, 2530, 0},
        ArmCase{"CleanFragment", 687, 0, 0, true, AtomBond, true, 2530, 0},
        ArmCase{"ZRotation", 670, 0, 0, true, AtomEmpty, true, 2532, 0},
        ArmCase{"InvertX", 672, 0, 0, true, AtomEmpty, true, 2521, 0},
        ArmCase{"ExchangeGroups", 674, 0, 0, true, BondOnly, true, 2533, 0, true, BondOnly, 2534},
        ArmCase{"ReflectCycles", 695, 0, 0, true, AtomOnly, true, 2552, 0, true, AtomOnly, 2553},
        ArmCase{"ChargePlus", 680, 0, 0, true, AtomEmpty, true, 2531, 0},
        ArmCase{"Valence", 685, 3, 0, true, AtomEmpty, true, 2531, 3},
        ArmCase{"ReactionCentre", 769, 0, 0, true, AtomEmpty, true, 2531, 0},
        ArmCase{"ClearZ", 671, 0, 0, true, BondEmpty, true, 0, 0}),
    [](const testing::TestParamInfo<ArmCase>& param) { return std::string(param.param.Name); });

// The ring command replaces the page text it is given with its own heading, so "Draw: " does not
// appear. The caption "8" becomes the second line.
TEST_F(EditorCommandTest, RingSizeShowsAsTheSecondCommandLine) {
  form->ExecuteCommand(612, "Draw: ", nullptr, 0, 8, "8");
  EXPECT_EQ(CommandLines(), (std::vector<AnsiString>{"Cycle size: ", "8"}));
}

// Without an atom there is nothing to put the compass on, so arming creates the centre itself and
// takes it as the first pick.
TEST_F(EditorCommandTest, CompassOnAnEmptyCanvasAddsACarbonAtTheCentreAndSettlesAroundIt) {
  form->ExecuteCommand(611, "Draw: ", nullptr, 0, 0, "Compass");
  ASSERT_GT(Atoms(), 1u);
  EXPECT_EQ(Mol().FAtom->NA(1), 6);
  // The tolerance of one pixel allows for rounding when the client size is odd.
  EXPECT_NEAR(Mol().FAtom->RX(1), Canvas()->ClientWidth() / 2.0, 1);
  EXPECT_NEAR(Mol().FAtom->RY(1), Canvas()->ClientHeight() / 2.0, 1);
  // The option holds the number of compass points, and the centre carbon adds one to it.
  EXPECT_EQ(Atoms(), 1u + Mol().FIOPT15) << "the compass points follow the centre";
  EXPECT_TRUE(form->CompassInstalled());
  // The centre counts as the first pick, with atom 1 recorded, so the message line already shows
  // the prompt of the second pick.
  EXPECT_TRUE(form->Selection().FirstDone);
  EXPECT_EQ(form->Selection().CHA1, 1);
  EXPECT_EQ(MessageLine(), GetResString(2523));
  // Another command takes the compass off the canvas.
  form->ExecuteCommand(614, "Atoms: ", nullptr, 0, 0, "C");
  // Only the points go. The carbon that arming added stays in the drawing as an ordinary atom.
  EXPECT_EQ(Atoms(), 1u);
  EXPECT_FALSE(form->CompassInstalled());
}

// The history starts with one command. Four more would make five, but it holds four, so the oldest
// drops out and three restores lead from 660 back to 632.
TEST_F(EditorCommandTest, HistoryKeepsFourCommandsAndRestoreGoesBack) {
  EXPECT_EQ(form->SelectionCount(), 1);
  // Restore needs an earlier command to go back to, so it is disabled while the history holds a
  // single entry.
  EXPECT_FALSE(form->IsCommandEnabled(811)) << "restore after construction";
  form->ExecuteCommand(632, "Bonds: ", nullptr, 0, 0, "Single");
  EXPECT_TRUE(form->IsCommandEnabled(811));
  form->ExecuteCommand(675, "Delete: ", nullptr, 0, 0, "Atom");
  form->ExecuteCommand(654, "Size: ", nullptr, 0, 0, "Larger");
  form->ExecuteCommand(660, "Move: ", nullptr, 0, 0, "Atom");
  EXPECT_EQ(form->SelectionCount(), 4);
  // The current command is 660, so the first restore shows 654, the one armed before it, and the
  // third shows 632.
  for (int expected : {654, 675, 632}) {
    form->ExecuteCommand(811, "", nullptr, 0, 0, "");
    EXPECT_EQ(form->Selection().CommandNo, expected);
  }
  EXPECT_EQ(CommandLines(), (std::vector<AnsiString>{"Bonds: ", "Single"}));
  EXPECT_EQ(MessageLine(), GetResString(2525));
  EXPECT_EQ(form->SelectionCount(), 1);
  EXPECT_FALSE(form->IsCommandEnabled(811));
  // Calling restore directly goes round the disabled button. The history must refuse to drop its
  // last entry, so that a command always stays armed.
  form->ExecuteCommand(811, "", nullptr, 0, 0, "");
  EXPECT_EQ(form->Selection().CommandNo, 632) << "the last command stays";
}

}  // namespace
