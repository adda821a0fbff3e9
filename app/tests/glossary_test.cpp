// The glossary library in the started program: found by the plug-in scan, its service menu shows
// "Trivial names" modeless until it is closed, its About box shows the library's version texts, its
// help title reaches the help service, and the structure editor takes a structure picked in it.
// With ZARN_SCREENSHOT_DIR set, the windows are saved as pictures.
#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/documentmenus.h"
#include "core/ui/aboutun.h"
#include "core/ui/combsize.h"
#include "editor/ui/implpomekinternal.h"
#include "editor/ui/pomekinternal.h"
#include "editor/ui/sedial.h"
#include "editor/ui/structed.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "platform/gui/buttons.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/modal.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "plugins/plugincache.h"
#include "plugins/servicecontrol.h"
#include "schema/viewform.h"

using namespace gui_test;
namespace fs = std::filesystem;

namespace {

// The glossary's window while it shows: a form captioned "Trivial names".
TForm* GlossaryWindow() {
  // The search goes by caption among the components Application owns, so it finds the window
  // whether it was shown modeless or modal, and null means no such form is left there.
  for (int32_t i = 0; i < Application->ComponentCount(); ++i)
    if (auto* form = dynamic_cast<TForm*>(Application->Components(i));
        form && form->Caption() == "Trivial names")
      return form;
  return nullptr;
}

// Gives the first component of type T that Owner owns directly, without descending into nested
// owners. A null Owner skips the loop and gives null, so callers need only check the result.
template <class T>
T* ChildOf(TComponent* Owner) {
  for (int32_t i = 0; Owner && i < Owner->ComponentCount(); ++i)
    if (auto* c = dynamic_cast<T*>(Owner->Components(i))) return c;
  return nullptr;
}

TButton* ButtonOf(TComponent* Owner, const AnsiString& Caption) {
  for (int32_t i = 0; Owner && i < Owner->ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TButton*>(Owner->Components(i)); b && b->Caption() == Caption) return b;
  return nullptr;
}

// Captions are compared whole, accelerator mark included, so "&About..." and "About..." differ. A
// null Menu gives null, which lets lookups be nested without a check between them.
TMenuItem* ItemOf(TMenuItem* Menu, const AnsiString& Caption) {
  for (int32_t i = 0; Menu && i < Menu->Count(); ++i)
    if (Menu->Items(i)->Caption() == Caption) return Menu->Items(i);
  return nullptr;
}

// The library with its generated data set in the program's files folder, and a help file beside it.
class GlossaryProgramTest : public DocumentMenusTest {
 protected:
  // The library, its data and the folder setting are put in place before the base fixture's set-up
  // runs, so the menu entry can already be there when a test body starts.
  void SetUp() override {
    const AnsiString plugins = folder.Name("plugins/");
    fs::create_directories(plugins.c_str());
    // This form of copy_file throws when a source is missing or the target exists, so an
    // incomplete library folder stops the set-up here.
    for (const char* name : {"Glossary.so", "comp.dat", "glos1.an", "glos1.nam", "glos1.str"})
      fs::copy_file(ProgramFolder() + name, (plugins + name).c_str());
    folder.Write("plugins/GLOSSARY.hlp", "");
    SetProgramFilesFolder(plugins);
    DocumentMenusTest::SetUp();
  }
  // Undoes SetUp in reverse: the base fixture goes first, while the folder setting still stands.
  void TearDown() override {
    DocumentMenusTest::TearDown();
    SetProgramFilesFolder("");
  }
  static TMenuItem* ServiceEntry() {
    return ItemOf(ItemOf(MainZarnForm->MainMenu1->Items(), "&Process structures"), "&Trivial names");
  }
};

}  // namespace

TEST_F(GlossaryProgramTest, TheServiceShowsTrivialNamesModelessUntilItIsClosed) {
  TMenuItem* entry = ServiceEntry();
  ASSERT_NE(entry, nullptr) << "the plug-in scan passed the library over";
  ASSERT_EQ(entry->Count(), 3);
  EXPECT_EQ(entry->Items(0)->Caption(), "&Trivial names...");
  EXPECT_TRUE(entry->Items(1)->IsLine());
  EXPECT_EQ(entry->Items(2)->Caption(), "&About...");

  // Records the order in which the nested calls finish. It and the values below are filled inside
  // callbacks and compared once the outer menu command has returned.
  std::vector<std::string> steps;
  int32_t names = 0;
  uint32_t atoms = 0;
  bool copied = false;
  // Queued before the command is picked, because PickMenuItem does not return until the window is
  // closed; the callback runs from the event loop inside that call.
  QTimer::singleShot(0, [&] {
    ProcessEvents();
    TForm* window = GlossaryWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Modal());
    auto* list = ChildOf<TListScaled>(window);
    auto* structure = ChildOf<TStructureWindow>(window);
    ASSERT_TRUE(list && structure);
    names = list->Items().Count();
    // A name chosen in the list shows its structure.
    list->SetItemIndex(list->Items().IndexOf("2-(2-Hydroxyethyl)isoindole-1,3-dione"));
    // The click handler is called by hand after the selection is set, standing in for the user's
    // click.
    if (list->OnClick) list->OnClick(list);
    atoms = structure->Molecule()->FAtom->NAtoms();
    window->SetBounds(100, 100, 640, 420);
    ProcessEvents();
    Shot("glossary_1_trivial_names.png");
    // Emptied first, so that the format found afterwards can only come from the Copy button.
    Clipboard()->Clear();
    Click(ButtonOf(window, "&Copy"));
    copied = Clipboard()->HasFormat(RegisterClipboardFormat("MDL_MOL"));
    steps.push_back("shown");
    // The command again while the window is open shows the same window and waits as well.
    QTimer::singleShot(0, [&steps, window] {
      EXPECT_EQ(GlossaryWindow(), window);
      steps.push_back("closing");
      window->Close();
    });
    // This call waits too, one level deeper. The timer queued just above closes the window from
    // inside it, so the inner command returns before the outer one.
    PickMenuItem(ServiceEntry()->Items(0));
    steps.push_back("inner returned");
  });
  PickMenuItem(entry->Items(0));
  steps.push_back("outer returned");
  EXPECT_EQ(steps, (std::vector<std::string>{"shown", "closing", "inner returned", "outer returned"}));
  EXPECT_EQ(names, 568);
  // Hydrogens are not counted: 10 C + 1 N + 3 O = 14.
  EXPECT_EQ(atoms, 14u);  // C10H9NO3
  EXPECT_TRUE(copied);
  EXPECT_EQ(GlossaryWindow(), nullptr);
}

TEST_F(GlossaryProgramTest, AboutShowsTheLibrarysVersionTextsAndTheHelpTitleReachesTheHelpService) {
  ASSERT_NE(ServiceEntry(), nullptr);
  AnsiString product, version;
  // The handler is registered before the menu command because the box is modal: it runs while
  // PickMenuItem is waiting, and the modal result it sets lets that call return.
  OnNextModal([&](TForm* form) {
    auto* box = dynamic_cast<TAboutBox*>(form);
    ASSERT_NE(box, nullptr);
    product = box->ProductName->Caption();
    version = box->Version->Caption();
    Shot("glossary_2_about.png");
    form->SetModalResult(mrOk);
  });
  PickMenuItem(ServiceEntry()->Items(2));
  EXPECT_EQ(product, "Glossary");
  // A search from the end limited to position 0 is a prefix test: "0.9" gives 0, while "1.0.2"
  // gives npos.
  EXPECT_EQ(version.rfind("0.", 0), 0u) << version;

  TMenuItem* help = ItemOf(MainZarnForm->Help1, "Trivial names");
  ASSERT_NE(help, nullptr);
  std::vector<THelpRequest> requests;
  SetHelpRequestObserver([&requests](const THelpRequest& r) { requests.push_back(r); });
  boxes->Answer(mrOk);
  PickMenuItem(help);
  // The observer holds a reference to the local vector, so it is removed before that vector goes
  // out of scope.
  SetHelpRequestObserver(nullptr);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].HelpFile, folder.Name("plugins/GLOSSARY.hlp"));
}

TEST_F(GlossaryProgramTest, TheEditorTakesTheStructurePickedInItsGlossary) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "compounds", 3);
  TMDIChild* child = OpenThroughFileMenu(base + ".zov");
  ASSERT_NE(child, nullptr);
  child->rxSwitchUpdate->SetStateOn(true);
  THighlightStructure* shown = nullptr;
  const TFormDescription* form = child->ViewForm();
  // Form elements are numbered from 1 to DataCount inclusive. The loop stops at the first whose
  // main control is a structure view; with no form it does not run, and the assertion below fails.
  for (uint32_t i = 1; form && i <= form->DataCount() && !shown; ++i)
    if (auto* control = dynamic_cast<TDataControl*>(form->GetData(i).FControlStore))
      shown = dynamic_cast<THighlightStructure*>(control->MainControl());
  ASSERT_NE(shown, nullptr);

  int picks = 0;
  uint32_t picked = 0, placed = 0, armed = 0, recordAtoms = 0;
  int command = 0;
  OnNextModal([&](TForm* dialog) {
    ProcessEvents();
    TStructureEditorForm& editor = *FormSEDialog->SEActive->SE;
    EXPECT_TRUE(editor.IsCommandEnabled(799)) << "the editor found no glossary library";
    // Registered from within the editor's own handler, so it applies to the next modal form, the
    // glossary opened by the button click below.
    OnNextModal([&](TForm* window) {
      ProcessEvents();
      EXPECT_EQ(window->Caption(), "Trivial names");
      auto* list = ChildOf<TListScaled>(window);
      auto* structure = ChildOf<TStructureWindow>(window);
      ASSERT_TRUE(list && structure);
      list->SetItemIndex(list->Items().IndexOf("Benzoic acid"));
      if (list->OnClick) list->OnClick(list);
      picked = structure->Molecule()->FAtom->NAtoms();
      window->SetBounds(120, 120, 600, 400);
      ProcessEvents();
      Shot("glossary_3_editor_glossary.png");
      ASSERT_TRUE(structure->OnSelection);
      ++picks;
      // Raises the selection event directly instead of clicking the drawing. This handler sets no
      // modal result; the last assertion of the test checks that no glossary window remains after
      // the pick.
      structure->OnSelection(structure, 0, {}, 10, 10, 1, 0);
    });
    auto* button = dynamic_cast<TControl*>(editor.FindComponent("GlossaryTemplates"));
    ASSERT_NE(button, nullptr);
    Click(button);
    ProcessEvents();
    command = editor.Selection().CommandNo;
    // Without a picked molecule this stays 0, which fails the comparison with the picked count
    // instead of dereferencing null.
    armed = editor.Selection().TempMol ? editor.Selection().TempMol->FAtom->NAtoms() : 0;
    // A click on empty space beside the record's structure puts the picked one there (the press
    // starts the drag that would turn it; the release ends it where it was pressed).
    TSimpleMolecule before;
    before.VariantToMolecule(FormSEDialog->Molecule());
    recordAtoms = before.FAtom->NAtoms();
    TEditStructure* canvas = editor.StructureWindow1;
    // Multiplying before dividing keeps the integer arithmetic exact enough: a canvas of 800 by
    // 400 gives the point (700, 300), right of and below the centre.
    const int32_t x = canvas->Width() * 7 / 8, y = canvas->Height() * 3 / 4;
    // The release must be arranged before the press, since the press enters a mouse loop that
    // waits for it.
    OnNextMouseLoop([canvas, x, y] { MouseUp(canvas, x, y); });
    Click(canvas, x, y);
    ProcessEvents();
    TSimpleMolecule result;
    result.VariantToMolecule(FormSEDialog->Molecule());
    placed = result.FAtom->NAtoms();
    Shot("glossary_4_editor_placed.png");
    Click(editor.BitCancel);
    // Sets a result only if the Cancel click left none, so the dialog ends and DblClick below can
    // return.
    if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
  });
  DblClick(shown);
  ProcessEvents();
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(picked, 9u);  // benzoic acid's heavy atoms
  EXPECT_EQ(command, 799);
  EXPECT_EQ(armed, picked);
  // The pick is added to the record's structure, not put in its place: a record of 12 atoms would
  // end with 12 + 9 = 21.
  EXPECT_EQ(placed, recordAtoms + picked);
  EXPECT_EQ(GlossaryWindow(), nullptr);
}
