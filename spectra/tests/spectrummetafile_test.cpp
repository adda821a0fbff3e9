// Whole plots in 0.01 mm: the layouts of several spectra, the ranges taken from the spectra, the
// frame and its margin, display settings imposed and given back, and a real EMF that LibreOffice
// turns into a PDF holding the axis labels. Set ZARN_SPECTRA_PNG_DIR to a folder to get that page
// as a PNG file for a look.
#include "spectra/spectrummetafile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/undef.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/gdidevice.h"
#include "platform/graphics/metafile.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/process.h"
#include "spectra/histogramspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/splinespectrum.h"
#include "spectra/tests/listars.h"
#include "spectra/tests/recorder.h"

namespace {

const float U = UndefReal;
const COLORREF Red = RGB(255, 0, 0), Green = RGB(0, 128, 0), Blue = RGB(0, 0, 255);

// Sticks of one colour over X 0 to 10 and Y 0 to 10, with a Z value.
std::unique_ptr<TLineSpectrum> Sticks(const Floats& x, TColor color, float z = 0) {
  auto s = std::make_unique<TLineSpectrum>(z);
  s->SetShowLabels(false);
  s->ChangeGraphics(Listar(x).get(), Listar(Floats(x.size(), 10)).get());
  s->SetBoundaries(0, 0, 10, 10);
  s->SetColor(color);
  return s;
}

// A list of spectra that owns them.
struct TSpectra {
  std::vector<std::unique_ptr<TSpectrum>> Owned;
  TList List;
  void Add(std::unique_ptr<TSpectrum> s) {
    List.Add(s.get());
    Owned.push_back(std::move(s));
  }
};

// Draws 4 × 3 inches without frame and axes, so that the plot is the whole area (10160 × 7620 units
// of 0.01 mm), into an EMF, and plays that back onto the recording canvas one unit a pixel.
void DrawBare(TRecorder& rec, const TSpectra& spectra, TMultiDraw layout, float xLeft = 0, float yTop = 10,
              float xRight = 10, float yBottom = 0, bool lineLabels = false) {
  TMetafile metafile;
  metafile.SetMMWidth(4 * 2540);
  metafile.SetMMHeight(3 * 2540);
  {
    TMetafileCanvas canvas(&metafile, nullptr);
    HDC dc = canvas.Handle();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 4 * 2540, 3 * 2540);
    SetViewportExtEx(dc, 4 * 96, 3 * 96);
    DrawSpectraToMetafile(&canvas, &spectra.List, false, 0, 0, 4, 3, xLeft, yTop, xRight, yBottom, false,
                          true, false, true, lineLabels, false, false, false, true, "", "", "", layout, -300,
                          10, false);
  }
  PlayEnhMetaFile(rec.Canvas.Handle(), metafile.Handle(), TRect{0, 0, 4 * 2540, 3 * 2540});
}

// The one stick of a colour: (x, bottom) to (x, top).
TRecordedSegment StickOf(const TRecorder& rec, COLORREF color) {
  const auto segments = rec.Device.OfColor(color);
  EXPECT_EQ(segments.size(), 1u);
  return segments.empty() ? TRecordedSegment{} : segments[0];
}

TEST(SpectraToMetafile, ColumnsStackUpFromTheBottom) {
  TSpectra spectra;
  spectra.Add(Sticks({5}, clRed));
  spectra.Add(Sticks({5}, clGreen));
  spectra.Add(Sticks({5}, clBlue));
  TRecorder rec;
  DrawBare(rec, spectra, sdColumn);
  const auto red = StickOf(rec, Red), green = StickOf(rec, Green), blue = StickOf(rec, Blue);
  EXPECT_EQ(red.A, (TPoint{5080, 7620}));
  EXPECT_EQ(red.B, (TPoint{5080, 5080}));
  EXPECT_EQ(green.A, (TPoint{5080, 5080}));
  EXPECT_EQ(green.B, (TPoint{5080, 2540}));
  EXPECT_EQ(blue.A, (TPoint{5080, 2540}));
  EXPECT_EQ(blue.B, (TPoint{5080, 0}));
}

TEST(SpectraToMetafile, PerspectiveByZValueOrByListOrder) {
  using TCase = std::pair<const char*, std::vector<float>>;
  for (const auto& [name, z] : {TCase{"ByZ", {1, 2, 3}}, TCase{"ByOrder", {3, U, 1}}}) {
    SCOPED_TRACE(name);
    TSpectra spectra;
    spectra.Add(Sticks({5}, clRed, z[0]));
    spectra.Add(Sticks({5}, clGreen, z[1]));
    spectra.Add(Sticks({5}, clBlue, z[2]));
    TRecorder rec;
    DrawBare(rec, spectra, sdPerspective);
    // Each 6773 × 5080 units, two thirds of the plot; the first in front at the lower left, the
    // second a sixth and the last a third further right and up. Sticks stand in the middle of each.
    const auto red = StickOf(rec, Red), green = StickOf(rec, Green), blue = StickOf(rec, Blue);
    EXPECT_EQ(red.A, (TPoint{3386, 7620}));
    EXPECT_EQ(red.B, (TPoint{3386, 2540}));
    EXPECT_EQ(green.A, (TPoint{1693 + 3386, 6350}));
    EXPECT_EQ(blue.A, (TPoint{3387 + 3386, 5080}));
    EXPECT_EQ(blue.B, (TPoint{3387 + 3386, 0}));
  }
}

TEST(SpectraToMetafile, RangesFromTheSpectra) {
  TSpectra spectra;
  spectra.Add(Sticks({4.04f}, clRed));
  spectra.Add(Sticks({6}, clBlue));
  spectra.Owned[0]->SetBoundaries(0, 0, 5, 10);
  spectra.Owned[1]->SetBoundaries(3, 0, 8, 10);
  // Every range undefined: X from 0 to 8, and 1 % more on the right.
  TRecorder all;
  DrawBare(all, spectra, sdOverlapped, U, U, U, U);
  EXPECT_EQ(StickOf(all, Red).A.X, 5080);
  // One range undefined: all four from the spectra, without the 1 %.
  TRecorder one;
  DrawBare(one, spectra, sdOverlapped, 100, U, 200, 0);
  EXPECT_EQ(StickOf(one, Red).A.X, static_cast<int32_t>(std::lround(4.04 * 10160 / 8)));
  // Ranges given in any order: X ascending, the larger Y at the top.
  TRecorder swapped;
  DrawBare(swapped, spectra, sdOverlapped, 10, 0, 0, 10);
  EXPECT_EQ(StickOf(swapped, Blue).A, (TPoint{6096, 7620}));
  EXPECT_EQ(StickOf(swapped, Blue).B, (TPoint{6096, 0}));
  // Empty ranges draw nothing.
  TRecorder empty;
  DrawBare(empty, spectra, sdOverlapped, 5, 10, 5, 0);
  EXPECT_TRUE(empty.Device.Segments.empty());
}

TEST(SpectraToMetafile, DisplaySettingsAreImposedAndGivenBack) {
  TSpectra spectra;
  auto sticks = Sticks({2, 5, 8}, clRed);
  sticks->SetShowLabels(true);
  spectra.Add(std::move(sticks));
  auto histogram = std::make_unique<THistogramSpectrum>(0);
  histogram->SetIntervalNumber(4);
  histogram->ChangeGraphics(Listar({1, 2, 3}).get());
  spectra.Add(std::move(histogram));
  TRecorder quiet;
  DrawBare(quiet, spectra, sdOverlapped, 0, 10, 10, 0, false);
  EXPECT_TRUE(quiet.Device.Texts.empty());
  TRecorder labelled;
  DrawBare(labelled, spectra, sdOverlapped, 0, 10, 10, 0, true);
  EXPECT_EQ(labelled.Device.Texts.size(), 3u);
  EXPECT_TRUE(static_cast<TLineSpectrum*>(spectra.Owned[0].get())->ShowLabels());
  EXPECT_EQ(static_cast<THistogramSpectrum*>(spectra.Owned[1].get())->IntervalNumber(), 4);
}

// On a grey bitmap whose pixels are the units: a frame is white with a margin of 1 %; NoFrame
// leaves the background and uses the whole area.
TEST(SpectraToMetafile, FrameAndMargin) {
  TSpectra spectra;
  spectra.Add(Sticks({5}, clRed));
  for (bool noFrame : {false, true}) {
    TBitmap bitmap;
    bitmap.SetSize(600, 400);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(clGray);
    canvas->FillRect(TRect{0, 0, 600, 400});
    DrawSpectraToMetafile(canvas, &spectra.List, false, 0, 0, 0.2f, 0.1f, 0, 10, 10, 0, false, true, false,
                          noFrame, false, false, false, false, true, "", "", "", sdOverlapped, -12, 10,
                          false);
    EXPECT_EQ(canvas->Pixels(2, 2), noFrame ? clGray : clWhite);
    EXPECT_EQ(canvas->Pixels(520, 100), clGray);
    // The stick in the middle: at 254 of 508 units, or at 5 + 249 inside the margin.
    EXPECT_EQ(canvas->Pixels(254, 200), clRed);
  }
}

uint32_t U32(const std::string& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// A 6 × 4 inch picture of an IR spectrum with a grid, recorded as the plot window exports it: an
// EMF in 0.01 mm. LibreOffice converts it into a PDF whose text holds the axis labels and names.
TEST(SpectraToMetafile, EmfThatLibreOfficeReads) {
  TSpectra spectra;
  Floats x, y;
  for (int v = 4000; v >= 400; v -= 4) {
    x.push_back(static_cast<float>(v));
    y.push_back(static_cast<float>(0.05 + 0.8 * std::exp(-std::pow((v - 1715) / 15.0, 2)) +
                                   0.5 * std::exp(-std::pow((v - 2950) / 40.0, 2)) +
                                   0.3 * std::exp(-std::pow((v - 1200) / 30.0, 2))));
  }
  auto ir = std::make_unique<TSplineSpectrum>(0);
  ir->ChangeGraphics(Listar(x).get(), Listar(y).get(), nullptr, nullptr, nullptr, 0);
  ir->SetColor(clNavy);
  spectra.Add(std::move(ir));
  TMetafile metafile;
  metafile.SetMMWidth(6 * 2540);
  metafile.SetMMHeight(4 * 2540);
  {
    TMetafileCanvas canvas(&metafile, nullptr);
    HDC dc = canvas.Handle();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 6 * 2540, 4 * 2540);
    SetViewportExtEx(dc, 6 * 96, 4 * 96);
    DrawSpectraToMetafile(&canvas, &spectra.List, true, 0, 0, 6, 4, U, U, U, U, true, false, true, false,
                          false, false, true, false, true, "Wavenumber, 1/cm", "Absorbance", "Arial",
                          sdOverlapped, -300, 10, true);
  }
  const std::string& emf = metafile.Data();
  ASSERT_GT(emf.size(), 1000u);
  // The frame of the header, in 0.01 mm.
  EXPECT_EQ(U32(emf, 24), 0u);
  EXPECT_EQ(U32(emf, 32), 6u * 2540);
  EXPECT_EQ(U32(emf, 36), 4u * 2540);

  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
  const auto dir = std::filesystem::temp_directory_path() / ("zarn_spectrum_emf_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "ir.emf", std::ios::binary) << emf;
  TProcessOptions convert;
  convert.Program = "soffice";
  convert.Arguments = {"-env:UserInstallation=file://" + (dir / "profile").string(),
                       "--headless",
                       "--convert-to",
                       "pdf",
                       "--outdir",
                       dir.string(),
                       (dir / "ir.emf").string()};
  convert.CaptureOutput = convert.CaptureError = true;
  ASSERT_EQ(RunProcess(convert).ExitCode, 0);
  TProcessOptions text;
  text.Program = "pdftotext";
  text.Arguments = {(dir / "ir.pdf").string(), "-"};
  text.CaptureOutput = true;
  const TProcessResult words = RunProcess(text);
  ASSERT_EQ(words.ExitCode, 0);
  for (const char* label : {"4000", "3000", "2000", "1000", "Absorbance", "Wavenumber"})
    EXPECT_NE(words.Output.find(label), std::string::npos) << label;
  if (const char* png = std::getenv("ZARN_SPECTRA_PNG_DIR"); png != nullptr && *png != 0) {
    TProcessOptions page;
    page.Program = "pdftoppm";
    page.Arguments = {
        "-png", "-r", "96", "-singlefile", (dir / "ir.pdf").string(), std::string(png) + "/ir_emf_page"};
    RunProcess(page);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
