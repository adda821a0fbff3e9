/*
 * Runs the panels, buttons, timers, range controls, page control, header and label on a real form,
 * checking them through simulated input, grabbed pixels and property values. The fixture supplies
 * an empty form, and its Make helper places a control on it. Pixel tests grab the widget into an
 * image, which brings the paint handlers into play, and compare single pixels or count colours.
 * Behaviour tests count or log handler calls, so they notice a missing event as well as an extra
 * one.
 */
#include "platform/gui/extctrls.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/header.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

class ExtControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(50, 50, 500, 400);
  }
  void TearDown() override { delete form; }

  // The form is the owner even when another parent is given, so deleting the form frees the
  // control. The bounds are set after the parent because they are relative to it.
  template <class T>
  T* Make(int32_t l, int32_t t, int32_t w, int32_t h, TWinControl* parent = nullptr) {
    auto* c = new T(form);
    c->SetParent(parent ? parent : form);
    c->SetBounds(l, t, w, h);
    return c;
  }

  TForm* form = nullptr;
};

TEST_F(ExtControlsTest, PaintBoxPaintsThroughItsCanvas) {
  auto* box = Make<TPaintBox>(10, 10, 40, 30);
  box->OnPaint = [box](TObject*) {
    box->Canvas()->Brush()->SetColor(clRed);
    box->Canvas()->FillRect(Rect(0, 0, 20, 30));
  };
  form->Show();
  QImage image = Grab(form);
  // The box starts at (10, 10), so form pixel (15, 20) is box pixel (5, 10), inside the red area.
  // Form pixel (40, 20) is box column 30, still in the box but beyond the 20 columns filled.
  EXPECT_EQ(QColor(image.pixel(15, 20)), QColor(255, 0, 0));
  EXPECT_NE(QColor(image.pixel(40, 20)), QColor(255, 0, 0));
}

TEST_F(ExtControlsTest, OverlaysDrawAfterTheControlAndGoAway) {
  auto* box = Make<TPaintBox>(0, 0, 40, 40);
  form->Show();
  box->OnPaint = [box](TObject*) {
    box->Canvas()->Brush()->SetColor(clWhite);
    box->Canvas()->FillRect(box->ClientRect());
  };
  // The number is the overlay's key, by which it is removed later; the two can go independently.
  box->SetOverlay(1, [](TCanvas* canvas) {
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(Rect(5, 5, 15, 15));
  });
  // An XOR rubber band over white shows the inverse of its colour; drawn twice it is gone.
  box->SetOverlay(2, [](TCanvas* canvas) {
    canvas->Pen()->SetMode(pmXor);
    canvas->Pen()->SetColor(clWhite);
    canvas->MoveTo(20, 30);
    canvas->LineTo(38, 30);
  });
  QImage image = Grab(box);
  EXPECT_EQ(QColor(image.pixel(8, 8)), QColor(0, 0, 255));
  // White XOR white is 0, so the line shows black where OnPaint had left white.
  EXPECT_EQ(QColor(image.pixel(25, 30)), QColor(0, 0, 0));
  box->RemoveOverlay(2);
  EXPECT_EQ(QColor(Grab(box).pixel(25, 30)), QColor(255, 255, 255));
  box->RemoveOverlay(1);
  EXPECT_NE(QColor(Grab(box).pixel(8, 8)), QColor(0, 0, 255));
}

TEST_F(ExtControlsTest, PanelBevelsNarrowTheAlignedArea) {
  auto* panel = Make<TPanel>(0, 0, 200, 100);
  panel->SetBorderWidth(2);
  auto* inner = Make<TPanel>(0, 0, 10, 10, panel);
  // alClient overrides the 10 by 10 size given above: the inner panel fills what the border and
  // bevel leave free.
  inner->SetAlign(alClient);
  EXPECT_EQ(inner->BoundsRect(), Rect(3, 3, 197, 97));  // border 2 + outer bevel 1
}

TEST_F(ExtControlsTest, RadioGroupClicksAndKeepsItsIndex) {
  auto* group = Make<TRadioGroup>(10, 10, 200, 100);
  group->Items()->Add("First");
  group->Items()->Add("Second");
  form->Show();
  std::vector<int32_t> clicks;
  // The handler reads ItemIndex itself, so the index has to be up to date before OnClick is
  // called.
  group->OnClick = [&](TObject*) { clicks.push_back(group->ItemIndex()); };
  Click(group->Buttons(1));
  EXPECT_EQ(group->ItemIndex(), 1);
  group->SetItemIndex(0);  // in code it clicks as well, as on Windows
  EXPECT_EQ(clicks, (std::vector<int32_t>{1, 0}));
  EXPECT_TRUE(group->Buttons(0)->Checked());
  EXPECT_FALSE(group->Buttons(1)->Checked());
}

TEST_F(ExtControlsTest, SpeedButtonsOfAGroupStayDownOneAtATime) {
  auto* a = Make<TSpeedButton>(10, 10, 23, 22);
  auto* b = Make<TSpeedButton>(40, 10, 23, 22);
  auto* plain = Make<TSpeedButton>(70, 10, 23, 22);
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  form->Show();
  int clicks = 0;
  // One counter serves the three buttons. The expected 4 is made up of a, b, b again and plain, so
  // clicking a button that is already down still fires OnClick.
  plain->OnClick = a->OnClick = b->OnClick = [&](TObject*) { ++clicks; };
  Click(a);
  EXPECT_TRUE(a->Down());
  Click(b);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  Click(b);  // without AllowAllUp the last one stays down
  EXPECT_TRUE(b->Down());
  Click(plain);
  EXPECT_FALSE(plain->Down());
  EXPECT_EQ(clicks, 4);
  // With this set, a click on the button that is down releases it and leaves the group with none
  // down.
  b->SetAllowAllUp(true);
  Click(b);
  EXPECT_FALSE(b->Down());
}

// The glyph's bottom-left colour is its background; black drawing in the glyph stays black.
TEST_F(ExtControlsTest, SpeedButtonGlyphKeepsItsBlackPixels) {
  auto* button = Make<TSpeedButton>(10, 10, 18, 18);
  // A flat button draws no bevel at rest, so the exact pixel counts below come from the glyph.
  button->SetFlat(true);
  // Two glyphs of 8 by 8 side by side: the left one for the enabled button, the right one for the
  // disabled.
  QImage strip(16, 8, QImage::Format_RGB32);
  strip.fill(qRgb(128, 128, 0));
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) {
      // Both loops run from 2 to 5, which gives 4 x 4 = 16 black pixels in the left glyph and 16
      // grey ones at the same place in the right glyph.
      strip.setPixel(x, y, qRgb(0, 0, 0));
      strip.setPixel(x + 8, y, qRgb(128, 128, 128));
    }
  button->Glyph()->SetImage(strip);
  button->SetNumGlyphs(2);
  form->Show();
  // The alpha byte is masked off on both sides, so just red, green and blue are compared.
  const auto count = [&](QRgb colour) {
    QImage image = Grab(button);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
  };
  EXPECT_EQ(count(qRgb(0, 0, 0)), 16);
  // No pixel of the background colour may survive, as it is treated as transparent.
  EXPECT_EQ(count(qRgb(128, 128, 0)), 0);
  button->SetEnabled(false);
  EXPECT_EQ(count(qRgb(0, 0, 0)), 0);
  EXPECT_EQ(count(qRgb(128, 128, 128)), 16);
}

// A glyph drawn on a masked background (as the program's own small glyphs are) shows its black
// pixels even in a button no larger than itself and with a black bottom-left pixel.
TEST_F(ExtControlsTest, SpeedButtonGlyphOnAMaskedBackgroundShowsItsBlackPixels) {
  // The same button without a glyph: its black pixels come from the face and frame and are
  // subtracted in the comparison.
  auto* bare = Make<TSpeedButton>(30, 10, 11, 11);
  auto* button = Make<TSpeedButton>(10, 10, 11, 11);
  QImage glyph(11, 11, QImage::Format_ARGB32);
  glyph.fill(Qt::transparent);
  // The bottom row includes the bottom-left pixel. If that pixel were taken as the background
  // colour here, the black stroke would vanish with it.
  for (int x = 0; x < 11; ++x) glyph.setPixel(x, 10, qRgb(0, 0, 0));
  // Rows 3 to 7 of column 5 are the five pixels that the final check adds to the bare button's
  // count.
  for (int y = 3; y < 8; ++y) glyph.setPixel(5, y, qRgb(0, 0, 0));
  button->Glyph()->SetImage(glyph);
  form->Show();
  const auto black = [&](TControl* control) {
    QImage image = Grab(control);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == 0;
    return n;
  };
  // The stroke in the middle lies inside the face, whatever the frame covers.
  EXPECT_GE(black(button), black(bare) + 5);
}

TEST_F(ExtControlsTest, BitBtnKindsSetCaptionResultAndRoles) {
  auto* ok = Make<TBitBtn>(10, 10, 75, 25);
  ok->SetKind(bkOK);
  auto* cancel = Make<TBitBtn>(100, 10, 75, 25);
  cancel->SetKind(bkCancel);
  EXPECT_EQ(ok->Caption(), "OK");
  EXPECT_EQ(ok->ModalResult(), mrOk);
  EXPECT_TRUE(ok->Default());
  EXPECT_TRUE(cancel->Cancel());
  auto* close = Make<TBitBtn>(200, 10, 75, 25);
  close->SetKind(bkClose);
  form->Show();
  // The close button has no handler and no modal form around it; its kind alone makes the click
  // close the form.
  Click(close);
  EXPECT_FALSE(form->Visible());
}

TEST_F(ExtControlsTest, TimerFiresWhileEnabled) {
  auto* timer = new TTimer(form);
  timer->SetInterval(5);
  int ticks = 0;
  timer->OnTimer = [&](TObject*) {
    // The handler stops its own timer at the second tick, so the count cannot pass 2 while the
    // loop winds down.
    if (++ticks == 2) timer->SetEnabled(false);
  };
  // The loop gives up after two seconds, so a timer that does not fire fails the test rather than
  // hanging it.
  QElapsedTimer clock;
  clock.start();
  while (ticks < 2 && clock.elapsed() < 2000) Application->HandleMessage();
  EXPECT_EQ(ticks, 2);
}

TEST_F(ExtControlsTest, HarnessTicksATimerWithoutWaitingAndOnlyWhileEnabled) {
  auto* timer = new TTimer(form);  // a long interval: only the harness ticks it here
  int ticks = 0;
  timer->OnTimer = [&](TObject* Sender) {
    EXPECT_EQ(Sender, timer);
    ++ticks;
  };
  TickTimer(timer);
  TickTimer(timer);
  EXPECT_EQ(ticks, 2);
  timer->SetEnabled(false);
  TickTimer(timer);
  timer->SetEnabled(true);
  // The timer is enabled again first, so it is the zero interval alone that stops this tick. Both
  // refused ticks leave the count at 2.
  timer->SetInterval(0);
  TickTimer(timer);
  EXPECT_EQ(ticks, 2);
  // A failing handler goes to the application's exception handling, as a real tick's does.
  timer->SetInterval(1000);
  timer->OnTimer = [](TObject*) { throw Exception("Failed in a tick"); };
  AnsiString shown;
  // Queued before the tick, because the failure is reported in a message box that needs an answer.
  AnswerNextMessageBox(mrOk, &shown);
  EXPECT_NO_THROW(TickTimer(timer));
  // Pending events are run before the text is read, in case the report is shown from the event
  // queue.
  ProcessEvents();
  EXPECT_NE(shown.find("Failed in a tick"), AnsiString::npos) << shown;
}

TEST_F(ExtControlsTest, ProgressTrackAndSpinKeepTheirRanges) {
  auto* bar = Make<TProgressBar>(10, 10, 100, 16);
  bar->SetMax(50);
  bar->SetPosition(80);
  // A position above the maximum is cut to it: 80 becomes 50.
  EXPECT_EQ(bar->Position(), 50);
  bar->SetStep(1);
  bar->SetPosition(10);
  bar->StepIt();
  EXPECT_EQ(bar->Position(), 11);
  auto* track = Make<TTrackBar>(10, 40, 100, 30);
  int changes = 0;
  track->OnChange = [&](TObject*) { ++changes; };
  track->SetPosition(3);
  // A position set in code fires OnChange too, not just one set by the user.
  EXPECT_EQ(changes, 1);
  auto* spin = Make<TSpinEdit>(10, 80, 80, 22);
  spin->SetMaxValue(10);
  spin->SetValue(20);
  EXPECT_EQ(spin->Value(), 10);
  form->Show();
  // The value was cut from 20 to 10, so one step down gives 9. The form is shown first so that the
  // key reaches a live control.
  PressKey(spin, VK_DOWN);
  EXPECT_EQ(spin->Value(), 9);
}

TEST_F(ExtControlsTest, PageControlSwitchesPagesAndAsksFirst) {
  auto* pages = Make<TPageControl>(10, 10, 300, 200);
  auto* one = new TTabSheet(form);
  one->SetPageControl(pages);
  one->SetCaption("One");
  auto* two = new TTabSheet(form);
  two->SetPageControl(pages);
  two->SetCaption("Two");
  auto* edit = Make<TEdit>(5, 5, 100, 21, two);
  form->Show();
  EXPECT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(pages->ActivePage(), one);
  EXPECT_EQ(edit->Parent(), two);
  bool allow = false;
  int changes = 0;
  // OnChanging can veto the switch through its reference argument. The first attempt is refused
  // and must not fire OnChange, so one change is counted after two attempts.
  pages->OnChanging = [&](TObject*, bool& a) { a = allow; };
  pages->OnChange = [&](TObject*) { ++changes; };
  pages->SelectNextPage(true);
  EXPECT_EQ(pages->ActivePage(), one);
  allow = true;
  pages->SelectNextPage(true);
  EXPECT_EQ(pages->ActivePage(), two);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(edit->Showing());
  // A deleted sheet takes itself out of the page control, and out of its owner as well, so the
  // form does not delete it a second time in TearDown.
  delete one;
  EXPECT_EQ(pages->PageCount(), 1);
}

TEST_F(ExtControlsTest, PageContentStaysBelowTheTabsWhenThePageControlIsResized) {
  auto* pages = Make<TPageControl>(10, 10, 300, 200);
  auto* page = new TTabSheet(form);
  page->SetPageControl(pages);
  page->SetCaption("One");
  auto* edit = Make<TEdit>(5, 5, 100, 21, page);
  form->Show();
  // Measured from the page control's corner, this is the height of the tab row plus the edit's own
  // offset of 5, so it shows whether the page has slid under the tabs.
  const QPoint before = edit->Widget()->mapTo(pages->Widget(), QPoint(0, 0));
  pages->SetHeight(260);
  pages->Realign();
  ProcessEvents();
  // The edit keeps its place on the page, which keeps its place below the tabs.
  EXPECT_EQ(edit->Widget()->mapTo(pages->Widget(), QPoint(0, 0)), before);
  // Leaves at most 40 pixels for the tab row, so that a page placed far too low is noticed even if
  // it stays there after resizing.
  EXPECT_LT(before.y(), 5 + 40);
}

TEST_F(ExtControlsTest, HeaderSectionsClickAndTrack) {
  auto* header = Make<THeaderControl>(0, 0, 300, 20);
  header->Sections()->Add()->SetText("Name");
  header->Sections()->Add()->SetText("Value");
  header->Sections()->Items(0)->SetWidth(100);
  form->Show();
  EXPECT_EQ(header->Sections()->Items(1)->Left(), 100);
  THeaderSection* clicked = nullptr;
  header->OnSectionClick = [&](THeaderControl*, THeaderSection* s) { clicked = s; };
  std::vector<std::pair<TSectionTrackState, int32_t>> track;
  header->OnSectionTrack = [&](THeaderControl*, THeaderSection*, int32_t w, TSectionTrackState st) {
    track.push_back({st, w});
  };
  // 25 pixels right of the divider at 100, so this counts as a click on the second section and not
  // as a grab of the divider.
  Click(header, 125, 10);
  EXPECT_EQ(clicked, header->Sections()->Items(1));
  // Pressing on the divider takes hold of the section to its left. Its width follows the pointer:
  // 100 at the press, 120 after the move and 130 at release, which is the width it keeps.
  MouseDown(header, 100, 10);
  MouseMove(header, 120, 10, {ssLeft});
  MouseUp(header, 130, 10);
  using P = std::pair<TSectionTrackState, int32_t>;
  EXPECT_EQ(track, (std::vector<P>{{tsTrackBegin, 100}, {tsTrackMove, 120}, {tsTrackEnd, 130}}));
  EXPECT_EQ(header->Sections()->Items(0)->Width(), 130);
}

TEST_F(ExtControlsTest, LabelSizesItselfToItsCaption) {
  auto* label = Make<TLabel>(10, 10, 10, 10);
  label->SetCaption("A rather long caption");
  // The label has already dropped the width of 10 given to Make. Just relative sizes are compared,
  // because the actual widths depend on the font.
  int32_t wide = label->Width();
  label->SetCaption("A");
  EXPECT_LT(label->Width(), wide);
  EXPECT_GT(label->Height(), 8);
}

}  // namespace
