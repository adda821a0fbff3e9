// The sixteen-colour grid and the spin edit for real numbers, driven by clicks and keys.
#include "platform/gui/colorgrid.h"

#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"
#include "platform/gui/rxspin.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

// Gives each test a fresh form. The controls name it as their owner and the tests do not delete
// them, so deleting the form is the only clean-up.
class ColorGridTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(50, 50, 300, 200);
  }
  void TearDown() override { delete form; }
  TForm* form = nullptr;
};

TEST_F(ColorGridTest, TheGridShowsTheSixteenStandardColoursOfThePalette) {
  const TColor expected[] = {clBlack, clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clSilver,
                             clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
  for (int32_t i = 0; i < TColorGrid::ColorCount; i++) EXPECT_EQ(ColorGridColor(i), expected[i]) << i;
  // Grid positions are not palette entries: position 8, clGray, is entry 12.
  EXPECT_EQ(ColorGridPaletteEntry(8), 12);
}

TEST_F(ColorGridTest, LeftClickChoosesForegroundRightClickBackground) {
  auto* grid = new TColorGrid(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 80, 80);
  form->Show();
  int changes = 0;
  grid->OnChange = [&](TObject*) { ++changes; };
  // Four cells across 80 pixels are 20 each: 30 / 20 = 1 and 50 / 20 = 2, so 2 * 4 + 1 = 9.
  Click(grid, 30, 50);  // column 1, row 2: position 9
  EXPECT_EQ(grid->ForegroundIndex(), 9);
  EXPECT_EQ(grid->ForegroundColor(), clRed);
  Click(grid, 70, 70, mbRight);  // position 15
  EXPECT_EQ(grid->BackgroundIndex(), 15);
  EXPECT_EQ(changes, 1);  // the background was white already
  grid->SetBackgroundEnabled(false);
  // This point lies in cell 0, so the index would change if the background could still be chosen.
  Click(grid, 5, 5, mbRight);
  EXPECT_EQ(grid->BackgroundIndex(), 15);
  // Cells cover 0 to 79; 80 is the first point outside.
  EXPECT_EQ(grid->CellAt(80, 5), -1);
}

TEST_F(ColorGridTest, TheRealSpinKeepsItsRangeAndDecimals) {
  auto* spin = new TRxSpinEdit(form);
  spin->SetParent(form);
  spin->SetDecimal(3);
  spin->SetMinValue(0.001);
  spin->SetMaxValue(0.1);
  spin->SetIncrement(0.001);
  form->Show();
  // The handler is attached after the set-up, so only the three later changes count: to 0.02, to
  // 0.021 and to 0.1.
  int changes = 0;
  spin->OnChange = [&](TObject*) { ++changes; };
  // Three decimals round 0.0204 to 0.020; further down, 7 is cut to the maximum.
  spin->SetValue(0.0204);
  EXPECT_DOUBLE_EQ(spin->Value(), 0.02);
  EXPECT_EQ(spin->Text(), "0.020");
  PressKey(spin, VK_UP);
  EXPECT_DOUBLE_EQ(spin->Value(), 0.021);
  spin->SetValue(7);
  EXPECT_DOUBLE_EQ(spin->Value(), 0.1);
  EXPECT_EQ(changes, 3);
}

}  // namespace
