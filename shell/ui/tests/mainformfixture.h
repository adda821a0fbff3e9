#pragma once
// The main window's test fixture: a clean registry and data folder per test, the window made and
// shown as the program makes it, and closed again as File > Exit does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/programoptions.h"
#include "core/tests/scratchfolder.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/settings.h"
#include "shell/ui/mainform.h"

inline constexpr const char* ShellKey = "Software\\Norvane\\Vomar";

class MainFormTest : public testing::Test {
 protected:
  void SetUp() override {
    TRegistry().DeleteKey(AnsiString("\\") + ShellKey);
    // The window associates database files with the program in the user's data folder.
    const char* data = std::getenv("XDG_DATA_HOME");
    FOldData = data ? std::optional<std::string>(data) : std::nullopt;
    setenv("XDG_DATA_HOME", (folder.Path() + "/data").c_str(), 1);
  }
  void TearDown() override {
    ProgramOptions() = TProgramOptions();
    RegisterToolOptionsHandler(nullptr);
    SetInChILibraryLoader(nullptr);
    delete MainZarnForm;
    gui_test::ProcessEvents();
    if (FOldData)
      setenv("XDG_DATA_HOME", FOldData->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  TMainZarnForm* Open() {
    auto* form = CreateForm<TMainZarnForm>(Application);
    form->Show();
    gui_test::ProcessEvents();
    return form;
  }
  // Closes the window as File > Exit does; it frees itself.
  static void Exit(TMainZarnForm* form) {
    gui_test::PickMenuItem(form->FileExitItem);
    gui_test::ProcessEvents();
    EXPECT_EQ(MainZarnForm, nullptr);
  }
  // Outlives the window, whose document windows write to their databases as they go.
  ScratchFolder folder;

 private:
  std::optional<std::string> FOldData;
};

inline std::string ScreenshotPath(const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return (dir ? std::string(dir) : testing::TempDir()) + "/" + name;
}
