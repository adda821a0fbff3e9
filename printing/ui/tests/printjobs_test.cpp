// Print jobs checked in the PDF the program's printer writes: the sheets in order, pages that
// their source cannot make left out, and an aborted job dropped.
#include "printing/ui/printjobs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "core/tests/scratchfolder.h"
#include "platform/graphics/printer.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "printing/ui/tests/numberedpages.h"

namespace {

using TProgress = std::pair<std::string, std::string>;  // page and copy the window shows

// Prints numbered pages through the background thread and through the direct call, then reads the
// sheets back from the PDF. The page source records which pages were asked for and can be told to
// fail on some, so a test can compare requests with sheets. The printer is shared by the whole
// process, so paper, orientation and file are set before each test. Each test gets its own scratch
// folder, which is why a missing PDF means that this job wrote none.
class PrintJobTest : public testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from here before the printer is touched, and the test body does not run.
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
    Printer()->SetPaperSizeMM(210, 297);
    Printer()->SetOrientation(poPortrait);
    Printer()->SetFileName(Pdf());
  }
  void TearDown() override { gui_test::ProcessEvents(); }

  std::string Pdf() const { return dir.Name("job.pdf"); }
  bool PdfWritten() const { return std::filesystem::exists(Pdf()); }

  // Starts a background job and serves its synchronized steps one at a time until it has ended,
  // noting what the progress window shows after each; Step runs after each step.
  void RunThread(int32_t From, int32_t To, int32_t Copies,
                 const std::function<void(TFormAbortPrint*)>& Step = nullptr) {
    auto* window = new TFormAbortPrint(nullptr);
    window->Show();
    auto* thread = new TPrintThread(window, pages.Source(), From, To, Copies);
    bool ended = false;
    // Set before Start, since a short job could otherwise end unnoticed and leave the loop below
    // waiting forever.
    thread->OnTerminate = [&](TObject*) { ended = true; };
    thread->Start();
    while (!ended) {
      // The flag is tested a second time because the step just served may have been the one that
      // ended the thread, after which the window is no longer read.
      if (!CheckSynchronize(100) || ended) continue;
      const TProgress shown{window->LabelPage->Caption(), window->LabelCopy->Caption()};
      // Only changes are noted, so repeated steps with the same captions leave one entry.
      if (progress.empty() || progress.back() != shown) progress.push_back(shown);
      if (Step) Step(window);
    }
    gui_test::ProcessEvents();
  }

  ScratchFolder dir;
  TNumberedPages pages;
  std::vector<TProgress> progress;
};

TEST_F(PrintJobTest, BackgroundCopiesOfEachPageFollowOneAnotherWithTheWindowShowingPageAndCopy) {
  RunThread(1, 2, 2);
  EXPECT_EQ(PdfPageTexts(Pdf()), (std::vector<std::string>{"Page 1", "Page 1", "Page 2", "Page 2"}));
  // A4 in points of 1/72 inch: 210 / 25.4 * 72 is about 595 and 297 / 25.4 * 72 about 842.
  EXPECT_TRUE(PdfPageSize(Pdf()).starts_with("595 x 842 pts")) << PdfPageSize(Pdf());
  // Every page is rendered once, on the main thread, against the printer.
  EXPECT_EQ(pages.Calls, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(pages.ForPrinter, (std::vector<bool>{true, true}));
  std::vector<TProgress> copies;
  for (const TProgress& p : progress)
    if (p.second != " ") copies.push_back(p);
  const std::vector<TProgress> expected{{"1", "1"}, {"1", "2"}, {"2", "1"}, {"2", "2"}};
  // The search resumes from the last match, so the four states must appear in this order while
  // other entries may lie between them.
  auto at = copies.begin();
  for (const TProgress& e : expected) {
    at = std::find(at, copies.end(), e);
    ASSERT_NE(at, copies.end()) << "page " << e.first << " copy " << e.second;
  }
}

TEST_F(PrintJobTest, PagesTheSourceCannotMakeLeaveNoSheet) {
  struct TCase {
    const char* Name;
    std::set<int32_t> Missing;
    std::vector<std::string> Sheets;
  };
  for (const TCase& c :
       {TCase{"middle page", {2}, {"Page 1", "Page 3"}}, TCase{"last page", {3}, {"Page 1", "Page 2"}},
        TCase{"first page", {1}, {"Page 2", "Page 3"}}}) {
    SCOPED_TRACE(c.Name);
    // A fresh source drops the recorded calls and the missing pages of the previous case; the PDF
    // name stays the same, so each job has to replace the file of the one before.
    pages = TNumberedPages{};
    pages.Missing = c.Missing;
    RunThread(1, 3, 1);
    EXPECT_EQ(PdfPageTexts(Pdf()), c.Sheets);
  }
}

TEST_F(PrintJobTest, AJobWithoutAnyPageWritesNothing) {
  pages.Missing = {1, 2};
  RunThread(1, 2, 1);
  EXPECT_FALSE(PdfWritten());
}

TEST_F(PrintJobTest, AbortDuringTheSecondCopyOfPageOneAbortsTheJob) {
  RunThread(1, 2, 3, [](TFormAbortPrint* window) {
    // The captions pick the moment, and the IsAborted test keeps later steps from clicking again
    // while the same captions are still shown.
    if (window->LabelPage->Caption() == "1" && window->LabelCopy->Caption() == "2" && !window->IsAborted())
      gui_test::Click(window->BitAbort);
  });
  EXPECT_FALSE(PdfWritten()) << "an aborted job is dropped, not ended";
  EXPECT_FALSE(Printer()->Printing());
  // Page 2 is never requested, so the abort takes effect before the next page is made.
  EXPECT_EQ(pages.Calls, (std::vector<int32_t>{1}));
  // Proves that the job really reached the second copy; without it the test could pass on a job
  // that stopped earlier.
  EXPECT_NE(std::find(progress.begin(), progress.end(), TProgress{"1", "2"}), progress.end());
}

TEST_F(PrintJobTest, PrintMetafilePagesPrintsTheSameSheetsAtOnce) {
  pages.OnCall = [](int32_t) {
    // The window is up while the pages are made.
    bool shown = false;
    for (int32_t i = 0; i < Screen->FormCount(); ++i)
      shown |= dynamic_cast<TFormAbortPrint*>(Screen->Forms(i)) != nullptr && Screen->Forms(i)->Visible();
    EXPECT_TRUE(shown);
  };
  EXPECT_TRUE(PrintMetafilePages(nullptr, 1, 2, 2, pages.Source()));
  EXPECT_EQ(PdfPageTexts(Pdf()), (std::vector<std::string>{"Page 1", "Page 1", "Page 2", "Page 2"}));

  // Replacing the source also removes the OnCall check set above.
  pages = TNumberedPages{};
  pages.Missing = {2};
  EXPECT_TRUE(PrintMetafilePages(nullptr, 1, 3, 1, pages.Source()));
  EXPECT_EQ(PdfPageTexts(Pdf()), (std::vector<std::string>{"Page 1", "Page 3"}));

  // The sheet is the printer's paper: Letter here.
  Printer()->SetPaperSizeMM(215.9, 279.4);
  EXPECT_TRUE(PrintMetafilePages(nullptr, 1, 1, 1, pages.Source()));
  // Letter in points: 215.9 mm is 8.5 inches, or 612, and 279.4 mm is 11 inches, or 792.
  EXPECT_TRUE(PdfPageSize(Pdf()).starts_with("612 x 792 pts")) << PdfPageSize(Pdf());
  EXPECT_EQ(PdfPageTexts(Pdf()), (std::vector<std::string>{"Page 1"}));
}

TEST_F(PrintJobTest, PrintMetafilePagesAbortedFromItsWindowDropsTheJob) {
  // The click comes from inside the request for page 1, while the job is waiting for that page.
  pages.OnCall = [](int32_t) {
    for (int32_t i = 0; i < Screen->FormCount(); ++i)
      if (auto* window = dynamic_cast<TFormAbortPrint*>(Screen->Forms(i))) gui_test::Click(window->BitAbort);
  };
  // The result is true for an aborted job as well, so it does not tell whether anything was
  // printed; the absent file does.
  EXPECT_TRUE(PrintMetafilePages(nullptr, 1, 3, 2, pages.Source()));
  EXPECT_FALSE(PdfWritten());
  EXPECT_EQ(pages.Calls, (std::vector<int32_t>{1}));
}

TEST_F(PrintJobTest, PrintMetafilePagesWithoutAPageSourceShowsNoWindow) {
  // Comparing the form count before and after shows that no progress window is left behind by the
  // refused call.
  const int32_t before = Screen->FormCount();
  EXPECT_FALSE(PrintMetafilePages(nullptr, 1, 1, 1, TGetMetafile{}));
  EXPECT_EQ(Screen->FormCount(), before);
  EXPECT_FALSE(PdfWritten());
}

}  // namespace
