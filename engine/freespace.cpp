/*
 * Answers from a running estimate, and measures the disk again when that is missing, old or near
 * the limit.
 */
#include "engine/freespace.h"

#include "platform/rtl/files.h"

bool TFreeSpaceGauge::Above(const AnsiString& Folder, int64_t Limit) {
  const auto now = std::chrono::steady_clock::now();
  if (FMeasured >= 0 && now - FAt < Moment && FMeasured - FSpent > Limit + Margin) return true;
  FMeasured = DiskFree(Folder);
  FSpent = 0;
  FAt = now;
  return FMeasured > Limit;
}
