/*
 * Converts program file names to UTF-8 for the system and back.
 */
#include "platform/rtl/osfilename.h"

#include "platform/rtl/ansi.h"

std::string OsFileName(const AnsiString& name) {
  return AnsiToUtf8(name);
}

AnsiString FromOsFileName(const std::string& name) {
  return Utf8ToAnsi(name);
}
