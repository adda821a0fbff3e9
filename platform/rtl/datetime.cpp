#include "platform/rtl/datetime.h"

#include <cmath>
#include <ctime>

#include "platform/rtl/ansi.h"
#include "platform/rtl/threads.h"

namespace {

// A TDateTime as whole days since 0001-01-01 (day 1) and milliseconds into the day.
struct TimeStamp {
  int64_t date;
  int32_t time;
};

TimeStamp ToTimeStamp(TDateTime value) {
  // Rounded to the millisecond, half to even; values beyond any calendar saturate.
  double ms = std::nearbyint(value * MSecsPerDay);
  if (!(ms < 1e18)) ms = std::isnan(ms) ? 0 : 1e18;
  if (ms < -1e18) ms = -1e18;
  const auto total = static_cast<int64_t>(ms);
  TimeStamp ts;
  ts.date = DateDelta + total / MSecsPerDay;
  ts.time = static_cast<int32_t>((total < 0 ? -total : total) % MSecsPerDay);
  return ts;
}

struct Ymd {
  uint16_t year = 0, month = 0, day = 0;
};

Ymd FromDays(int64_t t) {
  Ymd r;
  if (t <= 0 || t > 3652059) return r;  // outside 0001-01-01 .. 9999-12-31
  --t;
  constexpr int64_t D1 = 365, D4 = 1461, D100 = 36524, D400 = 146097;
  int64_t y = 1 + 400 * (t / D400);
  t %= D400;
  int64_t i = t / D100;
  t %= D100;
  if (i == 4) --i, t += D100;
  y += i * 100;
  y += 4 * (t / D4);
  t %= D4;
  i = t / D1;
  t %= D1;
  if (i == 4) --i, t += D1;
  y += i;
  r.year = static_cast<uint16_t>(y);
  const uint16_t* table = MonthDays[IsLeapYear(r.year)];
  int m = 0;
  while (t >= table[m]) t -= table[m++];
  r.month = static_cast<uint16_t>(m + 1);
  r.day = static_cast<uint16_t>(t + 1);
  return r;
}

[[noreturn]] void Fail(const char* what, std::string_view s) {
  throw EConvertError("'" + AnsiString(s) + "' is not a valid " + what);
}

}  // namespace

bool IsLeapYear(uint16_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

uint16_t DaysInAMonth(uint16_t year, uint16_t month) {
  return (month >= 1 && month <= 12) ? MonthDays[IsLeapYear(year)][month - 1] : 0;
}

uint16_t DaysInMonth(TDateTime date) {
  uint16_t y, m, d;
  DecodeDate(date, y, m, d);
  return DaysInAMonth(y, m);
}

bool TryEncodeDate(uint16_t year, uint16_t month, uint16_t day, TDateTime& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
    return false;
  const uint16_t* table = MonthDays[IsLeapYear(year)];
  int32_t days = day;
  for (int m = 0; m < month - 1; ++m) days += table[m];
  const int32_t y = year - 1;
  date = y * 365 + y / 4 - y / 100 + y / 400 + days - DateDelta;
  return true;
}

TDateTime EncodeDate(uint16_t year, uint16_t month, uint16_t day) {
  TDateTime d;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
  return d;
}

void DecodeDate(TDateTime date, uint16_t& year, uint16_t& month, uint16_t& day) {
  const Ymd r = FromDays(ToTimeStamp(date).date);
  year = r.year, month = r.month, day = r.day;
}

bool TryEncodeTime(uint16_t hour, uint16_t min, uint16_t sec, uint16_t msec, TDateTime& time) {
  if (hour >= 24 || min >= 60 || sec >= 60 || msec >= 1000) return false;
  time = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(uint16_t hour, uint16_t min, uint16_t sec, uint16_t msec) {
  TDateTime t;
  if (!TryEncodeTime(hour, min, sec, msec, t)) throw EConvertError("Invalid argument to time encode");
  return t;
}

void DecodeTime(TDateTime time, uint16_t& hour, uint16_t& min, uint16_t& sec, uint16_t& msec) {
  const int32_t ms = ToTimeStamp(time).time;
  hour = static_cast<uint16_t>(ms / 3600000);
  min = static_cast<uint16_t>(ms / 60000 % 60);
  sec = static_cast<uint16_t>(ms / 1000 % 60);
  msec = static_cast<uint16_t>(ms % 1000);
}

bool TryEncodeDateTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t min, uint16_t sec,
                       uint16_t msec, TDateTime& value) {
  TDateTime date, time;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, min, sec, msec, time)) return false;
  value = date >= 0 ? date + time : date - time;
  return true;
}

TDateTime EncodeDateTime(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t min,
                         uint16_t sec, uint16_t msec) {
  TDateTime v;
  if (!TryEncodeDateTime(year, month, day, hour, min, sec, msec, v)) {
    const TFormatSettings& fs = FormatSettings;
    Fail("date and time", IntToStr(year) + fs.DateSeparator + IntToStr(month) + fs.DateSeparator +
                              IntToStr(day) + " " + IntToStr(hour) + fs.TimeSeparator + IntToStr(min) +
                              fs.TimeSeparator + IntToStr(sec) + fs.DecimalSeparator + IntToStr(msec));
  }
  return v;
}

void DecodeDateTime(TDateTime value, uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& hour,
                    uint16_t& min, uint16_t& sec, uint16_t& msec) {
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, min, sec, msec);
}

namespace {
std::function<TDateTime()>& NowOverride() {
  static std::function<TDateTime()> clock;
  return clock;
}
}  // namespace

void SetNowOverride(std::function<TDateTime()> clock) {
  NowOverride() = std::move(clock);
}

TDateTime Now() {
  if (NowOverride()) return NowOverride()();
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // Records being read ask for the time many times a millisecond: the local time of a second and
  // the value of a millisecond are kept for the calls that follow.
  thread_local time_t cachedSecond = -1;
  thread_local tm local{};
  thread_local long cachedMillisecond = -1;
  thread_local TDateTime cachedValue = 0;
  const long millisecond = ts.tv_nsec / 1000000;
  if (ts.tv_sec == cachedSecond && millisecond == cachedMillisecond) return cachedValue;
  if (ts.tv_sec != cachedSecond) {
    localtime_r(&ts.tv_sec, &local);
    cachedSecond = ts.tv_sec;
  }
  TDateTime v = 0;
  TryEncodeDateTime(static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                    static_cast<uint16_t>(local.tm_mday), static_cast<uint16_t>(local.tm_hour),
                    static_cast<uint16_t>(local.tm_min),
                    static_cast<uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec),
                    static_cast<uint16_t>(millisecond), v);
  cachedMillisecond = millisecond;
  cachedValue = v;
  return v;
}

TDateTime Date() {
  return std::trunc(Now());
}
TDateTime Time() {
  const TDateTime now = Now();
  return now - std::trunc(now);
}

int DayOfWeek(TDateTime date) {
  const int64_t d = ToTimeStamp(date).date;
  return static_cast<int>(((d % 7) + 7) % 7) + 1;
}

TDateTime IncMonth(TDateTime date, int months) {
  uint16_t y, m, d;
  DecodeDate(date, y, m, d);
  const int sign = months >= 0 ? 1 : -1;
  int year = y + months / 12;
  int month = m + months % 12;
  if (month < 1 || month > 12) {
    year += sign;
    month -= 12 * sign;
  }
  int day = d;
  const int last = DaysInAMonth(static_cast<uint16_t>(year), static_cast<uint16_t>(month));
  if (day > last) day = last;
  TDateTime result =
      EncodeDate(static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day));
  const double time = std::fabs(date - std::trunc(date));
  return result >= 0 ? result + time : result - time;
}

// ---- date and time to text ----

namespace {

class DateTimeWriter {
 public:
  DateTimeWriter(TDateTime value, const TFormatSettings& fs) : value_(value), fs_(fs) {}

  // Nested formats (c, ddddd, t…) expand at most one level deep.
  void Append(std::string_view f) {
    if (level_ >= 2) return;
    ++level_;
    char lastToken = ' ';
    bool use12Hour = false;
    size_t i = 0;
    while (i < f.size()) {
      const char starter = f[i++];
      char token = starter;
      if (token >= 'a' && token <= 'z') token = static_cast<char>(token - 32);
      if (token >= 'A' && token <= 'Z') {
        if (token == 'M' && lastToken == 'H') token = 'N';
        lastToken = token;
      }
      auto count = [&] {
        int n = 1;
        while (i < f.size() && f[i] == starter) ++i, ++n;
        return n;
      };
      switch (token) {
        case 'Y': {
          const int n = count();
          Decode();
          if (n <= 2)
            Number(ymd_.year % 100, 2);
          else
            Number(ymd_.year, 4);
          break;
        }
        case 'M': {
          const int n = count();
          Decode();
          if (n <= 2)
            Number(ymd_.month, n);
          else if (ymd_.month >= 1)
            out_ += n == 3 ? fs_.ShortMonthNames[ymd_.month - 1] : fs_.LongMonthNames[ymd_.month - 1];
          break;
        }
        case 'D': {
          const int n = count();
          if (n <= 2) {
            Decode();
            Number(ymd_.day, n);
          } else if (n == 3) {
            out_ += fs_.ShortDayNames[DayOfWeek(value_) - 1];
          } else if (n == 4) {
            out_ += fs_.LongDayNames[DayOfWeek(value_) - 1];
          } else {
            Append(n == 5 ? fs_.ShortDateFormat : fs_.LongDateFormat);
          }
          break;
        }
        case 'H': {
          int n = count();
          DecodeT();
          // A 12-hour clock when an am/pm marker follows before the next hour.
          bool quoted = false;
          for (size_t p = i; p < f.size(); ++p) {
            const char c = f[p];
            if ((c == 'A' || c == 'a') && !quoted) {
              if (StartsText(f, p, "AM/PM") || StartsText(f, p, "A/P") || StartsText(f, p, "AMPM"))
                use12Hour = true;
              break;
            }
            if (c == 'H' || c == 'h') break;
            if (c == '\'' || c == '"') quoted = !quoted;
          }
          int h = hour_;
          if (use12Hour) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
          Number(h, n > 2 ? 2 : n);
          break;
        }
        case 'N':
        case 'S': {
          const int n = count();
          DecodeT();
          Number(token == 'N' ? min_ : sec_, n > 2 ? 2 : n);
          break;
        }
        case 'Z': {
          const int n = count();
          DecodeT();
          Number(msec_, n > 3 ? 3 : n);
          break;
        }
        case 'T': {
          const int n = count();
          Append(n == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat);
          break;
        }
        case 'A': {
          DecodeT();
          const size_t p = i - 1;
          if (StartsText(f, p, "AM/PM")) {
            out_.append(f.substr(p + (hour_ >= 12 ? 3 : 0), 2));
            i = p + 5;
            use12Hour = true;
          } else if (StartsText(f, p, "A/P")) {
            out_ += f[p + (hour_ >= 12 ? 2 : 0)];
            i = p + 3;
            use12Hour = true;
          } else if (StartsText(f, p, "AMPM")) {
            out_ += hour_ < 12 ? fs_.TimeAMString : fs_.TimePMString;
            i = p + 4;
            use12Hour = true;
          } else if (StartsText(f, p, "AAAA")) {
            out_ += fs_.LongDayNames[DayOfWeek(value_) - 1];
            i = p + 4;
          } else if (StartsText(f, p, "AAA")) {
            out_ += fs_.ShortDayNames[DayOfWeek(value_) - 1];
            i = p + 3;
          } else {
            out_ += starter;
          }
          break;
        }
        case 'C': {
          count();
          Append(fs_.ShortDateFormat);
          DecodeT();
          if (hour_ != 0 || min_ != 0 || sec_ != 0) {
            out_ += ' ';
            Append(fs_.LongTimeFormat);
          }
          break;
        }
        case '/':
          if (fs_.DateSeparator) out_ += fs_.DateSeparator;
          break;
        case ':':
          if (fs_.TimeSeparator) out_ += fs_.TimeSeparator;
          break;
        case '\'':
        case '"': {
          const size_t close = f.find(starter, i);
          const size_t end = close == std::string_view::npos ? f.size() : close;
          out_.append(f.substr(i, end - i));
          i = end < f.size() ? end + 1 : end;
          break;
        }
        default:
          out_ += starter;
      }
    }
    --level_;
  }

  AnsiString Result() { return std::move(out_); }

 private:
  static bool StartsText(std::string_view f, size_t p, std::string_view what) {
    return f.size() - p >= what.size() && SameText(f.substr(p, what.size()), what);
  }
  void Number(int value, int digits) {
    const AnsiString s = IntToStr(value);
    for (int k = static_cast<int>(s.size()); k < digits; ++k) out_ += '0';
    out_ += s;
  }
  void Decode() {
    if (!dateDecoded_) DecodeDate(value_, ymd_.year, ymd_.month, ymd_.day);
    dateDecoded_ = true;
  }
  void DecodeT() {
    if (!timeDecoded_) DecodeTime(value_, hour_, min_, sec_, msec_);
    timeDecoded_ = true;
  }

  TDateTime value_;
  const TFormatSettings& fs_;
  AnsiString out_;
  int level_ = 0;
  bool dateDecoded_ = false, timeDecoded_ = false;
  Ymd ymd_;
  uint16_t hour_ = 0, min_ = 0, sec_ = 0, msec_ = 0;
};

}  // namespace

AnsiString FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& settings) {
  DateTimeWriter w(value, settings);
  w.Append(format.empty() ? std::string_view("C") : format);
  return w.Result();
}

AnsiString FormatDateTime(std::string_view format, TDateTime value) {
  return FormatDateTime(format, value, FormatSettings);
}

AnsiString DateToStr(TDateTime date, const TFormatSettings& s) {
  return FormatDateTime(s.ShortDateFormat, date, s);
}
AnsiString TimeToStr(TDateTime time, const TFormatSettings& s) {
  return FormatDateTime(s.LongTimeFormat, time, s);
}
AnsiString DateTimeToStr(TDateTime value, const TFormatSettings& s) {
  return FormatDateTime("", value, s);
}
AnsiString DateToStr(TDateTime date) {
  return DateToStr(date, FormatSettings);
}
AnsiString TimeToStr(TDateTime time) {
  return TimeToStr(time, FormatSettings);
}
AnsiString DateTimeToStr(TDateTime value) {
  return DateTimeToStr(value, FormatSettings);
}

// ---- text to date and time ----

namespace {

class DateTimeScanner {
 public:
  DateTimeScanner(std::string_view s, const TFormatSettings& fs) : s_(s), fs_(fs) {}

  bool AtEnd() const { return pos_ >= s_.size(); }
  size_t Position() const { return pos_; }
  void Rewind() { pos_ = 0; }

  bool ScanDate(TDateTime& date) {
    uint16_t n1, n2, n3;
    int l1, l2, l3;
    if (!(Number(n1, l1) && Char(fs_.DateSeparator) && Number(n2, l2))) return false;
    const char order = DateOrder();
    uint16_t y, m, d;
    if (Char(fs_.DateSeparator)) {
      if (!Number(n3, l3)) return false;
      int yearLen;
      switch (order) {
        case 'Y':
          y = n1, yearLen = l1, m = n2, d = n3;
          break;
        case 'D':
          y = n3, yearLen = l3, m = n2, d = n1;
          break;
        default:
          y = n3, yearLen = l3, m = n1, d = n2;
          break;
      }
      if (yearLen <= 2) {
        const int window = fs_.TwoDigitYearCenturyWindow;
        const int base = CurrentYear() - window;
        int full = y + base / 100 * 100;
        if (window > 0 && full < base) full += 100;
        y = static_cast<uint16_t>(full);
      }
    } else {
      y = static_cast<uint16_t>(CurrentYear());
      if (order == 'D')
        d = n1, m = n2;
      else
        m = n1, d = n2;
    }
    Blanks();
    return TryEncodeDate(y, m, d, date);
  }

  bool ScanTime(TDateTime& time) {
    int baseHour = AmPm();
    if (baseHour >= 0) Blanks();
    uint16_t hour, min = 0, sec = 0, msec = 0;
    int len;
    if (!Number(hour, len)) return false;
    if (Char(fs_.TimeSeparator)) {
      if (!Number(min, len)) return false;
      if (Char(fs_.TimeSeparator)) {
        if (!Number(sec, len)) return false;
        if (Char(fs_.DecimalSeparator) && !Number(msec, len)) return false;
      }
    }
    if (baseHour < 0) baseHour = AmPm();
    if (baseHour >= 0) {
      if (hour == 0 || hour > 12) return false;
      if (hour == 12) hour = 0;
      hour = static_cast<uint16_t>(hour + baseHour);
    }
    Blanks();
    return TryEncodeTime(hour, min, sec, msec, time);
  }

 private:
  void Blanks() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }
  // Up to four digits (values below 10000).
  bool Number(uint16_t& value, int& length) {
    Blanks();
    size_t i = pos_;
    int n = 0;
    while (i < s_.size() && s_[i] >= '0' && s_[i] <= '9' && n < 1000) n = n * 10 + (s_[i++] - '0');
    if (i == pos_) return false;
    length = static_cast<int>(i - pos_);
    pos_ = i;
    value = static_cast<uint16_t>(n);
    return true;
  }
  bool Char(char c) {
    Blanks();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool Text(std::string_view symbol) {
    if (symbol.empty()) return false;
    Blanks();
    if (AnsiCompareText(symbol, s_.substr(pos_, symbol.size())) != 0) return false;
    pos_ += symbol.size();
    return true;
  }
  // 0 for AM, 12 for PM, -1 for neither.
  int AmPm() {
    if (Text(fs_.TimeAMString) || Text("AM")) return 0;
    if (Text(fs_.TimePMString) || Text("PM")) return 12;
    return -1;
  }
  // 'Y', 'M' or 'D': the first of these letters in ShortDateFormat.
  char DateOrder() const {
    for (char c : fs_.ShortDateFormat) {
      const char u = static_cast<char>(c & 0xDF);
      if (u == 'E' || u == 'Y') return 'Y';
      if (u == 'M' || u == 'D') return u;
    }
    return 'M';
  }
  static int CurrentYear() {
    uint16_t y, m, d;
    DecodeDate(Now(), y, m, d);
    return y;
  }

  std::string_view s_;
  const TFormatSettings& fs_;
  size_t pos_ = 0;
};

}  // namespace

bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& settings) {
  DateTimeScanner sc(s, settings);
  TDateTime d;
  if (!sc.ScanDate(d) || !sc.AtEnd()) return false;
  value = d;
  return true;
}

bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& settings) {
  DateTimeScanner sc(s, settings);
  TDateTime t;
  if (!sc.ScanTime(t) || !sc.AtEnd()) return false;
  value = t;
  return true;
}

bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& settings) {
  DateTimeScanner sc(s, settings);
  TDateTime date, time = 0;
  if (sc.ScanDate(date) && (sc.AtEnd() || (sc.ScanTime(time) && sc.AtEnd()))) {
    value = date >= 0 ? date + time : date - time;
    return true;
  }
  return TryStrToTime(s, value, settings);
}

bool TryStrToDate(std::string_view s, TDateTime& value) {
  return TryStrToDate(s, value, FormatSettings);
}
bool TryStrToTime(std::string_view s, TDateTime& value) {
  return TryStrToTime(s, value, FormatSettings);
}
bool TryStrToDateTime(std::string_view s, TDateTime& value) {
  return TryStrToDateTime(s, value, FormatSettings);
}

TDateTime StrToDate(std::string_view s, const TFormatSettings& settings) {
  TDateTime v;
  if (!TryStrToDate(s, v, settings)) Fail("date", s);
  return v;
}

TDateTime StrToTime(std::string_view s, const TFormatSettings& settings) {
  TDateTime v;
  if (!TryStrToTime(s, v, settings)) Fail("time", s);
  return v;
}

TDateTime StrToDateTime(std::string_view s, const TFormatSettings& settings) {
  TDateTime v;
  if (!TryStrToDateTime(s, v, settings)) Fail("date and time", s);
  return v;
}

TDateTime StrToDate(std::string_view s) {
  return StrToDate(s, FormatSettings);
}
TDateTime StrToTime(std::string_view s) {
  return StrToTime(s, FormatSettings);
}
TDateTime StrToDateTime(std::string_view s) {
  return StrToDateTime(s, FormatSettings);
}

void PauseOnClock(std::uint32_t milliseconds) {
  if (!NowOverride()) Sleep(milliseconds);
}
