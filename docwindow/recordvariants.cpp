// Record lists as automation byte arrays.
#include "docwindow/recordvariants.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

// An empty list passes; with 5 records, 1 and 5 pass, but a single 0 or 6 fails the whole list.
bool ArePhysicalNumbers(const std::vector<int32_t>& Numbers, int32_t NTotalPhysical) {
  return std::all_of(Numbers.begin(), Numbers.end(),
                     [NTotalPhysical](int32_t n) { return n >= 1 && n <= NTotalPhysical; });
}

// The number is not range-checked: "db" and 0 give "db [0]".
AnsiString EntryTitle(const AnsiString& DatabaseName, int32_t Record) {
  return DatabaseName + " [" + IntToStr(Record) + "]";
}
