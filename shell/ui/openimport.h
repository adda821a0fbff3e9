#pragma once
// What File > Open and File > Import to a new DB share when they fill a new database from an
// import file: the spreadsheet filter entry and the duplicates option "append all" meanwhile.

#include <cstdint>

#include "core/programoptions.h"
#include "platform/rtl/types.h"

// "MS Excel (*.ext)|*.ext", and ";*.xlsx" when the spreadsheet extension is another.
inline AnsiString ExcelFileFilter() {
  const AnsiString& ext = ProgramOptions().ExcelExtension;
  return "MS Excel (*." + ext + ")|*." + ext + (ext == "xlsx" ? "" : ";*.xlsx");
}

class TAppendDuplicatesScope {
 public:
  TAppendDuplicatesScope() : FSaved(ProgramOptions().ImportDouplicated) {
    ProgramOptions().ImportDouplicated = 1;
  }
  ~TAppendDuplicatesScope() { ProgramOptions().ImportDouplicated = FSaved; }
  TAppendDuplicatesScope(const TAppendDuplicatesScope&) = delete;
  TAppendDuplicatesScope& operator=(const TAppendDuplicatesScope&) = delete;

 private:
  int32_t FSaved;
};
