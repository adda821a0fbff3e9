/*
 * Drives a modal mouse loop with scripted input and checks which messages it hands back and in
 * whose coordinates. A test queues a script with OnNextMouseLoop, then calls Follow, which takes
 * messages from MouseLoopUp until one is not a move. The script has to be queued before Follow
 * starts, since nothing else supplies the release that ends the loop.
 */
#include "platform/gui/mouseloop.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

class MouseLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(100, 100, 300, 200);
    box = new TPaintBox(form);
    box->SetParent(form);
    box->SetBounds(50, 40, 100, 80);
    other = new TPaintBox(form);
    other->SetParent(form);
    other->SetBounds(200, 40, 60, 60);
    form->Show();
    ProcessEvents();
  }
  void TearDown() override {
    // The capture is held by Application and would otherwise point to a control that is deleted
    // with the form.
    Application->SetCaptureControl(nullptr);
    delete form;
  }

  struct Step {
    uint32_t Message;
    int32_t X, Y;
    uintptr_t Keys;
  };
  // Follows a drag of the given button until its release, as a canvas operation does.
  std::vector<Step> Follow(int32_t ButtonUp) {
    std::vector<Step> steps;
    TMsg msg;
    do {
      MouseLoopUp(ButtonUp, msg);
      // The key state is cut down to Shift and Ctrl, so button bits don't disturb the comparisons.
      steps.push_back(
          {msg.message, MouseMessageX(msg), MouseMessageY(msg), msg.wParam & (MK_SHIFT | MK_CONTROL)});
    } while (msg.message == WM_MOUSEMOVE);
    return steps;
  }

  TForm* form = nullptr;
  TPaintBox* box = nullptr;
  TPaintBox* other = nullptr;
};

TEST_F(MouseLoopTest, ReturnsEachMoveAndTheReleaseInTheCapturingControlsSignedCoordinates) {
  Application->SetCaptureControl(box);
  OnNextMouseLoop([this] {
    MouseMove(box, 10, 20, {ssShift});
    MouseMove(other, 5, 5, {ssCtrl});  // over another control: still the captor's coordinates
    MouseUp(box, 30, 5, mbRight);      // not the drag's button: swallowed
    MouseMove(box, -7, 30);            // left of the control
    MouseUp(box, 8, -3);               // above it
  });
  const std::vector<Step> steps = Follow(1);
  // Five events are sent but four come back, because the right button's release is swallowed.
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].Message, static_cast<uint32_t>(WM_MOUSEMOVE));
  EXPECT_EQ((std::vector<int32_t>{steps[0].X, steps[0].Y}), (std::vector<int32_t>{10, 20}));
  EXPECT_EQ(steps[0].Keys, static_cast<uintptr_t>(MK_SHIFT));
  // The other box starts at x 200 and the captor at 50, so its x of 5 becomes 200 + 5 - 50 = 155.
  // Both start at y 40, so y stays 5.
  EXPECT_EQ((std::vector<int32_t>{steps[1].X, steps[1].Y}), (std::vector<int32_t>{155, 5}));
  EXPECT_EQ(steps[1].Keys, static_cast<uintptr_t>(MK_CONTROL));
  EXPECT_EQ((std::vector<int32_t>{steps[2].X, steps[2].Y}), (std::vector<int32_t>{-7, 30}));
  EXPECT_EQ(steps[3].Message, static_cast<uint32_t>(WM_LBUTTONUP));
  EXPECT_EQ((std::vector<int32_t>{steps[3].X, steps[3].Y}), (std::vector<int32_t>{8, -3}));
  EXPECT_EQ(PendingMouseLoopHooks(), 0);
}

TEST_F(MouseLoopTest, RightButtonDragEndsAtTheRightRelease) {
  OnNextMouseLoop([] {});  // a script that sends nothing: the loop waits for the next one
  OnNextMouseLoop([this] {
    MouseUp(box, 4, 4);  // the left button: swallowed
    MouseUp(box, 6, 8, mbRight);
  });
  // Button 2 is the right one, so the left release sent first does not end the drag.
  const std::vector<Step> steps = Follow(2);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].Message, static_cast<uint32_t>(WM_RBUTTONUP));
  EXPECT_EQ((std::vector<int32_t>{steps[0].X, steps[0].Y}), (std::vector<int32_t>{6, 8}));
}

}  // namespace
