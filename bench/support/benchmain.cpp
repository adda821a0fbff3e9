// The main() of the benchmarks: the program's string table holds the element table and the
// messages, so it is registered before any benchmark runs, as the program does at start.
#include <benchmark/benchmark.h>

#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"

int main(int argc, char** argv) {
  RegisterModuleStringTable(&ProgramStringTable());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
