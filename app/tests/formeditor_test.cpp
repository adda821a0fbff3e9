// The started program on a database of NCI records: View > New form... opens "Form editing", a
// form is drawn there with the mouse and stored, the window shows it after the database was
// reopened, and View > Edit form... opens it again unchanged. With ZARN_SCREENSHOT_DIR set, the
// editor and the window are saved as pictures.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/documentmenus.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/testing/formeditdrag.h"
#include "forms/ui/formedit.h"
#include "platform/rtl/streams.h"
#include "schema/viewform.h"

using namespace gui_test;

namespace {

// The form's stored bytes in the database's definition.
std::string StoredBytes(TMDIChild& Child, const AnsiString& Name) {
  TDBManager* db = Child.Manager();
  const TFormDescription* form = db->FDBFormContent->FindForm(Name);
  if (!form) return {};
  TMemoryStream stream;
  form->SaveToStream(stream, db->FCurrentDataVersion);
  return {static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())};
}

// Binds the selected element to the row of ComboFields that reads Text.
void Choose(TFormCreate& Editor, const AnsiString& Text) {
  const int32_t row = Editor.ComboFields->Items().IndexOf(Text);
  ASSERT_GE(row, 0) << Text;
  Editor.ComboFields->SetItemIndex(row);
  Editor.ComboFieldsChange(Editor.ComboFields);
}

class FormEditorProgramTest : public DocumentMenusTest {};

TEST_F(FormEditorProgramTest, ANewFormIsDrawnStoredShownAndOpensAgainUnchanged) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "compounds", 4);
  TMDIChild* child = OpenThroughFileMenu(base + ".zov");
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(EnabledWhenOpened(child->View1, "Newform1"));
  ASSERT_TRUE(EnabledWhenOpened(child->View1, "Editform1"));
  const int32_t formsBefore = child->ComboForm->Items().Count();

  bool shown = false;
  OnNextModal([&shown](TForm* Form) {
    auto* editor = dynamic_cast<TFormCreate*>(Form);
    ASSERT_NE(editor, nullptr) << Form->Caption();
    shown = true;
    EXPECT_EQ(editor->Caption(), "Form editing");
    ASSERT_EQ(editor->PageControl1->PageCount(), 1);
    EXPECT_EQ(editor->PageControl1->Pages(0)->Caption(), "Default1");
    EXPECT_TRUE(editor->Elements(0).empty());
    EXPECT_FALSE(editor->ComboFields->Enabled());
    Shot("formeditor-new.png");
    // The structure box takes the first field; the others are bound from the field list.
    DragOnActivePage(*editor, 16, 16, 240, 160);
    EXPECT_EQ(editor->SelectedElement()->Caption(), "Structure");
    DragOnActivePage(*editor, 280, 16, 240, 32);
    Choose(*editor, "SMILES");
    DragOnActivePage(*editor, 280, 80, 160, 32);
    AnswerNextMessageBox(mrOk);
    Choose(*editor, "Label");
    EXPECT_EQ(editor->SelectedElement()->Caption(), "Static Label");
    editor->EditFormName->SetText("Drawn");
    Shot("formeditor-drawn.png");
    Click(editor->BitOK);
  });
  PickMenuItem(Item(child->View1, "Newform1"));
  ProcessEvents();
  ASSERT_TRUE(shown);
  ASSERT_EQ(child->ComboForm->Items().Count(), formsBefore + 1);
  EXPECT_EQ(child->ComboForm->Text(), "Drawn");
  ASSERT_NE(child->ViewForm(), nullptr);
  const TFormDescription& form = *child->ViewForm();
  EXPECT_EQ(form.FormName(), "Drawn");
  ASSERT_EQ(form.DataCount(), 3u);
  EXPECT_EQ(form.GetData(2).FFieldID, 4);
  EXPECT_EQ(form.GetData(3).FFieldID, seLabel);
  EXPECT_EQ(form.GetData(1).W, 240);

  // The database reopened shows the form as it was drawn.
  PickMenuItem(MainZarnForm->FileCloseItem);
  ProcessEvents();
  ASSERT_EQ(MainZarnForm->FindOpenDatabase(base + ".zov"), nullptr);
  child = OpenThroughFileMenu(base + ".zov");
  ASSERT_NE(child, nullptr);
  const int32_t drawn = child->ComboForm->Items().IndexOf("Drawn");
  ASSERT_GE(drawn, 0);
  child->ComboForm->SetItemIndex(drawn);
  child->ComboFormChange(child->ComboForm);
  ProcessEvents();
  ASSERT_EQ(child->ViewForm()->FormName(), "Drawn");
  EXPECT_EQ(child->ViewForm()->DataCount(), 3u);
  EXPECT_EQ(child->FormPages->Pages(0)->Caption(), "Default1");
  Shot("formeditor-window.png");

  // Edit form... without a change writes the same form.
  const std::string before = StoredBytes(*child, "Drawn");
  ASSERT_FALSE(before.empty());
  shown = false;
  OnNextModal([&shown](TForm* Form) {
    auto* editor = dynamic_cast<TFormCreate*>(Form);
    ASSERT_NE(editor, nullptr) << Form->Caption();
    shown = true;
    EXPECT_EQ(editor->EditFormName->Text(), "Drawn");
    ASSERT_EQ(editor->Elements(0).size(), 3u);
    EXPECT_EQ(editor->Elements(0)[1]->Caption(), "SMILES");
    EXPECT_FALSE(editor->IsModified());
    Click(editor->BitOK);
  });
  PickMenuItem(Item(child->View1, "Editform1"));
  ProcessEvents();
  ASSERT_TRUE(shown);
  EXPECT_EQ(StoredBytes(*child, "Drawn"), before);
  EXPECT_EQ(child->ViewForm()->FormName(), "Drawn");
}

}  // namespace
