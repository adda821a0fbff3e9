/*
 * Tests the parser for one JCAMP-DX data line, which splits it into an abscissa and a list of
 * ordinates, written as plain numbers or in the compressed ASDF forms. Parse collects the result
 * code, the outputs and the flags in one struct so that tables of lines can be compared with it.
 * Later tests cover the limit on repeats, the check value that links two DIF lines, and the token
 * and comment helpers underneath.
 */
#include "core/jcampline.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/int32list.h"

namespace {

struct Parsed {
  int32_t code;
  float x;
  std::vector<float> values;
  bool compressed, difUsed;
};

Parsed Parse(const AnsiString& line) {
  TInt32List values;
  Parsed p{};
  p.x = -7;
  p.code = ParseJcampDataLine(line, &values, p.x, p.compressed, p.difUsed);
  // The ordinates are stored as single floats in the cells of the integer list, so they must be
  // read back with getAsSingle.
  for (int32_t i = 0; i < values.Count(); ++i) p.values.push_back(values.getAsSingle(i));
  return p;
}

TEST(JcampLineTest, ParsesEveryFormWithItsResultCode) {
  using V = std::vector<float>;
  struct Case {
    const char* line;
    int32_t code;
    V values;
    bool compressed, difUsed;
  };
  // A letter carries the sign and first digit of a number. In "100AJ2U", A is the value 1, J2 a
  // difference of +12, and U a count of 3 that includes the difference already applied: 1, 13, 25,
  // 37. In "100a05k%", a05 is -105, k subtracts 2 and % adds 0. A failed line can still deliver
  // the values read before the fault, as "100A1?" does with code 6.
  const Case cases[] = {
      {"100@A1B2", 0, V{0, 11, 22}, true, false},
      {"100 @A1B2", 0, V{0, 11, 22}, true, false},
      {"100 @A1 B2", 4, V{}, false, false},
      {"100AJJ", 0, V{1, 2, 3}, true, true},
      {"100AT", 0, V{1, 1}, true, true},
      {"100AJT", 0, V{1, 2, 3}, true, true},
      {"100AJ2U", 0, V{1, 13, 25, 37}, true, true},  // DIF +12 repeated twice more
      {"100ATT", 7, V{1, 1}, true, true},
      {"100AS", 0, V{1}, true, false},  // DUP 1 adds nothing
      {"100a05k%", 0, V{-105, -107, -107}, true, true},
      {"100+5-3+2", 0, V{5, -3, 2}, true, false},
      {"100+5-3x+2", 6, V{5}, true, false},
      {"100+1.5 ", 0, V{1.5f}, false, false},  // one number after trimming: plain
      {"100", 5, V{}, true, false},
      {"100A1?", 6, V{11}, true, false},
      {"1.5 2.5 $$ comment", 0, V{2.5f}, false, false},
      {"1.5\t2.5\t\t3e2", 0, V{2.5f, 300}, false, false},
      {"10 1 2 x", 4, V{1, 2}, false, false},
      {"100J", 5, V{}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Parsed p = Parse(c.line);
    EXPECT_EQ(p.code, c.code);
    // Exact comparison works here because these values are whole numbers or halves, which floats
    // hold exactly.
    EXPECT_EQ(p.values, c.values);
    EXPECT_EQ(p.compressed, c.compressed);
    EXPECT_EQ(p.difUsed, c.difUsed);
  }
  EXPECT_FLOAT_EQ(Parse("1.5 2.5").x, 1.5f);
  EXPECT_FLOAT_EQ(Parse("-12.25@").x, -12.25f);
}

TEST(JcampLineTest, ReportsLinesWithoutAbscissaOrValueList) {
  struct Case {
    const char* line;
    int32_t code;
  };
  // Code 1 means nothing is left once blanks and the comment are gone, code 2 that the abscissa is
  // no number. A leading plus is refused, though a leading minus is accepted, as -12.25 shows
  // above.
  const Case cases[] = {{"", 1},     {"   ", 1},     {"$$ 1 2 3", 1}, {"+100 1", 2},
                        {"A100", 2}, {"1.2.3 4", 2}, {"-", 2},        {"100-5-3", 2}};
  for (const Case& c : cases) EXPECT_EQ(Parse(c.line).code, c.code) << c.line;
  // Without a value list only the abscissa is tested and x is left alone.
  float x = -7;
  bool compressed = false, difUsed = false;
  // A good abscissa with no list to fill gives 3, which tells it apart from a bad one.
  EXPECT_EQ(ParseJcampDataLine("100 1 2", nullptr, x, compressed, difUsed), 3);
  EXPECT_EQ(ParseJcampDataLine("x 1 2", nullptr, x, compressed, difUsed), 2);
  EXPECT_EQ(x, -7);
  // The list is cleared before a line fills it.
  TInt32List values;
  values.Add(99);
  EXPECT_EQ(ParseJcampDataLine("1 2", &values, x, compressed, difUsed), 0);
  EXPECT_EQ(values.Count(), 1);
}

TEST(JcampLineTest, DupCountsStopAtTheLineLimit) {
  // 65,535 ordinates fit one line; a count read from a file that would pass them is a bad token.
  EXPECT_EQ(Parse("1 AX5534").values.size(), 65534u);
  // X5534 means 65,534 in total, counting the J before it. With the A that makes 65,535 values,
  // exactly the limit; X5535 would be one too many.
  EXPECT_EQ(Parse("1 AJX5534").values.size(), 65535u);
  EXPECT_EQ(Parse("1 AJX5535").code, 6);
  const Parsed runaway = Parse("1 AJs99999999");
  EXPECT_EQ(runaway.code, 6);
  // The oversized repeat is refused as a whole, so just the values of A and J remain.
  EXPECT_EQ(runaway.values.size(), 2u);
}

TEST(JcampLineTest, DifLineEndsInItsCheckValue) {
  // A DIF line repeats the last ordinate of the previous line as its first value (the Y check).
  const Parsed first = Parse("0@A1B2C3J");
  // C4 restates the 34 that the first line reached as 33 + 1, and k then takes off 2.
  const Parsed second = Parse("5C4k");
  ASSERT_EQ(first.code, 0);
  ASSERT_EQ(second.code, 0);
  EXPECT_EQ(first.values, (std::vector<float>{0, 11, 22, 33, 34}));
  EXPECT_TRUE(first.difUsed);
  EXPECT_EQ(second.values.front(), first.values.back());
  EXPECT_EQ(second.values, (std::vector<float>{34, 32}));
}

TEST(JcampLineTest, TokensAndComments) {
  struct Case {
    const char* text;
    int32_t value, kind;
    const char* rest;
  };
  // The token is cut from the front of the text and the rest stays. An unknown letter leaves the
  // text untouched, but a number too large for an integer is removed even though it yields no
  // token.
  const Case cases[] = {
      {"J12K", 112, asdfDIF, "K"}, {"j05", -105, asdfDIF, ""},
      {"s", 9, asdfDUP, ""},       {"S3", 13, asdfDUP, ""},
      {"@7a", 7, asdfSQZ, "a"},    {"i", -9, asdfSQZ, ""},
      {"%", 0, asdfDIF, ""},       {"x1", 0, asdfNone, "x1"},
      {"", 0, asdfNone, ""},       {"A99999999999", 0, asdfNone, ""},  // the digits do not fit an integer
  };
  for (const Case& c : cases) {
    AnsiString text = c.text;
    int32_t value = -1, kind = -1;
    ReadAsdfToken(text, value, kind);
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(kind, c.kind) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
  // Tabs become spaces and the text ends at the first double dollar; a single dollar is ordinary
  // text.
  EXPECT_EQ(CutDollarComment("1\t2 $$ x $$ y"), "1 2 ");
  EXPECT_EQ(CutDollarComment("$$1"), "");
  EXPECT_EQ(CutDollarComment("1 $ 2"), "1 $ 2");
}

}  // namespace
