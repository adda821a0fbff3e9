/*
 * Tests a control with two edits for the ends of a number range, parted by a movable bar. Values
 * go in through the integer or float setters, appear as text and are parsed back by the matching
 * getter, which returns 0 if both ends are good. An empty edit stands for the undefined value.
 * Several tests type into the edits and then check the values and the events that follow.
 */
#include "core/ui/rangeedit.h"

#include "core/ui/tests/uitest.h"
#include "core/undef.h"
#include "platform/gui/keys.h"

using namespace gui_test;

namespace {

class RangeEditTest : public CoreUiTest {
 protected:
  // No parent is set here: the constructor takes the form as parent, which the first test checks.
  TRangeEdit* MakeRange() {
    auto* range = new TRangeEdit(form);
    range->SetBounds(10, 10, 200, 24);
    return range;
  }
  // Replaces an edit's text as a user does: select everything, then type.
  void Type(TEdit* edit, const AnsiString& text) {
    edit->SetFocus();
    edit->SelectAll();
    PressKey(edit, VK_DELETE);
    TypeText(edit, text);
  }
};

TEST_F(RangeEditTest, IntegerValuesComeBackUnlessEdited) {
  auto* range = MakeRange();
  EXPECT_EQ(range->Parent(), form);
  int modifies = 0;
  range->OnModify = [&](TObject*) { ++modifies; };
  range->SetIntegerValues(5, UndefInteger);
  EXPECT_EQ(range->EditFrom()->Text(), "5");
  EXPECT_EQ(range->EditTo()->Text(), "");
  // Setting values from code does not count as an edit, so neither the flag nor the event reacts.
  EXPECT_FALSE(range->IsModified());
  EXPECT_EQ(modifies, 0);
  int32_t lo = 0, hi = 0;
  EXPECT_EQ(range->GetIntegerValues(lo, hi), 0);
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, UndefInteger);
}

TEST_F(RangeEditTest, TypedEndsAreTrimmedAndCheckedEndByEnd) {
  auto* range = MakeRange();
  form->Show();
  range->SetIntegerValues(1, 2);
  std::vector<TObject*> senders;
  range->OnModify = [&](TObject* sender) { senders.push_back(sender); };
  // The result is 1 for a bad first end and 2 for a bad second; with both bad it is 2. A bad end
  // comes back undefined while the other keeps its value. Blanks alone count as empty, and $1F is
  // hexadecimal for 31.
  struct Case {
    AnsiString from, to;
    int32_t result, lo, hi;
  } cases[] = {
      {"   ", "7", 0, UndefInteger, 7},          {" 12 ", "$1F", 0, 12, 31},
      {"12a", "3", 1, UndefInteger, 3},          {"4", "x", 2, 4, UndefInteger},
      {"y", "x", 2, UndefInteger, UndefInteger},
  };
  for (const Case& c : cases) {
    Type(range->EditFrom(), c.from);
    Type(range->EditTo(), c.to);
    int32_t lo = 0, hi = 0;
    EXPECT_EQ(range->GetIntegerValues(lo, hi), c.result) << c.from << " .. " << c.to;
    EXPECT_EQ(lo, c.lo) << c.from;
    EXPECT_EQ(hi, c.hi) << c.to;
  }
  EXPECT_TRUE(range->IsModified());
  ASSERT_FALSE(senders.empty());
  EXPECT_EQ(senders.front(), range->EditFrom());
  EXPECT_EQ(senders.back(), range->EditTo());
}

TEST_F(RangeEditTest, RealValuesFormatByStyle) {
  auto* range = MakeRange();
  form->Show();
  range->SetFloatValues(1.5f, UndefReal, 2);
  EXPECT_EQ(range->EditFrom()->Text(), "1.50");
  EXPECT_EQ(range->EditTo()->Text(), "");
  // Style 2 above wrote both decimals, "1.50"; style -2 drops the trailing zeros, so 2.0 becomes
  // "2".
  range->SetFloatValues(1.5f, 2.0f, -2);
  EXPECT_EQ(range->EditFrom()->Text(), "1.5");
  EXPECT_EQ(range->EditTo()->Text(), "2");
  range->SetFloatValues(1.5f, 2.0f, -1);
  EXPECT_EQ(range->EditFrom()->Text(), RealToTextStyle(-1, 1.5f));
  float lo = 0, hi = 0;
  EXPECT_EQ(range->GetFloatValues(lo, hi), 0);
  EXPECT_EQ(lo, 1.5f);
  EXPECT_EQ(hi, 2.0f);
  Type(range->EditFrom(), "2.5e1");
  Type(range->EditTo(), "0.1");
  EXPECT_EQ(range->GetFloatValues(lo, hi), 0);
  EXPECT_EQ(lo, 25.0f);
  EXPECT_EQ(hi, 0.1f);
  // The comma is not accepted as a decimal sign, so the first end fails.
  Type(range->EditFrom(), "1,5");
  EXPECT_EQ(range->GetFloatValues(lo, hi), 1);
  EXPECT_TRUE(IsUndefReal(lo));
}

TEST_F(RangeEditTest, ExitFiresOnlyWhenTheFocusLeavesBothEdits) {
  auto* range = MakeRange();
  auto* other = Make<TEdit>(10, 60, 100, 22);
  form->Show();
  ProcessEvents();
  std::vector<TObject*> exits;
  range->OnExit = [&](TObject* sender) { exits.push_back(sender); };
  range->EditFrom()->SetFocus();
  ProcessEvents();
  // Going from one edit to the other stays inside the range and must not count as an exit.
  range->EditTo()->SetFocus();
  ProcessEvents();
  EXPECT_TRUE(exits.empty());
  other->SetFocus();
  ProcessEvents();
  ASSERT_EQ(exits.size(), 1u);
  // The sender is the range itself, not the edit that lost the focus.
  EXPECT_EQ(exits[0], range);
}

TEST_F(RangeEditTest, ReadOnlyAndSplitterKeepsItsRelativePlace) {
  auto* range = MakeRange();
  range->SetCanModify(false);
  EXPECT_TRUE(range->EditFrom()->ReadOnly());
  EXPECT_TRUE(range->EditTo()->ReadOnly());
  EXPECT_FALSE(range->CanModify());
  range->SetCanModify(true);
  EXPECT_TRUE(range->CanModify());
  int32_t left = range->GrabBar()->Left();
  EXPECT_EQ(left, range->EditFrom()->Width());
  // The bar keeps its share of the width and not its distance in pixels, so doubling the width
  // doubles its position.
  range->SetWidth(range->Width() * 2);
  EXPECT_EQ(range->GrabBar()->Left(), 2 * left);
}

}  // namespace
