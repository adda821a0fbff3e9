// The plot window's pictures: the metafile on the clipboard and in a file (which LibreOffice reads
// as a picture), the printed page's layout for both orientations, direct printing to a PDF of the
// paper's size, and the metafile resolution that the export sets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "editor/ui/tests/printdouble.h"
#include "platform/graphics/gdidevice.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/printer.h"
#include "platform/graphics/screenres.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/process.h"
#include "spectra/splinespectrum.h"
#include "spectra/tests/listars.h"
#include "spectra/tests/recorder.h"
#include "spectra/ui/spectrumwindow.h"

using namespace gui_test;
using namespace print_test;

namespace {

// Exports one synthetic infrared curve as a metafile, a previewed page and a PDF, and measures the
// results. Sizes are read from the EMF bytes, from the metafile's hundredths of a millimetre or by
// outside tools, and compared with the paper's inches. Dialogs are answered by an execute hook and
// printing goes through a registered double. The hook, printer settings, print double and screen
// resolution are global, so each must be put back before the next test.
uint32_t U32(const std::string& b, size_t at) {
  // EMF numbers are little-endian: the bytes 2C 01 00 00 give 300. Going through uint8_t keeps
  // bytes of 128 and above from being sign-extended into the higher ones. The caller makes sure
  // that four bytes are there.
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}

// The viewport extent the EMF sets: the metafile's size in pixels.
TPoint ViewportExtent(const std::string& emf) {
  for (size_t at = 0; at + 8 <= emf.size();) {
    const uint32_t type = U32(emf, at), size = U32(emf, at + 4);
    // A record is its type, its size and then its data, so this one needs 8 + 2 × 4 = 16 bytes to
    // hold both extents.
    if (type == 11 && size >= 16) return TPoint{int32_t(U32(emf, at + 8)), int32_t(U32(emf, at + 12))};
    // A record cannot be shorter than its own 8-byte head, and a size of 0 would keep the loop in
    // place for ever.
    if (size < 8) break;
    at += size;
  }
  // Negative values stand for "not found" and match none of the expected sizes.
  return TPoint{-1, -1};
}

// Owns a folder for one test and removes it with everything in it. The process id in the name
// keeps test programs that run side by side out of each other's files.
class TTempFolder {
 public:
  TTempFolder()
      : Path(std::filesystem::temp_directory_path() / ("zarn_spectrum_export_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(Path);
  }
  ~TTempFolder() { std::filesystem::remove_all(Path); }
  std::string operator/(const std::string& name) const { return (Path / name).string(); }
  std::filesystem::path Path;
};

class SpectrumExportTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(100, 100, 500, 500);
    window = new TGlobalSpectrumWindow(form);
    window->SetBounds(0, 0, 300, 300);
    Floats x, y;
    // 101 points run from 4000 down to 500 in steps of 35, so x descends.
    for (int i = 0; i <= 100; ++i) {
      x.push_back(4000 - 35.0f * i);
      // A single peak on a base of 0.1, falling to half its height 20 away from 1715. That centre
      // lies between samples: the nearest, 1725, gives 0.1 + 0.8 / 1.25 = 0.74.
      y.push_back(0.1f + 0.8f / (1 + (x.back() - 1715) * (x.back() - 1715) / 400));
    }
    auto ir = std::make_unique<TSplineSpectrum>(0);
    ir->ChangeGraphics(Listar(x).get(), Listar(y).get(), nullptr, nullptr, nullptr, 0);
    ir->SetGraphicName("IR");
    window->SetScaleXName("Wavenumber");
    window->SetScaleYName("Absorbance");
    window->AddSpectrum(ir.get());
    Printer()->SetPaperSizeMM(210, 297);
    Printer()->SetOrientation(poPortrait);
  }
  // Undoes the global state even when a test stopped early. The temporary folder goes last, with
  // the fixture object.
  void TearDown() override {
    UnregisterPrintDouble();
    Printer()->SetOrientation(poPortrait);
    ScreenPixelsPerInch = 96;
    delete form;
  }
  TForm* form = nullptr;
  TGlobalSpectrumWindow* window = nullptr;
  TTempFolder dir;
};

TEST_F(SpectrumExportTest, CopyPutsAMetafileOfTheWindowsSizeOnTheClipboard) {
  Clipboard()->Clear();
  window->CopyMetafileToClipboard();
  ASSERT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
  TMetafile metafile;
  ASSERT_TRUE(Clipboard()->AssignTo(&metafile));
  EXPECT_EQ(metafile.Width(), 300);
  EXPECT_EQ(metafile.Height(), 300);
  // 300 pixels at 96 per inch are 3.125 inches or 79.375 mm, which rounds to 7938 hundredths.
  EXPECT_EQ(metafile.MMWidth(), 7938);
  EXPECT_EQ(metafile.MMHeight(), 7938);
  EXPECT_EQ(ViewportExtent(metafile.Data()), (TPoint{300, 300}));
}

TEST_F(SpectrumExportTest, SaveWritesTheMetafileUnderTheChosenName) {
  AnsiString filter, extension;
  TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
    auto* save = dynamic_cast<TOpenDialog*>(d);
    // The cast reaches the file name and filter; any other kind of dialog is answered as
    // cancelled.
    if (save == nullptr) return false;
    filter = save->Filter();
    extension = save->DefaultExt();
    save->SetFileName(dir / "plot.wmf");
    return true;
  });
  window->SaveMetafile();
  // The hook refers to this test's local variables and would outlive them if it stayed set.
  TCommonDialog::SetExecuteHook(nullptr);
  EXPECT_EQ(filter, "Windows Metafile (*.wmf)|*.wmf");
  EXPECT_EQ(extension, "wmf");
  std::ifstream in(dir / "plot.wmf", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 100u);
  // The content is an enhanced metafile although the name ends in .wmf. Its header keeps the frame
  // from byte 24 as left, top, right and bottom, which puts the right edge at byte 32.
  EXPECT_EQ(U32(bytes, 0), 1u);            // the EMF header record
  EXPECT_EQ(bytes.substr(40, 4), " EMF");  // and its signature
  EXPECT_EQ(U32(bytes, 32), 7938u);        // the frame's right edge in 0.01 mm

  // A cancelled dialog writes nothing.
  TCommonDialog::SetExecuteHook([](TCommonDialog*) { return false; });
  // The earlier file has to go first, or its presence would say nothing about the cancelled save.
  std::filesystem::remove(dir / "plot.wmf");
  window->SaveMetafile();
  TCommonDialog::SetExecuteHook(nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir / "plot.wmf"));
}

TEST_F(SpectrumExportTest, LibreOfficeReadsTheSavedFileAsAPicture) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
  TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
    dynamic_cast<TOpenDialog*>(d)->SetFileName(dir / "plot.wmf");
    return true;
  });
  window->SaveMetafile();
  TCommonDialog::SetExecuteHook(nullptr);
  TProcessOptions convert;
  convert.Program = "soffice";
  // A private profile keeps the conversion independent of the user's settings and of an office
  // instance that is already running.
  convert.Arguments = {"-env:UserInstallation=file://" + (dir.Path / "profile").string(),
                       "--headless",
                       "--convert-to",
                       "pdf",
                       "--outdir",
                       dir.Path.string(),
                       dir / "plot.wmf"};
  convert.CaptureOutput = convert.CaptureError = true;
  ASSERT_EQ(RunProcess(convert).ExitCode, 0);
  // The picture's texts came through: the axis names and labels.
  TProcessOptions text;
  text.Program = "pdftotext";
  text.Arguments = {dir / "plot.pdf", "-"};
  text.CaptureOutput = true;
  const TProcessResult words = RunProcess(text);
  ASSERT_EQ(words.ExitCode, 0);
  // Two axis names and two scale labels: finding them shows that text was kept as text and not
  // turned into outlines.
  for (const char* label : {"Absorbance", "Wavenumber", "2000", "0.50"})
    EXPECT_NE(words.Output.find(label), std::string::npos) << label << " in " << words.Output;
  if (const char* png = std::getenv("ZARN_SPECTRA_PNG_DIR"); png != nullptr && *png != 0) {
    TProcessOptions page;
    page.Program = "pdftoppm";
    page.Arguments = {
        "-png", "-r", "96", "-singlefile", dir / "plot.pdf", std::string(png) + "/saved_metafile_page"};
    RunProcess(page);
  }
}

// All lengths are in inches. The wide margin of 1 inch is on the left in portrait and at the top
// in landscape; the other margins are 0.2. The plot starts 0.6 below the header's top: 0.2 + 0.6 =
// 0.8, or 1.0 + 0.6 = 1.6.
struct PageCase {
  const char* Name;
  TPrinterOrientation Orientation;
  double Width, Height;          // the page, in inches
  double HeaderLeft, HeaderTop;  // the header band's corner
  double PlotLeft, PlotTop, PlotRight, PlotBottom;
};

class PrintPage : public SpectrumExportTest, public testing::WithParamInterface<PageCase> {};

TEST_P(PrintPage, HasTheHeaderAndThePlotAtTheMargins) {
  const PageCase& c = GetParam();
  TPrintDouble& d = RegisterPrintDouble(dir / "page.pdf");
  d.OverrideFacts = true;
  // The paper is described upright in both cases, so the landscape page gets its 297 mm width only
  // by swapping the sides.
  d.Facts = {c.Orientation, 210, 297};
  window->PrintSpectrum("IR record", "zarn.hlp", true, 7);
  EXPECT_EQ(d.PreviewPageCount, 1);
  EXPECT_EQ(d.PreviewHelpFile, "zarn.hlp");
  EXPECT_EQ(d.PreviewHelpContext, 7);
  // The name passed for the header is gone from the window once the call returns.
  EXPECT_EQ(window->DocumentName(), "");
  ASSERT_NE(d.PreviewPage, nullptr);
  EXPECT_NEAR(d.PreviewPage->MMWidth() / 2540.0, c.Width, 0.005);
  EXPECT_NEAR(d.PreviewPage->MMHeight() / 2540.0, c.Height, 0.005);
  EXPECT_EQ(d.PreviewPage->MMWidth(), c.Orientation == poPortrait ? 21000 : 29700);
  ASSERT_EQ(d.Headers.size(), 1u);
  EXPECT_EQ(d.Headers[0].DocName, "IR record");
  EXPECT_NEAR(d.Headers[0].Left / 2540.0, c.HeaderLeft, 0.001);
  EXPECT_NEAR(d.Headers[0].Top / 2540.0, c.HeaderTop, 0.001);
  // The band runs from its left edge to the 0.2 inch right margin: 8.27 - 0.2 - 1.0 = 7.07 in
  // portrait.
  EXPECT_NEAR(d.Headers[0].Width / 2540.0, c.Width - 0.2 - c.HeaderLeft, 0.005);
  EXPECT_EQ(d.Headers[0].BandHeight, 1524);
  // Everything the plot draws lies in its area and reaches across it (the 1 % frame margin aside).
  TRecorder rec;
  // Replays the page into a recorder at one unit per hundredth of a millimetre, so dividing a
  // coordinate by 2540 gives inches on the page.
  PlayEnhMetaFile(rec.Canvas.Handle(), d.PreviewPage->Handle(),
                  TRect{0, 0, d.PreviewPage->MMWidth(), d.PreviewPage->MMHeight()});
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  for (const auto& s : rec.Device.Segments) {
    for (TPoint p : {s.A, s.B}) {
      // Drops points above the end of the header band, in portrait those with y below 0.8 × 2540 -
      // 1 = 2031; the one unit allows for rounding.
      if (p.Y < (c.HeaderTop + 0.6) * 2540 - 1) continue;  // the header band
      left = std::min(left, p.X / 2540.0);
      right = std::max(right, p.X / 2540.0);
      top = std::min(top, p.Y / 2540.0);
      bottom = std::max(bottom, p.Y / 2540.0);
    }
  }
  EXPECT_GE(left, c.PlotLeft);
  EXPECT_LE(right, c.PlotRight + 0.01);
  EXPECT_GE(top, c.PlotTop);
  EXPECT_LE(bottom, c.PlotBottom + 0.01);
  // Being inside is not enough, as a tiny plot would be too. In portrait the drawing must start
  // left of 1.707 and end right of 7.7165. With nothing drawn, the starting extremes fail here.
  EXPECT_LT(left, c.PlotLeft + 0.1 * (c.PlotRight - c.PlotLeft));
  EXPECT_GT(right, c.PlotRight - 0.05 * (c.PlotRight - c.PlotLeft));
  EXPECT_GT(bottom, c.PlotBottom - 0.05 * (c.PlotBottom - c.PlotTop));
}

INSTANTIATE_TEST_SUITE_P(
    SpectrumWindow, PrintPage,
    testing::Values(PageCase{"A4Portrait", poPortrait, 8.27, 11.69, 1.0, 0.2, 1.0, 0.8, 8.07, 11.49},
                    PageCase{"A4Landscape", poLandscape, 11.69, 8.27, 0.2, 1.0, 0.2, 1.6, 11.49, 8.07}),
    [](const auto& p) { return std::string(p.param.Name); });

// Relies on the print double being unregistered after each test: with none present there is no
// page, and printing returns quietly.
TEST_F(SpectrumExportTest, WithoutPrintServicesThereIsNoPage) {
  EXPECT_EQ(window->GetPrintPage(1, nullptr), nullptr);
  window->PrintSpectrum("IR record", "", false, 0);
  EXPECT_EQ(window->DocumentName(), "");
}

TEST_F(SpectrumExportTest, PrintingGivesOneA4PdfPage) {
  const std::string pdf = dir / "printed.pdf";
  RegisterPrintDouble(pdf);
  window->PrintSpectrum("IR record", "", false, 0);
  // The deleter is pclose, so the pipe is closed on each way out of the test.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("pdfinfo '" + pdf + "'").c_str(), "r"), pclose);
  std::string info;
  char buffer[256];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) info += buffer;
  int pages = 0;
  double width = 0, height = 0;
  // Asserted before the position is used as an offset into the text.
  ASSERT_NE(info.find("Pages:"), std::string::npos) << info;
  std::sscanf(info.c_str() + info.find("Pages:"), "Pages: %d", &pages);
  std::sscanf(info.c_str() + info.find("Page size:"), "Page size: %lf x %lf", &width, &height);
  EXPECT_EQ(pages, 1);
  // PDF sizes are in points of 1/72 inch: 210 mm gives 595.3 and 297 mm gives 841.9.
  EXPECT_NEAR(width, 595, 1) << info;
  EXPECT_NEAR(height, 842, 1) << info;
  EXPECT_NE(info.find("A4"), std::string::npos) << info;
}

TEST_F(SpectrumExportTest, PagesFollowTheMetafileResolutionAndTheExportResetsIt) {
  TPrintDouble& d = RegisterPrintDouble(dir / "page.pdf");
  d.OverrideFacts = true;
  d.Facts = {poPortrait, 210, 297};
  ScreenPixelsPerInch = 120;
  // The caller owns the returned metafile. This page has to be made before PrepareMetafile below,
  // which sets the resolution back.
  std::unique_ptr<TMetafile> page(window->GetPrintPage(1, nullptr));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(ViewportExtent(page->Data()), (TPoint{992, 1403}));  // 8.27 × 11.69 inches at 120
  EXPECT_NEAR(page->MMWidth() / 2540.0, 8.27, 0.005);
  // The export stores the screen's logical resolution: later metafiles are sized from 96 again.
  std::unique_ptr<TMetafile> plot(window->PrepareMetafile(0, 0, 3, 3, nullptr));
  EXPECT_EQ(ScreenPixelsPerInch, 96);
  // The plot is asked for in inches: 3 × 96 = 288 pixels, where 120 would have given 360.
  EXPECT_EQ(ViewportExtent(plot->Data()), (TPoint{288, 288}));
  page.reset(window->GetPrintPage(1, nullptr));
  // The same paper at 96 per inch: 8.27 inches give 794 pixels and 11.69 give 1123.
  EXPECT_EQ(ViewportExtent(page->Data()), (TPoint{794, 1123}));
}

}  // namespace
