// The program's start-up makes the main window and then the structure editor dialog; Tools >
// Options reaches the Options dialog; a data form edits a structure through the editor dialog by
// the calling protocol, judged by RDKit and Open Babel. The test program stands beside the
// predefined template file "POMEK.TPL", as the program does.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "app/tests/startedprogram.h"
#include "editor/ui/pomekinternal.h"
#include "editor/ui/sedial.h"
#include "editor/ui/shortspeedbutton.h"
#include "editor/ui/structed.h"
#include "editor/ui/temdlg.h"
#include "editor/ui/tests/structurejudge.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/molfiletext.h"
#include "formats/sdfwrite.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/variant.h"
#include "recordsets/ui/querystring.h"
#include "search/ui/sbuild.h"
#include "shell/ui/mainform.h"
#include "shell/ui/optionsdialog.h"

using namespace gui_test;

namespace {

using StartUpTest = StartedProgramTest;

TEST_F(StartUpTest, MakesTheMainWindowTheQueryFormsAndThenTheEditorDialog) {
  ASSERT_NE(MainZarnForm, nullptr);
  EXPECT_EQ(Application->MainForm(), MainZarnForm);
  // The application owns them in the order they were made.
  std::vector<TComponent*> made;
  for (int32_t i = 0; i < Application->ComponentCount(); ++i) {
    TComponent* c = Application->Components(i);
    if (c == MainZarnForm || c == FormSearch || c == FormQueryString || c == FormSEDialog) made.push_back(c);
  }
  EXPECT_EQ(made, (std::vector<TComponent*>{MainZarnForm, FormSearch, FormQueryString, FormSEDialog}));
  EXPECT_FALSE(FormSearch->Visible());
  EXPECT_FALSE(FormQueryString->Visible());
  ASSERT_NE(FormSEDialog, nullptr);
  EXPECT_EQ(FormSEDialog->Owner(), Application);
  EXPECT_FALSE(FormSEDialog->Visible());
  EXPECT_TRUE(InitializationDone());
}

TEST_F(StartUpTest, ToolsOptionsShowsTheOptionsDialog) {
  ASSERT_TRUE(MainZarnForm->ToolOptionsItem->Enabled());
  bool shown = false;
  OnNextModal([&shown](TForm* form) {
    shown = dynamic_cast<TFormZarnOptions*>(form) != nullptr && form->Owner() == MainZarnForm;
    EXPECT_EQ(form->Caption(), "Options");
    ClickModalButton(form, mrCancel);
  });
  PickMenuItem(MainZarnForm->ToolOptionsItem);
  EXPECT_TRUE(shown);
}

TPoint AtomPoint(const TSimpleMolecule& m, uint32_t a) {
  return {TSimpleMolecule::XRoundForDC(m.FAtom->RX(a)), TSimpleMolecule::YRoundForDC(m.FAtom->RY(a))};
}

// A press on a template dialog's atom picks it and closes the dialog.
void PickTemplateAtom(TTemplateDialog& dialog, uint32_t atom) {
  ProcessEvents();
  const TPoint p = AtomPoint(*dialog.Molecule(), atom);
  MouseMove(dialog.StructureWindow1, p.X, p.Y);
  MouseDown(dialog.StructureWindow1, p.X, p.Y);
  MouseUp(dialog.StructureWindow1, p.X, p.Y);
  if (dialog.ModalResult() == mrNone) Click(dialog.BitBtn1);
}

// The user of the dialog: picks benzene from the rings of the Templates page, hangs it on the
// caffeine carbon between the two nitrogens of the five-ring, and presses OK.
void AddPhenylAndPressOK(TStructureEditorForm& editor) {
  TShortSpeedButton* rings = nullptr;
  for (TShortSpeedButton* b : editor.ToolButtons)
    if (b->Tag() == 601) rings = b;
  ASSERT_NE(rings, nullptr);
  ASSERT_EQ(editor.ChemistryPage->ActivePage(), editor.Pages[pgTemplates]);
  OnNextModal([](TForm* f) {
    auto* dialog = dynamic_cast<TTemplateDialog*>(f);
    ASSERT_NE(dialog, nullptr);
    PickTemplateAtom(*dialog, 1);  // benzene's first atom, of the four rings of record 1
  });
  Click(rings);
  ASSERT_EQ(editor.Selection().CommandNo, 601);

  TEditStructure* canvas = editor.StructureWindow1;
  const TSimpleMolecule& m = *canvas->Molecule();
  uint32_t ch = 0;
  for (uint32_t a = 1; a <= m.FAtom->NAtoms(); a++)
    if (m.FAtom->NA(a) == 6 && m.FAtom->NB(a) == 2) ch = a;
  ASSERT_NE(ch, 0u);
  const TPoint p = AtomPoint(m, ch);
  OnNextMouseLoop([canvas, p] { MouseUp(canvas, p.X, p.Y); });
  MouseMove(canvas, p.X, p.Y);
  MouseDown(canvas, p.X, p.Y);
  ProcessEvents();
  Click(editor.BitOK);
}

TEST_F(StartUpTest, ADataFormEditsAStructureThroughTheDialog) {
  ASSERT_NE(FormSEDialog, nullptr);
  std::ifstream in(ZARN_CAFFEINE_MOL);
  std::stringstream text;
  text << in.rdbuf();
  TSimpleMolecule caffeine;
  ASSERT_TRUE(MolfileToStructure(&caffeine, text.str(), nullptr));

  // The structure control of a data form, as it calls the dialog.
  FormSEDialog->ClearNotifications();
  FormSEDialog->SetCaption("Structure");
  FormSEDialog->SetIsQuery(false);
  FormSEDialog->SetMolecule(caffeine.MoleculeToVariant());
  FormSEDialog->SEActive->ActivateTemplate();
  OnNextModal([](TForm*) {
    ProcessEvents();
    AddPhenylAndPressOK(*FormSEDialog->SEActive->SE);
  });
  ASSERT_EQ(FormSEDialog->ShowModal(), mrOk);
  ASSERT_TRUE(FormSEDialog->Modified());
  TSimpleMolecule edited;
  edited.VariantToMolecule(FormSEDialog->Molecule());

  AnsiString molfile;
  StructureToMolfile(&edited, nullptr, false, molfile);
  const char* meant = "Cn1c(-c2ccccc2)nc2c1c(=O)n(C)c(=O)n2C";  // 8-phenylcaffeine
  const TStructureJudgement judged = JudgeMolfile(molfile, meant);
  ASSERT_EQ(judged.ExitCode, 0);
  EXPECT_EQ(judged.Drawn, judged.Meant) << "RDKit's SMILES of the edited molecule, then of " << meant << "\n"
                                        << molfile;
  EXPECT_EQ(judged.DrawnKey, judged.MeantKey);
  ASSERT_EQ(judged.MeantKey.size(), 27u);
  ASSERT_TRUE(LoadInChILibrary());
  AnsiString ours;
  GetInChIKey(edited, ours, false);
  EXPECT_EQ(ours, judged.MeantKey) << "our InChIKey of the edited molecule";
}

}  // namespace
