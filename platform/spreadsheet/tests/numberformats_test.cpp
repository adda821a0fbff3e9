// Number formats: which codes show dates and times, the built-in codes, and the texts of numbers.

#include "platform/spreadsheet/numberformats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// The name becomes the suffix of the test's name, so it must be unique and hold only letters and
// digits.
struct TFormatCase {
  const char* name;
  const char* code;
  uint8_t parts;
};

class DateParts : public testing::TestWithParam<TFormatCase> {};

TEST_P(DateParts, FollowTheCode) {
  EXPECT_EQ(FormatDateParts(GetParam().code), GetParam().parts) << GetParam().code;
}

// Several codes hold letters that must not count: " days" in quotes has d, y and s, and "[Red]"
// has a d. "mmm-yy" and "mm:ss" differ only in what follows the "m".
INSTANTIATE_TEST_SUITE_P(
    Codes, DateParts,
    testing::Values(TFormatCase{"General", "General", dpNone}, TFormatCase{"Fixed", "0.00", dpNone},
                    TFormatCase{"Text", "@", dpNone}, TFormatCase{"Scientific", "0.00E+00", dpNone},
                    TFormatCase{"Percent", "0%", dpNone}, TFormatCase{"IsoDate", "yyyy-mm-dd", dpDate},
                    TFormatCase{"EscapedIsoDate", "yyyy\\-mm\\-dd", dpDate},
                    TFormatCase{"UsDate", "m/d/yyyy", dpDate}, TFormatCase{"MonthYear", "mmm-yy", dpDate},
                    TFormatCase{"Minutes", "h:mm", dpTime}, TFormatCase{"MinutesSeconds", "mm:ss", dpTime},
                    TFormatCase{"Elapsed", "[h]:mm:ss", dpTime}, TFormatCase{"AmPm", "h:mm AM/PM", dpTime},
                    TFormatCase{"DateTime", "m/d/yyyy h:mm", dpDate | dpTime},
                    TFormatCase{"QuotedLetters", "0.0\" days\"", dpNone},
                    TFormatCase{"Colour", "[Red]0.00", dpNone},
                    TFormatCase{"Locale", "[$-409]d-mmm-yy", dpDate}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(NumberFormats, BuiltInNumbersGiveTheirCodes) {
  EXPECT_EQ(BuiltInFormatCode(0), "General");
  EXPECT_EQ(BuiltInFormatCode(1), "0");
  EXPECT_EQ(BuiltInFormatCode(2), "0.00");
  EXPECT_EQ(BuiltInFormatCode(49), "@");
  EXPECT_EQ(BuiltInFormatCode(13), "# ?\?/?\?");
  EXPECT_NE(FormatDateParts(BuiltInFormatCode(14)), dpNone);
  EXPECT_EQ(BuiltInFormatCode(1000), "General");
}

TEST(NumberFormats, NumbersReadBackExactlyFromTheirShortestText) {
  EXPECT_EQ(ShortestNumberText(78.11), "78.11");
  EXPECT_EQ(ShortestNumberText(6), "6");
  // Without the special case for zero the text would be "-0".
  EXPECT_EQ(ShortestNumberText(-0.0), "0");
  EXPECT_EQ(ShortestNumberText(0.1), "0.1");
  EXPECT_EQ(ShortestNumberText(1e20), "1e+20");
  // The comparison is exact on purpose. 0.1 + 0.2 needs 17 digits to read back, and 5e-324 and the
  // maximum are the two ends of the positive range.
  for (double x : {0.1 + 0.2, 1.0 / 3, 123456789.123, 5e-324, std::numeric_limits<double>::max()})
    EXPECT_EQ(std::strtod(ShortestNumberText(x).c_str(), nullptr), x);
}

TEST(NumberFormats, DatesUseTheRuntimeFormat) {
  // A serial counts days, with the time as the fraction: .5 is noon and .75 is 18 hours.
  EXPECT_EQ(DateText(45356, dpDate), "3/5/2024");
  EXPECT_EQ(DateText(45356.5, dpTime), "12:00:00 PM");
  EXPECT_EQ(DateText(45356.75, dpDate | dpTime), "3/5/2024 6:00:00 PM");
}

}  // namespace
