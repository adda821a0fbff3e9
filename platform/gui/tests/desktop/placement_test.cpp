// Windows on a desktop with a window manager: where a frame's children go, what Cascade and Tile
// make of them, where forms show with their frames, and painting while a modeless window is open.
// Each test saves a screenshot when ZARN_SCREENSHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

// Runs events until Done holds or two seconds have gone (the window manager answers in its time).
template <class F>
bool EventsUntil(F done) {
  // The steady clock is not moved by changes to the system time. The condition is tested before
  // the deadline, so one that already holds succeeds without running any events.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    ProcessEvents();
  }
  return true;
}

void Shot(const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  if (!dir) return;
  // Lets pending painting finish, so that the picture shows the state the test has just reached.
  ProcessEvents();
  // Window 0 stands for the whole screen, which brings the window manager's frames into the
  // picture.
  const QPixmap pixmap = QGuiApplication::primaryScreen()->grabWindow(0);
  pixmap.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

class DesktopMDITest : public testing::Test {
 protected:
  void SetUp() override {
    // The tests need a real X11 window manager; on another Qt platform they stop here instead of
    // failing later on positions.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    frame = CreateForm<TForm>(Application);
    frame->SetCaption("Frame");
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(40, 60, 900, 700);
    frame->Show();
    // The two rectangles differ once the window manager has put its frame around the window. Until
    // then the window may still move or change size, and the client area with it.
    ASSERT_TRUE(EventsUntil([&] { return frame->Widget()->frameGeometry() != frame->Widget()->geometry(); }));
  }
  void TearDown() override {
    // TearDown runs even when SetUp has failed. If that happened at the platform check, frame is
    // still null and the delete does nothing.
    delete frame;
    ProcessEvents();
  }
  // Changes the size but passes the child's current position back, so where it appears remains the
  // frame's choice, which is what the placement test looks at.
  TForm* NewChild(const std::string& caption, int32_t width = 700, int32_t height = 500) {
    auto* child = CreateForm<TForm>(Application);
    child->SetFormStyle(fsMDIChild);
    child->SetCaption(caption);
    child->SetBounds(child->Left(), child->Top(), width, height);
    child->Show();
    ProcessEvents();
    return child;
  }
  // The viewport's rectangle starts at 0,0, and the children's Left and Top count from the same
  // corner, so the two compare directly.
  QRect ClientArea() const { return frame->Widget()->findChild<QMdiArea*>()->viewport()->rect(); }
  static QRect Place(const TForm* child) {
    return QRect(child->Left(), child->Top(), child->Width(), child->Height());
  }
  TForm* frame = nullptr;
};

TEST_F(DesktopMDITest, NewChildrenCascadeFromTheTopLeftInsideTheClientArea) {
  std::vector<TForm*> children;
  for (const char* caption : {"First", "Second", "Third"}) children.push_back(NewChild(caption));
  Shot("mdi-new-children");
  for (size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(children[i]->Caption());
    EXPECT_TRUE(ClientArea().contains(Place(children[i]))) << "outside the client area";
    if (i == 0) {
      EXPECT_EQ(Place(children[i]).topLeft(), QPoint(0, 0));
    } else {
      EXPECT_GT(children[i]->Left(), children[i - 1]->Left());
      // The step must be the same across and down, whatever its size, so the children lie along a
      // diagonal.
      EXPECT_EQ(children[i]->Left() - children[i - 1]->Left(), children[i]->Top() - children[i - 1]->Top());
    }
  }
  // A child hidden at once, made larger than the client area and shown then is cut to it.
  auto* big = CreateForm<TForm>(Application);
  big->SetFormStyle(fsMDIChild);
  big->Hide();
  big->SetBounds(big->Left(), big->Top(), 2000, 1500);
  big->Show();
  ProcessEvents();
  EXPECT_TRUE(ClientArea().contains(Place(big)))
      << big->Left() << "," << big->Top() << " " << big->Width() << "x" << big->Height() << " in "
      << ClientArea().width() << "x" << ClientArea().height();
}

TEST_F(DesktopMDITest, CascadeRestoresAMaximisedChildAndKeepsEveryChildLargeInside) {
  std::vector<TForm*> children;
  for (const char* caption : {"First", "Second", "Third"}) children.push_back(NewChild(caption));
  children[1]->SetWindowState(wsMaximized);
  ProcessEvents();
  ASSERT_EQ(children[1]->WindowState(), wsMaximized);
  frame->Cascade();
  ProcessEvents();
  Shot("mdi-cascade-after-maximise");
  for (TForm* child : children) {
    SCOPED_TRACE(child->Caption());
    EXPECT_EQ(child->WindowState(), wsNormal);
    EXPECT_TRUE(ClientArea().contains(Place(child)));
    // Keeps a cascade from passing by shrinking the children until they fit.
    EXPECT_GE(child->Width(), 300);
    EXPECT_GE(child->Height(), 200);
  }
  // The active child stays active and lies on top, furthest down and right.
  EXPECT_EQ(frame->ActiveMDIChild(), children[1]);
  for (TForm* child : children) EXPECT_LE(child->Left(), children[1]->Left());
}

struct TileCase {
  const char* Name;
  TTileMode Mode;
  int Count;
  bool Maximise;  // the active child is maximised before tiling
};

// Takes the frame and helpers from the MDI fixture and adds the parameter, so each case starts
// with a new, empty frame.
class DesktopTileTest : public DesktopMDITest, public testing::WithParamInterface<TileCase> {};

TEST_P(DesktopTileTest, TheTilesFillTheClientAreaWithoutOverlap) {
  std::vector<TForm*> children;
  for (int i = 0; i < GetParam().Count; ++i)
    children.push_back(NewChild("Child " + std::to_string(i + 1), 300, 200));
  // The child made last is the active one. Tile has to restore it first, since a maximised child
  // cannot share the area.
  if (GetParam().Maximise) children.back()->SetWindowState(wsMaximized);
  ProcessEvents();
  frame->SetTileMode(GetParam().Mode);
  frame->Tile();
  ProcessEvents();
  Shot(std::string("mdi-tile-") + GetParam().Name);
  int64_t covered = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    const QRect place = Place(children[i]);
    EXPECT_EQ(children[i]->WindowState(), wsNormal);
    EXPECT_TRUE(ClientArea().contains(place));
    covered += int64_t{place.width()} * place.height();
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(place.intersects(Place(children[j])));
  }
  // Every tile lies inside the client area and no two intersect, so an equal total area means
  // there is no gap. This must hold to the pixel, even when the size does not divide evenly by the
  // number of children.
  EXPECT_EQ(covered, int64_t{ClientArea().width()} * ClientArea().height());
}

INSTANTIATE_TEST_SUITE_P(Tiles, DesktopTileTest,
                         testing::Values(TileCase{"HorizontalOne", tbHorizontal, 1, false},
                                         TileCase{"HorizontalTwo", tbHorizontal, 2, false},
                                         TileCase{"HorizontalThreeOneMaximised", tbHorizontal, 3, true},
                                         TileCase{"VerticalOneMaximised", tbVertical, 1, true},
                                         TileCase{"VerticalTwo", tbVertical, 2, false},
                                         TileCase{"VerticalThree", tbVertical, 3, false}),
                         [](const auto& param) { return std::string(param.param.Name); });

struct PlaceCase {
  const char* Name;
  TPosition Position;
  int32_t Left, Top, Width, Height;
  bool Owned;  // owned by a form that stands at the screen's top left
};

class DesktopFormPlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(DesktopFormPlaceTest, TheWholeFrameShowsOnTheScreen) {
  const PlaceCase& c = GetParam();
  TForm* owner = nullptr;
  if (c.Owned) {
    owner = CreateForm<TForm>(Application);
    owner->SetCaption("Owner");
    owner->SetBounds(0, 0, 200, 150);
    owner->Show();
  }
  // The cast gives both branches of the conditional a common type.
  auto* form = CreateForm<TForm>(owner ? static_cast<TComponent*>(owner) : Application);
  form->SetCaption(c.Name);
  form->SetPosition(c.Position);
  form->SetBounds(c.Left, c.Top, c.Width, c.Height);
  form->Show();
  QWidget* window = form->Widget();
  // Before the frame is there, the check below would measure the bare window and miss a title bar
  // that sticks out of the screen.
  ASSERT_TRUE(EventsUntil([&] { return window->frameGeometry() != window->geometry(); }));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The window manager may move the window some time after framing it, so the position is waited
  // for and not read once.
  EXPECT_TRUE(EventsUntil([&] { return screen.contains(window->frameGeometry()); }))
      << "frame at " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
      << window->frameGeometry().width() << "x" << window->frameGeometry().height();
  Shot(std::string("form-place-") + c.Name);
  // The form goes before its owner; the other way round the owner would free it and this pointer
  // would be stale.
  delete form;
  delete owner;
  ProcessEvents();
}

// Each case would leave the screen or come close to it if taken literally. A 500 by 400 form
// centred on the owner, whose middle is at 100,75, would start at -150,-125. The second one would
// reach to 1600,1300 without its frame.
INSTANTIATE_TEST_SUITE_P(
    Forms, DesktopFormPlaceTest,
    testing::Values(PlaceCase{"DesignedAtTheTopLeft", poDesigned, 0, 0, 400, 300, false},
                    PlaceCase{"DesignedOffTheBottomRight", poDesigned, 1200, 1000, 400, 300, false},
                    PlaceCase{"ScreenCentre", poScreenCenter, 0, 0, 600, 400, false},
                    PlaceCase{"OwnerCentreAtTheScreensCorner", poOwnerFormCenter, 0, 0, 500, 400, true}),
    [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
