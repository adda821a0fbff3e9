#pragma once
// The free space of a database's disk as its appends see it: measured, then lessened by the bytes
// appended since, and measured again after a moment or once that estimate comes near the limit asked
// about, so that a run of appends seldom asks the system.

#include <chrono>
#include <cstdint>

#include "platform/rtl/types.h"

class TFreeSpaceGauge {
 public:
  // An estimate this much above the limit is trusted, for as long as Moment after its measure.
  static constexpr int64_t Margin = int64_t{16} << 20;
  static constexpr std::chrono::milliseconds Moment{100};

  // Whether the disk of Folder has more than Limit bytes free.
  bool Above(const AnsiString& Folder, int64_t Limit);
  // Bytes were written to the disk.
  void Spend(int64_t Bytes) { FSpent += Bytes; }

 private:
  int64_t FMeasured = -1;
  int64_t FSpent = 0;  // since the measure
  std::chrono::steady_clock::time_point FAt;
};
