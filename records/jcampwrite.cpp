// Writing two-column array values as JCAMP-DX infrared and mass spectrum files.

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "core/systemfacts.h"
#include "core/textutils.h"
#include "core/undef.h"
#include "core/versioninfo.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "records/jcampfiles.h"
#include "records/rowcells.h"
#include "records/singleentry.h"

namespace {

// Upper limit for a data line in the infrared table. An ordinate that would pass it moves to the
// next line.
constexpr size_t kMaxLine = 80;
constexpr size_t kMaxUserName = 255;

// Also checks that FRows exists, so CellValue can dereference it without a test of its own.
bool IsNumberArray(const TSingleEntry& Entry) {
  const int32_t type = Entry.FFieldType;
  return (type == ftv::Real || type == ftv::RealUnits || type == ftv::Integer) && Entry.FArraySize == 2 &&
         Entry.FRows;
}

// Cell of column c (0 or 1) of row r (1-based) as a single; the start of a range cell.
float CellValue(const TSingleEntry& Entry, uint32_t r, uint32_t c) {
  // A range cell takes two stored numbers, start and end, so column 1 begins at k = 2 for ranges
  // and at k = 1 otherwise.
  const uint32_t k = c * (Entry.FIsRange ? 2 : 1);
  // Integer rows hold int32_t cells. Reading them as float would reinterpret their bits, so they
  // are fetched as integers and then converted.
  if (Entry.FFieldType == ftv::Integer) return IntToRealUndef(RowCell<int32_t>(*Entry.FRows, r, k));
  return RowCell<float>(*Entry.FRows, r, k);
}

// Rejects NaN and infinities as well as the undefined marker, so FilledOrdinates replaces those
// too.
bool Defined(float y) {
  return y != UndefReal && std::isfinite(y);
}

AnsiString TwoDigits(int value) {
  return value < 10 ? "0" + IntToStr(value) : IntToStr(value);
}

AnsiString Fixed(double value, int decimals) {
  return FormatFloat(decimals == 3 ? "0.000" : "0.0000", value);
}

// Title, program, data type, owner, date and time.
void WriteHeader(TextFile& File, const char* Kind, const TJcampStamp& Stamp) {
  Writeln(File, AnsiString("##TITLE= ") + Kind);
  WriteWrappedText(File, "##JCAMP-DX= 5.00 $$Program " + Stamp.ProgramName + " version " + Stamp.Version);
  Writeln(File, AnsiString("##DATA TYPE= ") + Kind);
  // The name is cut before the search for "(C)", so a mark beyond the limit does not count.
  const AnsiString user = Stamp.UserName.substr(0, kMaxUserName);
  uint16_t year, month, day, hour, minute, second, msec;
  DecodeDate(Stamp.Moment, year, month, day);
  DecodeTime(Stamp.Moment, hour, minute, second, msec);
  WriteWrappedText(File, user.find("(C)") != AnsiString::npos
                             ? "##OWNER= " + user
                             : "##OWNER= Copyright(C) by " + user + " (" + IntToStr(year) + ")");
  const char sep = FormatSettings.TimeSeparator;
  Writeln(File, "##DATE= " + TwoDigits(year % 100) + sep + TwoDigits(month) + sep + TwoDigits(day));
  Writeln(File, "##TIME= " + TwoDigits(hour) + sep + TwoDigits(minute) + sep + TwoDigits(second));
}

// The ordinates to write: undefined ones take the ordinate of the nearest defined row (the earlier
// one on a tie); all zero when none is defined.
std::vector<float> FilledOrdinates(std::vector<float> Y) {
  const size_t n = Y.size();
  // The value n, which is no valid index, means that there is no defined row on that side.
  std::vector<size_t> before(n, n), after(n, n);
  for (size_t i = 0, last = n; i < n; ++i) {
    if (Defined(Y[i])) last = i;
    before[i] = last;
  }
  // Testing before decrementing lets the unsigned index reach 0 without wrapping round.
  for (size_t i = n, next = n; i-- > 0;) {
    if (Defined(Y[i])) next = i;
    after[i] = next;
  }
  // With u for undefined, {u, 4, u, 8, u} becomes {4, 4, 4, 8, 8}: the ends have one neighbour
  // each, and the middle one is a tie that goes to the earlier row. Filling in place is sound
  // because before and after point only at defined rows, which this loop leaves alone.
  for (size_t i = 0; i < n; ++i) {
    if (Defined(Y[i])) continue;
    if (before[i] == n && after[i] == n) {
      Y[i] = 0;
    } else if (after[i] == n || (before[i] != n && i - before[i] <= after[i] - i)) {
      Y[i] = Y[before[i]];
    } else {
      Y[i] = Y[after[i]];
    }
  }
  return Y;
}

}  // namespace

// The clock is read once, so the owner's year, the date and the time in a header all belong to the
// same moment.
TJcampStamp CurrentJcampStamp() {
  return {LoginUserName(), Now(), InternalName, FileVersion};
}

// Returns false before writing anything if the value is not a two-column number array. After that
// the result depends on the I/O state alone.
bool WriteJcampMassSpectrum(TextFile& File, TSingleEntry& Entry, const TJcampStamp& Stamp) {
  if (!IsNumberArray(Entry)) return false;
  // The rows written: both numbers defined and within the integer range.
  std::vector<std::pair<int32_t, int32_t>> rows;
  for (uint32_t r = 1; r <= Entry.NRow(); ++r) {
    const int32_t x = RealToIntUndef(CellValue(Entry, r, 0)), y = RealToIntUndef(CellValue(Entry, r, 1));
    if (x != UndefInteger && y != UndefInteger) rows.emplace_back(x, y);
  }
  WriteHeader(File, "MASS SPECTRUM", Stamp);
  WriteWrappedText(File, "##INSTRUMENTAL PARAMETERS= LOW RESOLUTION");
  const std::pair<int32_t, int32_t>* base = nullptr;
  // The strict comparison keeps the first of equal peaks: (50, 20), (77, 100), (105, 100) gives
  // 77. If no intensity is positive, base stays null and both peak lines are left out.
  for (const auto& row : rows)
    if (row.second > 0 && (base == nullptr || row.second > base->second)) base = &row;
  if (base != nullptr) {
    Writeln(File, "##.BASE PEAK= " + IntToStr(base->first));
    Writeln(File, "##.BASE PEAK INTENSITY= " + IntToStr(base->second));
  }
  Writeln(File, "##XUNITS= M/Z");
  Writeln(File, "##YUNITS= RELATIVE ABUNDANCE");
  // Counts the kept rows rather than Entry.NRow(), so that the number agrees with the pairs
  // written below.
  Writeln(File, "##NPOINTS= " + IntToStr(static_cast<int64_t>(rows.size())));
  Writeln(File, "##XYDATA= (XY..XY)");
  for (const auto& [x, y] : rows) Writeln(File, Padded(x, 10), Padded(y, 10));
  Writeln(File, "##END=");
  return IOResult() == 0;
}

// Takes packed arrays as well as number arrays. A number array is sorted in place, so the caller's
// value may come back with its rows reordered.
bool WriteJcampIRSpectrum(TextFile& File, TSingleEntry& Entry, const TJcampStamp& Stamp) {
  const bool packed = Entry.FFieldType == ftv::PackedArray && Entry.FRows;
  if (!packed && !IsNumberArray(Entry)) return false;
  WriteHeader(File, "INFRARED SPECTRUM", Stamp);
  Writeln(File, "##XUNITS= 1/CM");
  Writeln(File, "##YUNITS= ABSORBANCE");
  const uint32_t n = Entry.NRow();
  // Starts at zero, which is what packed points beyond levels.MaxIndex() keep.
  std::vector<float> y(n);
  float x1 = 0, xn = 0, maxY = 0, minY = 0;
  if (n > 0) {
    if (packed) {
      // FL holds the bit patterns of two floats here, as StringsToPacked stores them, not integer
      // values.
      const float lowest = std::bit_cast<float>(Entry.FL[0]), highest = std::bit_cast<float>(Entry.FL[1]);
      const auto& levels = static_cast<const TListar&>(*Entry.FRows);
      // Level 0 stands for lowest and 65500 for highest: between 0 and 2, level 32750 gives 1.0.
      for (uint32_t i = 1; i <= n && i <= levels.MaxIndex(); ++i)
        y[i - 1] = lowest + static_cast<float>(levels.GetData(i)) * (highest - lowest) / 65500.0f;
      x1 = Entry.FR[0];
      xn = Entry.FR[1];
      maxY = highest;
      minY = lowest;
    } else {
      // The end rows decide the direction, so a spectrum listed from 4000 down to 400 stays
      // descending.
      const bool ascending = CellValue(Entry, 1, 0) < CellValue(Entry, n, 0);
      Entry.SortArray(1, ascending, false);
      for (uint32_t r = 1; r <= n; ++r) y[r - 1] = CellValue(Entry, r, 1);
      // Must be read after the sort, which can bring other rows to the ends.
      x1 = CellValue(Entry, 1, 0);
      xn = CellValue(Entry, n, 0);
      // Lets the first defined ordinate set both extremes. Starting from 0 would give an
      // all-negative spectrum a false maximum.
      bool any = false;
      for (const float v : y)
        if (Defined(v)) {
          maxY = any ? std::max(maxY, v) : v;
          minY = any ? std::min(minY, v) : v;
          any = true;
        }
    }
    y = FilledOrdinates(std::move(y));
    Writeln(File, "##FIRSTX= " + Fixed(x1, 4));
    Writeln(File, "##LASTX= " + Fixed(xn, 4));
    Writeln(File, "##MAXX= " + Fixed(std::max(x1, xn), 4));
    Writeln(File, "##MINX= " + Fixed(std::min(x1, xn), 4));
    Writeln(File, "##MAXY= " + Fixed(maxY, 4));
    Writeln(File, "##MINY= " + Fixed(minY, 4));
  }
  // Ordinates scaled to integers of at most 32767; a spectrum of zeros keeps the factor 1.
  const double largest = std::max(std::fabs(static_cast<double>(maxY)), std::fabs(static_cast<double>(minY)));
  // With extremes 2 and -0.5, k is 16383.5, so 2 is written as 32767 and -0.5 as -8192.
  const double k = largest > 0 && std::isfinite(largest) ? 32767.0 / largest : 1.0;
  if (n > 0) {
    Writeln(File, "##XFACTOR= 1.0");
    // The reciprocal of k, because a reader multiplies the stored integers by this factor to get
    // the ordinates back.
    Write(File, "##YFACTOR= ", Padded(1.0 / k, 15));
    WriteLineEnd(File);
  }
  Writeln(File, "##NPOINTS= " + IntToStr(n));
  if (n > 0) Writeln(File, "##FIRSTY= " + Fixed(y[0], 4));
  Writeln(File, "##XYDATA= (X++(Y..Y))");
  AnsiString buffer = n > 0 ? Fixed(x1, 3) : AnsiString();
  for (uint32_t i = 1; i <= n; ++i) {
    const AnsiString ordinate = " " + IntToStr(static_cast<int64_t>(std::nearbyint(y[i - 1] * k)));
    buffer += ordinate;
    // The ordinate that overflowed is cut off the finished line and opens the next one, behind its
    // own abscissa.
    if (buffer.size() > kMaxLine) {
      Writeln(File, buffer.substr(0, buffer.size() - ordinate.size()));
      // The form (X++(Y..Y)) implies equal steps, so x is interpolated between the ends: from 4000
      // to 400 in 1801 points, i = 11 gives 3980.
      const double x = x1 + (static_cast<double>(xn) - x1) * (i - 1) / (n - 1);
      buffer = Fixed(x, 3) + ordinate;
    }
  }
  // Writes the last, partly filled line; the buffer is empty only when there are no points.
  if (!buffer.empty()) Writeln(File, buffer);
  Writeln(File, "##END=");
  return IOResult() == 0;
}
