// The navigator driven as a user drives it: clicks, a held button, typing into the record-number
// box; and its picture, kept for a look by eye (ZARN_SCREENSHOT_DIR, else the temporary folder).
#include <QImage>
#include <cstdlib>

#include "forms/ui/navigator.h"
#include "forms/ui/tests/navtest.h"
#include "platform/graphics/bitmapresources.h"
#include "platform/gui/keys.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

class NavigatorGuiTest : public NavigatorTest {
 protected:
  void SetUp() override {
    NavigatorTest::SetUp();
    form->Show();
    ProcessEvents();
  }
  // One tick of the repeat timer, as its interval elapsing gives.
  void Tick() { nav->RepeatTimer()->OnTimer(nav->RepeatTimer()); }
};

TEST_F(NavigatorGuiTest, ClicksMoveAsTheOwnerAllows) {
  Show(40);
  Mark({1, 25});
  Click(nav->Button(nbNext));
  EXPECT_EQ(nav->CurrentRecord(), 2);
  Click(nav->Button(nbNextMark));
  EXPECT_EQ(nav->CurrentRecord(), 25);
  EXPECT_FALSE(nav->Button(nbNextMark)->Enabled());
  EXPECT_TRUE(nav->Button(nbPriorMark)->Enabled());
  allow = false;
  Click(nav->Button(nbLast));
  EXPECT_EQ(nav->CurrentRecord(), 25);
  allow = true;
  Click(nav->Button(nbLast));
  EXPECT_EQ(nav->CurrentRecord(), 40);
  EXPECT_EQ(nav->Edit()->Text(), "40");
  EXPECT_EQ(asked, (std::vector<int32_t>{2, 25, 40, 40}));
  // Pressing a non-repeating button hands the keyboard to the box.
  EXPECT_TRUE(nav->Edit()->Focused());
}

TEST_F(NavigatorGuiTest, TypingANumberMovesThere) {
  Show(100, 5);
  nav->Edit()->SetFocus();
  nav->Edit()->SelectAll();
  TypeText(nav->Edit(), "42");
  PressKey(nav->Edit(), VK_RETURN);
  // The box goes on every change: first to 4, then to 42.
  EXPECT_EQ(asked, (std::vector<int32_t>{4, 42}));
  EXPECT_EQ(nav->CurrentRecord(), 42);
  allow = false;
  nav->Edit()->SelectAll();
  TypeText(nav->Edit(), "7");
  PressKey(nav->Edit(), VK_RETURN);
  EXPECT_EQ(nav->CurrentRecord(), 42);
  EXPECT_TRUE(nav->Button(nbPrior)->Enabled());
}

// Holding a step button: nothing during the first 600 ms, then one step a tick, and the release
// adds the click's own step.
TEST_F(NavigatorGuiTest, HeldButtonRepeatsAfterADelay) {
  struct Case {
    const char* name;
    bool autoScroll;
    int ticks;
    std::vector<int32_t> steps;  // the record after each tick
    int32_t released;
  } cases[] = {
      {"ShortPress", true, 2, {10, 10}, 11},
      {"Held", true, 5, {10, 10, 11, 12, 13}, 14},
      {"NoAutoScroll", false, 5, {10, 10, 10, 10, 10}, 11},
  };
  EXPECT_EQ(nav->RepeatTimer()->Interval(), 200u);
  EXPECT_FALSE(nav->RepeatTimer()->Enabled());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(100, 10);
    nav->SetAutoScroll(c.autoScroll);
    TSpeedButton* next = nav->Button(nbNext);
    MouseDown(next, -1, -1);
    EXPECT_EQ(nav->RepeatTimer()->Enabled(), c.autoScroll);
    // Only the test's ticks count: the real interval would elapse at the machine's pace.
    nav->RepeatTimer()->SetInterval(3600000);
    std::vector<int32_t> steps;
    for (int i = 0; i < c.ticks; ++i) {
      if (nav->RepeatTimer()->Enabled()) Tick();
      steps.push_back(nav->CurrentRecord());
    }
    EXPECT_EQ(steps, c.steps);
    MouseUp(next, -1, -1);
    EXPECT_FALSE(nav->RepeatTimer()->Enabled());
    EXPECT_EQ(nav->CurrentRecord(), c.released);
    nav->RepeatTimer()->SetInterval(200);
  }
}

TEST_F(NavigatorGuiTest, GlyphsComeFromTheNamedBitmaps) {
  for (const char* name :
       {"ZOVN_FIRST", "ZOVN_PRIORPAGE", "ZOVN_PRIORMARK", "ZOVN_PRIOR", "ZOVN_NEXT", "ZOVN_NEXTMARK",
        "ZOVN_NEXTPAGE", "ZOVN_LAST", "ZOVN_DELETE", "ZOVN_POST", "ZOVN_CANCEL"}) {
    QImage image;
    ASSERT_TRUE(FindBitmapResource(name, image)) << name;
    EXPECT_EQ(image.size(), QSize(28, 14)) << name;
  }
  EXPECT_EQ(LoadBitmapResource("ZOVN_INSERT").size(), QSize(28, 13));
  EXPECT_EQ(nav->Button(nbNext)->NumGlyphs(), 2);

  // The enabled half is drawn in black, the disabled half in grey.
  Show(40);
  ProcessEvents();
  const auto blackPixels = [](TControl* c) {
    QImage image = Grab(c);
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) black += (image.pixel(x, y) & 0xFFFFFF) == 0;
    return black;
  };
  EXPECT_GT(blackPixels(nav->Button(nbNext)), 10);
  EXPECT_EQ(blackPixels(nav->Button(nbFirst)), 0);
}

TEST_F(NavigatorGuiTest, Screenshot) {
  form->SetCaption("Record navigator");
  // At record 1 the backward buttons show their disabled glyphs; the marks enable Next mark.
  Show(40, 1);
  Mark({3, 20, 33});
  nav->SetOnAppend([](TObject*) { return true; });
  nav->SetOnDelete([](TObject*) { return true; });
  nav->SetOnSend([](TObject*) {});
  nav->SetOnRefresh([](TObject*) {});
  nav->SetIsModified(true);
  ProcessEvents();
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  AnsiString folder = dir ? AnsiString(dir) : TempFolder();
  EXPECT_TRUE(GrabToPng(nav, IncludeTrailingPathDelimiter(folder) + "record_navigator.png"));
}

}  // namespace
