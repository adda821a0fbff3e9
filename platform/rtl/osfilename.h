#pragma once
// File names cross between the program's 8-bit text and the file system here.

#include <string>

#include "platform/rtl/types.h"

// The file-system (UTF-8) form of a program file name.
std::string OsFileName(const AnsiString& name);
// The program form of a name read from the file system.
AnsiString FromOsFileName(const std::string& name);
