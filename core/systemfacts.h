#pragma once
// Facts about the computer for the about box: the operating system, the processor, memory, the
// user and host, and the free space of a disk. Values that cannot be read stay empty or -1.

#include <cstdint>

#include "platform/rtl/types.h"

struct TSystemFacts {
  AnsiString OSName;     // the distribution's name ("Debian GNU/Linux 12 (bookworm)"), else the kernel's
  AnsiString OSVersion;  // the kernel release
  AnsiString CPU;        // the processor model, else the machine type
  int64_t TotalMemoryKB = -1;
  int64_t AvailableMemoryKB = -1;
  // Memory that can still be committed (available physical plus free swap) of all there is.
  int32_t AvailableMemoryPercent = -1;
  AnsiString UserName;
  AnsiString ComputerName;
  int64_t FreeDiskMB = -1;  // free space (10^6 bytes) of the disk holding the folder
};

TSystemFacts CollectSystemFacts(const AnsiString& folder);

// The login name of the user running the program; empty when it cannot be read.
AnsiString LoginUserName();
