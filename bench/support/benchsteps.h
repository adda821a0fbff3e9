#pragma once
// Steps shared by the benchmarks that make their data with the bench tools and report medians.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/rtl/process.h"

// Runs a tool of the benchmarks (the generator, the bench database tool); a failure ends the run.
inline void RunBenchTool(const AnsiString& Program, const std::vector<AnsiString>& Arguments) {
  TProcessOptions options;
  options.Program = Program;
  options.Arguments = Arguments;
  if (RunProcess(options).ExitCode != 0) {
    std::fprintf(stderr, "%s failed\n", Program.c_str());
    std::abort();
  }
}

// The median of the rates of a benchmark's repetitions; 0 without any.
inline double Median(std::vector<double> Values) {
  if (Values.empty()) return 0;
  std::sort(Values.begin(), Values.end());
  return Values[Values.size() / 2];
}
