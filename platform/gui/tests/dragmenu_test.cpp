/*
 * Drives drag and drop between two list boxes, and popup and main menus, with simulated mouse and
 * key input. The fixture builds a new form with a filled list on the left and an empty one on the
 * right. The tests attach handlers that record their calls, send the input through the harness,
 * and then compare the record with the state of the controls. Where input is sent, the form is
 * shown first. Deleting the form at the end also frees the lists and menus it owns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/drag.h"
#include "platform/gui/dragtargets.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"

using namespace gui_test;

namespace {

class DragMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(50, 50, 400, 300);
    left = new TListBox(form);
    left->SetParent(form);
    left->SetBounds(10, 10, 150, 200);
    left->Items().SetText("one\r\ntwo\r\nthree");
    right = new TListBox(form);
    right->SetParent(form);
    // The left list ends at x = 160 and this one starts at 200, so a drag between them crosses 40
    // pixels of bare form.
    right->SetBounds(200, 10, 150, 200);
  }
  void TearDown() override { delete form; }

  TForm* form = nullptr;
  TListBox* left = nullptr;
  TListBox* right = nullptr;
};

// The number of "over" entries depends on how many moves the harness sends, so the log is checked
// from both ends. The shortest valid log has five entries: start, enter, leave, drop, end.
TEST_F(DragMenuTest, DragFromOneListToAnotherDeliversOverDropEndInOrder) {
  std::vector<AnsiString> log;
  left->SetDragMode(dmAutomatic);
  // The drag object is left as it was passed in, so the handlers see the dragged control itself as
  // the source.
  left->OnStartDrag = [&](TObject*, TDragObject*&) { log.push_back("start"); };
  right->OnDragOver = [&](TObject* sender, TObject* source, int32_t, int32_t, TDragState state,
                          bool& accept) {
    EXPECT_EQ(sender, right);
    log.push_back(state == dsDragEnter ? "enter" : state == dsDragMove ? "over" : "leave");
    // Accepting is decided anew on each call; without it the drop would be refused, as in the next
    // test.
    accept = source == left;
  };
  int32_t dropX = -1, dropY = -1;
  right->OnDragDrop = [&](TObject*, TObject* source, int32_t x, int32_t y) {
    EXPECT_EQ(source, left);
    dropX = x;
    dropY = y;
    log.push_back("drop");
  };
  TObject* endTarget = nullptr;
  left->OnEndDrag = [&](TObject*, TObject* target, int32_t, int32_t) {
    endTarget = target;
    log.push_back("end");
  };
  form->Show();
  Drag(left, Point(20, 5), right, Point(30, 40));
  EXPECT_FALSE(DragActive());
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log.front(), "start");
  EXPECT_EQ(log[1], "enter");
  // The target is told that the pointer has left before it receives the drop, so a handler that
  // removes its drop mark on leave has done so by then.
  EXPECT_EQ(log[log.size() - 3], "leave");
  EXPECT_EQ(log[log.size() - 2], "drop");
  EXPECT_EQ(log.back(), "end");
  EXPECT_EQ(endTarget, right);
  // The drop position is relative to the receiving list. In the form's coordinates the same point
  // would be (230, 50).
  EXPECT_EQ(dropX, 30);
  EXPECT_EQ(dropY, 40);
}

TEST_F(DragMenuTest, RefusedDropEndsWithoutTarget) {
  left->SetDragMode(dmAutomatic);
  right->OnDragOver = [](TObject*, TObject*, int32_t, int32_t, TDragState, bool& accept) { accept = false; };
  bool dropped = false;
  right->OnDragDrop = [&](TObject*, TObject*, int32_t, int32_t) { dropped = true; };
  // Starts out as a non-null value, so that finding nullptr later proves OnEndDrag ran and
  // reported no target.
  TObject* endTarget = left;
  left->OnEndDrag = [&](TObject*, TObject* target, int32_t, int32_t) { endTarget = target; };
  form->Show();
  Drag(left, Point(20, 5), right, Point(30, 40));
  EXPECT_FALSE(dropped);
  EXPECT_EQ(endTarget, nullptr);
}

TEST_F(DragMenuTest, ManualDragStartsAfterTheThresholdAndEscapeCancels) {
  // Passing false asks for a drag that waits until the mouse has moved far enough, so a plain
  // click on the list does not start one.
  left->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) { left->BeginDrag(false); };
  int starts = 0;
  left->OnStartDrag = [&](TObject*, TDragObject*&) { ++starts; };
  bool ended = false;
  left->OnEndDrag = [&](TObject*, TObject* target, int32_t, int32_t) {
    ended = true;
    EXPECT_EQ(target, nullptr);
  };
  form->Show();
  MouseDown(left, 20, 20);
  // Two pixels across and one down from the press is too little to start; the next move, 20 pixels
  // each way, is enough.
  MouseMove(left, 22, 21, {ssLeft});
  EXPECT_EQ(starts, 0);  // still inside the threshold
  MouseMove(left, 40, 40, {ssLeft});
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(left->Dragging());
  // Escape ends the drag while the button is still down. OnEndDrag runs here too, with a null
  // target, so cleanup placed there also covers a cancelled drag.
  PressKey(left, VK_ESCAPE);
  EXPECT_FALSE(DragActive());
  EXPECT_TRUE(ended);
}

TEST_F(DragMenuTest, CollectDragTargetsFindsControlsWithDragOverHandlers) {
  // The empty handler shows that having a handler is what counts, not what it would answer.
  right->OnDragOver = [](TObject*, TObject*, int32_t, int32_t, TDragState, bool&) {};
  TList targets;
  CollectDragOverControls(&targets);
  // Just presence is checked, since controls of other forms may share the list and shift the
  // positions.
  EXPECT_GE(targets.IndexOf(right), 0);
  EXPECT_LT(targets.IndexOf(left), 0);
}

TEST_F(DragMenuTest, PopupMenuOnRightClickFiresTheChosenItem) {
  auto* popup = new TPopupMenu(form);
  auto* copy = NewItem("&Copy", ShortCut('C', {ssCtrl}), false, true, nullptr, "CopyItem");
  auto* paste = NewItem("&Paste", scNone, false, true, nullptr);
  popup->Items()->Add(copy);
  popup->Items()->Add(NewLine());
  popup->Items()->Add(paste);
  left->SetPopupMenu(popup);
  int popups = 0;
  popup->OnPopup = [&](TObject*) { ++popups; };
  TObject* clicked = nullptr;
  paste->OnClick = [&](TObject* sender) { clicked = sender; };
  form->Show();
  Click(left, 20, 20, mbRight);
  EXPECT_EQ(popups, 1);
  // The menu stays open after the right click until an item is picked, which is what lets the test
  // look at it here.
  ASSERT_NE(popup->Shown(), nullptr);
  EXPECT_EQ(popup->PopupComponent(), left);
  PickMenuItem(paste);
  EXPECT_EQ(clicked, paste);
  EXPECT_EQ(popup->Shown(), nullptr);
  EXPECT_EQ(StripHotkey(copy->Caption()), "Copy");
}

TEST_F(DragMenuTest, MainMenuItemsCheckRadioGroupsAndShortcuts) {
  auto* menu = new TMainMenu(form);
  auto* view = NewItem("&View", scNone, false, true, nullptr);
  menu->Items()->Add(view);
  auto* small = NewItem("&Small", scNone, true, true, nullptr);
  auto* large = NewItem("&Large", scNone, false, true, nullptr);
  // The shared group index makes the two items exclude each other, and auto-check lets the pick
  // itself set the mark, with no click handler involved. Small starts out checked, so picking
  // large has to clear it.
  for (TMenuItem* item : {small, large}) {
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
    item->SetAutoCheck(true);
    view->Add(item);
  }
  int refreshes = 0;
  // VK_F1 + 4 is the key code of F5.
  auto* refresh = NewItem("&Refresh", VK_F1 + 4, false, true, [&](TObject*) { ++refreshes; });
  view->Add(refresh);
  form->SetMenu(menu);
  // Set after the menu is attached: the menu bar must not take its height out of the 300 pixels
  // once the form is shown.
  form->SetClientHeight(300);
  form->Show();
  EXPECT_EQ(form->ClientHeight(), 300);
  PickMenuItem(large);
  EXPECT_TRUE(large->Checked());
  EXPECT_FALSE(small->Checked());
  // IsShortCut does more than look the key up: it also fires the matching item, which is why
  // refreshes is 1 afterwards.
  EXPECT_TRUE(menu->IsShortCut(VK_F1 + 4, {}));
  EXPECT_EQ(refreshes, 1);
  refresh->SetEnabled(false);
  // A disabled item no longer matches its shortcut, though it can still be found by its caption.
  EXPECT_FALSE(menu->IsShortCut(VK_F1 + 4, {}));
  EXPECT_EQ(view->Find("Refresh"), refresh);
  view->Delete(view->IndexOf(refresh));
  EXPECT_EQ(view->Count(), 2);
}

}  // namespace
