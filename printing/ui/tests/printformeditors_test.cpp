// The print form designer as the editor the engine opens on a database's print forms.
#include "printing/ui/printformeditors.h"

#include <gtest/gtest.h>

#include "engine/formeditors.h"
#include "platform/gui/testing/harness.h"
#include "printing/dbprintforms.h"
#include "printing/ui/printformdesigner.h"
#include "printing/ui/printtabledesigner.h"
#include "schema/dbcontent.h"

using namespace gui_test;

namespace {

// Opens the two print form designers through the global editor registry, as the engine would, and
// answers each modal window from a handler queued beforehand. Registration has to come before the
// first edit call, and resetting the registry at the end keeps its entries from reaching later
// tests.
TEST(PrintFormEditors, TheDesignerEditsTheStoresEntry) {
  RegisterPrintFormEditors();
  TFullDBContent fields;
  TDBPrintForms store;
  store.AddDefaultForm("Label");
  store.AddDefaultForm("Badge");
  OnNextModal([](TForm* form) {
    auto* designer = dynamic_cast<TPrintForm*>(form);
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->EditFormName->Text(), "Badge");
    Click(designer->BitOK);
  });
  EXPECT_TRUE(FormEditors().EditPrintForm(nullptr, fields, store, 1, TCheckNameExist{}));
  // Index 5 lies past the two stored forms, so the call returns false, and no modal handler is
  // queued for it.
  EXPECT_FALSE(FormEditors().EditPrintForm(nullptr, fields, store, 5, TCheckNameExist{}));
  FormEditors() = {};
}

TEST(PrintFormEditors, TheTableDesignerEditsANewTable) {
  RegisterPrintFormEditors();
  TFullDBContent fields;
  TDBPrintForms store;
  store.AddDefaultForm("Label");
  store.AddNew(true);
  OnNextModal([](TForm* form) {
    auto* designer = dynamic_cast<TPrintTableForm*>(form);
    ASSERT_NE(designer, nullptr);
    Click(designer->BitCancel);
  });
  // Cancelling is what makes the result false; the handler's assertion separately establishes that
  // the table designer was opened.
  EXPECT_FALSE(FormEditors().EditPrintTable(nullptr, fields, store, 1, TCheckNameExist{}));
  FormEditors() = {};
}

}  // namespace
