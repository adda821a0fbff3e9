// The plot window headless: full view and visible range from the spectra, the full-view message,
// the kind filter, deleting and sorting, limits, the thumbnail of a small window, the data of the
// main spectrum, and painting in the three layouts (set ZARN_SPECTRA_PNG_DIR to a folder to get the
// window's pictures as PNG files for a look).
#include "spectra/ui/spectrumwindow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/undef.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "spectra/contourspectrum.h"
#include "spectra/graphicmultiplets.h"
#include "spectra/linespectrum.h"
#include "spectra/splinespectrum.h"
#include "spectra/tests/listars.h"

using namespace gui_test;

namespace {

// Short name for the undefined value in the lists of Z values below.
const float U = UndefReal;

class SpectrumWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(100, 100, 700, 500);
    // The form is not shown here. Range and list tests work on a window that was never on the
    // screen; those that need pixels go through Picture, which shows it first.
    window = new TGlobalSpectrumWindow(form);
    window->SetBounds(0, 0, 640, 420);
  }
  void TearDown() override { delete form; }

  void Show() {
    form->Show();
    ProcessEvents();
  }

  // Saves the window's picture when ZARN_SPECTRA_PNG_DIR names a folder, and answers it.
  QImage Picture(const char* name) {
    Show();
    window->Repaint();
    ProcessEvents();
    // An empty variable counts as not set. The picture is returned in either case, so the pixel
    // checks do not depend on saving.
    if (const char* dir = std::getenv("ZARN_SPECTRA_PNG_DIR"); dir != nullptr && *dir != 0)
      GrabToPng(window, std::string(dir) + "/" + name + ".png");
    return Grab(window);
  }

  TForm* form = nullptr;
  TGlobalSpectrumWindow* window = nullptr;
};

// Sticks whose bounds are exactly XStart .. XEnd by 0 .. 10.
std::unique_ptr<TLineSpectrum> Span(float xStart, float xEnd, float z = 0) {
  auto s = std::make_unique<TLineSpectrum>(z);
  // One stick of height 5 in the middle. Called with the ends reversed, as in Span(10, 0), it
  // gives a stick at 5 and bounds that run from 10 down to 0. The bounds are set last so that they
  // replace whatever a single stick would give.
  s->ChangeGraphics(Listar({(xStart + xEnd) / 2}).get(), Listar({5}).get());
  s->SetBoundaries(xStart, 0, xEnd, 10);
  return s;
}

void ExpectRanges(const TGlobalSpectrumWindow& w, float left, float right, float visibleLeft,
                  float visibleRight) {
  // The Boundary values are the full view and the Picture values are the visible range. They are
  // passed separately because adding a spectrum can change the first and leave the second alone.
  EXPECT_FLOAT_EQ(w.BoundaryLeft(), left);
  EXPECT_FLOAT_EQ(w.BoundaryRight(), right);
  EXPECT_FLOAT_EQ(w.PictureXLeft(), visibleLeft);
  EXPECT_FLOAT_EQ(w.PictureXRight(), visibleRight);
}

TEST_F(SpectrumWindowTest, FirstSpectrumSetsTheFullViewAndLaterOnesWidenIt) {
  window->AddSpectrum(Span(0, 10).get());
  // The left margin is 5% of the width 10, giving -0.5. The right one is 5% of the widened 10.5,
  // giving 10 + 0.525. Y gets no margin.
  ExpectRanges(*window, -0.5f, 10.525f, -0.5f, 10.525f);
  EXPECT_EQ(window->BoundaryTop(), 10);
  EXPECT_EQ(window->BoundaryBottom(), 0);
  window->AddSpectrum(Span(5, 20).get());
  // The second spectrum moves the full view's right end to its own bound, 20, with no margin, and
  // the visible range stays where it was.
  ExpectRanges(*window, -0.5f, 20, -0.5f, 10.525f);
  window->Perform(WM_SPECTRUMFULLVIEW);
  // The message works the full view out afresh from both spectra, 0 to 20, margins included: 0 - 1
  // and 20 + 5% of 21 = 21.05. The visible range now follows.
  ExpectRanges(*window, -1, 21.05f, -1, 21.05f);
  EXPECT_EQ(window->Count(), 2);
}

TEST_F(SpectrumWindowTest, DescendingAxis) {
  window->SetXScaleAscendent(false);
  window->AddSpectrum(Span(10, 0).get());
  // The margins mirror the ascending case: 10 + 0.5 at the left and 0 - 0.525 at the right.
  ExpectRanges(*window, 10.5f, -0.525f, 10.5f, -0.525f);
  // On an ascending window the visible ends are swapped.
  TGlobalSpectrumWindow ascending(nullptr);
  ascending.AddSpectrum(Span(10, 0).get());
  // The full view keeps the direction of the data, 10.5 to -0.525, while the visible ends follow
  // the window's own ascending axis.
  ExpectRanges(ascending, 10.5f, -0.525f, -0.525f, 10.5f);
}

TEST_F(SpectrumWindowTest, OtherKindsAreIgnoredOnceAKindIsSet) {
  window->SetGraphicType(stPeak);
  TSplineSpectrum spline(0);
  spline.ChangeGraphics(Listar({1, 2, 3}).get(), Listar({1, 4, 9}).get(), nullptr, nullptr, nullptr, 0);
  window->AddSpectrum(&spline);
  window->InsertSpectrum(0, &spline);
  EXPECT_EQ(window->Count(), 0);
  window->AddSpectrum(Span(0, 10).get());
  // Replacing is filtered like adding and inserting, so the held peak spectrum has to survive this
  // call.
  window->ChangeSpectrum(0, &spline);
  window->InsertSpectrum(0, &spline);
  ASSERT_EQ(window->Count(), 1);
  EXPECT_EQ(window->Spectrum(0)->GraphicType(), stPeak);
  // The kind stays while spectra are held; on an any-kind window a new kind is taken.
  window->SetGraphicType(stContour);
  EXPECT_EQ(window->GraphicType(), stPeak);
  TGlobalSpectrumWindow any(nullptr);
  any.AddSpectrum(&spline);
  // Here the window holds a spline, yet the new kind is accepted, because no kind had been chosen
  // before.
  any.SetGraphicType(stContour);
  EXPECT_EQ(any.GraphicType(), stContour);
}

TEST_F(SpectrumWindowTest, DeletingNeedsAnIndexAndTheRightToChangeTheFirst) {
  window->AddSpectrum(Span(0, 10).get());
  window->AddSpectrum(Span(0, 20).get());
  window->SetCanModify(false);
  // Without the right to modify, index 0 is protected, but the later spectrum at index 1 can still
  // be deleted below. Index 2 equals Count, one past the end, and like -1 it is ignored.
  window->DeleteSpectrum(0);
  window->DeleteSpectrum(2);
  window->DeleteSpectrum(-1);
  EXPECT_EQ(window->Count(), 2);
  window->DeleteSpectrum(1);
  EXPECT_EQ(window->Count(), 1);
  window->SetCanModify(true);
  window->DeleteSpectrum(0);
  EXPECT_EQ(window->Count(), 0);
}

TEST_F(SpectrumWindowTest, SortingByZ) {
  for (float z : {3.0f, U, 1.0f}) window->AddSpectrum(Span(0, 10, z).get());
  auto zs = [this] {
    std::vector<float> v;
    for (int32_t i = 0; i < window->Count(); ++i) v.push_back(window->Spectrum(i)->ZValue());
    return v;
  };
  window->SortSpectra(true);
  // The undefined Z value sorts below the defined ones, so it comes first ascending and last
  // descending.
  EXPECT_EQ(zs(), (std::vector<float>{U, 1, 3}));
  window->SortSpectra(false);
  EXPECT_EQ(zs(), (std::vector<float>{3, 1, U}));
  // A list in Z order stays in that order as spectra come.
  window->Clear();
  for (float z : {1.0f, 2.0f}) window->AddSpectrum(Span(0, 10, z).get());
  window->AddSpectrum(Span(0, 10, 1.5f).get());
  // Adding is not the same as appending: 1.5 goes between 1 and 2. Code that remembers an index
  // from before an AddSpectrum may find another spectrum there.
  EXPECT_EQ(zs(), (std::vector<float>{1, 1.5f, 2}));
}

TEST_F(SpectrumWindowTest, LimitsPullBackTheVisibleRange) {
  window->SetConstrainedXLeft(0);
  // Asks for -5 to 10 with a left limit of 0. The left end is cut to 0 and the right end stays at
  // 10, so the range gets narrower; it is not shifted as a whole.
  window->SetVisibleRange(true, AutoScaleWidth, -5, 10, 10, 0);
  EXPECT_EQ(window->PictureXLeft(), 0);
  EXPECT_EQ(window->PictureXRight(), 10);
  window->SetConstrainedYTop(8);
  window->SetVisibleRange(true, AutoScaleWidth, 2, 12, 10, 0);
  EXPECT_EQ(window->PictureXLeft(), 2);
  EXPECT_EQ(window->PictureYTop(), 8);
  // In a descending window the left end is the larger one, and the left limit caps it.
  window->SetXScaleAscendent(false);
  // The left limit of 0 is still in force from above. Descending, it is an upper bound: 10 is
  // pulled down to 0, while -5 at the right end is left alone.
  window->SetVisibleRange(true, AutoScaleWidth, 10, 8, -5, 0);
  EXPECT_EQ(window->PictureXLeft(), 0);
  EXPECT_EQ(window->PictureXRight(), -5);
}

TEST_F(SpectrumWindowTest, MainSpectrumData) {
  float x[] = {1, 2, 3}, y[] = {4, 5, 6};
  TSplineSpectrum spline(0);
  spline.ChangeGraphics(Listar({x[0], x[1], x[2]}).get(), Listar({y[0], y[1], y[2]}).get(), nullptr, nullptr,
                        nullptr, 0);
  // Targets the caller owns. GetXYData gets them as an array of pointers with a count, and the
  // count has to fit the kind of spectrum: a spline fills two lists, X and Y.
  TFloatListar a(0), b(0), c(0);
  TFloatListar* two[] = {&a, &b};
  TFloatListar* three[] = {&a, &b, &c};
  EXPECT_FALSE(window->GetXYData(two, 2));  // an any-kind window
  window->SetGraphicType(stSpline);
  EXPECT_FALSE(window->GetXYData(two, 2));  // no spectra
  window->AddSpectrum(&spline);
  ASSERT_TRUE(window->GetXYData(two, 2));
  EXPECT_EQ(Values(a), (Floats{1, 2, 3}));
  EXPECT_EQ(Values(b), (Floats{4, 5, 6}));
  // Three lists do not fit a spline, and a null among the two is refused as well. Both are
  // answered with false.
  EXPECT_FALSE(window->GetXYData(three, 3));
  TFloatListar* missing[] = {&a, nullptr};
  EXPECT_FALSE(window->GetXYData(missing, 2));
}

TEST_F(SpectrumWindowTest, SmallWindowShowsTheThumbnailAndTheName) {
  auto s = Span(0, 10);
  s->SetGraphicName("Mass spectrum");
  window->AddSpectrum(s.get());
  window->SetBounds(0, 0, 80, 200);
  const QImage image = Picture("window_thumbnail");
  // A reference pixel to the right of the 16-pixel icon and above the rows searched for the name,
  // so that it is plain background. The loops count pixels that differ from it.
  const QRgb background = image.pixel(60, 10);
  int iconPixels = 0, namePixels = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) iconPixels += image.pixel(x, y) != background;
  for (int y = 18; y < 40; ++y)
    for (int x = 0; x < 80; ++x) namePixels += image.pixel(x, y) != background;
  EXPECT_GT(iconPixels, 20);
  EXPECT_GT(namePixels, 20);
  EXPECT_EQ(window->Hint(), "");
  // Wide enough, the plot with its axes.
  window->SetBounds(0, 0, 400, 300);
  Picture("window_plot");
  // The plot starts more than 10 pixels in, which shows that the Y axis has been given its space.
  EXPECT_GT(window->SpectrumRect().Left, 10);
}

TEST_F(SpectrumWindowTest, LockedUpdatesShowANotice) {
  window->AddSpectrum(Span(0, 10).get());
  window->SetLockUpdates(true);
  const QImage image = Picture("window_locked");
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
  // Some dark pixels, but fewer than 2000 of the 640 × 420 = 268800, less than 1%: enough for a
  // line of text.
  EXPECT_GT(ink, 20);
  EXPECT_LT(ink, 2000);
}

// Two IR-like spectra (an alcohol and a ketone) in each layout, with the grid.
std::unique_ptr<TSplineSpectrum> IR(double band, double width, TColor color, float z) {
  Floats x, y;
  // 901 points from 4000 down to 400. Gaussian dips are taken from a baseline of 95: the
  // spectrum's own band is 60 deep, so the curve falls to about 35 at its centre, and the dips at
  // 2950 and 1450 are common to both spectra.
  for (int v = 4000; v >= 400; v -= 4) {
    x.push_back(static_cast<float>(v));
    y.push_back(static_cast<float>(95 - 60 * std::exp(-std::pow((v - band) / width, 2)) -
                                   45 * std::exp(-std::pow((v - 2950) / 40.0, 2)) -
                                   25 * std::exp(-std::pow((v - 1450) / 20.0, 2))));
  }
  auto s = std::make_unique<TSplineSpectrum>(z);
  s->ChangeGraphics(Listar(x).get(), Listar(y).get(), nullptr, nullptr, nullptr, 0);
  s->SetColor(color);
  return s;
}

TEST_F(SpectrumWindowTest, LayoutsWithGrid) {
  window->SetXScaleAscendent(false);
  window->SetScaleXName("1/cm");
  window->SetScaleYName("T, %");
  window->SetDrawGrid(true);
  window->AddSpectrum(IR(3350, 150, clNavy, 1).get());
  window->AddSpectrum(IR(1715, 15, clMaroon, 2).get());
  for (const auto& [layout, name] :
       {std::pair{sdOverlapped, "window_overlapped"}, std::pair{sdColumn, "window_columns"},
        std::pair{sdPerspective, "window_perspective"}}) {
    SCOPED_TRACE(name);
    // The same window goes through the layouts one after another, so switching between them is
    // covered too.
    window->SetMultiDrawType(layout);
    const QImage image = Picture(name);
    int navy = 0, maroon = 0, silver = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        // Drops the alpha byte, so that the comparison is on the colour alone. The match is exact:
        // a pixel blended with its surroundings is not counted.
        const QRgb p = image.pixel(x, y) & 0xFFFFFF;
        navy += p == 0x000080;
        maroon += p == 0x800000;
        silver += p == 0xC0C0C0;
      }
    EXPECT_GT(navy, 300);
    EXPECT_GT(maroon, 300);
    EXPECT_GT(silver, 300);
    EXPECT_GT(window->PictureXLeft(), window->PictureXRight());
  }
}

// An NMR spectrum of ethyl acetate at 60 MHz with its multiplets labelled over the curve (the
// quartet selected), drawn after the window's painting.
TEST_F(SpectrumWindowTest, NMRSpectrumWithMultipletLabels) {
  TGraphicMultipletList multiplets;
  multiplets.SetNMRFrequency(60);
  TContourSpectrum nmr(0);
  Floats x, i, h;
  // The spacing of neighbouring lines on the ppm axis, 7.1 / 60, about 0.118.
  const float j = 7.1f / 60;
  auto add = [&](float centre, std::initializer_list<float> weights) {
    const int n = static_cast<int>(weights.size());
    TInt32List ids;
    int k = 0;
    for (float w : weights) {
      // Spreads the lines evenly around the centre. For the four at 4.12 the offsets are -1.5,
      // -0.5, 0.5 and 1.5 spacings, so they run from about 3.94 to 4.30.
      const float p = centre + (k++ - (n - 1) / 2.0f) * j;
      x.push_back(p);
      i.push_back(w);
      h.push_back(1.0f / 60);
      multiplets.AddPeak(p, w, nullptr);
      // Read straight after AddPeak, while the highest ID is still that of the new peak.
      // CombineMultiplets later needs the IDs of this group's lines and no others.
      ids.Add(multiplets.MaxID());
    }
    // A single line has nothing to be combined with and stays a peak of its own.
    if (n > 1) multiplets.CombineMultiplets(ids);
  };
  add(4.12f, {1, 3, 3, 1});
  add(2.05f, {3});
  add(1.26f, {1, 2, 1});
  nmr.SetContourType(ctLorentz);
  nmr.ChangeGraphics(Listar(x).get(), Listar(i).get(), Listar(h).get());
  nmr.SetColor(clBlue);
  TInt32List selected;
  // This number depends on the order of the add calls: the quartet comes first, its four peaks and
  // then the group made of them.
  selected.Add(5);  // the quartet
  multiplets.SetSelectedIDs(&selected);
  window->SetXScaleAscendent(false);
  window->SetScaleXName("ppm");
  window->SetScaleYName("I");
  window->AddSpectrum(&nmr);
  // Set after AddSpectrum, which gives a first spectrum its own view. The range runs from 4.6 down
  // to 0.8, past the outermost lines at about 4.30 and 1.14.
  window->SetVisibleRange(true, AutoScaleWidth, 4.6f, 3.6f, 0.8f, -0.2f);
  // The labels are placed from the plot rectangle and the visible ends at the time of painting, so
  // they match the curve just drawn. The handler has to be set before Picture, whose repaint runs
  // it.
  window->OnAfterPaint = [&](TCanvas* canvas) {
    multiplets.DrawMultiplets(canvas, window->SpectrumRect(), window->PictureXLeft(),
                              window->PictureXRight());
    multiplets.DrawSelected(canvas);
  };
  Picture("window_nmr_multiplets");
  ASSERT_EQ(multiplets.MultipletRects().size(), 3u);
  // The rectangles come in the order of the add calls: four lines, one line, three lines.
  EXPECT_EQ(multiplets.MultipletRects()[0].Text, "Q");
  EXPECT_EQ(multiplets.MultipletRects()[1].Text, "S");
  EXPECT_EQ(multiplets.MultipletRects()[2].Text, "T");
}

}  // namespace
