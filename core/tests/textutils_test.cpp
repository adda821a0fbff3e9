#include "core/textutils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "core/undef.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/pascalfile.h"

TEST(TextUtils, Trimming) {
  AnsiString s = "   ";
  TrimBlanks(s);
  EXPECT_EQ(s, "");
  s = " \ta b\t ";
  TrimBlanks(s);
  EXPECT_EQ(s, "\ta b\t");
  WideString w = u"  x y ";
  TrimBlanksW(w);
  EXPECT_EQ(w, u"x y");
  s = "  ";
  TrimOrZero(s);
  EXPECT_EQ(s, "0");
  s = " 5 ";
  TrimOrZero(s);
  EXPECT_EQ(s, "5");
  EXPECT_EQ(TrimTrailingCRLF("a\r\n\r\n"), "a");
  EXPECT_EQ(TrimTrailingCRLF("a\n\r"), "a\n\r");
  EXPECT_EQ(TrimTrailingCRLF("a\r\n\n"), "a\r\n\n");
  s = "\n\r\nab\rc\n\r";
  TrimLineBreaks(s);
  EXPECT_EQ(s, "ab\rc");
}

TEST(TextUtils, LinesOfZeroTerminatedText) {
  EXPECT_EQ(FirstLineOfPChar(nullptr), "");
  EXPECT_EQ(FirstLineOfPChar("one\r\ntwo"), "one");
  EXPECT_EQ(FirstLineOfPChar("single"), "single");

  const char* text = "one\r\ntwo\rthree";
  AnsiString line = "unchanged";
  const char* p = NextTextLine(text, line);
  EXPECT_EQ(line, "one");
  ASSERT_EQ(p, text + 5);
  p = NextTextLine(p, line);
  EXPECT_EQ(line, "two");
  ASSERT_EQ(p, text + 9);
  p = NextTextLine(p, line);
  EXPECT_EQ(line, "three");
  EXPECT_EQ(p, nullptr);
  line = "kept";
  EXPECT_EQ(NextTextLine(nullptr, line), nullptr);
  EXPECT_EQ(line, "kept");
}

TEST(TextUtils, ReadKeywordNumber) {
  float v = 99;
  EXPECT_TRUE(ReadKeywordNumber("mass 12", "", v));
  EXPECT_EQ(v, 99);
  EXPECT_TRUE(ReadKeywordNumber("mass 12", "temp", v));
  EXPECT_EQ(v, 99);
  EXPECT_TRUE(ReadKeywordNumber("Temp= 25.5 C, p=1", "TEMP=", v));
  EXPECT_EQ(v, 25.5f);
  EXPECT_TRUE(ReadKeywordNumber("x=1.5e2,y=2", "x=", v));
  EXPECT_EQ(v, 150);
  EXPECT_FALSE(ReadKeywordNumber("x=abc", "X=", v));
  EXPECT_EQ(v, UndefReal);
}

TEST(TextUtils, LeadingAndPositionedNumbers) {
  struct Case {
    const char* text;
    float value;
    const char* rest;
  } cases[] = {
      {"  12.5abc", 12.5f, "abc"},
      {"-3e+2 x", -300, " x"},
      {"1-2", 1, "-2"},
      {"e5", 0, ""},
      {" ", 0, ""},
      {"abc", 0, "abc"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    AnsiString text = c.text;
    float v = 7;
    CutLeadingNumber(text, v);
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
  AnsiString text = " 5";
  float v = 7;
  CutLeadingNumber(text, v, true);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(text, " 5");

  EXPECT_EQ(NumberAtPosition("ab12.5cd", 3), 12.5f);
  EXPECT_EQ(NumberAtPosition("ab12.5cd", 1), 0);
  EXPECT_EQ(NumberAtPosition("ab12.5cd", 20), 0);
  EXPECT_EQ(NumberAtPosition("x1-2", 2), 0);  // "1-2" does not parse
  EXPECT_TRUE(IsAlphaNumAt("a-1", 1));
  EXPECT_FALSE(IsAlphaNumAt("a-1", 2));
  EXPECT_TRUE(IsAlphaNumAt("a-1", 3));
  EXPECT_FALSE(IsAlphaNumAt("a-1", 0));
  EXPECT_FALSE(IsAlphaNumAt("a-1", 4));
}

TEST(TextUtils, TextValuesMatch) {
  EXPECT_TRUE(TextValuesMatch("abc", "ABC", "", false, false));
  EXPECT_FALSE(TextValuesMatch("abc", "ABC", "", false, true));
  EXPECT_TRUE(TextValuesMatch("CAS 50-00-0 (x)", "cas 50-00-0 (y)", " (", false, false));
  EXPECT_TRUE(TextValuesMatch("50-00-0", "50 00 0", "", true, false));
  EXPECT_FALSE(TextValuesMatch("50-00-0", "50 00 0", "", false, false));
  // A wildcard stop keeps itself, one character and the letters and digits after it.
  EXPECT_TRUE(TextValuesMatch("ID:-A12 rest", "id:-a12 other", "ID:*", false, false));
  EXPECT_FALSE(TextValuesMatch("ID:-A12 rest", "ID:-A13 rest", "ID:*", false, false));
  EXPECT_TRUE(TextValuesMatch("ID:-A12.x", "ID:-A12.y", " ID:* ", false, true));
  // Texts compared whole (a blank stop text is none) match as their upper-cased copies do, accented
  // letters of the code page too.
  for (const auto& [a, b] :
       {std::pair{"\xe9t\xe9", "\xc9T\xc9"}, std::pair{"ab", "abc"}, std::pair{"\xff", "\x9f"},
        std::pair{"a\xdf", "A\xdf"}, std::pair{"", ""}, std::pair{"x", "y"}})
    for (const bool caseSensitive : {false, true})
      EXPECT_EQ(TextValuesMatch(a, b, "  ", false, caseSensitive),
                caseSensitive ? AnsiString(a) == b : AnsiUpperCase(a) == AnsiUpperCase(b))
          << a << " " << b << " " << caseSensitive;
}

TEST(TextUtils, IncrementIDText) {
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {
      {"99", "100"}, {"ZZ", "AAA"}, {"zz", "aaa"}, {"A9", "B0"},     {"Az", "Ba"},  {"A-9", "B-0"},
      {"-9", "1-9"}, {"", ""},      {"a8", "a9"},  {"X1Z9", "X2A0"}, {"9Z", "100"},
  };
  for (const Case& c : cases) {
    AnsiString text = c.from;
    IncrementIDText(text);
    EXPECT_EQ(text, c.to) << c.from;
  }
}

TEST(TextUtils, FindBreakPosition) {
  uint8_t position = 99;
  FindBreakPosition("short", 80, position);
  EXPECT_EQ(position, 80);
  FindBreakPosition("alpha beta gamma", 12, position);
  EXPECT_EQ(position, 11);  // the blank before "gamma"
  FindBreakPosition("alphabetagamma", 5, position);
  EXPECT_EQ(position, 0);
  FindBreakPosition("ab,cdefgh", 5, position);
  EXPECT_EQ(position, 3);
}

TEST(TextUtils, WriteWrappedText) {
  char folder[] = "/tmp/zarn-wrap-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const AnsiString name = AnsiString(folder) + "/wrapped.txt";
  const AnsiString words =
      "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho";
  const AnsiString unbroken(100, 'x');
  TextFile f;
  AssignFile(f, name);
  Rewrite(f);
  WriteWrappedText(f, "  first  \r\n" + words + "\r\n" + unbroken + "\r\n last ");
  CloseFile(f);
  std::ifstream in(name, std::ios::binary);
  AnsiString written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(written,
            "first\r\n"
            "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi \r\n"
            "omicron pi rho\r\n" +
                AnsiString(80, 'x') + "\r\n" + AnsiString(20, 'x') + "\r\n last \r\n");
  std::filesystem::remove_all(folder);
}
