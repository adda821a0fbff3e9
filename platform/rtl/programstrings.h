#pragma once
// The program's string table (library zarn_strings_program, generated from the subsystems'
// strings.txt files). The program's start-up and the test mains register it.

#include "platform/rtl/strtable.h"

const TStringTable& ProgramStringTable();
