// The clipboard's CAS monitor in the started program: switched on by a double-click on the document
// area with Shift and Ctrl held, with the CAS lookup stand-in beside the program, it shows the
// compounds behind CAS numbers and InChIKeys copied in the CAS structure window.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/startedprogram.h"
#include "core/websearch.h"
#include "app/tests/scopedvariable.h"
#include "editor/ui/structw.h"
#include "formats/smiles/tests/openbabelkeys.h"
#include "molecule/simplemolecule.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/updown.h"
#include "platform/rtl/sysutils.h"
#include "shell/ui/casdisplay.h"

namespace {

class CASMonitorTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    config = std::make_unique<ScopedVariable>("XDG_CONFIG_HOME", settings.Path());
    StartedProgramTest::SetUp();
    ASSERT_NE(MainZarnForm, nullptr);
    MainZarnForm->Show();
    gui_test::ProcessEvents();
    SetDesktopOpener([this](const AnsiString& URL) {
      opened.push_back(URL);
      return true;
    });
  }
  void TearDown() override {
    SetDesktopOpener(nullptr);
    StartedProgramTest::TearDown();
    SetProgramFilesFolder("");
    config.reset();
  }
  // A double-click in the middle of the document area, with the keys of Shift held.
  static void DoubleClickDocumentArea(TShiftState Shift) {
    const int32_t below = MainZarnForm->ToolPanelHeight();
    gui_test::DblClick(MainZarnForm, MainZarnForm->ClientWidth() / 2, below + 100, Shift);
  }
  static void Copy(const AnsiString& Text) {
    Clipboard()->SetAsText(Text);
    gui_test::ProcessEvents();
  }
  static AnsiString Shown() {
    return FormDisplayStructure && FormDisplayStructure->Visible() ? FormDisplayStructure->Caption() : "";
  }
  static uint32_t ShownAtoms() { return FormDisplayStructure->StructureWindow->Molecule()->FAtom->NAtoms(); }
  static void Arrow(TUpDownDirection Direction) {
    TUpDown* arrows = FormDisplayStructure->UpDown;
    gui_test::Click(arrows, Direction == updDown ? 4 : arrows->Width() - 4, arrows->Height() / 2);
  }

  ScratchFolder settings;
  std::unique_ptr<ScopedVariable> config;
  std::vector<AnsiString> opened;
};

TEST_F(CASMonitorTest, ShiftCtrlDoubleClickSwitchesItOnAndCopiedNumbersShowTheirCompound) {
  Copy("50-00-0");
  EXPECT_EQ(FormDisplayStructure, nullptr);  // off after start: copies do nothing
  DoubleClickDocumentArea({ssCtrl});
  gui_test::DblClick(MainZarnForm->PanelTool, 5, 5, {ssShift, ssCtrl});
  EXPECT_FALSE(MainZarnForm->CASMonitorOn());
  DoubleClickDocumentArea({ssShift, ssCtrl});
  ASSERT_TRUE(MainZarnForm->CASMonitorOn());
  ASSERT_NE(FormDisplayStructure, nullptr);
  EXPECT_FALSE(FormDisplayStructure->Visible());

  MainZarnForm->SetFocus();
  gui_test::ProcessEvents();
  ASSERT_EQ(Screen->ActiveForm(), MainZarnForm);
  Copy("50-00-0");
  EXPECT_EQ(Shown(), "50-00-0 confirmed");
  EXPECT_EQ(FormDisplayStructure->EditName->Text(), "Formaldehyde");
  EXPECT_EQ(ShownAtoms(), 2u);
  EXPECT_EQ(Screen->ActiveForm(), MainZarnForm);  // the focus stays where it was
  EXPECT_FALSE(FormDisplayStructure->Active());
  // Its lower right corner stands at that of the screen's available area, less the frame that a
  // desktop draws around it.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const int32_t right = FormDisplayStructure->Left() + FormDisplayStructure->Width();
  const int32_t bottom = FormDisplayStructure->Top() + FormDisplayStructure->Height();
  EXPECT_LE(right, area.x() + area.width());
  EXPECT_GE(right, area.x() + area.width() - 8);
  EXPECT_LE(bottom, area.y() + area.height());
  EXPECT_GE(bottom, area.y() + area.height() - 8);
  Shot("cas_monitor_formaldehyde.png");

  // Benzene's key as the independent tool gives it, with a trailing blank.
  const std::string key = smiles_test::OpenBabelKey("c1ccccc1");
  ASSERT_EQ(key.size(), 27u);
  Copy(key + " ");
  EXPECT_EQ(Shown(), "71-43-2 confirmed");
  EXPECT_EQ(FormDisplayStructure->EditName->Text(), "Benzene");
  EXPECT_EQ(ShownAtoms(), 6u);

  // Texts that are neither a number with its check digit nor of a key's shape do nothing.
  AnsiString lower = key;
  lower[3] = static_cast<char>(lower[3] - 'A' + 'a');
  for (const AnsiString& ignored : {AnsiString("50-00-1"), AnsiString("50-00"), AnsiString("7-1-0"), lower,
                                    AnsiString("benzene and water")})
    Copy(ignored);
  EXPECT_EQ(Shown(), "71-43-2 confirmed");
  EXPECT_EQ(FormDisplayStructure->CASList().size(), 2u);

  // A number the library does not know hides the window; the next known one shows it again.
  Copy("100-00-5");
  EXPECT_EQ(Shown(), "");
  Copy("67-66-3");
  EXPECT_EQ(Shown(), "67-66-3");  // not confirmed by the library
}

TEST_F(CASMonitorTest, WithoutTheLibraryNothingHappensAndALaterDoubleClickTriesAgain) {
  SetProgramFilesFolder(settings.Path());
  DoubleClickDocumentArea({ssShift, ssCtrl});
  EXPECT_FALSE(MainZarnForm->CASMonitorOn());
  EXPECT_EQ(FormDisplayStructure, nullptr);
  SetProgramFilesFolder("");
  DoubleClickDocumentArea({ssShift, ssCtrl});
  EXPECT_TRUE(MainZarnForm->CASMonitorOn());
}

TEST_F(CASMonitorTest, ALibraryWithoutTheExportStaysLoadedAndLaterDoubleClicksDoNothing) {
  SetProgramFilesFolder(ZARN_CAS_NOEXPORT_DIR);
  DoubleClickDocumentArea({ssShift, ssCtrl});
  EXPECT_FALSE(MainZarnForm->CASMonitorOn());
  SetProgramFilesFolder("");
  DoubleClickDocumentArea({ssShift, ssCtrl});
  EXPECT_FALSE(MainZarnForm->CASMonitorOn());
  EXPECT_EQ(FormDisplayStructure, nullptr);
}

TEST_F(CASMonitorTest, DamagedAnswersLeaveTheWindowAsItWas) {
  SetProgramFilesFolder(ZARN_CAS_DAMAGED_DIR);
  DoubleClickDocumentArea({ssShift, ssCtrl});
  ASSERT_TRUE(MainZarnForm->CASMonitorOn());
  Copy("7732-18-5");
  ASSERT_EQ(Shown(), "7732-18-5 confirmed");
  // A name or CAS text past the buffer, a record cut by the buffer's end or with corrupted counts,
  // an unconfirmed answer of garbage.
  for (const char* damaged : {"58-08-2", "50-78-2", "67-64-1", "71-43-2", "108-88-3"}) {
    Copy(damaged);
    EXPECT_EQ(Shown(), "7732-18-5 confirmed") << damaged;
    EXPECT_EQ(FormDisplayStructure->EditName->Text(), "Water") << damaged;
    EXPECT_EQ(ShownAtoms(), 1u) << damaged;
  }
  EXPECT_EQ(FormDisplayStructure->CASList().size(), 1u);
}

TEST_F(CASMonitorTest, TheArrowsStepThroughTheNumbersShownAndADoubleClickSearchesTheWeb) {
  DoubleClickDocumentArea({ssShift, ssCtrl});
  ASSERT_TRUE(MainZarnForm->CASMonitorOn());
  for (const char* cas : {"64-17-5", "67-64-1", "58-08-2"}) Copy(cas);
  EXPECT_EQ(Shown(), "58-08-2 confirmed");
  Copy("64-17-5");  // shown again: neither added nor moving the arrows' place
  EXPECT_EQ(Shown(), "64-17-5 confirmed");
  EXPECT_EQ(FormDisplayStructure->CASList(), (std::vector<AnsiString>{"64-17-5", "67-64-1", "58-08-2"}));
  EXPECT_EQ(FormDisplayStructure->Position(), 2);
  Arrow(updDown);
  EXPECT_EQ(Shown(), "67-64-1 confirmed");
  Arrow(updDown);
  EXPECT_EQ(Shown(), "64-17-5 confirmed");
  EXPECT_EQ(FormDisplayStructure->EditName->Text(), "Ethanol");
  Arrow(updDown);
  EXPECT_EQ(Shown(), "64-17-5 confirmed");
  EXPECT_EQ(FormDisplayStructure->Position(), 0);
  Arrow(updUp);
  EXPECT_EQ(Shown(), "67-64-1 confirmed");
  EXPECT_EQ(FormDisplayStructure->EditName->Text(), "Acetone");
  Shot("cas_window_acetone.png");

  gui_test::DblClick(FormDisplayStructure->StructureWindow);
  ASSERT_EQ(opened.size(), 1u);
  const AnsiString query = PercentEncode("\"67-64-1 confirmed\" CAS");
  EXPECT_EQ(opened[0], WebSearchAddress() + Format(WebSearchQuery, query, query));

  // A text failing the check digit leaves the window unchanged.
  MainZarnForm->BrowseCASNumber("67-64-2");
  EXPECT_EQ(Shown(), "67-64-1 confirmed");

  // Closing only hides it; the next lookup shows it with its history.
  FormDisplayStructure->Close();
  gui_test::ProcessEvents();
  EXPECT_NE(FormDisplayStructure, nullptr);
  EXPECT_EQ(Shown(), "");
  Copy("71-43-2");
  EXPECT_EQ(Shown(), "71-43-2 confirmed");
  EXPECT_EQ(FormDisplayStructure->CASList().size(), 4u);
}

}  // namespace
