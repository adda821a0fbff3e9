// The number dialog and the R-group choice, driven as a user types and clicks.
#include "editor/ui/numberd.h"

#include <gtest/gtest.h>

#include <memory>

#include "editor/ui/attabr.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

// Opens the number dialog and the R-group choice as modal windows and checks what they return
// after typing and clicking. The number dialog answers with 2000 plus the number taken, while the
// R-group choice answers with plain OK and keeps its number in Selected. A handler for the next
// modal window must be registered before ShowModal, which returns only once the dialog has closed.
std::unique_ptr<TNumberDialog> RingSizeDialog(int32_t minValue, int32_t maxValue, const AnsiString& preset) {
  std::unique_ptr<TNumberDialog> d(CreateForm<TNumberDialog>(Application));
  d->SetMinValue(minValue);
  d->SetMaxValue(maxValue);
  d->NumberEdit->SetText(preset);
  d->SetTitle("Ring size");
  return d;
}

// Replaces the preset with typed keys, presses OK and returns the dialog's result. The handler
// runs inside ShowModal, so the dialog must outlive this call.
TModalResult TypeAndPressOk(TNumberDialog* d, const AnsiString& typed) {
  OnNextModal([d, typed](TForm*) {
    d->NumberEdit->SetText("");
    TypeText(d->NumberEdit, typed);
    Click(d->BitOK);
  });
  return d->ShowModal();
}

TEST(NumberDialog, ListsEveryNumberOfTheRangeAndDescribesItself) {
  auto d = RingSizeDialog(3, 100, "6");
  // 3 to 100 inclusive are 98 numbers, so the last item has index 97.
  ASSERT_EQ(d->NumberList->Items().Count(), 98);
  EXPECT_EQ(d->NumberList->Items().Strings(0), "3");
  EXPECT_EQ(d->NumberList->Items().Strings(97), "100");
  EXPECT_EQ(d->Title(), "Ring size");
  EXPECT_EQ(d->FirstString(), "Ring size");
  EXPECT_EQ(d->CommandMessage(), "Double-click at a number desirable");
}

// The result is 2000 plus the number for accepted text, as in 2006 for "6", and mrCancel for
// refused text.
struct TypedNumber {
  const char* name;
  int32_t minValue, maxValue;
  const char* typed;
  TModalResult result;
};

class NumberDialogOk : public testing::TestWithParam<TypedNumber> {};

TEST_P(NumberDialogOk, TakesANumberInsideTheRangeOnly) {
  const TypedNumber& p = GetParam();
  auto d = RingSizeDialog(p.minValue, p.maxValue, "");
  EXPECT_EQ(TypeAndPressOk(d.get(), p.typed), p.result);
  // After a refusal no number was taken, so Selection is not compared.
  if (p.result != mrCancel) {
    EXPECT_EQ(d->Selection(), p.result - 2000);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberDialogOk,
    testing::Values(TypedNumber{"Six", 3, 100, "6", 2006}, TypedNumber{"Lowest", 3, 100, "3", 2003},
                    TypedNumber{"AboveRange", 3, 100, "101", mrCancel},
                    TypedNumber{"BelowRange", 3, 100, "2", mrCancel},
                    TypedNumber{"NotANumber", 0, 7, "x", mrCancel}, TypedNumber{"Valence", 0, 7, "0", 2000},
                    // 0 to 1000 holds 1001 numbers: not listed, yet a typed one inside is taken.
                    TypedNumber{"WideRange", 0, 1000, "999", 2999}),
    [](const testing::TestParamInfo<TypedNumber>& i) { return std::string(i.param.name); });

TEST(NumberDialog, AWideRangeLeavesTheListAsItWas) {
  auto d = RingSizeDialog(0, 999, "");
  EXPECT_EQ(d->NumberList->Items().Count(), 1000);
  // 0 to 999 are 1000 numbers and still listed. One more is too many, and the old items stay.
  d->SetMaxValue(1000);
  EXPECT_EQ(d->NumberList->Items().Count(), 1000);
  // The full 32-bit range: its count does not fit into 32 bits, so a count computed in that width
  // would wrap round. The minimum is written as a subtraction because 2147483648 is no int
  // literal.
  auto wide = RingSizeDialog(-2147483647 - 1, 2147483647, "");
  EXPECT_EQ(wide->NumberList->Items().Count(), 0);
}

TEST(NumberDialog, ClickingAnItemFillsTheEditAndADoubleClickTakesIt) {
  auto d = RingSizeDialog(3, 100, "");
  OnNextModal([&d](TForm*) {
    // The list starts at 3, so the item with index 2 is the number 5, and the double click returns
    // 2005.
    const TRect item = d->NumberList->ItemRect(2);
    Click(d->NumberList, item.Left + 5, item.Top + 3);
    EXPECT_EQ(d->NumberEdit->Text(), "5");
    DblClick(d->NumberList, item.Left + 5, item.Top + 3);
  });
  EXPECT_EQ(d->ShowModal(), 2005);
}

TEST(NumberDialog, CancelGivesTheCancelResult) {
  auto d = RingSizeDialog(3, 100, "6");
  OnNextModal([&d](TForm*) { Click(d->BitCancel); });
  EXPECT_EQ(d->ShowModal(), mrCancel);
}

class SelectRButton : public testing::TestWithParam<int32_t> {};

TEST_P(SelectRButton, ClosesWithOkAndItsNumber) {
  std::unique_ptr<TFormSelectR> d(CreateForm<TFormSelectR>(Application));
  // R1 is stored at index 0, so the number is one more than the index.
  TSpeedButton* button = d->SpeedR[static_cast<size_t>(GetParam() - 1)];
  EXPECT_EQ(button->Caption(), "R" + std::to_string(GetParam()));
  OnNextModal([button](TForm*) { Click(button); });
  EXPECT_EQ(d->ShowModal(), mrOk);
  EXPECT_EQ(d->Selected(), GetParam());
}

// Range leaves out its end, so this runs 1 to 9.
INSTANTIATE_TEST_SUITE_P(R1ToR9, SelectRButton, testing::Range(1, 10));

TEST(SelectR, CancelChoosesNothing) {
  std::unique_ptr<TFormSelectR> d(CreateForm<TFormSelectR>(Application));
  OnNextModal([&d](TForm*) { Click(d->BitCancel); });
  EXPECT_EQ(d->ShowModal(), mrCancel);
  // Zero stands for no choice, as the buttons count from 1.
  EXPECT_EQ(d->Selected(), 0);
}

}  // namespace
