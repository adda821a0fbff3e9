// The progress window with its turning die: cancelling, the first showing, and the scan of a
// database's data files stopped by its Cancel button.
#include "recordsets/ui/progress.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <cstdlib>
#include <memory>

#include "engine/enginewindows.h"
#include "engine/tests/testdatabase.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

// The folder comes from the environment variable when it is set, else it is the temporary folder.
// getenv gives a null pointer for an unset variable, so the pointer is tested before an AnsiString
// is made from it.
AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

std::unique_ptr<TProgress> NewProgress() {
  auto form = std::unique_ptr<TProgress>(CreateForm<TProgress>(Application));
  form->SetCaption("Loading is in progress...");
  form->LabelComment->SetCaption("Reading the data files");
  return form;
}

// Cancel neither hides the window nor sets a modal result. Whoever runs the work has to ask
// IsCancelled and then stop by itself.
TEST(Progress, CancelOnlySetsTheFlag) {
  auto form = NewProgress();
  form->Show();
  EXPECT_FALSE(form->IsCancelled());
  Click(form->BitCancel);
  EXPECT_TRUE(form->IsCancelled());
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->ModalResult(), mrNone);
}

TEST(Progress, TheDieTurnsWhileShown) {
  auto form = NewProgress();
  EXPECT_FALSE(form->Dice->Rotate());
  form->Show();
  EXPECT_TRUE(form->Dice->Rotate());
  std::vector<int32_t> faces;
  for (int k = 0; k < 7; ++k) {
    // Calling the timer's handler directly makes each turn one step, whatever time has passed. The
    // first step shows 2, and after 6 the die goes back to 1, so seven steps end on 2.
    form->Dice->Timer()->OnTimer(form->Dice->Timer());
    faces.push_back(form->Dice->Value());
  }
  EXPECT_EQ(faces, (std::vector<int32_t>{2, 3, 4, 5, 6, 1, 2}));
  form->Dice->Timer()->OnTimer(form->Dice->Timer());
  form->Dice->Timer()->OnTimer(form->Dice->Timer());
  form->Dice->Timer()->OnTimer(form->Dice->Timer());  // five pips
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(form.get(), ScreenshotName("recordsets_progress.png")));
  form->Hide();
  EXPECT_FALSE(form->Dice->Rotate());
}

TEST(Progress, OnlyTheFirstShowingResizes) {
  auto form = NewProgress();
  // The handler runs at both showings, but only the first may fit the window: the width of 500
  // becomes 252, while the 400 set before the second showing stays.
  form->OnShow = [&](TObject*) { form->FitOnFirstShow(120); };
  form->SetClientWidth(500);
  form->Show();
  EXPECT_EQ(form->ClientWidth(), 248 + 4);  // right edge of the comment
  EXPECT_EQ(form->ClientHeight(), 85 + 4);  // bottom of the Cancel button
  form->Hide();
  form->SetClientWidth(400);
  form->Show();
  EXPECT_EQ(form->ClientWidth(), 400);
}

TEST(Progress, CancelStopsTheScanOfTheDataFiles) {
  // The window hooks are shared by the whole program, so a copy is kept and put back at the end.
  // The checks below are EXPECT and not ASSERT, because an ASSERT that fails would return before
  // the hooks are restored.
  const TEngineWindows saved = EngineWindows();
  RegisterProgressWindow();
  EngineWindows().HasMainWindow = [] { return true; };
  EngineWindows().ProcessMessages = [] { Application->ProcessMessages(); };
  TTestDatabase d;
  d.WriteFile(0, 0, 1, 300);
  AnsiString caption;
  // The first time the scan lets messages run (at record 100), the user presses Cancel.
  QTimer::singleShot(0, [&] {
    // The scan opens the window itself and gives the test no pointer to it, so the window is found
    // by its type among the open forms.
    for (int32_t i = 0; i < Screen->FormCount(); ++i)
      if (auto* progress = dynamic_cast<TProgress*>(Screen->Forms(i))) {
        caption = progress->Caption();
        Click(progress->BitCancel);
      }
  });
  // A cancelled scan reports -5 and leaves the file's list empty, so the records read before the
  // click are not kept.
  EXPECT_EQ(d.db.LoadFileList(0, 1), -5);
  EXPECT_EQ(caption, "Loading is in progress...");
  EXPECT_EQ(d.db.FFileList[0]->Count(), 0);
  EngineWindows() = saved;
}

}  // namespace
