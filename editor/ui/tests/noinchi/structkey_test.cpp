// This program never loads the InChI library: a Ctrl+Shift click leaves the clipboard alone.
#include <gtest/gtest.h>

#include "editor/ui/structw.h"
#include "formats/inchiintf.h"
#include "molecule/tests/molbuilder.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"

namespace {

// Clicks a structure window that shows a two-atom molecule while Ctrl and Shift are held, and
// checks that the clipboard keeps the text put there just before.
TEST(StructureWindowWithoutInChI, CtrlShiftClickCopiesNothing) {
  TForm* form = CreateForm<TForm>(Application);
  form->SetBounds(100, 100, 300, 250);
  auto* w = new TStructureWindow(form);
  w->SetParent(form);
  w->SetBounds(10, 10, 200, 150);
  auto m = Make({{6, 4, 0, 0}, {8, 2, 1, 0}}, {{1, 2}});
  w->ReadMolecule(m.get());
  form->Show();
  gui_test::ProcessEvents();
  Clipboard()->SetAsText("before");
  gui_test::Click(w, 5, 5, mbLeft, {ssCtrl, ssShift});
  // Confirms the condition the result depends on: the click itself must not have loaded the
  // library.
  EXPECT_FALSE(InChILibraryLoaded());
  EXPECT_EQ(Clipboard()->AsText(), "before");
  delete form;
}

}  // namespace
