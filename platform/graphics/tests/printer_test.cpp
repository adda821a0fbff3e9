/*
 * Runs print jobs into PDF files and checks the printer both inside and outside a job. A job goes
 * from the settings through BeginDoc, drawing on the canvas and NewPage to EndDoc or Abort, and
 * the finished file is then searched as raw text for its pages and page size. Outside a job the
 * device handle has to agree with the page width the printer reports.
 */
#include "platform/graphics/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/graphics/metafile.h"

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Builds a path without creating the file; the process id keeps parallel runs apart.
std::filesystem::path TempFile(const char* name) {
  return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
}

}  // namespace

TEST(Printer, TwoPagesOfTheAskedSizeAndOrientation) {
  const auto file = TempFile("two_pages.pdf");
  TPrinter printer;
  printer.SetFileName(file.string());
  printer.SetPaperSizeMM(210, 297);
  printer.SetOrientation(poLandscape);
  printer.SetResolution(300);
  printer.BeginDoc();
  EXPECT_TRUE(printer.Printing());
  // The paper is given upright and landscape swaps its sides: 297 / 25.4 * 300 = 3507.9 rounds to
  // 3508, and 210 / 25.4 * 300 = 2480.3 rounds to 2480.
  EXPECT_EQ(printer.PageWidth(), 3508);  // 297 mm at 300 per inch
  EXPECT_EQ(printer.PageHeight(), 2480);
  EXPECT_EQ(GetDeviceCaps(printer.Handle(), LOGPIXELSX), 300);
  TCanvas* c = printer.Canvas();
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-100);
  c->TextOut(300, 300, "First page");
  c->Rectangle(200, 200, 3000, 2000);
  printer.NewPage();
  EXPECT_EQ(printer.PageNumber(), 2);
  // A metafile page played onto the printer.
  TMetafile mf;
  mf.SetWidth(400);
  mf.SetHeight(300);
  {
    // The inner block destroys this canvas before mf is drawn, because a metafile canvas hands its
    // recording to the metafile on destruction.
    TMetafileCanvas mc(&mf, nullptr);
    mc.Ellipse(10, 10, 390, 290);
  }
  c->StretchDraw(Rect(0, 0, printer.PageWidth(), printer.PageHeight()), &mf);
  printer.EndDoc();
  EXPECT_FALSE(printer.Printing());

  const std::string pdf = ReadAll(file);
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  int pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
    // The search text is also the start of "/Type /Pages", the page tree node, which must not be
    // counted as a page.
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  }
  EXPECT_EQ(pages, 2);
  // Landscape A4: 842 x 595 points.
  const size_t box = pdf.find("/MediaBox");
  ASSERT_NE(box, std::string::npos);
  double x0 = -1, y0 = -1, w = 0, h = 0;
  ASSERT_EQ(std::sscanf(pdf.c_str() + box, "/MediaBox [%lf %lf %lf %lf]", &x0, &y0, &w, &h), 4);
  EXPECT_NEAR(w, 841.9, 1.0);
  EXPECT_NEAR(h, 595.3, 1.0);
  std::filesystem::remove(file);
}

TEST(Printer, AbortRemovesTheDocument) {
  const auto file = TempFile("aborted.pdf");
  TPrinter printer;
  printer.SetFileName(file.string());
  printer.BeginDoc();
  printer.Canvas()->TextOut(10, 10, "never printed");
  printer.Abort();
  EXPECT_TRUE(printer.Aborted());
  EXPECT_FALSE(printer.Printing());
  EXPECT_FALSE(std::filesystem::exists(file));
  // Outside a job the printer still answers for its page.
  ASSERT_NE(printer.Handle(), nullptr);
  EXPECT_EQ(GetDeviceCaps(printer.Handle(), HORZRES), printer.PageWidth());
}

// A page source asks for the printer's device and draws with it while the page renderer asks
// again: the device handed out stays usable until the page settings change.
TEST(Printer, TheInformationDeviceStaysUntilThePaperChanges) {
  TPrinter printer;
  const HDC first = printer.Handle();
  EXPECT_EQ(printer.Handle(), first);
  EXPECT_EQ(GetDeviceCaps(first, HORZRES), printer.PageWidth());
  printer.SetOrientation(poLandscape);
  // The handle is fetched again because a change of orientation ends the promise made for the
  // earlier one, which isn't used after this point.
  const HDC turned = printer.Handle();
  EXPECT_EQ(GetDeviceCaps(turned, HORZRES), printer.PageWidth());
  EXPECT_EQ(printer.Handle(), turned);
}
