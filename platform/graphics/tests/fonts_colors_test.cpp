/*
 * Checks how colours convert between stored values, names and RGB, and how fonts convert to and
 * from logical fonts, map to installed faces and measure text. The tests share no state. Those
 * that need a device context take it from the canvas of a tiny bitmap, whose pixels are never
 * looked at.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"

TEST(Colors, StoredValuesKeepTheirByteOrderAndSystemColoursResolve) {
  EXPECT_EQ(clRed, 0x0000FF);  // COLORREF: red in the low byte
  // Blue lands in the high byte: 0x56 << 16 | 0x34 << 8 | 0x12 gives 0x563412.
  EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
  EXPECT_EQ(GetRValue(0x563412u), 0x12);
  EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ColorToRGB(clWindow), RGB(255, 255, 255));
  EXPECT_EQ(ColorToRGB(clWindowText), RGB(0, 0, 0));
  // A system colour has 0xFF in its top byte and the system index in the low one, here 13, so it
  // needs ColorToRGB before its channels mean anything.
  EXPECT_EQ(clHighlight, static_cast<TColor>(0xFF00000D));
  EXPECT_EQ(ColorToRGB(clAqua), RGB(0, 255, 255));
}

TEST(Colors, NamesConvertBothWays) {
  const struct {
    TColor color;
    const char* name;
  } cases[] = {
      {clBlack, "clBlack"}, {clMoneyGreen, "clMoneyGreen"}, {clBtnFace, "clBtnFace"}, {clNone, "clNone"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ColorToString(c.color), c.name);
    EXPECT_EQ(StringToColor(c.name), c.color);
  }
  // A colour without a name is written as a dollar sign and eight hex digits, a form StringToColor
  // reads back.
  EXPECT_EQ(ColorToString(0x123456), "$00123456");
  EXPECT_EQ(StringToColor("$00123456"), 0x123456);
  EXPECT_EQ(StringToColor("255"), 255);
  EXPECT_EQ(StringToColor("CLRED"), clRed);
  EXPECT_THROW(StringToColor("reddish"), EConvertError);
  int count = 0;
  AnsiString first;
  GetColorValues([&](const AnsiString& name) {
    // The count goes up on every call, but only the first name is kept, to check the order of the
    // list.
    if (count++ == 0) first = name;
  });
  EXPECT_EQ(first, "clBlack");
  EXPECT_GT(count, 40);
}

TEST(Colors, NearestColourOfATrueColourDeviceIsTheColour) {
  TBitmap b;
  b.SetSize(2, 2);
  EXPECT_EQ(GetNearestColor(b.Canvas()->Handle(), RGB(127, 127, 127)), RGB(127, 127, 127));
}

TEST(Fonts, LogFontRoundTripKeepsEveryField) {
  LOGFONTW lf;
  lf.lfHeight = -17;
  lf.lfWidth = 3;
  lf.lfEscapement = 900;
  lf.lfOrientation = 900;
  lf.lfWeight = 600;
  lf.lfItalic = 1;
  lf.lfCharSet = GREEK_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfQuality = PROOF_QUALITY;
  lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  SetFaceName(lf, u"Courier New");
  TFont f;
  f.SetLogFont(lf);
  // Comparing the whole structure also covers the fields not checked singly below, such as width,
  // escapement and quality.
  EXPECT_EQ(f.LogFont(), lf);
  EXPECT_EQ(f.Name(), "Courier New");
  EXPECT_EQ(f.Height(), -17);
  // The size is in points: 17 pixels * 72 / 96 dpi = 12.75, rounded to 13. The negative height
  // gives a positive size.
  EXPECT_EQ(f.Size(), 13);
  EXPECT_EQ(f.Pitch(), fpFixed);
  EXPECT_EQ(f.Charset(), GREEK_CHARSET);
  EXPECT_EQ(f.Orientation(), 900);
  EXPECT_TRUE(f.Style().Contains(fsItalic));
  EXPECT_FALSE(f.Style().Contains(fsBold));  // weight 600 is below bold
  // The set given replaces the old style, and bold raises the weight from 600 to 700.
  f.SetStyle({fsBold, fsUnderline});
  EXPECT_EQ(f.LogFont().lfWeight, FW_BOLD);
  EXPECT_EQ(f.LogFont().lfUnderline, 1);
  // A face name is cut to the 31 characters a logical font holds.
  f.SetName(AnsiString(40, 'x'));
  EXPECT_EQ(f.Name().size(), 31u);
}

TEST(Fonts, WindowsNamesMapToMetricCompatibleFaces) {
  EXPECT_EQ(MapFaceName(u"Arial"), "Liberation Sans");
  EXPECT_EQ(MapFaceName(u"MS Sans Serif"), "Liberation Sans");
  // Names match whatever their case, and a face with no substitute, such as DejaVu Sans below,
  // keeps its own name.
  EXPECT_EQ(MapFaceName(u"times new roman"), "Liberation Serif");
  EXPECT_EQ(MapFaceName(u"Courier New"), "Liberation Mono");
  EXPECT_EQ(MapFaceName(u"DejaVu Sans"), "DejaVu Sans");
  // Arial and Liberation Sans measure alike, as the metric-compatible face promises.
  TBitmap b;
  b.SetSize(2, 2);
  TCanvas* c = b.Canvas();
  c->Font()->SetHeight(-20);
  c->Font()->SetName("Arial");
  const int32_t arial = c->TextWidth("Structure 123");
  c->Font()->SetName("Liberation Sans");
  EXPECT_EQ(c->TextWidth("Structure 123"), arial);
  // A fixed-pitch face gives every character the same advance.
  c->Font()->SetName("Courier New");
  EXPECT_EQ(c->TextWidth("iiii"), c->TextWidth("WWWW"));
}

TEST(Fonts, InstalledFamiliesListTrueTypeAndPitch) {
  const std::vector<AnsiString> fonts = InstalledFontFamilies();
  ASSERT_FALSE(fonts.empty());
  // Arial must be listed under its Windows name, although it maps to Liberation Sans.
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), "Arial"), fonts.end());
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), "Liberation Mono"), fonts.end());
  // The order ignores case, so a plain byte comparison would not do here; equal neighbours still
  // pass.
  EXPECT_TRUE(std::is_sorted(fonts.begin(), fonts.end(), [](const AnsiString& a, const AnsiString& b) {
    return AnsiCompareText(a, b) < 0;
  }));
  TFontFaceInfo info;
  ASSERT_TRUE(GetFontFaceInfo("Courier New", info));
  EXPECT_NE(info.PitchAndFamily & TMPF_TRUETYPE, 0);
  EXPECT_EQ(info.PitchAndFamily & TMPF_FIXED_PITCH, 0);  // the bit marks variable pitch
  ASSERT_TRUE(GetFontFaceInfo("Arial", info));
  EXPECT_NE(info.PitchAndFamily & TMPF_FIXED_PITCH, 0);
  EXPECT_FALSE(GetFontFaceInfo("No Such Face Anywhere", info));
  TBitmap b;
  b.SetSize(2, 2);
  EXPECT_TRUE(IsTrueTypeFont(b.Canvas()->Handle()));
  // A null device context is answered with false.
  EXPECT_FALSE(IsTrueTypeFont(nullptr));
}
