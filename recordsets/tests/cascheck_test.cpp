// CAS Registry Numbers: published numbers and their one-digit misprints, shapes that are no CAS
// number, and the clean-up of a list.
#include "recordsets/cascheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PublishedCAS : public testing::TestWithParam<const char*> {};

// The check digit is the sum of the other digits, weighted 1, 2, 3 and so on from the right,
// modulo 10. For 58-08-2 that is 8*1 + 0*2 + 8*3 + 5*4 = 52, so 2 is right and the nine other
// digits must fail.
TEST_P(PublishedCAS, IsValidAndEveryOtherCheckDigitIsNot) {
  const std::string cas = GetParam();
  EXPECT_TRUE(CheckCASNumber(cas));
  for (char d = '0'; d <= '9'; ++d) {
    if (d == cas.back()) continue;
    std::string wrong = cas;
    wrong.back() = d;
    EXPECT_FALSE(CheckCASNumber(wrong)) << wrong;
  }
}

// Formaldehyde, ethanol, water, caffeine.
INSTANTIATE_TEST_SUITE_P(Numbers, PublishedCAS,
                         testing::Values("50-00-0", "64-17-5", "7732-18-5", "58-08-2"));

class NotCAS : public testing::TestWithParam<const char*> {};

TEST_P(NotCAS, IsRefused) {
  EXPECT_FALSE(CheckCASNumber(GetParam()));
}

// "+50" and "$32" are both 50 to a Pascal-style number parser, so they pass unless the characters
// themselves are checked. The last entry has twenty nines, more than 64 bits can hold.
INSTANTIATE_TEST_SUITE_P(Shapes, NotCAS,
                         testing::Values("5000-0", "50-000-0", "50000", "", "50-0a-0", "+50-00-0", "$32-00-0",
                                         "50-00-0 ", "99999999999999999999-00-0"));

TEST(CASCheckDigit, OfDigitsAndNegativeValues) {
  EXPECT_TRUE(CASCheckDigitValid(50000));
  EXPECT_TRUE(CASCheckDigitValid(7732185));
  EXPECT_FALSE(CASCheckDigitValid(50001));
  // The digits alone would pass, as the first check shows; the sign must be what refuses it.
  EXPECT_FALSE(CASCheckDigitValid(-50000));
}

TEST(ParseCASNumberList, KeepsValidNumbersInOrderOnce) {
  AnsiString text = "64-17-5^50-00-0^64-17-5^junk", first;
  // The text is rewritten in place and comes back sorted, not in the order of entry: 50-00-0 moves
  // ahead of 64-17-5 and is also the number returned as first.
  ParseCASNumberList(text, first, "^");
  EXPECT_EQ(first, "50-00-0");
  EXPECT_EQ(text, "50-00-0^64-17-5");

  text = "  junk^^ 7732-18-5 ^58-08-1 ";
  ParseCASNumberList(text, first, "^");
  EXPECT_EQ(first, "7732-18-5");
  EXPECT_EQ(text, "7732-18-5");

  // The first number still holds 7732-18-5 from the call before, so this shows it is cleared when
  // nothing valid is left.
  text = "junk";
  ParseCASNumberList(text, first, "^");
  EXPECT_EQ(first, "");
  EXPECT_EQ(text, "");
}

}  // namespace
