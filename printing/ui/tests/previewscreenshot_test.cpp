// The preview over record pages of real compounds, as a user opening it sees it. With
// ZARN_SCREENSHOT_DIR set the window is saved there as print_preview.png.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "platform/graphics/printer.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "printing/ui/printpreview.h"
#include "printing/ui/printpreviewservices.h"
#include "printing/ui/tests/samplerecordpages.h"

namespace {

TEST(PreviewScreenshot, ShowsARenderedRecordPageWithItsHeaderBand) {
  if (!TSampleRecordPages::Available()) GTEST_SKIP() << "rdkit-data is not installed";
  const AnsiString title = Application->Title();
  Application->SetTitle("Zarn");
  RegisterPrintPreviewServices();
  Printer()->SetPaperSizeMM(210, 297);
  Printer()->SetOrientation(poPortrait);
  TSampleRecordPages pages;
  {
    TFormPrintSet preview(nullptr, pages.Source(), 2);
    preview.SetClientWidth(1052);
    preview.SetClientHeight(860);
    preview.Show();
    gui_test::ProcessEvents();
    ASSERT_NE(preview.CurrentMetafile(), nullptr);
    const QImage shot = gui_test::Grab(&preview);
    // Inside the page (white) the record texts and structures leave dark pixels.
    const TPoint origin = preview.PaintBox1->ClientToScreen({0, 0});
    const TPoint window = preview.ClientToScreen({0, 0});
    const int32_t x0 = origin.X - window.X, y0 = origin.Y - window.Y;
    int dark = 0;
    for (int y = y0 + 10; y < std::min(shot.height(), y0 + 500); y += 2)
      for (int x = x0 + 10; x < std::min(shot.width(), x0 + preview.PaintBox1->Width() - 10); x += 2)
        dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 200);
    if (const char* keep = std::getenv("ZARN_SCREENSHOT_DIR"); keep != nullptr && *keep != 0)
      shot.save(QString::fromStdString(std::string(keep) + "/print_preview.png"), "PNG");
  }
  RegisterPrintServices({});
  Application->SetTitle(title);
  gui_test::ProcessEvents();
}

}  // namespace
