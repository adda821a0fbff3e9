// The agreement text beside the program, in the started program: shown at start until the user
// accepts it for good; a refusal ends the program before it leaves anything behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/startedprogram.h"
#include "platform/gui/buttons.h"
#include "platform/gui/modal.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/settings.h"
#include "app/tests/scopedvariable.h"
#include "shell/ui/license.h"

namespace {


struct TShownAgreement {
  bool Shown = false;
  AnsiString Title;
  bool TitleVisible = false;
  int32_t TitleHeight = 0, TextTop = 0, TextBottom = 0;
  std::vector<AnsiString> Text;
};

class AgreementTest : public StartedProgramTest {
 protected:
  void SetUp() override {}
  void TearDown() override {
    if (started) StartedProgramTest::TearDown();
    ClearModalHooks();
    SetLibraryLoadObserver(nullptr);
    SetProgramFilesFolder("");
  }
  // Starts the program with the agreement file Lines (none: no file); the window, when it shows,
  // is read and answered with the button of Answer, CheckDisplay ticked when Tick.
  TShownAgreement Start(const std::vector<std::string>* Lines, TModalResult Answer, bool Tick = false,
                        const std::string& Screenshot = "") {
    if (Lines) {
      std::string text;
      for (const std::string& line : *Lines) text += line + "\n";
      program.Write("License.txt", text);
    }
    SetProgramFilesFolder(program.Path());
    TShownAgreement seen;
    gui_test::OnNextModal([&](TForm* Form) {
      auto* license = dynamic_cast<TFormLicense*>(Form);
      ASSERT_NE(license, nullptr) << Form->Caption();
      seen.Shown = true;
      seen.Title = license->LabelTitle->Caption();
      seen.TitleVisible = license->LabelTitle->Visible();
      seen.TitleHeight = license->LabelTitle->Height();
      seen.TextTop = license->MemoText->Top();
      seen.TextBottom = license->MemoText->Top() + license->MemoText->Height();
      for (int32_t i = 0; i < license->MemoText->Lines().Count(); ++i)
        seen.Text.push_back(license->MemoText->Lines().Strings(i));
      license->CheckDisplay->SetChecked(Tick);
      if (!Screenshot.empty()) Shot(Screenshot);
      gui_test::Click(Answer == mrOk ? static_cast<TControl*>(license->BitContinue) : license->BitBtn1);
    });
    StartedProgramTest::SetUp();
    started = true;
    if (!seen.Shown) ClearModalHooks();
    // The program's close request is noted and refused here: a terminated application would
    // cancel the modal windows of the tests that follow.
    closeAsked = false;
    if (MainZarnForm)
      MainZarnForm->OnCloseQuery = [this](TObject*, bool& CanClose) {
        closeAsked = true;
        CanClose = false;
      };
    gui_test::ProcessEvents();
    return seen;
  }
  // The desktop entry of the program's database files.
  std::string DatabaseEntry() const { return data.Path() + "/applications/zarn-zarndata.desktop"; }
  static AnsiString StoredDisplay() {
    TRegIniFile ini("Software\\Norvane\\Vomar");
    return ini.ReadString("LICENSE", "Display", "none");
  }

  ScratchFolder settings, data, program;
  ScopedVariable config{"XDG_CONFIG_HOME", settings.Path()};
  ScopedVariable share{"XDG_DATA_HOME", data.Path()};
  bool started = false;
  bool closeAsked = false;
};

TEST_F(AgreementTest, TheLinesBeforeTheFirstHashLineAreACentredTitleAboveTheText) {
  const std::vector<std::string> lines{"Zarn demonstration licence",
                                       "Laboratory edition",
                                       "2026",
                                       "#",
                                       "You may use this copy for evaluation.",
                                       "",
                                       "# not a separator"};
  const TShownAgreement seen = Start(&lines, mrOk, false, "agreement_title.png");
  ASSERT_TRUE(seen.Shown);
  EXPECT_TRUE(seen.TitleVisible);
  EXPECT_EQ(seen.Title, "Zarn demonstration licence\r\nLaboratory edition\r\n2026\r\n");
  EXPECT_EQ(seen.Text,
            (std::vector<AnsiString>{"You may use this copy for evaluation.", "", "# not a separator"}));
  // The text starts below the title and keeps its bottom edge.
  EXPECT_EQ(seen.TextTop, seen.TitleHeight + 4);
  EXPECT_EQ(seen.TextBottom, 88 + 265);
  ASSERT_NE(MainZarnForm, nullptr);
  EXPECT_FALSE(closeAsked);
  EXPECT_EQ(StoredDisplay(), "none");  // accepted without the tick: asked again next time
  EXPECT_TRUE(std::filesystem::exists(DatabaseEntry()));
}

TEST_F(AgreementTest, WithoutATitleAllLinesAreTextOverTheTitleArea) {
  for (const std::vector<std::string>& lines : {std::vector<std::string>{"# Licence", "Use it well.", "#"},
                                                std::vector<std::string>{"Use it well.", "Thanks."}}) {
    const TShownAgreement seen = Start(&lines, mrOk);
    ASSERT_TRUE(seen.Shown);
    EXPECT_FALSE(seen.TitleVisible);
    EXPECT_EQ(seen.Text, std::vector<AnsiString>(lines.begin(), lines.end()));
    EXPECT_EQ(seen.TextTop, 4);
    EXPECT_EQ(seen.TextBottom, 88 + 265);
    StartedProgramTest::TearDown();
    started = false;
  }
}

TEST_F(AgreementTest, ATitleLineThatWrapsTwiceCountsThreeLinesAndUtf8LettersShow) {
  const std::string word = "Vereinbarung\xC3\xBC";  // ü in UTF-8
  std::string longLine;
  while (longLine.size() < 3 * 433 / 6) longLine += "licence ";
  const std::vector<std::string> lines{word, "#", "Caf\xC3\xA9 na\xC3\xAFve"};
  const TShownAgreement one = Start(&lines, mrOk);
  ASSERT_TRUE(one.Shown);
  EXPECT_EQ(one.Title, "Vereinbarung\xFC\r\n");
  EXPECT_EQ(one.Text, std::vector<AnsiString>{"Caf\xE9 na\xEFve"});
  const int32_t lineHeight = one.TitleHeight - 4;
  EXPECT_GE(lineHeight, 10);  // one line of the label's font
  StartedProgramTest::TearDown();
  started = false;

  // Measured with the label's font, the long line fills between two and three label widths.
  const std::vector<std::string> wrapped{longLine, "#", "Text"};
  const TShownAgreement three = Start(&wrapped, mrOk);
  ASSERT_TRUE(three.Shown);
  EXPECT_EQ(three.TitleHeight - 4, 3 * lineHeight) << longLine.size();
}

TEST_F(AgreementTest, TickingAndAcceptingStoresTheSwitchAndTheNextStartShowsNothing) {
  const std::vector<std::string> lines{"Use it well."};
  ASSERT_TRUE(Start(&lines, mrOk, true).Shown);
  EXPECT_EQ(StoredDisplay(), "0");
  StartedProgramTest::TearDown();
  started = false;
  EXPECT_FALSE(Start(&lines, mrOk).Shown);
  EXPECT_NE(MainZarnForm, nullptr);
}

TEST_F(AgreementTest, WithoutTheFileNoWindowShows) {
  EXPECT_FALSE(Start(nullptr, mrOk).Shown);
  EXPECT_FALSE(closeAsked);
}

TEST_F(AgreementTest, CancellingStoresNothingAndClosesBeforeAnythingIsLeftBehind) {
  const std::vector<std::string> lines{"Use it well."};
  std::filesystem::copy_file(ZARN_DIALOG_PLUGIN, program.Name("tp_formsdialog.so"));
  std::vector<AnsiString> loaded;
  SetLibraryLoadObserver([&](const AnsiString& Name) { loaded.push_back(Name); });
  ASSERT_TRUE(Start(&lines, mrCancel, true).Shown);
  EXPECT_TRUE(closeAsked);  // the program closes
  EXPECT_EQ(StoredDisplay(), "none");
  for (const AnsiString& name : loaded) EXPECT_EQ(name.find("tp_formsdialog"), std::string::npos) << name;
  EXPECT_FALSE(std::filesystem::exists(DatabaseEntry()));
}

}  // namespace
