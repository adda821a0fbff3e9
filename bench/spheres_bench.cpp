// Prediction code files: builds a code file, with structures (argument 1) or without, from 10,000 structures
// of the SD file of molfile_bench, a value assigned to every atom, at maximal sphere 6, and prints the
// structures built per second next to RDKit computing the atom environments of the same structures up to
// radius 6 (Morgan fingerprints with bit information, bench/spheres_rdkit.py) in the same run, and
// the ratio. Reading the structures is left out on both sides. ZARN_MOLFILE_SDF names another SD
// file: that of make_molfile_sdf.py --distinct gives 10,000 different structures, where the default
// file repeats its 5,000.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/spheres.h"
#include "bench/support/sdfstructures.h"
#include "core/undef.h"
#include "drawing/editedmolecule.h"

namespace {

constexpr size_t StructureCount = 10000;
constexpr int MaxSphere = 6;

void BM_BuildCodeFile(benchmark::State& state) {
  const std::string path = BenchSdfPath();
  const auto structures = ReadBenchStructures(path, StructureCount);
  const std::string folder = (std::filesystem::temp_directory_path() / "zarn-spheres-bench").string();
  std::filesystem::create_directories(folder);
  const AnsiString file = folder + "/bench";
  double seconds = 0;
  uint32_t records = 0;
  for (auto _ : state) {
    TSpheresCodes::PrepareFile(file, "bench", sdValues | (state.range(0) ? sdStructures : 0), MaxSphere, 1);
    TSpheresCodes codes(file, true);
    TEditedMolecule em;
    size_t next = 0;
    auto reader = [&](TSimpleMolecule& m, std::vector<TAtomPropertyEntry>& entries, int32_t& nProp, int32_t) {
      const TSimpleMolecule& source = *structures[next++];
      m.MoleculeCopy(&source);
      nProp = 0;
      for (uint32_t a = 1; a <= m.FAtom->NAtoms() && nProp < static_cast<int32_t>(entries.size()); ++a) {
        TAtomPropertyEntry& e = entries[static_cast<size_t>(nProp++)];
        e.Atoms[0] = static_cast<uint16_t>(a);
        e.Value = static_cast<float>(m.FAtom->NA(a)) + 0.25f * m.FAtom->NB(a);
      }
      return static_cast<int32_t>(structures.size() - next);
    };
    const auto start = std::chrono::steady_clock::now();
    if (!codes.CreateIndeces(reader, &em, nullptr)) state.SkipWithError("building failed");
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    records = codes.MaxIndex();
  }
  std::filesystem::remove_all(folder);
  const double n = static_cast<double>(structures.size());
  state.counters["structures/s"] = n / seconds;
  state.counters["records"] = records;
  std::istringstream rdkit(RunBenchPython({std::string(ZARN_BENCH_DIR) + "/spheres_rdkit.py", path,
                                           std::to_string(StructureCount), std::to_string(MaxSphere)}));
  double rdkitCount = 0, rdkitSeconds = 0;
  rdkit >> rdkitCount >> rdkitSeconds;
  if (rdkitCount > 0 && rdkitSeconds > 0) {
    state.counters["rdkit structures/s"] = rdkitCount / rdkitSeconds;
    state.counters["ratio"] = (n / seconds) / (rdkitCount / rdkitSeconds);
  }
}
BENCHMARK(BM_BuildCodeFile)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
