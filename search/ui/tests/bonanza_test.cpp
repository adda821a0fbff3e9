// The range slider: dragging its thumbs, its property writers and its scale.
#include "search/ui/bonanza.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

// Drives the range slider with simulated mouse input and its property writers, then checks
// positions, events, tick texts and painted pixels. SetUp gives each test a fresh slider, 250 wide
// and 30 high, on a form that is already shown. Drags are given in scale values, which DragThumb
// turns into pixels with the slider's own ThumbX, so no test depends on a fixed thumb width. The
// first value of a drag has to be where the thumb stands at that moment, or the press may miss it.
class BonanzaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>(Application);
    form->SetBounds(0, 0, 300, 80);
    slider = new TBonanza(form.get());
    slider->SetParent(form.get());
    slider->SetBounds(10, 10, 250, 30);
    form->Show();
  }
  // Presses on the middle of a thumb, moves to the x of a position and releases there.
  void DragThumb(int32_t from, int32_t to) {
    // Three pixels above the bottom edge is below the track, where the thumbs are painted and take
    // a press; with a height of 30 this is y 27.
    const int32_t y = slider->Height() - 3;
    MouseDown(slider, slider->ThumbX(from) + slider->SliderWidth() / 2, y);
    MouseMove(slider, slider->ThumbX(to), y);
    MouseUp(slider, slider->ThumbX(to), y);
  }

  std::unique_ptr<TForm> form;
  TBonanza* slider = nullptr;
};

TEST_F(BonanzaTest, DraggingTheMinimumPastTheMaximumStopsOneBelowIt) {
  slider->SetSliderMinPos(20);
  slider->SetSliderMaxPos(60);
  DragThumb(20, 90);
  EXPECT_EQ(slider->SliderMinPos(), 59);
  EXPECT_EQ(slider->SliderMaxPos(), 60);
  // The thumbs now stand one value apart, at 59 and 60, so this press is close to both. If it took
  // the minimum's thumb, the later drag to 75 would leave the maximum at 60.
  DragThumb(60, 10);
  EXPECT_EQ(slider->SliderMaxPos(), 60);  // 59 + 1
  DragThumb(60, 75);
  EXPECT_EQ(slider->SliderMaxPos(), 75);
}

TEST_F(BonanzaTest, AThumbDraggedOnAnOffsetRangeLandsOnTheValueUnderThePointer) {
  slider->SetMinValue(10);
  slider->SetSliderMinPos(10);
  DragThumb(10, 40);
  EXPECT_EQ(slider->SliderMinPos(), 40);
  // ValueAt has to undo ThumbX on a range that does not start at 0, with no rounding to a
  // neighbouring value.
  EXPECT_EQ(slider->ValueAt(slider->ThumbX(73)), 73);
}

TEST_F(BonanzaTest, ReleaseReportsTheReleasedThumbAndItsPosition) {
  std::vector<std::string> calls;
  slider->OnChange = [&](TObject*, int32_t& position, TSlider which) {
    // The thumb is noted as a number: 1 is the minimum's, 2 the maximum's.
    calls.push_back("change " + std::to_string(position) + " " + std::to_string(which));
  };
  slider->OnMinChanged = [&](TObject*, int32_t& position) {
    calls.push_back("min " + std::to_string(position));
  };
  slider->OnMaxChanged = [&](TObject*, int32_t& position) {
    calls.push_back("max " + std::to_string(position));
  };
  int32_t changing = 0;
  slider->OnChanging = [&](TObject*, int32_t&, int32_t&, TSlider) { ++changing; };
  DragThumb(0, 30);
  DragThumb(100, 80);
  // The general event comes before the thumb's own one, and both come once for a release.
  EXPECT_EQ(calls, (std::vector<std::string>{"change 30 1", "min 30", "change 80 2", "max 80"}));
  EXPECT_EQ(changing, 2);
  // A press below the track left of both thumbs moves nothing and reports no release.
  slider->SetSliderMinPos(50);
  MouseDown(slider, 2, slider->Height() - 3);
  MouseMove(slider, 200, slider->Height() - 3);
  MouseUp(slider, 200, slider->Height() - 3);
  EXPECT_EQ(slider->SliderMinPos(), 50);
  EXPECT_EQ(slider->SliderMaxPos(), 80);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(BonanzaTest, SliderWidthIsAtMostHalfTheWidthAndEndsAutoSizing) {
  slider->SetAutoSlider(true);
  // Automatic sizes are a tenth of the width and a fifth of the height: 250 / 10 = 25 and 30 / 5 =
  // 6.
  EXPECT_EQ(slider->SliderWidth(), 25);
  EXPECT_EQ(slider->SliderHeight(), 6);
  slider->SetSliderWidth(200);
  EXPECT_EQ(slider->SliderWidth(), 125);
  EXPECT_FALSE(slider->AutoSlider());
  slider->SetSliderHeight(40);
  // The height has the same limit of one half: 40 is cut to 30 / 2 = 15.
  EXPECT_EQ(slider->SliderHeight(), 15);
}

TEST_F(BonanzaTest, ZeroUnitsAreRefusedWithAMessage) {
  AnsiString text;
  // The answer has to be waiting before the write, because SetUnits shows its box before it
  // returns.
  AnswerNextMessageBox(mrOk, &text);
  slider->SetUnits(0);
  EXPECT_EQ(text, "Sorry - At least one unit is necessary! Use ShowUnits() to disable units");
  EXPECT_EQ(slider->Units(), 10);
  slider->SetUnits(4);
  // Four units on 0 to 100 give steps of 25, and five texts since both ends are labelled.
  EXPECT_EQ(slider->TickTexts(), (std::vector<AnsiString>{"0", "25", "50", "75", "100"}));
}

TEST_F(BonanzaTest, AnOffsetRangeLabelsItsTicksFromItsMinimumToItsMaximum) {
  slider->SetMinValue(10);
  // Ten units over 100 - 10 = 90 give steps of 9.
  EXPECT_EQ(slider->TickTexts(),
            (std::vector<AnsiString>{"10", "19", "28", "37", "46", "55", "64", "73", "82", "91", "100"}));
  EXPECT_EQ(slider->SliderMinPos(), 10);  // raised with the minimum
  EXPECT_EQ(slider->ThumbX(100), slider->Width() - slider->SliderWidth() - 1);
}

TEST_F(BonanzaTest, PositionsOutsideTheRangeAreIgnoredAndEndsMovePositions) {
  slider->SetSliderMinPos(120);
  slider->SetSliderMaxPos(-1);
  EXPECT_EQ(slider->SliderMinPos(), 0);
  EXPECT_EQ(slider->SliderMaxPos(), 100);
  slider->SetMinValue(40);
  EXPECT_EQ(slider->SliderMinPos(), 40);
  // 30 is below the minimum value of 40 set just before, so both positions are pulled down to it.
  slider->SetMaxValue(30);
  EXPECT_EQ(slider->SliderMinPos(), 30);
  EXPECT_EQ(slider->SliderMaxPos(), 30);
}

TEST_F(BonanzaTest, EqualEndsDrawWithoutARangeLine) {
  slider->SetMinValue(50);
  slider->SetMaxValue(50);
  // A range of length zero has no scale to divide by; the thumb then stands at the left end, x 1.
  EXPECT_EQ(slider->ThumbX(50), 1);
  const QImage image = Grab(slider);
  ASSERT_FALSE(image.isNull());
  // Both thumbs sit at the left end, the maximum's over the minimum's.
  EXPECT_EQ(image.pixelColor(3, slider->Height() - 3), QColor(Qt::blue));
}

TEST_F(BonanzaTest, PaintsTheChosenRangeAndBothThumbs) {
  slider->SetSliderMinPos(20);
  slider->SetSliderMaxPos(70);
  const QImage image = Grab(slider);
  // The range line is crossed at y 30 / 5 - 1 = 5; half moves the probe from a thumb's left edge
  // to its middle.
  const int32_t h = slider->Height() / 5, half = slider->SliderWidth() / 2;
  EXPECT_EQ(image.pixelColor(slider->ThumbX(45) + half, h - 1), QColor(Qt::blue));
  EXPECT_NE(image.pixelColor(slider->ThumbX(90) + half, h - 1), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(slider->ThumbX(20) + 2, slider->Height() - 3), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(slider->ThumbX(70) + 2, slider->Height() - 3), QColor(Qt::blue));
}

}  // namespace
