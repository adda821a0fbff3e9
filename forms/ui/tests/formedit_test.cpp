/*
 * Drives the form editor the way a user does, by drags, clicks, keys and combo rows, and checks
 * both the elements on its pages and the form description that OK writes. The fixture supplies the
 * field list and the form; a test may fill the form before it opens the dialog, which reads it
 * then. Questions are modal, so their answers are queued before the action that raises them. The
 * form stays as it was until OK succeeds.
 */
#include "forms/ui/formedit.h"

#include <gtest/gtest.h>

#include <memory>

#include "forms/testing/formeditdrag.h"
#include "forms/ui/staticcontrols.h"
#include "platform/gui/application.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

using namespace gui_test;

namespace {

class FormEditTest : public testing::Test {
 protected:
  // After the fixed Structure, Brutto-formula and Molecular weight: a text line, a number pair
  // array and an integer.
  void SetUp() override {
    // The arguments after the name are the type, the field ID and, for an array, its number of
    // columns. These fields take rows 3 to 5 of the field list, after the three fixed ones.
    AddField(content, "Name", 6, 10);
    AddField(content, "Shifts", 3, 11, 2);
    AddField(content, "Count", 5, 12);
  }
  std::unique_ptr<TFormCreate> Open() {
    std::unique_ptr<TFormCreate> d(CreateForm<TFormCreate>(Application, &content, &form));
    d->Show();
    ProcessEvents();
    return d;
  }
  static TSingleForm Element(int32_t Field, int32_t Page, int32_t X) {
    TSingleForm e;
    e.FFieldID = Field;
    e.FPageNumber = Page;
    e.X = X;
    e.Y = 16;
    e.W = 120;
    e.H = 48;
    return e;
  }

  TFullDBContent content;
  TFormDescription form;
};

TEST_F(FormEditTest, ANewFormHasOnePageDefault1AndTheFieldListDisabled) {
  auto d = Open();
  EXPECT_TRUE(FormEditorActive);
  EXPECT_EQ(d->Caption(), "Form editing");
  ASSERT_EQ(d->PageControl1->PageCount(), 1);
  EXPECT_EQ(d->PageControl1->Pages(0)->Caption(), "Default1");
  EXPECT_TRUE(d->Elements(0).empty());
  EXPECT_FALSE(d->ComboFields->Enabled());
  // Six database fields are followed by eleven static kinds, so row 6 is the first static one.
  EXPECT_EQ(d->ComboFields->Items().Count(), 6 + 11);
  EXPECT_FALSE(d->IsModified());
  d.reset();
  EXPECT_FALSE(FormEditorActive);
}

TEST_F(FormEditTest, DrawingMakesElementsBoundToTheFirstUnusedField) {
  auto d = Open();
  // A drag of 9 or less (one grid step) makes nothing.
  DragOnActivePage(*d, 40, 40, 8, 0);
  EXPECT_TRUE(d->Elements(0).empty());
  // 16 by 0 is widened and heightened to 24 by 24.
  DragOnActivePage(*d, 40, 40, 16, 0);
  ASSERT_EQ(d->Elements(0).size(), 1u);
  TDataGroupBox* first = d->Elements(0)[0];
  EXPECT_EQ(first->BoundsRect(), Bounds(40, 40, 24, 24));
  EXPECT_EQ(first->Caption(), "Structure");
  EXPECT_EQ(first->FFieldID, content.GetItem(0)->ThisID);
  EXPECT_EQ(d->ComboFields->Items().Strings(0), "*Structure");
  EXPECT_EQ(d->ComboControls->Items().Strings(0), "Control1-Structure");
  EXPECT_TRUE(d->IsModified());
  // A second element of the same field keeps the "*" until both are released.
  DragOnActivePage(*d, 200, 40, 80, 40);
  TDataGroupBox* second = d->SelectedElement();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Caption(), "Brutto-formula");
  // The test calls the change handler itself after setting the row. Moving the second element to
  // Structure raises that field's use count to 2 and frees Brutto-formula, which loses its star.
  d->ComboFields->SetItemIndex(0);
  d->ComboFieldsChange(d->ComboFields);
  EXPECT_EQ(second->Caption(), "Structure");
  EXPECT_EQ(d->UseCount(0), 2);
  EXPECT_EQ(d->ComboFields->Items().Strings(1), "Brutto-formula");
  // The answer is queued before the key press because deleting asks first. This removes the second
  // element, so the count of Structure falls from 2 to 1 and the star stays; the next deletion
  // brings it to 0.
  AnswerNextMessageBox(mrYes);
  PressKey(d->StretchHandle1, VK_DELETE);
  EXPECT_EQ(d->ComboFields->Items().Strings(0), "*Structure");
  EXPECT_EQ(d->SelectedElement(), first);
  AnsiString question;
  AnswerNextMessageBox(mrYes, &question);
  PressKey(d->StretchHandle1, VK_DELETE);
  EXPECT_EQ(question, "The selected control box will be deleted irrecoverably. Continue?");
  EXPECT_EQ(d->ComboFields->Items().Strings(0), "Structure");
  EXPECT_TRUE(d->Elements(0).empty());
  EXPECT_EQ(d->ComboControls->Items().Count(), 0);
}

TEST_F(FormEditTest, WithEveryFieldInUseANewElementStaysUnassigned) {
  auto d = Open();
  // Six boxes in two rows of three use up the six fields. For k = 4 the corner is 40 + 100 * 1 =
  // 140 by 40 + 80 * 1 = 120, so boxes of 80 by 40 do not touch.
  for (int32_t k = 0; k < 6; ++k) DragOnActivePage(*d, 40 + 100 * (k % 3), 40 + 80 * (k / 3), 80, 40);
  DragOnActivePage(*d, 40, 240, 80, 40);
  TDataGroupBox* e = d->SelectedElement();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Caption(), "???");
  EXPECT_EQ(e->FFieldID, 0);
  EXPECT_TRUE(d->ComboFields->Enabled());
  EXPECT_TRUE(d->ComboFields->DroppedDown());
  d->ComboFields->SetDroppedDown(false);
  // A static kind binds with its name, and a hint says where its content is edited.
  AnswerNextMessageBox(mrOk);
  d->ComboFields->SetItemIndex(6);
  d->ComboFieldsChange(d->ComboFields);
  EXPECT_EQ(e->FFieldID, seLabel);
  EXPECT_EQ(e->Caption(), "Static Label");
}

TEST_F(FormEditTest, PagesAreNumberedOnAndStoredElementsBeyondThePagesGoToTheFirst) {
  form.SetFormName("Stored");
  form.SetPageName(0, "Main");
  form.SetData(1, Element(10, 0, 16));
  form.SetData(2, Element(11, 7, 160));
  form.SetData(3, Element(99, 0, 300));
  auto d = Open();
  EXPECT_EQ(d->EditFormName->Text(), "Stored");
  ASSERT_EQ(d->PageControl1->PageCount(), 1);
  ASSERT_EQ(d->Elements(0).size(), 3u);
  EXPECT_EQ(d->Elements(0)[1]->Caption(), "Shifts");
  EXPECT_EQ(d->Elements(0)[2]->Caption(), "???");
  EXPECT_TRUE(d->ComboFields->Enabled());
  Click(d->BitNewPage);
  Click(d->BitNewPage);
  EXPECT_EQ(d->PageControl1->Pages(2)->Caption(), "Default2");
  // Three pages become two and then three again. The new page is called Default3 although the
  // count is back at three, so the numbering goes on and does not follow the page count.
  AnswerNextMessageBox(mrYes);
  Click(d->BitDeletePage);
  Click(d->BitNewPage);
  EXPECT_EQ(d->PageControl1->Pages(2)->Caption(), "Default3");
}

TEST_F(FormEditTest, OKStoresWhatTheUserSeesAndDropsWhatCannotBeShown) {
  form.SetFormName("Stored");
  // Page 0 has no element, and neither has the page added below. Both are dropped on OK, so Main
  // moves from page 1 to page 0 and its elements must be renumbered with it.
  form.SetPageName(0, "Empty");
  form.SetPageName(1, "Main");
  TSingleForm text = Element(10, 1, 16);
  text.FRealStyle = 0;
  text.FPropertyString = "Caption = 'x'";
  TSingleForm count = Element(12, 1, 160);
  count.FRealStyle = 4;
  count.FPictureStyle = 1;
  TSingleForm gone = Element(99, 1, 300);
  TSingleForm label = Element(seLabel, 1, 400);
  label.FRealStyle = 5;
  label.FPropertyString = AnsiString(70000, 'x');
  // Entries are numbered from 1, so DataCount() + 1 appends. Since the unknown field in third
  // place is dropped, the label stored fourth is read back as entry 3.
  for (const TSingleForm& e : {text, count, gone, label}) form.SetData(form.DataCount() + 1, e);
  auto d = Open();
  Click(d->BitNewPage);
  Click(d->BitOK);
  ASSERT_EQ(d->ModalResult(), mrOk);
  ASSERT_EQ(form.PageCount(), 1);
  EXPECT_EQ(form.GetPageName(0), "Main");
  ASSERT_EQ(form.DataCount(), 3u);
  const TSingleForm a = form.GetData(1), b = form.GetData(2), c = form.GetData(3);
  EXPECT_EQ(a.FPageNumber, 0);
  EXPECT_EQ(a.FRealStyle, 0);
  EXPECT_EQ(a.FPropertyString, "Caption = 'x'");
  EXPECT_FALSE(a.FHasRuler);
  // An integer field uses neither a number style nor, without an array, a picture.
  EXPECT_EQ(b.FRealStyle, 2);
  EXPECT_EQ(b.FPictureStyle, 0);
  EXPECT_EQ(c.FFieldID, seLabel);
  EXPECT_EQ(c.FRealStyle, 5);
  EXPECT_TRUE(c.FPropertyString.empty());
  EXPECT_EQ(Bounds(c.X, c.Y, c.W, c.H), Bounds(400, 16, 120, 48));
}

TEST_F(FormEditTest, AnEmptyNameAndDiscardedChangesKeepTheEditorOpen) {
  auto d = Open();
  DragOnActivePage(*d, 40, 40, 80, 40);
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  Click(d->BitOK);
  EXPECT_EQ(text, "Please define the form name");
  EXPECT_EQ(d->ModalResult(), mrNone);
  EXPECT_EQ(form.DataCount(), 0u);
  AnswerNextMessageBox(mrNo, &text);
  Click(d->BitCancel);
  EXPECT_EQ(text, "All changes will be discarded. Continue?");
  EXPECT_EQ(d->ModalResult(), mrNone);
  AnswerNextMessageBox(mrNo, &text);
  // Starting from true shows that the handler itself refused the close after the answer No.
  bool canClose = true;
  d->OnCloseQuery(d.get(), canClose);
  EXPECT_FALSE(canClose);
  AnswerNextMessageBox(mrYes);
  Click(d->BitCancel);
  EXPECT_EQ(d->ModalResult(), mrCancel);
  EXPECT_EQ(form.DataCount(), 0u);
}

}  // namespace
