#pragma once
// TDateTime: days since 1899-12-30 as a double, the fraction being the time of day. For days
// before 1899-12-30 the fraction still counts forward from midnight (-1.25 is 1899-12-29
// 06:00). Texts follow FormatSettings (U.S. English by default), never the process locale.

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/rtl/sysutils.h"

inline constexpr int32_t DateDelta = 693594;  // days from 0001-01-01 to 1899-12-30
inline constexpr int32_t HoursPerDay = 24;
inline constexpr int32_t MinsPerDay = 24 * 60;
inline constexpr int32_t SecsPerDay = 24 * 60 * 60;
inline constexpr int32_t MSecsPerDay = SecsPerDay * 1000;

// Days of each month, [leap year][month - 1].
inline constexpr uint16_t MonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                              {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

bool IsLeapYear(uint16_t year);
uint16_t DaysInAMonth(uint16_t year, uint16_t month);  // 0 for a month outside 1..12
uint16_t DaysInMonth(TDateTime date);                  // days of the date's month

// Years 1..9999. EncodeDate raises EConvertError "Invalid argument to date encode".
bool TryEncodeDate(uint16_t year, uint16_t month, uint16_t day, TDateTime& date);
TDateTime EncodeDate(uint16_t year, uint16_t month, uint16_t day);
// All zero for dates before 0001-01-01.
void DecodeDate(TDateTime date, uint16_t& year, uint16_t& month, uint16_t& day);

// EncodeTime raises EConvertError "Invalid argument to time encode".
bool TryEncodeTime(uint16_t hour, uint16_t min, uint16_t sec, uint16_t msec, TDateTime& time);
TDateTime EncodeTime(uint16_t hour, uint16_t min, uint16_t sec, uint16_t msec);
// The time of day rounded to the nearest millisecond.
void DecodeTime(TDateTime time, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec);

// EncodeDateTime raises EConvertError "'<y/m/d h:n:s.z>' is not a valid date and time".
bool TryEncodeDateTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t min, uint16_t sec,
                       uint16_t msec, TDateTime& value);
TDateTime EncodeDateTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t min,
                         uint16_t sec, uint16_t msec);
void DecodeDateTime(TDateTime value, uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& hour,
                    uint16_t& min, uint16_t& sec, uint16_t& msec);

// The local date and time, to the millisecond; the clock that SetNowOverride set, when one is set.
TDateTime Now();
// Tests drive the clock: a set override replaces the system clock for Now, Date and Time; an empty
// function restores it.
void SetNowOverride(std::function<TDateTime()> clock);
TDateTime Date();
TDateTime Time();

int DayOfWeek(TDateTime date);  // 1 = Sunday … 7 = Saturday
// Same day `months` months later (or earlier), cut to the month's last day; time kept.
TDateTime IncMonth(TDateTime date, int months = 1);

// Format letters (either case): c d dd ddd dddd ddddd dddddd m mm mmm mmmm (minutes right
// after h) yy yyyy h hh n nn s ss z zzz t tt am/pm a/p ampm aaa aaaa / : 'text' "text".
// An empty format means "c".
AnsiString FormatDateTime(std::string_view format, TDateTime value);
AnsiString FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& settings);
AnsiString DateToStr(TDateTime date);       // ShortDateFormat
AnsiString TimeToStr(TDateTime time);       // LongTimeFormat
AnsiString DateTimeToStr(TDateTime value);  // "c"
AnsiString DateToStr(TDateTime date, const TFormatSettings& settings);
AnsiString TimeToStr(TDateTime time, const TFormatSettings& settings);
AnsiString DateTimeToStr(TDateTime value, const TFormatSettings& settings);

// Dates are numbers separated by DateSeparator in ShortDateFormat's order (month/day
// without a year means this year; a one- or two-digit year falls in the hundred years
// that end TwoDigitYearCenturyWindow years from now); times are h[:n[:s[.z]]] with an
// optional AM/PM before or after. Failures raise EConvertError "'<s>' is not a valid
// date", "… time" or "… date and time".
bool TryStrToDate(std::string_view s, TDateTime& value);
bool TryStrToTime(std::string_view s, TDateTime& value);
bool TryStrToDateTime(std::string_view s, TDateTime& value);
bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& settings);
bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& settings);
bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToDate(std::string_view s);
TDateTime StrToTime(std::string_view s);
TDateTime StrToDateTime(std::string_view s);
TDateTime StrToDate(std::string_view s, const TFormatSettings& settings);
TDateTime StrToTime(std::string_view s, const TFormatSettings& settings);
TDateTime StrToDateTime(std::string_view s, const TFormatSettings& settings);

// Waits the milliseconds on the runtime's clock: with a clock override set it returns at once,
// since the overriding clock moves by itself.
void PauseOnClock(std::uint32_t milliseconds);
