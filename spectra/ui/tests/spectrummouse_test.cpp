// The plot window's mouse, headless with synthesised input: zooming, scrolling with its limits, the
// lasso, the double click, the cursor readout, and the peak label that the mouse-stop timer puts on
// the peak the mouse rests near (its ticks fired through the harness). Set ZARN_SPECTRA_PNG_DIR to
// a folder to get a picture of a zoom drag with the readout and a peak label.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/undef.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "spectra/linespectrum.h"
#include "spectra/splinespectrum.h"
#include "spectra/tests/listars.h"
#include "spectra/tests/recorder.h"
#include "spectra/ui/spectrumwindow.h"

using namespace gui_test;

namespace {

// Counts the labels the timer asks for.
class TLabelCountingWindow : public TGlobalSpectrumWindow {
 public:
  using TGlobalSpectrumWindow::TGlobalSpectrumWindow;
  // The override is reached both from the mouse-stop timer and from tests that call it directly.
  // It keeps the X it was asked for, then lets the base class draw, so the label is still there
  // for the pixel checks.
  void DisplayLabel(float X, float Y) override {
    Labels.push_back(X);
    TGlobalSpectrumWindow::DisplayLabel(X, Y);
  }
  std::vector<float> Labels;
};

// Sticks that a lasso always selects; the release point is kept.
class TLassoSpectrum : public TLineSpectrum {
 public:
  explicit TLassoSpectrum(std::vector<TPoint>* releases) : TLineSpectrum(0), FReleases(releases) {}
  // Notes the release point even when the region turns out empty. The answer depends on the region
  // alone and not on sticks, which this spectrum never gets.
  bool SelectedByLasso(const TRegion& region, TPoint p, TGlobalSpectrumWindow*) override {
    FReleases->push_back(p);
    return !region.Region.isEmpty();
  }
  // The copy takes over the vector pointer and fixed bounds of 0 to 100 by 0 to 10, nothing else
  // of the source. Sharing the pointer lets a release that reaches a copy still show up in the
  // vector the test holds.
  std::unique_ptr<TSpectrum> Clone() const override {
    auto c = std::make_unique<TLassoSpectrum>(FReleases);
    c->SetBoundaries(0, 0, 100, 10);
    return c;
  }

 private:
  // Not owned. Copies write to the same vector, so it has to be alive whenever a lasso is
  // released.
  std::vector<TPoint>* FReleases;
};

// Sticks of height 8 at 20 and 70 over X 0 to 100 and Y 0 to 10.
std::unique_ptr<TLineSpectrum> TwoPeaks() {
  auto s = std::make_unique<TLineSpectrum>(0);
  s->SetShowLabels(false);
  s->ChangeGraphics(Listar({20, 70}).get(), Listar({8, 8}).get());
  // Set after the data, so that the round bounds stand whatever ChangeGraphics derives from two
  // sticks at 20 and 70. The pixel sums in the tests build on them.
  s->SetBoundaries(0, 0, 100, 10);
  s->SetLabelColor(clRed);
  return s;
}

class SpectrumMouseTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(100, 100, 600, 400);
    // The form is passed as the owner, and TearDown deletes nothing but the form.
    window = new TLabelCountingWindow(form);
    // Without axes the plot is the whole 500 × 300 client area.
    window->SetBounds(0, 0, 500, 300);
    window->SetShowScaleX(false);
    window->SetShowScaleY(0);
    // The temporary spectrum is gone at the end of this statement, so tests reach what the window
    // holds through Spectrum(i).
    window->AddSpectrum(TwoPeaks().get());
    // The first spectrum gives the window a view with margins (-5 to 105.25, as the double click
    // test shows). View replaces it with 0 to 100, which makes one X unit 5 pixels and one Y unit
    // 30 pixels. It runs before the two handlers are set, so nothing from the setup can land in
    // moves or resizes.
    View();
    window->OnBoundaryMove = [this](float X, float Y) { moves.push_back({X, Y}); };
    window->OnBoundaryResize = [this](float L, float T, float R, float B) {
      resizes.push_back({L, T, R, B});
    };
    form->Show();
    ProcessEvents();
    window->Repaint();
    ProcessEvents();
  }
  void TearDown() override { delete form; }

  // The view 0 .. 100 by 10 .. 0.
  void View() { window->SetVisibleRange(false, 0, 0, 10, 100, 0); }
  void Paint() {
    window->Repaint();
    ProcessEvents();
  }
  // The order is left, top, right, bottom, as in SetVisibleRange. Top is the larger Y value, since
  // pixel rows grow downwards.
  void ExpectView(float left, float top, float right, float bottom) {
    EXPECT_NEAR(window->PictureXLeft(), left, 1e-4);
    EXPECT_NEAR(window->PictureYTop(), top, 1e-4);
    EXPECT_NEAR(window->PictureXRight(), right, 1e-4);
    EXPECT_NEAR(window->PictureYBottom(), bottom, 1e-4);
  }
  // Presses at from, moves by way of the midpoint to to, and releases there. With release false
  // the button stays down so that the caller can look at the drag under way; the caller then has
  // to send the MouseUp itself.
  void DragPlot(TPoint from, TPoint to, TShiftState keys, bool release = true) {
    MouseDown(window, from.X, from.Y, mbLeft, keys);
    // The moves carry ssLeft as well as the modifier keys, because the button is down during them;
    // the press and the release name the button separately.
    TShiftState held = keys;
    held.Include(ssLeft);
    MouseMove(window, (from.X + to.X) / 2, (from.Y + to.Y) / 2, held);
    MouseMove(window, to.X, to.Y, held);
    if (release) MouseUp(window, to.X, to.Y, mbLeft, keys);
    ProcessEvents();
  }

  TForm* form = nullptr;
  TLabelCountingWindow* window = nullptr;
  // One entry per event, {X, Y} in moves and {left, top, right, bottom} in resizes. The sizes
  // matter as much as the values: a test can tell from them that a gesture reported once, or not
  // at all.
  std::vector<std::vector<float>> moves, resizes;
};

TEST_F(SpectrumMouseTest, ThePlotIsTheClientAreaWithoutAxes) {
  EXPECT_EQ(window->SpectrumRect(), (TRect{0, 0, 500, 300}));
}

struct ZoomCase {
  const char* Name;
  bool TwoSpectra;
  // The drag covers pixel rows 60 to 180. At 30 pixels a unit that is 10 - 60/30 = 8 down to 10 -
  // 180/30 = 4. With two spectra the band is ignored and Y stays 10 to 0.
  float Top, Bottom;  // the Y range after the zoom
};

class ZoomDrag : public SpectrumMouseTest, public testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomDrag, ShiftDragOverTheLeftHalfZoomsToIt) {
  const ZoomCase& c = GetParam();
  if (c.TwoSpectra) {
    window->AddSpectrum(TwoPeaks().get());
    // Puts the 0 to 100 range back after the second spectrum, so the same pixels mean the same
    // data in both cases.
    View();
    Paint();
  }
  // Kept pressed, because Zooming and ShowRect describe a drag in progress. Column 250 is X 50, so
  // the rectangle covers the left half of the plot.
  DragPlot({0, 60}, {250, 180}, {ssShift}, false);
  EXPECT_TRUE(window->Zooming());
  EXPECT_EQ(window->ShowRect(), (TRect{0, 60, 250, 180}));
  MouseUp(window, 250, 180, mbLeft, {ssShift});
  EXPECT_FALSE(window->Zooming());
  ExpectView(0, c.Top, 50, c.Bottom);
  ASSERT_EQ(resizes.size(), 1u);
  EXPECT_EQ(resizes[0], (std::vector<float>{0, c.Top, 50, c.Bottom}));
  // A zoom is reported through OnBoundaryResize alone; OnBoundaryMove belongs to scrolling and to
  // the Shift click.
  EXPECT_TRUE(moves.empty());
}

INSTANTIATE_TEST_SUITE_P(SpectrumWindow, ZoomDrag,
                         testing::Values(ZoomCase{"OneSpectrumTakesTheYBand", false, 8, 4},
                                         ZoomCase{"TwoSpectraKeepY", true, 10, 0}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(SpectrumMouseTest, ShiftClickMovesNothingAndReportsThePosition) {
  // Three pixels across and two down is small enough to count as a click, not as a zoom rectangle.
  // What is reported is the release point: 103/5 = 20.6 in X and 10 - 152/30, about 4.93, in Y.
  DragPlot({100, 150}, {103, 152}, {ssShift});
  ExpectView(0, 10, 100, 0);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_NEAR(moves[0][0], 20.6, 1e-4);
  EXPECT_NEAR(moves[0][1], 10 - 10 * 152 / 300.0, 1e-4);
  EXPECT_TRUE(resizes.empty());
}

TEST_F(SpectrumMouseTest, PlainDragScrollsAndReportsTheShift) {
  DragPlot({200, 150}, {250, 150}, {});
  ExpectView(-10, 10, 90, 0);
  ASSERT_EQ(moves.size(), 1u);
  // The 50 pixels to the right are 10 X units. The plot follows the mouse, so the visible ends
  // drop by 10 while the reported shift is +10. The row did not change, hence 0 for Y.
  EXPECT_EQ(moves[0], (std::vector<float>{10, 0}));
}

TEST_F(SpectrumMouseTest, ReleaseNearThePressUndoesTheScroll) {
  MouseDown(window, 200, 150);
  // Far enough to scroll, 40 pixels or 8 X units. The next move comes back to one pixel from the
  // press, and the release there has to leave the starting view and report nothing.
  MouseMove(window, 240, 170, {ssLeft});
  MouseMove(window, 201, 151, {ssLeft});
  MouseUp(window, 201, 151);
  ExpectView(0, 10, 100, 0);
  EXPECT_TRUE(moves.empty());
}

struct LimitCase {
  const char* Name;
  bool LeftLimit;
  // Pixels along X. Unlimited, +50 would show -10 to 90 and -50 would show 10 to 110. The limit on
  // the edge in question holds the whole view at 0 to 100: the opposite end must not move either,
  // or the drag would change the scale.
  int32_t DragBy;
};

class ScrollLimit : public SpectrumMouseTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(ScrollLimit, StopsTheEdge) {
  const LimitCase& c = GetParam();
  if (c.LeftLimit)
    window->SetConstrainedXLeft(0);
  else
    window->SetConstrainedXRight(100);
  DragPlot({250, 150}, {250 + c.DragBy, 150}, {});
  ExpectView(0, 10, 100, 0);
}

INSTANTIATE_TEST_SUITE_P(SpectrumWindow, ScrollLimit,
                         testing::Values(LimitCase{"LeftEdgeDraggedRight", true, 50},
                                         LimitCase{"RightEdgeDraggedLeft", false, -50}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(SpectrumMouseTest, CtrlDragScrollsTwoSpectraAndDrawsALassoOverOne) {
  window->SetLassoEnabled(true);
  window->AddSpectrum(TwoPeaks().get());
  View();
  Paint();
  // With two spectra held, Ctrl and drag scrolls like a plain drag, even though the lasso is
  // enabled.
  DragPlot({200, 150}, {250, 150}, {ssCtrl});
  ExpectView(-10, 10, 90, 0);

  std::vector<TPoint> releases;
  std::vector<TObject*> selected;
  window->OnSelection = [&](TObject* Sender) { selected.push_back(Sender); };
  // The lasso needs a single spectrum, so both earlier ones go before the recording one is added.
  window->Clear();
  TLassoSpectrum lasso(&releases);
  window->AddSpectrum(&lasso);
  View();
  Paint();
  // The path runs along three sides of a square: top, right, bottom. The pixels checked below,
  // (150, 100) and (200, 150), are the middles of the top and right sides, clear of the corners.
  MouseDown(window, 100, 100, mbLeft, {ssCtrl});
  for (TPoint p : {TPoint{200, 100}, TPoint{200, 200}, TPoint{100, 200}})
    MouseMove(window, p.X, p.Y, {ssCtrl, ssLeft});
  EXPECT_TRUE(window->Lassoing());
  // The lasso line is drawn by the paint: black on the white plot.
  const QImage picture = Grab(window);
  EXPECT_EQ(picture.pixelColor(150, 100), QColor(Qt::black));
  EXPECT_EQ(picture.pixelColor(200, 150), QColor(Qt::black));
  MouseUp(window, 100, 200, mbLeft, {ssCtrl});
  EXPECT_FALSE(window->Lassoing());
  ExpectView(0, 10, 100, 0);
  ASSERT_EQ(releases.size(), 1u);
  // The spectrum is given the release point in window pixels, not in data units.
  EXPECT_EQ(releases[0], (TPoint{100, 200}));
  ASSERT_EQ(selected.size(), 1u);
  // The sender is the spectrum as the window holds it, which is why it is compared with
  // Spectrum(0) and not with the local lasso object.
  EXPECT_EQ(selected[0], window->Spectrum(0));
}

TEST_F(SpectrumMouseTest, DoubleClickRestoresTheFullViewOnlyWhenAllowed) {
  int doubleClicks = 0;
  window->OnDblClick = [&](TObject*) { ++doubleClicks; };
  window->SetCanRestoreSpectrum(false);
  DblClick(window, 250, 150);
  ExpectView(0, 10, 100, 0);
  EXPECT_EQ(doubleClicks, 1);
  EXPECT_TRUE(resizes.empty());

  window->SetCanRestoreSpectrum(true);
  DblClick(window, 250, 150);
  // The full view adds 5% of the width on the left, 0 - 5, and then 5% of the already widened 105
  // on the right, 100 + 5.25. Y gets no margin. OnDblClick fires whether or not the restore is
  // allowed.
  ExpectView(-5, 10, 105.25f, 0);
  EXPECT_EQ(doubleClicks, 2);
  ASSERT_EQ(resizes.size(), 1u);
  EXPECT_NEAR(resizes[0][2], 105.25, 1e-4);
}

TEST_F(SpectrumMouseTest, ZoomSpectrumKeepsUndefinedEndsAndOrdersX) {
  // The arguments are left, top, right, bottom. The ends 60 and 40 are put in ascending order for
  // this window, and the undefined Y ends leave 10 to 0 as it was.
  window->ZoomSpectrum(60, UndefReal, 40, UndefReal);
  ExpectView(40, 10, 60, 0);
}

class ReadoutTest : public SpectrumMouseTest {
 protected:
  void SetUp() override {
    SpectrumMouseTest::SetUp();
    window->SetShowScaleX(true);
    window->SetShowScaleY(AutoScaleWidth);
    Paint();
    // Axes take space from the plot, so its rectangle is read after they are on and painted. It is
    // a copy: a test that changes the axes or the size has to read it again.
    plot = window->SpectrumRect();
  }
  TRect plot;
};

TEST_F(ReadoutTest, AppearsOverThePlotAndGoesOnAPressOnLeavingAndOutside) {
  std::vector<std::vector<float>> positions;
  window->OnCursorPositionChanged = [&](float X, float Y) { positions.push_back({X, Y}); };
  const TPoint inside{plot.Left + plot.Width() / 2, plot.Top + plot.Height() / 2};
  MouseMove(window, inside.X, inside.Y);
  TGraphHintWindow* hint = window->CursorHint();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->Visible());
  // Its top right corner is the window's bottom right corner on the screen.
  const TPoint corner = window->ClientToScreen(TPoint{window->ClientWidth(), window->ClientHeight()});
  EXPECT_EQ(hint->Left() + hint->Width(), corner.X);
  EXPECT_EQ(hint->Top(), corner.Y);
  ASSERT_EQ(positions.size(), 1u);
  // The middle is a whole pixel and the plot's width is not a round number here, so X is close to
  // 50 and not exactly 50.
  EXPECT_NEAR(positions[0][0], 50, 1);
  EXPECT_NE(window->CurrentX(), UndefReal);

  // The lines it shows: the X and Y names and the Y cursor, each with its value.
  TRecorder rec;
  window->PaintCursorHint(hint, &rec.Canvas);
  std::vector<std::string> texts;
  for (const auto& t : rec.Device.Texts) texts.push_back(t.Text);
  // Three captions are drawn first and the values after them, so texts[3] is the value that
  // belongs to "X: ".
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[0], "X: ");
  EXPECT_EQ(texts[1], "Y: ");
  EXPECT_EQ(texts[2], "Y-cursor: ");
  EXPECT_NEAR(std::stod(texts[3]), window->CurrentX(), 1e-3);

  // From the press on, CursorHint answers null, so the hint pointer taken above must not be used
  // any more. The readout comes back with the next move over the plot after the release.
  MouseDown(window, inside.X, inside.Y);
  EXPECT_EQ(window->CursorHint(), nullptr);
  MouseUp(window, inside.X, inside.Y);
  MouseMove(window, inside.X + 1, inside.Y);
  ASSERT_NE(window->CursorHint(), nullptr);
  MouseLeave(window);
  EXPECT_EQ(window->CursorHint(), nullptr);
  MouseMove(window, inside.X, inside.Y);
  ASSERT_NE(window->CursorHint(), nullptr);
  // Two pixels left of the plot is still inside the window, over the Y axis. Leaving the plot area
  // is enough to drop the readout, and the event then reports both coordinates as undefined.
  MouseMove(window, plot.Left - 2, inside.Y);
  EXPECT_EQ(window->CursorHint(), nullptr);
  EXPECT_EQ(window->CurrentX(), UndefReal);
  EXPECT_EQ(positions.back(), (std::vector<float>{UndefReal, UndefReal}));
}

// The label colour as the not-XOR pen leaves it on the white plot.
bool Reddish(const QColor& c) {
  // Not-XOR with white gives back the pen's own colour: for red, ~(FF^FF) = FF in the red channel
  // and ~(FF^00) = 00 in the other two. The thresholds leave some room around that.
  return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// The pixel of the plot area at data (X, Y).
TPoint PixelOf(const TGlobalSpectrumWindow& w, float X, float Y) {
  return w.PointFromXY(X, Y);
}

TEST_F(SpectrumMouseTest, RestingNearAPeakForTwoTicksLabelsItOnce) {
  TTimer* timer = window->MouseTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval(), 1000u);
  TickTimer(timer);  // the window's first tick does nothing
  // X 22 is 2 units, or 10 pixels, to the right of the first stick. The first tick after the move
  // asks for no label; the second, with the mouse still there, does.
  const TPoint nearFirst = PixelOf(*window, 22, 5);
  MouseMove(window, nearFirst.X, nearFirst.Y);
  TickTimer(timer);
  EXPECT_TRUE(window->Labels.empty());
  TickTimer(timer);
  ASSERT_EQ(window->Labels.size(), 1u);
  // The label goes to the peak's X, 20, not to the mouse's 22. A third tick at the same place does
  // not ask again.
  EXPECT_EQ(window->Labels[0], 20);
  TickTimer(timer);
  EXPECT_EQ(window->Labels.size(), 1u);
  Paint();
  // The label survives the repaint: a red triangle just above the stick's top.
  EXPECT_EQ(window->LastXDefined(), 20);
  // The stick's top lies near pixel (100, 60). The pixel five rows higher is above the stick, so
  // red there comes from the label.
  const TPoint top = PixelOf(*window, 20, 8);
  EXPECT_TRUE(Reddish(Grab(window).pixelColor(top.X, top.Y - 5)));

  const TPoint nearSecond = PixelOf(*window, 66, 3);
  MouseMove(window, nearSecond.X, nearSecond.Y);
  TickTimer(timer);
  TickTimer(timer);
  ASSERT_EQ(window->Labels.size(), 2u);
  EXPECT_EQ(window->Labels[1], 70);
  Paint();
  const QImage picture = Grab(window);
  // One label at a time: the one at 70 has replaced the one at 20.
  EXPECT_FALSE(Reddish(picture.pixelColor(top.X, top.Y - 5)));
  const TPoint second = PixelOf(*window, 70, 8);
  EXPECT_TRUE(Reddish(picture.pixelColor(second.X, second.Y - 5)));
}

TEST_F(SpectrumMouseTest, TheMouseStopEventHasTheRestingPosition) {
  std::vector<std::vector<float>> stops;
  window->OnMouseStop = [&](float X, float Y) { stops.push_back({X, Y}); };
  window->SetShowPeakLabel(false);
  // Uses up the window's first tick, which does nothing. Without it the two ticks after the move
  // would not be enough for a stop.
  TickTimer(window->MouseTimer());
  MouseMove(window, 250, 150);
  TickTimer(window->MouseTimer());
  TickTimer(window->MouseTimer());
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_NEAR(stops[0][0], 50, 1e-4);
  EXPECT_NEAR(stops[0][1], 5, 1e-4);
  EXPECT_TRUE(window->Labels.empty());
}

TEST_F(SpectrumMouseTest, LabelTypeOneIsAVerticalLineInTheLabelColour) {
  window->SetLabelType(1);
  window->DisplayLabel(70, 8);
  Paint();
  const QImage picture = Grab(window);
  const TPoint p = PixelOf(*window, 70, 8);
  // Rows 3 and 40 are both above the stick's top at about row 60. The small triangle of the other
  // label type would not reach row 3.
  EXPECT_TRUE(Reddish(picture.pixelColor(p.X, 3)));
  EXPECT_TRUE(Reddish(picture.pixelColor(p.X, 40)));
  // A range change takes the label away.
  View();
  Paint();
  // View sets the same numbers that were already in force, so it is the call to SetVisibleRange
  // that drops the label, not a difference in the range.
  EXPECT_EQ(window->LastXDefined(), UndefReal);
  EXPECT_FALSE(Reddish(Grab(window).pixelColor(p.X, 3)));
}

// A zoom drag under way over an IR-like plot with axes, its readout window beside it and a labelled
// peak, composed into one picture as the screen shows them.
TEST_F(SpectrumMouseTest, ScreenshotOfZoomReadoutAndLabel) {
  window->Clear();
  window->SetBounds(0, 0, 560, 360);
  form->SetBounds(100, 100, 700, 520);
  window->SetShowScaleX(true);
  window->SetShowScaleY(AutoScaleWidth);
  window->SetScaleXName("Wavenumber, 1/cm");
  window->SetScaleYName("Absorbance");
  window->SetXScaleAscendent(false);
  Floats x, y;
  for (int i = 0; i <= 350; ++i) {
    const float v = 4000 - 10.0f * i;
    x.push_back(v);
    auto band = [v](float at, float width, float height) {
      // A Lorentzian: the full height at its centre and half of it at a distance of width. The
      // band at 1715 thus adds 0.8 there and 0.4 at 1695 and 1735.
      return height / (1 + (v - at) * (v - at) / (width * width));
    };
    y.push_back(0.05f + band(2950, 40, 0.45f) + band(1715, 20, 0.8f) + band(1250, 30, 0.35f));
  }
  auto ir = std::make_unique<TSplineSpectrum>(0);
  ir->ChangeGraphics(Listar(x).get(), Listar(y).get(), nullptr, nullptr, nullptr, 0);
  ir->SetColor(clNavy);
  ir->SetLabelColor(clRed);
  ir->SetGraphicName("IR");
  window->AddSpectrum(ir.get());
  Paint();
  TickTimer(window->MouseTimer());
  // Rests 15 units from the band centred at 1250. The points are 10 apart, so the labelled X is
  // compared with a tolerance instead of exactly.
  const TPoint peak = PixelOf(*window, 1265, 0.3f);
  MouseMove(window, peak.X, peak.Y);
  TickTimer(window->MouseTimer());
  TickTimer(window->MouseTimer());
  ASSERT_EQ(window->Labels.size(), 1u);
  EXPECT_NEAR(window->Labels[0], 1250, 15);
  // The readout with the label's lines, a window of its own at the plot window's bottom right
  // corner (a press closes it: it is taken before the drag).
  TGraphHintWindow* hint = window->CursorHint();
  ASSERT_NE(hint, nullptr);
  ProcessEvents();
  const QImage readout = Grab(hint);
  const TPoint origin = window->ClientToScreen(TPoint{0, 0});
  // Turns the readout's screen position into one relative to the plot window, whose picture is
  // drawn at (0, 0). It has to be worked out before the drag, since the press takes the readout
  // away.
  const TPoint readoutAt{hint->Left() - origin.X, hint->Top() - origin.Y};
  const TRect sr = window->SpectrumRect();
  DragPlot({sr.Left + 60, sr.Top + 40}, {sr.Left + 220, sr.Top + 200}, {ssShift}, false);
  ASSERT_TRUE(window->Zooming());
  Paint();
  const QImage shot = Grab(window);
  // The plot's pixels under the zoom rectangle's edges are inverted.
  EXPECT_NE(shot.pixelColor(sr.Left + 140, sr.Top + 40), QColor(Qt::white));
  // The readout starts at the window's bottom right corner, so its own far corner plus 10 pixels
  // also bounds the window's picture.
  QImage composed(readoutAt.X + readout.width() + 10, readoutAt.Y + readout.height() + 10,
                  QImage::Format_RGB32);
  composed.fill(Qt::lightGray);
  QPainter painter(&composed);
  painter.drawImage(0, 0, shot);
  painter.drawImage(readoutAt.X, readoutAt.Y, readout);
  // Ends painting on the image before it is saved.
  painter.end();
  MouseUp(window, sr.Left + 220, sr.Top + 200, mbLeft, {ssShift});
  if (const char* dir = std::getenv("ZARN_SPECTRA_PNG_DIR"); dir != nullptr && *dir != 0)
    composed.save(QString::fromStdString(std::string(dir) + "/window_zoom_readout_label.png"));
}

}  // namespace
