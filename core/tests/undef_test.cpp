/*
 * Pins down the conversions that carry the reserved "undefined" values between float, double,
 * int32 and text. Tables of inputs and expected results run through the number, range, date and
 * time readers, and numbers are compared exactly, without a tolerance. The tests share no data;
 * the one thing they could leave behind is the C locale, which one test changes and sets back.
 */
#include "core/undef.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"

TEST(Undef, ReservedValues) {
  EXPECT_EQ(std::bit_cast<uint32_t>(UndefReal), 0xCE932C05u);
  // Floats of this size lie 128 apart, so -1234567800 has no float of its own; the nearest one is
  // -1234567808.
  EXPECT_EQ(static_cast<double>(UndefReal), -1234567808.0);
  // This is INT32_MIN + 1, which leaves INT32_MIN itself an ordinary value in both directions of
  // conversion.
  EXPECT_EQ(static_cast<uint32_t>(UndefInteger), 0x80000001u);
  EXPECT_EQ(UndefDouble, -1234567800.0);
  EXPECT_TRUE(IsUndefReal(static_cast<double>(UndefReal)));
  // The double constant is 8 away from the widened float, and only the widened float counts as
  // undefined here.
  EXPECT_FALSE(IsUndefReal(UndefDouble));
}

TEST(Undef, RealToIntUndefRoundsHalfToEvenAndKeepsUndefined) {
  EXPECT_EQ(RealToIntUndef(2.5), 2);
  EXPECT_EQ(RealToIntUndef(3.5), 4);
  EXPECT_EQ(RealToIntUndef(-2.5), -2);
  EXPECT_EQ(RealToIntUndef(-1234567808.0), UndefInteger);
  // Values outside the int32 range and NaN become UndefInteger; 3e9 would fit 32 unsigned bits but
  // is refused too.
  EXPECT_EQ(RealToIntUndef(1e20), UndefInteger);
  EXPECT_EQ(RealToIntUndef(3e9), UndefInteger);
  EXPECT_EQ(RealToIntUndef(NAN), UndefInteger);
  EXPECT_EQ(RealToIntUndef(-2147483648.0), INT32_MIN);
}

TEST(Undef, IntToRealUndef) {
  EXPECT_EQ(IntToRealUndef(UndefInteger), UndefReal);
  EXPECT_EQ(IntToRealUndef(INT32_MIN), -2147483648.0f);
  EXPECT_EQ(IntToRealUndef(7), 7.0f);
}

TEST(Undef, RealToText) {
  // 3e9 and larger magnitudes take the scientific form with a sign column and four exponent
  // digits, while 1e-20 is still written out in decimals. Magnitudes of 1e-30 and 1e-31 give "0",
  // as infinity does, and the undefined value gives an empty text.
  struct Case {
    double x;
    const char* text;
  } cases[] = {
      {3e9, " 3.000000E+0009"},
      {1e10, " 1.000000E+0010"},
      {12345678901.0, " 1.234568E+0010"},
      {-3e9, "-3.000000E+0009"},
      {1e-31, "0"},
      {-1e-30, "0"},
      {0.0, "0"},
      {12.0000001, "12"},
      {-3.0, "-3"},
      {100.01, "100.01"},
      {2.5, "2.5"},
      {-0.125, "-0.125"},
      {0.001234, "0.001234"},
      {1e-20, "0.00000000000000000001"},
      {static_cast<double>(UndefReal), ""},
      {INFINITY, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(RealToText(c.x), c.text) << c.x;
}

TEST(Undef, RealToTextIgnoresTheLocale) {
  // German writes a decimal comma, so a conversion that followed the locale would give "2,5" and
  // fail below.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
  EXPECT_EQ(RealToText(2.5), "2.5");
  double v = 0;
  EXPECT_TRUE(TextToReal("1.5", v));
  EXPECT_EQ(v, 1.5);
  // The locale belongs to the whole process, so tests run later would inherit the German one.
  std::setlocale(LC_ALL, "C");
}

TEST(Undef, RealToTextStyle) {
  // Style -2 gives the plain form, -1 the scientific one, and 0 or more is the number of decimals.
  EXPECT_EQ(RealToTextStyle(-2, 2.5f), "2.5");
  EXPECT_EQ(RealToTextStyle(-1, 2.5f), " 2.500000E+0000");
  EXPECT_EQ(RealToTextStyle(-1, -0.00125f), "-1.250000E-0003");
  EXPECT_EQ(RealToTextStyle(2, 3.14159f), "3.14");
  EXPECT_EQ(RealToTextStyle(0, 2.7f), "3");
  EXPECT_EQ(RealToTextStyle(3, -0.5f), "-0.500");
  EXPECT_EQ(RealToTextStyle(2, 1234567.0f), "1234567.00");
  for (int style : {-2, -1, 0, 3}) EXPECT_EQ(RealToTextStyle(style, UndefReal), "");
  // With one decimal both values read "1.0"; with two they read "1.04" and "1.01" and differ.
  EXPECT_TRUE(RealsEqualAsText(1, 1.04f, 1.01f));
  EXPECT_FALSE(RealsEqualAsText(2, 1.04f, 1.01f));
  EXPECT_TRUE(RealsEqualAsText(2, UndefReal, UndefReal));
  EXPECT_FALSE(RealsEqualAsText(2, UndefReal, 0.0f));
}

TEST(Undef, TextToReal) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"   ", true, UndefReal},  {"", true, UndefReal},     {"1,5", false, UndefReal},
      {"1.5e3", true, 1500},     {"  -2.25 ", true, -2.25}, {"+4", true, 4},
      {".5", true, 0.5},         {"7.", true, 7},           {"1E-2", true, 0.01},
      {"1e", false, UndefReal},  {"abc", false, UndefReal}, {"1.5x", false, UndefReal},
      {"\t1", false, UndefReal}, {"--1", false, UndefReal}, {"inf", false, UndefReal},
  };
  for (const Case& c : cases) {
    // Starting from 0 shows that a failed conversion writes UndefReal to its output instead of
    // leaving it alone. Blank text gives the same value but counts as success.
    double v = 0;
    EXPECT_EQ(TextToReal(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(Undef, TextToInt) {
  // Hexadecimal text may use all 32 bits, so 0xFFFFFFFF wraps to -1, whereas decimal 2147483648 is
  // out of range and fails.
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {" ", true, UndefInteger},
      {"42", true, 42},
      {"-17", true, -17},
      {"$1F", true, 31},
      {"x10", true, 16},
      {"0X10", true, 16},
      {"0xFFFFFFFF", true, -1},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, UndefInteger},
      {"1.5", false, UndefInteger},
      {"0x", false, UndefInteger},
      {"12a", false, UndefInteger},
  };
  for (const Case& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(TextToInt(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(Undef, TextToRange) {
  // A side left empty is undefined, a single number is both bounds, and one bad side makes both
  // undefined.
  struct Case {
    const char* text;
    bool ok;
    double low, high;
  } cases[] = {
      {"2...", true, 2, UndefReal},
      {"...5", true, UndefReal, 5},
      {"1...3", true, 1, 3},
      {"a...3", false, UndefReal, UndefReal},
      {"7", true, 7, 7},
      {"  ", true, UndefReal, UndefReal},
      {"x", false, UndefReal, UndefReal},
      {"1...2...3", false, UndefReal, UndefReal},
  };
  for (const Case& c : cases) {
    double lo = 0, hi = 0;
    EXPECT_EQ(TextToRange(c.text, lo, hi), c.ok) << c.text;
    EXPECT_EQ(lo, c.low) << c.text;
    EXPECT_EQ(hi, c.high) << c.text;
  }
}

TEST(Undef, TextToDateAndTime) {
  EXPECT_EQ(TextToDate("2024:2:29"), EncodeDate(2024, 2, 29));
  EXPECT_EQ(TextToDate("2023:2:30"), UndefReal);
  EXPECT_EQ(TextToDate("2023:2"), UndefReal);
  EXPECT_EQ(TextToDate("2023:x:1"), UndefReal);
  EXPECT_EQ(TextToDate("1999:12: 31 "), EncodeDate(1999, 12, 31));
  EXPECT_EQ(TextToTime("12:30:15"), EncodeTime(12, 30, 15, 0));
  EXPECT_EQ(TextToTime("12:30"), UndefReal);
  // A missing part gives UndefReal, but three numeric parts that form no valid time throw.
  EXPECT_THROW(TextToTime("25:00:00"), EConvertError);
  EXPECT_THROW(TextToTime("1:-5:0"), EConvertError);
}
