// The progress window of print jobs: its look, the ways to abort, and its size on other screens.
#include "printing/ui/abortprint.h"

#include <gtest/gtest.h>

#include "platform/graphics/screenres.h"
#include "platform/gui/testing/harness.h"

namespace {

// Runs the same expectations for both ways of closing, with a new window each time so that the
// first round's aborted state cannot carry over to the second.
TEST(AbortPrintWindow, AbortAndTheCloseCommandHideItAndMarkItAborted) {
  for (const bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "Abort" : "close command");
    TFormAbortPrint window(nullptr);
    EXPECT_EQ(window.Caption(), "Printing is in progress...");
    EXPECT_EQ(window.ClientWidth(), 208);
    EXPECT_EQ(window.ClientHeight(), 104);
    EXPECT_EQ(window.BorderIcons(), 0);
    EXPECT_EQ(window.BitAbort->Hint(), "Click to abort printing");
    EXPECT_EQ(window.LabelPage->Caption(), " ");
    window.Show();
    gui_test::ProcessEvents();
    EXPECT_FALSE(window.IsAborted());
    if (byButton)
      gui_test::Click(window.BitAbort);
    else
      window.Close();
    gui_test::ProcessEvents();
    EXPECT_TRUE(window.IsAborted());
    EXPECT_FALSE(window.Visible());
  }
}

TEST(AbortPrintWindow, OnAnotherScreenResolutionItEnclosesItsControlsOnFirstShow) {
  const int32_t saved = ScreenPixelsPerInch;
  // The resolution is a global, so it is changed before the window is built and put back right
  // after the first show, before the checks; other tests then see the old value.
  ScreenPixelsPerInch = 120;
  TFormAbortPrint window(nullptr);
  window.Show();
  gui_test::ProcessEvents();
  ScreenPixelsPerInch = saved;
  // Finds the furthest right and bottom edges among the controls. The window must enclose them
  // exactly: edges at 200 and 100 call for a width of 210 and a height of 133.
  int32_t right = 0, bottom = 0;
  for (int32_t i = 0; i < window.ControlCount(); ++i) {
    right = std::max(right, window.Controls(i)->Left() + window.Controls(i)->Width());
    bottom = std::max(bottom, window.Controls(i)->Top() + window.Controls(i)->Height());
  }
  EXPECT_EQ(window.Width(), right + 2 * 3 + 4);
  EXPECT_EQ(window.Height(), bottom + 2 * 3 + 23 + 4);
}

}  // namespace
