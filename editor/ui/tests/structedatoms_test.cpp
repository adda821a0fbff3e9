// Placing, replacing and marking atoms on the editing canvas.
#include <cmath>

#include "editor/directionangle.h"
#include "editor/ui/tests/edittest.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/msgdialog.h"
#include "platform/gui/stdctrls.h"

using namespace gui_test;

namespace {

// --- Element lists of query atoms ---

// One answer to the element-list prompt: the text it should show, and what the user types then
// (Cancel when Typed is null); Error is the message box that follows the answer, if any.
struct ListStep {
  const char* Shown;
  const char* Typed;
  const char* Error = nullptr;
};

// One run of the test: the command value, the dialogs in the order they open, and the result.
struct ListCase {
  const char* Name;
  // Armed together with command 690: 301 leaves the atom with asAtomList, 302 with asNegatedList.
  uint16_t Transfer;
  std::vector<ListStep> Steps;
  std::vector<uint8_t> Codes;  // the atom's list; empty: the atom keeps its element
};

class ElementLists : public EditCanvasTest, public testing::WithParamInterface<ListCase> {};

// Registers the answers to the prompts and message boxes first and then clicks once, because the
// dialogs are modal and run inside that click. Only afterwards are the collected error texts, the
// flags, the element and the list compared.
TEST_P(ElementLists, AreAskedUntilValidOrCancelled) {
  const ListCase& c = GetParam();
  FillFrom(Mol(), std::vector<AtomSpec>{{7, 3, 200, 150}}, std::vector<BondSpec>{});
  TSingleAtom atom = Mol().FAtom->Data(1);
  // Both list flags are set beforehand, so the checks below can tell flags the command cleared or
  // replaced from flags it left alone; asExactSubstitution stands for the latter.
  atom.Special = asAtomList | asNegatedList | asExactSubstitution;
  Mol().FAtom->SetData(1, atom);
  std::vector<AnsiString> errors;
  for (const ListStep& step : c.Steps) {
    // The step is captured by value, because the handler runs later, during the click. A failed
    // ASSERT in it leaves only the handler, not the test.
    OnNextModal([step](TForm* f) {
      EXPECT_EQ(f->Caption(), "Element list");
      TEdit* edit = InputQueryEdit(f);
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(edit->Text(), step.Shown);
      if (step.Typed == nullptr) {
        ClickModalButton(f, mrCancel);
        return;
      }
      edit->SetText(step.Typed);
      ClickModalButton(f, mrOk);
    });
    if (step.Error) {
      errors.emplace_back();
      AnswerNextMessageBox(mrOk, &errors.back());
    }
  }
  Arm(690, c.Transfer, {.Atom = true});
  Click(At(1));
  // i walks over all steps but e only over those with an error, as errors holds one text for each
  // such step. With an error in step 0 and none in step 1, errors[0] is compared and e ends at 1.
  for (size_t i = 0, e = 0; i < c.Steps.size(); i++) {
    if (c.Steps[i].Error) {
      EXPECT_EQ(errors[e++], c.Steps[i].Error);
    }
  }
  const TSingleAtom after = Mol().FAtom->Data(1);
  EXPECT_EQ(after.Special & asExactSubstitution, asExactSubstitution) << "other flags stay";
  if (c.Codes.empty()) {
    EXPECT_EQ(after.NA, 7);
    EXPECT_EQ(after.Special & (asAtomList | asNegatedList), 0) << "cancelled: the list flags stay cleared";
    EXPECT_FALSE(canvas->IsModified());
    return;
  }
  // An accepted list turns the nitrogen into a carbon with valence 4, even when carbon is not
  // among the symbols, as with the answer "O".
  EXPECT_EQ(after.NA, 6);
  EXPECT_EQ(after.NV, 4);
  EXPECT_EQ(after.Special & (asAtomList | asNegatedList), c.Transfer == 301 ? asAtomList : asNegatedList);
  // Zero entries of AList are skipped, so the comparison covers just the stored codes and their
  // order.
  std::vector<uint8_t> list;
  for (uint8_t code : after.AList)
    if (code != 0) list.push_back(code);
  EXPECT_EQ(list, c.Codes);
  EXPECT_TRUE(canvas->IsModified());
}

std::vector<uint8_t> ThirtyCodes() {
  std::vector<uint8_t> codes;
  for (uint8_t z = 1; z <= 30; z++) codes.push_back(z);
  return codes;
}

// One symbol more than the list keeps: Ga, element 31, is dropped without a message box, which
// leaves the codes 1 to 30.
const char* const ThirtyOneSymbols =
    "H, He, Li, Be, B, C, N, O, F, Ne, Na, Mg, Al, Si, P, S, Cl, Ar, K, Ca, Sc, Ti, V, Cr, Mn, Fe, Co, Ni, "
    "Cu, "
    "Zn, Ga";

// After an illegal symbol the prompt reopens with just the text behind it, and the symbols read
// before it are lost: "C, Xx, N" comes back as "N" and gives {7}, without the 6 of carbon. D is
// accepted with code 135, while R1 is refused.
INSTANTIATE_TEST_SUITE_P(
    EditCanvas, ElementLists,
    testing::Values(
        ListCase{"TrailingCommaInOrder", 301, {{"", " C, N, O, "}}, {6, 7, 8}},
        ListCase{"CaseIgnored", 302, {{"", "cl,BR"}}, {17, 35}},
        ListCase{"IllegalSymbolReopensWithTheRest",
                 301,
                 {{"", "C, Xx, N", "Illegal symbol of atom: Xx"}, {"N", "N"}},
                 {7}},
        ListCase{"EmptyListReopensEmpty", 302, {{"", " , ", "Empty element list"}, {"", "O"}}, {8}},
        ListCase{"ThirtyOneSymbolsKeepThirty", 301, {{"", ThirtyOneSymbols}}, ThirtyCodes()},
        ListCase{"Cancel", 301, {{"", nullptr}}, {}},
        ListCase{"SpecialAtomsAreNoElements",
                 302,
                 {{"", "O, R1, Q", "Illegal symbol of atom: R1"}, {"Q", "S, D"}},
                 {16, 135}},
        ListCase{"CancelAfterAnError", 301, {{"", "Qq", "Illegal symbol of atom: Qq"}, {"", nullptr}}, {}}),
    [](const testing::TestParamInfo<ListCase>& tc) { return std::string(tc.param.Name); });

struct FlagCase {
  const char* Name;
  std::vector<uint16_t> Clicks;
  // The complete value expected, not just the flags of interest, so a leftover flag fails the
  // case.
  uint8_t Special;
};

class QueryFlags : public EditCanvasTest, public testing::WithParamInterface<FlagCase> {};

// The clicks hit the same atom one after another, so a case can check what a flag does to one set
// before: after 300, 304 and 303 the flag of 300 is still there, but 303 has displaced the one of
// 304.
TEST_P(QueryFlags, ToggleAndExcludeEachOther) {
  FillFrom(Mol(), std::vector<AtomSpec>{{6, 4, 200, 150}}, std::vector<BondSpec>{});
  // The atom starts as a list atom and no expected value contains asAtomList, so the cases also
  // require that the command drops it.
  Mol().FAtom->SetSpecial(1, asAtomList);
  for (uint16_t transfer : GetParam().Clicks) {
    Arm(692, transfer, {.Atom = true});
    Click(At(1));
  }
  EXPECT_EQ(Mol().FAtom->Special(1), GetParam().Special);
}

INSTANTIATE_TEST_SUITE_P(EditCanvas, QueryFlags,
                         testing::Values(FlagCase{"ExactSubstitutionOn", {300}, asExactSubstitution},
                                         FlagCase{"ExactSubstitutionOff", {300, 300}, 0},
                                         FlagCase{"Unsaturated", {303}, asUnsaturated},
                                         FlagCase{"UnsaturatedOff", {303, 303}, 0},
                                         FlagCase{"SaturatedReplacesUnsaturated", {303, 304}, asSaturated},
                                         FlagCase{"UnsaturatedReplacesSaturatedKeepsExact",
                                                  {300, 304, 303},
                                                  asExactSubstitution | asUnsaturated}),
                         [](const testing::TestParamInfo<FlagCase>& tc) {
                           return std::string(tc.param.Name);
                         });

TEST_F(EditCanvasTest, AttributeOnEmptySpaceAddsNothing) {
  // Empty space is an allowed pick here, so the unchanged count is a result of the command and not
  // of a refused pick.
  Arm(629, 300, {.Atom = true, .Empty = true});
  Click({100, 100});
  EXPECT_EQ(Atoms(), 0u);
}

// --- Replacing ---

struct ReplaceCase {
  const char* Name;
  uint8_t Element;
  uint16_t Group;
  // The cases replace a carbon with the right button, and elements 137, 139 and 141 with the left
  // one.
  TMouseButton Button;
  uint16_t Transfer;
  uint16_t GroupAfter;
  bool GroupEvent;
};

class Replacing : public EditCanvasTest, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(Replacing, ChangesTheElementInPlace) {
  const ReplaceCase& c = GetParam();
  // The bonded neighbour makes the count 2, so an atom drawn by mistake instead of a replacement
  // would show as a third one.
  FillFrom(Mol(), std::vector<AtomSpec>{{c.Element, 1, 200, 150}, {6, 4, 170, 150}},
           std::vector<BondSpec>{{1, 2}});
  Mol().DefineConn();
  TSingleAtom atom = Mol().FAtom->Data(1);
  atom.GroupID = c.Group;
  atom.Special = asAtomList;
  Mol().FAtom->SetData(1, atom);
  std::vector<std::vector<int32_t>> events;
  // Calls are recorded instead of checked in the handler, so the test can also require that none
  // came.
  canvas->GroupSelection = [&](TObject*, int32_t AtomNo, int32_t X, int32_t Y, int32_t Group) {
    events.push_back({AtomNo, X, Y, Group});
  };
  Arm(614, c.Transfer, {.Atom = true});
  Click(At(1), c.Button);
  EXPECT_EQ(Atoms(), 2u) << "no new atom";
  const TSingleAtom after = Mol().FAtom->Data(1);
  EXPECT_EQ(after.NA, c.Transfer);
  EXPECT_EQ(after.NV, TAtomArray::ValencyOfAtom(c.Transfer));
  EXPECT_EQ(after.Special, 0);
  EXPECT_EQ(after.GroupID, c.GroupAfter);
  if (c.GroupEvent) {
    EXPECT_EQ(events, (std::vector<std::vector<int32_t>>{{1, 200, 150, c.GroupAfter}}));
  } else {
    EXPECT_TRUE(events.empty());
  }
  EXPECT_TRUE(canvas->IsModified());
}

// 6 to 139 keeps group number 12 and reports it through GroupSelection; 139 to 6 resets the number
// to 0 and reports nothing.
INSTANTIATE_TEST_SUITE_P(
    EditCanvas, Replacing,
    testing::Values(ReplaceCase{"RightClickOnCarbon", 6, 0, mbRight, 7, 0, false},
                    ReplaceCase{"LeftClickOnAnRLabel", 141, 0, mbLeft, 8, 0, false},
                    ReplaceCase{"LeftClickOnASubstrate", 137, 0, mbLeft, 9, 0, false},
                    ReplaceCase{"MakingAGroupKeepsItsNumber", 6, 12, mbRight, 139, 12, true},
                    ReplaceCase{"GroupBackToCarbonClearsTheNumber", 139, 12, mbLeft, 6, 0, false}),
    [](const testing::TestParamInfo<ReplaceCase>& tc) { return std::string(tc.param.Name); });

// --- New atoms bonded to an atom ---

TEST_F(EditCanvasTest, FirstBondFromALoneAtomIsThirtyLongAtAMultipleOfThirtyDegrees) {
  FillFrom(Mol(), std::vector<AtomSpec>{{6, 4, 200, 150}}, std::vector<BondSpec>{});
  Arm(616, 7, {.Atom = true});
  // A drag without moves is a press and a release on the spot, so the mouse gives no direction for
  // the bond.
  Drag(At(1), {});
  ASSERT_EQ(Atoms(), 2u);
  ASSERT_EQ(Bonds(), 1u);
  EXPECT_EQ(Mol().FAtom->NA(2), 7);
  EXPECT_NEAR(Distance(1, 2), 30, 1e-3);
  // Dividing by the bond length 30 gives a unit vector. The test does not fix one direction: it
  // compares the angle with its own snapped value, which accepts any multiple of 30 degrees.
  const double angle = DirectionAngle((Mol().FAtom->RX(2) - 200) / 30, (Mol().FAtom->RY(2) - 150) / 30);
  EXPECT_NEAR(angle, SnapTo30(angle), 1e-3);
  EXPECT_TRUE(canvas->IsModified());
}

struct DirectionCase {
  const char* Name;
  bool Ctrl;
};

class NewAtomDirection : public EditCanvasTest, public testing::WithParamInterface<DirectionCase> {};

TEST_P(NewAtomDirection, FollowsTheFreeDirectionExactlyWithCtrlElseSnapped) {
  // One neighbour at 10 degrees below the -x axis, 40 away: the free direction is no multiple
  // of 30 degrees and the new bond is 40 long.
  const double t = 10 * M_PI / 180;
  // y grows downwards, so adding the sine puts the neighbour below the axis, at about (160.6,
  // 156.9).
  FillFrom(Mol(),
           std::vector<AtomSpec>{{6, 4, 200, 150},
                                 {6, 4, static_cast<float>(200 - 40 * std::cos(t)),
                                  static_cast<float>(150 + 40 * std::sin(t))}},
           std::vector<BondSpec>{{1, 2}});
  Mol().DefineConn();
  float fx = 0, fy = 0;
  // Read before the drag, since a third atom changes the surroundings of atom 1.
  Mol().UnitVector(1, fx, fy);
  const double free = DirectionAngle(fx, fy);
  // On the grid, free and SnapTo30(free) would be equal, and the Ctrl and Snapped cases would
  // expect the same angle.
  ASSERT_GT(std::fabs(free - SnapTo30(free)), 1) << "the case needs a free direction off the 30-degree grid";
  Arm(614, 6, {.Atom = true});
  const TShiftState shift = GetParam().Ctrl ? TShiftState{ssCtrl} : TShiftState{};
  Drag(At(1), {}, mbLeft, shift);
  ASSERT_EQ(Atoms(), 3u);
  EXPECT_NEAR(Distance(1, 3), 40, 1e-2);
  const double angle = DirectionAngle((Mol().FAtom->RX(3) - 200) / 40, (Mol().FAtom->RY(3) - 150) / 40);
  EXPECT_NEAR(angle, GetParam().Ctrl ? free : SnapTo30(free), 1e-2);
}

INSTANTIATE_TEST_SUITE_P(EditCanvas, NewAtomDirection,
                         testing::Values(DirectionCase{"Ctrl", true}, DirectionCase{"Snapped", false}),
                         [](const testing::TestParamInfo<DirectionCase>& tc) {
                           return std::string(tc.param.Name);
                         });

TEST_F(EditCanvasTest, DraggingTurnsTheNewBondAndShiftSizesIt) {
  FillFrom(Mol(), std::vector<AtomSpec>{{6, 4, 200, 150}}, std::vector<BondSpec>{});
  line = "Click an atom";
  Arm(617, 8, {.Atom = true});
  // The last move is 1 to the right and 50 down, about 88.9 degrees, which snaps to 90. Without
  // Shift the length stays 30, so atom 2 ends at (200, 180).
  Drag(At(1), {{205, 180}, {201, 200}});
  ASSERT_EQ(Atoms(), 2u);
  EXPECT_NEAR(Mol().FAtom->RX(2), 200, 1e-3) << "turned to straight down";
  EXPECT_NEAR(Mol().FAtom->RY(2), 180, 1e-3);
  EXPECT_EQ(messages.front(),
            "Move the Mouse while holding the button down (Shift-any size, Ctrl-any angle)");
  EXPECT_EQ(line, "Click an atom") << "the message line is given back";

  // The tool is still armed from the first drag. The mouse ends 50 to the left of atom 1, so the
  // bond must be 50 long instead of 30.
  Drag(At(1), {{150, 150}}, mbLeft, {ssShift});
  ASSERT_EQ(Atoms(), 3u);
  EXPECT_NEAR(Distance(1, 3), 50, 1e-2) << "Shift makes the bond reach the mouse";
}

TEST_F(EditCanvasTest, ClickOnEmptySpacePlacesAnUnconnectedAtom) {
  Arm(618, 16, {.Atom = true, .Empty = true});
  Click({120, 90});
  ASSERT_EQ(Atoms(), 1u);
  EXPECT_EQ(Mol().FAtom->NA(1), 16);
  EXPECT_EQ(Mol().FAtom->RX(1), 120);
  EXPECT_EQ(Mol().FAtom->RY(1), 90);
  EXPECT_EQ(line, "Unconnected atom!");
}

TEST_F(EditCanvasTest, AtTheAtomLimitALeftClickAddsNothing) {
  std::vector<AtomSpec> atoms;
  // 27 full rows of 37 atoms, 9 apart. Atom 500, clicked below, has a = 499 and lies at (192,
  // 137), well inside the grid.
  for (int a = 0; a < 999; a++)
    atoms.push_back({6, 4, 30 + static_cast<float>(a % 37) * 9, 20 + static_cast<float>(a / 37) * 9});
  FillFrom(Mol(), atoms, std::vector<BondSpec>{});
  Arm(614, 7, {.Atom = true});
  Click(At(500));
  EXPECT_EQ(Atoms(), 999u);
  EXPECT_EQ(Bonds(), 0u);
}

TEST_F(EditCanvasTest, AnAtomWithTwentyNeighboursGetsNoHalfMadeNeighbour) {
  std::vector<AtomSpec> atoms{{6, 4, 200, 150}};
  std::vector<BondSpec> bonds;
  // The hydrogens sit 18 degrees apart on a circle of radius 60. Atom numbers start at 1 and the
  // centre is atom 1, so hydrogen k is atom k + 2.
  for (int k = 0; k < 20; k++) {
    const double a = 2 * M_PI * k / 20;
    atoms.push_back(
        {1, 1, static_cast<float>(200 + 60 * std::cos(a)), static_cast<float>(150 + 60 * std::sin(a))});
    bonds.push_back({1, k + 2});
  }
  FillFrom(Mol(), atoms, bonds);
  Mol().DefineConn();
  Arm(614, 6, {.Atom = true});
  Drag(At(1), {});
  // Both counts matter: an atom added before its bond is refused would show here as a 22nd atom.
  EXPECT_EQ(Atoms(), 21u);
  EXPECT_EQ(Bonds(), 20u);
}

}  // namespace
