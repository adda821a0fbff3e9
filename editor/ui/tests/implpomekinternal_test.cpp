// The structure editor window: what a new one shows, the layout rules, the record field, the page
// glyphs, the hints switch and the formula label. Screenshots of every page go to the temp folder
// (or ZARN_SCREENSHOT_DIR) to look at.
#include "editor/ui/implpomekinternal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "editor/glyphtable.h"
#include "editor/tests/toolfilebytes.h"
#include "editor/ui/runlabel.h"
#include "editor/ui/sbsetup.h"
#include "editor/ui/shortspeedbutton.h"
#include "editor/ui/structed.h"
#include "editor/ui/tests/uitest.h"
#include "molecule/tests/molbuilder.h"
#include "platform/graphics/fonts.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/sysutils.h"

using namespace gui_test;

namespace {

// Flattens a label's text into one vector, entry by entry and in order, so that a test compares
// the whole label in one step. Empty entries are kept, so the expected lists must name them too.
std::vector<AnsiString> Lines(const TRLabel* label) {
  std::vector<AnsiString> lines;
  for (int i = 0; i < label->RText()->Count(); i++) lines.push_back(label->RText()->Strings(i));
  return lines;
}

class EditorFormTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a window of its own, since the tests change the selection, the layout and the
    // molecule. The events are run once so that showing is finished before a test looks at the
    // controls.
    form = new TStructureEditorForm(Application);
    form->Show();
    ProcessEvents();
  }
  void TearDown() override { delete form; }
  // What a click on a tab does: the page changes, then the change handler runs.
  void SelectPage(int page) {
    // The page is changed first because the handler is called by hand right after it and has to
    // find the new page active.
    form->ChemistryPage->SetActivePageIndex(page);
    form->ChemistryPageChange(form->ChemistryPage);
  }
  TStructureEditorForm* form = nullptr;
};

TEST_F(EditorFormTest, NewEditorHasCarbonArmedTheTabbedToolbarAndAnEmptyCanvas) {
  // The label holds the caption and the value as separate entries. Command 614 with transfer
  // number 6, carbon's atomic number, is the armed state behind this text.
  EXPECT_EQ(Lines(form->RLCommand), (std::vector<AnsiString>{"Atom: ", "C"}));
  EXPECT_EQ(form->Selection().CommandNo, 614);
  EXPECT_EQ(form->Selection().TransferNumber, 6);
  EXPECT_TRUE(form->ChemistryPage->Visible());
  EXPECT_FALSE(form->PanelMenuButtons->Visible());
  EXPECT_TRUE(form->PanelStatusBar->Visible());
  EXPECT_FALSE(form->PanelMultidata->Visible());
  EXPECT_EQ(form->StructureWindow1->Molecule()->FAtom->NAtoms(), 0u);
  // With no atoms the captions stay and the formula and weight entries are empty;
  // FormulaLabelOfEthanol shows the same label filled in.
  EXPECT_EQ(
      Lines(form->RLInfo),
      (std::vector<AnsiString>{"Brutto-formula: ", "", "     Molecular weight: ", "", "     Composition:"}));
  // The count covers the query page as well, although its tab is hidden in a new editor.
  EXPECT_EQ(form->ChemistryPage->PageCount(), 17);
  EXPECT_FALSE(form->Pages[pgQuery]->TabVisible());
  // Every command of the pages has a button; the glossary's stays hidden with its menu item.
  EXPECT_FALSE(dynamic_cast<TControl*>(form->FindComponent("GlossaryTemplates"))->Visible());
  EXPECT_FALSE(dynamic_cast<TMenuItem*>(form->FindComponent("Glossary1"))->Visible());
  // The test program's folder holds neither the glossary library nor "POMEK.TPL".
  EXPECT_EQ(form->GlossaryDisplay(), nullptr);
  EXPECT_EQ(form->TemplateName(), "");
  EXPECT_FALSE(form->GroupSearch->Visible());
  EXPECT_EQ(form->RadioFragment->Parent(), form->GroupSearch);
  // A command whose button name is the empty string has no button to look for and is skipped.
  for (const TEditorCommand& c : EditorCommands())
    if (*c.Button) {
      EXPECT_NE(form->FindComponent(c.Button), nullptr) << c.Button;
    }
}

// One row of the layout table: Type and Active are what the test sets, the flags after them are
// what it expects to see. Name becomes the last part of the test's name.
struct LayoutCase {
  const char* Name;
  TxEditType Type;
  bool Active;
  bool Tools;  // pages, status bar, edit panel and speed bar shown
  bool QueryTab;
  bool OwnPopup;
};

class EditorLayoutTest : public EditorFormTest, public testing::WithParamInterface<LayoutCase> {};

// The rows show that the tools need both an editing type and an active window, while the query tab
// follows the type alone. An inactive query editor therefore hides its tools but still has
// TabVisible set on its query page.
TEST_P(EditorLayoutTest, ShowsTheToolsTheEditTypeAndActivityCallFor) {
  const LayoutCase& c = GetParam();
  form->SetEditType(c.Type);
  form->SetActiveState(c.Active);
  EXPECT_EQ(form->ChemistryPage->Visible(), c.Tools);
  // Hidden in each row, because no row presses the Change Menu button that swaps the pages for
  // this panel.
  EXPECT_FALSE(form->PanelMenuButtons->Visible());
  EXPECT_EQ(form->PanelStatusBar->Visible(), c.Tools);
  EXPECT_EQ(form->PanelEdit->Visible(), c.Tools);
  EXPECT_EQ(form->SpeedBar->Visible(), c.Tools);
  EXPECT_EQ(form->PanelSpeedBar->Visible(), c.Tools);
  EXPECT_EQ(form->StructureWindow1->NotificationEnable(), c.Tools);
  EXPECT_EQ(form->Pages[pgQuery]->TabVisible(), c.QueryTab);
  EXPECT_EQ(form->StructureWindow1->ShowPopupMenu(), c.OwnPopup);
}

// The viewer row is active and still expects no tools, so activity alone must not bring them up.
// The lambda names the cases; GoogleTest accepts just letters, digits and underscores there, and
// the names must differ from each other.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorLayoutTest,
    testing::Values(LayoutCase{"Viewer", etNone, true, false, false, true},
                    LayoutCase{"Structure", etInplaceStructure, true, true, false, false},
                    LayoutCase{"Query", etInplaceQuery, true, true, true, false},
                    LayoutCase{"InactiveStructure", etInplaceStructure, false, false, false, false},
                    LayoutCase{"InactiveQuery", etInplaceQuery, false, false, true, false}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.Name); });

TEST_F(EditorFormTest, ChangeMenuSwapsThePagesForTheMenuButtonsAndBack) {
  Click(form->SpeedChangeMenu);
  EXPECT_TRUE(form->SpeedChangeMenu->Down());
  EXPECT_FALSE(form->ChemistryPage->Visible());
  EXPECT_TRUE(form->PanelMenuButtons->Visible());
  // UpdateLayout works out the visible panels again. If it ignored the pressed button, the tabbed
  // pages would return here without a second click.
  form->UpdateLayout();  // the layout keeps the choice
  EXPECT_TRUE(form->PanelMenuButtons->Visible());
  EXPECT_TRUE(form->PanelStatusBar->Visible());
  Click(form->SpeedChangeMenu);
  EXPECT_FALSE(form->SpeedChangeMenu->Down());
  EXPECT_TRUE(form->ChemistryPage->Visible());
  EXPECT_FALSE(form->PanelMenuButtons->Visible());
}

TEST_F(EditorFormTest, RecordNavigationShowsForMoreThanOneRecordOrWhenNewIsWanted) {
  int changes = 0;
  // Counts the record changes that the form reports, so that the test can tell a change made by
  // code from one made in the field.
  form->OnRecordChange = [&](TObject*, int32_t, bool&) { changes++; };
  // The first argument is the number of records, the second the current one. With 1 and 1 there is
  // nowhere to move, so the panel stays hidden.
  form->SetDatabaseCommunication(1, 1);
  EXPECT_FALSE(form->PanelMultidata->Visible());
  form->SetShowNew(true);
  EXPECT_TRUE(form->PanelMultidata->Visible());
  EXPECT_TRUE(form->BitNew->Visible());
  // Wanting a new record brings up the panel, but the field stays disabled as long as there is a
  // single record.
  EXPECT_FALSE(form->rxSpinRecord->Enabled());
  form->SetShowNew(false);
  form->SetDatabaseCommunication(5, 3);
  EXPECT_TRUE(form->PanelMultidata->Visible());
  EXPECT_TRUE(form->rxSpinRecord->Enabled());
  EXPECT_EQ(form->rxSpinRecord->Value(), 3);
  EXPECT_EQ(form->rxSpinRecord->MinValue(), 1);
  EXPECT_EQ(form->rxSpinRecord->MaxValue(), 5);
  // Setting the range and the value through SetDatabaseCommunication must stay silent; otherwise a
  // host that passes in its own record would be told of a change it made itself.
  EXPECT_EQ(changes, 0);
  // A user's step does raise it.
  form->rxSpinRecord->SetValue(4);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(form->CurrentRecord(), 4);
}

TEST_F(EditorFormTest, OnlyTheActivePageCarriesGlyphs) {
  // Two pages are visited in turn, so the second round also proves that the buttons of the first
  // page gave up their glyphs when it was left.
  for (int page : {int{pgAtoms}, int{pgRotate}}) {
    SelectPage(page);
    ProcessEvents();
    for (TShortSpeedButton* b : form->ToolButtons) {
      // A button should have a picture when it sits directly on the active page and its tag has an
      // entry in the glyph table. A negative index means there is no picture, so such a button
      // stays empty even on the active page.
      const bool glyph = !b->Glyph()->Empty();
      const bool expected =
          b->Parent() == form->Pages[static_cast<size_t>(page)] && GlyphIndex(b->Tag()) >= 0;
      EXPECT_EQ(glyph, expected) << b->Name() << " on page " << page;
    }
  }
}

TEST_F(EditorFormTest, HintsSwitchKeepsBoxAndMenuItemInStep) {
  // Hints are on in a new window, so one click on the menu item turns them off. The box and the
  // ShowHint of an ordinary button must follow.
  form->Showhints1->Click();
  EXPECT_FALSE(form->Showhints1->Checked());
  EXPECT_FALSE(form->CheckShowHint->Checked());
  EXPECT_FALSE(form->BitNew->ShowHint());
  // The other direction: the box is set and its handler is called by hand, and the menu item must
  // follow.
  form->CheckShowHint->SetChecked(true);
  form->CheckShowHintClick(form->CheckShowHint);
  EXPECT_TRUE(form->Showhints1->Checked());
  EXPECT_TRUE(form->BitNew->ShowHint());
}

TEST_F(EditorFormTest, FormulaLabelOfEthanol) {
  // Three heavy atoms and two bonds are enough; the six hydrogens of the formula are not in the
  // list and are added by the calculation.
  Fill(*form->StructureWindow1->Molecule(), {{6, 4}, {6, 4}, {8, 2}}, {{1, 2}, {2, 3}});
  form->ShowFormulaInfo(form->RLInfo);
  // Worked for C2H6O: 2 x 12.011 + 6 x 1.008 + 15.999 = 46.069, shown as 46.07. Carbon's share is
  // 24.022 / 46.069 = 52.14 %, hydrogen's 6.048 / 46.069 = 13.13 %, and oxygen has the remaining
  // 34.73 %. A count of one is not written, so the O is followed by empty entries alone.
  const std::vector<AnsiString> expected = {"Brutto-formula: ",
                                            "C",
                                            "",
                                            "&2",
                                            "",
                                            "H",
                                            "",
                                            "&6",
                                            "",
                                            "O",
                                            "",
                                            "",
                                            "     Molecular weight: ",
                                            "46.07",
                                            "     Composition:",
                                            "",
                                            "C-",
                                            "52.14",
                                            "%;  ",
                                            "",
                                            "H-",
                                            "13.13",
                                            "%;  ",
                                            "",
                                            "O-",
                                            "34.73",
                                            "%;  "};
  EXPECT_EQ(Lines(form->RLInfo), expected);
}

TEST_F(EditorFormTest, ScreenshotOfEveryPage) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  // The file names are appended straight to this folder, so it has to end in a delimiter whichever
  // source it came from.
  const AnsiString folder = IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder());
  // The query type is the one that shows the query tab, so the loop below can picture that page
  // like the others.
  form->SetEditType(etInplaceQuery);
  Fill(*form->StructureWindow1->Molecule(), {{6, 4, 100, 100}, {6, 4, 130, 117}, {8, 2, 160, 100}},
       {{1, 2}, {2, 3}});
  // Fill is given the molecule and not the canvas, so the repaint has to be asked for here.
  form->StructureWindow1->Invalidate();
  for (int page = 0; page < EditorPageCount; page++) {
    SelectPage(page);
    // The new page has to be painted before the window is grabbed, or the picture could still show
    // the page before it.
    ProcessEvents();
    EXPECT_TRUE(
        GrabToPng(form, folder + "editor_page_" + EditorPages[static_cast<size_t>(page)].Caption + ".png"));
  }
  Click(form->SpeedChangeMenu);
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(form, folder + "editor_menubuttons.png"));
}

}  // namespace

namespace {

// Reads back one setting as text. A missing key fails the test through EXPECT and the function
// goes on, because the ASSERT macros cannot be used in a function that returns a value.
AnsiString Stored(const AnsiString& Section, const char* Name) {
  TRegistry reg;
  EXPECT_TRUE(reg.OpenKeyReadOnly("Software\\Norvane\\AXPomek\\" + Section));
  return reg.ReadString(Name);
}

// Writes one setting before a form is built, creating the section's key if needed. A failing
// ASSERT leaves this function but not the test that called it.
void Store(const AnsiString& Section, const char* Name, const AnsiString& Value) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Norvane\\AXPomek\\" + Section, true));
  reg.WriteString(Name, Value);
}

// The settings key is deleted before and after each test, so a test starts from the defaults and
// leaves nothing for the next one. No form is made here, because the tests have to store their
// values before the constructor reads them.
class EditorSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    TRegistry reg;
    reg.DeleteKey("Software\\Norvane\\AXPomek");
  }
  void TearDown() override {
    TRegistry reg;
    reg.DeleteKey("Software\\Norvane\\AXPomek");
  }
};

TEST_F(EditorSettingsTest, DestructionWritesEveryValueAsText) {
  // Built and destroyed at once: with no stored settings and no user action, what the destructor
  // writes are the defaults.
  delete new TStructureEditorForm(Application);
  // Everything is stored as text: switches as 0 or 1, colours as decimal numbers (16777215 is
  // FFFFFF in hexadecimal, 65280 is 00FF00) and fractions with eight decimals, so that 0.005
  // becomes 0.00500000.
  const struct {
    const char* Section;
    const char* Name;
    const char* Text;
  } cases[] = {
      {"FONT", "Name", "Arial"},
      {"FONT", "Height", "-12"},
      {"FONT", "Weight", "400"},
      {"FONT", "Italic", "0"},
      {"COLORS", "Foreground", "0"},
      {"COLORS", "Background", "16777215"},
      {"COLORS", "RorEstereo", "16711935"},
      {"COLORS", "SorZstereo", "65280"},
      {"COLORS", "UnknownStereo", "16776960"},
      {"DISPLAY", "HydrogenShow", "1"},
      {"DISPLAY", "StereoBonds", "1"},
      {"DISPLAY", "AutoFontScale", "0"},
      {"OPERATE", "FlipElsewhere", "1"},
      {"OPERATE", "AutoCheckSyntax", "1"},
      {"OPERATE", "PeriodicTableColor", "0"},
      {"OPERATE", "CompassNumberPoints", "12"},
      {"OPERATE", "RedrawBondRatio", "10"},
      {"SEARCH", "StereoSearch", "2"},
      {"SEARCH", "SemipolarBondEqualDouble", "1"},
      {"METAFILE", "CyclicDoubleBondLineDistance", "20.00000000"},
      {"METAFILE", "TripleBondLineDistance", "30.00000000"},
      {"METAFILE", "EitherBondAmplitude", "0.05000000"},
      {"METAFILE", "LineWidth", "0.00500000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Stored(c.Section, c.Name), c.Text) << c.Section << " " << c.Name;
  TRegistry reg;
  EXPECT_FALSE(reg.KeyExists("Software\\Norvane\\AXPomek\\OPTIONS")) << "OPTIONS is never written";
}

TEST_F(EditorSettingsTest, StoredValuesComeBackAndBadOnesKeepTheDefault) {
  Store("FONT", "Name", "Times New Roman");
  Store("FONT", "Height", "-16");
  Store("COLORS", "Labels", "32768");
  Store("DISPLAY", "AtomNumbers", "1");
  // Not a number, so the default of 12 must survive; the neighbouring entries must still be read.
  Store("OPERATE", "CompassNumberPoints", "eight");
  // The exponent form has to be understood as well: 5E-3 is 0.005.
  Store("METAFILE", "LineWidth", "5E-3");
  Store("METAFILE", "UpAndDownBondAngle", "12.5");
  Store("OPTIONS", "ShowHint", "0");
  auto* form = new TStructureEditorForm(Application);
  TEditedMolecule& m = *form->StructureWindow1->Molecule();
  EXPECT_EQ(FaceNameOf(m.StructureLogFont()), u"Times New Roman");
  EXPECT_EQ(m.StructureLogFont().lfHeight, -16);
  EXPECT_EQ(m.FReferenceColor[2], 32768u);
  EXPECT_TRUE(m.FIOPT4);
  EXPECT_EQ(m.FIOPT15, 12) << "a value that is no number keeps the default";
  EXPECT_FLOAT_EQ(m.FLineWidth, 0.005f);
  EXPECT_FLOAT_EQ(m.FSAngle, 12.5f);
  EXPECT_FALSE(form->CheckShowHint->Checked());
  EXPECT_FALSE(form->Showhints1->Checked());
  EXPECT_FALSE(form->BitOK->ShowHint());
  // Changed on the molecule after loading, to show that the destructor writes the current values
  // and not the ones it read: AtomNumbers goes in as 1 and comes out as 0.
  m.FIOPT4 = false;
  delete form;
  EXPECT_EQ(Stored("DISPLAY", "AtomNumbers"), "0");
  // Read as 12.5 and written back in the fixed form with eight decimals, so the text changes while
  // the value does not.
  EXPECT_EQ(Stored("METAFILE", "UpAndDownBondAngle"), "12.50000000");
  EXPECT_EQ(Stored("FONT", "Name"), "Times New Roman");
}

TEST_F(EditorSettingsTest, SpeedBarKeepsTheCommandsThatAControlCarries) {
  Store("SPEEDBUTTONS", "Number", "3");
  Store("SPEEDBUTTONS", "Button1", "801");
  // No control carries this number, so it is dropped while reading and the commands on both sides
  // of it close up to 801 and 614.
  Store("SPEEDBUTTONS", "Button2", "9999");
  Store("SPEEDBUTTONS", "Button3", "614");
  auto* form = new TStructureEditorForm(Application);
  EXPECT_EQ(form->SpeedBarCommands(), (std::vector<int32_t>{801, 614}));
  auto* newButton = dynamic_cast<TShortSpeedButton*>(form->SpeedBar->Controls(0));
  ASSERT_NE(newButton, nullptr);
  EXPECT_EQ(newButton->Hint(), dynamic_cast<TShortSpeedButton*>(form->FindComponent("SpeedFileNew"))->Hint());
  EXPECT_FALSE(newButton->Glyph()->Empty());
  // The buttons are stacked downwards with a gap of two pixels.
  EXPECT_EQ(form->SpeedBar->Controls(1)->Top(), newButton->Top() + newButton->Height() + 2);

  // A command that only a menu item carries shows the speed-bar picture of its number.
  auto* item = new TMenuItem(form);
  item->SetCaption("&Numbered");
  item->SetTag(830);
  form->BuildSpeedBar({830, 803});
  ASSERT_EQ(form->SpeedBarCommands(), (std::vector<int32_t>{830}));
  auto* numbered = dynamic_cast<TShortSpeedButton*>(form->SpeedBar->Controls(0));
  TBitmap m830;
  m830.LoadFromResourceName("M830");
  // The button is sized from its picture, three pixels wider. The hint checked next is the item's
  // caption without the ampersand that marks its shortcut letter.
  EXPECT_EQ(numbered->Width(), m830.Width() + 3);
  EXPECT_EQ(numbered->Hint(), "Numbered");
  form->BuildSpeedBar({801, 9999, 614});
  delete form;
  EXPECT_EQ(Stored("SPEEDBUTTONS", "Number"), "3");
  EXPECT_EQ(Stored("SPEEDBUTTONS", "Button1"), "801");
  // The dropped 9999 leaves no gap in the stored list: 614 was passed in third place and is
  // written as Button2.
  EXPECT_EQ(Stored("SPEEDBUTTONS", "Button2"), "614");
}

TEST_F(EditorSettingsTest, SpeedBarSetUpGivesTheNewSpeedBar) {
  Store("SPEEDBUTTONS", "Number", "2");
  Store("SPEEDBUTTONS", "Button1", "801");
  Store("SPEEDBUTTONS", "Button2", "614");
  auto* form = new TStructureEditorForm(Application);
  // The set-up dialog puts carbon first; its list becomes the speed bar.
  OnNextModal([](TForm* f) {
    auto* setup = dynamic_cast<TSpeedbarSetup*>(f);
    ASSERT_NE(setup, nullptr);
    // Row 1 is the second entry, 614. Selecting it and moving it up once turns 801, 614 into 614,
    // 801.
    const TRect r = setup->SelectedItems->ItemRect(1);
    Click(setup->SelectedItems, r.Left + 10, r.Top + 5);
    Click(setup->PositionUp);
    Click(setup->BitOK);
  });
  // The button sits on the options page, so that page is brought to the front before it is
  // clicked.
  form->ChemistryPage->SetActivePageIndex(pgOptions);
  Click(dynamic_cast<TControl*>(form->FindComponent("SpeedOptionsSpeedbar")));
  EXPECT_EQ(form->SpeedBarCommands(), (std::vector<int32_t>{614, 801}));
  delete form;
  EXPECT_EQ(Stored("SPEEDBUTTONS", "Button1"), "614");
  EXPECT_EQ(Stored("SPEEDBUTTONS", "Button2"), "801");
}

TEST_F(EditorSettingsTest, RemovedCustomElementStaysRemoved) {
  Store("CUSTOM", "NAtoms", "4");
  Store("CUSTOM", "Atom1", "7");
  Store("CUSTOM", "Atom2", "8");
  Store("CUSTOM", "Atom3", "203");  // no element: no button
  Store("CUSTOM", "Atom4", "16");
  auto* form = new TStructureEditorForm(Application);
  EXPECT_EQ(form->CustomAtoms(), (std::vector<int32_t>{7, 8, 16}));
  std::vector<TShortSpeedButton*> buttons;
  // The custom element buttons share tag 24, so the tag finds them but cannot tell them apart.
  // Their order on the page does: index 0 is nitrogen, 1 oxygen and 2 sulphur.
  for (int i = 0; i < form->Pages[pgAtoms]->ControlCount(); i++)
    if (auto* b = dynamic_cast<TShortSpeedButton*>(form->Pages[pgAtoms]->Controls(i)); b && b->Tag() == 24)
      buttons.push_back(b);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0]->Hint(), "N|Right button click - delete custom control");
  // The buttons stand in a row to the right of the add button, 24 pixels from one to the next.
  EXPECT_EQ(buttons[1]->Left(), buttons[0]->Left() + 24);
  EXPECT_GT(buttons[0]->Left(), form->AddAtom->Left() + form->AddAtom->Width());
  const int32_t third = buttons[2]->Left();

  // Message boxes are answered by this script instead of a user as long as the scoped object
  // lives. Each answer is given before the press that brings up the question.
  auto presenter = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scoped(presenter);
  presenter->Answer(mrNo);
  buttons[1]->OnMouseDown(buttons[1], mbRight, TShiftState(), 5, 5);
  EXPECT_EQ(form->CustomAtoms().size(), 3u) << "No keeps the button";
  buttons[1]->OnMouseDown(buttons[1], mbLeft, TShiftState(), 5, 5);
  EXPECT_EQ(presenter->Requests().size(), 1u) << "the left button asks nothing";
  presenter->Answer(mrYes);
  // The second right press is answered with Yes and removes oxygen, so buttons[1] must not be used
  // after this.
  buttons[1]->OnMouseDown(buttons[1], mbRight, TShiftState(), 5, 5);
  ASSERT_EQ(presenter->Requests().size(), 2u);
  EXPECT_EQ(presenter->Requests()[1].Text, "Really delete custom control: O");
  ProcessEvents();
  // Sulphur moves one place of 24 pixels to the left, into the spot that oxygen had.
  EXPECT_EQ(buttons[2]->Left(), third - 24);
  EXPECT_EQ(form->CustomAtoms(), (std::vector<int32_t>{7, 16}));
  // The next element added takes the freed place at the end.
  EXPECT_TRUE(form->AddCustomAtom(6));
  // Zero is no element, so it is refused and the list stays as it is.
  EXPECT_FALSE(form->AddCustomAtom(0));
  EXPECT_EQ(form->CustomAtoms(), (std::vector<int32_t>{7, 16, 6}));
  // A click on an element button arms that element.
  Click(buttons[2]);
  // A custom button arms its element through command 626 with the atomic number, here 16 for
  // sulphur, and not through a command of its own as the carbon of a new window does.
  EXPECT_EQ(form->Selection().CommandNo, 626);
  EXPECT_EQ(form->Selection().TransferNumber, 16);
  EXPECT_EQ(Lines(form->RLCommand), (std::vector<AnsiString>{"Atom: ", "S"}));
  delete form;

  // A second window reads what the first one wrote, so the removal has to last beyond the window
  // it was made in.
  form = new TStructureEditorForm(Application);
  EXPECT_EQ(form->CustomAtoms(), (std::vector<int32_t>{7, 16, 6}));
  delete form;
  EXPECT_EQ(Stored("CUSTOM", "NAtoms"), "3");
  // The list is written closed up: sulphur was stored as Atom4 and is now Atom2.
  EXPECT_EQ(Stored("CUSTOM", "Atom2"), "16");
}

TEST_F(EditorSettingsTest, CustomTemplatesThatNoLongerLoadAreDropped) {
  // The process number in the names keeps test programs running at the same time from using each
  // other's files.
  const AnsiString compact = TempFolder() + "zarn-custom-" + IntToStr(getpid()) + "-compact.tpl";
  const AnsiString current = TempFolder() + "zarn-custom-" + IntToStr(getpid()) + "-current.tpl";
  const AnsiString missing = TempFolder() + "zarn-custom-" + IntToStr(getpid()) + "-missing.tpl";
  // The two files differ in record form and in size, three atoms against four, so the atom count
  // later tells which one was loaded.
  toolfiles_test::WriteBytes(compact, toolfiles_test::Record(*toolfiles_test::Chain(3), false));
  toolfiles_test::WriteBytes(current, toolfiles_test::Record(*toolfiles_test::Chain(4), true));
  Store("CUSTOM", "NTemplates", "3");
  Store("CUSTOM", "Template1", compact);
  // The missing file stands in the middle, so dropping it must move the third entry up to second
  // place.
  Store("CUSTOM", "Template2", missing);
  Store("CUSTOM", "Template3", current);
  auto* form = new TStructureEditorForm(Application);
  EXPECT_EQ(form->CustomTemplateFiles(), (std::vector<AnsiString>{compact, current}));
  // The list was rewritten at construction without the missing file.
  EXPECT_EQ(Stored("CUSTOM", "NTemplates"), "2");
  EXPECT_EQ(Stored("CUSTOM", "Template2"), current);
  ASSERT_EQ(form->Custom1->Count(), 4);
  EXPECT_EQ(form->Custom1->Items(3)->Hint(), current + "|Right button click - delete custom control");
  EXPECT_TRUE(form->MenuCustomSeparator->Visible());
  EXPECT_FALSE(form->AddCustomTemplate(missing));
  // A click on the button shows the template dialog of its file; accepted, it arms the template.
  TShortSpeedButton* button = nullptr;
  // Finds the button by its hint, which begins with the path of the file; rfind with position 0
  // matches at the start of the text and nowhere else.
  for (int i = 0; i < form->Pages[pgTemplates]->ControlCount(); i++)
    if (auto* b = dynamic_cast<TShortSpeedButton*>(form->Pages[pgTemplates]->Controls(i));
        b && b->Hint().rfind(current, 0) == 0)
      button = b;
  ASSERT_NE(button, nullptr);
  OnNextModal([](TForm* dialog) { dialog->SetModalResult(mrOk); });
  Click(button);
  EXPECT_EQ(form->Selection().CommandNo, 601);
  // Four atoms show that the click loaded the second file and not the three-atom one beside it.
  EXPECT_EQ(form->Selection().TempMol->FAtom->NAtoms(), 4u);
  delete form;
  EXPECT_EQ(Stored("CUSTOM", "NTemplates"), "2");
  std::remove(compact.c_str());
  std::remove(current.c_str());
}

TEST_F(EditorSettingsTest, AddButtonsMakeCustomButtonsOfWhatTheUserPicks) {
  std::unique_ptr<TStructureEditorForm> form(new TStructureEditorForm(Application));
  // The periodic table answers chlorine, then is cancelled.
  OnNextModal([](TForm* table) { table->SetModalResult(2017); });
  Click(form->AddAtom);
  OnNextModal([](TForm* table) { table->SetModalResult(mrCancel); });
  Click(form->AddAtom);
  EXPECT_EQ(form->CustomAtoms(), (std::vector<int32_t>{17}));
  // The keyboard must be enabled again after the table closes, including after a cancel, which
  // adds no element.
  EXPECT_TRUE(form->KeyboardEnabled);

  const AnsiString file = TempFolder() + "zarn-add-" + IntToStr(getpid()) + ".tpl";
  toolfiles_test::WriteBytes(file, toolfiles_test::Record(*toolfiles_test::Chain(2), false));
  AnsiString filter;
  // Stands in for the file dialog: it notes the filter the editor asked for, puts in the file and
  // returns true as if the user had accepted.
  TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
    auto* open = dynamic_cast<TOpenDialog*>(d);
    filter = open->Filter();
    open->SetFileName(file);
    return true;
  });
  Click(form->AddTemplate);
  // The hook is set for all common dialogs and refers to local variables of this test, so it has
  // to be cleared before they go out of scope.
  TCommonDialog::SetExecuteHook(nullptr);
  EXPECT_EQ(filter, "Templates|*.tpl");
  EXPECT_EQ(form->CustomTemplateFiles(), (std::vector<AnsiString>{file}));
  std::remove(file.c_str());
}

}  // namespace
