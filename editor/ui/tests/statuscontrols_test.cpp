// The running label, the structure information window and the indicator light.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <memory>
#include <sstream>

#include "editor/ui/graflite.h"
#include "editor/ui/runlabel.h"
#include "editor/ui/sinfo.h"
#include "editor/ui/tests/uitest.h"
#include "platform/graphics/bitmapresources.h"
#include "platform/rtl/files.h"
#include "platform/rtl/process.h"

using namespace gui_test;

namespace {

// SetUp runs the base class first, since it calls Show on the inherited form, and each test then
// starts with that form visible.
class StatusControls : public StructureWindowTest {
 protected:
  void SetUp() override {
    StructureWindowTest::SetUp();
    form->Show();
  }

  // Adds the pieces in order to one list and hands it to a label that the form owns, so no test
  // deletes its labels. The list is a local and is gone when the method returns. Whether the text
  // fits into the given width decides if the label stands still or runs.
  TRLabel* MakeLabel(int32_t width, std::initializer_list<const char*> pieces) {
    auto* l = new TRLabel(form);
    l->SetParent(form);
    l->SetBounds(10, 10, width, 20);
    TStringList text;
    for (const char* p : pieces) text.Add(p);
    l->SetRText(&text);
    return l;
  }
  // Calls the timer's handler directly, so a test decides exactly how many steps are taken and
  // doesn't wait for the interval to pass. The call doesn't look at Enabled.
  static void Tick(TRLabel* l) { l->Timer()->OnTimer(l->Timer()); }
};

// The bounding box of the text's pixels (black or blue on the light background) in columns [x0, x1).
QRect DarkBox(const QImage& image, int x0, int x1) {
  // Starts as a null rectangle, which a union ignores, and grows by one pixel at a time. With no
  // dark pixel it stays empty, so callers check isEmpty before they use an edge. The result is in
  // image columns, not relative to x0.
  QRect box;
  for (int y = 0; y < image.height(); y++)
    for (int x = std::max(0, x0); x < std::min(image.width(), x1); x++) {
      const QColor c(image.pixel(x, y));
      // Blue is left out of the test on purpose: black (0, 0, 0) and blue (0, 0, 255) both have
      // red and green at 0, while a light background has both of them high.
      if (std::min(c.red(), c.green()) < 128) box |= QRect(x, y, 1, 1);
    }
  return box;
}

TEST_F(StatusControls, TextThatFitsStandsStillCentredAndIgnoresClicks) {
  TRLabel* l = MakeLabel(200, {"CH", "&4"});
  EXPECT_EQ(l->RunDirection(), rdStatic);
  EXPECT_FALSE(l->Timer()->Enabled());
  Click(l);
  EXPECT_FALSE(l->Timer()->Enabled());
  EXPECT_EQ(l->GetCurrentStep(), 0);
  const QRect box = DarkBox(Grab(l), 0, 200);
  ASSERT_FALSE(box.isEmpty());
  // QRect::right() is the last column inside the box, hence the extra 1. A box over columns 80 to
  // 119 has 80 free columns on its left and 200 - 1 - 119 = 80 on its right.
  EXPECT_NEAR(box.left(), 200 - 1 - box.right(), 3) << "centred";
}

TEST_F(StatusControls, LongTextRunsOnePassInStepsAndAClickPausesAndResumes) {
  TRLabel* l = MakeLabel(105, {"Brutto-formula: ", "C", "&8", "H", "&10", "N", "&4", "O", "&2",
                               "     Molecular weight: ", "194.19"});
  EXPECT_EQ(l->RunDirection(), rdRightToLeft);
  EXPECT_TRUE(l->Timer()->Enabled());
  EXPECT_EQ(l->Timer()->Interval(), 50u);
  int begins = 0, steps = 0, ends = 0;
  // The label is already running when the handlers are attached. The count of one begin at the end
  // shows that OnBegin comes later than SetRText, and that pausing and resuming doesn't bring a
  // second one.
  l->OnBegin = [&](TObject*) { begins++; };
  l->OnStep = [&](TObject*) { steps++; };
  l->OnEnd = [&](TObject*) { ends++; };
  for (int i = 0; i < 10; i++) Tick(l);
  EXPECT_EQ(l->GetCurrentStep(), 10);
  Click(l);
  EXPECT_FALSE(l->Timer()->Enabled());
  Click(l);
  EXPECT_TRUE(l->Timer()->Enabled());
  EXPECT_EQ(l->GetCurrentStep(), 10) << "resumes where it paused";
  // Ten ticks came before the pause, so this loop gives the remaining 56 of a pass of 66 steps.
  // The last one ends the pass, which puts the step back to 0.
  for (int i = 10; i < 66; i++) Tick(l);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(steps, 66);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(l->Timer()->Enabled()) << "an end handler stops the run";
  EXPECT_EQ(l->GetCurrentStep(), 0);
}

TEST_F(StatusControls, StopRunningStringHoldsEveryLabelAtTheStartOfItsText) {
  TRLabel* running = MakeLabel(60, {"Brutto-formula: C8H10N4O2"});
  for (int i = 0; i < 5; i++) Tick(running);
  // The switch takes no label: it holds the one already in mid-run as well as the one created
  // after it was set.
  SetRunningStringStopped(true);
  TRLabel* later = MakeLabel(60, {"Molecular weight: 194.19"});
  for (TRLabel* l : {running, later}) {
    EXPECT_FALSE(l->Timer()->Enabled());
    // The direction still tells running text from text that fits, which reports rdStatic, although
    // the timer is off in both cases.
    EXPECT_EQ(l->RunDirection(), rdRightToLeft);
    // The first letter stands at the label's left edge.
    const QRect box = DarkBox(Grab(l), 0, 60);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE(box.left(), 3);
  }
  // A click still starts a label, from where it stands.
  const int32_t step = later->GetCurrentStep();
  Click(later);
  EXPECT_TRUE(later->Timer()->Enabled());
  EXPECT_EQ(later->GetCurrentStep(), step);
  // Releasing the switch starts the held label again, and it also keeps the stopped state from
  // reaching the tests that follow.
  SetRunningStringStopped(false);
  EXPECT_TRUE(running->Timer()->Enabled());
}

TEST_F(StatusControls, SpeedIsClampedAndReverseTurnsTheRunRound) {
  TRLabel* l = MakeLabel(40, {"a text much wider than the label"});
  // The speed becomes the timer interval, limited to 1 to 1000: 0 gives 1 and 5000 gives 1000.
  l->SetSpeed(0);
  EXPECT_EQ(l->Timer()->Interval(), 1u);
  l->SetSpeed(5000);
  EXPECT_EQ(l->Timer()->Interval(), 1000u);
  for (int i = 0; i < 10; i++) Tick(l);
  l->RLReverse();
  // Reversing mirrors the position within the pass of 66 steps: 66 - 10 = 56. The step goes on
  // counting upwards in the new direction, so the next tick gives 57.
  EXPECT_EQ(l->GetCurrentStep(), 56);
  EXPECT_EQ(l->RunDirection(), rdLeftToRight);
  Tick(l);
  EXPECT_EQ(l->GetCurrentStep(), 57);
}

TEST_F(StatusControls, AnAmpersandPieceIsLoweredByAThirdOfTheHeightOfH) {
  TRLabel* marked = MakeLabel(200, {"H", "&2"});
  TRLabel* plain = MakeLabel(200, {"H", "2"});
  // Both labels were created at the same bounds, so one moves down to keep them from overlapping.
  // Each is grabbed on its own, so their rows can still be compared.
  plain->SetTop(40);
  const QImage a = Grab(marked), b = Grab(plain);
  const QRect all = DarkBox(b, 0, 200);
  EXPECT_EQ(DarkBox(a, 0, 200).width(), all.width()) << "the ampersand is not drawn";
  // Columns of the digit: right of the letter.
  const QRect h = DarkBox(b, 0, all.left() + all.width() / 2);
  // Starting two columns right of the letter's last column leaves only the digit in the box. The
  // same columns serve both images because the texts have the same width.
  const QRect lowered = DarkBox(a, h.right() + 2, 200), level = DarkBox(b, h.right() + 2, 200);
  // A canvas is needed only to measure the letter in the label's own font. The division is
  // whole-numbered, so a height of 16 would lower the digit by 5.
  TBitmap scratch;
  scratch.SetSize(1, 1);
  scratch.Canvas()->SetFont(marked->RFont());
  EXPECT_EQ(lowered.top() - level.top(), scratch.Canvas()->TextHeight("H") / 3);
}

TEST_F(StatusControls, ScreenshotMidRunShowsBothColours) {
  // The empty fourth piece keeps four pieces to an element, so each symbol falls on an odd place
  // (1, 5, 9) and each number on an even one, which keeps the two colours in step.
  TRLabel* l = MakeLabel(150, {" C-", "49.48", "%;", "", " H-", "5.19", "%;", "", " N-", "28.85", "%;", ""});
  l->SetColorBackground(clWhite);
  for (int i = 0; i < 30; i++) Tick(l);
  const QImage image = Grab(l);
  int black = 0, blue = 0;
  for (int y = 0; y < image.height(); y++)
    for (int x = 0; x < image.width(); x++) {
      const QColor c(image.pixel(x, y));
      // value() is the largest of the three channels, so pure blue has 255 and isn't counted as
      // black.
      if (c.value() < 80) black++;
      if (c.blue() > 150 && c.red() < 80 && c.green() < 80) blue++;
    }
  EXPECT_GT(black, 10);
  EXPECT_GT(blue, 10);
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  EXPECT_TRUE(
      GrabToPng(l, IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + "runlabel.png"));
}

TEST_F(StatusControls, EachLightStateDrawsItsOwnBitmap) {
  auto* light = new TGraphicLight(form);
  light->SetParent(form);
  EXPECT_EQ(light->Width(), 17);
  EXPECT_EQ(light->ActiveLight(), alGreen);
  EXPECT_TRUE(light->HeavyLite());
  EXPECT_FALSE(light->DarkLite());
  for (const bool heavy : {true, false})
    for (int colour = alRed; colour <= alWhite; colour++)
      for (const bool dark : {false, true}) {
        light->SetHeavyLite(heavy);
        light->SetActiveLight(static_cast<TActiveLight>(colour));
        light->SetDarkLite(dark);
        const AnsiString name = LightBitmapName(static_cast<TActiveLight>(colour), heavy, dark);
        const QImage shown = Grab(light);
        const QImage bitmap = LoadBitmapResource(name).convertToFormat(QImage::Format_RGB32);
        // The bottom left pixel gives the bitmap's transparent colour, and pixels of that colour
        // are skipped in the comparison.
        const QRgb key = bitmap.pixel(0, bitmap.height() - 1);
        // Every pixel of the light itself shows at (1, 1) (the plain set loses its last column and
        // row to the 17 x 17 control); the background lets the form through.
        int compared = 0;
        // The bitmap is drawn one pixel in from the top left. With a 17 pixel control, a 15 pixel
        // bitmap is compared in full (y 0 to 14), a 17 pixel one only up to y = 15.
        for (int y = 0; y + 1 < std::min(shown.height(), bitmap.height() + 1); y++)
          for (int x = 0; x + 1 < std::min(shown.width(), bitmap.width() + 1); x++) {
            if (bitmap.pixel(x, y) == key) continue;
            EXPECT_EQ(shown.pixel(x + 1, y + 1) & 0xFFFFFF, bitmap.pixel(x, y) & 0xFFFFFF)
                << name << " " << x << "," << y;
            compared++;
          }
        // Without this count a bitmap made up of the key colour alone would pass without a single
        // comparison.
        EXPECT_GT(compared, 100) << name;
        EXPECT_NE(shown.pixel(1, shown.height() - 1) & 0xFFFFFF, key & 0xFFFFFF)
            << name << " background drawn";
      }
  // The loop takes its expected bitmaps from LightBitmapName itself, so two names are also pinned
  // as literals.
  EXPECT_EQ(LightBitmapName(alWhite, false, true), "BLACK");
  EXPECT_EQ(LightBitmapName(alMangenta, true, true), "DARK_MANGENTA_LITE");
}

TEST_F(StatusControls, StructureInformationOfWater) {
  std::unique_ptr<TStrInfo> info(CreateForm<TStrInfo>(Application));
  // A single oxygen without bonds: the two hydrogens are implied, yet they count in the weights
  // and the composition.
  auto water = Make({{8, 2, 0, 0}}, {});
  TDrawMolecule m;
  m.MoleculeCopy(water.get());
  info->SetMolecule(&m);
  // 2 x 1.008 + 15.999 = 18.015 gives 18.02, while the lightest isotopes, 2 x 1.00783 + 15.9949,
  // give 18.01. Hydrogen's share is 2.016 / 18.015 = 11.19 %.
  EXPECT_EQ(info->MolWeight->Caption(), "18.02");
  EXPECT_EQ(info->IsMolWeight->Caption(), "18.01");
  const TStrings* pieces = info->Composition->RText();
  const std::vector<std::string> expected = {" H-", "11.19", "%;", "", " O-", "88.81", "%;", ""};
  ASSERT_EQ(pieces->Count(), 8);
  for (int i = 0; i < 8; i++) EXPECT_EQ(pieces->Strings(i), expected[i]) << i;
  EXPECT_EQ(info->Composition->ColorOdd(), clBlack);
  EXPECT_EQ(info->Composition->ColorEven(), clBlue);
}

TEST_F(StatusControls, StructureInformationScreenshotOfCaffeine) {
  std::unique_ptr<TStrInfo> info(CreateForm<TStrInfo>(Application));
  auto caffeine = Caffeine();
  TDrawMolecule m;
  m.MoleculeCopy(caffeine.get());
  info->SetMolecule(&m);
  EXPECT_EQ(info->MolWeight->Caption(), "194.19");
  EXPECT_EQ(info->IsMolWeight->Caption(), "194.08");
  info->Show();
  ProcessEvents();
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  EXPECT_TRUE(GrabToPng(info.get(),
                        IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + "strinfo.png"));
}

// Real structures without isotopes: our weights against RDKit's average and exact weights. RDKit's
// exact weight of an ion counts the electrons it lost or gained; ours, the isotope masses of the
// atoms, does not, so the electrons go back onto RDKit's figure.
TEST_F(StatusControls, StructureInformationWeightsAgreeWithRDKit) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.CaptureOutput = true;
  // The arguments after the script reach it as sys.argv, so the SD file is argv[1]. For each
  // structure it keeps, the script prints one line with both weights, then the molfile, then $$$$.
  options.Arguments = {"-c",
                       "import sys\n"
                       "from rdkit import Chem, RDLogger\n"
                       "from rdkit.Chem import Descriptors\n"
                       "RDLogger.DisableLog('rdApp.*')\n"
                       "for m in Chem.SDMolSupplier(sys.argv[1]):\n"
                       "    if m is None or any(a.GetIsotope() for a in m.GetAtoms()): continue\n"
                       "    charge = Chem.GetFormalCharge(m)\n"
                       "    print(Descriptors.MolWt(m), Descriptors.ExactMolWt(m) + charge * 0.00054858)\n"
                       "    print(Chem.MolToMolBlock(m) + '$$$$')\n",
                       "/usr/share/RDKit/Data/NCI/first_200.props.sdf"};
  const TProcessResult result = RunProcess(options);
  ASSERT_EQ(result.ExitCode, 0);
  std::istringstream in(result.Output);
  std::unique_ptr<TStrInfo> info(CreateForm<TStrInfo>(Application));
  int compared = 0;
  // The outer read takes the line of weights and the inner one consumes the molfile up to $$$$, so
  // the next round starts at a weights line again.
  for (std::string line; std::getline(in, line);) {
    double average = 0, exact = 0;
    std::istringstream(line) >> average >> exact;
    std::string block, l;
    while (std::getline(in, l) && l != "$$$$") block += l + "\n";
    TDrawMolecule m;
    ASSERT_TRUE(MolfileToStructure(&m, block, nullptr)) << compared;
    info->SetMolecule(&m);
    const double ours = std::stod(info->MolWeight->Caption()), mono = std::stod(info->IsMolWeight->Caption());
    // The caption has two decimals, so it may differ from the exact figure by half a unit of the
    // last one, 0.005. The 1e-9 allows for floating-point error at that limit.
    EXPECT_NEAR(mono, exact, 0.005 + 1e-9) << "structure " << compared + 1;
    // Average weights get a relative margin of 0.1 %, about 0.19 for a weight of 194.19.
    EXPECT_NEAR(ours, average, average * 0.001) << "structure " << compared + 1;
    compared++;
  }
  // Guards against a run that prints little or nothing, which would otherwise pass with an empty
  // loop.
  EXPECT_GT(compared, 150);
}

}  // namespace
