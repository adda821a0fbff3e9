#pragma once
// The main() of the benchmarks that open windows: an offscreen application, the program's string
// table and the drawing services, then the benchmarks.

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>

#include "drawing/layerservices.h"
#include "platform/gui/application.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"

// Register adds what the benchmarks need beyond that, once the application exists.
template <class Register>
int RunWindowBenchmarks(int argc, char** argv, Register Registrations) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TApplication app(argc, argv);
  std::setlocale(LC_ALL, "C");
  RegisterModuleStringTable(&ProgramStringTable());
  RegisterDrawingLayerServices();
  Registrations();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
