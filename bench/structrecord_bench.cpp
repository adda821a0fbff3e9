// Record N of a large SD file: the last record of the 100,000-record file that
// bench/make_molfile_sdf.py makes (path in ZARN_MOLFILE_SDF, default /tmp/zarn-molfile-bench.sdf;
// made when missing) is loaded with LoadStructureRecord, and one record is saved back into a copy of
// the file with SaveStructureRecord. Each prints its time beside the time Open Babel takes to reach the
// same record (obabel FILE -f N -l N -osdf) in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "drawing/editedmolecule.h"
#include "drawing/layerservices.h"
#include "formats/structfiles/structrecords.h"
#include "platform/rtl/process.h"
#include "platform/rtl/stringlist.h"

namespace {

const char* const Mol = "MOL (Molfile MDL)";

std::string SdfPath() {
  const char* env = std::getenv("ZARN_MOLFILE_SDF");
  return env && *env ? env : "/tmp/zarn-molfile-bench.sdf";
}

TEditedMolecule& WindowMolecule() {
  static TEditedMolecule molecule;
  return molecule;
}

// The file's record count (made once, outside the timings).
int32_t Prepare() {
  static int32_t records = -1;
  if (records >= 0) return records;
  const std::string path = SdfPath();
  if (!std::filesystem::exists(path)) {
    TProcessOptions options;
    options.Program = "/usr/bin/python3";
    options.Arguments = {std::string(ZARN_BENCH_DIR) + "/make_molfile_sdf.py", path};
    RunProcess(options);
  }
  RegisterDrawingLayerServices();
  TStructureRecordTarget target;
  target.Molecule = [](TObject*) { return &WindowMolecule(); };
  RegisterStructureRecordTarget(target);
  int32_t count = 0;
  AnsiString format;
  DetectStructureFileFormat(path, count, format);
  records = count;
  return records;
}

double OpenBabelSeconds(const std::string& path, int32_t n) {
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = {path, "-f", std::to_string(n), "-l", std::to_string(n), "-osdf", "-O", "/dev/null"};
  options.CaptureError = true;
  const auto start = std::chrono::steady_clock::now();
  const TProcessResult r = RunProcess(options);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return r.ExitCode == 0 ? took.count() : 0;
}

void Report(benchmark::State& state, int32_t n) {
  const double babel = OpenBabelSeconds(SdfPath(), n);
  state.counters["record"] = n;
  state.counters["obabel_s"] = babel;
}

void BM_LoadLastRecord(benchmark::State& state) {
  const int32_t n = Prepare();
  if (n < 100000) state.SkipWithError("fewer than 100,000 records; run bench/make_molfile_sdf.py");
  TStringList titles;
  for (auto _ : state)
    if (!LoadStructureRecord(SdfPath(), Mol, n, &titles, nullptr)) state.SkipWithError("record not loaded");
  Report(state, n);
}

void BM_SaveLastRecord(benchmark::State& state) {
  const int32_t n = Prepare();
  if (n < 100000) state.SkipWithError("fewer than 100,000 records; run bench/make_molfile_sdf.py");
  const std::string copy = SdfPath() + ".record";
  std::filesystem::copy_file(SdfPath(), copy, std::filesystem::copy_options::overwrite_existing);
  TStringList titles;
  LoadStructureRecord(SdfPath(), Mol, n, &titles, nullptr);
  for (auto _ : state)
    if (!SaveStructureRecord(nullptr, copy, Mol, &titles, n)) state.SkipWithError("record not saved");
  std::filesystem::remove(copy);
  Report(state, n);
}

}  // namespace

BENCHMARK(BM_LoadLastRecord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveLastRecord)->Unit(benchmark::kMillisecond)->Iterations(3);
