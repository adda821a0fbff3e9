// The Options dialog as a user drives it: what it shows of the options, what OK takes over and
// saves, and how it refuses a folder or an extension.
#include "shell/ui/optionsdialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/datafolders.h"
#include "core/fielddelimiter.h"
#include "core/programoptions.h"
#include "core/tests/scratchfolder.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/settings.h"
#include "shell/options.h"

using namespace gui_test;

namespace {

// The program options, the field delimiter and the last data folder are global state that outlives
// a test, so SetUp and TearDown both put them back. A test sets the options it needs first, then
// calls Open, changes controls, presses OK or Cancel and looks at the options and at the store.
class OptionsDialogTest : public testing::Test {
 protected:
  // The settings go to a scratch folder that is new for each test, so a value saved by one test
  // cannot be read by the next.
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", FConfig.Path().c_str(), 1);
    ProgramOptions() = TProgramOptions{};
    SetFieldDelimiter("");
    SetLastDataFolder("");
  }
  void TearDown() override {
    // The dialog is destroyed here rather than with the fixture's members, so it is gone before
    // the options it works on are reset.
    FDialog.reset();
    ProcessEvents();
    ProgramOptions() = TProgramOptions{};
    SetFieldDelimiter("");
    SetLastDataFolder("");
    // Confirming with hints switched off raises the pause on the global Application object to
    // 500000; the next test must not inherit that.
    Application->SetHintPause(500);
  }
  // The dialog is shown without a modal loop, so a test can still read its controls and
  // ModalResult after OK or Cancel. The reference holds until the next Open or TearDown.
  TFormZarnOptions& Open() {
    FDialog.reset(CreateForm<TFormZarnOptions>(Application));
    FDialog->Show();
    ProcessEvents();
    return *FDialog;
  }
  // OK pressed; the text of the message box it showed, if any.
  AnsiString PressOK(bool expectMessage) {
    AnsiString message;
    // The answer has to be prepared before the click, because the message box opens while the
    // click is being handled.
    if (expectMessage) AnswerNextMessageBox(mrOk, &message);
    Click(FDialog->BitOK);
    ProcessEvents();
    return message;
  }
  static AnsiString Stored(const char* Section, const char* Name) {
    TRegIniFile ini("Software\\Norvane\\Vomar", KEY_READ);
    return ini.ReadString(Section, Name, "<none>");
  }

  ScratchFolder FConfig;
  ScratchFolder FFolders;
  std::unique_ptr<TFormZarnOptions> FDialog;
};

struct StereoCase {
  const char* Name;
  // As the cases show, -1 is none, 8 is hard and 0 to 7 are "Make" with its ticks added up: 1 is
  // relative, 6 is unspecified atoms together with double bonds, and 7 is all three.
  int32_t Stored;
  int Choice;  // 0 none, 1 make, 2 hard
  bool AtomUnspecified, DoubleBonds, Relative;
};

class OptionsDialogStereoTest : public OptionsDialogTest, public testing::WithParamInterface<StereoCase> {};

TEST_P(OptionsDialogStereoTest, TheStereoChoiceShowsAndComesBack) {
  const StereoCase& c = GetParam();
  ProgramOptions().ImportStereo = c.Stored;
  TFormZarnOptions& d = Open();
  EXPECT_EQ(d.RadioStereoNone->Checked(), c.Choice == 0);
  EXPECT_EQ(d.RadioStereoCompare->Checked(), c.Choice == 1);
  EXPECT_EQ(d.RadioStereoHard->Checked(), c.Choice == 2);
  EXPECT_EQ(d.CheckAtomUnspecified->Checked(), c.AtomUnspecified);
  EXPECT_EQ(d.CheckDoubleBonds->Checked(), c.DoubleBonds);
  EXPECT_EQ(d.CheckStereorelative->Checked(), c.Relative);
  // The three check boxes and the label belong to "Make".
  for (TControl* control : std::initializer_list<TControl*>{d.CheckAtomUnspecified, d.LabelAtomUnspecified,
                                                            d.CheckDoubleBonds, d.CheckStereorelative})
    EXPECT_EQ(control->Enabled(), c.Choice == 1);
  // A value no case uses replaces the option while the dialog is open, so the checks after OK pass
  // only if the choice was rebuilt from the controls.
  ProgramOptions().ImportStereo = 12345;
  PressOK(false);
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_EQ(ProgramOptions().ImportStereo, c.Stored);
  EXPECT_EQ(Stored("COMMON_OPTIONS", "ImportStereo"), std::to_string(c.Stored));
}

// 0 and -1 both show no ticks and differ only in the radio button: 0 still selects "Make".
INSTANTIATE_TEST_SUITE_P(
    Values, OptionsDialogStereoTest,
    testing::Values(StereoCase{"None", -1, 0, false, false, false},
                    StereoCase{"KnownAgainstUnknownAndDoubleBonds", 6, 1, true, true, false},
                    StereoCase{"Relative", 1, 1, false, false, true},
                    StereoCase{"AllThree", 7, 1, true, true, true},
                    StereoCase{"MakeWithoutTicks", 0, 1, false, false, false},
                    StereoCase{"Hard", 8, 2, false, false, false}),
    [](const testing::TestParamInfo<StereoCase>& param) { return std::string(param.param.Name); });

TEST_F(OptionsDialogTest, ChoosingOverwriteAllStoresTwo) {
  TFormZarnOptions& d = Open();
  EXPECT_EQ(d.RadioImport->ItemIndex(), 3);  // the default: ask the user
  // The buttons count from 0 and the option from 1, so button 1 is stored as 2.
  Click(d.RadioImport->Buttons(1));
  EXPECT_EQ(d.RadioImport->Hint(), "Select to replace all duplicated structures with imported ones");
  PressOK(false);
  EXPECT_EQ(ProgramOptions().ImportDouplicated, 2);
  EXPECT_EQ(Stored("COMMON_OPTIONS", "ImportDouplicated"), "2");
}

// The folders come before the extensions: an illegal SD extension is refused on the extensions
// page after the folders of the same confirmation have taken effect, and nothing is saved.
TEST_F(OptionsDialogTest, AnIllegalExtensionIsRefusedAfterTheFoldersTookEffect) {
  TFormZarnOptions& d = Open();
  const AnsiString bases = FFolders.Path() + "/";
  // The blanks around the folder are expected to be dropped, while its closing slash stays.
  d.EditDatabaseDirectory->SetText("  " + bases + "  ");
  d.EditDataDirectory->SetText(FFolders.Path());
  d.EditSDF->SetText("*");
  d.EditList->SetText("set");
  EXPECT_EQ(PressOK(true), "Illegal directory");
  // A refusal leaves the dialog unconfirmed and brings the user to the field at fault: its page is
  // in front and it has the focus.
  EXPECT_EQ(d.ModalResult(), mrNone);
  EXPECT_EQ(d.PageControl1->ActivePage(), d.TabExtensions);
  EXPECT_EQ(d.ActiveControl(), d.EditSDF);
  EXPECT_EQ(ProgramOptions().DatabaseDirectory, bases);
  // Accepting the folders also moves the places derived from them: the current database folder and
  // the last data folder.
  EXPECT_EQ(ProgramOptions().CurrentDatabaseFolder, bases);
  EXPECT_EQ(ProgramOptions().DataDirectory, FFolders.Path());
  EXPECT_EQ(LastDataFolder(), FFolders.Path());
  EXPECT_EQ(ProgramOptions().ListExtension, "set");  // checked before the SD extension
  EXPECT_EQ(ProgramOptions().SDFExtension, "sdf");
  EXPECT_EQ(Stored("COMMON_OPTIONS", "DatabaseDirectory"), "<none>");
}

// The database folder is checked first and stays accepted when the data folder fails. The
// extensions are not reached, so "zdb" is not taken over.
TEST_F(OptionsDialogTest, AMissingFolderIsRefusedOnTheFoldersPage) {
  TFormZarnOptions& d = Open();
  d.EditDatabaseDirectory->SetText(FFolders.Path());
  d.EditDataDirectory->SetText(FFolders.Path() + "/missing");
  d.EditDatabase->SetText("zdb");
  EXPECT_EQ(PressOK(true), "Illegal directory");
  EXPECT_EQ(d.PageControl1->ActivePage(), d.TabDirectories);
  EXPECT_EQ(d.ActiveControl(), d.EditDataDirectory);
  EXPECT_EQ(ProgramOptions().DatabaseDirectory, FFolders.Path());
  EXPECT_EQ(ProgramOptions().DataDirectory, "");
  EXPECT_EQ(ProgramOptions().DBExtension, "zov");
}

// Empty folders are allowed (the file dialogs then start in the current folder); the remaining
// pages are taken over as shown and saved.
TEST_F(OptionsDialogTest, OKTakesOverEveryPageAndSaves) {
  // Set before Open, since the dialog fills its controls from the options when it opens.
  ProgramOptions().DatabaseDirectory = FFolders.Path();
  TFormZarnOptions& d = Open();
  EXPECT_EQ(d.PageControl1->ActivePage(), d.TabMiscellaneous);
  EXPECT_EQ(d.rxSlider1->Value(), 2);
  EXPECT_EQ(d.EditDatabaseDirectory->Text(), FFolders.Path());
  EXPECT_EQ(d.EditViewTable->Text(), "vtb");
  d.EditDatabaseDirectory->SetText("");
  d.rxSlider1->SetValue(3);
  d.CheckHints->SetChecked(false);
  d.CheckDisplayHintWindow->SetChecked(false);
  d.CheckGroups->SetChecked(true);
  d.EditItemsDelimiter->SetText(",");
  d.EditPrintForm->SetText("tpl");
  PressOK(false);
  EXPECT_EQ(d.ModalResult(), mrOk);
  const TProgramOptions& o = ProgramOptions();
  EXPECT_EQ(o.DatabaseDirectory, "");
  EXPECT_EQ(o.CurrentDatabaseFolder, "");
  EXPECT_EQ(o.CustomThreadPriority, 3);
  EXPECT_FALSE(o.ShowHints);
  // Switched-off hints show up as a very long pause, a thousand times the 500 that TearDown
  // restores.
  EXPECT_EQ(Application->HintPause(), 500000);
  EXPECT_FALSE(o.ShowGridHint);
  EXPECT_TRUE(o.createGroups);
  // The delimiter is kept apart from TProgramOptions, which is why the fixture resets it
  // separately.
  EXPECT_EQ(FieldDelimiter(), ",");
  EXPECT_EQ(o.PrintFormExtension, "tpl");
  EXPECT_EQ(Stored("COMMON_OPTIONS", "DatabaseDirectory"), "");
  EXPECT_EQ(Stored("COMMON_OPTIONS", "CustomThreadPriority"), "3");
  EXPECT_EQ(Stored("DEFAULT_EXTENSIONS", "PrintFormExtension"), "tpl");
}

// Every control lies inside its page or group; each page can be looked at (ZARN_SCREENSHOTS names
// a folder for the pictures).
void ExpectInside(TWinControl* parent) {
  for (int32_t i = 0; i < parent->ControlCount(); i++) {
    TControl* c = parent->Controls(i);
    const TRect r = c->BoundsRect();
    // Bounds are relative to the parent's client area, and touching the edge is allowed: in the
    // dialog's width of 589, a control from 489 to 589 passes.
    EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= parent->ClientWidth() && r.Bottom <= parent->ClientHeight())
        << c->Caption() << " on " << parent->Caption() << ": " << r.Left << "," << r.Top << "-" << r.Right << ","
        << r.Bottom;
    // Each level is measured against its own parent, so a control inside a group is compared with
    // the group and not with the page.
    if (auto* inner = dynamic_cast<TWinControl*>(c)) ExpectInside(inner);
  }
}

TEST_F(OptionsDialogTest, EveryPageHoldsItsControls) {
  TFormZarnOptions& d = Open();
  EXPECT_EQ(d.Caption(), "Options");
  EXPECT_EQ(d.ClientWidth(), 589);
  EXPECT_EQ(d.ClientHeight(), 288);
  ExpectInside(&d);
  // Without the variable the pages are still activated one by one, but no pictures are written.
  const char* folder = std::getenv("ZARN_SCREENSHOTS");
  for (int32_t i = 0; i < d.PageControl1->ControlCount(); i++) {
    auto* page = dynamic_cast<TTabSheet*>(d.PageControl1->Controls(i));
    ASSERT_NE(page, nullptr);
    d.PageControl1->SetActivePage(page);
    // The page change has to be processed before the grab, or the picture could show the previous
    // page.
    ProcessEvents();
    if (folder) GrabToPng(&d, std::string(folder) + "/options" + std::to_string(i + 1) + ".png");
  }
}

// Edits live in the controls until OK, so Cancel must leave both the options in memory and the
// stored settings as they were.
TEST_F(OptionsDialogTest, CancelChangesNothing) {
  TFormZarnOptions& d = Open();
  d.EditDatabase->SetText("zdb");
  d.CheckHints->SetChecked(false);
  Click(d.BitCancel);
  EXPECT_EQ(d.ModalResult(), mrCancel);
  EXPECT_EQ(ProgramOptions().DBExtension, "zov");
  EXPECT_TRUE(ProgramOptions().ShowHints);
  EXPECT_EQ(Stored("DEFAULT_EXTENSIONS", "DBExtension"), "<none>");
}

}  // namespace
