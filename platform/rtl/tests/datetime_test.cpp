/*
 * Pins down a date type that is a plain number: whole days counted from 1899-12-30, with the time
 * of day as the fraction. The encoders and decoders are checked against each other first, and the
 * formatting, parsing and clock tests then build their expected values from the encoders. Two
 * small helpers turn thrown errors and out-parameters into values that can be compared. Apart from
 * the clock and the two-digit years, whose expectations are computed from the current date, the
 * tests use fixed values.
 */
#include "platform/rtl/datetime.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ctime>
#include <string>

namespace {

// Runs f and hands back the message of the EConvertError it throws. When nothing is thrown the
// marker text comes back, so a missing error fails the comparison with a readable value; an
// exception of another type passes through and fails the test.
template <typename F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "(no error)";
}

struct Ymd {
  uint16_t y, m, d;
  // Lets EXPECT_EQ compare a whole date at once.
  bool operator==(const Ymd&) const = default;
};

Ymd Decoded(TDateTime v) {
  Ymd r{};
  DecodeDate(v, r.y, r.m, r.d);
  return r;
}

// Fixes absolute day numbers in both directions. Day 0 is 1899-12-30, so 1900-01-01 is 2 and the
// day before day 0 is -1.
TEST(DateTime, DayNumbers) {
  struct Case {
    uint16_t y, m, d;
    double day;
  } cases[] = {
      {1899, 12, 30, 0},    {1899, 12, 29, -1}, {1900, 1, 1, 2},         {2000, 1, 1, 36526},
      {2000, 2, 29, 36585}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465}, {1970, 1, 1, 25569},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.day) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(Decoded(c.day), (Ymd{c.y, c.m, c.d})) << c.day;
  }
  EXPECT_EQ(Decoded(-693594), (Ymd{0, 0, 0}));  // before the first day
}

// Walks 800 years with a counter that grows by one per calendar day, so a gap, an overlap or a
// wrong month length shows at the first date it shifts. The start value comes from EncodeDate
// itself; the fixed numbers in DayNumbers anchor it.
TEST(DateTime, EveryDayOfEightCenturiesRoundTrips) {
  TDateTime expected = EncodeDate(1600, 1, 1);
  for (uint16_t y = 1600; y < 2400; ++y) {
    // Century years are leap only when divisible by 400: 1900 is not, 2000 is.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    ASSERT_EQ(IsLeapYear(y), leap) << y;
    for (uint16_t m = 1; m <= 12; ++m) {
      ASSERT_EQ(DaysInAMonth(y, m), MonthDays[leap][m - 1]);
      for (uint16_t d = 1; d <= DaysInAMonth(y, m); ++d) {
        ASSERT_EQ(EncodeDate(y, m, d), expected) << y << "-" << m << "-" << d;
        // The time fraction moves away from zero on both sides of day 0. Day -1 at 18:00 is -1.75,
        // not -0.25, so the fraction is subtracted for negative days; a decoder using floor would
        // land on day -2.
        ASSERT_EQ(Decoded(expected >= 0 ? expected + 0.75 : expected - 0.75), (Ymd{y, m, d}));
        expected += 1;
      }
    }
  }
}

TEST(DateTime, InvalidDatesAndTimesRaise) {
  const uint16_t bad[][3] = {{2001, 2, 29}, {1900, 2, 29}, {2000, 13, 1}, {2000, 0, 1},
                             {2000, 4, 31}, {2000, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
  for (const auto& b : bad) {
    // A value no failing call should touch: TryEncodeDate must leave its result alone when it
    // returns false, while EncodeDate raises for the same input.
    TDateTime v = 123;
    EXPECT_FALSE(TryEncodeDate(b[0], b[1], b[2], v));
    EXPECT_EQ(v, 123);
    EXPECT_EQ(ErrorOf([&] { EncodeDate(b[0], b[1], b[2]); }), "Invalid argument to date encode");
  }
  EXPECT_EQ(ErrorOf([] { EncodeTime(24, 0, 0, 0); }), "Invalid argument to time encode");
  EXPECT_EQ(ErrorOf([] { EncodeTime(0, 60, 0, 0); }), "Invalid argument to time encode");
  EXPECT_EQ(ErrorOf([] { EncodeTime(0, 0, 0, 1000); }), "Invalid argument to time encode");
  // The combined encoder raises its own message, with the fields written without padding.
  EXPECT_EQ(ErrorOf([] { EncodeDateTime(2001, 2, 29, 10, 0, 0, 0); }),
            "'2001/2/29 10:0:0.0' is not a valid date and time");
}

TEST(DateTime, TimesOfDay) {
  // A half and a quarter are exact in binary, so plain equality holds here.
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  uint16_t h, n, s, ms;
  DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, ms);
  EXPECT_EQ((std::array<uint16_t, 4>{h, n, s, ms}), (std::array<uint16_t, 4>{23, 59, 59, 999}));
  // Next to a day number of 36526 a double resolves steps of about 0.6 microseconds, so the
  // decoded time has to be rounded to the millisecond; cutting it off could turn 16 ms into 15.
  DecodeTime(36526 + EncodeTime(13, 14, 15, 16), h, n, s, ms);
  EXPECT_EQ((std::array<uint16_t, 4>{h, n, s, ms}), (std::array<uint16_t, 4>{13, 14, 15, 16}));
  // Within half a millisecond of midnight counts as the next day's midnight.
  DecodeTime(0.99999999999, h, n, s, ms);
  EXPECT_EQ((std::array<uint16_t, 4>{h, n, s, ms}), (std::array<uint16_t, 4>{0, 0, 0, 0}));
  // The rounding carries into the date as well: this value is under a microsecond short of
  // midnight, so it decodes as day 1 at 00:00 and both decoders agree.
  EXPECT_EQ(Decoded(0.99999999999), (Ymd{1899, 12, 31}));
  // Before day 0 the fraction still counts forward from midnight.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  // The whole part -1 gives the date, and the size of the fraction, 0.25, gives 06:00.
  EXPECT_EQ(Decoded(-1.25), (Ymd{1899, 12, 29}));
  DecodeTime(-1.25, h, n, s, ms);
  EXPECT_EQ(h, 6);
  uint16_t y, m, d;
  DecodeDateTime(EncodeDateTime(2024, 2, 29, 1, 2, 3, 4), y, m, d, h, n, s, ms);
  EXPECT_EQ((std::array<uint16_t, 7>{y, m, d, h, n, s, ms}),
            (std::array<uint16_t, 7>{2024, 2, 29, 1, 2, 3, 4}));
}

TEST(DateTime, WeekdaysAndMonthSteps) {
  EXPECT_EQ(DayOfWeek(EncodeDate(2000, 1, 1)), 7);  // Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 6, 2)), 1);  // Sunday
  EXPECT_EQ(DayOfWeek(0), 7);
  // Weekdays run from 1 for Sunday to 7 for Saturday. Day 0 is a Saturday, so day -1 must give 6;
  // a bare remainder of a negative number would leave that range.
  EXPECT_EQ(DayOfWeek(-1), 6);
  EXPECT_EQ(DaysInMonth(EncodeDate(2024, 2, 10) + 0.5), 29);

  struct Case {
    Ymd from;
    int months;
    Ymd to;
  } cases[] = {
      {{2000, 1, 31}, 1, {2000, 2, 29}},   {{2001, 1, 31}, 1, {2001, 2, 28}},
      {{2000, 3, 15}, -3, {1999, 12, 15}}, {{2000, 3, 15}, 12, {2001, 3, 15}},
      {{2000, 3, 15}, -13, {1999, 2, 15}}, {{2000, 12, 1}, 1, {2001, 1, 1}},
      {{2000, 5, 31}, 0, {2000, 5, 31}},
  };
  // The day is cut to the length of the target month: January 31 plus one month is February 29 in
  // 2000 and February 28 in 2001. Steps also cross year ends both ways, as -13 months from March
  // 2000 gives February 1999.
  for (const auto& c : cases)
    EXPECT_EQ(Decoded(IncMonth(EncodeDate(c.from.y, c.from.m, c.from.d), c.months)), c.to)
        << c.from.y << "-" << c.from.m << "-" << c.from.d << " + " << c.months;
  // Without a count IncMonth steps one month, and it keeps the time of day.
  EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2000, 1, 31) + 0.25) - EncodeDate(2000, 2, 29), 0.25);
}

TEST(DateTime, FormatLetters) {
  // Single-digit day, month, minute and second make padded and unpadded forms differ, and the
  // afternoon hour separates 14 from 2.
  const TDateTime t = EncodeDateTime(2009, 3, 7, 14, 5, 9, 45);
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {
      {"yyyy-mm-dd hh:nn:ss.zzz", "2009-03-07 14:05:09.045"},
      {"d/m/yy", "7/3/09"},
      {"ddd, mmm d", "Sat, Mar 7"},
      {"dddd MMMM", "Saturday March"},
      {"hh:mm", "14:05"},  // m right after h means minutes
      {"h:mm AMPM", "2:05 PM"},
      {"hh:mm am/pm", "02:05 pm"},
      {"h:mm A/P", "2:05 P"},
      {"h 'x' AM/PM", "2 x PM"},
      {"h \"a\"", "14 a"},  // a quoted 'a' does not make a 12-hour clock
      {"z|zzz|zzzz", "45|045|045"},
      {"c", "3/7/2009 2:05:09 PM"},
      {"", "3/7/2009 2:05:09 PM"},
      {"ddddd", "3/7/2009"},
      {"dddddd", "Saturday, March 7, 2009"},
      {"t|tt", "2:05 PM|2:05:09 PM"},
      {"aaa aaaa", "Sat Saturday"},
      {"'Date:' yyyy\"!\"", "Date: 2009!"},
      {"yyyy/mm/dd", "2009/03/07"},
      {"x", "x"},
  };
  // The number of repeated letters picks the form, such as 7, 07 or Sat. An AM/PM marker turns
  // hours before it into the 12-hour clock too, so "h 'x' AM/PM" gives "2 x PM".
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, t), c.text) << c.format;

  // A time of exactly midnight is left out of the combined text.
  EXPECT_EQ(DateTimeToStr(EncodeDate(2000, 1, 1)), "1/1/2000");
  EXPECT_EQ(DateToStr(t), "3/7/2009");
  EXPECT_EQ(TimeToStr(0.5), "12:00:00 PM");
  EXPECT_EQ(TimeToStr(0), "12:00:00 AM");

  TFormatSettings fs;
  // The slash and colon in a format stand for the separators set here, so "yyyy/mm/dd" comes out
  // as 2009-03-07.
  fs.DateSeparator = '-';
  fs.TimeSeparator = '.';
  fs.ShortDateFormat = "yyyy/mm/dd";
  fs.LongTimeFormat = "hh:nn:ss";
  EXPECT_EQ(DateTimeToStr(t, fs), "2009-03-07 14.05.09");
}

TEST(DateTime, TextToDatesAndTimes) {
  const TDateTime march7 = EncodeDate(2009, 3, 7);
  EXPECT_EQ(StrToDate("3/7/2009"), march7);
  EXPECT_EQ(StrToDate(" 3 / 7 / 2009 "), march7);
  // A two-digit year lies at most 50 years back and less than 50 ahead.
  uint16_t year, m, d;
  DecodeDate(Date(), year, m, d);
  // Expected years are computed from today so that the test does not age. With 2030 as the current
  // year, 20 reads as 2020, 70 as 2070, and 90 as 1990, since 2090 would lie 60 years ahead.
  EXPECT_EQ(StrToDate("3/7/" + IntToStr((year - 10) % 100)), EncodeDate(year - 10, 3, 7));
  EXPECT_EQ(StrToDate("3/7/" + IntToStr((year + 40) % 100)), EncodeDate(year + 40, 3, 7));
  EXPECT_EQ(StrToDate("3/7/" + IntToStr((year + 60) % 100)), EncodeDate(year - 40, 3, 7));
  EXPECT_EQ(StrToDate("3/7"), EncodeDate(year, 3, 7));
  for (const char* bad : {"2/30/2009", "3-7-2009", "3/7/2009x", "", "3/", "13/1/2009"})
    EXPECT_EQ(ErrorOf([&] { StrToDate(bad); }), "'" + std::string(bad) + "' is not a valid date");

  TFormatSettings dmy;
  // The order of the fields in the short date format decides how typed numbers are read, so the
  // same date is parsed day first here and year first below.
  dmy.ShortDateFormat = "dd.mm.yyyy";
  dmy.DateSeparator = '.';
  EXPECT_EQ(StrToDate("7.3.2009", dmy), march7);
  TFormatSettings ymd;
  ymd.ShortDateFormat = "yyyy-mm-dd";
  ymd.DateSeparator = '-';
  EXPECT_EQ(StrToDate("2009-03-07", ymd), march7);

  struct TimeCase {
    const char* text;
    TDateTime value;
  } times[] = {
      {"14:05", EncodeTime(14, 5, 0, 0)},
      {"14", EncodeTime(14, 0, 0, 0)},
      {"2:05 PM", EncodeTime(14, 5, 0, 0)},
      {"2:05:09.045 pm", EncodeTime(14, 5, 9, 45)},
      {"PM 2:05", EncodeTime(14, 5, 0, 0)},
      {"12:00 AM", 0},
      {"12:00 PM", 0.5},
  };
  for (const auto& c : times) EXPECT_EQ(StrToTime(c.text), c.value) << c.text;
  // With an AM or PM marker the hour must lie in 1 to 12, which rules out both "13:00 PM" and
  // "0:30 AM".
  for (const char* bad : {"25:00", "13:00 PM", "0:30 AM", "1:60", "1:", "noon"})
    EXPECT_EQ(ErrorOf([&] { StrToTime(bad); }), "'" + std::string(bad) + "' is not a valid time");

  EXPECT_EQ(StrToDateTime("3/7/2009 14:05:09"), march7 + EncodeTime(14, 5, 9, 0));
  EXPECT_EQ(StrToDateTime("3/7/2009"), march7);
  EXPECT_EQ(StrToDateTime("2:05 PM"), EncodeTime(14, 5, 0, 0));
  // Before day 0 the time is subtracted, so six in the morning is a quarter below the day number.
  EXPECT_EQ(StrToDateTime("1/1/1800 6:00"), EncodeDate(1800, 1, 1) - 0.25);
  EXPECT_EQ(ErrorOf([] { StrToDateTime("3/7/2009 14:05 junk"); }),
            "'3/7/2009 14:05 junk' is not a valid date and time");
  // What a date and time is written as reads back.
  const TDateTime t = EncodeDateTime(2024, 12, 31, 23, 59, 58, 0);
  // The milliseconds of t are zero because the default text stops at seconds and could not carry
  // them back.
  EXPECT_EQ(StrToDateTime(DateTimeToStr(t)), t);
}

TEST(DateTime, NowIsTheLocalClock) {
  const std::time_t before = std::time(nullptr);
  const TDateTime now = Now();
  const std::time_t after = std::time(nullptr);
  std::tm b{}, a{};
  localtime_r(&before, &b);
  localtime_r(&after, &a);
  // Builds the value from whole seconds; tm counts years from 1900 and months from 0.
  auto toDateTime = [](const std::tm& x) {
    return EncodeDateTime(static_cast<uint16_t>(x.tm_year + 1900), static_cast<uint16_t>(x.tm_mon + 1),
                          static_cast<uint16_t>(x.tm_mday), static_cast<uint16_t>(x.tm_hour),
                          static_cast<uint16_t>(x.tm_min), static_cast<uint16_t>(x.tm_sec), 0);
  };
  // time() may read a coarser clock than Now(), so allow a second of slack on each side.
  EXPECT_GE(now, toDateTime(b) - 1.0 / SecsPerDay);
  // Two seconds here: one because the clock reading was cut to a whole second, one as slack.
  EXPECT_LT(now, toDateTime(a) + 2.0 / SecsPerDay);
  const TDateTime today = Date();
  EXPECT_TRUE(today == std::floor(now) || today == std::floor(now) + 1);  // midnight may pass
  EXPECT_GE(Time(), 0);
  EXPECT_LT(Time(), 1);
}

}  // namespace
