// A page of real compounds judged from outside: LibreOffice reads the page's metafile, and the
// page played onto the PDF printer gives a PDF whose text holds the fields and the page number.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/process.h"
#include "printing/printpage.h"
#include "printing/tests/samplepage.h"

namespace {

// The "-" makes pdftotext write to its standard output, which is captured. A failed run is
// recorded as a test failure, but the function still returns whatever came out.
std::string PdfText(const std::string& Pdf) {
  TProcessOptions text;
  text.Program = "pdftotext";
  text.Arguments = {Pdf, "-"};
  text.CaptureOutput = true;
  const TProcessResult result = RunProcess(text);
  EXPECT_EQ(result.ExitCode, 0);
  return result.Output;
}

class SamplePageTest : public testing::Test {
 protected:
  void SetUp() override {
    // A skip leaves SetUp at once and the test body does not run, so the database is filled only
    // when both tools and sample data are there.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "poppler-utils is not installed";
    if (!std::ifstream(kNciSample)) GTEST_SKIP() << "rdkit-data is not installed";
    FillSampleDatabase(d, 12);
    SampleForm(form);
  }
  // Page 2 of the sample: records 7 to 12.
  std::unique_ptr<TMetafile> Page(HDC RefDC) {
    // Held in a local variable because the renderer gets a plain pointer, which must stay valid
    // during the call.
    const auto records = RecordList({7, 8, 9, 10, 11, 12});
    return RenderPrintFormMetafile(RefDC, &doc, records.get(), &form, 2, false);
  }
  // Blanks are left out of the comparison: readers split words where glyphs stand apart.
  static void ExpectPageTexts(const std::string& Text) {
    const auto solid = [](std::string s) {
      // The cast matters: isspace is undefined for negative values, which bytes above 127 can be
      // in a signed char.
      std::erase_if(s, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
      return s;
    };
    // Both sides lose their blanks, so "NCI 12" is looked for as "NCI12". The "-2-" is the page
    // number passed in Page.
    for (const char* expected : {"Name", "NCI 7", "NCI 12", "IR", "Wavenumber", "-2-", "reactions"})
      EXPECT_NE(solid(Text).find(solid(expected)), std::string::npos) << expected << " in " << Text;
  }

  TTestPrintServices services;
  TPrintDatabase d;
  // Takes the address of d.db, so d has to be declared above it.
  TTestPrintDocument doc{&d.db};
  TPrintFormDescription form;
  ScratchFolder dir;
};

TEST_F(SamplePageTest, LibreOfficeConvertsThePageAndKeepsItsTexts) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
  const std::unique_ptr<TMetafile> page = Page(nullptr);
  ASSERT_NE(page, nullptr);
  dir.Write("page.emf", page->Data());
  TProcessOptions convert;
  convert.Program = "soffice";
  // A profile inside the scratch folder keeps the conversion apart from the user's own LibreOffice
  // settings.
  convert.Arguments = {"-env:UserInstallation=file://" + dir.Path() + "/profile",
                       "--headless",
                       "--convert-to",
                       "pdf",
                       "--outdir",
                       dir.Path(),
                       dir.Name("page.emf")};
  convert.CaptureOutput = convert.CaptureError = true;
  ASSERT_EQ(RunProcess(convert).ExitCode, 0);
  // LibreOffice names its result after the input, so page.emf becomes page.pdf in the output
  // folder.
  ExpectPageTexts(PdfText(dir.Name("page.pdf")));
}

TEST_F(SamplePageTest, ThePagePlayedOntoThePdfPrinterHoldsFieldsValuesAndPageNumber) {
  TPrinter* printer = Printer();
  // The order counts: the file name is set before BeginDoc, the page is rendered against the
  // handle of the started document, and EndDoc completes the PDF before it is read.
  printer->SetFileName(dir.Name("printed.pdf"));
  printer->BeginDoc();
  const std::unique_ptr<TMetafile> page = Page(printer->Handle());
  ASSERT_NE(page, nullptr);
  printer->Canvas()->StretchDraw({0, 0, printer->PageWidth(), printer->PageHeight()}, page.get());
  printer->EndDoc();
  ExpectPageTexts(PdfText(dir.Name("printed.pdf")));
  // An image of the page is kept only if the variable is set and not empty. The result of pdftoppm
  // is not checked, so a failed conversion does not fail the test.
  if (const char* keep = std::getenv("ZARN_SCREENSHOT_DIR"); keep != nullptr && *keep != 0) {
    TProcessOptions png;
    png.Program = "pdftoppm";
    png.Arguments = {
        "-png", "-r", "100", "-singlefile", dir.Name("printed.pdf"), std::string(keep) + "/printed_page"};
    RunProcess(png);
  }
}

}  // namespace
