// Printing the structure on one page through the print services: the preview's page source,
// direct printing to a PDF of the printer's size and orientation, and the page's header band.
#include <cstdio>
#include <memory>

#include "editor/ui/tests/filetest.h"
#include "editor/ui/tests/printdouble.h"
#include "editor/ui/tests/uitest.h"
#include "platform/graphics/printer.h"

using namespace file_test;
using namespace gui_test;
using namespace print_test;

namespace {

// Prints caffeine through a print double registered in place of the real print services, and
// checks either what the double was handed or the PDF it wrote. With preview on, the double keeps
// the page and the header calls for inspection; with preview off, pdfinfo and pdftotext read the
// finished file. The double must be registered before PrintStructure is called, and both it and
// the printer settings are process-wide, so the fixture sets and restores them.
std::string RunCommand(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[256];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

class StructurePrintTest : public StructureWindowTest {
 protected:
  void SetUp() override {
    StructureWindowTest::SetUp();
    // The printer object is shared between tests, so paper and orientation are set explicitly
    // instead of relying on what an earlier test left.
    Printer()->SetPaperSizeMM(210, 297);
    Printer()->SetOrientation(poPortrait);
    window = MakeWindow(10, 10, 300, 200);
    auto caffeine = Caffeine();
    window->ReadMolecule(caffeine.get());
  }
  void TearDown() override {
    UnregisterPrintDouble();
    // The direct printing tests may leave the printer in landscape.
    Printer()->SetOrientation(poPortrait);
    StructureWindowTest::TearDown();
  }
  TTempDir dir;
  TProbeStructureWindow* window = nullptr;
};

// With no services registered, asking for a page gives null and printing returns quietly without
// keeping the document name.
TEST_F(StructurePrintTest, WithoutPrintServicesThereIsNoPage) {
  EXPECT_EQ(window->GetPrintPage(1, nullptr), nullptr);
  window->PrintStructure("caffeine", "", false, 0);
  EXPECT_EQ(window->DocumentName(), "");
}

TEST_F(StructurePrintTest, ThePreviewGetsOnePageWithItsHelp) {
  TPrintDouble& d = RegisterPrintDouble(dir / "preview.pdf");
  window->PrintStructure("Caffeine record", "zarn.hlp", true, 1203);
  EXPECT_EQ(d.PreviewPageCount, 1);
  EXPECT_EQ(d.PreviewHelpFile, "zarn.hlp");
  EXPECT_EQ(d.PreviewHelpContext, 1203);
  ASSERT_NE(d.PreviewPage, nullptr);
  // Page sizes are in hundredths of a millimetre: 210 mm gives 21000.
  EXPECT_EQ(d.PreviewPage->MMWidth(), 21000);
  EXPECT_EQ(d.PreviewPage->MMHeight(), 29700);
  EXPECT_EQ(window->DocumentName(), "");  // kept only while printing
}

struct PageCase {
  const char* Name;
  TPrinterOrientation Orientation;
  double WidthMM, HeightMM;  // as the printer reports them
  int32_t PageWidth, PageHeight;
  int32_t Left, Top;  // the header band's corner
};

class PrintedPage : public StructurePrintTest, public testing::WithParamInterface<PageCase> {};

TEST_P(PrintedPage, HasTheHeaderBandAtTheMargins) {
  const PageCase& c = GetParam();
  TPrintDouble& d = RegisterPrintDouble(dir / "page.pdf");
  // Makes the double report the facts of the case in place of its own, so that size and
  // orientation can contradict each other.
  d.OverrideFacts = true;
  d.Facts = {c.Orientation, c.WidthMM, c.HeightMM};
  window->PrintStructure("Caffeine record", "", true, 0);
  ASSERT_NE(d.PreviewPage, nullptr);
  EXPECT_EQ(d.PreviewPage->MMWidth(), c.PageWidth);
  EXPECT_EQ(d.PreviewPage->MMHeight(), c.PageHeight);
  ASSERT_EQ(d.Headers.size(), 1u);
  const THeaderCall& h = d.Headers[0];
  EXPECT_EQ(h.DocName, "Caffeine record");
  // 2540 units are one inch, so the band is 0.6 inch high.
  EXPECT_EQ(h.BandHeight, 1524);
  EXPECT_EQ(h.Left, c.Left);
  EXPECT_EQ(h.Top, c.Top);
  // The band ends 0.2 inch, or 508 units, before the right edge. Portrait: 21000 - 508 - 2540 =
  // 17952; landscape: 29700 - 508 - 508 = 28684.
  EXPECT_EQ(h.Width, static_cast<int32_t>(std::lround(2540 * (c.PageWidth / 2540.0 - 0.2) - c.Left)));
}

// Orientation decides which side is the width: portrait reported as 297 by 210 still gives a page
// 21000 wide. The one inch margin is on the left in portrait and at the top in landscape.
INSTANTIATE_TEST_SUITE_P(
    StructureWindow, PrintedPage,
    testing::Values(PageCase{"Portrait", poPortrait, 210, 297, 21000, 29700, 2540, 508},
                    PageCase{"PortraitReportedWide", poPortrait, 297, 210, 21000, 29700, 2540, 508},
                    PageCase{"Landscape", poLandscape, 297, 210, 29700, 21000, 508, 2540},
                    PageCase{"LandscapeReportedTall", poLandscape, 210, 297, 29700, 21000, 508, 2540}),
    [](const auto& p) { return std::string(p.param.Name); });

struct PdfCase {
  const char* Name;
  TPrinterOrientation Orientation;
  double WidthPt, HeightPt;  // the page as pdfinfo reports it
};

class DirectPrint : public StructurePrintTest, public testing::WithParamInterface<PdfCase> {};

TEST_P(DirectPrint, GivesOnePdfPageOfThePrintersSizeWithTheStructure) {
  const PdfCase& c = GetParam();
  Printer()->SetOrientation(c.Orientation);
  const std::string pdf = dir / "printed.pdf";
  RegisterPrintDouble(pdf);
  window->PrintStructure("Caffeine record", "", false, 0);
  const std::string info = RunCommand("pdfinfo '" + pdf + "'");
  int pages = 0;
  double width = 0, height = 0;
  // Fatal, because the position found is used as an offset into the text just below.
  ASSERT_NE(info.find("Pages:"), std::string::npos) << info;
  std::sscanf(info.c_str() + info.find("Pages:"), "Pages: %d", &pages);
  std::sscanf(info.c_str() + info.find("Page size:"), "Page size: %lf x %lf", &width, &height);
  EXPECT_EQ(pages, 1) << info;
  EXPECT_NEAR(width, c.WidthPt, 1) << info;
  EXPECT_NEAR(height, c.HeightPt, 1) << info;
  const std::string text = RunCommand("pdftotext -raw '" + pdf + "' -");
  EXPECT_NE(text.find("Caffeine record"), std::string::npos) << text;
  // The title \"Caffeine record\" has no capital N or O, so a match cannot come from it.
  EXPECT_NE(text.find('N'), std::string::npos) << text;  // the nitrogen labels
  EXPECT_NE(text.find('O'), std::string::npos) << text;
  // The PNG is only for looking at; the exit code of the conversion does not affect the test.
  if (const char* keep = std::getenv("ZARN_SCREENSHOT_DIR")) [[maybe_unused]]
    const int rc = std::system(
        ("pdftoppm -png -r 40 -singlefile '" + pdf + "' '" + keep + "/printed_" + c.Name + "'").c_str());
}

// A point is 1/72 inch: 210 / 25.4 * 72 = 595.3 and 297 / 25.4 * 72 = 841.9.
INSTANTIATE_TEST_SUITE_P(StructureWindow, DirectPrint,
                         testing::Values(PdfCase{"Portrait", poPortrait, 595.3, 841.9},
                                         PdfCase{"Landscape", poLandscape, 841.9, 595.3}),
                         [](const auto& p) { return std::string(p.param.Name); });

}  // namespace
