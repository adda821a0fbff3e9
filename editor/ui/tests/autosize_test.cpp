/*
 * Drives auto-sizing windows and their hint window with simulated mouse input, then compares the
 * resulting rectangles, frame state and hint pointer. Parameter tables decide when a hint or a
 * frame is due, on which side of the window the hint goes and how a hint is pushed back into the
 * screen; the plain tests cover frame growth, minimum sizes, moving and resizing. The window tests
 * build their window on the form through one fixture helper, while the screen cases activate a
 * hint window directly. Expected frame sizes come from the system metrics, so they follow the
 * frame width the platform reports.
 */
#include "editor/ui/autosize.h"

#include "editor/ui/tests/uitest.h"
#include "platform/gui/sysmetrics.h"

using namespace gui_test;

namespace {

class AutoSizeTest : public StructureWindowTest {
 protected:
  // The form is shown and its events are processed before returning, so bounds and screen
  // coordinates are settled when a test sends input. The paint handler is empty because the tests
  // look at the hint's presence and bounds, not at its content.
  TAutoSizeWindow* MakeAutoSize(int32_t l, int32_t t, int32_t w, int32_t h) {
    auto* c = new TAutoSizeWindow(form);
    c->SetParent(form);
    c->SetBounds(l, t, w, h);
    c->SetPaintHint([](TObject*, TCanvas*) {});
    form->Show();
    ProcessEvents();
    return c;
  }
};

// Width and Height are compared with the limit of 100 that the test sets. Hint and Frame are what
// must hold while the pointer is inside; after it leaves, both must be gone in every case.
struct HintCase {
  const char* Name;
  int32_t Width, Height;
  uint16_t SizeDataHint;
  bool SizeAndMove;
  bool Hint, Frame;
};

class HintDue : public AutoSizeTest, public testing::WithParamInterface<HintCase> {};

TEST_P(HintDue, ShowsHintAndFrameOnEnter) {
  const HintCase& c = GetParam();
  TAutoSizeWindow* w = MakeAutoSize(50, 50, c.Width, c.Height);
  w->SetMinSizeToShowHint(100);
  w->SetSizeDataHint(c.SizeDataHint);
  w->SetSize_and_Move(c.SizeAndMove);
  MouseEnter(w, 5, 5);
  EXPECT_EQ(w->DataHint() != nullptr, c.Hint);
  EXPECT_EQ(w->Framed(), c.Frame);
  MouseLeave(w);
  EXPECT_EQ(w->DataHint(), nullptr);
  EXPECT_FALSE(w->Framed());
}

// The limit is strict and either side can fall below it: 99 x 100 and 100 x 99 get a hint, 100 x
// 100 does not. A hint size of 9 takes the frame away too, but only where a hint is due; at 100 x
// 100 none is due, so the frame still appears.
INSTANTIATE_TEST_SUITE_P(
    AutoSize, HintDue,
    testing::Values(HintCase{"ClientAtTheLimit", 100, 100, 150, false, false, false},
                    HintCase{"OnePixelNarrower", 99, 100, 150, false, true, false},
                    HintCase{"OnePixelLower", 100, 99, 150, false, true, false},
                    HintCase{"FramedWithoutHint", 100, 100, 150, true, false, true},
                    HintCase{"FramedWithHint", 99, 100, 150, true, true, true},
                    HintCase{"TinyHintSizeShowsNeitherHintNorFrame", 99, 100, 9, true, false, false},
                    HintCase{"TinyHintSizeNotDueStillFrames", 100, 100, 9, true, false, true}),
    [](const testing::TestParamInfo<HintCase>& tc) { return std::string(tc.param.Name); });

struct PlaceCase {
  const char* Name;
  int32_t X, Y;          // pointer in client coordinates of a 60 x 60 window
  int32_t HintX, HintY;  // hint's top left relative to the window's, for a 150 x 150 hint
};

class HintPlace : public AutoSizeTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(HintPlace, GoesBesideTheNearestEdge) {
  const PlaceCase& c = GetParam();
  // Neither the hint size nor the size limit is set, so the window's defaults must give a 150
  // pixel hint for a 60 pixel window. The position leaves room for 151 pixels to the left and
  // above within the form.
  TAutoSizeWindow* w = MakeAutoSize(220, 180, 60, 60);
  MouseEnter(w, c.X, c.Y);
  ASSERT_NE(w->DataHint(), nullptr);
  const TPoint origin = w->ClientToScreen(Point(0, 0));
  EXPECT_EQ(w->DataHint()->BoundsRect(),
            Rect(origin.X + c.HintX, origin.Y + c.HintY, origin.X + c.HintX + 150, origin.Y + c.HintY + 150));
}

// The offsets centre the hint along the chosen edge, 30 - 75 = -45, and leave one pixel free
// across it: -1 - 150 = -151 before the window, 60 + 1 = 61 after it. In the middle all four edges
// are 30 away, and at (4, 4) top and left are both 4 away; above wins both ties.
INSTANTIATE_TEST_SUITE_P(AutoSize, HintPlace,
                         testing::Values(PlaceCase{"MiddleGoesAbove", 30, 30, -45, -151},
                                         PlaceCase{"NearLeftEdge", 3, 30, -151, -45},
                                         PlaceCase{"NearRightEdge", 57, 30, 61, -45},
                                         PlaceCase{"NearBottomEdge", 30, 58, -45, 61},
                                         PlaceCase{"TopLeftCornerTieGoesAbove", 4, 4, -45, -151}),
                         [](const testing::TestParamInfo<PlaceCase>& tc) {
                           return std::string(tc.param.Name);
                         });

// The rectangles are functions because the screen size is known only when the test runs.
struct ScreenCase {
  const char* Name;
  // The rectangle asked for and the top left expected, given the screen's width and height.
  TRect (*Asked)(int32_t sw, int32_t sh);
  TPoint (*Expected)(int32_t sw, int32_t sh);
};

class HintOnScreen : public AutoSizeTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(HintOnScreen, StaysInsideTheScreen) {
  const ScreenCase& c = GetParam();
  const int32_t sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  const TRect asked = c.Asked(sw, sh);
  TGraphHintWindow hint(nullptr);
  hint.ActivateHint(asked);
  // Only the position may be corrected; the size asked for is kept even when it exceeds the
  // screen.
  EXPECT_EQ(hint.BoundsRect().TopLeft(), c.Expected(sw, sh));
  EXPECT_EQ(hint.Width(), asked.Width());
  EXPECT_EQ(hint.Height(), asked.Height());
}

// A hint from sw - 100 to sw + 50 is 150 wide and moves left to sw - 150. One of width sw + 30
// cannot fit, and aligning its right edge would put its left at -30, so the left edge stops at 0.
// The vertical cases work the same way.
INSTANTIATE_TEST_SUITE_P(
    AutoSize, HintOnScreen,
    testing::Values(
        ScreenCase{"Inside", [](int32_t, int32_t) { return Rect(10, 20, 160, 170); },
                   [](int32_t, int32_t) { return Point(10, 20); }},
        ScreenCase{"PastRightEdge", [](int32_t sw, int32_t) { return Rect(sw - 100, 20, sw + 50, 170); },
                   [](int32_t sw, int32_t) { return Point(sw - 150, 20); }},
        ScreenCase{"PastBottomEdge", [](int32_t, int32_t sh) { return Rect(10, sh - 30, 160, sh + 120); },
                   [](int32_t, int32_t sh) { return Point(10, sh - 150); }},
        ScreenCase{"WiderThanScreen", [](int32_t sw, int32_t) { return Rect(10, 20, sw + 40, 170); },
                   [](int32_t, int32_t) { return Point(0, 20); }},
        ScreenCase{"TallerThanScreen", [](int32_t, int32_t sh) { return Rect(10, 20, 160, sh + 50); },
                   [](int32_t, int32_t) { return Point(10, 0); }}),
    [](const testing::TestParamInfo<ScreenCase>& tc) { return std::string(tc.param.Name); });

TEST_F(AutoSizeTest, FrameGrowsOutwardAndComesOffAgain) {
  TAutoSizeWindow* w = MakeAutoSize(60, 60, 80, 70);
  w->SetHasBorder(true);
  const TRect bordered = w->BoundsRect();
  EXPECT_EQ(bordered, Rect(59, 59, 141, 131));
  const TPoint client = w->ClientToScreen(Point(0, 0));
  w->SetFramed(true);
  const TRect framed = w->BoundsRect();
  // The frame replaces the border instead of adding to it, so each side grows by the difference of
  // the two widths.
  const int32_t grow = GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXBORDER);
  EXPECT_EQ(framed, Rect(59 - grow, 59 - grow, 141 + grow, 131 + grow));
  // The client area must keep its place and size on the screen; only the surround grows outward.
  EXPECT_EQ(w->ClientToScreen(Point(0, 0)), client);
  EXPECT_EQ(w->ClientWidth(), 80);
  // Setting the same state twice must not grow the window a second time.
  w->SetFramed(true);
  EXPECT_EQ(w->BoundsRect(), framed);
  w->SetFramed(false);
  EXPECT_EQ(w->BoundsRect(), bordered);
  EXPECT_EQ(w->ClientToScreen(Point(0, 0)), client);
  w->SetHasBorder(false);
  EXPECT_EQ(w->BoundsRect(), Rect(60, 60, 140, 130));
}

TEST_F(AutoSizeTest, MinimumWindowSizeAllowsTheFrame) {
  TAutoSizeWindow* w = MakeAutoSize(60, 60, 80, 70);
  // The minimum leaves 10 pixels between two frame sides. It is both the default and the floor: 3
  // is raised to it, while 70 is kept.
  const int32_t least = 2 * GetSystemMetrics(SM_CXFRAME) + 10;
  EXPECT_EQ(w->MinWindowWidth(), least);
  w->SetMinWindowWidth(3);
  EXPECT_EQ(w->MinWindowWidth(), least);
  w->SetMinWindowHeight(70);
  EXPECT_EQ(w->MinWindowHeight(), 70);
}

TEST_F(AutoSizeTest, MoveKeepsTheSizeAndEndsOnReleaseOutside) {
  TAutoSizeWindow* w = MakeAutoSize(60, 60, 80, 70);
  w->SetSize_and_Move(true);
  MouseEnter(w, 40, 35);
  ASSERT_TRUE(w->Framed());
  // Taken after the pointer enters, since entering has already added the frame and enlarged the
  // bounds.
  const TRect start = w->BoundsRect();
  MouseDown(w, 40, 35);
  EXPECT_TRUE(w->Moving());
  MouseMove(w, 55, 42, {ssLeft});
  // The pointer went from (40, 35) to (55, 42), so the window follows by 15 and 7.
  EXPECT_EQ(w->Left(), start.Left + 15);
  EXPECT_EQ(w->Top(), start.Top + 7);
  MouseMove(w, 10, 90, {ssLeft});
  EXPECT_EQ(w->Width(), start.Width());
  EXPECT_EQ(w->Height(), start.Height());
  // The release arrives at the form, far from the window: the captured window still ends its move.
  MouseUp(form, 400, 300);
  EXPECT_FALSE(w->Moving());
  const TRect end = w->BoundsRect();
  // With the move ended, further pointer motion must leave the window where it is.
  MouseMove(form, 380, 280);
  EXPECT_EQ(w->BoundsRect(), end);
}

TEST_F(AutoSizeTest, DraggingTheFrameResizesDownToTheMinimum) {
  TAutoSizeWindow* w = MakeAutoSize(60, 60, 80, 70);
  w->SetSize_and_Move(true);
  MouseEnter(w, 40, 35);
  const TRect start = w->BoundsRect();
  // The client area stays 80 wide inside the frame, so x = 80 is where the right frame begins and
  // half a frame further is within it.
  const int32_t frame = GetSystemMetrics(SM_CXFRAME);
  // Press on the right frame and drag right, then far to the left.
  MouseDown(w, 80 + frame / 2, 35);
  MouseMove(w, 80 + frame / 2 + 20, 35, {ssLeft});
  EXPECT_EQ(w->BoundsRect(), Rect(start.Left, start.Top, start.Right + 20, start.Bottom));
  // Following the pointer this far would make the width negative. It stops at the minimum, and the
  // left edge stays put because only the right one is dragged.
  MouseMove(w, -200, 35, {ssLeft});
  EXPECT_EQ(w->Width(), w->MinWindowWidth());
  EXPECT_EQ(w->Left(), start.Left);
  MouseUp(w, -200, 35);
  EXPECT_FALSE(w->Moving());
}

}  // namespace
