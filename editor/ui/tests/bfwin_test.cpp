/*
 * Paints a formula window on a recording canvas and checks the texts it wrote, in order, with
 * their positions and font heights. Each paint borrows a recorder's device, so the checks see that
 * paint alone. A hand-filled ethanol formula serves the layout tests, and a molecule serves the
 * test of recomputing.
 */
#include "editor/ui/bfwin.h"

#include "editor/ui/tests/uitest.h"

namespace {

// A formula window painted on a recording canvas.
class TProbeFormulaWindow : public TFormulaDrawWindow {
 public:
  using TFormulaDrawWindow::TFormulaDrawWindow;
  // The recorder is a local of the test and dies before the window does, so its device must be
  // detached after the paint.
  void PaintOn(TRecorder& r) {
    Canvas()->SetHandle(&r.Device);
    Paint();
    Canvas()->SetHandle(nullptr);
  }
};

// Elements and counts are parallel arrays: 6, 1, 8 with 2, 6, 1 reads C2H6O.
TFormula EthanolFormula() {
  TFormula f{};
  f.ND = 3;
  f.EList[0] = 6;
  f.EList[1] = 1;
  f.EList[2] = 8;
  f.ENumber[0] = 2;
  f.ENumber[1] = 6;
  f.ENumber[2] = 1;
  return f;
}

class FormulaWindowTest : public StructureWindowTest {
 protected:
  TProbeFormulaWindow* Make(int32_t height, int32_t fontHeight = -11) {
    auto* w = new TProbeFormulaWindow(form);
    w->SetParent(form);
    w->SetBounds(10, 10, 200, height);
    w->Font()->SetHeight(fontHeight);
    w->SetFormula(EthanolFormula());
    return w;
  }
};

TEST_F(FormulaWindowTest, DrawsNothingBelowTenPixels) {
  for (int32_t height : {9, 10}) {
    TRecorder r;
    Make(height)->PaintOn(r);
    EXPECT_EQ(r.Device.Texts.empty(), height < 10) << height;
  }
}

TEST_F(FormulaWindowTest, WritesSymbolsWithLoweredCountsAndNoCountOfOne) {
  TRecorder r;
  Make(40)->PaintOn(r);
  const auto& t = r.Device.Texts;
  // Three symbols and two counts; oxygen's count of one is left out.
  ASSERT_EQ(t.size(), 5u);
  const char* expected[] = {"C", "2", "H", "6", "O"};
  for (size_t i = 0; i < 5; i++) EXPECT_EQ(t[i].Text, expected[i]) << i;
  EXPECT_EQ(t[0].X, 1);
  EXPECT_GT(t[1].Y, t[0].Y);
  EXPECT_EQ(t[2].Y, t[0].Y);
  EXPECT_EQ(t[3].Y, t[1].Y);
  EXPECT_EQ(t[4].Y, t[0].Y);
  for (size_t i = 1; i < 5; i++) EXPECT_GT(t[i].X, t[i - 1].X) << i;
}

TEST_F(FormulaWindowTest, ShrinksTheFontOfALowWindow) {
  TRecorder r;
  Make(14, -30)->PaintOn(r);
  const auto& t = r.Device.Texts;
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0].Y, 0);
  // Heights are negative, so greater means smaller letters.
  EXPECT_GT(t[0].FontHeight, -30);
  // The counts drop by what the letters leave of the height.
  TCanvas measure;
  TRecorderDevice device;
  measure.SetHandle(&device);
  measure.Font()->SetHeight(t[0].FontHeight);
  EXPECT_EQ(t[1].Y, 14 - measure.TextHeight("C"));
  measure.SetHandle(nullptr);
}

TEST_F(FormulaWindowTest, FollowsItsMolecule) {
  auto* w = Make(40);
  TDrawMolecule m;
  Fill(m, {{6, 4, 0, 0}, {8, 2, 1, 0}}, {{1, 2}});
  w->SetMolecule(&m);
  TRecorder r;
  w->PaintOn(r);
  ASSERT_EQ(r.Device.Texts.size(), 4u);  // methanol: C, H, 4, O
  EXPECT_EQ(r.Device.Texts[2].Text, "4");
  // The molecule is refilled in place without another SetMolecule, so the window must work out the
  // formula again for the second paint.
  Fill(m, {{6, 4, 0, 0}, {6, 4, 1, 0}, {8, 2, 2, 0}}, {{1, 2}, {2, 3}});
  TRecorder again;
  w->PaintOn(again);
  ASSERT_EQ(again.Device.Texts.size(), 5u);
  EXPECT_EQ(again.Device.Texts[1].Text, "2");
}

}  // namespace
