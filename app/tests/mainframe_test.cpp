// The main window as a frame of document windows: the database named on the command line opens in
// a document window inside it.
#include "app/mainframe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/tests/scratchfolder.h"
#include "docwindow/ui/mdichild.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

class MainFrameTest : public testing::Test {
 protected:
  void SetUp() override { frame = CreateForm<TMainFrame>(Application); }
  void TearDown() override {
    delete frame;
    ProcessEvents();
  }
  ScratchFolder folder;
  TMainFrame* frame = nullptr;
};

// A path with a blank that arrives as two arguments is joined again.
TEST_F(MainFrameTest, TheDatabaseOnTheCommandLineOpensInsideTheMainWindow) {
  std::filesystem::create_directories(folder.Path() + "/my data");
  const AnsiString base = MakeFixtureDatabase(folder.Path() + "/my data", "catalogue", 25);
  frame->Show();
  TMDIChild* child = frame->OpenCommandLineDatabase({folder.Path() + "/my", "data/catalogue.zov", "ignored"});
  ASSERT_NE(child, nullptr);
  ProcessEvents();
  EXPECT_EQ(frame->MDIChildCount(), 1);
  EXPECT_EQ(frame->ActiveMDIChild(), child);
  EXPECT_EQ(child->Caption(), "catalogue [1 out of 25(all)]");
  EXPECT_EQ(child->Width(), 600);
  EXPECT_EQ(child->Height(), 400);
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const std::string shot = (dir ? std::string(dir) : testing::TempDir()) + "/zarn_document_window.png";
  EXPECT_TRUE(GrabToPng(frame, shot));
}

TEST_F(MainFrameTest, ANameThatNamesNoFileOpensNothing) {
  EXPECT_EQ(frame->OpenCommandLineDatabase({folder.Path() + "/none.zov"}), nullptr);
  EXPECT_EQ(frame->OpenCommandLineDatabase({}), nullptr);
  EXPECT_EQ(frame->MDIChildCount(), 0);
}

}  // namespace
