#include "platform/rtl/osfilename.h"

std::string OsFileName(const AnsiString& name) { return name; }

AnsiString FromOsFileName(const std::string& name) { return name; }
