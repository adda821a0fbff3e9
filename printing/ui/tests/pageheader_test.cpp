// The header band of report pages, read back from the metafile it was drawn into.
#include "printing/ui/pageheader.h"

#include <gtest/gtest.h>

#include "core/undef.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/metafile.h"
#include "platform/gui/application.h"
#include "printing/tests/emfrecords.h"

namespace {

// Draws the header band into a metafile, parses the recorded data and compares the texts, lines
// and pictures found there with places worked out from the constants below. The fixture sets a
// known application title, since the band prints it, and puts the old one back afterwards.
// Expected widths come from measuring the same text in the same font on a separate bitmap canvas,
// so no width is hard-coded. The last test skips the parsing and looks at the canvas itself after
// the call.
constexpr int32_t kLeft = 100, kTop = 50, kWidth = 3000, kBand = 300, kQ = 200, kRight = kLeft + kWidth;

class PageHeaderTest : public testing::Test {
 protected:
  void SetUp() override {
    title = Application->Title();
    Application->SetTitle("Zarn");
  }
  void TearDown() override { Application->SetTitle(title); }

  static TEmfRecords Band(const AnsiString& Name, bool ShowDate, int32_t PageNo) {
    TMetafile page;
    page.SetWidth(3400);
    page.SetHeight(600);
    {
      // The inner scope destroys the canvas before Data() is read, because a metafile canvas hands
      // over its recording when it goes away.
      TMetafileCanvas canvas(&page, nullptr);
      DrawPageHeader(Name, ShowDate, PageNo, kLeft, kTop, kWidth, kBand, &canvas);
    }
    return TEmfRecords(page.Data());
  }
  // The width of a text in the band's font, as the band measures it.
  static int32_t Width(const AnsiString& Text, int32_t Height, TFontStyles Style) {
    TBitmap bitmap;
    bitmap.SetSize(8, 8);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Font()->SetName("Arial");
    canvas->Font()->SetHeight(Height);
    canvas->Font()->SetStyle(Style);
    return canvas->TextWidth(Text);
  }
  // Recognises the date by its shape, since its value changes with the clock. The result points
  // into R.Texts, so R must outlive it; it is null when no text fits.
  static const TEmfText* Dated(const TEmfRecords& R) {
    for (const TEmfText& t : R.Texts)
      if (t.Text.find(", 20") != std::string::npos && t.Text.find(':') != std::string::npos) return &t;
    return nullptr;
  }

  AnsiString title;
};

TEST_F(PageHeaderTest, RuleIconTitlePageNumberDateAndNameStandWhereTheBandPutsThem) {
  const TEmfRecords r = Band("reactions", true, 3);
  // The rule below the icon, one tenth of the band thick, across the whole width.
  bool rule = false;
  for (const TEmfLine& l : r.Lines)
    rule |= l.X1 == kLeft && l.X2 == kRight && l.Y1 == kTop + kQ + 30 && l.Y2 == l.Y1;
  EXPECT_TRUE(rule);
  ASSERT_EQ(r.Pictures.size(), 1u);
  EXPECT_EQ(r.Pictures[0], (TRect{kLeft, kTop, kLeft + kQ, kTop + kQ}));

  const TEmfText* title = r.Find("Zarn");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->X, kLeft + 240);
  EXPECT_EQ(title->FontHeight, kQ);
  EXPECT_TRUE(title->Italic);
  EXPECT_EQ(title->Weight, 700);

  const TEmfText* page = r.Find("-3-");
  ASSERT_NE(page, nullptr);
  // The right end is laid out from the outside in: the page number ends at kRight, and the date
  // ends 40 units left of where the number starts.
  const int32_t pageWidth = Width("-3-", 67, {});
  EXPECT_EQ(page->X, kRight - pageWidth);
  EXPECT_EQ(page->Y, kTop);
  EXPECT_EQ(page->FontHeight, 67);
  EXPECT_FALSE(page->Italic);

  const TEmfText* date = Dated(r);
  ASSERT_NE(date, nullptr) << "a date like \"December 18, 2026. 09:41 am\"";
  EXPECT_TRUE(date->Text.ends_with(" am") || date->Text.ends_with(" pm")) << date->Text;
  const int32_t dateWidth = Width(date->Text, 67, {fsItalic});
  const int32_t dateRight = kRight - pageWidth - 40;
  EXPECT_EQ(date->X, dateRight - dateWidth);
  EXPECT_TRUE(date->Italic);

  const TEmfText* name = r.Find("reactions");
  ASSERT_NE(name, nullptr);
  const int32_t nameLeft = kLeft + 240 + Width("Zarn", kQ, {fsBold, fsItalic}) + 100;
  const int32_t nameRight = dateRight - dateWidth - 40 - 60;
  // The name is centred in what remains between the title and the date, so a change in the width
  // of either moves it.
  EXPECT_EQ(name->X, nameLeft + (nameRight - nameLeft - Width("reactions", kQ, {fsBold})) / 2);
  EXPECT_EQ(name->FontHeight, kQ);
  EXPECT_EQ(name->Weight, 700);
  EXPECT_FALSE(name->Italic);
}

TEST_F(PageHeaderTest, WithoutPageNumberAndDateALongNameShrinksToEndAtTheRightEnd) {
  const AnsiString long_name = "A very long database name that cannot fit into the header band as it is";
  const TEmfRecords r = Band(long_name, false, UndefInteger);
  // The long name holds no hyphen itself, so a hit here could only come from a page number drawn
  // in spite of UndefInteger.
  EXPECT_FALSE(r.Holds("-"));
  EXPECT_EQ(Dated(r), nullptr);
  const TEmfText* name = r.Find(long_name);
  ASSERT_NE(name, nullptr);
  const int32_t nameLeft = kLeft + 240 + Width("Zarn", kQ, {fsBold, fsItalic}) + 100;
  const int32_t space = kRight - nameLeft;
  // The height shrinks in proportion to the space: a name 4000 wide at height 200 with 2000 units
  // free gets height 100. The division rounds down, which favours a name that fits.
  const int32_t height = static_cast<int32_t>(int64_t{space} * kQ / Width(long_name, kQ, {fsBold}));
  EXPECT_EQ(name->FontHeight, height);
  const int32_t width = Width(long_name, height, {fsBold});
  EXPECT_EQ(name->X, nameLeft + (space - width) / 2);
  EXPECT_LE(name->X + width, kRight);
  EXPECT_GE(name->X + width, kRight - kQ / 10) << "no gap is kept at the right end";
}

TEST_F(PageHeaderTest, TheCanvasGetsBackItsFontPenAndBrush) {
  TMetafile page;
  TMetafileCanvas canvas(&page, nullptr);
  canvas.Font()->SetName("Courier New");
  canvas.Font()->SetHeight(-17);
  canvas.Font()->SetStyle({fsUnderline});
  canvas.Pen()->SetWidth(3);
  canvas.Pen()->SetColor(clRed);
  canvas.Brush()->SetColor(clYellow);
  DrawPageHeader("", true, 2, kLeft, kTop, kWidth, kBand, &canvas);
  EXPECT_EQ(canvas.Font()->Name(), "Courier New");
  EXPECT_EQ(canvas.Font()->Height(), -17);
  EXPECT_TRUE(canvas.Font()->Style() == TFontStyles({fsUnderline}));
  EXPECT_EQ(canvas.Pen()->Width(), 3);
  EXPECT_EQ(canvas.Pen()->Color(), clRed);
  EXPECT_EQ(canvas.Brush()->Color(), clYellow);
}

}  // namespace
