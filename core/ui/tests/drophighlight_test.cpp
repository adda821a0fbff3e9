/*
 * Drives a TDropHighlight on a form with four list boxes by simulated mouse input and checks when
 * it starts, flashes and stops. One list is the drag source, and two others get a drag-over
 * handler that accepts or refuses. Handlers count starts and ends and keep a log that the tests
 * compare. Ticks are fired by calling the timer's handler directly, and inversion is read by
 * comparing one pixel with an image grabbed before the drag.
 */
#include "core/ui/drophighlight.h"

#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "platform/gui/dragtargets.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

class DropHighlightTest : public testing::Test {
 protected:
  void SetUp() override {
    // Set before the highlight exists, so that there is an earlier hook for it to pass messages on
    // to and to put back when it is deleted.
    Application->OnMessage = [this](TMsg&, bool&) { ++hooked; };
    form = CreateForm<TForm>(Application);
    form->SetBounds(50, 50, 400, 300);
    source = MakeList(10, 10);
    source->SetDragMode(dmAutomatic);
    source->OnStartDrag = [this](TObject* sender, TDragObject*&) {
      EXPECT_EQ(sender, source);
      ++starts;
    };
    source->OnEndDrag = [this](TObject*, TObject*, int32_t, int32_t) { ++ends; };
    taker = MakeList(150, 10);
    refuser = MakeList(150, 150);
    MakeList(280, 10);  // no drag-over handler at all
    SetAccepting(taker, true);
    SetAccepting(refuser, false);
    highlight = new TDropHighlight(form);
    // A sender other than source is logged as "?", so it fails the log comparisons.
    highlight->StartDragNotify = [this](TObject* sender) { log.push_back(sender == source ? "start" : "?"); };
    highlight->EndDragNotify = [this](TObject* sender) { log.push_back(sender == source ? "end" : "?"); };
    form->Show();
    ProcessEvents();
  }
  void TearDown() override {
    delete form;
    // The hook captures this fixture, so it has to be cleared before the fixture goes.
    Application->OnMessage = nullptr;
  }

  TListBox* MakeList(int32_t x, int32_t y) {
    auto* list = new TListBox(form);
    list->SetParent(form);
    list->SetBounds(x, y, 120, 120);
    list->Items().SetText("one\r\ntwo");
    return list;
  }
  void SetAccepting(TControl* c, bool accepting) {
    c->OnDragOver = [this, accepting](TObject*, TObject* src, int32_t x, int32_t y, TDragState state,
                                      bool& accept) {
      // A call with the point (-1, -1) is held to stricter terms: it must name source, report a
      // move and start with accept false. Calls that carry a real pointer position skip these
      // checks.
      if (x == -1 && y == -1) {
        EXPECT_EQ(src, source);
        EXPECT_EQ(state, dsDragMove);
        EXPECT_FALSE(accept);
      }
      accept = accepting;
    };
  }
  // The point lies low in a 120 by 120 list, away from the two items at its top.
  bool Inverted(TControl* c, const QImage& before) {
    return Grab(c).pixelColor(60, 100) != before.pixelColor(60, 100);
  }
  // Events are processed after the tick so that the repaint is done before a test grabs the
  // control.
  void Tick() {
    highlight->Timer()->OnTimer(highlight->Timer());
    ProcessEvents();
  }

  TForm* form = nullptr;
  TListBox* source = nullptr;
  TListBox* taker = nullptr;
  TListBox* refuser = nullptr;
  TDropHighlight* highlight = nullptr;
  int hooked = 0, starts = 0, ends = 0;
  std::vector<AnsiString> log;
};

TEST_F(DropHighlightTest, AnAutomaticDragFlashesExactlyTheAcceptingTargets) {
  QImage takerBefore = Grab(taker), refuserBefore = Grab(refuser);
  // The press alone starts the drag, since source is in automatic mode.
  MouseDown(source, 20, 20);
  EXPECT_GT(hooked, 0);  // the earlier message handler still hears every message
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(log, (std::vector<AnsiString>{"start"}));
  EXPECT_TRUE(highlight->Timer()->Enabled());
  Tick();
  EXPECT_TRUE(Inverted(taker, takerBefore));
  EXPECT_FALSE(Inverted(refuser, refuserBefore));
  // Releasing anywhere ends the flashing and repaints the targets.
  MouseUp(refuser, 30, 30);
  ProcessEvents();
  EXPECT_FALSE(highlight->Timer()->Enabled());
  EXPECT_FALSE(Inverted(taker, takerBefore));
  EXPECT_EQ(log, (std::vector<AnsiString>{"start", "end"}));
  // The control's own handlers are back and ran once each.
  EXPECT_EQ(ends, 1);
  TDragObject* object = nullptr;
  source->OnStartDrag(source, object);
  EXPECT_EQ(starts, 2);
}

TEST_F(DropHighlightTest, ADragThatNoControlTakesIsCancelledWithAHint) {
  // Now no list accepts: refuser says no as well, and the fourth list has no handler.
  SetAccepting(taker, false);
  MouseDown(source, 20, 20);
  EXPECT_FALSE(DragActive());
  EXPECT_EQ(Application->Hint(), "Can not find target");
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(highlight->Timer()->Enabled());
  // The start notification is left out when no target is found, although source's own start
  // handler has run; the end is still reported.
  EXPECT_EQ(log, (std::vector<AnsiString>{"end"}));
  MouseUp(source, 20, 20);
}

TEST_F(DropHighlightTest, TheTargetsShowInvertedOneIntervalInFour) {
  highlight->SetTimeQuant(250);
  EXPECT_EQ(highlight->TimeQuant(), 250);
  EXPECT_EQ(highlight->Timer()->Interval(), 250u);
  // The ticks come from the test alone: on a busy machine the real 250 ms timer would add its own.
  highlight->SetTimeQuant(3600000);
  QImage before = Grab(taker);
  MouseDown(source, 20, 20);
  std::vector<int> shown;
  for (int i = 0; i < 12; ++i) {
    Tick();
    shown.push_back(Inverted(taker, before) ? 1 : 0);
  }
  // Counted from 1, the inverted ticks are 1, 4, 8 and 12: the first tick shows at once, then
  // every fourth one does.
  EXPECT_EQ(shown, (std::vector<int>{1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}));
  MouseUp(source, 20, 20);
}

TEST_F(DropHighlightTest, AManualDragIsWatchedOnlyWhenAnnounced) {
  source->SetDragMode(dmManual);
  MouseDown(source, 20, 20);  // a real press on a manual control: not watched
  // An immediate drag reaches source's own handler, so starts becomes 1, yet nothing is logged.
  source->BeginDrag(true);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(log.empty());
  CancelDrag();
  MouseUp(source, 20, 20);

  source->BeginDrag(false);
  // SimulateLeftButtonDown takes neither control nor point, so the cursor is put over source
  // beforehand.
  SetCursorPos(source->ClientToScreen(Point(20, 20)).X, source->ClientToScreen(Point(20, 20)).Y);
  SimulateLeftButtonDown();
  MouseMove(source, 60, 60, {ssLeft});  // past the threshold: the drag starts
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(log, (std::vector<AnsiString>{"start"}));
  SimulateLeftButtonUp();
  // The simulated release alone logs the end, before CancelDrag is called.
  EXPECT_EQ(log, (std::vector<AnsiString>{"start", "end"}));
  CancelDrag();
}

TEST_F(DropHighlightTest, ControlsThatGoAwayDuringTheDragAreLetGo) {
  MouseDown(source, 20, 20);
  // taker is a flashing target here, so the next two ticks would touch a dead control if the
  // highlight still held it.
  delete taker;
  Tick();
  Tick();
  // Losing the source stops the timer at once, without waiting for the button to be released.
  delete source;
  EXPECT_FALSE(highlight->Timer()->Enabled());
  MouseUp(refuser, 20, 20);
}

TEST_F(DropHighlightTest, DestroyingTheHighlightGivesTheMessageHookBack) {
  delete highlight;
  // Reset after the delete, so that 1 means the fixture's hook is called exactly once for the
  // single move below.
  hooked = 0;
  MouseMove(source, 5, 5);
  EXPECT_EQ(hooked, 1);
}

}  // namespace
