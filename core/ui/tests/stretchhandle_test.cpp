/*
 * Tests the handle that frames a child control and moves or resizes it by mouse and keys. The
 * fixture attaches one handle to a panel on a form; DragHandle plays a press, a move and a
 * release, and OnDragNotify collects the reported frames. The tests compare these frames and the
 * resulting bounds with worked values. A second attached handle changes the rules: both then only
 * move, and together.
 */
#include "core/ui/stretchhandle.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

// A panel that records the messages its window gets.
class TKeyPanel : public TPanel {
 public:
  using TPanel::TPanel;
  // The message is noted before the panel handles it, since m is passed by reference and the
  // handler may change it.
  void WndProc(TMessage& m) override {
    Messages.push_back({m.Msg, m.WParam});
    TPanel::WndProc(m);
  }
  std::vector<std::pair<uint32_t, WPARAM>> Messages;
};

class StretchHandleTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(50, 50, 400, 300);
    panel = MakePanel(50, 50, 100, 60);
    handle = new TStretchHandle(form);
    handle->OnDragNotify = [this](TObject* sender, TRect r) {
      EXPECT_EQ(sender, handle);
      frames.push_back(r);
      leftWhenNotified = handle->Left();
    };
    form->Show();
    handle->Attach(panel);
    ProcessEvents();
  }
  void TearDown() override { delete form; }

  TKeyPanel* MakePanel(int32_t x, int32_t y, int32_t w, int32_t h) {
    auto* p = new TKeyPanel(form);
    p->SetParent(form);
    p->SetBounds(x, y, w, h);
    p->SetColor(clWhite);
    p->SetBevelOuter(bvNone);
    return p;
  }
  void DragHandle(TStretchHandle* h, TPoint from, TPoint to) {
    // The pointer moves to the spot first because the drag style is chosen on hovering, before the
    // button goes down. Both points are relative to the handle, not the form.
    MouseMove(h, from.X, from.Y);
    MouseDown(h, from.X, from.Y);
    MouseMove(h, to.X, to.Y, {ssLeft});
    MouseUp(h, to.X, to.Y);
    ProcessEvents();
  }

  TForm* form = nullptr;
  TKeyPanel* panel = nullptr;
  TStretchHandle* handle = nullptr;
  // Frames hold left, top, width and height in the TRect fields, not edges: the handle with edges
  // 48, 48, 153, 113 is reported as 48, 48, 105, 65.
  std::vector<TRect> frames;
  int32_t leftWhenNotified = 0;
};

TEST_F(StretchHandleTest, AttachingFramesTheChildAndFormsAreRefused) {
  // The handle reaches 2 pixels past the panel at the left and top and 3 at the right and bottom:
  // 50 - 2 = 48, and 150 + 3 = 153.
  EXPECT_EQ(handle->BoundsRect(), Rect(48, 48, 153, 113));
  EXPECT_EQ(handle->Parent(), form);
  EXPECT_TRUE(handle->Visible() && handle->Enabled() && handle->Attached());
  EXPECT_EQ(handle->PaintColor(), clBlack);
  EXPECT_THROW(handle->Attach(form), EBadChild);
  EXPECT_EQ(handle->Child(), panel);
  handle->SetLocked(true);
  handle->Detach();
  EXPECT_FALSE(handle->Visible() || handle->Enabled() || handle->Attached() || handle->Locked());
  EXPECT_EQ(handle->Parent(), nullptr);
  handle->SetChild(panel);
  EXPECT_TRUE(handle->Attached());
  // A handle lets go of a child that goes away.
  delete panel;
  EXPECT_FALSE(handle->Attached());
  EXPECT_FALSE(handle->Visible());
}

TEST_F(StretchHandleTest, AMoveSnapsToTheGridAndEndsWithTheZeroFrame) {
  handle->SetGridX(8);
  handle->SetGridY(8);
  EXPECT_TRUE(handle->SnapToGrid());
  // A press at 13 snaps to 8 - 2 = 6; the pointer at 40, 21 snaps to 38, 14.
  DragHandle(handle, Point(13, 13), Point(40, 21));
  // One frame comes from the press, one from the move and a zero one from the release. The shift
  // is 38 - 6 = 32 across and 14 - 6 = 8 down; snapping goes down, as 21 counts as 16 and not 24.
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0], (TRect{48, 48, 105, 65}));
  EXPECT_EQ(frames[1], (TRect{48 + 32, 48 + 8, 105, 65}));
  EXPECT_EQ(frames[2], TRect{});
  EXPECT_EQ(leftWhenNotified, 48);  // the zero frame comes before the handle moves
  EXPECT_EQ(handle->BoundsRect(), Rect(80, 56, 185, 121));
  EXPECT_EQ(panel->BoundsRect(), Rect(82, 58, 182, 118));
  handle->SetSnapToGrid(false);
  EXPECT_EQ(handle->GridX(), 1);
}

TEST_F(StretchHandleTest, CornersAndEdgesResizeDownToFivePixels) {
  struct Case {
    TPoint press;
    TDragStyle style;
    TPoint to;
    TRect frame;
  };
  // The handle is 105 x 65 at 48, 48.
  const Case cases[] = {
      {{104, 64}, dsSizeBottomRight, {124, 74}, {48, 48, 125, 75}},
      {{104, 64}, dsSizeBottomRight, {-20, 0}, {48, 48, 5, 5}},
      {{1, 1}, dsSizeTopLeft, {-9, 11}, {38, 58, 115, 55}},
      {{103, 2}, dsSizeTopRight, {113, -8}, {48, 38, 115, 75}},
      {{2, 63}, dsSizeBottomLeft, {12, 73}, {58, 48, 95, 75}},
      {{52, 1}, dsSizeTop, {70, 11}, {48, 58, 105, 55}},
      {{52, 63}, dsSizeBottom, {0, 200}, {48, 48, 105, 202}},
      {{1, 32}, dsSizeLeft, {500, 0}, {399, 48, 5, 65}},  // clamped at the edge
      {{104, 32}, dsSizeRight, {114, 99}, {48, 48, 115, 65}},
  };
  // Each case has to start from the same bounds, so the drag is taken back to its press point
  // before the release. In the clamped case the pointer stops at 400 - 48 = 352, a shift of 351
  // from the press at 1: left becomes 399 and the width falls to its minimum of 5.
  for (const Case& c : cases) {
    frames.clear();
    MouseMove(handle, c.press.X, c.press.Y);
    EXPECT_EQ(handle->DragStyle(), c.style) << c.press.X << "," << c.press.Y;
    MouseDown(handle, c.press.X, c.press.Y);
    MouseMove(handle, c.to.X, c.to.Y, {ssLeft});
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], c.frame) << c.press.X << "," << c.press.Y;
    // Put the handle back as it was.
    MouseMove(handle, c.press.X, c.press.Y, {ssLeft});
    MouseUp(handle, c.press.X, c.press.Y);
    EXPECT_EQ(handle->BoundsRect(), Rect(48, 48, 153, 113));
  }
}

TEST_F(StretchHandleTest, ThePointerPastTheParentsEdgeCountsAsOnTheEdge) {
  DragHandle(handle, Point(30, 30), Point(1000, 30));
  TRect past = frames[1];
  frames.clear();
  handle->SetBounds(48, 48, 105, 65);
  // Read after the bounds are put back, since it depends on Left: 400 - 48 = 352, which puts the
  // frame at 48 + 352 - 30 = 370.
  int32_t edge = form->Width() - handle->Left();
  DragHandle(handle, Point(30, 30), Point(edge, 30));
  EXPECT_EQ(frames[1], past);
  EXPECT_EQ(past.Left, 48 + form->Width() - 48 - 30);
}

TEST_F(StretchHandleTest, SelectedHandlesOnlyMoveAndMoveTogether) {
  auto* other = MakePanel(200, 150, 50, 40);
  auto* second = new TStretchHandle(form);
  second->Attach(other);
  ProcessEvents();
  EXPECT_EQ(handle->PaintColor(), clGray);
  EXPECT_EQ(second->PaintColor(), clGray);
  // With one handle attached this corner gives dsSizeBottomRight; with two it gives a move.
  MouseMove(handle, 104, 64);
  EXPECT_EQ(handle->DragStyle(), dsMove);
  DragHandle(handle, Point(104, 64), Point(114, 59));
  EXPECT_EQ(panel->BoundsRect(), Rect(60, 45, 160, 105));
  EXPECT_EQ(other->BoundsRect(), Rect(210, 145, 260, 185));
  // Arrow keys move them together as well.
  PressKey(second, VK_DOWN);
  EXPECT_EQ(panel->Top(), 46);
  EXPECT_EQ(other->Top(), 146);
  // The second colour is the one for several attached handles, so blue shows here.
  second->SetColors(clRed, clBlue);
  EXPECT_EQ(second->PaintColor(), clBlue);
}

TEST_F(StretchHandleTest, KeysMoveTheChildReportItsFrameAndReachIt) {
  PressKey(handle, VK_RIGHT);
  PressKey(handle, VK_UP);
  EXPECT_EQ(panel->BoundsRect(), Rect(51, 49, 151, 109));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], (TRect{49, 47, 105, 65}));
  PressKey(handle, 'A');  // any key reports the frame
  EXPECT_EQ(frames.size(), 3u);
  // An arrow key moves by the grid width from where the child stands, without rounding: 51 - 8 =
  // 43.
  handle->SetGridX(8);
  PressKey(handle, VK_LEFT);
  EXPECT_EQ(panel->Left(), 43);
  ProcessEvents();
  bool down = false, up = false;
  for (auto& [msg, key] : panel->Messages) {
    down = down || (msg == WM_KEYDOWN && key == VK_LEFT);
    up = up || (msg == WM_KEYUP && key == VK_LEFT);
  }
  EXPECT_TRUE(down && up);
  // A locked handle moves nothing and starts no drag.
  handle->SetLocked(true);
  frames.clear();
  PressKey(handle, VK_LEFT);
  DragHandle(handle, Point(30, 30), Point(60, 60));
  EXPECT_EQ(panel->Left(), 43);
  EXPECT_EQ(frames.size(), 1u);  // the key's report only
}

TEST_F(StretchHandleTest, SquaresShowAtCornersAndEdgesByMode) {
  QPoint origin = handle->Widget()->mapTo(form->Widget(), QPoint(0, 0));
  // Grabs the form anew at each call, so a check sees the state after the latest change; x and y
  // count from the handle's corner.
  auto at = [&](int32_t x, int32_t y) { return Grab(form).pixelColor(origin.x() + x, origin.y() + y); };
  const QColor black(0, 0, 0), white(255, 255, 255);
  EXPECT_EQ(at(2, 2), black);    // corner
  EXPECT_EQ(at(52, 2), black);   // top edge
  EXPECT_EQ(at(30, 30), white);  // the child shows through
  // Isotropic mode drops the edge squares and their resizing but keeps the corners; drag-only mode
  // drops the corners as well, and a pointer there just moves.
  handle->SetIsotropic(true);
  handle->Invalidate();
  EXPECT_EQ(at(2, 2), black);
  EXPECT_NE(at(52, 2), black);
  MouseMove(handle, 52, 1);
  EXPECT_EQ(handle->DragStyle(), dsMove);
  handle->SetDragOnly(true);
  handle->Invalidate();
  EXPECT_NE(at(2, 2), black);
  MouseMove(handle, 1, 1);
  EXPECT_EQ(handle->DragStyle(), dsMove);
}

}  // namespace
