// The editing canvas itself: activation, the boundaries and repaint areas, the compass, the
// error timer and how a drag leaves the canvas.
#include "editor/ui/structed.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QWidget>
#include <cmath>

#include "editor/ui/tests/edittest.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/stdctrls.h"

using namespace gui_test;

namespace {

void Place(TEditedMolecule& m, const std::vector<AtomSpec>& atoms, const std::vector<BondSpec>& bonds = {}) {
  FillFrom(m, atoms, bonds);
  m.DefineConn();
}

// --- Activation ---

enum class TInput { Click, DoubleClick, ClickThenLeave };

// One way of giving the canvas the focus, together with the exact sequence of OnActivate calls
// expected from it.
struct ActivationCase {
  const char* Name;
  TActivateType Type;
  TInput Input;
  // The events: true activates (with the edit that had the focus), false deactivates (with the
  // edit receiving it).
  std::vector<bool> Events;
};

class Activation : public EditCanvasTest, public testing::WithParamInterface<ActivationCase> {};

TEST_P(Activation, ReportsTheControlThatHadOrGetsTheFocus) {
  const ActivationCase& c = GetParam();
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 312, 100, 20);
  edit->SetFocus();
  // Lets the focus change settle before the handler is attached, so that only the events of the
  // test's own input are recorded.
  ProcessEvents();
  ASSERT_TRUE(edit->Focused());
  canvas->SetActivateType(c.Type);
  std::vector<bool> events;
  canvas->OnActivate = [&](TObject* Sender, HWND Handle, bool IsActivate) {
    EXPECT_EQ(Sender, canvas);
    // The same edit is expected both times: on activation it is the control that lost the focus,
    // on deactivation the one that gets it.
    EXPECT_EQ(Handle, edit->Handle());
    events.push_back(IsActivate);
  };
  if (c.Input == TInput::DoubleClick) {
    DblClick(canvas, 50, 50);
  } else {
    // The namespace is spelled out because the fixture has a Click of its own, which takes a point
    // and hides this one.
    gui_test::Click(canvas, 50, 50);
    EXPECT_TRUE(canvas->Focused());
  }
  if (c.Input == TInput::ClickThenLeave) {
    edit->SetFocus();
    ProcessEvents();
  }
  EXPECT_EQ(events, c.Events);
  // The handler holds references to locals of this test, so it must not run during the teardown
  // that follows.
  canvas->OnActivate = nullptr;  // the edit goes before the canvas
}

INSTANTIATE_TEST_SUITE_P(
    EditCanvas, Activation,
    testing::Values(ActivationCase{"NoneIgnoresAClick", atNone, TInput::Click, {}},
                    ActivationCase{"NoneIgnoresADoubleClick", atNone, TInput::DoubleClick, {}},
                    ActivationCase{"NoneStillReportsLosingTheFocus", atNone, TInput::ClickThenLeave, {false}},
                    ActivationCase{"ClickActivatesAtThePress", atClick, TInput::Click, {true}},
                    ActivationCase{"ClickThenLosingTheFocus", atClick, TInput::ClickThenLeave, {true, false}},
                    ActivationCase{"DoubleClickTypeIgnoresAClick", atDblClk, TInput::Click, {}},
                    ActivationCase{"DoubleClickPassesTheFocusBeforeItsFirstPress",
                                   atDblClk,
                                   TInput::DoubleClick,
                                   {true}}),
    [](const testing::TestParamInfo<ActivationCase>& tc) { return std::string(tc.param.Name); });

// --- Boundaries and repaint areas ---

struct BoundaryCase {
  const char* Name;
  std::vector<AtomSpec> Atoms;
  bool Inside;
};

class Boundaries : public EditCanvasTest, public testing::WithParamInterface<BoundaryCase> {};

TEST_P(Boundaries, LeaveAMarginAndCountRightAndBottomEdgesOutside) {
  // The canvas is 400 x 300: inside are x 20..379 and y 10..289.
  Place(Mol(), GetParam().Atoms);
  EXPECT_EQ(canvas->InsideBoundaries(), GetParam().Inside);
}

// The fractional cases show that coordinates are rounded before the comparison: 379.4 becomes 379
// and 19.6 becomes 20, both inside, while 19.4 becomes 19 and is outside. A molecule without atoms
// counts as inside.
INSTANTIATE_TEST_SUITE_P(
    EditCanvas, Boundaries,
    testing::Values(BoundaryCase{"NoAtoms", {}, true}, BoundaryCase{"TopLeftCorner", {{6, 4, 20, 10}}, true},
                    BoundaryCase{"LastInsidePixel", {{6, 4, 379.4f, 289.4f}}, true},
                    BoundaryCase{"RightEdge", {{6, 4, 380, 150}}, false},
                    BoundaryCase{"BottomEdge", {{6, 4, 200, 290}}, false},
                    BoundaryCase{"RoundsIntoTheLeftEdge", {{6, 4, 19.6f, 150}}, true},
                    BoundaryCase{"LeftOfTheEdge", {{6, 4, 19.4f, 150}}, false},
                    BoundaryCase{"OneOfTwoOutside", {{6, 4, 200, 150}, {6, 4, 200, 5}}, false}),
    [](const testing::TestParamInfo<BoundaryCase>& tc) { return std::string(tc.param.Name); });

// Collects the areas the canvas repaints.
class TPaintAreas : public QObject {
 public:
  // Returning false passes the event on, so the canvas still paints itself while the areas are
  // collected.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) Areas.push_back(static_cast<QPaintEvent*>(e)->rect());
    return false;
  }
  std::vector<QRect> Areas;
};

TEST_F(EditCanvasTest, RepaintAreasOfAtomsAndBonds) {
  Place(Mol(), {{6, 4, 100, 100}, {8, 2, 160, 120}}, {{1, 2}});
  // Paints left over from showing the canvas must be done before the filter goes in, or they would
  // be recorded as well.
  ProcessEvents();
  TPaintAreas areas;
  canvas->ClientWidget()->installEventFilter(&areas);
  const int32_t w = canvas->Canvas()->TextWidth("H"), h = canvas->Canvas()->TextHeight("H");

  // Atoms and bonds are numbered from 1. With two atoms and one bond, 0 lies below both ranges, 3
  // is past the atoms and 2 is past the bonds.
  canvas->InvalidateAtom(0);
  canvas->InvalidateAtom(3);
  canvas->InvalidateBond(0);
  canvas->InvalidateBond(2);
  ProcessEvents();
  EXPECT_TRUE(areas.Areas.empty()) << "numbers out of range repaint nothing";

  canvas->InvalidateAtom(2);
  ProcessEvents();
  ASSERT_EQ(areas.Areas.size(), 1u);
  // QRect built from two points includes both corners, hence the - 1 on the right and bottom. With
  // a letter of 8 x 16 the area would be x 136 to 183 and y 104 to 151.
  EXPECT_EQ(areas.Areas[0], QRect(QPoint(160 - 3 * w, 120 - h), QPoint(160 + 3 * w - 1, 120 + 2 * h - 1)));

  areas.Areas.clear();
  canvas->InvalidateBond(1);
  ProcessEvents();
  ASSERT_EQ(areas.Areas.size(), 1u);
  // The area spans both atoms with wider margins above and to the right than a single atom gets.
  // With a letter of 8 x 16 it would be x 76 to 199 and y 68 to 151.
  EXPECT_EQ(areas.Areas[0],
            QRect(QPoint(100 - 3 * w, 100 - 2 * h), QPoint(160 + 5 * w - 1, 120 + 2 * h - 1)));

  // A bond that names no atom repaints the whole canvas (painted once the bond is whole again).
  const TSingleBond whole = Mol().FBond->Data(1);
  TSingleBond broken = whole;
  // Atom number 0 names no atom, which leaves the bond without a usable end.
  broken.AT[1] = 0;
  Mol().FBond->SetData(1, broken);
  areas.Areas.clear();
  canvas->InvalidateBond(1);
  // The area is chosen in InvalidateBond, but the painting waits for ProcessEvents, so the bond
  // can be put back in between and is never drawn broken.
  Mol().FBond->SetData(1, whole);
  ProcessEvents();
  ASSERT_FALSE(areas.Areas.empty());
  EXPECT_EQ(areas.Areas.back(), QRect(0, 0, 400, 300));
  canvas->ClientWidget()->removeEventFilter(&areas);
}

// --- The compass ---

TEST_F(EditCanvasTest, CompassAroundALoneAtomHasTwelvePointsThirtyAwayClockwise) {
  Place(Mol(), {{6, 4, 200, 150}});
  uint16_t centre = 1;
  canvas->SetCompass(compass, centre);
  EXPECT_TRUE(compass);
  // The points are stored as atoms behind the real ones: 1 + 12 = 13, with numbers 2 to 13. Their
  // atomic number 0 sets them apart from the real atom.
  ASSERT_EQ(Atoms(), 13u);
  for (uint32_t k = 0; k < 12; k++) {
    const uint32_t a = 2 + k;
    EXPECT_EQ(Mol().FAtom->NA(a), 0);
    const double angle = 30.0 * k * M_PI / 180;
    EXPECT_NEAR(Mol().FAtom->RX(a), 200 + 30 * std::cos(angle), 1e-3) << "point " << k;
    // Clockwise on the screen: the y axis points down.
    EXPECT_NEAR(Mol().FAtom->RY(a), 150 + 30 * std::sin(angle), 1e-3) << "point " << k;
  }
  // Atom 5 is k = 3, so its angle is 90 degrees and its y is 150 + 30 = 180.
  EXPECT_NEAR(Mol().FAtom->RY(5), 180, 1e-3) << "the fourth point lies straight below";
}

TEST_F(EditCanvasTest, CompassAroundABondedAtomTakesTheLengthOfItsFirstBond) {
  // The two bonds differ in length, 40 and 50, so a compass that took the second one would fail
  // the distance check.
  Place(Mol(), {{6, 4, 200, 150}, {6, 4, 240, 150}, {6, 4, 200, 100}}, {{1, 2}, {1, 3}});
  uint16_t centre = 1;
  canvas->SetCompass(compass, centre);
  ASSERT_EQ(Atoms(), 15u);
  for (uint32_t a = 4; a <= 15; a++) EXPECT_NEAR(Distance(1, a), 40, 1e-3);
}

struct NoCompassCase {
  const char* Name;
  // Goes into FIOPT15, the number of points the compass is asked for.
  uint8_t Points;
  uint32_t Atoms;
};

class NoCompass : public EditCanvasTest, public testing::WithParamInterface<NoCompassCase> {};

TEST_P(NoCompass, IsMadeForOnePointOrAtTheAtomLimit) {
  std::vector<AtomSpec> atoms;
  // Lays the atoms out in rows of 30 so that no two share a place. The last of 987 has column 26
  // and row 32, which puts it at (316, 276), still on the canvas.
  for (uint32_t a = 0; a < GetParam().Atoms; a++)
    atoms.push_back({6, 4, 30 + static_cast<float>(a % 30) * 11, 20 + static_cast<float>(a / 30) * 8});
  Place(Mol(), atoms);
  Mol().FIOPT15 = GetParam().Points;
  uint16_t centre = 1;
  // Starts as true so that the check below proves the call cleared the flag, rather than left it
  // alone.
  compass = true;
  canvas->SetCompass(compass, centre);
  EXPECT_FALSE(compass);
  EXPECT_EQ(Atoms(), GetParam().Atoms);
}

// The second case asks for 12 points on top of 987 atoms, which would make 999, and it is refused
// as a whole: no atom is added.
INSTANTIATE_TEST_SUITE_P(EditCanvas, NoCompass,
                         testing::Values(NoCompassCase{"OnePoint", 1, 1},
                                         NoCompassCase{"At987Atoms", 12, 987}),
                         [](const testing::TestParamInfo<NoCompassCase>& tc) {
                           return std::string(tc.param.Name);
                         });

TEST_F(EditCanvasTest, CompassOfMoreThanThirtySixPointsHasThirtySix) {
  Place(Mol(), {{6, 4, 200, 150}});
  Mol().FIOPT15 = 40;
  uint16_t centre = 1;
  canvas->SetCompass(compass, centre);
  EXPECT_TRUE(compass);
  // The 40 points asked for are cut to 36, and the centre atom makes 37.
  EXPECT_EQ(Atoms(), 37u);
}

TEST_F(EditCanvasTest, ShowingAndRemovingTheCompassLeavesThePictureAsItWas) {
  // The bond is 30 long, so the compass has that radius and its point straight above atom 1 lies
  // at (170, 120), where the colour is checked.
  Place(Mol(), {{6, 4, 170, 150}, {8, 2, 200, 150}}, {{1, 2}});
  canvas->Invalidate();
  ProcessEvents();
  const QImage before = Grab(canvas);
  uint16_t centre = 1;
  canvas->SetCompass(compass, centre);
  ProcessEvents();
  const QImage shown = Grab(canvas);
  EXPECT_NE(shown, before);
  // The point straight above the atom, in the label colour.
  EXPECT_EQ(shown.pixelColor(170, 120), QColor(255, 0, 0));
  EXPECT_EQ(before.pixelColor(170, 120), QColor(255, 255, 255));

  // Drawing it again takes it off the picture, then it leaves the molecule.
  bool present = false;
  // DrawCompass reports through its argument whether there are points to draw. It starts as false,
  // so the true seen afterwards comes from the call.
  canvas->DrawCompass(present);
  EXPECT_TRUE(present);
  ProcessEvents();
  EXPECT_EQ(Grab(canvas), before);
  canvas->DeleteCompass();
  EXPECT_EQ(Atoms(), 2u);
  canvas->Invalidate();
  ProcessEvents();
  // The earlier comparison covered the picture after the second drawing. This one covers a full
  // repaint from the molecule once the points are gone from it.
  EXPECT_EQ(Grab(canvas), before);
}

TEST_F(EditCanvasTest, CompassStoredAndRestoredKeepsTheBrackets) {
  Place(Mol(), {{6, 4, 150, 150}, {6, 4, 180, 150}, {6, 4, 210, 150}}, {{1, 2}, {2, 3}});
  Mol().AddBrackets(1, 3, 1, 1, 0);
  ASSERT_EQ(Mol().FBrackets->MaxIndex(), 1u);
  uint16_t centre = 2;
  canvas->SetCompass(compass, centre);
  ASSERT_EQ(Atoms(), 15u);
  // The points are atoms 4 to 15 here, so atom 7 is the fourth of them. Its x is compared exactly,
  // without a tolerance, after the restore.
  const float x7 = Mol().FAtom->RX(7);
  canvas->DeleteCompass();
  EXPECT_EQ(Atoms(), 3u);
  // Removing the points must not take away the brackets set on atoms 1 to 3.
  EXPECT_EQ(Mol().FBrackets->MaxIndex(), 1u);
  canvas->RestoreCompass();
  ASSERT_EQ(Atoms(), 15u);
  EXPECT_EQ(Mol().FAtom->RX(7), x7);
  EXPECT_EQ(Mol().FAtom->NA(15), 0);
}

// --- The error timer ---

TEST_F(EditCanvasTest, ValenceMarksOfASeriesVanishTogetherAtTheThirdTickAfterTheFirst) {
  // Two carbons with four bonds each.
  Place(Mol(),
        {{6, 4, 100, 150},
         {6, 4, 70, 150},
         {6, 4, 100, 120},
         {6, 4, 100, 180},
         {6, 4, 130, 150},
         {6, 4, 250, 150},
         {6, 4, 220, 150},
         {6, 4, 250, 120},
         {6, 4, 250, 180},
         {6, 4, 280, 150}},
        {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {6, 7}, {6, 8}, {6, 9}, {6, 10}});
  TTimer* timer = canvas->ErrTimer();
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 2000u);
  // An hour between real ticks keeps the timer from firing on its own, so only the calls to tick
  // count.
  timer->SetInterval(3600000);  // the test gives the ticks
  auto tick = [timer] { TickTimer(timer); };
  const uint32_t mark = static_cast<uint32_t>(canvas->ColorLabels());
  Arm(634, 3, {.Bond = true});
  // Raising this bond to a triple one gives atom 1 a bond sum of 3 + 1 + 1 + 1 = 6, over carbon's
  // four, while atom 2 has only this bond and reaches 3.
  Click(Middle(1));
  EXPECT_EQ(Mol().FBond->TB(1), 3);
  EXPECT_EQ(Mol().FAtom->ABColor(1), mark);
  EXPECT_EQ(Mol().FAtom->ABColor(2), clDefaultColor) << "the methyl end stays within its valence";
  EXPECT_TRUE(timer->Enabled());
  tick();
  // The second mark is made after the first tick and doesn't restart the count: it lasts two ticks
  // and goes together with the first mark.
  Click(Middle(5));
  EXPECT_EQ(Mol().FAtom->ABColor(6), mark);
  tick();
  EXPECT_EQ(Mol().FAtom->ABColor(1), mark);
  EXPECT_EQ(Mol().FAtom->ABColor(6), mark);
  tick();
  EXPECT_EQ(Mol().FAtom->ABColor(1), clDefaultColor);
  EXPECT_EQ(Mol().FAtom->ABColor(6), clDefaultColor);
  EXPECT_FALSE(timer->Enabled());
  // A new series counts three ticks again.
  Click(Middle(2));
  tick();
  tick();
  EXPECT_EQ(Mol().FAtom->ABColor(1), mark);
  tick();
  EXPECT_EQ(Mol().FAtom->ABColor(1), clDefaultColor);
}

// --- Feedback of a drag ---

int GreyPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); y++)
    for (int x = 0; x < image.width(); x++) n += image.pixelColor(x, y) == QColor(128, 128, 128);
  // Only the exact grey is counted; each comparison adds 0 or 1.
  return n;
}

TEST_F(EditCanvasTest, DragShowsAGreyLineThatTheReleaseTakesAway) {
  Place(Mol(), {{6, 4, 100, 150}});
  canvas->Invalidate();
  ProcessEvents();
  const QImage before = Grab(canvas);
  QImage during;
  Arm(613, 0, {.Atom = true});
  // The canvas takes the move, then waits again: the picture it shows meanwhile is grabbed.
  OnNextMouseLoop([&] { gui_test::MouseMove(canvas, 250, 150); });
  // The press enters the canvas's mouse loop and comes back only after the release, so both steps
  // are queued before it and run in this order. Events are processed before the grab so that the
  // line has been painted.
  OnNextMouseLoop([&] {
    ProcessEvents();
    during = Grab(canvas);
    gui_test::MouseUp(canvas, 250, 150);
  });
  Press(At(1));
  EXPECT_EQ(GreyPixels(before), 0);
  // The zig-zag of six bonds, two pixels wide, in grey over the white canvas.
  EXPECT_GT(GreyPixels(during), 6 * 30);
  ProcessEvents();
  EXPECT_EQ(Bonds(), 6u);
  EXPECT_EQ(GreyPixels(Grab(canvas)), 0);
}

// --- A drag that an exception leaves ---

TEST_F(EditCanvasTest, DragLeftByAnExceptionRestoresCaptureNotificationsAndMessageLine) {
  Place(Mol(), {{6, 4, 100, 150}});
  line = "Draw a chain";
  sel.CommandNo = 613;
  sel.CHA1 = 1;
  sel.MouseButton1 = 1;
  // The exception comes after a move, so the drag is already under way when it is cut off.
  OnNextMouseLoop([this] {
    gui_test::MouseMove(canvas, 160, 150);
    throw std::runtime_error("interrupted");
  });
  // DrawChain is called directly instead of through a press, so the exception arrives here without
  // passing through event handling.
  EXPECT_THROW(canvas->DrawChain(sel), std::runtime_error);
  EXPECT_EQ(Application->CaptureControl(), nullptr);
  EXPECT_TRUE(canvas->NotificationEnable());
  EXPECT_EQ(line, "Draw a chain");
  // The chain under way leaves nothing behind: only the starting atom remains.
  EXPECT_EQ(Atoms(), 1u);
}

}  // namespace
