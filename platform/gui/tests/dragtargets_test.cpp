/*
 * Checks which controls are collected as drag-over targets, and in what order, and how simulated
 * left-button presses reach the application's message hook. The collection spans the application's
 * forms, so the results are reduced to those of the test's own forms before they are compared.
 */
#include "platform/gui/dragtargets.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/classes.h"

namespace {

void Accepts(TControl* c) {
  c->OnDragOver = [](TObject*, TObject*, int32_t, int32_t, TDragState, bool& accept) { accept = true; };
}

// Only the items of the list that these forms own, in list order.
std::vector<void*> Ours(TList& list, const std::vector<TForm*>& forms) {
  std::vector<void*> out;
  for (int32_t i = 0; i < list.Count(); ++i) {
    auto* c = static_cast<TComponent*>(list.Items(i));
    // Climbs the owners up to the one directly below the application. For deeper that is deep,
    // then panel, then first.
    TComponent* o = c;
    while (o->Owner() && o->Owner() != Application) o = o->Owner();
    for (TForm* f : forms)
      if (o == f) out.push_back(c);
  }
  return out;
}

// Owner depth decides the order, not the form: top1 and top2 lie one level down, deep two and
// deeper three. That puts top2 of the second form ahead of deep of the first.
TEST(DragTargetsTest, TheWalkGoesLevelByLevelInOwnerOrderAndSkipsTheForms) {
  auto* first = new TForm(Application);
  auto* second = new TForm(Application);
  Accepts(first);  // a form itself is never a target
  auto* panel = new TPanel(first);
  auto* deep = new TListBox(panel);  // owned by the panel: one level further down
  Accepts(deep);
  auto* plain = new TButton(first);  // no drag-over handler
  auto* top1 = new TEdit(first);
  Accepts(top1);
  auto* top2 = new TListBox(second);
  Accepts(top2);
  auto* deeper = new TEdit(deep);
  Accepts(deeper);
  (void)plain;

  TList list;
  list.Add(&list);  // emptied first
  CollectDragOverControls(&list);
  EXPECT_EQ(Ours(list, {first, second}), (std::vector<void*>{top1, top2, deep, deeper}));
  EXPECT_EQ(list.IndexOf(&list), -1);
  CollectDragOverControls(nullptr);
  delete first;
  delete second;
}

TEST(DragTargetsTest, AnnouncedPressesReachTheMessageHookWithoutWindowOrTime) {
  std::vector<TMsg> seen;
  Application->OnMessage = [&](TMsg& msg, bool&) { seen.push_back(msg); };
  // The messages carry the cursor position at the time of the press, so it is set first.
  SetCursorPos(120, 80);
  SimulateLeftButtonDown();
  SimulateLeftButtonUp();
  Application->OnMessage = nullptr;
  // The count of 2 checked below shows that this press was not recorded.
  SimulateLeftButtonDown();  // without a hook nothing happens
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(seen[1].message, WM_LBUTTONUP);
  for (const TMsg& m : seen) {
    EXPECT_EQ(m.hwnd, 0u);
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_EQ(m.lParam, 0);
    EXPECT_EQ(m.time, 0u);
    EXPECT_EQ(m.pt, Point(120, 80));
  }
}

}  // namespace
