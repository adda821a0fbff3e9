// Reading a workbook of 100,000 rows and 10 columns (made by bench/make_xlsx.py with openpyxl; path
// in ZARN_XLSX_BENCH, default /tmp/zarn-xlsx-bench.xlsx; made when missing) with the library, every
// cell's text taken. Prints rows per second beside openpyxl's read-only mode reading the same file
// in the same run, and the ratio (the target is at least 5).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/rtl/process.h"
#include "platform/spreadsheet/workbook.h"

namespace {

std::string XlsxPath() {
  const char* env = std::getenv("ZARN_XLSX_BENCH");
  return env && *env ? env : "/tmp/zarn-xlsx-bench.xlsx";
}

void EnsureFile(const std::string& path) {
  if (std::filesystem::exists(path)) return;
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {std::string(ZARN_BENCH_DIR) + "/make_xlsx.py", path};
  RunProcess(options);
}

// openpyxl's rows per second, measured inside Python.
double OpenpyxlRate(const std::string& path) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {std::string(ZARN_BENCH_DIR) + "/read_xlsx_openpyxl.py", path};
  options.CaptureOutput = true;
  const TProcessResult r = RunProcess(options);
  std::istringstream in(r.Output);
  double rows = 0, seconds = 0;
  in >> rows >> seconds;
  return r.ExitCode == 0 && seconds > 0 ? rows / seconds : 0;
}

void BM_ReadWorkbook(benchmark::State& state) {
  const std::string path = XlsxPath();
  EnsureFile(path);
  int64_t rows = 0;
  size_t textBytes = 0;
  for (auto _ : state) {
    const auto book = TWorkbook::Open(path);
    const TWorksheet& sheet = book->Sheet(1);
    rows = sheet.RowCount();
    for (int32_t r = sheet.FirstRow(); r < sheet.FirstRow() + rows; ++r)
      for (int32_t c = 1; c <= sheet.ColumnCount(); ++c) textBytes += sheet.CellText(r, c).size();
  }
  benchmark::DoNotOptimize(textBytes);
  if (rows < 100000) state.SkipWithError("fewer than 100,000 rows; run bench/make_xlsx.py");
  const double total = static_cast<double>(rows) * static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["rows_per_s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
  const double openpyxl = OpenpyxlRate(path);
  state.counters["openpyxl_rows_per_s"] = openpyxl;
  // Our rate over openpyxl's.
  state.counters["ratio_vs_openpyxl"] =
      benchmark::Counter(openpyxl > 0 ? total / openpyxl : 0, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ReadWorkbook)->Unit(benchmark::kMillisecond)->Iterations(2);
