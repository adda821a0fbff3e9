#pragma once
// Where the tests of the record-set dialogs put the windows they grab: $ZARN_SCREENSHOT_DIR, else
// the temp folder.

#include <cstdlib>

#include "platform/rtl/files.h"

inline AnsiString DialogShotPath(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}
