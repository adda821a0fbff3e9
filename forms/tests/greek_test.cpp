/*
 * Checks that Greek letters become their names between dots, with a capital first letter for
 * capitals, and that other text is converted to Windows-1252.
 */
#include "forms/greek.h"

#include <gtest/gtest.h>

namespace {

struct GreekCase {
  const char* Name;
  WideString Text;
  AnsiString Expected;
};

class GreekToNamesTest : public testing::TestWithParam<GreekCase> {};

TEST_P(GreekToNamesTest, NamesTheLetters) {
  EXPECT_EQ(GreekToNames(GetParam().Text), GetParam().Expected);
}

// The final sigma has no name and no place in Windows-1252, so it ends as "?". The micro sign
// U+00B5 looks like mu, U+03BC, but stays a single byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, GreekToNamesTest,
    testing::Values(GreekCase{"Empty", u"", ""}, GreekCase{"SmallAlpha", u"α-pinene", ".alpha.-pinene"},
                    GreekCase{"CapitalAndSmall", u"Δδ", ".Delta..delta."},
                    GreekCase{"FirstAndLastLetters", u"ΑΩω", ".Alpha..Omega..omega."},
                    GreekCase{"FinalSigmaPassesOn", u"σς", ".sigma.?"},
                    GreekCase{"CapitalSigmaAndOmicron", u"ΣΟο", ".Sigma..Omicron..omicron."},
                    GreekCase{"OtherTextToWindows1252", u"µ-é x", "\xB5-\xE9 x"},
                    GreekCase{"MicroSignIsNoMu", u"µμ", "\xB5.mu."}),
    [](const testing::TestParamInfo<GreekCase>& p) { return std::string(p.param.Name); });

TEST(GreekToNames, EveryLetterHasItsName) {
  // The final sigma is left out: it has no capital 0x20 below it, and the names would no longer
  // line up.
  const WideString small = u"αβγδεζηθικλμνξοπρστυφχψω";
  const char* names[] = {"alpha", "beta",  "gamma",  "delta",   "epsilon", "zeta", "eta",     "theta",
                         "iota",  "kappa", "lambda", "mu",      "nu",      "xi",   "omicron", "pi",
                         "rho",   "sigma", "tau",    "upsilon", "phi",     "chi",  "psi",     "omega"};
  for (size_t i = 0; i < small.size(); ++i) {
    AnsiString name = names[i];
    EXPECT_EQ(GreekToNames(WideString(1, small[i])), "." + name + ".");
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    // Greek capitals lie 0x20 below their small letters, as alpha does with U+03B1 and U+0391.
    EXPECT_EQ(GreekToNames(WideString(1, static_cast<char16_t>(small[i] - 0x20))), "." + name + ".");
  }
}

}  // namespace
