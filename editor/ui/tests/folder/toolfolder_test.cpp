// The editor window with tool files beside the program (this test program's own folder): a
// template button file, one that holds no structure, a palette cut short after three entries and
// an additional-template file of three entries. The files are written before the tests run, each
// through a rename, so that test processes running at once never see half a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/ui/combsize.h"
#include "editor/selection.h"
#include "editor/tests/toolfilebytes.h"
#include "editor/ui/implpomekinternal.h"
#include "editor/ui/runlabel.h"
#include "editor/ui/shortspeedbutton.h"
#include "editor/ui/structed.h"
#include "molecule/grouplib.h"
#include "molecule/tests/molbuilder.h"
#include "platform/gui/application.h"
#include "platform/gui/bevel.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/files.h"
#include "platform/rtl/variant.h"

using namespace toolfiles_test;

namespace {

// Compares the file's present bytes with the wanted ones and leaves an identical file untouched,
// so a second run rewrites nothing. Otherwise the bytes go to a part file that is renamed over the
// target in one step.
void PutFixture(const std::string& Name, const std::string& Bytes) {
  const std::string file = ProgramFolder() + Name;
  std::ifstream in(file, std::ios::binary);
  std::stringstream now;
  now << in.rdbuf();
  // A missing file leaves the stream in a failed state. The stream is tested along with the bytes,
  // so a missing file is written even when the wanted content is empty.
  if (in && now.str() == Bytes) return;
  // The process number keeps two processes from writing the same part file. The part lies in the
  // target's own folder because a rename does not work across file systems.
  const std::string part = ProgramFolder() + ".fixture-" + std::to_string(getpid());
  WriteBytes(part, Bytes);
  std::filesystem::rename(part, file);
}

// Global environments are set up once, before the first test, so the four files are there when the
// first editor form is built.
class ToolFiles : public testing::Environment {
 public:
  void SetUp() override {
    SetGroupLibraryFileName(ZARN_TARVIK_PATH);
    PutFixture("propane.ttp", Record(*Chain(3), false));
    PutFixture("broken.ttp", "this file holds no structure");
    // The fourth entry is cut to its first 30 bytes, so the file ends in the middle of a record.
    // The palette test expects the three entries before it to survive.
    PutFixture("alkanes.ctl", PaletteEntry("Ethane", *Chain(2)) + PaletteEntry("Propane", *Chain(3)) +
                                  PaletteEntry("Butane", *Chain(4)) +
                                  PaletteEntry("Pentane", *Chain(5)).substr(0, 30));
    // The entries have 2, 3 and 4 atoms, so a test can tell from the atom count which one was
    // taken: "B" is the one with 3.
    PutFixture("TEMPL1.BIN",
               TemplateEntry("A", *Chain(2)) + TemplateEntry("B", *Chain(3)) + TemplateEntry("C", *Chain(4)));
  }
};
// The registration has to happen before the tests start, which the initialiser of this constant
// ensures. GoogleTest takes ownership of the environment and deletes it.
const auto* const Files = testing::AddGlobalTestEnvironment(new ToolFiles);

// Builds a new form for each test, so an armed command, a drawing or a speed bar left by one test
// does not reach the next.
class EditorToolFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    form = new TStructureEditorForm(Application);
    form->Show();
    gui_test::ProcessEvents();
  }
  // The form has the application as its owner but is deleted here, so that it does not live on
  // beside the form of the next test.
  void TearDown() override { delete form; }
  // Finds the buttons made from template files, in the page's control order. The tag alone is not
  // relied on: the hint must also name a ".ttp" file.
  std::vector<TShortSpeedButton*> TemplateButtons() const {
    std::vector<TShortSpeedButton*> buttons;
    for (int i = 0; i < form->Pages[pgTemplates]->ControlCount(); i++)
      if (auto* b = dynamic_cast<TShortSpeedButton*>(form->Pages[pgTemplates]->Controls(i)))
        if (b->Tag() == 6 && b->Hint().find(".ttp") != AnsiString::npos) buttons.push_back(b);
    return buttons;
  }
  TStructureEditorForm* form = nullptr;
};

TEST_F(EditorToolFolderTest, TemplateFileWithAStructureGivesAButtonBeforeAddAndAMenuItem) {
  const std::vector<TShortSpeedButton*> buttons = TemplateButtons();
  ASSERT_EQ(buttons.size(), 1u);  // none for the file without a structure
  TShortSpeedButton* button = buttons[0];
  EXPECT_EQ(button->Hint(), ProgramFolder() + "propane.ttp");
  EXPECT_FALSE(button->Glyph()->Empty());
  EXPECT_FALSE(button->Flat());
  // The button takes the bevel's place; the bevel and "Add..." move one button right.
  EXPECT_EQ(form->BevelTemplates->Left(), button->Left() + 24);
  // With the file's button at left L, the bevel stands at L + 24 and "Add..." at L + 30.
  EXPECT_EQ(form->AddTemplate->Left(), form->BevelTemplates->Left() + 6);
  // The file's item comes last, at index 2. Its caption is the bare file name and its hint the
  // full path, the same text as the button's hint.
  ASSERT_EQ(form->Custom1->Count(), 3);
  EXPECT_EQ(form->Custom1->Items(2)->Caption(), "propane.ttp");
  EXPECT_EQ(form->Custom1->Items(2)->Hint(), ProgramFolder() + "propane.ttp");
  EXPECT_TRUE(form->MenuCustomSeparator->Visible());
}

TEST_F(EditorToolFolderTest, PaletteGivesAFilePageButtonWithTheEntriesBeforeTheCut) {
  ASSERT_EQ(form->PopupList().size(), 1u);
  std::vector<AnsiString> names;
  const TMenuItem* items = form->PopupList()[0]->Items();
  for (int i = 0; i < items->Count(); i++) {
    names.push_back(items->Items(i)->Caption());
    // An item's tag is its zero-based place in the palette, which is also the index of its
    // structure in PaletteMolecules: Butane has tag 2, and entry 2 has four atoms.
    EXPECT_EQ(items->Items(i)->Tag(), i);
  }
  EXPECT_EQ(names, (std::vector<AnsiString>{"Ethane", "Propane", "Butane"}));
  ASSERT_EQ(form->PaletteMolecules().size(), 3u);
  EXPECT_EQ(form->PaletteMolecules()[2].Molecule->FAtom->NAtoms(), 4u);
  TSpeedButton* button = nullptr;
  // The button is known by its hint, the palette's file name without the extension. If no control
  // matches, the pointer stays null and the assertion below stops the test.
  for (int i = 0; i < form->Pages[pgFile]->ControlCount(); i++)
    if (form->Pages[pgFile]->Controls(i)->Hint() == "alkanes")
      button = dynamic_cast<TSpeedButton*>(form->Pages[pgFile]->Controls(i));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Tag(), 0);
  EXPECT_FALSE(button->Glyph()->Empty());
}

TEST_F(EditorToolFolderTest, PaletteItemReplacesTheDrawingAndPutsItsNameOnTheClipboard) {
  TEditedMolecule& mol = *form->StructureWindow1->Molecule();
  // A single oxygen is drawn first. Butane added to it would give five atoms, so the count of four
  // below proves that the drawing was replaced, and the oxygen is what undo must bring back.
  Fill(mol, {{8, 2, 40, 40}}, {});
  TMenuItem* butane = form->PopupList()[0]->Items()->Items(2);
  butane->Click();
  EXPECT_EQ(mol.FAtom->NAtoms(), 4u);
  EXPECT_EQ(mol.FBond->NBonds(), 3u);
  EXPECT_EQ(mol.FAtom->NA(1), 6);
  EXPECT_EQ(Clipboard()->AsText(), "Butane");
  // The drawing before can be brought back.
  form->UndoAction();
  ASSERT_EQ(mol.FAtom->NAtoms(), 1u);
  EXPECT_EQ(mol.FAtom->NA(1), 8);
}

TEST_F(EditorToolFolderTest, AdditionalTemplatesFollowGroupsInReverseFileOrder) {
  const TMenuItem* menu = form->Popups[pgTemplates]->Items();
  // Stops the test here if the menu is too short, because items up to index 7 are read below.
  ASSERT_GT(menu->Count(), 7);
  EXPECT_EQ(menu->Items(4)->Caption(), "&Groups...");
  EXPECT_EQ(menu->Items(5)->Caption(), "C");
  EXPECT_EQ(menu->Items(6)->Caption(), "B");
  EXPECT_EQ(menu->Items(7)->Caption(), "A");
  // The tag is the one-based place in the file, not in the menu. "C" stands first in the menu with
  // tag 3, while "A" has tag 1 and is entry 0 of AdditionalTemplates.
  EXPECT_EQ(menu->Items(5)->Tag(), 3);
  EXPECT_EQ(menu->Items(7)->Tag(), 1);
  ASSERT_EQ(form->AdditionalTemplates().size(), 3u);
  EXPECT_EQ(form->AdditionalTemplates()[0].Name, "A");
}

TEST_F(EditorToolFolderTest, FileWithoutAStructureLeavesAWorkingEditor) {
  // Construction went on past the broken template file: carbon is armed and a click on the
  // canvas draws it.
  EXPECT_EQ(form->Selection().CommandNo, 614);
  EXPECT_EQ(form->RLCommand->RText()->Strings(1), "C");
  TEditStructure* canvas = form->StructureWindow1;
  gui_test::MouseMove(canvas, 200, 200);
  gui_test::MouseDown(canvas, 200, 200, mbLeft);
  gui_test::MouseUp(canvas, 200, 200, mbLeft);
  gui_test::ProcessEvents();
  ASSERT_EQ(canvas->Molecule()->FAtom->NAtoms(), 1u);
  EXPECT_EQ(canvas->Molecule()->FAtom->NA(1), 6);
}

TEST_F(EditorToolFolderTest, TemplatesOfTheFilesArmTheTemplateCommand) {
  // The additional template "B": its dialog, accepted, arms the template with its structure.
  TMenuItem* b = form->Popups[pgTemplates]->Items()->Items(6);
  ASSERT_EQ(b->Caption(), "B");
  AnsiString title;
  // The answer must be in place before the click, which does not return until the modal dialog is
  // closed. The title stays empty if no dialog comes up, so the check of the title also proves
  // that one was shown.
  gui_test::OnNextModal([&](TForm* dialog) {
    title = dialog->Caption();
    dialog->SetModalResult(mrOk);
  });
  b->Click();
  EXPECT_EQ(title, "B");
  EXPECT_EQ(form->Selection().CommandNo, 601);
  EXPECT_EQ(form->Selection().CM1, "Template: ");
  EXPECT_EQ(form->Selection().TempMol->FAtom->NAtoms(), 3u);
  // A cancelled dialog leaves the armed command.
  form->ExecuteCommand(614, "Atom: ", nullptr, 0, 6, "C");
  gui_test::OnNextModal([](TForm* dialog) { dialog->SetModalResult(mrCancel); });
  form->Popups[pgTemplates]->Items()->Items(5)->Click();
  EXPECT_EQ(form->Selection().CommandNo, 614);
}

TEST_F(EditorToolFolderTest, GroupBoxNamesTheGroupOfAGroupAtomOnly) {
  TEditedMolecule& mol = *form->StructureWindow1->Molecule();
  // Atom 1 is a group atom and atom 2 a carbon bonded to it, one for each half of the test.
  Fill(mol, {{naGroup, 1, 40, 40}, {6, 4, 70, 40}}, {{1, 2}});
  ASSERT_GT(form->ComboGroup->Items().Count(), 1);
  const int32_t ph = GroupLibIndex("Ph");
  ASSERT_GT(ph, 0);
  form->StructureWindow1->GroupSelection(form->StructureWindow1, 1, 40, 40, ph);
  EXPECT_TRUE(form->ComboGroup->Visible());
  // While the box is open the editor's own keys are off and OK is not the default button, so Enter
  // can reach the box and close it.
  EXPECT_FALSE(form->KeyboardEnabled);
  EXPECT_FALSE(form->BitOK->Default());
  EXPECT_EQ(form->ComboGroup->Items().Strings(form->ComboGroup->ItemIndex()), GroupLibSingleName(ph, false));
  EXPECT_EQ(mol.FAtom->Data(1).GroupID, ph);

  // Choosing another name renames the group atom.
  form->ComboGroup->SetItemIndex(form->ComboGroup->Items().IndexOf("Me"));
  // The handler is called directly, so the result does not depend on whether setting the index
  // raises a change event.
  form->ComboGroupChange(form->ComboGroup);
  EXPECT_EQ(mol.FAtom->Data(1).GroupID, GroupLibIndex("Me"));
  // Enter hides the box and gives the keys back.
  uint16_t enter = 13;
  form->ComboGroup->OnKeyDown(form->ComboGroup, enter, TShiftState());
  EXPECT_FALSE(form->ComboGroup->Visible());
  EXPECT_TRUE(form->KeyboardEnabled);
  EXPECT_TRUE(form->BitOK->Default());

  // A carbon keeps its group number whatever name is chosen.
  const TSingleAtom before = mol.FAtom->Data(2);
  form->StructureWindow1->GroupSelection(form->StructureWindow1, 2, 70, 40, 0);
  form->ComboGroup->SetItemIndex(form->ComboGroup->Items().IndexOf("Ph"));
  form->ComboGroupChange(form->ComboGroup);
  EXPECT_EQ(mol.FAtom->Data(2).GroupID, before.GroupID);
  EXPECT_EQ(mol.FAtom->Data(2).NA, 6);
}

// The glossary library beside the program (a stand-in) shows its glossary over the main window and
// calls back with the chosen structure, atom and bond.
TEST_F(EditorToolFolderTest, GlossaryLibraryAnswerArmsItsStructureScaledWithItsAnchor) {
  ASSERT_NE(form->GlossaryDisplay(), nullptr);
  EXPECT_TRUE(form->IsCommandEnabled(799));
  // A process loads a library file once, so this handle reaches the same globals that the editor's
  // own call into the library reads.
  HMODULE library = LoadLibrary(ProgramFolder() + "Glossary.so");
  ASSERT_NE(library, nullptr);
  auto answer = reinterpret_cast<void (*)(const void*, int32_t, int32_t)>(
      GetProcAddress(library, "FakeGlossaryAnswer"));
  auto window = reinterpret_cast<int32_t (*)()>(GetProcAddress(library, "FakeGlossaryWindow"));
  ASSERT_NE(answer, nullptr);
  ASSERT_NE(window, nullptr);
  TSimpleMolecule chosen;
  Fill(chosen, {{6, 4, 0, 0}, {6, 4, 10, 0}, {8, 2, 20, 0}}, {{1, 2}, {2, 3}});
  // The library keeps only the address it is given, so this variant must stay alive until the
  // click below has made the call back.
  const Variant molecule = chosen.MoleculeToVariant();
  answer(&molecule, 2, 1);
  auto* main = CreateForm<TForm>(Application);
  TForm* before = Application->MainForm();
  Application->SetMainForm(main);
  // The glossary is reached through the speed bar.
  form->BuildSpeedBar({799});
  TShortSpeedButton* glossary = nullptr;
  for (int i = 0; i < form->SpeedBar->ControlCount(); i++)
    if (auto* b = dynamic_cast<TShortSpeedButton*>(form->SpeedBar->Controls(i)); b && b->Tag() == 799)
      glossary = b;
  ASSERT_NE(glossary, nullptr);
  gui_test::Click(glossary);
  EXPECT_EQ(window(), static_cast<int32_t>(main->Handle()));
  // The former main form is put back before the temporary one is deleted, so the application is
  // never left pointing at a deleted form.
  Application->SetMainForm(before);
  delete main;
  FreeLibrary(library);
  EXPECT_EQ(form->Selection().CommandNo, 799);
  EXPECT_EQ(form->Selection().CHA2, 2);
  EXPECT_EQ(form->Selection().CHB2, 1);
  EXPECT_EQ(form->Selection().TempMol->FAtom->NAtoms(), 3u);
  // The chosen atoms lie 10 apart, at x = 0, 10 and 20. An average of 30 means that the structure
  // was enlarged three times when it was armed.
  EXPECT_NEAR(form->Selection().TempMol->AverageBondLength(), 30, 0.01);
}

TEST_F(EditorToolFolderTest, ScreenshotsWithCustomToolsAndASpeedBar) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString folder = IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder());
  form->AddCustomAtom(7);
  form->AddCustomAtom(17);
  form->BuildSpeedBar({801, 804, 614, 612, 809, 835});
  form->UpdateLayout();
  Fill(*form->StructureWindow1->Molecule(), {{6, 4, 100, 100}, {6, 4, 130, 117}, {8, 2, 160, 100}},
       {{1, 2}, {2, 3}});
  for (const TEditorPage page : {pgFile, pgTemplates, pgAtoms}) {
    form->ChemistryPage->SetActivePageIndex(page);
    form->ChemistryPageChange(form->ChemistryPage);
    gui_test::ProcessEvents();
    // Checks only that the picture could be written; what it shows is for a person to judge. The
    // page caption in the name keeps the three pictures apart.
    EXPECT_TRUE(gui_test::GrabToPng(form, folder + "editor_custom_" + EditorPages[page].Caption + ".png"));
  }
}

}  // namespace
