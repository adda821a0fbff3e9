#pragma once
// Open Babel's time for converting a whole file, the comparison of the import and export benchmarks.

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/rtl/process.h"

// Seconds Open Babel takes to convert File into Format (obabel File Format -O Out), 0 when it
// failed; Out is deleted afterwards.
inline double OpenBabelSeconds(const std::string& File, const char* Format, const std::string& Out) {
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = {File, Format, "-O", Out};
  options.CaptureError = true;
  const auto start = std::chrono::steady_clock::now();
  const TProcessResult result = RunProcess(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::filesystem::remove(Out);
  return result.ExitCode == 0 ? seconds : 0;
}
