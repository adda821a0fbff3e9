// Ring and aromaticity perception over real structures: the NCI sample of Debian's rdkit-data
// package as a Kekule SD file made by bench/make_rings_sdf.py (path in ZARN_RINGS_SDF, default
// /tmp/zarn-rings-bench.sdf; it is made when missing). Prints molecules per second, RDKit's rate
// for ring finding and aromaticity on the same file, and the ratio.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "molecule/simplemolecule.h"
#include "molecule/tests/sdfixture.h"
#include "platform/rtl/process.h"

namespace {

const std::string Script = std::string(ZARN_BENCH_DIR) + "/make_rings_sdf.py";

std::string SdfPath() {
  const char* env = std::getenv("ZARN_RINGS_SDF");
  return env && *env ? env : "/tmp/zarn-rings-bench.sdf";
}

std::string RunScript(const std::vector<AnsiString>& args) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {Script};
  options.Arguments.insert(options.Arguments.end(), args.begin(), args.end());
  options.CaptureOutput = true;
  return RunProcess(options).Output;
}

void BM_RingsAndAromaticity(benchmark::State& state) {
  const std::string path = SdfPath();
  if (!std::filesystem::exists(path)) RunScript({path});
  const auto molecules = LoadSdFixture(path);
  if (molecules.empty()) {
    state.SkipWithError("no molecules; run bench/make_rings_sdf.py");
    return;
  }
  for (auto _ : state)
    for (const auto& m : molecules) m->AllAboutCycles();
  const double ours = static_cast<double>(state.iterations() * molecules.size());
  state.SetItemsProcessed(static_cast<int64_t>(ours));
  state.counters["molecules"] = static_cast<double>(molecules.size());
  state.counters["mol_per_s"] = benchmark::Counter(ours, benchmark::Counter::kIsRate);
  const double rdkit = std::atof(RunScript({"--time", path}).c_str());
  state.counters["rdkit_mol_per_s"] = rdkit;
  state.counters["ratio_vs_rdkit"] =
      benchmark::Counter(rdkit > 0 ? ours / rdkit : 0, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_RingsAndAromaticity)->Unit(benchmark::kMillisecond);
