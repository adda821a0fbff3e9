#pragma once
// Working in the view-form editor as a user does: a drag on its active page, a field chosen in its
// field list, a row picked in one of its lists; and the fields of the database it edits a form of.

#include <gtest/gtest.h>

#include "forms/ui/formedit.h"
#include "platform/gui/testing/harness.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

// A drag on the editor's active page from (X, Y) by (DX, DY), through its middle.
inline void DragOnActivePage(TFormCreate& Editor, int32_t X, int32_t Y, int32_t DX, int32_t DY) {
  TGridGraphicControl* s = Editor.Surface(Editor.PageControl1->ActivePageIndex());
  gui_test::MouseDown(s, X, Y);
  gui_test::MouseMove(s, X + DX / 2, Y + DY / 2);
  gui_test::MouseMove(s, X + DX, Y + DY);
  gui_test::MouseUp(s, X + DX, Y + DY);
  gui_test::ProcessEvents();
}

// Picks the row Row of a drop-down list, as a click on it does.
inline void PickRow(TComboBox* Combo, const AnsiString& Row) {
  const int32_t i = Combo->Items().IndexOf(Row);
  ASSERT_GE(i, 0) << Row;
  Combo->SetItemIndex(i);
  if (Combo->OnChange) Combo->OnChange(Combo);
}

// Binds the selected element to the field list's row of Name (with or without the "*" of a field
// in use).
inline void ChooseField(TFormCreate& Editor, const AnsiString& Name) {
  const bool used = Editor.ComboFields->Items().IndexOf(Name) < 0;
  PickRow(Editor.ComboFields, used ? "*" + Name : Name);
}

// Appends a field to the field list.
inline void AddField(TFullDBContent& Content, const char* Name, int32_t Type, int32_t ID, uint8_t ArraySize = 0) {
  TSingleBase field;
  field.ZeroData();
  field.FieldName = Name;
  field.FieldType = Type;
  field.ThisID = ID;
  field.ArraySize = ArraySize;
  Content.Add(&field);
}
