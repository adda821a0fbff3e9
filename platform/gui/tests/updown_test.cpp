// Up-down arrows, the clipboard's change event, windows shown without taking the focus and
// double-clicks on a frame's document area between its children.
#include "platform/gui/updown.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

struct TStep {
  bool Allowed;
  int16_t Value;
  TUpDownDirection Direction;
};

TEST(UpDown, HorizontalArrowsStepDownOnTheLeftAndUpOnTheRight) {
  TForm form(nullptr);
  auto* arrows = new TUpDown(&form);
  arrows->SetParent(&form);
  arrows->SetOrientation(udHorizontal);
  arrows->SetBounds(4, 2, 33, 17);
  arrows->SetPosition(5);
  form.Show();
  std::vector<TStep> steps;
  bool allow = true;
  arrows->OnChangingEx = [&](TObject*, bool& Allow, int16_t Value, TUpDownDirection Direction) {
    steps.push_back({Allow, Value, Direction});
    Allow = allow;
  };
  Click(arrows, 4, 8);
  Click(arrows, 29, 8);
  Click(arrows, 29, 8);
  allow = false;
  Click(arrows, 4, 8);
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].Direction, updDown);
  EXPECT_EQ(steps[0].Value, 4);
  EXPECT_EQ(steps[1].Direction, updUp);
  EXPECT_EQ(steps[1].Value, 5);
  EXPECT_EQ(steps[2].Value, 6);
  EXPECT_TRUE(steps[3].Allowed);
  EXPECT_EQ(arrows->Position(), 6);  // the refused step kept the position
}

TEST(ClipboardChange, EveryChangeReachesTheListenerUntilItGoes) {
  int changes = 0;
  Clipboard()->SetOnChange([&](TObject*) { ++changes; });
  Clipboard()->SetAsText("50-00-0");
  ProcessEvents();
  EXPECT_GE(changes, 1);
  const int seen = changes;
  Clipboard()->SetOnChange(nullptr);
  Clipboard()->SetAsText("64-17-5");
  ProcessEvents();
  EXPECT_EQ(changes, seen);
}

TEST(ShowNoActivate, TheActiveWindowKeepsTheFocus) {
  TForm main(nullptr), other(nullptr);
  main.Show();
  ProcessEvents();
  ASSERT_TRUE(main.Active());
  other.SetFormStyle(fsStayOnTop);
  other.ShowNoActivate();
  ProcessEvents();
  EXPECT_TRUE(other.Visible());
  EXPECT_TRUE(other.Widget()->window()->testAttribute(Qt::WA_ShowWithoutActivating));
  // The headless platform of the tests activates every window it shows.
  if (QGuiApplication::platformName() != "offscreen") {
    EXPECT_FALSE(other.Active());
  }
}

TEST(MDIFrame, ADoubleClickOnTheDocumentAreaIsOneOnTheFrame) {
  TForm frame(nullptr);
  frame.SetFormStyle(fsMDIForm);
  auto* tools = new TPanel(&frame);
  tools->SetParent(&frame);
  tools->SetAlign(alTop);
  tools->SetHeight(30);
  frame.SetBounds(0, 0, 400, 300);
  frame.Show();
  std::vector<bool> withKeys;
  frame.OnDblClick = [&](TObject*) {
    withKeys.push_back(GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0);
  };
  DblClick(&frame, 200, 150, {ssShift, ssCtrl});
  DblClick(&frame, 200, 150);
  DblClick(tools, 10, 10, {ssShift, ssCtrl});  // the tool bar is no part of the area
  EXPECT_EQ(withKeys, (std::vector<bool>{true, false}));
}

}  // namespace
