// The options dialog driven as a user drives it: which pages and buttons it offers, the lights
// that tell a changed page and put it back, Apply and Cancel on the window's molecule, the unit
// switch of the interline distances, the colour grids, its help, and the stored options.
#include "editor/ui/edoption.h"

#include <QImage>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "editor/ui/runlabel.h"
#include "editor/ui/strdisplay.h"
#include "editor/ui/tests/uitest.h"
#include "platform/gui/helpservice.h"
#include "platform/rtl/files.h"
#include "platform/rtl/settings.h"

using namespace gui_test;

namespace {

// Gives each test a structure window on a shown form, and a way to script what the user does in
// the options dialog opened for it.
class OptionsDialogTest : public StructureWindowTest {
 protected:
  // The base set-up comes first because MakeWindow and the form depend on it.
  void SetUp() override {
    StructureWindowTest::SetUp();
    window = MakeWindow(10, 10, 300, 250);
    form->Show();
  }
  // The stopped state of the running labels is shared by the whole program, and some tests turn it
  // on; it is reset so that it does not reach the next test.
  void TearDown() override {
    SetRunningStringStopped(false);
    StructureWindowTest::TearDown();
  }
  // With a structure in the window, the dialog offers its Metafile page and can enable Apply; an
  // empty window gets neither.
  void ShowCaffeine() {
    auto caffeine = Caffeine();
    window->ReadMolecule(caffeine.get());
    ProcessEvents();
  }
  // Opens the dialog for the window, lets the user work in it and returns what ChangeOptions gave.
  bool Options(const std::function<void(TEOptions&)>& User) {
    // The user's work is queued before the dialog opens, because ChangeOptions returns only after
    // the dialog has closed.
    OnNextModal([&](TForm* f) {
      auto* d = dynamic_cast<TEOptions*>(f);
      ASSERT_NE(d, nullptr);
      User(*d);
      // A dialog the user left open is cancelled.
      if (d->ModalResult() == mrNone) Click(d->ButtonCancel);
    });
    return window->ChangeOptions("");
  }
  // Clicks the cell of a grid that shows the colour.
  static void ChooseColor(TColorGrid* Grid, TColor Color) {
    // Clicks the middle of the cell instead of setting the colour, so that the dialog reacts as it
    // does to a user and its light changes. The failure at the end is reached only if no cell has
    // exactly this colour.
    for (int32_t i = 0; i < TColorGrid::ColorCount; i++) {
      if (ColorGridColor(i) != Color) continue;
      const TRect r = Grid->CellRect(i);
      Click(Grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
      return;
    }
    FAIL() << "no such colour in the grid";
  }
  TProbeStructureWindow* window = nullptr;
};

TEST_F(OptionsDialogTest, AnEmptyStructureHasNoMetafilePageAndNoApply) {
  Options([](TEOptions& d) {
    EXPECT_FALSE(d.TabMetafile->TabVisible());
    EXPECT_TRUE(d.TabFont->TabVisible());
    EXPECT_FALSE(d.TabSearch->TabVisible());  // the window connects none of the search options
    EXPECT_FALSE(d.ButtonApply->Enabled());
    EXPECT_FALSE(d.CheckFlip->Visible());
    EXPECT_FALSE(d.SpinCompass->Visible());
    EXPECT_TRUE(d.SpinBondRatio->Visible());
  });
}

TEST_F(OptionsDialogTest, ApplyIsOfferedOnlyOnTheFontColorsAndViewPages) {
  ShowCaffeine();
  Options([](TEOptions& d) {
    EXPECT_TRUE(d.TabMetafile->TabVisible());
    std::vector<std::pair<AnsiString, bool>> seen;
    // Five steps visit the five visible pages once each, starting at the font page. Caption and
    // button state are read before moving on; the hidden search page does not turn up in the list.
    for (int i = 0; i < 5; i++) {
      seen.emplace_back(d.MainPage->ActivePage()->Caption(), d.ButtonApply->Enabled());
      d.MainPage->SelectNextPage(true);
    }
    const std::vector<std::pair<AnsiString, bool>> expected = {
        {"&Font", true}, {"&Colors", true}, {"&View", true}, {"&Edit", false}, {"&Metafile", false}};
    EXPECT_EQ(seen, expected);
  });
}

TEST_F(OptionsDialogTest, AChangeTurnsTheLightRedAndItsClickPutsThePageBack) {
  ShowCaffeine();
  // Read before the dialog opens, as the value the light must bring back.
  const TColor label = window->Mol().FReferenceColor[rcAuxiliary];
  Options([&](TEOptions& d) {
    for (TGraphicLight* l : {d.LightFont, d.LightColors, d.LightView, d.LightEdit, d.LightMetafile})
      EXPECT_EQ(l->ActiveLight(), alGray);
    d.MainPage->SetActivePage(d.TabColors);
    ProcessEvents();
    ChooseColor(d.ColorLabel, clLime);
    EXPECT_EQ(d.ColorLabel->ForegroundColor(), clLime);
    EXPECT_EQ(d.LightColors->ActiveLight(), alRed);
    // Each page has its own light, so a change of colour leaves the view page's light gray.
    EXPECT_EQ(d.LightView->ActiveLight(), alGray);
    Click(d.LightColors);
    EXPECT_EQ(d.LightColors->ActiveLight(), alYellow);
    // The molecule's colour need not be one of the grid's, so the expected cell is the nearest
    // one.
    EXPECT_EQ(d.ColorLabel->ForegroundIndex(), NearestColorGridIndex(label));
    // A yellow light does nothing.
    ChooseColor(d.ColorLabel, clLime);
    // Choosing lime again is a change, so the light is set to yellow by hand. If the click still
    // restored the page, the lime would be lost.
    d.LightColors->SetActiveLight(alYellow);
    Click(d.LightColors);
    EXPECT_EQ(d.ColorLabel->ForegroundColor(), clLime);

    d.MainPage->SetActivePage(d.TabView);
    ProcessEvents();
    d.HydrogenCombo->SetItemIndex(2);
    // Called explicitly after the index is set, to run the handler that a user's pick would run.
    d.HydrogenCombo->Change();
    EXPECT_EQ(d.LightView->ActiveLight(), alRed);
    Click(d.LightView);
    EXPECT_EQ(d.HydrogenCombo->ItemIndex(), HydrogenShowIndex(window->Mol().FIOPT1));
  });
}

TEST_F(OptionsDialogTest, CancelAfterApplyRestoresTheValuesFromBeforeTheDialog) {
  ShowCaffeine();
  TEditedMolecule& m = window->Mol();
  // These are copies taken before the dialog opens, since Apply and the distance control change
  // the molecule while it is still open.
  const std::vector<TColor> colours(m.FReferenceColor, m.FReferenceColor + 6);
  const TOption1Flags hydrogens = m.FIOPT1;
  const LOGFONT font = m.StructureLogFont();
  const float cyclic = m.FCenterRatio;
  const bool result = Options([&](TEOptions& d) {
    d.MainPage->SetActivePage(d.TabColors);
    ChooseColor(d.ColorForeground, clRed);
    d.MainPage->SetActivePage(d.TabView);
    d.HydrogenCombo->SetItemIndex(HydrogenShowIndex(hs_Off));
    Click(d.ButtonApply);
    EXPECT_EQ(m.FReferenceColor[rcAtomsBonds], clRed);
    EXPECT_EQ(m.FIOPT1, hs_Off);
    // This second colour is never applied, so Cancel has an applied change, a pending one and an
    // immediate one to deal with.
    ChooseColor(d.ColorForeground, clBlue);
    d.MainPage->SetActivePage(d.TabMetafile);
    d.SpinCyclic->SetValue(d.SpinCyclic->Value() + 3);
    // The distance reaches the molecule at once, without Apply; Cancel has to undo that too.
    EXPECT_NE(m.FCenterRatio, cyclic);
    Click(d.ButtonCancel);
  });
  // The result is false even though Apply was used: Cancel puts back the state from before the
  // dialog, not the one last applied.
  EXPECT_FALSE(result);
  EXPECT_EQ(std::vector<TColor>(m.FReferenceColor, m.FReferenceColor + 6), colours);
  EXPECT_EQ(m.FIOPT1, hydrogens);
  EXPECT_EQ(m.FCenterRatio, cyclic);
  EXPECT_EQ(m.StructureLogFont().lfHeight, font.lfHeight);
  EXPECT_STREQ(reinterpret_cast<const char*>(m.StructureLogFont().lfFaceName),
               reinterpret_cast<const char*>(font.lfFaceName));
}

TEST_F(OptionsDialogTest, TheWindowRepaintsWithTheNewColoursOnApply) {
  ShowCaffeine();
  // Measures the part of the window that is pure yellow. A share instead of a pixel count keeps
  // the limits independent of the window's size, and the conversion to RGB32 gives pixels that can
  // be compared with qRgb exactly.
  auto yellowShare = [&] {
    ProcessEvents();
    const QImage shot = Grab(window).convertToFormat(QImage::Format_RGB32);
    int yellow = 0;
    for (int y = 0; y < shot.height(); y++)
      for (int x = 0; x < shot.width(); x++) yellow += shot.pixel(x, y) == qRgb(255, 255, 0);
    return static_cast<double>(yellow) / (shot.width() * shot.height());
  };
  EXPECT_LT(yellowShare(), 0.01);
  Options([&](TEOptions& d) {
    d.MainPage->SetActivePage(d.TabColors);
    ChooseColor(d.ColorBackground, clYellow);
    Click(d.ButtonApply);
    // The background fills most of the window, but bonds and letters cover some of it, so more
    // than half is asked for and not all. It is measured with the dialog still open, to show that
    // Apply alone repaints.
    EXPECT_GT(yellowShare(), 0.5);
    Click(d.ButtonOK);
  });
  EXPECT_EQ(window->ColorBack(), clYellow);
}

// Three atoms in a row, bonds of equal length: the drawing is two bonds wide, so a per cent of
// the bond length is half a hundredth of the drawing.
TEST_F(OptionsDialogTest, TheCyclicDistanceSurvivesASwitchToPerCentsAndBack) {
  auto chain = Make({{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, 2, 0}}, {{1, 2}, {2, 3}});
  window->ReadMolecule(chain.get());
  ProcessEvents();
  TEditedMolecule& m = window->Mol();
  Options([&](TEOptions& d) {
    d.MainPage->SetActivePage(d.TabMetafile);
    ProcessEvents();
    Click(d.RadioCyclic->Buttons(0));
    d.SpinCyclic->SetValue(0.02);
    // The sign tells the units apart: a share of the drawing is stored negative, a percentage of
    // the bond length positive.
    EXPECT_FLOAT_EQ(m.FCenterRatio, -0.02f);
    EXPECT_EQ(d.LightMetafile->ActiveLight(), alRed);
    Click(d.RadioCyclic->Buttons(1));
    EXPECT_EQ(d.SpinCyclic->Decimal(), 0);
    EXPECT_DOUBLE_EQ(d.SpinCyclic->MaxValue(), 50);
    // 0.02 of a drawing two bonds wide is 0.04 of a bond, hence 4 per cent.
    EXPECT_DOUBLE_EQ(d.SpinCyclic->Value(), 4);
    EXPECT_FLOAT_EQ(m.FCenterRatio, 4);
    Click(d.RadioCyclic->Buttons(0));
    EXPECT_EQ(d.SpinCyclic->Decimal(), 3);
    // Back again, 4 per cent of a bond is 0.04 / 2 = 0.02 of the drawing. The tolerance is half a
    // step of the three decimals shown.
    EXPECT_NEAR(d.SpinCyclic->Value(), 0.02, 0.0005);
    EXPECT_NEAR(m.FCenterRatio, -0.02f, 0.0005);
    ASSERT_NE(d.Preview(), nullptr);
    EXPECT_FALSE(d.Preview()->Empty());
    Click(d.LightMetafile);
    EXPECT_EQ(d.LightMetafile->ActiveLight(), alYellow);
    // The click brings back the unit along with the number: 20 is positive, so the percentage
    // button is selected again.
    EXPECT_FLOAT_EQ(m.FCenterRatio, 20);  // the molecule's own value again
    EXPECT_EQ(d.RadioCyclic->ItemIndex(), 1);
  });
}

// Index is the grid cell expected for the colour, both as foreground and as background.
struct NearestCase {
  const char* Name;
  TColor Color;
  int32_t Index;
};

class NearestGridColor : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestGridColor, IsChosenAsForeground) {
  TSelectedColorGrid grid(nullptr);
  grid.SetFColor(GetParam().Color);
  EXPECT_EQ(grid.ForegroundIndex(), GetParam().Index);
  grid.SetBColor(GetParam().Color);
  EXPECT_EQ(grid.BackgroundIndex(), GetParam().Index);
}

// Colours hold red in the lowest byte, so 0x000040 is a dark red, 64 away from black and 64 from
// maroon; black, index 0, wins. 0xA0A0A0 lies 32 per channel from both silver and grey, and index
// 7 is expected. The system colour has to be resolved to a real one before it is compared, and the
// case expects that to be nearest to white.
INSTANTIATE_TEST_SUITE_P(OptionsDialog, NearestGridColor,
                         testing::Values(NearestCase{"ExactRed", clRed, 9},
                                         NearestCase{"DarkRedTiesBlackAndMaroon", 0x000040, 0},
                                         NearestCase{"MidGreyTiesSilverAndGrey", 0xA0A0A0, 7},
                                         NearestCase{"NearlyWhite", 0xF0F0F0, 15},
                                         NearestCase{"SystemWindowColour", clWindow, 15}),
                         [](const testing::TestParamInfo<NearestCase>& tc) {
                           return std::string(tc.param.Name);
                         });

TEST_F(OptionsDialogTest, HelpAsksForTheEditorsHelpFileAtTheDialogsContext) {
  std::vector<THelpRequest> requests;
  SetHelpRequestObserver([&](const THelpRequest& r) { requests.push_back(r); });
  Options([](TEOptions& d) {
    // The answer is queued before the click, because the help button raises a message box that
    // waits for one.
    AnswerNextMessageBox(mrOk);
    Click(d.ButtonHelp);
  });
  // The observer refers to the local vector, so it is removed before the test ends.
  SetHelpRequestObserver({});
  ASSERT_EQ(requests.size(), 1u);
  // Only the file name is compared, so the folder does not matter.
  EXPECT_EQ(ExtractFileName(requests[0].HelpFile), "str.hlp");
  EXPECT_EQ(requests[0].Command, HELP_CONTEXT);
  EXPECT_EQ(requests[0].Data, 31u);
}

// --- The stored options ---

class StoredOptionsTest : public OptionsDialogTest {
 protected:
  // Empties the stored section, so that values left by an earlier test cannot be read and a value
  // a test does not store is really missing.
  void SetUp() override {
    OptionsDialogTest::SetUp();
    TRegIniFile(StructureDisplayKey()).EraseSection(StrDisplaySection);
  }
  // Writes one value as text into the section that readRegistryOptions reads.
  static void Store(const AnsiString& Name, const AnsiString& Value) {
    TRegIniFile(StructureDisplayKey()).WriteString(StrDisplaySection, Name, Value);
  }
};

TEST_F(StoredOptionsTest, AHydrogenDisplayOutOfRangeLeavesItAsItWas) {
  // The start value differs from what index 1 gives, so keeping it and reading a new one can be
  // told apart.
  window->SetShowHydrogen(hs_Hetero);
  Store("HydrogenShow", "5");
  window->readRegistryOptions();
  EXPECT_EQ(window->ShowHydrogen(), hs_Hetero);
  Store("HydrogenShow", "1");
  window->readRegistryOptions();
  EXPECT_EQ(window->ShowHydrogen(), hs_Off);
}

TEST_F(StoredOptionsTest, StereoDisplayIndexesAndStereoBondsAlwaysShown) {
  const std::pair<const char*, TOption3Flags> cases[] = {{"0", st_Color}, {"1", st_Symbol}, {"2", st_Off}};
  for (const auto& [stored, expected] : cases) {
    // Both settings start opposite to the expected result, so a pass shows that reading changed
    // them. Stereo bonds come on even though 0 is stored for them.
    window->SetShowStereoBond(false);
    window->SetStereoNotes(expected == st_Color ? st_Off : st_Color);
    Store("StereoDisplay", stored);
    Store("StereoBond", "0");
    window->readRegistryOptions();
    EXPECT_EQ(window->StereoNotes(), expected) << "stored " << stored;
    EXPECT_TRUE(window->ShowStereoBond()) << "stored " << stored;
  }
}

TEST_F(StoredOptionsTest, MissingValuesKeepTheWindowsOwnAndColoursAreRead) {
  window->SetColorLabels(clTeal);
  window->SetShowNumbers(true);
  window->SetLineSpacing(ls_Large);
  Store("ForeColor", "255");
  Store("RunLabel", "1");
  window->readRegistryOptions();
  // 255 is 0x0000FF, and red is the lowest byte of a colour.
  EXPECT_EQ(window->ColorForeground(), clRed);
  EXPECT_EQ(window->ColorLabels(), clTeal);
  EXPECT_TRUE(window->ShowNumbers());
  EXPECT_EQ(window->LineSpacing(), ls_Large);
  // This option goes to the shared state of the running labels, not to the window.
  EXPECT_TRUE(RunningStringStopped());
}

TEST_F(StoredOptionsTest, OkStoresTheDisplayOptionsAsTextInTheirOrder) {
  ShowCaffeine();
  EXPECT_TRUE(Options([&](TEOptions& d) {
    d.MainPage->SetActivePage(d.TabColors);
    ChooseColor(d.ColorRE, clFuchsia);
    d.MainPage->SetActivePage(d.TabView);
    d.StereoCombo->SetItemIndex(1);
    d.DoubleCombo->SetItemIndex(2);
    d.CheckAtomNumber->SetChecked(true);
    d.CheckRunLabel->SetChecked(true);
    Click(d.ButtonOK);
  }));
  EXPECT_TRUE(RunningStringStopped());
  EXPECT_EQ(window->StereoNotes(), st_Symbol);
  // The file is read as plain text, because reading it through the settings class would show
  // neither the order of the values nor that they are stored as text.
  std::ifstream in(SettingsFileName());
  std::stringstream text;
  text << in.rdbuf();
  const std::string file = text.str();
  const size_t section = file.find("StrDisplay");
  ASSERT_NE(section, std::string::npos) << file;
  const std::pair<const char*, std::string> expected[] = {
      {"RunLabel", "1"},
      {"ForeColor", std::to_string(window->ColorForeground())},
      {"BackColor", std::to_string(window->ColorBack())},
      {"LabelColor", std::to_string(window->ColorLabels())},
      {"REColor", std::to_string(clFuchsia)},
      {"SZColor", std::to_string(window->Color_S_Z())},
      {"EitherColor", std::to_string(window->ColorUndefined())},
      {"HydrogenShow", std::to_string(HydrogenShowIndex(window->ShowHydrogen()))},
      {"StereoDisplay", "1"},
      {"DoubleBondDistance", "2"},
      {"StereoBond", window->ShowStereoBond() ? "1" : "0"},
      {"FontScale", window->AutoFontScale() ? "1" : "0"},
      {"AtomNumber", "1"}};
  // Each search starts where the previous name was found, so a name that is present but stands
  // earlier in the file fails as well. The search begins at the section, which keeps out equal
  // names before it.
  size_t at = section;
  for (const auto& [name, value] : expected) {
    const size_t found = file.find(std::string("\"") + name + "\"", at);
    ASSERT_NE(found, std::string::npos) << name << " missing or out of order in\n" << file;
    const size_t eol = file.find('\n', found);
    // The search for the value is limited to the name's own line, since a short value such as 1
    // also occurs on other lines.
    EXPECT_NE(file.substr(found, eol - found).find("\"" + value + "\""), std::string::npos)
        << name << " is not the text " << value << ": " << file.substr(found, eol - found);
    at = found;
  }
  // Read back by another window.
  auto* other = MakeWindow(320, 10, 100, 100);
  other->readRegistryOptions();
  EXPECT_EQ(other->Color_R_E(), clFuchsia);
  // The third entry of the list, index 2, was stored as 2 and is read back as the large spacing.
  EXPECT_EQ(other->LineSpacing(), ls_Large);
  EXPECT_TRUE(other->ShowNumbers());
}

}  // namespace
