#pragma once
// Where the structure open and save dialogs start: the folder and filter index of the last load
// and, apart, of the last save. Program-wide values of the main thread.

#include <cstdint>

#include "platform/rtl/types.h"

struct TStructureFileMemory {
  AnsiString LoadFolder;
  int32_t LoadFilterIndex = 1;
  AnsiString SaveFolder;
  int32_t SaveFilterIndex = 1;
};

TStructureFileMemory& StructureFileMemory();
