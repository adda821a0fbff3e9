/*
 * Exercises the picture classes through what a caller can observe: pixels read back, saved bytes,
 * sizes and the exceptions thrown. Gradient supplies a bitmap whose colours can be computed from
 * the coordinates, and ReadFixture supplies the GIF and icon files, which are read here without
 * being encoded first. The round trips save to bytes, load those into a second object and compare
 * the two. One rule recurs across formats: a graphic that was loaded and not altered saves the
 * very bytes it was loaded from.
 */
#include "platform/graphics/pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/graphics/picture_errors.h"
#include "platform/rtl/streams.h"

namespace {

// Binary mode matters because tests compare saved bytes with these. A file that can't be opened
// comes back as an empty string, not as an error.
std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Blue grows with x, green with y and red stays at 200, so a swapped axis or channel shows up in
// the pixels. Dividing by w and h keeps the top values under 255: with w = 64 the last column gets
// 63 * 255 / 64 = 251.
std::unique_ptr<TBitmap> Gradient(int w, int h) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf32bit);
  b->SetSize(w, h);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = b->ScanLine(y);
    for (int x = 0; x < w; ++x) {
      row[4 * x] = static_cast<uint8_t>(x * 255 / w);      // blue
      row[4 * x + 1] = static_cast<uint8_t>(y * 255 / h);  // green
      row[4 * x + 2] = 200;                                // red
    }
  }
  return b;
}

}  // namespace

TEST(Bitmap, ScanLineRowsAreWindowsRows) {
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    TBitmap b;
    b.SetPixelFormat(format);
    b.SetSize(3, 2);
    uint8_t* row = b.ScanLine(1);
    const int step = format == pf24bit ? 3 : 4;
    // Column 2 starts at byte 6 with three bytes a pixel and at byte 8 with four. The bytes lie in
    // blue, green, red order, while RGB takes red first.
    row[step * 2] = 10;      // blue
    row[step * 2 + 1] = 20;  // green
    row[step * 2 + 2] = 30;  // red
    EXPECT_EQ(b.Canvas()->Pixels(2, 1), static_cast<TColor>(RGB(30, 20, 10))) << format;
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clWhite);
  }
}

TEST(Bitmap, BmpRoundTripKeepsPixelsAndFormat) {
  auto b = Gradient(13, 7);
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    b->SetPixelFormat(format);
    const std::string bytes = b->SaveToBytes();
    ASSERT_EQ(bytes.substr(0, 2), "BM");
    // Rows of 24-bit pixels are padded to a multiple of four bytes: 13 * 3 = 39 becomes 40, so the
    // file has 54 + 40 * 7 = 334 bytes. Rows of 32-bit pixels take 52 bytes and need no padding.
    const int stride = format == pf24bit ? ((13 * 3 + 3) / 4) * 4 : 13 * 4;
    EXPECT_EQ(bytes.size(), 54u + static_cast<size_t>(stride) * 7);
    TBitmap back;
    back.LoadFromBytes(bytes);
    EXPECT_EQ(back.PixelFormat(), format);
    EXPECT_EQ(back.Width(), 13);
    EXPECT_EQ(back.Height(), 7);
    EXPECT_EQ(back.Canvas()->Pixels(12, 6), b->Canvas()->Pixels(12, 6));
    EXPECT_EQ(back.Canvas()->Pixels(3, 2), b->Canvas()->Pixels(3, 2));
  }
  TBitmap bad;
  EXPECT_THROW(bad.LoadFromBytes("BMxx"), EInvalidGraphic);
}

TEST(Bitmap, LoadedBytesAreSavedUnchangedUntilDrawnOn) {
  auto b = Gradient(5, 5);
  std::string bytes = b->SaveToBytes();
  bytes[6] = 'Z';  // a reserved header byte another writer may set
  TBitmap loaded;
  loaded.LoadFromBytes(bytes);
  EXPECT_EQ(loaded.SaveToBytes(), bytes);
  // A single drawn pixel must end the reuse of the loaded bytes, or the save would return the file
  // as it was before the drawing.
  loaded.Canvas()->SetPixels(0, 0, clBlack);
  EXPECT_NE(loaded.SaveToBytes(), bytes);
}

TEST(Bitmap, TransparentColourLetsTheBackgroundShow) {
  TBitmap sprite;
  sprite.SetPixelFormat(pf32bit);
  sprite.SetSize(4, 4);
  sprite.Canvas()->Brush()->SetColor(clFuchsia);
  sprite.Canvas()->FillRect(Rect(0, 0, 4, 4));
  sprite.Canvas()->SetPixels(1, 1, clBlue);
  sprite.SetTransparent(true);
  EXPECT_EQ(sprite.TransparentColor(), clFuchsia);
  TBitmap target;
  target.SetPixelFormat(pf32bit);
  target.SetSize(4, 4);
  target.Canvas()->Draw(0, 0, &sprite);
  // This pixel is fuchsia in the sprite, so white here is the target's own background showing
  // through.
  EXPECT_EQ(target.Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(target.Canvas()->Pixels(1, 1), clBlue);
}

TEST(Bitmap, AGlyphWithAMaskedBackgroundKeepsItsBlackPixels) {
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  image.setPixel(1, 1, qRgb(0, 0, 0));
  TBitmap glyph;
  glyph.SetImage(image);
  EXPECT_EQ(glyph.TransparentMode(), tmFixed);
  // A mask colour equal to black would make the opaque black pixel at (1, 1) vanish together with
  // the background.
  EXPECT_NE(glyph.TransparentColor(), clBlack);
  glyph.SetTransparent(true);
  TBitmap target;
  target.SetPixelFormat(pf32bit);
  target.SetSize(4, 4);
  target.Canvas()->Draw(0, 0, &glyph);
  EXPECT_EQ(target.Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(target.Canvas()->Pixels(1, 1), clBlack);
}

TEST(Pictures, JpegAtDefaultQualityKeepsSizeAndColours) {
  auto b = Gradient(64, 48);
  TJPEGImage jpeg;
  EXPECT_EQ(jpeg.CompressionQuality(), 75);
  jpeg.Assign(*b);
  const std::string bytes = jpeg.SaveToBytes();
  ASSERT_GT(bytes.size(), 100u);
  // Plain char may be signed, and 0xFF would then compare as -1 without the cast.
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xD8);
  TJPEGImage back;
  back.LoadFromBytes(bytes);
  EXPECT_EQ(back.Width(), 64);
  EXPECT_EQ(back.Height(), 48);
  const QRgb p = back.Image().pixel(32, 24);
  // JPEG is lossy, so each channel may be off by up to 12 from the gradient, which at (32, 24) has
  // red 200, green 127 and blue 127.
  EXPECT_NEAR(qRed(p), 200, 12);
  EXPECT_NEAR(qGreen(p), 24 * 255 / 48, 12);
  EXPECT_NEAR(qBlue(p), 32 * 255 / 64, 12);
  // Unchanged, it saves its file bytes; a higher quality makes a larger file.
  EXPECT_EQ(back.SaveToBytes(), bytes);
  TJPEGImage fine;
  fine.SetCompressionQuality(100);
  fine.Assign(*b);
  EXPECT_GT(fine.SaveToBytes().size(), bytes.size());
  EXPECT_THROW(back.LoadFromBytes("\xFF\xD8 broken"), EInvalidGraphic);
}

TEST(Pictures, GifIsRead) {
  const std::string bytes = ReadFixture("four_colours.gif");
  TGIFImage gif;
  gif.LoadFromBytes(bytes);
  ASSERT_EQ(gif.Width(), 4);
  ASSERT_EQ(gif.Height(), 2);
  EXPECT_EQ(gif.Image().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(gif.Image().pixel(2, 0) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(gif.Image().pixel(3, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(gif.SaveToBytes(), bytes);
  auto b = std::make_unique<TBitmap>();
  b->SetSize(8, 4);
  b->Canvas()->StretchDraw(Rect(0, 0, 8, 4), &gif);
  EXPECT_EQ(b->Canvas()->Pixels(5, 1), clBlue);  // source pixel (2, 0) doubled
}

TEST(Pictures, IconIsReadAtItsOwnSize) {
  const std::string bytes = ReadFixture("two_sizes.ico");
  TIcon icon;
  icon.LoadFromBytes(bytes);
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_EQ(icon.Height(), 32);
  EXPECT_EQ(icon.SaveToBytes(), bytes);
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(64, 64);
  b.Canvas()->StretchDraw(Rect(10, 10, 60, 60), &icon);  // drawn unscaled at the corner
  // The icon covers 10 to 41 in both directions, so this is its pixel (10, 10). The point (45, 45)
  // lies beyond it but inside the 50 by 50 rectangle, so white there shows that nothing was
  // stretched.
  EXPECT_EQ(b.Canvas()->Pixels(20, 20), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(45, 45), clWhite);
  EXPECT_EQ(b.Canvas()->Pixels(11, 11), clWhite);  // the transparent corner
}

TEST(Pictures, PngRoundTripAndPictureFiles) {
  auto b = Gradient(9, 9);
  TPngImage png;
  png.Assign(*b);
  const std::string bytes = png.SaveToBytes();
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  TPngImage back;
  back.LoadFromBytes(bytes);
  EXPECT_EQ(back.Image().pixel(4, 4) & 0xFFFFFF, b->Image().pixel(4, 4) & 0xFFFFFF);

  // The process id keeps test runs that happen at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("zarn_pictures_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The upper-case extension checks that the graphic class is found whatever the case of the file
  // name.
  const AnsiString pngName = (dir / "picture.PNG").string();
  png.SaveToFile(pngName);
  TPicture picture;
  picture.LoadFromFile(pngName);
  ASSERT_NE(dynamic_cast<TPngImage*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 9);
  // Stream forms: the graphic reads the rest of a stream and writes its file bytes.
  TMemoryStream stream;
  picture.Graphic()->SaveToStream(stream);
  // Writing leaves the position at the end, and loading reads from the current position, so the
  // stream has to be rewound.
  stream.SetPosition(0);
  TPngImage fromStream;
  fromStream.LoadFromStream(stream);
  EXPECT_EQ(fromStream.SaveToBytes(), bytes);
  EXPECT_THROW(picture.LoadFromFile((dir / "picture.xyz").string()), EInvalidGraphic);
  // Asking for a bitmap replaces a picture of another kind by an empty bitmap.
  EXPECT_TRUE(picture.Bitmap()->Empty());
  std::filesystem::remove_all(dir);
}

TEST(Bitmap, PackedDibIsABmpWithoutItsFileHeader) {
  auto b = Gradient(6, 3);
  const std::string dib = EncodePackedDib(b->Image(), 24);
  EXPECT_EQ(dib, EncodeBmp(b->Image(), 24).substr(14));
  const QImage back = DecodePackedDib(dib.data(), dib.size());
  ASSERT_EQ(back.size(), QSize(6, 3));
  EXPECT_EQ(back.pixel(5, 2) & 0xFFFFFF, b->Image().pixel(5, 2) & 0xFFFFFF);
  // Twenty bytes can't hold even the 40-byte info header, and a truncated block must give a null
  // image.
  EXPECT_TRUE(DecodePackedDib(dib.data(), 20).isNull());
  std::string bad = dib;
  bad[32] = static_cast<char>(0xFF);  // a colour count beyond any table
  bad[33] = static_cast<char>(0xFF);
  EXPECT_TRUE(DecodePackedDib(bad.data(), bad.size()).isNull());
}
