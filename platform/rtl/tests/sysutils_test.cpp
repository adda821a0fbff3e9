/*
 * Checks the conversion and text routines by comparing their results with literal expected texts
 * and numbers. Most tests walk a local table of cases in a loop and print the input on failure, so
 * a new case is usually one more row. Messages of failed conversions are fetched through one
 * helper that turns an EConvertError into a string. The routines are called with their default
 * separators except in the test that passes its own settings object. One test switches the locale
 * of the whole process and puts it back at its end.
 */
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

// Runs f and hands back the message of the EConvertError it raises, so that a failure can be
// compared like any other text. An exception of another type is not caught here and fails the
// calling test.
template <typename F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const EConvertError& e) {
    return e.Message();
  }
  // A marker that matches none of the expected messages, so a call that unexpectedly succeeds
  // shows up in the comparison.
  return "(no error)";
}

TEST(SysUtils, IntegersToText) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-42), "-42");
  // The smallest 64-bit value has no positive counterpart, so code that negates first and then
  // writes digits would overflow here.
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  // Above the signed 32-bit maximum of 2147483647: treated as a signed int this would come out
  // negative.
  EXPECT_EQ(IntToStr(4000000000u), "4000000000");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  // The digit count is a minimum, and a negative number is written as the bit pattern of its own
  // type: eight digits for a 32-bit -1, sixteen for the 64-bit one on the next line.
  EXPECT_EQ(IntToHex(-1, 1), "FFFFFFFF");
  EXPECT_EQ(IntToHex(int64_t{-1}, 1), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(IntToHex(0xABCDEFu, 2), "ABCDEF");
}

// Decimal texts must fit the signed range, but hexadecimal ones may use all 32 bits, so $FFFFFFFF
// reads as -1 while 2147483648 is refused. Leading blanks are skipped; a trailing blank, a leading
// tab or a second sign makes the text invalid.
TEST(SysUtils, TextToIntegers) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"  42", true, 42},
      {"+7", true, 7},
      {"-2147483648", true, std::numeric_limits<int32_t>::min()},
      {"2147483647", true, 2147483647},
      {"$FF", true, 255},
      {"0x1a", true, 26},
      {"-$10", true, -16},
      {"$FFFFFFFF", true, -1},
      {"2147483648", false, 0},
      {"$100000000", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"42 ", false, 0},
      {"4 2", false, 0},
      {"1.0", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"--1", false, 0},
      {"+-1", false, 0},
      {"\t1", false, 0},
  };
  for (const auto& c : cases) {
    // A start value that appears in no row, so a successful call that forgets to store its result
    // is noticed. What v holds after a failed call is not checked.
    int32_t v = 12345;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
    // The default of -9 is no expected value in the table, so it can come from the fallback alone.
    EXPECT_EQ(StrToIntDef(c.text, -9), c.ok ? c.value : -9) << c.text;
  }
  EXPECT_EQ(ErrorOf([] { StrToInt("12a"); }), "'12a' is not a valid integer value");
  EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  // Sixteen hexadecimal digits fill all 64 bits and are taken as a bit pattern, hence -1.
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(StrToInt64("4294967296"), 4294967296);
  // One above the 64-bit maximum, so the parse fails and the default 3 comes back.
  EXPECT_EQ(StrToInt64Def("9223372036854775808", 3), 3);
  EXPECT_EQ(ErrorOf([] { StrToInt64("x"); }), "'x' is not a valid integer value");
}

TEST(SysUtils, RoundingHalfToEvenAndTruncation) {
  // An exact half goes to the even neighbour: 2.5 lies between 2 and 3 and gives 2, 3.5 gives 4.
  // The value 2.50001 is no tie and simply goes to the nearest integer.
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(3.5), 4);
  EXPECT_EQ(Round(-2.5), -2);
  EXPECT_EQ(Round(2.50001), 3);
  EXPECT_EQ(Trunc(-2.7), -2);
  // Frac and Int split a number so that the two parts add up to it again, both with its sign:
  // -2.75 is -2.0 plus -0.75.
  EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
  EXPECT_DOUBLE_EQ(Int(-2.75), -2.0);
  EXPECT_EQ(Round(1e300), std::numeric_limits<int64_t>::max());  // saturates, never undefined
}

TEST(SysUtils, OneBasedPositions) {
  // Positions count from 1, which leaves 0 free to mean not found. An empty search text also
  // counts as not found.
  EXPECT_EQ(Pos("lo", "hello"), 4);
  EXPECT_EQ(Pos("x", "hello"), 0);
  EXPECT_EQ(Pos("", "hello"), 0);
  // The third argument is the 1-based place where the search begins, itself included. The letter l
  // stands at 3 and 4, so a search from 4 still finds it and one from 5 does not. A start of 0 or
  // past the end gives 0 instead of raising.
  EXPECT_EQ(PosEx("l", "hello", 4), 4);
  EXPECT_EQ(PosEx("l", "hello", 5), 0);
  EXPECT_EQ(PosEx("l", "hello", 0), 0);
  EXPECT_EQ(PosEx("o", "hello", 6), 0);

  // Copy moves an index below 1 up to 1 without shortening the count: index -5 with count 2 still
  // gives "he". A count that runs past the end is cut off, and a zero or negative count gives an
  // empty text.
  struct CopyCase {
    int index, count;
    const char* result;
  } copies[] = {{1, 3, "hel"}, {2, 100, "ello"}, {0, 2, "he"}, {-5, 2, "he"},
                {5, 1, "o"},   {6, 1, ""},       {3, 0, ""},   {3, -1, ""}};
  for (const auto& c : copies)
    EXPECT_EQ(Copy("hello", c.index, c.count), c.result) << c.index << "," << c.count;
  EXPECT_EQ(Copy("hello", 3), "llo");

  // Unlike Copy, Delete does not adjust an index below 1: index 0 leaves the text as it was. A
  // count that is too large deletes up to the end.
  struct DeleteCase {
    int index, count;
    const char* result;
  } deletes[] = {{1, 1, "ello"}, {4, 10, "hel"}, {0, 2, "hello"}, {6, 1, "hello"}, {2, 0, "hello"}};
  for (const auto& c : deletes) {
    // Delete changes its argument in place, so each case needs a fresh text.
    AnsiString s = "hello";
    Delete(s, c.index, c.count);
    EXPECT_EQ(s, c.result) << c.index << "," << c.count;
  }
  // Insert pulls the index into range at both ends: 99 appends and -3 puts the text in front.
  // Index 4, one past the last character of "abc", is the regular way to append.
  struct InsertCase {
    int index;
    const char* result;
  } inserts[] = {{1, "XYabc"}, {2, "aXYbc"}, {4, "abcXY"}, {99, "abcXY"}, {-3, "XYabc"}};
  for (const auto& c : inserts) {
    AnsiString s = "abc";
    Insert("XY", s, c.index);
    EXPECT_EQ(s, c.result) << c.index;
  }
  // The first argument is a set of single characters, not a text to find. In a/b\c.txt the slash
  // is at 2 and the backslash at 4, and the later one wins.
  EXPECT_EQ(LastDelimiter("\\/", "a/b\\c.txt"), 4);
  EXPECT_EQ(LastDelimiter(".", "abc"), 0);
}

TEST(SysUtils, TrimRemovesControlCharactersAndBlanksOnly) {
  // The control character \x01 goes along with the blanks, tab and line ends, while the blank
  // between x and y stays because trimming works on the two ends.
  EXPECT_EQ(Trim(" \t\r\n x y \x01"), "x y");
  EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");  // no-break space is not trimmed
  EXPECT_EQ(TrimLeft("  x  "), "x  ");
  EXPECT_EQ(TrimRight("  x  "), "  x");
  EXPECT_EQ(Trim("   "), "");
}

TEST(SysUtils, ReplaceAndQuote) {
  // Without flags just the first match is replaced, and letters must match in case.
  EXPECT_EQ(StringReplace("a-b-c", "-", "+", 0), "a+b-c");
  EXPECT_EQ(StringReplace("a-b-c", "-", "+", rfReplaceAll), "a+b+c");
  EXPECT_EQ(StringReplace("Ab ab AB", "ab", "x", rfReplaceAll), "Ab x AB");
  EXPECT_EQ(StringReplace("Ab ab AB", "ab", "x", rfReplaceAll | rfIgnoreCase), "x x x");
  // The bytes C9 and E9 are the capital and small e with acute accent in Windows-1252, so ignoring
  // case has to work beyond the ASCII letters too.
  EXPECT_EQ(StringReplace("\xC9t\xE9", "\xE9", "e", rfReplaceAll | rfIgnoreCase), "ete");
  // The search goes on behind the replaced part: the first two letters become b, and the single a
  // that is left no longer matches.
  EXPECT_EQ(StringReplace("aaa", "aa", "b", rfReplaceAll), "ba");
  // An empty pattern would match at each position without moving on, so the text comes back
  // unchanged.
  EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");

  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");
  // The position is a 0-based offset, unlike the 1-based ones of Pos, and is moved past the
  // closing quote. The quoted part 'a''b' takes six characters, so 6 is the blank before "rest".
  size_t pos = 0;
  EXPECT_EQ(AnsiExtractQuotedStr("'a''b' rest", pos, '\''), "a'b");
  EXPECT_EQ(pos, 6u);
  EXPECT_EQ(AnsiDequotedStr("'x''y'", '\''), "x'y");
  // A text that does not start with the quote is returned as it is; one whose closing quote is
  // absent gives all that follows the opening one.
  EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
  EXPECT_EQ(AnsiDequotedStr("'open", '\''), "open");
}

TEST(SysUtils, FloatToStrUsesFifteenDigitsAndSwitchesToScientific) {
  // Fixed notation is used from 0.0001 up to just below 1E15, and scientific outside that range.
  // The choice is made after rounding to fifteen digits: 999999999999999.9 rounds up to 1E15 and
  // is written that way. Negative zero loses its sign.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {0.1, "0.1"},
      {-1.5, "-1.5"},
      {100, "100"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {1.23456789012345678, "1.23456789012346"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},
      {1234567890123456.0, "1.23456789012346E15"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {0.00001, "1E-5"},
      {-1.5e-10, "-1.5E-10"},
      {1e300, "1E300"},
      {5e-324, "4.94065645841247E-324"},
      {999999999999999.9, "1E15"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.text;
}

TEST(SysUtils, FloatToStrFFormats) {
  struct Case {
    double value;
    TFloatFormat format;
    // The meaning of digits depends on the format: decimals for ffFixed, ffNumber and ffCurrency,
    // but the least number of exponent digits for ffExponent and ffGeneral. So 1250 in ffGeneral
    // with precision 2 and digits 2 becomes 1.3E03. A value that rounds to zero loses its minus
    // sign.
    int precision, digits;
    const char* text;
  } cases[] = {
      {2.5, ffFixed, 15, 0, "3"},  // digits round half up, unlike Round
      {0.125, ffFixed, 15, 2, "0.13"},
      {0.285, ffFixed, 15, 2, "0.28"},  // stored as 0.28499999999999998
      {-0.001, ffFixed, 15, 2, "0.00"},
      {1.5, ffFixed, 15, 3, "1.500"},
      {0.006, ffFixed, 15, 2, "0.01"},
      {0.05, ffFixed, 15, 3, "0.050"},
      {123456.789, ffFixed, 3, 2, "1.23E05"},  // more integer digits than precision
      {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
      {-999.999, ffNumber, 15, 2, "-1,000.00"},
      {123.0, ffNumber, 15, 0, "123"},
      {1234.5, ffExponent, 4, 2, "1.235E+03"},
      {0.00012, ffExponent, 3, 0, "1.20E-4"},
      {0, ffExponent, 15, 3, "0.00000000000000E+000"},
      {1234.5, ffCurrency, 15, 2, "$1,234.50"},
      {-1234.5, ffCurrency, 15, 2, "($1,234.50)"},
      {1.25, ffGeneral, 2, 0, "1.3"},
      {1250, ffGeneral, 2, 2, "1.3E03"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.text) << c.text;
}

// A picture has up to three sections, for positive, negative and zero values. The section depends
// on the rounded value: 0.01 under 0.0 becomes zero and takes the third, and -0.004 under 0.00 is
// written without brackets. An empty negative section falls back on the first one with a minus
// sign.
TEST(SysUtils, FormatFloatPictures) {
  struct Case {
    // Digits beyond the places of the picture are not lost: .00 writes 12.3 as 12.30. Literal text
    // may stand between places, so 000-000 spreads 123456 around the dash. Three integer places
    // before an exponent are all filled, which turns 1234.5678 into 123.5E+1.
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"0.00", 3.14159, "3.14"},
      {"0.00", 0.125, "0.13"},
      {"0.000", 0.05, "0.050"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0", 999.5, "1,000"},
      {"#.##", 0.5, ".5"},
      {"0.###", 1.5, "1.5"},
      {"0.###", 2, "2"},
      {"000", 7, "007"},
      {"0", -0.4, "0"},
      {"0", -7.6, "-8"},
      {"000-000", 123456, "123-456"},
      {"0.0;(0.0)", -2.35, "(2.4)"},
      {"0.0;(0.0);\"zero\"", 0.01, "zero"},
      {"0.00;(0.00)", -0.004, "0.00"},
      {"##0.0E+0", 0, "0.0E+0"},
      {"##0.0E+0", 1234.5678, "123.5E+1"},
      {"0.0;;\"zero\"", -3, "-3.0"},
      {"0.00E+00", 12345, "1.23E+04"},
      {"0.0E-0", 0.000123, "1.2E-4"},
      {"0.0E-0", 12300, "1.2E4"},
      {"\"$\"#,##0", 1234, "$1,234"},
      {"'#'0", 5, "#5"},
      {"0.00 kg", 2.5, "2.50 kg"},
      {".00", 12.3, "12.30"},
      {"", 1.5, "1.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.format;
}

// Blanks are allowed at both ends here, whereas the integer parser refuses trailing ones. A number
// too small for a double reads as 0 and succeeds, while one too large fails. The words INF and NAN
// are refused although FloatToStr writes them.
TEST(SysUtils, TextToReals) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1.5", true, 1.5},
      {"  1.5  ", true, 1.5},
      {"-.5", true, -0.5},
      {"5.", true, 5},
      {"+1e3", true, 1000},
      {"1E+3", true, 1000},
      {"-2.5e-3", true, -0.0025},
      {"0", true, 0},
      {"0.1", true, 0.1},
      {"1e-400", true, 0},
      {"000123.4500", true, 123.45},
      {"1.7976931348623157e308", true, 1.7976931348623157e308},
      {"", false, 0},
      {"abc", false, 0},
      {"1,5", false, 0},
      {"1.5x", false, 0},
      {"e5", false, 0},
      {".", false, 0},
      {"1e", false, 0},
      {"--1", false, 0},
      {"INF", false, 0},
      {"NAN", false, 0},
      {"1e400", false, 0},
      {"0x10", false, 0},
      {"1 000", false, 0},
  };
  for (const auto& c : cases) {
    double v = -99;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
    if (c.ok) {
      // Compared exactly, without tolerance: the parser has to find the same double as the
      // compiler does for the literal.
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(ErrorOf([] { StrToFloat("1,5"); }), "'1,5' is not a valid floating point value");
  EXPECT_EQ(StrToFloatDef("?", 2.5), 2.5);
  // The text a real is written as reads back as the same value.
  for (double v : {0.1, 1.0 / 3, 6.02214076e23, -1.602176634e-19, 123456.789}) {
    // Seventeen significant digits tell any two doubles apart. Fifteen would not do:
    // 0.333333333333333 is not the same double as 1.0 / 3.
    EXPECT_EQ(StrToFloat(FloatToStrF(v, ffGeneral, 17, 0)), v);
  }
}

TEST(SysUtils, OtherSeparatorsComeFromTheSettingsObject) {
  TFormatSettings fs;
  // The two separators are swapped, so a routine that still uses the default of either one gives a
  // visibly different text.
  fs.DecimalSeparator = ',';
  fs.ThousandSeparator = '.';
  EXPECT_EQ(FloatToStr(1.5, fs), "1,5");
  EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 2, fs), "1.234,50");
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, fs), "1.234,50");
  EXPECT_EQ(StrToFloat("2,25", fs), 2.25);
  double v;
  // The point is the thousands separator here, and the parser does not skip it, so the text is
  // refused instead of being read as 225.
  EXPECT_FALSE(TryStrToFloat("2.25", v, fs));
}

// The process locale (a German one, with ',' as decimal separator) must not leak into
// numbers: stored texts read back the same on every machine.
TEST(SysUtils, NumbersIgnoreTheProcessLocale) {
  // setlocale returns null for a locale that is not installed, and its name differs between
  // systems, so the first one that works is taken.
  const char* german = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
    if (std::setlocale(LC_ALL, name)) {
      german = name;
      break;
    }
  ASSERT_NE(german, nullptr) << "a German locale is needed (scripts/setup.sh installs locales-all)";
  // Makes sure that the C library really uses the comma now; otherwise the checks below would
  // prove nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(FloatToStr(1.5), "1.5");
  EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 2), "1,234.50");
  EXPECT_EQ(Format("%.2f|%g|%e", 2.5, 0.25, 1.0), "2.50|0.25|1.00000000000000E+000");
  EXPECT_EQ(FormatFloat("0.000", 3.14159), "3.142");
  EXPECT_EQ(StrToFloat("2.5"), 2.5);
  double v;
  EXPECT_FALSE(TryStrToFloat("2,5", v));
  // The locale belongs to the whole process, so it is set back for the tests that run after this
  // one.
  std::setlocale(LC_ALL, "C");
}

// An index such as %1:s picks an argument counted from 0, and the next plain specifier goes on
// behind it: after %0:s a plain %s takes argument 1. A star takes width or precision from the
// arguments in order, so %-*.*d with 6, 3, 7 writes 007 padded to six places.
TEST(SysUtils, FormatSpecifiers) {
  const AnsiString text = "abc";
  struct Case {
    // Filled while the table is built, so a Format call that raises ends the test before any row
    // is compared.
    AnsiString actual;
    const char* expected;
  } cases[] = {
      {Format("plain"), "plain"},
      {Format("%d%%", 50), "50%"},
      {Format("%d", -42), "-42"},
      {Format("%5d|%-5d|", 42, 42), "   42|42   |"},
      {Format("%.4d", -42), "-0042"},
      {Format("%*d", 6, 7), "     7"},
      {Format("%-*.*d|", 6, 3, 7), "007   |"},
      {Format("%d", int64_t{-9000000000}), "-9000000000"},
      {Format("%d", uint64_t{18000000000000000000u}), "18000000000000000000"},
      {Format("%u", -1), "4294967295"},
      {Format("%x", 255), "FF"},
      {Format("%.4x", 255), "00FF"},
      {Format("%x", -1), "FFFFFFFF"},
      {Format("%x", int64_t{-1}), "FFFFFFFFFFFFFFFF"},
      {Format("%s and %s", text, "lit"), "abc and lit"},
      {Format("[%5s][%-5s][%.2s]", "ab", "ab", "abcdef"), "[   ab][ab   ][ab]"},
      {Format("%s%s", 'x', std::string_view("yz")), "xyz"},
      {Format("%1:s %0:s %s", "a", "b"), "b a b"},
      {Format("%f", 2.0), "2.00"},
      {Format("%.3f", 3.14159), "3.142"},
      {Format("%.0f", 2.5), "3"},
      {Format("%8.2f|", -1.005), "   -1.00|"},  // -1.005 is stored just below -1.005
      {Format("%e", 12345.678), "1.23456780000000E+004"},
      {Format("%.3e", -0.000123), "-1.23E-004"},
      {Format("%g", 0.5), "0.5"},
      {Format("%g", 1e20), "1E020"},
      {Format("%.3g", 3.14159), "3.14"},
      {Format("%n", 1234567.891), "1,234,567.89"},
      {Format("%.0n", 1234.5), "1,235"},
      {Format("%m", -5.5), "($5.50)"},
      {Format("%F", 1.5f), "1.50"},
      {Format("%D", static_cast<short>(-3)), "-3"},
      {Format("%d", static_cast<uint8_t>(200)), "200"},
      {Format("%p", static_cast<const void*>(nullptr)), "0000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// Arguments are not converted to suit a specifier: an integer is refused for %f, and a bool for
// %d. A specifier with no argument left gets a message of its own.
TEST(SysUtils, FormatErrors) {
  EXPECT_EQ(ErrorOf([] { Format("%d", "x"); }), "Format '%d' invalid or incompatible with argument");
  EXPECT_EQ(ErrorOf([] { Format("%s", 1); }), "Format '%s' invalid or incompatible with argument");
  EXPECT_EQ(ErrorOf([] { Format("%f", 1); }), "Format '%f' invalid or incompatible with argument");
  EXPECT_EQ(ErrorOf([] { Format("%d", 1.5); }), "Format '%d' invalid or incompatible with argument");
  EXPECT_EQ(ErrorOf([] { Format("%d", true); }), "Format '%d' invalid or incompatible with argument");
  EXPECT_EQ(ErrorOf([] { Format("%q", 1); }), "Format '%q' invalid or incompatible with argument");
  EXPECT_EQ(ErrorOf([] { Format("x %", 1); }), "Format 'x %' invalid or incompatible with argument");
  EXPECT_EQ(ErrorOf([] { Format("%d %d", 1); }), "No argument for format '%d %d'");
  // Indexes count from 0, so 2 asks for a third argument where two were passed.
  EXPECT_EQ(ErrorOf([] { Format("%2:d", 1, 2); }), "No argument for format '%2:d'");
  EXPECT_EQ(ErrorOf([] { Format("%*d", "w", 1); }), "Format '%*d' invalid or incompatible with argument");
}

}  // namespace
