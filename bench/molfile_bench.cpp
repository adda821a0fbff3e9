// Reading and writing SD files: an SD file of at least 100,000 records made by
// bench/make_molfile_sdf.py (path in ZARN_MOLFILE_SDF, default /tmp/zarn-molfile-bench.sdf; made when
// missing) is read into molecules with SDFLoad and written back with SDFSave. Prints records per
// second for each direction and the time Open Babel takes to read the same file
// (obabel FILE -osmi -O /dev/null) in the same run, with the ratio of the reading rates.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/sdfstructures.h"
#include "formats/sdfread.h"
#include "formats/sdfwrite.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/process.h"

namespace {

std::vector<std::unique_ptr<TSimpleMolecule>>& Molecules() {
  static std::vector<std::unique_ptr<TSimpleMolecule>> molecules;
  return molecules;
}

// Reads every record; the data items and "$$$$" are skipped as the SD import does.
size_t ReadAll(const std::string& path, std::vector<std::unique_ptr<TSimpleMolecule>>& out) {
  out.clear();
  TextFile f;
  AssignFile(f, path);
  SetTextBuf(f, 65536);
  Reset(f);
  AnsiString name, comment, line;
  while (!Eof(f)) {
    auto mol = std::make_unique<TSimpleMolecule>();
    SDFLoad(*mol, f, name, comment, nullptr, false, nullptr, false);
    out.push_back(std::move(mol));
    while (!Eof(f)) {
      Readln(f, line);
      if (line.compare(0, 4, "$$$$") == 0) break;
    }
  }
  CloseFile(f);
  return out.size();
}

double OpenBabelSeconds(const std::string& path) {
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = {path, "-osmi", "-O", "/dev/null"};
  options.CaptureError = true;
  const auto start = std::chrono::steady_clock::now();
  const TProcessResult r = RunProcess(options);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return r.ExitCode == 0 ? took.count() : 0;
}

void BM_SDFLoad(benchmark::State& state) {
  const std::string path = BenchSdfPath();
  size_t records = 0;
  for (auto _ : state) records = ReadAll(path, Molecules());
  if (records < 100000) state.SkipWithError("fewer than 100,000 records; run bench/make_molfile_sdf.py");
  const double total = static_cast<double>(records) * static_cast<double>(state.iterations());
  state.counters["records"] = static_cast<double>(records);
  state.counters["records_per_s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
  const double babel = OpenBabelSeconds(path);
  state.counters["obabel_s"] = babel;
  state.counters["obabel_records_per_s"] = babel > 0 ? static_cast<double>(records) / babel : 0;
  // Our rate over Open Babel's (the target is at least 10).
  state.counters["ratio_vs_obabel"] = benchmark::Counter(
      babel > 0 ? total / (static_cast<double>(records) / babel) : 0, benchmark::Counter::kIsRate);
}

void BM_SDFSave(benchmark::State& state) {
  auto& molecules = Molecules();
  if (molecules.empty()) ReadAll(BenchSdfPath(), molecules);
  const std::string out = BenchSdfPath() + ".out";
  for (auto _ : state) {
    TextFile f;
    AssignFile(f, out);
    SetTextBuf(f, 65536);
    Rewrite(f);
    for (auto& m : molecules) {
      SDFSave(*m, f, "", "", nullptr, 0, true);
      Writeln(f, "M  END");
      Writeln(f, "$$$$");
    }
    CloseFile(f);
  }
  std::filesystem::remove(out);
  state.counters["records_per_s"] =
      benchmark::Counter(static_cast<double>(molecules.size()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_SDFLoad)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SDFSave)->Unit(benchmark::kMillisecond)->Iterations(2);
