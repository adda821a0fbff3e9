/*
 * Checks that pictures compiled into the program are found by name whatever the case, that an
 * unknown name gives false or EResNotFound depending on the call, and that a bitmap can load one.
 * The small test flag has known colours, so single pixels show whether it arrived the right way
 * round.
 */
#include "platform/graphics/bitmapresources.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/bitmap.h"

namespace {

// The test program compiles in tests/bitmaps/Test_Flag.xpm: 4 × 3, red left, blue right, white inside.
TEST(BitmapResources, FoundByNameInAnyCase) {
  for (const char* name : {"Test_Flag", "TEST_FLAG", "test_flag"}) {
    SCOPED_TRACE(name);
    QImage image;
    ASSERT_TRUE(FindBitmapResource(name, image));
    ASSERT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    // The opposite corner to the red one, so a mirrored picture would fail.
    EXPECT_EQ(image.pixel(3, 2), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
  }
  const auto names = BitmapResourceNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "Test_Flag"), names.end());
}

TEST(BitmapResources, UnknownNameIsAClearError) {
  QImage image;
  EXPECT_FALSE(FindBitmapResource("NO_SUCH_PICTURE", image));
  // A name that is only the beginning of an existing one must not match.
  EXPECT_FALSE(FindBitmapResource("Test_Fla", image));
  try {
    LoadBitmapResource("NO_SUCH_PICTURE");
    FAIL() << "no error";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource NO_SUCH_PICTURE not found");
  }
  TBitmap bitmap;
  EXPECT_THROW(bitmap.LoadFromResourceName("NO_SUCH_PICTURE"), EResNotFound);
  // The failed load must leave the bitmap empty.
  EXPECT_TRUE(bitmap.Empty());
}

TEST(BitmapResources, BitmapTakesThePicture) {
  TBitmap bitmap;
  bitmap.LoadFromResourceName("test_flag");
  ASSERT_EQ(bitmap.Width(), 4);
  ASSERT_EQ(bitmap.Height(), 3);
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 1), clRed);
  EXPECT_EQ(bitmap.Canvas()->Pixels(1, 1), clWhite);
  EXPECT_EQ(bitmap.Canvas()->Pixels(3, 1), clBlue);
}

}  // namespace
