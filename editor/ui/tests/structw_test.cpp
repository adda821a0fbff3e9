/*
 * Shows small molecules in a structure window and checks what it paints, highlights, reports and
 * copies. Painting goes to a recorder, whose lines, texts and rectangles can be compared with the
 * pixel positions that AtomPoint gives, while the mouse tests show the form first and then send
 * events to the window. HoverTest prepares a window with ethanol and logs its selection events;
 * Presses adds a popup menu that counts its openings. The builder of that menu is set outside the
 * fixture, so it goes in before the window is made and is removed at the end.
 */
#include "editor/ui/structw.h"

#include <algorithm>

#include "editor/ui/tests/uitest.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/menus.h"

using namespace gui_test;

namespace {

TEST_F(StructureWindowTest, LowWindowDrawsTheFormulaAndItsHintTheStructure) {
  auto* w = MakeWindow(10, 10, 120, 30);
  // The window is 30 high, below this limit of 40, so it has to fall back to the formula.
  w->SetMinSizeToShowHint(40);
  auto ethanol = Ethanol();
  w->ReadMolecule(ethanol.get());
  TRecorder own;
  w->PaintOn(own);
  EXPECT_TRUE(own.Device.Lines.empty());
  // The formula C2H6O is drawn in five pieces, letters and numbers apart.
  ASSERT_EQ(own.Device.Texts.size(), 5u);
  EXPECT_EQ(own.Device.Texts[0].Text, "C");
  EXPECT_EQ(own.Device.Texts[1].Text, "2");

  TGraphHintWindow hint(nullptr);
  hint.SetBounds(0, 0, 150, 150);
  TRecorder enlarged;
  // The recorder is tied to the hint window, whose 150 by 150 leaves room for the structure
  // itself.
  enlarged.Device.SetOwnerWindow(&hint);
  w->PaintHint()(&hint, &enlarged.Canvas);
  EXPECT_GE(enlarged.Device.Lines.size(), 2u);  // the bonds
  // The 2 of the formula must be gone, which shows that the hint does not repeat the small
  // window's text.
  EXPECT_EQ(enlarged.Device.FindText("2"), nullptr);
}

struct FitCase {
  const char* Name;
  int Bonds;
  float Margin;  // of the width, on each side
};

class FitRectangle : public StructureWindowTest, public testing::WithParamInterface<FitCase> {};

TEST_P(FitRectangle, FollowsTheBondCount) {
  const FitCase& c = GetParam();
  // A flat zigzag chain: the width decides the scale.
  std::vector<AtomSpec> atoms;
  std::vector<BondSpec> bonds;
  // A chain of n bonds has n + 1 atoms. Each step is 0.87 across and 0.1 up or down, so even two
  // bonds are far wider than high.
  for (int i = 0; i <= c.Bonds; i++)
    atoms.push_back({6, 4, 0.87f * static_cast<float>(i), i % 2 ? -0.1f : 0.0f});
  for (int i = 1; i <= c.Bonds; i++) bonds.push_back({i, i + 1});
  TSimpleMolecule m;
  FillFrom(m, atoms, bonds);
  auto* w = MakeWindow(10, 10, 400, 200);
  w->ReadMolecule(&m);
  TRecorder r;
  w->PaintOn(r);
  int32_t lo = 1 << 30, hi = -(1 << 30);
  for (uint32_t a = 1; a <= w->Mol().FAtom->NAtoms(); a++) {
    lo = std::min(lo, w->AtomPoint(a).X);
    hi = std::max(hi, w->AtomPoint(a).X);
  }
  // One pixel is allowed for rounding. With a margin of 0.25 the atoms must stay between 99 and
  // 301 of the 400 pixels, and their span must exceed 160, the width that a margin of 0.3 would
  // leave.
  EXPECT_GE(lo, static_cast<int32_t>(c.Margin * 400) - 1);
  EXPECT_LE(hi, static_cast<int32_t>((1 - c.Margin) * 400) + 1);
  // Wider than the next narrower rectangle would allow.
  EXPECT_GT(hi - lo, static_cast<int32_t>((1 - 2 * (c.Margin + 0.05f)) * 400));
}

// The cases stand on both sides of each step: the margin changes between two and three bonds and
// again between six and seven.
INSTANTIATE_TEST_SUITE_P(StructureWindow, FitRectangle,
                         testing::Values(FitCase{"TwoBonds", 2, 0.25f}, FitCase{"ThreeBonds", 3, 0.2f},
                                         FitCase{"SixBonds", 6, 0.2f}, FitCase{"SevenBonds", 7, 0.15f}),
                         [](const testing::TestParamInfo<FitCase>& tc) {
                           return std::string(tc.param.Name);
                         });

// A window showing ethanol with hover highlighting of atoms and bonds.
class HoverTest : public StructureWindowTest {
 protected:
  void SetUp() override {
    StructureWindowTest::SetUp();
    w = MakeWindow(10, 10, 300, 200);
    w->SetHighlightAtom(true);
    w->SetHighlightBond(true);
    // The handler keeps what was picked and drops the keys and the mouse position.
    w->OnSelection = [this](TObject*, uint16_t bracket, TShiftState, int32_t, int32_t, uint16_t atom,
                            uint16_t bond) {
      events.push_back({bracket, atom, bond});
    };
    auto ethanol = Ethanol();
    w->ReadMolecule(ethanol.get());
    form->Show();
    ProcessEvents();
  }
  TPoint Middle(uint32_t a1, uint32_t a2) {
    const TPoint p = w->AtomPoint(a1), q = w->AtomPoint(a2);
    return {(p.X + q.X) / 2, (p.Y + q.Y) / 2};
  }
  struct Event {
    uint16_t Bracket, Atom, Bond;
  };
  TProbeStructureWindow* w = nullptr;
  std::vector<Event> events;
};

// Atom 2 is an end of both bonds, so its centre could count as either. Only one kind may be
// highlighted at a time, and the corner at (2, 2) must clear them all.
TEST_F(HoverTest, AtomAtTheEndOfABondWinsOverTheBond) {
  const TPoint a = w->AtomPoint(2);
  MouseMove(w, a.X, a.Y);
  EXPECT_EQ(w->HighlightAtomNo(), 2);
  EXPECT_EQ(w->HighlightBondNo(), 0);
  const TPoint m = Middle(2, 3);
  MouseMove(w, m.X, m.Y);
  EXPECT_EQ(w->HighlightAtomNo(), 0);
  EXPECT_EQ(w->HighlightBondNo(), 2);
  MouseMove(w, 2, 2);
  EXPECT_EQ(w->HighlightAtomNo() + w->HighlightBondNo() + w->HighlightBracketNo(), 0);
}

TEST_F(HoverTest, ShortBondShrinksTheAtomBoxes) {
  // A bond 10 pixels long, shorter than 2.5 boxes of 6 pixels.
  TEditedMolecule& m = w->Mol();
  m.FAtom->SetRX(1, 100);
  m.FAtom->SetRY(1, 100);
  m.FAtom->SetRX(2, 110);
  m.FAtom->SetRY(2, 100);
  m.FAtom->SetRX(3, 160);
  m.FAtom->SetRY(3, 150);
  m.FFontBoxSize = 4;
  // The middle of the bond is 5 pixels from both atoms, near enough for full boxes to claim it.
  // The bond can be hit there because the boxes have shrunk, yet (102, 101), close to atom 1, must
  // still pick the atom.
  MouseMove(w, 105, 100);
  EXPECT_EQ(w->HighlightBondNo(), 1);
  MouseMove(w, 102, 101);
  EXPECT_EQ(w->HighlightAtomNo(), 1);
}

TEST_F(HoverTest, NotificationsOffRemoveTheHighlight) {
  const TPoint a = w->AtomPoint(1);
  MouseMove(w, a.X, a.Y);
  ASSERT_EQ(w->HighlightAtomNo(), 1);
  w->SetNotificationEnable(false);
  // The mouse moves a single pixel and stays on the atom, so the highlight goes because of the
  // setting and not because the mouse has left.
  MouseMove(w, a.X + 1, a.Y);
  EXPECT_EQ(w->HighlightAtomNo(), 0);
}

// Event and Menu are the expected outcome, the fields before them the setting and the press.
struct PressCase {
  const char* Name;
  bool OnAtom;
  TMouseButton Button;
  bool ShowPopupMenu, EmptyNotify;
  bool Event, Menu;
};

class Presses : public HoverTest, public testing::WithParamInterface<PressCase> {
 protected:
  void SetUp() override {
    // This comes before the base SetUp because that makes the window, and the builder should be in
    // place by then.
    SetStructurePopupBuilder([this](TStructureWindow& window) {
      auto* menu = new TPopupMenu(&window);
      menu->OnPopup = [this](TObject*) { ++popups; };
      window.SetPopupMenu(menu);
    });
    HoverTest::SetUp();
  }
  void TearDown() override {
    // The builder captures this fixture, so it must not outlive the test.
    SetStructurePopupBuilder({});
    HoverTest::TearDown();
  }
  int popups = 0;
};

TEST_P(Presses, RaiseTheSelectionOrOpenTheMenu) {
  const PressCase& c = GetParam();
  w->SetShowPopupMenu(c.ShowPopupMenu);
  w->SetEmptyNotify(c.EmptyNotify);
  const TPoint at = c.OnAtom ? w->AtomPoint(3) : Point(3, 3);
  // The mouse hovers before it presses, as a real one does, so that the atom is highlighted by the
  // time of the click.
  MouseMove(w, at.X, at.Y);
  MouseDown(w, at.X, at.Y, c.Button);
  MouseUp(w, at.X, at.Y, c.Button);
  ProcessEvents();
  // An assertion, because the checks below read the first event.
  ASSERT_EQ(events.size(), c.Event ? 1u : 0u);
  if (c.Event) {
    EXPECT_EQ(events[0].Atom, c.OnAtom ? 3 : 0);
    EXPECT_EQ(events[0].Bond, 0);
    EXPECT_EQ(events[0].Bracket, 0);
  }
  EXPECT_EQ(popups, c.Menu ? 1 : 0);
  // An open menu is closed before the last check, which wants notifications on again whether or
  // not a menu was shown.
  if (w->PopupMenu()) w->PopupMenu()->ClosePopup();
  EXPECT_TRUE(w->NotificationEnable());
}

// The menu opens in one case, a right click on empty space with ShowPopupMenu set. On empty space
// the left button raises an event when EmptyNotify is set, and so does the right one without a
// menu; the middle button does so even without EmptyNotify.
INSTANTIATE_TEST_SUITE_P(
    StructureWindow, Presses,
    testing::Values(
        PressCase{"RightOnAtom", true, mbRight, true, false, true, false},
        PressCase{"RightOnEmptyOpensMenu", false, mbRight, true, false, false, true},
        PressCase{"RightOnEmptyWithoutMenuButEmptyNotify", false, mbRight, false, true, true, false},
        PressCase{"RightOnEmptyWithoutMenuOrEmptyNotify", false, mbRight, false, false, false, false},
        PressCase{"MiddleOnEmpty", false, mbMiddle, true, false, true, false},
        PressCase{"LeftOnAtom", true, mbLeft, true, false, true, false},
        PressCase{"LeftOnEmpty", false, mbLeft, true, false, false, false},
        PressCase{"LeftOnEmptyWithEmptyNotify", false, mbLeft, true, true, true, false}),
    [](const testing::TestParamInfo<PressCase>& tc) { return std::string(tc.param.Name); });

TEST_F(StructureWindowTest, CtrlShiftClickCopiesTheStructureKey) {
  ASSERT_TRUE(LoadInChILibrary());
  auto* w = MakeWindow(10, 10, 300, 200);
  auto caffeine = Caffeine();
  w->ReadMolecule(caffeine.get());
  form->Show();
  ProcessEvents();
  // The marker text shows that a click with Ctrl alone leaves the clipboard as it was.
  Clipboard()->SetAsText("before");
  Click(w, 5, 5, mbLeft, {ssCtrl});
  EXPECT_EQ(Clipboard()->AsText(), "before");
  Click(w, 5, 5, mbLeft, {ssCtrl, ssShift});
  // The key is worked out on a copy, so that the test's own call does not touch the window's
  // molecule. Comparing it with the literal as well ties both results to caffeine.
  TEditedMolecule copy;
  copy.MoleculeCopy(&w->Mol());
  const AnsiString key = GetStructureKey(copy, InChIAtomLimit, false);
  EXPECT_EQ(key, "RYYVLZVUVIJVGH-UHFFFAOYSA-N");
  EXPECT_EQ(Clipboard()->AsText(), key);
}

TEST_F(StructureWindowTest, ColourBoxesAppearAndAreReplaced) {
  auto* w = MakeWindow(10, 10, 300, 200);
  auto ethanol = Ethanol();
  w->ReadMolecule(ethanol.get());
  TRecorder plain;
  w->PaintOn(plain);
  // Boxes are recognised by their place in the record: whatever comes after this many rectangles
  // is a colour box.
  const size_t drawn = plain.Device.Rectangles.size();
  // The centres of the rectangles drawn over the plain picture.
  auto boxesAt = [&](std::initializer_list<int32_t> colours) {
    TLongListar list(static_cast<uint32_t>(colours.size()));
    uint32_t n = 1;
    // Entry n of the list is the colour of atom n, counted from 1, and 0 leaves that atom without
    // a box.
    for (int32_t c : colours) list.PutData(n++, c);
    w->SetHiglightColor(&list);
    TRecorder r;
    w->PaintOn(r);
    std::vector<TPoint> centres;
    for (size_t k = drawn; k < r.Device.Rectangles.size(); k++) {
      const TRect& b = r.Device.Rectangles[k];
      centres.push_back({(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
    }
    return centres;
  };
  EXPECT_EQ(boxesAt({0xFF, 0, 0xFF00}), (std::vector<TPoint>{w->AtomPoint(1), w->AtomPoint(3)}));
  // The shorter list replaces the first one entirely: atom 3 has no entry now and must lose its
  // box.
  EXPECT_EQ(boxesAt({0, 0x00FFFF}), (std::vector<TPoint>{w->AtomPoint(2)}));
  w->SetHiglightColor(nullptr);
  TRecorder r;
  w->PaintOn(r);
  EXPECT_EQ(r.Device.Rectangles.size(), drawn);
}

struct SyntaxCase {
  const char* Name;
  int CarbonValence;  // of the middle carbon, as drawn with extra bonds to three more carbons
  const char* Text;
};

class CheckSyntax : public StructureWindowTest, public testing::WithParamInterface<SyntaxCase> {};

TEST_P(CheckSyntax, ReportsAndClearsTheMarks) {
  const SyntaxCase& c = GetParam();
  std::vector<AtomSpec> atoms{{6, 4, 0, 0}};
  std::vector<BondSpec> bonds;
  // Up to six neighbours get places of their own, three above the centre and three below. The
  // fifth, for example, is at (0, -1).
  for (int i = 0; i < c.CarbonValence; i++) {
    atoms.push_back({6, 4, static_cast<float>(i % 3) - 1, i < 3 ? 1.0f : -1.0f});
    bonds.push_back({1, i + 2});
  }
  TSimpleMolecule m;
  FillFrom(m, atoms, bonds);
  auto* w = MakeWindow(10, 10, 300, 200);
  w->ReadMolecule(&m);
  form->Show();
  ProcessEvents();
  // The window repaints with the suspect atoms marked while the box is up.
  bool paintedMarks = false;
  // The marks are gone once CheckSyntax returns, so they have to be looked for while it runs. One
  // marked atom in any repaint is enough.
  w->OnPaint = [&](TObject*, TCanvas*) {
    for (uint32_t a = 1; a <= w->Mol().FAtom->NAtoms(); a++)
      paintedMarks = paintedMarks || w->Mol().FAtom->ABColor(a) != clDefaultColor;
  };
  AnsiString text;
  // The answer must be ready beforehand, because CheckSyntax does not return until its box is
  // closed.
  AnswerNextMessageBox(mrOk, &text);
  w->CheckSyntax();
  EXPECT_EQ(text, c.Text);
  // Carbon takes four bonds, so marks are expected from the fifth on.
  EXPECT_EQ(paintedMarks, c.CarbonValence > 4);
  for (uint32_t a = 1; a <= w->Mol().FAtom->NAtoms(); a++)
    EXPECT_EQ(w->Mol().FAtom->ABColor(a), clDefaultColor) << a;
}

INSTANTIATE_TEST_SUITE_P(
    StructureWindow, CheckSyntax,
    testing::Values(SyntaxCase{"Neopentane", 4, "No error was found"},
                    SyntaxCase{"PentavalentCarbon", 5, "Probable errors are labelled with color boxes"}),
    [](const testing::TestParamInfo<SyntaxCase>& tc) { return std::string(tc.param.Name); });

}  // namespace
