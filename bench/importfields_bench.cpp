// The SD field scan before an import: ReadSDFileFields over an SD file of at least 100,000 records
// made by bench/make_molfile_sdf.py (path in ZARN_MOLFILE_SDF, default /tmp/zarn-molfile-bench.sdf;
// made when missing). Prints megabytes per second, and the rate of RDKit's SD reader listing the
// data item names of the same file in the same run (python3, sanitizing off), with the ratio.
// Also the identifier scan of pasted text over a megabyte of mixed identifiers, in megabytes per
// second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/sdfstructures.h"
#include "platform/rtl/process.h"
#include "platform/rtl/stringlist.h"
#include "records/importfields.h"
#include "recordsets/idscan.h"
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

// A megabyte of lines as a chemist pastes them from a supplier's list: catalogue numbers, CAS
// numbers, InChIKeys (every one different), an InChI and SMILES words among ordinary words.
std::string MixedIdentifierText() {
  std::string text;
  uint32_t seed = 12345;
  auto letters = [&](int n) {
    std::string s;
    for (int k = 0; k < n; ++k) {
      seed = seed * 1664525u + 1013904223u;
      s += static_cast<char>('A' + (seed >> 8) % 26);
    }
    return s;
  };
  char line[512];
  for (int n = 0; text.size() < 1000000; ++n) {
    const std::string key = letters(14) + "-" + letters(8) + "SA-N";
    std::snprintf(line, sizeof line,
                  "Lot %d of BBL%06d and STL%06d, key %s, stock A%04d/%07d, ZERO/%06d; CAS 64-17-5 or "
                  "50-00-0, see NMR/%08d.\n",
                  n, n % 1000000, (n * 7) % 1000000, key.c_str(), n % 10000, n, n % 1000000, n);
    text += line;
    if (n % 20 == 0) text += "Ethanol InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3 drawn as CCO or OCC.\n";
  }
  return text;
}

void BM_ScanTextForIdentifiers(benchmark::State& state) {
  const AnsiString text = MixedIdentifierText();
  size_t found = 0;
  for (auto _ : state) {
    TStringList catalogueIDs, inchiKeys, items;
    ScanTextForIdentifiers(text, catalogueIDs, inchiKeys, items);
    found = static_cast<size_t>(items.Count()) + static_cast<size_t>(catalogueIDs.Count());
  }
  state.counters["items"] = static_cast<double>(found);
  state.counters["MB_per_s"] =
      benchmark::Counter(static_cast<double>(text.size()) / 1e6 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ScanTextForIdentifiers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSDFileFields)->Unit(benchmark::kMillisecond)->Iterations(3);
