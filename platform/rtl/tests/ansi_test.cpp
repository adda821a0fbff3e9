#include "platform/rtl/ansi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

AnsiString AllBytes() {
  AnsiString s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

TEST(Ansi, EveryByteSurvivesUtf8AndUtf16) {
  const AnsiString all = AllBytes();
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
  EXPECT_EQ(WideToAnsi(AnsiToWide(all)), all);
  EXPECT_EQ(Utf8ToWide(AnsiToUtf8(all)), AnsiToWide(all));
  EXPECT_EQ(WideToUtf8(AnsiToWide(all)), AnsiToUtf8(all));
  for (int b = 0; b < 256; ++b) {
    const AnsiString one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(one)), one) << b;
    EXPECT_EQ(AnsiToWide(one).size(), 1u) << b;
  }
}

TEST(Ansi, MapsTheHighBytesToTheirCodePoints) {
  struct Case {
    unsigned char byte;
    char16_t wide;
    const char* utf8;
  } cases[] = {
      {0x41, u'A', "A"},
      {0x80, u'\u20AC', "\xE2\x82\xAC"},  // euro sign
      {0x81, u'\u0081', "\xC2\x81"},      // undefined: C1 control
      {0x8A, u'\u0160', "\xC5\xA0"},      // S caron
      {0x96, u'\u2013', "\xE2\x80\x93"},  // en dash
      {0x9F, u'\u0178', "\xC5\xB8"},      // Y diaeresis
      {0xA0, u'\u00A0', "\xC2\xA0"},
      {0xE9, u'\u00E9', "\xC3\xA9"},  // e acute
      {0xFF, u'\u00FF', "\xC3\xBF"},
  };
  for (const auto& c : cases) {
    const AnsiString one(1, static_cast<char>(c.byte));
    EXPECT_EQ(AnsiToWide(one), std::u16string(1, c.wide)) << int(c.byte);
    EXPECT_EQ(AnsiCharToWide(static_cast<char>(c.byte)), c.wide);
    EXPECT_EQ(AnsiToUtf8(one), c.utf8) << int(c.byte);
  }
}

TEST(Ansi, UnmappableAndMalformedInputBecomesQuestionMarks) {
  EXPECT_EQ(Utf8ToAnsi("a\xE4\xB8\xAD"
                       "b"),
            "a?b");                    // CJK ideograph
  EXPECT_EQ(Utf8ToAnsi("\xC3"), "?");  // cut short
  EXPECT_EQ(Utf8ToAnsi("\xC0\xAF"
                       "x"),
            "??x");                              // overlong, then a stray continuation
  EXPECT_EQ(Utf8ToAnsi("\xED\xA0\x80"), "???");  // encoded surrogate
  EXPECT_EQ(Utf8ToAnsi("\xC2\x80"), "?");        // U+0080 has no byte
  EXPECT_EQ(WideToAnsi(u"\xD800x"), "?x");       // lone surrogate
  EXPECT_EQ(WideToAnsi(u"\U0001F600"), "?");     // outside the code page
  // Conversions between the two Unicode forms keep characters outside the code page.
  EXPECT_EQ(WideToUtf8(u"\U0001F600\u4E2D"), "\xF0\x9F\x98\x80\xE4\xB8\xAD");
  EXPECT_EQ(Utf8ToWide("\xF0\x9F\x98\x80\xE4\xB8\xAD"), u"\U0001F600\u4E2D");
}

TEST(Ansi, CasingFollowsWindows1252) {
  // à é î õ ü ÿ š œ ž  and ß µ ÷ which have no other case
  const AnsiString lower = "abz\xE0\xE9\xEE\xF5\xFC\xFF\x9A\x9C\x9E\xDF\xB5\xF7";
  const AnsiString upper = "ABZ\xC0\xC9\xCE\xD5\xDC\x9F\x8A\x8C\x8E\xDF\xB5\xF7";
  EXPECT_EQ(AnsiUpperCase(lower), upper);
  EXPECT_EQ(AnsiLowerCase(upper), lower);
  EXPECT_EQ(AnsiUpperCase("\xD7"), "\xD7");  // multiplication sign
  EXPECT_EQ(AnsiUpperChar('\xE7'), '\xC7');
  EXPECT_EQ(AnsiLowerChar('\xC7'), '\xE7');
  // The plain routines touch ASCII letters only.
  EXPECT_EQ(UpperCase("abc\xE9"), "ABC\xE9");
  EXPECT_EQ(LowerCase("ABC\xC9"), "abc\xC9");
}

TEST(Ansi, PlainComparisonsAreByteOrder) {
  EXPECT_EQ(CompareStr("abc", "abc"), 0);
  EXPECT_LT(CompareStr("B", "a"), 0);
  EXPECT_LT(CompareStr("ab", "abc"), 0);
  EXPECT_GT(CompareStr("\xE9", "z"), 0);
  EXPECT_EQ(CompareText("Hello", "hELLO"), 0);
  EXPECT_LT(CompareText("apple", "Banana"), 0);
  EXPECT_GT(CompareText("_", "a"), 0);  // '_' sorts after 'A' once letters are upper-cased
  EXPECT_NE(CompareText("\xE9", "\xC9"), 0);
  EXPECT_TRUE(SameText("Hello", "HELLO"));
  EXPECT_FALSE(SameText("Hello", "HELLO!"));
}

TEST(Ansi, LinguisticOrder) {
  struct Case {
    const char* a;
    const char* b;
    int text;  // sign of AnsiCompareText
    int str;   // sign of AnsiCompareStr
  } cases[] = {
      {"apple", "APPLE", 0, -1},    // lower case first when case counts
      {"apple", "Banana", -1, -1},  // letters before case
      {"Zebra", "apple", 1, 1},
      {"eclair",
       "\xE9"
       "clair",
       -1, -1},  // accent decides after the letters tie
      {"\xE9"
       "clair",
       "ecole", -1, -1},  // letters decide before accents
      {"\xC9"
       "COLE",
       "\xE9"
       "cole",
       0, 1},  // É vs é
      {"strasse",
       "stra\xDF"
       "e",
       -1, -1},  // ß sorts as ss
      {"stra\xDF"
       "e",
       "strasst", -1, -1},
      {"\xE6"
       "on",
       "aeon", 1, 1},             // æ as ae
      {"!x", "1", -1, -1},        // punctuation, digits, letters
      {"coop", "co-op", -1, -1},  // hyphens and apostrophes count last
      {"co-op", "cop", -1, -1},
      {"co-op", "CO-OP", 0, -1},
      {"it's", "its", 1, 1},
      {"a-c", "ab", 1, 1},
      {"9", "a", -1, -1},
      {"10", "9", -1, -1},
      {"a", "ab", -1, -1},
      {"", "a", -1, -1},
      {"\x9A"
       "ar",
       "sat", -1, -1},      // š is an s
      {"\xFE", "z", 1, 1},  // þ after z
  };
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(AnsiCompareText(c.a, c.b)), c.text) << c.a << " / " << c.b;
    EXPECT_EQ(sign(AnsiCompareText(c.b, c.a)), -c.text) << c.a << " / " << c.b;
    EXPECT_EQ(sign(AnsiCompareStr(c.a, c.b)), c.str) << c.a << " / " << c.b;
    EXPECT_EQ(sign(AnsiCompareStr(c.b, c.a)), -c.str) << c.a << " / " << c.b;
  }
  EXPECT_TRUE(
      AnsiSameText("\xC9"
                   "cole",
                   "\xE9"
                   "COLE"));
  EXPECT_FALSE(AnsiSameText("ecole",
                            "\xE9"
                            "cole"));
  EXPECT_FALSE(AnsiSameStr("a", "A"));
}

TEST(Ansi, CaseSensitiveOrderIsATotalOrderOverAllBytes) {
  // Every pair of one- and two-byte texts: antisymmetric, zero only for equal texts, and
  // consistent with a sort (checked by sorting and comparing neighbours).
  std::vector<AnsiString> texts;
  for (int b = 0; b < 256; ++b) {
    texts.emplace_back(1, static_cast<char>(b));
    texts.push_back(AnsiString(1, static_cast<char>(b)) + "a");
  }
  std::sort(texts.begin(), texts.end(),
            [](const AnsiString& x, const AnsiString& y) { return AnsiCompareStr(x, y) < 0; });
  for (size_t i = 0; i + 1 < texts.size(); ++i) {
    EXPECT_LT(AnsiCompareStr(texts[i], texts[i + 1]), 0) << i;
    EXPECT_GT(AnsiCompareStr(texts[i + 1], texts[i]), 0) << i;
  }
  for (size_t i = 0; i < texts.size(); i += 7)
    for (size_t j = i + 1; j < texts.size(); j += 5) EXPECT_LT(AnsiCompareStr(texts[i], texts[j]), 0);
  // The case-insensitive order sorts the same texts consistently too.
  std::sort(texts.begin(), texts.end(),
            [](const AnsiString& x, const AnsiString& y) { return AnsiCompareText(x, y) < 0; });
  for (size_t i = 0; i + 1 < texts.size(); ++i) {
    EXPECT_LE(AnsiCompareText(texts[i], texts[i + 1]), 0) << i;
    EXPECT_EQ(AnsiCompareText(texts[i], texts[i + 1]) == 0, AnsiSameText(texts[i], texts[i + 1]));
  }
}

}  // namespace
