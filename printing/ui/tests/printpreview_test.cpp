// The print preview driven as a user drives it: paging, zoom, orientation, the choice of pages and
// copies, the question before large jobs, the clipboard and the help page.
#include "printing/ui/printpreview.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "core/tests/scratchfolder.h"
#include "core/undef.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/printer.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "printing/ui/tests/numberedpages.h"

namespace {

// Drives the preview window through its controls and checks what it shows, which pages it requests
// and what reaches the printer, the clipboard or the help service. A numbered page source records
// each request and whether it was meant for the printer, which separates preview rendering from
// printing. Expected box sizes come from the paper in inches at 96 pixels each, scaled by the
// zoom, plus a fixed 8 pixels. Printer, clipboard, dialog hook and help observer are shared by the
// process, so tests that install hooks take them out again.
int32_t Pixels(double Inches, int32_t Zoom) {
  return static_cast<int32_t>(Round(96 * Inches * Zoom / 100.0)) + 8;
}

// Holds the one open preview and the page source it draws from. The preview is declared last, so
// it would be destroyed before the source even without the explicit reset.
class PrintPreviewTest : public testing::Test {
 protected:
  void SetUp() override {
    Printer()->SetPaperSizeMM(210, 297);
    Printer()->SetOrientation(poPortrait);
    Printer()->SetFileName(Pdf());
  }
  // The form goes first, while the source and printer settings it works with are still in place;
  // portrait is then restored because a test may leave the shared printer in landscape.
  void TearDown() override {
    preview.reset();
    Printer()->SetOrientation(poPortrait);
    gui_test::ProcessEvents();
  }
  // The fixture keeps ownership: the returned pointer is valid until the next Open or TearDown.
  // Pending events are served so that layout and the first page are done before a test looks at
  // them.
  TFormPrintSet* Open(int32_t Pages) {
    preview = std::make_unique<TFormPrintSet>(nullptr, pages.Source(), Pages);
    preview->Show();
    gui_test::ProcessEvents();
    return preview.get();
  }
  std::string Pdf() const { return dir.Name("preview.pdf"); }
  // A box smaller than the client area gets half of the spare room, a larger one starts at 0 so
  // that scrolling can reach its edge. With a client width of 800 and a box of 405, Left is (800 -
  // 405) / 2 = 197.
  static void ExpectCentred(const TFormPrintSet* P) {
    const int32_t cw = P->ScrollBox1->ClientWidth(), ch = P->ScrollBox1->ClientHeight();
    const TControl* box = P->PaintBox1;
    EXPECT_EQ(box->Left(), cw >= box->Width() ? (cw - box->Width()) / 2 : 0);
    EXPECT_EQ(box->Top(), ch >= box->Height() ? (ch - box->Height()) / 2 : 0);
  }

  ScratchFolder dir;
  TNumberedPages pages;
  std::unique_ptr<TFormPrintSet> preview;
};

TEST_F(PrintPreviewTest, OpensOnPageOneAndEnablesPrintAndCopyOnlyForAPage) {
  struct TCase {
    const char* Name;
    std::set<int32_t> Missing;
    int32_t Pages;
  };
  // The second case has five pages but cannot make page 1: the page count and paper size still
  // show, while printing and copying are disabled.
  for (const TCase& c : {TCase{"a page", {}, 5}, TCase{"nil", {1}, 5}, TCase{"one page", {}, 1}}) {
    SCOPED_TRACE(c.Name);
    pages = TNumberedPages{};
    pages.Missing = c.Missing;
    TFormPrintSet* p = Open(c.Pages);
    const bool hasPage = c.Missing.empty();
    EXPECT_EQ(pages.Calls, (std::vector<int32_t>{1}));
    // Opening requests page 1 once and for the screen, not for the printer.
    EXPECT_EQ(pages.ForPrinter, (std::vector<bool>{false}));
    EXPECT_EQ(p->CurrentPage(), 1);
    EXPECT_EQ(p->CurrentMetafile() != nullptr, hasPage);
    EXPECT_EQ(p->SpeedPrint->Enabled(), hasPage);
    EXPECT_EQ(p->SpeedCopy->Enabled(), hasPage);
    EXPECT_EQ(p->GroupPages->Caption(), "Print pages - total number: " + std::to_string(c.Pages) + ".");
    EXPECT_EQ(p->SpinToPage->Value(), c.Pages);
    EXPECT_EQ(p->SpinPageView->Enabled(), c.Pages > 1);
    EXPECT_TRUE(p->RadioAll->Checked());
    EXPECT_FALSE(p->SpinFromPage->Enabled());
    EXPECT_FALSE(p->SpeedPageSetup->Visible());
    // A4 at 100 percent: 96 * 210 / 25.4 is 793.7, rounded to 794, plus 8 gives 802 pixels.
    EXPECT_EQ(p->PaintBox1->Width(), Pixels(210 / 25.4, 100));
    EXPECT_EQ(p->PaintBox1->Height(), Pixels(297 / 25.4, 100));
  }
}

TEST_F(PrintPreviewTest, CreatingWithoutPageSourceOrPagesRaisesTheIllegalParametersError) {
  for (int32_t count : {5, 0, -1}) {
    SCOPED_TRACE(count);
    // Count 5 is paired with an empty source, while 0 and -1 get a working one, so each case
    // breaks exactly one precondition.
    const TGetMetafile source = count == 5 ? TGetMetafile{} : pages.Source();
    try {
      TFormPrintSet p(nullptr, source, count);
      ADD_FAILURE() << "no error";
    } catch (const EPrintFormContent& e) {
      EXPECT_EQ(e.Message(), "Illegal list of parameters - please contact the supplier");
    }
  }
  // The bad counts are rejected before any page is requested.
  EXPECT_TRUE(pages.Calls.empty());
}

TEST_F(PrintPreviewTest, PageZoomAndOrientationRenderThePageAgainAndCentreIt) {
  TFormPrintSet* p = Open(5);
  p->SpinPageView->SetValue(3);
  EXPECT_EQ(pages.Calls, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(p->CurrentPage(), 3);

  p->SliderView->SetPosition(50);
  EXPECT_EQ(p->PaintBox1->Width(), Pixels(210 / 25.4, 50));
  EXPECT_EQ(p->PaintBox1->Height(), Pixels(297 / 25.4, 50));
  ExpectCentred(p);
  gui_test::Click(p->Speed100);
  EXPECT_EQ(p->SliderView->Position(), 100);
  EXPECT_EQ(p->PaintBox1->Width(), Pixels(210 / 25.4, 100));
  ExpectCentred(p);

  gui_test::Click(p->RadioLandscape);
  EXPECT_EQ(Printer()->Orientation(), poLandscape);
  // Paper sizes are in inches and swap with the orientation: 297 / 25.4 is now the width.
  EXPECT_DOUBLE_EQ(p->PaperSizeX(), 297 / 25.4);
  EXPECT_DOUBLE_EQ(p->PaperSizeY(), 210 / 25.4);
  EXPECT_EQ(p->PaintBox1->Width(), Pixels(297 / 25.4, 100));
  // The second 3 comes from the orientation change; the two zoom changes before it added no
  // request, so zooming reuses the page already made.
  EXPECT_EQ(pages.Calls, (std::vector<int32_t>{1, 3, 3}));
  EXPECT_EQ(p->CurrentPage(), 3);
  ExpectCentred(p);
  // Choosing the same orientation again changes nothing.
  gui_test::Click(p->RadioLandscape);
  EXPECT_EQ(pages.Calls.size(), 3u);
}

TEST_F(PrintPreviewTest, FitZoomTruncatesThePageToTheScrollBox) {
  struct TCase {
    const char* Name;
    int32_t Client, Bar;
    double Inches;
    int32_t Zoom;
  };
  // The first result agrees with (800 - 17 - 8) / 793.7 = 97.6 percent, cut to 97. Rounding up
  // would make the page slightly too wide for the box, so the fraction is dropped.
  for (const TCase& c : {TCase{"A4 width in 800 pixels", 800, 17, 210 / 25.4, 97},
                         TCase{"A4 height in 600 pixels", 600, 17, 297 / 25.4, 51},
                         TCase{"Letter width in 400 pixels", 400, 17, 8.5, 45}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FitZoom(c.Client, c.Bar, 96, c.Inches), c.Zoom);
  }
}

TEST_F(PrintPreviewTest, FitToWidthInAnEightHundredPixelScrollBoxGives97) {
  TFormPrintSet* p = Open(2);
  // The form is resized by the difference still missing. A resize can alter the scroll box by a
  // different amount, for instance when a scroll bar comes or goes, hence several tries and the
  // assertion after them.
  for (int i = 0; i < 4 && p->ScrollBox1->ClientWidth() != 800; ++i) {
    p->SetClientWidth(p->ClientWidth() + 800 - p->ScrollBox1->ClientWidth());
    gui_test::ProcessEvents();
  }
  ASSERT_EQ(p->ScrollBox1->ClientWidth(), 800);
  gui_test::Click(p->FitToWidth);
  EXPECT_EQ(p->SliderView->Position(), 97);
  EXPECT_EQ(p->PaintBox1->Width(), Pixels(210 / 25.4, 97));
  gui_test::Click(p->FitToHeight);
  // The client height is not forced to a known value, so the expected zoom is computed from the
  // actual one.
  EXPECT_EQ(p->SliderView->Position(), FitZoom(p->ScrollBox1->ClientHeight(), 17, 96, 297 / 25.4));
}

TEST_F(PrintPreviewTest, FromAndToStayOrderedAndCurrentShowsTheOwnersPageFirst) {
  TFormPrintSet* p = Open(8);
  gui_test::Click(p->RadioRange);
  EXPECT_TRUE(p->SpinFromPage->Enabled());
  EXPECT_TRUE(p->SpinToPage->Enabled());
  p->SpinToPage->SetValue(4);
  // From cannot pass To: 9 is pulled back to 4. Below, To cannot drop under From either, so 2
  // becomes 3.
  p->SpinFromPage->SetValue(9);
  EXPECT_EQ(p->SpinFromPage->Value(), 4);
  p->SpinFromPage->SetValue(3);
  p->SpinToPage->SetValue(2);
  EXPECT_EQ(p->SpinToPage->Value(), 3);

  // The owner's callback supplies the page when Current is chosen, and the preview moves there
  // from page 1 by itself.
  p->OnGetCurrentPage = [](TObject*) { return 7; };
  gui_test::Click(p->RadioCurrent);
  EXPECT_FALSE(p->SpinFromPage->Enabled());
  EXPECT_EQ(p->SpinPageView->Value(), 7);
  EXPECT_EQ(p->CurrentPage(), 7);
  EXPECT_EQ(pages.Calls.back(), 7);
}

TEST_F(PrintPreviewTest, LargeJobsAskFirstAndNoPrintsNothing) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scripted(boxes);
  TFormPrintSet* p = Open(5);
  gui_test::Click(p->RadioRange);
  p->SpinFromPage->SetValue(2);
  p->SpinToPage->SetValue(5);
  p->SpinNCopy->SetValue(3);
  // The answer has to be queued before the click, because the question is asked and answered while
  // the click is being handled.
  boxes->Answer(mrNo);
  gui_test::Click(p->SpeedPrint);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  // Pages 2 to 5 are 4 pages, times 3 copies makes 12 sheets.
  EXPECT_EQ(boxes->Requests()[0].Text, "Do you really want to print 12 pages?");
  EXPECT_EQ(boxes->Requests()[0].DlgType, mtConfirmation);
  EXPECT_EQ(p->ModalResult(), mrNone);
  EXPECT_TRUE(p->Visible());
  // After No, no page has been rendered for the printer, and the preview stays open without a
  // modal result.
  EXPECT_EQ(std::count(pages.ForPrinter.begin(), pages.ForPrinter.end(), true), 0);
  EXPECT_FALSE(std::filesystem::exists(Pdf()));

  // 2 copies of 5 pages: 10 sheets, printed without a question.
  gui_test::Click(p->RadioAll);
  p->SpinNCopy->SetValue(2);
  bool printing = false;
  p->onPrinting = [&](TObject*) { printing = true; };
  gui_test::Click(p->SpeedPrint);
  // The count is still the one from the refused job, so 10 sheets did not raise a question.
  EXPECT_EQ(boxes->Requests().size(), 1u);
  EXPECT_TRUE(printing);
  EXPECT_EQ(p->ModalResult(), mrOk);
  EXPECT_EQ(PdfPageTexts(Pdf()),
            (std::vector<std::string>{"Page 1", "Page 1", "Page 2", "Page 2", "Page 3", "Page 3", "Page 4",
                                      "Page 4", "Page 5", "Page 5"}));
}

TEST_F(PrintPreviewTest, CurrentPrintsTheShownPageAndPrintWithoutShowingPrintsAllPagesOnce) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  TFormPrintSet* p = Open(4);
  p->SpinPageView->SetValue(3);
  // No OnGetCurrentPage handler is set here, so Current keeps the page on show, page 3.
  gui_test::Click(p->RadioCurrent);
  gui_test::Click(p->SpeedPrint);
  EXPECT_EQ(PdfPageTexts(Pdf()), (std::vector<std::string>{"Page 3"}));

  // This form is never shown; its print handler is called directly and works from the initial
  // settings, all pages and one copy. Its job replaces the PDF of the one before.
  TFormPrintSet hidden(nullptr, pages.Source(), 3);
  hidden.SpeedPrintClick(nullptr);
  EXPECT_EQ(hidden.ModalResult(), mrOk);
  EXPECT_EQ(PdfPageTexts(Pdf()), (std::vector<std::string>{"Page 1", "Page 2", "Page 3"}));
}

TEST_F(PrintPreviewTest, CopyPutsThePageOnTheClipboardAsAnEnhancedMetafile) {
  TFormPrintSet* p = Open(3);
  p->SpinPageView->SetValue(2);
  // Puts other content on the clipboard first, so the checks below cannot succeed on a page left
  // from earlier.
  Clipboard()->SetAsText("before");
  gui_test::Click(p->SpeedCopy);
  ASSERT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
  EXPECT_EQ(Clipboard()->GetAsBytes(CF_ENHMETAFILE), p->CurrentMetafile()->Data());
  TMetafile pasted;
  ASSERT_TRUE(Clipboard()->AssignTo(&pasted));
  // Played back, the pasted page looks as the page shown.
  const auto picture = [](const TMetafile& page) {
    TBitmap bitmap;
    bitmap.SetSize(210, 297);
    // Playing a metafile leaves pixels it does not draw on as they were, so both bitmaps need the
    // same white background to be comparable.
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect(TRect{0, 0, 210, 297});
    bitmap.Canvas()->StretchDraw(TRect{0, 0, 210, 297}, &page);
    return bitmap.Image().convertToFormat(QImage::Format_RGB32);
  };
  const QImage shown = picture(*p->CurrentMetafile()), back = picture(pasted);
  EXPECT_EQ(shown, back);
  // Two blank pictures would also be equal; counting dark pixels makes sure that something was
  // drawn.
  int marked = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) marked += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
  EXPECT_GT(marked, 100) << "the page has its frame and text";
}

TEST_F(PrintPreviewTest, PageSetupShowsWhileAHandlerIsSetAndRendersThePageAgain) {
  TFormPrintSet* p = Open(2);
  int setups = 0;
  p->SetOnSetup([&](TObject*) { ++setups; });
  EXPECT_TRUE(p->SpeedPageSetup->Visible());
  gui_test::Click(p->SpeedPageSetup);
  EXPECT_EQ(setups, 1);
  // The second request for page 1 follows the setup handler, which may have changed how the page
  // looks.
  EXPECT_EQ(pages.Calls, (std::vector<int32_t>{1, 1}));
  p->SetOnSetup(nullptr);
  EXPECT_FALSE(p->SpeedPageSetup->Visible());
  gui_test::Click(p->SpeedClose);
  EXPECT_EQ(p->ModalResult(), mrCancel);
}

TEST_F(PrintPreviewTest, F1OpensTheCallersHelpContext) {
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scripted(boxes);
  std::vector<THelpRequest> requests;
  // The observer refers to a local list, so it is removed below before that list goes out of
  // scope.
  SetHelpRequestObserver([&](const THelpRequest& r) { requests.push_back(r); });
  TFormPrintSet* p = Open(2);
  p->HelpFile = dir.Name("zarn.hlp");
  p->HelpContext = 58;
  // The key goes to a child control while file and context are set on the form, so the request has
  // to find its way up to the form.
  gui_test::PressKey(p->SpinNCopy, VK_F1);
  SetHelpRequestObserver(nullptr);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].HelpFile, dir.Name("zarn.hlp"));
  EXPECT_EQ(requests[0].Command, HELP_CONTEXT);
  EXPECT_EQ(requests[0].Data, 58u);
}

}  // namespace

// The program's printer asks for the PDF file of each job, offering the last one; a cancelled
// choice prints nothing.
TEST_F(PrintPreviewTest, AnAskingPrinterTakesTheChosenFileAndACancelPrintsNothing) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  const std::string chosen = dir.Name("chosen.pdf");
  Printer()->SetAskFileName(true);
  std::vector<AnsiString> offered;
  bool accept = false;
  // The hook stands in for the user: it notes the offered name, enters the chosen one and returns
  // accept, read at each call. The first run thus cancels although a new name was already entered.
  TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
    auto* save = static_cast<TSaveDialog*>(d);
    offered.push_back(save->FileName());
    save->SetFileName(chosen);
    return accept;
  });
  TFormPrintSet* p = Open(2);
  bool printing = false;
  p->onPrinting = [&](TObject*) { printing = true; };
  gui_test::Click(p->SpeedPrint);
  EXPECT_FALSE(printing);
  EXPECT_EQ(p->ModalResult(), mrNone);
  EXPECT_FALSE(std::filesystem::exists(chosen));
  // A cancelled dialog must not change the printer's file, even though the dialog held another
  // name.
  EXPECT_EQ(Printer()->FileName(), Pdf());

  accept = true;
  gui_test::Click(p->SpeedPrint);
  // The hook captures locals by reference and the asking mode belongs to the shared printer, so
  // both are undone before the test ends.
  TCommonDialog::SetExecuteHook(nullptr);
  Printer()->SetAskFileName(false);
  EXPECT_TRUE(printing);
  // The offer is the bare file name without its folder, and the second one is unchanged because
  // the cancelled choice was not kept.
  EXPECT_EQ(offered, (std::vector<AnsiString>{"preview.pdf", "preview.pdf"}));
  EXPECT_EQ(Printer()->FileName(), chosen);
  EXPECT_EQ(PdfPageTexts(chosen), (std::vector<std::string>{"Page 1", "Page 2"}));
}
