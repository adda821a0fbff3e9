// The texts of default, minimum and maximum values.
#include <gtest/gtest.h>

#include <clocale>

#include "core/undef.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"

namespace {

// Runs short texts through the ParseDefault functions and checks both the returned flag and the
// value left in the output argument. A rejected text must still set the output: numbers and dates
// to the undefined value, booleans to false. The table of real numbers runs twice, once under the
// settings the process has and once in a fixture that turns the process to a decimal comma. Dates
// are checked as month, day and year, and also as the word for the present moment.
struct TRealCase {
  const char* Text;
  bool Valid;
  float Value;
};

const TRealCase kReals[] = {
    {"  2.5e3 kg", true, 2500.0f}, {"1.5 mg", true, 1.5f},     {"-0.25", true, -0.25f},
    {"", false, UndefReal},        {"   ", false, UndefReal},  {"2,5", false, UndefReal},
    {"abc", false, UndefReal},     {"1e39", false, UndefReal},  // beyond a single
};

// Numbers read with the period whatever the C locale or the program's number settings say.
class DecimalCommaEverywhere : public testing::Test {
 protected:
  // setlocale returns null for a locale the machine lacks, so the loop stops at the first one it
  // accepts. With none installed the test still runs, and then just FormatSettings carries the
  // comma.
  void SetUp() override {
    FormatSettings.DecimalSeparator = ',';
    FormatSettings.ThousandSeparator = '.';
    for (const char* name : {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8"})
      if (std::setlocale(LC_ALL, name)) break;
  }
  // Both settings belong to the whole process, so a later test would inherit the comma without
  // this reset.
  void TearDown() override {
    FormatSettings = TFormatSettings();
    std::setlocale(LC_ALL, "C");
  }
};

TEST(ParseDefaultReal, ReadsTheNumberBeforeTheFirstBlank) {
  for (const TRealCase& c : kReals) {
    float value = 0;
    EXPECT_EQ(ParseDefaultReal(c.Text, value), c.Valid) << c.Text;
    // Exact comparison works because 2500, 1.5 and 0.25 have exact binary forms. It also requires
    // that UndefReal is not a NaN, which equals nothing.
    EXPECT_EQ(value, c.Value) << c.Text;
  }
}

TEST_F(DecimalCommaEverywhere, ParseDefaultRealStillReadsThePeriod) {
  for (const TRealCase& c : kReals) {
    float value = 0;
    EXPECT_EQ(ParseDefaultReal(c.Text, value), c.Valid) << c.Text;
    EXPECT_EQ(value, c.Value) << c.Text;
  }
}

TEST(ParseDefaultInteger, ReadsTheNumberBeforeTheFirstBlank) {
  // "1.5" is rejected whole rather than read as 1, and 99999999999 exceeds the int32_t maximum of
  // 2147483647.
  const struct {
    const char* Text;
    bool Valid;
    int32_t Value;
  } cases[] = {{" 42 items", true, 42},
               {"-7", true, -7},
               {"", false, UndefInteger},
               {"1.5", false, UndefInteger},
               {"99999999999", false, UndefInteger}};
  for (const auto& c : cases) {
    int32_t value = 0;
    EXPECT_EQ(ParseDefaultInteger(c.Text, value), c.Valid) << c.Text;
    EXPECT_EQ(value, c.Value) << c.Text;
  }
}

TEST(ParseDefaultBoolean, TakesAnyLeadingPartOfTrueOrFalse) {
  const struct {
    const char* Text;
    bool Valid;
    bool Value;
  } cases[] = {{"fa", true, false},    {"t", true, true},     {" Tr ", true, true}, {"TRUE", true, true},
               {"False", true, false}, {"yes", false, false}, {"", false, false},   {"truer", false, false}};
  for (const auto& c : cases) {
    // Starting from the opposite of the expected value proves that the parser writes it: "yes"
    // starts at true and must come back false.
    bool value = !c.Value;
    EXPECT_EQ(ParseDefaultBoolean(c.Text, value), c.Valid) << c.Text;
    EXPECT_EQ(value, c.Value) << c.Text;
  }
}

TEST(ParseDefaultDate, ReadsMonthDayYear) {
  // Two-digit years count from 1900, so 99 gives 1999 and 20 gives 1920. February 29 passes in
  // 2000 and fails in 1999, which was no leap year.
  const struct {
    const char* Text;
    bool Valid;
    int Year, Month, Day;
  } cases[] = {
      {"12/31/99", true, 1999, 12, 31},
      {"1/1/20", true, 1920, 1, 1},
      {" 2 / 29 / 2000 ", true, 2000, 2, 29},
      {"13/1/2000", false, 0, 0, 0},
      {"1/32/2000", false, 0, 0, 0},
      {"2/29/1999", false, 0, 0, 0},
      {"1/1", false, 0, 0, 0},
      {"a/1/2000", false, 0, 0, 0},
      {"$1/1/2000", false, 0, 0, 0},
      {"", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TDateTime value = 0;
    EXPECT_EQ(ParseDefaultDate(c.Text, value), c.Valid) << c.Text;
    if (c.Valid)
      EXPECT_EQ(value, EncodeDate(static_cast<uint16_t>(c.Year), static_cast<uint16_t>(c.Month),
                                  static_cast<uint16_t>(c.Day)))
          << c.Text;
    else
      EXPECT_EQ(value, static_cast<TDateTime>(UndefInteger)) << c.Text;
  }
}

TEST(ParseDefaultDate, AnyLeadingPartOfCurrentIsNow) {
  for (const char* text : {"c", "Cur", "current", " CURRENT "}) {
    // The clock is read before and after the call, so the parsed moment must lie between the two
    // readings.
    const TDateTime before = Now();
    TDateTime value = 0;
    EXPECT_TRUE(ParseDefaultDate(text, value)) << text;
    EXPECT_GE(value, before);
    EXPECT_LE(value, Now());
  }
  TDateTime value = 0;
  // "currently" contains the whole word but runs past it, so it is no leading part of "current".
  EXPECT_FALSE(ParseDefaultDate("currently", value));
}

}  // namespace
