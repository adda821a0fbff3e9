// The SD field scan before an import: ReadSDFileFields over an SD file of at least 100,000 records
// made by bench/make_molfile_sdf.py (path in ZARN_MOLFILE_SDF, default /tmp/zarn-molfile-bench.sdf;
// made when missing). Prints megabytes per second, and the rate of RDKit's SD reader listing the
// data item names of the same file in the same run (python3, sanitizing off), with the ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/sdfstructures.h"
#include "platform/rtl/process.h"
#include "records/importfields.h"
#include "schema/dbcontent.h"

namespace {

double RDKitSeconds(const std::string& path) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {"-c",
                       "import sys\n"
                       "from rdkit import Chem, RDLogger\n"
                       "RDLogger.DisableLog('rdApp.*')\n"
                       "names = set()\n"
                       "for m in Chem.SDMolSupplier(sys.argv[1], sanitize=False, removeHs=False):\n"
                       "    if m is not None: names.update(m.GetPropNames())\n"
                       "print(len(names))\n",
                       path};
  options.CaptureOutput = true;
  const auto start = std::chrono::steady_clock::now();
  const TProcessResult r = RunProcess(options);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return r.ExitCode == 0 ? took.count() : 0;
}

void BM_ReadSDFileFields(benchmark::State& state) {
  const std::string path = BenchSdfPath();
  const double megabytes = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  int32_t records = 0;
  for (auto _ : state) {
    auto fields = ReadSDFileFields(path, records, false);
    benchmark::DoNotOptimize(fields.get());
  }
  if (records < 100000) state.SkipWithError("fewer than 100,000 records; run bench/make_molfile_sdf.py");
  const double total = megabytes * static_cast<double>(state.iterations());
  state.counters["records"] = records;
  state.counters["MB_per_s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
  const double rdkit = RDKitSeconds(path);
  state.counters["rdkit_MB_per_s"] = rdkit > 0 ? megabytes / rdkit : 0;
  // Our rate over RDKit's (the target is at least 10).
  state.counters["ratio_vs_rdkit"] =
      benchmark::Counter(rdkit > 0 ? total / (megabytes / rdkit) : 0, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ReadSDFileFields)->Unit(benchmark::kMillisecond)->Iterations(3);
