#pragma once
// The independent tools of the benchmarks run as Python scripts under Debian's interpreter.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/files.h"
#include "platform/rtl/process.h"

// Runs a Python script of the benchmarks with Debian's interpreter; its standard output.
inline std::string RunBenchPython(const std::vector<AnsiString>& args) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = args;
  options.CaptureOutput = true;
  return RunProcess(options).Output;
}

// Runs the text of a script that times its own work and prints figures (seconds first); the
// figures, none when the script could not run (the tool missing).
inline std::vector<double> PythonScriptFigures(const std::string& Script) {
  const AnsiString path =
      IncludeTrailingPathDelimiter(TempFolder()) + "zarn-bench-" + std::to_string(getpid()) + ".py";
  {
    std::ofstream file(path);
    file << Script;
  }
  std::istringstream output(RunBenchPython({path}));
  std::remove(path.c_str());
  std::vector<double> figures;
  for (double value; output >> value;) figures.push_back(value);
  return figures;
}
