// "Parse Smile/InChI..." in the started program: File > New makes a database (which opens for
// editing), the navigator appends a record, and the structure control's popup menu parses the text typed
// into its "Update structure" box. Maleic acid is drawn cis and fumaric acid trans (screenshots
// when ZARN_SCREENSHOT_DIR is set, under a virtual X server with the xcb platform).

#include <gtest/gtest.h>

#include "app/startup.h"
#include "app/tests/startedprogram.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/structw.h"
#include "formats/inchiintf.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/navigator.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/testing/harness.h"
#include "schema/viewform.h"
#include "shell/ui/mainform.h"

namespace {

class ParseSmilesTest : public StartedProgramTransferTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadInChILibrary());
    RegisterProgramServices();
    StartedProgramTransferTest::SetUp();
  }

  // The structure control of the shown form.
  static TStructureWindow* StructureControl(TMDIChild& Child) {
    for (uint32_t i = 1; i <= Child.ViewForm()->DataCount(); ++i)
      if (auto* control = dynamic_cast<TDataControl*>(Child.ViewForm()->GetData(i).FControlStore))
        if (auto* structure = dynamic_cast<TStructureWindow*>(control->MainControl())) return structure;
    return nullptr;
  }

  // A right click on the control, then "Parse Smile/InChI..." with Text typed into its box.
  static void Parse(TStructureWindow* Window, const AnsiString& Text, AnsiString& Caption) {
    gui_test::MouseDown(Window, 2, 2, mbRight);
    gui_test::MouseUp(Window, 2, 2, mbRight);
    gui_test::ProcessEvents();
    TMenuItem* root = Window->PopupMenu()->Items();
    TMenuItem* parse = nullptr;
    for (int32_t i = 0; i < root->Count(); ++i)
      if (root->Items(i)->Caption() == "Parse Smile/InChI...") parse = root->Items(i);
    ASSERT_NE(parse, nullptr);
    ASSERT_TRUE(parse->Enabled());
    gui_test::OnNextModal([&](TForm* box) {
      Caption = box->Caption();
      TEdit* edit = InputQueryEdit(box);
      ASSERT_NE(edit, nullptr);
      edit->SetText(Text);
      gui_test::ClickModalButton(box, mrOk);
    });
    gui_test::PickMenuItem(parse);
    Window->PopupMenu()->ClosePopup();
    gui_test::ProcessEvents();
  }

  // The Z/E descriptor of the molecule's one carbon-carbon double bond: 1 Z, 2 E.
  static uint16_t Geometry(TEditedMolecule& M) {
    uint16_t ze = 0;
    for (uint32_t b = 1; b <= M.FBond->NBonds(); ++b)
      if (M.FBond->TB(b) == btDouble && M.FAtom->NA(M.FBond->AT(b, 1)) == 6 && M.FAtom->NA(M.FBond->AT(b, 2)) == 6)
        M.AnalizeZE(static_cast<uint16_t>(b), ze);
    return ze;
  }
};

TEST_F(ParseSmilesTest, MaleicAcidIsDrawnCisAndFumaricAcidTrans) {
  ASSERT_NE(MainZarnForm, nullptr);
  MainZarnForm->Show();
  MainZarnForm->OpenFirstDatabase({}, folder.Path());
  AnswerFileDialog(folder.Name("acids.zov"), "Zarn", "parse_1_new_dialog.png");
  gui_test::OnNextModal([](TForm* fields) { gui_test::ClickModalButton(fields, mrOk); });
  gui_test::PickMenuItem(MainZarnForm->FileNewItem);
  gui_test::ProcessEvents();
  TMDIChild* child = MainZarnForm->FindOpenDatabase(folder.Name("acids.zov"));
  ASSERT_NE(child, nullptr);

  // Maximised as a user would, so that the shots show the whole structure.
  child->SetWindowState(wsMaximized);
  gui_test::ProcessEvents();
  // A new database opens for editing.
  ASSERT_TRUE(child->rxSwitchUpdate->StateOn());
  child->Navigator->Clickulator(-TZOVNavigator::cdAdd);
  gui_test::ProcessEvents();
  TStructureWindow* structure = StructureControl(*child);
  ASSERT_NE(structure, nullptr);

  AnsiString caption;
  Parse(structure, "OC(=O)/C=C\\C(=O)O", caption);
  EXPECT_EQ(caption, "Update structure");
  ASSERT_EQ(structure->Molecule()->FAtom->NAtoms(), 8u);
  EXPECT_EQ(Geometry(*structure->Molecule()), 1) << "maleic acid is cis";
  Shot("parse_2_maleic_acid.png");

  Parse(structure, "OC(=O)/C=C/C(=O)O", caption);
  EXPECT_EQ(Geometry(*structure->Molecule()), 2) << "fumaric acid is trans";
  Shot("parse_3_fumaric_acid.png");
  EXPECT_TRUE(boxes->Requests().empty()) << boxes->Requests()[0].Text;
}

}  // namespace
