/*
 * Draws on small bitmaps through the canvas and the GDI-style functions, then reads pixels back to
 * check edges, pen modes, clipping, fills, mapping modes and text. Most pixel tests rely on a
 * fresh bitmap being white, so a white pixel means nothing was drawn there. Pixels next to an edge
 * are probed on both sides, which catches shapes that are one pixel off. Text is compared with
 * measured sizes or given some tolerance rather than matched pixel by pixel.
 */
#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/painterdevice.h"

namespace {

std::unique_ptr<TBitmap> MakeBitmap(int w, int h) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf32bit);
  b->SetSize(w, h);
  return b;
}

}  // namespace

TEST(Canvas, LineAndRectangleLandOnThePixelsWindowsDrawsThem) {
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(20, 20);
  TCanvas* c = b.Canvas();
  c->Pen()->SetColor(clRed);
  c->MoveTo(2, 2);
  c->LineTo(10, 2);
  EXPECT_EQ(c->Pixels(2, 2), clRed);
  EXPECT_EQ(c->Pixels(9, 2), clRed);
  EXPECT_EQ(c->Pixels(10, 2), clWhite);  // the end point is not drawn
  EXPECT_EQ(c->PenPos(), Point(10, 2));

  c->Pen()->SetColor(clBlue);
  c->Brush()->SetColor(clLime);
  // Right and bottom are excluded: the outline's last column is 14 and its last row 11. The pen
  // draws that outline and the brush fills inside it.
  c->Rectangle(5, 5, 15, 12);
  EXPECT_EQ(c->Pixels(5, 5), clBlue);
  EXPECT_EQ(c->Pixels(14, 11), clBlue);
  EXPECT_EQ(c->Pixels(15, 11), clWhite);
  EXPECT_EQ(c->Pixels(14, 12), clWhite);
  EXPECT_EQ(c->Pixels(8, 8), clLime);
}

TEST(Canvas, FillRectCoversExactlyTheRectangle) {
  auto b = MakeBitmap(10, 10);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(clNavy);
  // Covers columns 2 to 4 and rows 3 to 6. Unlike Rectangle, it draws no outline, so the corners
  // have the brush colour.
  c->FillRect(Rect(2, 3, 5, 7));
  EXPECT_EQ(c->Pixels(2, 3), clNavy);
  EXPECT_EQ(c->Pixels(4, 6), clNavy);
  EXPECT_EQ(c->Pixels(5, 6), clWhite);
  EXPECT_EQ(c->Pixels(4, 7), clWhite);
  EXPECT_EQ(c->Pixels(1, 3), clWhite);
}

namespace {

// A scene with lines, filled shapes and text on a white bitmap.
void DrawScene(TCanvas* c) {
  c->Brush()->SetColor(clYellow);
  c->Pen()->SetColor(clBlack);
  c->Ellipse(10, 10, 60, 40);
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-14);
  c->TextOut(12, 45, "Benzene C6H6");
  c->Brush()->SetColor(clAqua);
  c->Polygon({Point(70, 10), Point(95, 30), Point(70, 50)});
}

bool SameImage(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      // The mask drops the alpha byte, so only red, green and blue are compared.
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
    }
  }
  return true;
}

}  // namespace

TEST(Canvas, XorAndNotXorDrawnTwiceRestoreThePicture) {
  // Each of these modes undoes itself: XOR with the same pen twice gives the old value, as does
  // its inverse, and NOT twice does so without regard to the pen colour.
  for (TPenMode mode : {pmXor, pmNotXor, pmNot}) {
    auto b = MakeBitmap(100, 60);
    DrawScene(b->Canvas());
    // A deep copy, so that later drawing on the bitmap cannot reach the reference picture.
    const QImage before = b->Image().copy();
    TCanvas* c = b->Canvas();
    c->Pen()->SetMode(mode);
    c->Pen()->SetWidth(2);
    // A middle grey changes light and dark pixels alike visibly: white 255 XOR 127 is 128, and XOR
    // 127 again is 255.
    c->Pen()->SetColor(static_cast<TColor>(GetNearestColor(c->Handle(), RGB(127, 127, 127))));
    // Without a fill, the rectangle changes only its outline.
    c->Brush()->SetStyle(bsClear);
    for (int pass = 0; pass < 2; ++pass) {
      c->MoveTo(0, 0);
      c->LineTo(99, 59);
      c->Polyline({Point(5, 55), Point(50, 5), Point(95, 55)});
      c->Rectangle(20, 20, 80, 50);
      // The first pass has to change something; otherwise a canvas that draws nothing would pass
      // the final check.
      if (pass == 0) {
        EXPECT_FALSE(SameImage(before, b->Image())) << "mode " << mode;
      }
    }
    EXPECT_TRUE(SameImage(before, b->Image())) << "mode " << mode;
  }
}

TEST(Canvas, InvertRectTwiceRestoresAndInvertsOnce) {
  auto b = MakeBitmap(30, 30);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(clRed);
  // The red half ends at column 15, so the rectangle inverted next lies across red and white.
  c->FillRect(Rect(0, 0, 15, 30));
  InvertRect(c->Handle(), Rect(10, 10, 20, 20));
  // Red 255, 0, 0 inverts to aqua 0, 255, 255, and white to black. Column 20 is already outside.
  EXPECT_EQ(c->Pixels(12, 12), clAqua);
  EXPECT_EQ(c->Pixels(17, 12), clBlack);
  EXPECT_EQ(c->Pixels(20, 12), clWhite);
  InvertRect(c->Handle(), Rect(10, 10, 20, 20));
  EXPECT_EQ(c->Pixels(12, 12), clRed);
  // A focus rectangle is drawn by inversion too, so the second call removes the first.
  c->DrawFocusRect(Rect(2, 2, 25, 25));
  c->DrawFocusRect(Rect(2, 2, 25, 25));
  EXPECT_EQ(c->Pixels(2, 2), clRed);
  EXPECT_EQ(c->Pixels(24, 3), clWhite);
}

TEST(Canvas, AnisotropicMappingScalesLogicalUnits) {
  // 0.01 mm logical units on a 96 dpi bitmap: 2540 units are 96 pixels.
  auto b = MakeBitmap(200, 200);
  TCanvas* c = b->Canvas();
  HDC dc = c->Handle();
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 2540, 2540);
  SetViewportExtEx(dc, 96, 96);
  c->Brush()->SetColor(clBlue);
  // No outline, so a pen's width cannot blur where the filled area ends.
  c->Pen()->SetStyle(psClear);
  c->Rectangle(0, 0, 2541, 2541);
  EXPECT_EQ(c->Pixels(0, 0), clBlue);
  // Logical 2487 lands at about pixel 94, just inside the 96-pixel square; the next check uses
  // 2566, about pixel 97, just outside.
  EXPECT_EQ(c->Pixels(2540 * 94 / 96, 2540 * 94 / 96), clBlue);
  EXPECT_EQ(c->Pixels(2540 * 97 / 96, 10), clWhite);
  // Fonts scale too: the same text is about as wide as 14-pixel text on a plain bitmap.
  c->Font()->SetName("Arial");
  // 370 units x 96 / 2540 is about 14 pixels, the height used on the plain bitmap below.
  c->Font()->SetHeight(-370);
  const int32_t logical = c->TextWidth("Caffeine");
  auto plain = MakeBitmap(10, 10);
  plain->Canvas()->Font()->SetName("Arial");
  plain->Canvas()->Font()->SetHeight(-14);
  const int32_t pixels = plain->Canvas()->TextWidth("Caffeine");
  // The width comes back in logical units and is converted to pixels; two pixels are allowed for
  // rounding.
  EXPECT_NEAR(logical * 96.0 / 2540.0, pixels, 2.0);
}

TEST(Canvas, ClipRectangleLimitsDrawing) {
  auto b = MakeBitmap(40, 40);
  TCanvas* c = b->Canvas();
  IntersectClipRect(c->Handle(), 10, 10, 20, 20);
  EXPECT_EQ(c->ClipRect(), Rect(10, 10, 20, 20));
  c->Brush()->SetColor(clBlack);
  // The fill asks for the whole bitmap, but only columns and rows 10 to 19 may change.
  c->FillRect(Rect(0, 0, 40, 40));
  EXPECT_EQ(c->Pixels(10, 10), clBlack);
  EXPECT_EQ(c->Pixels(9, 10), clWhite);
  EXPECT_EQ(c->Pixels(20, 19), clWhite);
  TRegion tri = CreatePolygonRgn({Point(0, 0), Point(40, 0), Point(0, 40)}, ALTERNATE);
  // Selecting a region replaces the earlier clip instead of narrowing it: (5, 5) lies outside the
  // old rectangle but inside the triangle, where x + y is below 40. The point (35, 35) is beyond
  // its slanted side.
  SelectClipRgn(c->Handle(), &tri);
  c->Brush()->SetColor(clRed);
  c->FillRect(Rect(0, 0, 40, 40));
  EXPECT_EQ(c->Pixels(5, 5), clRed);
  EXPECT_EQ(c->Pixels(35, 35), clWhite);
  // A null region removes the clip, so the same fill now reaches the far corner.
  SelectClipRgn(c->Handle(), nullptr);
  c->FillRect(Rect(0, 0, 40, 40));
  EXPECT_EQ(c->Pixels(35, 35), clRed);
}

TEST(Canvas, TextMetricsFollowTheFont) {
  auto b = MakeBitmap(10, 10);
  TCanvas* c = b->Canvas();
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-12);
  const TSize one = c->TextExtent("N");
  // A negative height sets the size of the characters without the leading above them, so the line
  // is somewhat taller than 12.
  EXPECT_GE(one.cy, 13);
  EXPECT_LE(one.cy, 15);
  EXPECT_EQ(c->TextWidth(""), 0);
  EXPECT_GT(c->TextWidth("NN"), one.cx);
  c->Font()->SetSize(24);
  // 24 points x 96 / 72 are 32 pixels, kept as a negative height.
  EXPECT_EQ(c->Font()->Height(), -32);
  EXPECT_GT(c->TextHeight("N"), one.cy * 2);
}

TEST(Canvas, FloodFillStopsAtTheBorderColour) {
  auto b = MakeBitmap(30, 30);
  TCanvas* c = b->Canvas();
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetStyle(bsClear);
  c->Rectangle(5, 5, 20, 20);
  c->Brush()->SetColor(clGreen);
  // A border fill spreads over any colour until it meets black, so it stays within the outline.
  c->FloodFill(10, 10, clBlack, fsBorder);
  EXPECT_EQ(c->Pixels(10, 10), clGreen);
  EXPECT_EQ(c->Pixels(6, 6), clGreen);
  EXPECT_EQ(c->Pixels(5, 5), clBlack);
  EXPECT_EQ(c->Pixels(25, 25), clWhite);
  c->Brush()->SetColor(clRed);
  // A surface fill spreads only over connected white pixels; the outline keeps it from the green
  // inside.
  c->FloodFill(25, 25, clWhite, fsSurface);
  EXPECT_EQ(c->Pixels(25, 25), clRed);
  EXPECT_EQ(c->Pixels(10, 10), clGreen);
}

TEST(DrawText, CalcRectGivesTheRectangleItThenDrawsIn) {
  auto b = MakeBitmap(200, 200);
  TCanvas* c = b->Canvas();
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-13);
  const AnsiString text = "The quick brown fox jumps over the lazy dog and runs away";
  // Starts with a width of 100 and no height. Measuring sets the bottom edge and draws nothing.
  TRect calc = Rect(10, 10, 110, 10);
  const int32_t h = DrawText(c->Handle(), text, calc, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(calc.Top, 10);
  EXPECT_EQ(calc.Bottom - calc.Top, h);
  EXPECT_LE(calc.Right, 110);
  EXPECT_GT(h, c->TextHeight("A") * 2);  // wrapped over several lines
  c->Brush()->SetStyle(bsClear);
  // DrawText takes the rectangle by reference, so the measured one is kept apart for the checks
  // below.
  TRect draw = calc;
  EXPECT_EQ(DrawText(c->Handle(), text, draw, DT_WORDBREAK), h);
  // Ink lies inside the measured rectangle only.
  int minX = 1000, minY = 1000, maxX = -1, maxY = -1;
  // The limits start beyond the bitmap on the low side and at -1 on the high side, so the first
  // inked pixel sets all four.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (c->Pixels(x, y) != clWhite) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  EXPECT_GE(minX, calc.Left);
  // One column of slack is allowed at the right, so ink may touch calc.Right itself.
  EXPECT_LT(maxX, calc.Right + 1);
  EXPECT_GE(minY, calc.Top);
  EXPECT_LT(maxY, calc.Bottom);
}

TEST(DrawText, AlignmentPrefixAndEllipsis) {
  auto b = MakeBitmap(200, 40);
  TCanvas* c = b->Canvas();
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-12);
  TRect r = Rect(0, 0, 200, 40);
  // "&&" is one ampersand, "&F" underlines F: the measured width is that of the plain text.
  TRect calc = r;
  DrawText(c->Handle(), "&File && Edit", calc, DT_SINGLELINE | DT_CALCRECT);
  // The rectangle starts at 0, so its right edge equals the text width.
  EXPECT_EQ(calc.Right, c->TextWidth("File & Edit"));
  calc = r;
  DrawText(c->Handle(), "&File", calc, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  // With DT_NOPREFIX the ampersand is an ordinary character and counts in the width.
  EXPECT_EQ(calc.Right, c->TextWidth("&File"));
  // Right alignment puts the ink against the right edge; vertical centring returns the offset
  // of the text's bottom.
  c->Brush()->SetStyle(bsClear);
  const int32_t bottom = DrawText(c->Handle(), "Right", r, DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
  // For a text height of 15, the top is (40 - 15) / 2 = 12 and the returned bottom 27.
  EXPECT_EQ(bottom, (40 - c->TextHeight("R")) / 2 + c->TextHeight("R"));
  int maxX = -1;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (c->Pixels(x, y) != clWhite) maxX = std::max(maxX, x);
    }
  }
  // A few pixels are left for the blank space a glyph may have at its right side.
  EXPECT_GE(maxX, 195);
  // End ellipsis shortens a line that is too long.
  TRect narrow = Rect(0, 0, 60, 20);
  DrawText(c->Handle(), "Tetrahydrofuran solution", narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(narrow.Right, 60);
}

TEST(Canvas, MappingModesPlaceLogicalPoints) {
  struct Case {
    int mode;
    TSize window, viewport;
    TPoint logical, device;
  };
  // The metric, English and twips cases each use one inch across, hence 96 pixels, and ignore the
  // extents passed. The last two use them: scales of 2 and 0.5 turn (50, 50) into (100, 25), and
  // the isotropic mode takes 0.5 for both.
  const Case cases[] = {
      {MM_TEXT, {1, 1}, {1, 1}, {7, 9}, {7, 9}},
      {MM_LOMETRIC, {1, 1}, {1, 1}, {254, -254}, {96, 96}},     // 0.1 mm, y upwards
      {MM_HIMETRIC, {1, 1}, {1, 1}, {2540, -5080}, {96, 192}},  // 0.01 mm, y upwards
      {MM_LOENGLISH, {1, 1}, {1, 1}, {100, -50}, {96, 48}},
      {MM_TWIPS, {1, 1}, {1, 1}, {1440, -720}, {96, 48}},
      {MM_ANISOTROPIC, {100, 100}, {200, 50}, {50, 50}, {100, 25}},
      {MM_ISOTROPIC, {100, 100}, {200, 50}, {50, 50}, {25, 25}},  // the smaller scale on both axes
  };
  for (const auto& c : cases) {
    auto b = MakeBitmap(4, 4);
    HDC dc = b->Canvas()->Handle();
    SetMapMode(dc, c.mode);
    SetWindowExtEx(dc, c.window.cx, c.window.cy);
    SetViewportExtEx(dc, c.viewport.cx, c.viewport.cy);
    TPoint p = c.logical;
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p, c.device) << "mode " << c.mode;
    DPtoLP(dc, &p, 1);
    // A pixel can span many logical units, about 26 in MM_HIMETRIC. The small tolerance suffices
    // because the chosen points fall on whole pixels.
    EXPECT_NEAR(p.X, c.logical.X, 3) << "mode " << c.mode;
    EXPECT_NEAR(p.Y, c.logical.Y, 3) << "mode " << c.mode;
  }
  // Origins shift before and after the scaling.
  auto b = MakeBitmap(4, 4);
  HDC dc = b->Canvas()->Handle();
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 10, 10);
  SetViewportExtEx(dc, 20, 20);
  SetWindowOrgEx(dc, 5, 5);
  SetViewportOrgEx(dc, 100, 0);
  TPoint p{15, 5};
  LPtoDP(dc, &p, 1);
  // The window origin is subtracted, the result scaled by 2, and the viewport origin added: (15 -
  // 5) x 2 + 100 = 120, and (5 - 5) x 2 + 0 = 0.
  EXPECT_EQ(p, Point(120, 0));
}

TEST(Canvas, TextAlignmentMovesTheTextAroundItsPoint) {
  auto b = MakeBitmap(200, 60);
  TCanvas* c = b->Canvas();
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-20);
  c->Brush()->SetColor(clBlack);  // opaque text cells show where the text went
  c->Font()->SetColor(clWhite);
  const int32_t w = c->TextWidth("Text");
  // The point becomes the bottom right corner of the text cell, which then covers columns 100 - w
  // to 99 and ends at row 49.
  SetTextAlign(c->Handle(), TA_RIGHT | TA_BOTTOM);
  c->TextOut(100, 50, "Text");
  // White glyph pixels count as no ink, so the probes stay near the cell's corners, where only
  // background is expected.
  auto ink = [&](int x, int y) { return c->Pixels(x, y) != clWhite; };
  EXPECT_TRUE(ink(100 - w, 49));
  EXPECT_TRUE(ink(99, 50 - c->TextHeight("T")));
  EXPECT_FALSE(ink(101, 45));
  EXPECT_FALSE(ink(98, 51));
  SetTextAlign(c->Handle(), TA_CENTER | TA_TOP);
  c->TextOut(150, 0, "Text");
  // Probes sit a pixel or two off the computed edges because w / 2 rounds down for odd widths.
  EXPECT_TRUE(ink(150 - w / 2 + 1, 1));
  EXPECT_TRUE(ink(150 + w / 2 - 1, 1));
  EXPECT_FALSE(ink(150 + w / 2 + 2, 1));
}

TEST(Canvas, ScreenDeviceMeasuresAsABitmapDoes) {
  std::unique_ptr<TGdiDevice> screen = CreateScreenDC();
  EXPECT_EQ(GetDeviceCaps(screen.get(), LOGPIXELSY), 96);
  TCanvas measure;
  measure.SetHandle(screen.get());
  measure.Font()->SetName("Arial");
  measure.Font()->SetHeight(-12);
  auto b = MakeBitmap(4, 4);
  b->Canvas()->Font()->SetName("Arial");
  b->Canvas()->Font()->SetHeight(-12);
  // Layout measured on the screen device must hold when the text is later drawn on a bitmap.
  EXPECT_EQ(measure.TextExtent("N"), b->Canvas()->TextExtent("N"));
  EXPECT_EQ(measure.TextWidth("Hydrogen"), b->Canvas()->TextWidth("Hydrogen"));
  // The canvas does not own the device, so it is detached before the device is released.
  measure.SetHandle(nullptr);
}
