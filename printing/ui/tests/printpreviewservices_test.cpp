// The windows that print single pages reach the preview and the print jobs through the print
// services that the printing subsystem registers.
#include "printing/ui/printpreviewservices.h"

#include <gtest/gtest.h>

#include "core/tests/scratchfolder.h"
#include "editor/printservices.h"
#include "platform/graphics/printer.h"
#include "platform/gui/testing/harness.h"
#include "printing/ui/printpreview.h"
#include "printing/ui/tests/numberedpages.h"

namespace {

class PrintServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterPrintPreviewServices();
    Printer()->SetPaperSizeMM(210, 297);
    Printer()->SetOrientation(poPortrait);
    Printer()->SetFileName(dir.Name("single.pdf"));
  }
  void TearDown() override {
    RegisterPrintServices({});
    Printer()->SetOrientation(poPortrait);
    gui_test::ProcessEvents();
  }

  ScratchFolder dir;
  TNumberedPages pages;
};

TEST_F(PrintServicesTest, ThePrinterFactsFollowTheOrientation) {
  TPrinterFacts facts;
  ASSERT_TRUE(CurrentPrinterFacts(facts));
  EXPECT_EQ(facts.Orientation, poPortrait);
  EXPECT_EQ(facts.WidthMM, 210);
  EXPECT_EQ(facts.HeightMM, 297);
  Printer()->SetOrientation(poLandscape);
  ASSERT_TRUE(CurrentPrinterFacts(facts));
  EXPECT_EQ(facts.Orientation, poLandscape);
  EXPECT_EQ(facts.WidthMM, 297);
  EXPECT_EQ(facts.HeightMM, 210);
}

TEST_F(PrintServicesTest, ASinglePageOpensThePreviewWithTheCallersHelpOrPrintsAtOnce) {
  bool shown = false;
  gui_test::OnNextModal([&](TForm* form) {
    auto* preview = dynamic_cast<TFormPrintSet*>(form);
    ASSERT_NE(preview, nullptr);
    shown = true;
    EXPECT_EQ(preview->Caption(), "Print preview");
    EXPECT_EQ(preview->HelpFile, "zarn.hlp");
    EXPECT_EQ(preview->HelpContext, 1234);
    EXPECT_FALSE(preview->SpinPageView->Enabled());
    gui_test::Click(preview->SpeedClose);
  });
  PrintSinglePage(nullptr, pages.Source(), true, "zarn.hlp", 1234);
  EXPECT_TRUE(shown);
  EXPECT_EQ(pages.Calls, (std::vector<int32_t>{1}));
  EXPECT_EQ(pages.ForPrinter, (std::vector<bool>{false}));

  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  PrintSinglePage(nullptr, pages.Source(), false, "", 0);
  EXPECT_EQ(pages.ForPrinter.back(), true);
  EXPECT_EQ(PdfPageTexts(dir.Name("single.pdf")), (std::vector<std::string>{"Page 1"}));
}

}  // namespace
