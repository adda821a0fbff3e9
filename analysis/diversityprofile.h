#pragma once
// Diversity profiles (".dcr"): the curve of a diversity sorting kept in a file, so that runs can be
// compared. Little-endian: an Int32 count n, then n single-precision values, point 1 first; point i
// has X = i, which is not stored.

#include <vector>

#include "platform/rtl/types.h"

enum class TProfileResult {
  Ok,
  CannotOpen,    // the file cannot be opened
  CannotRead,    // the count is negative, or the file holds fewer values than it announces
  CannotCreate,  // no new file can be made beside the old one, or it cannot take its place
  DiskFull,      // fewer bytes than needed reached the disk
};

// Values is changed only when the whole profile was read. The count is checked against the file's
// size before anything is reserved for the values.
TProfileResult ReadDiversityProfile(const AnsiString& FileName, std::vector<float>& Values);
// A new file is written beside FileName and renamed over it: a failed save keeps the older profile.
TProfileResult WriteDiversityProfile(const AnsiString& FileName, const std::vector<float>& Values);
