// The start-up as the program runs it: the splash, the windows in their order, the automation
// start, what a failing window does to the start, and the plug-in cache read at the start and
// written at the end.
#include "shell/ui/startup.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/programoptions.h"
#include "core/tests/scratchfolder.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/settings.h"
#include "plugins/custhelp.h"
#include "plugins/plugincache.h"
#include "shell/ui/splash.h"

using namespace gui_test;

namespace {

class StartupTest : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", FConfig.Path().c_str(), 1);
    FFolder = GetCurrentDir();
  }
  void TearDown() override {
    ReleaseSplash();
    delete FMainWindow;
    ProcessEvents();
    Application->SetShowMainForm(true);
    SetCurrentDir(FFolder);
    ProgramOptions() = TProgramOptions{};
  }
  // The four makers, each noting its turn; the main window is a plain form.
  TStartupForms RecordingForms() {
    TStartupForms forms;
    forms.MainWindow = [this] {
      Made.push_back("main window");
      SplashWhileMainWindowMade = FormSplash && FormSplash->Visible();
      CursorWhileMade = Screen->Cursor();
      FMainWindow = CreateForm<TForm>(Application);
    };
    forms.QueryForm = [this] { Made.push_back("query form"); };
    forms.QueryDefinitionForm = [this] { Made.push_back("query definition form"); };
    forms.StructureEditorDialog = [this] { Made.push_back("structure editor dialog"); };
    return forms;
  }

  ScratchFolder FConfig;
  ScratchFolder FProgram;
  AnsiString FFolder;
  TForm* FMainWindow = nullptr;
  std::vector<std::string> Made;
  bool SplashWhileMainWindowMade = false;
  TCursor CursorWhileMade = crDefault;
};

TEST_F(StartupTest, TheSplashShowsUntilTheLoopRunsAndTheWindowsComeInOrder) {
  RunStartupCode(FProgram.Path() + "/zarn", TStartMode::Standalone);
  EXPECT_EQ(GetCurrentDir(), FProgram.Path());
  ASSERT_NE(FormSplash, nullptr);
  EXPECT_TRUE(FormSplash->Visible());
  EXPECT_EQ(FormSplash->ClientWidth(), 436);
  EXPECT_EQ(FormSplash->ClientHeight(), 300);

  StartMainBlock(*Application, TStartMode::Standalone, RecordingForms());
  EXPECT_EQ(Made, (std::vector<std::string>{"main window", "query form", "query definition form",
                                            "structure editor dialog"}));
  EXPECT_TRUE(SplashWhileMainWindowMade);
  EXPECT_EQ(CursorWhileMade, crHourGlass);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_TRUE(InitializationDone());
  EXPECT_TRUE(Application->ShowMainForm());
  EXPECT_EQ(FormSplash, nullptr);
  EXPECT_TRUE(SplashExists()) << "the splash closes only once the loop runs";
  ProcessEvents();
  EXPECT_FALSE(SplashExists());
}

// The options are loaded before any window is made.
TEST_F(StartupTest, TheStartUpLoadsTheOptions) {
  {
    TRegIniFile ini("Software\\Norvane\\Vomar");
    ini.WriteString("DEFAULT_EXTENSIONS", "DBExtension", "zdb");
    ini.WriteString("COMMON_OPTIONS", "DatabaseDirectory", FProgram.Path());
  }
  RunStartupCode(FProgram.Path() + "/zarn", TStartMode::Automation);
  EXPECT_EQ(ProgramOptions().DBExtension, "zdb");
  EXPECT_EQ(ProgramOptions().CurrentDatabaseFolder, FProgram.Path());
  EXPECT_EQ(Application->HintPause(), 500);
}

TEST_F(StartupTest, AnAutomationStartShowsNoSplashAndKeepsTheMainWindowHidden) {
  RunStartupCode(FProgram.Path() + "/zarn", TStartMode::Automation);
  EXPECT_FALSE(SplashExists());
  StartMainBlock(*Application, TStartMode::Automation, RecordingForms());
  EXPECT_EQ(Made.size(), 4u);
  EXPECT_FALSE(Application->ShowMainForm());
  EXPECT_TRUE(InitializationDone());
}

TEST_F(StartupTest, WithoutAnEditorDialogTheProgramStillStarts) {
  RunStartupCode(FProgram.Path() + "/zarn", TStartMode::Standalone);
  TStartupForms forms = RecordingForms();
  forms.StructureEditorDialog = [] { throw std::runtime_error("no editor"); };
  EXPECT_NO_THROW(StartMainBlock(*Application, TStartMode::Standalone, forms));
  EXPECT_EQ(Made.size(), 3u);
  EXPECT_TRUE(InitializationDone());
  ProcessEvents();
  EXPECT_FALSE(SplashExists());
}

// A failing main window ends the start, after the splash and the cursor were dealt with; the
// windows after it are not made.
TEST_F(StartupTest, AFailingMainWindowEndsTheStartWithTheSplashClosed) {
  RunStartupCode(FProgram.Path() + "/zarn", TStartMode::Standalone);
  TStartupForms forms = RecordingForms();
  forms.MainWindow = [] { throw std::runtime_error("no main window"); };
  EXPECT_THROW(StartMainBlock(*Application, TStartMode::Standalone, forms), std::runtime_error);
  EXPECT_TRUE(Made.empty());
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_EQ(FormSplash, nullptr);
  ProcessEvents();
  EXPECT_FALSE(SplashExists());
}

// Without "zarn.bmp" beside the program the splash paints the product name on its own colour.
TEST_F(StartupTest, WithoutAPictureTheSplashPaintsTheProductName) {
  RunStartupCode(FProgram.Path() + "/zarn", TStartMode::Standalone);
  ASSERT_NE(FormSplash, nullptr);
  ASSERT_EQ(FormSplash->Image1->Picture()->Graphic(), nullptr);
  ProcessEvents();
  const QImage shot = Grab(FormSplash);
  if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) shot.save(QString(folder) + "/splash.png");
  ASSERT_EQ(shot.width(), 436);
  ASSERT_EQ(shot.height(), 300);
  const QRgb face = shot.pixel(2, 2);
  int inked = 0, inkedOutsideTheMiddle = 0;
  for (int y = 0; y < shot.height(); y++)
    for (int x = 0; x < shot.width(); x++)
      if (shot.pixel(x, y) != face) {
        inked++;
        if (y < 120 || y > 180 || x < 150 || x > 286) inkedOutsideTheMiddle++;
      }
  EXPECT_GT(inked, 200) << "the name is painted";
  EXPECT_EQ(inkedOutsideTheMiddle, 0) << "on one line in the middle";
  EXPECT_FALSE(FormSplash->Image1->Visible());
}

// The cache lies beside the program: the test program itself stands for a help plug-in there.
TEST_F(StartupTest, TheStartReadsThePluginCacheAndTheEndWritesBackWhatTheRegistriesHold) {
  struct TRemovedCache {
    ~TRemovedCache() {
      ClearPluginRegistries();
      DeleteFile(PluginCacheFileName());
    }
  } removed;
  const TCustomHelpRecord known{ProgramFileName(), "lab.hlp", "Lab methods", 10, 46000};
  const TCustomHelpRecord probed{ProgramFileName(), "new.hlp", "New methods", 10, 46001};
  CustomHelpRegistry->Append(known);
  SavePluginCache();
  ASSERT_EQ(CustomHelpRegistry->MaxIndex(), 0u);

  RunStartupCode(FProgram.Path() + "/zarn", TStartMode::Automation);
  ASSERT_EQ(CustomHelpRegistry->MaxIndex(), 1u);
  EXPECT_EQ(CustomHelpRegistry->GetRecord(1), known);

  // What the scan adds meanwhile is kept for the next start.
  CustomHelpRegistry->Append(probed);
  DeleteFile(PluginCacheFileName());
  EndProgram();
  EXPECT_EQ(CustomHelpRegistry->MaxIndex(), 0u);
  LoadPluginCache();
  ASSERT_EQ(CustomHelpRegistry->MaxIndex(), 2u);
  EXPECT_EQ(CustomHelpRegistry->GetRecord(1), known);
  EXPECT_EQ(CustomHelpRegistry->GetRecord(2), probed);
}

}  // namespace
