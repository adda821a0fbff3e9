#pragma once
// Drawing an element in the view-form editor as a user does: a drag on its active page.

#include "forms/ui/formedit.h"
#include "platform/gui/testing/harness.h"

// A drag on the editor's active page from (X, Y) by (DX, DY), through its middle.
inline void DragOnActivePage(TFormCreate& Editor, int32_t X, int32_t Y, int32_t DX, int32_t DY) {
  TGridGraphicControl* s = Editor.Surface(Editor.PageControl1->ActivePageIndex());
  gui_test::MouseDown(s, X, Y);
  gui_test::MouseMove(s, X + DX / 2, Y + DY / 2);
  gui_test::MouseMove(s, X + DX, Y + DY);
  gui_test::MouseUp(s, X + DX, Y + DY);
  gui_test::ProcessEvents();
}
