#pragma once
// The main window the document windows of a test open in: an MDI frame with the main-window
// services, and the history log and the import log kept in the test's scratch folder.

#include <gtest/gtest.h>

#include <string>

#include "core/programoptions.h"
#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/stringlist.h"

namespace frame_window_test {

class FrameWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = CreateForm<TForm>(Application);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 1100, 860);
    frame->Show();
    RegisterMainWindowServices(&main);
    StoryInitialize(folder.Name("story.txt"));
    // The default log name lies in the program's folder, which tests running side by side share.
    savedLogName = ProgramOptions().ImportLogFileName;
    ProgramOptions().ImportLogFileName = folder.Name("import.log");
  }
  void TearDown() override {
    ProgramOptions().ImportLogFileName = savedLogName;
    StoryFinalize();
    RegisterMainWindowServices(nullptr);
    delete frame;
    gui_test::ProcessEvents();
  }
  // The history log's lines so far.
  std::string Story() {
    StoryClose();
    TStringList lines;
    lines.LoadFromFile(folder.Name("story.txt"));
    StoryOpen();
    return lines.Text();
  }

  ScratchFolder folder;
  TMainWindowDouble main;
  TForm* frame = nullptr;
  AnsiString savedLogName;
};

}  // namespace frame_window_test
