// Tools > "Create file for prediction...": a code file (maximal sphere 3, with structures) learnt
// from the atom-assigned "Charges" of 100,000 records of the benchmark database (bench/database, a
// value on every atom), read as the command reads them, record after record through its record
// source; beside it the build alone from the same structures and values held in memory, and RDKit
// computing the atom environments of the same structures up to radius 3 (bench/spheres_rdkit.py)
// in the same run; each build runs twice and its faster run counts. Both builds must write the same
// code file. The database is built in the temp
// folder (or ZARN_BENCH_FOLDER) and removed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/spheres.h"
#include "bench/database/benchdatabase.h"
#include "bench/support/sdfstructures.h"
#include "drawing/editedmolecule.h"
#include "drawing/layerservices.h"
#include "engine/dbmanager.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "shell/ui/predictionsource.h"

namespace {

constexpr size_t RecordCount = 100000;
constexpr int MaxSphere = 3;

std::string Bytes(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TLearnt {
  std::unique_ptr<TSimpleMolecule> Structure;
  std::vector<TAtomPropertyEntry> Values;
};

// Builds File from Read; the seconds it took, negative when it failed.
double Build(const std::string& File, const TGetStructure& Read) {
  TSpheresCodes::PrepareFile(File, "bench", sdValues | sdStructures, MaxSphere, 1);
  TSpheresCodes codes(File, true);
  TEditedMolecule em;
  const auto start = std::chrono::steady_clock::now();
  const bool built = codes.CreateIndeces(Read, &em, nullptr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return built ? seconds : -1;
}

void BM_CreateFileForPrediction(benchmark::State& state) {
  RegisterDrawingLayerServices();
  const char* dir = std::getenv("ZARN_BENCH_FOLDER");
  const std::filesystem::path folder =
      std::filesystem::path(dir && *dir ? dir : std::filesystem::temp_directory_path().string()) /
      "zarn-predictionfile-bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string base = (folder / "charges").string();
  const std::string sdf = BenchSdfPath();
  std::unique_ptr<TDBManager> db = BuildChargesBenchDatabase(sdf, base, RecordCount);
  if (!db || db->NTotalPhysical() != static_cast<int32_t>(RecordCount)) {
    state.SkipWithError("the benchmark database could not be built");
    return;
  }
  std::vector<int32_t> shown;
  for (int32_t r = 1; r <= db->NTotalPhysical(); ++r) shown.push_back(r);

  // The same structures and values held in memory, for the build alone.
  std::vector<TLearnt> learnt;
  {
    TPredictionRecordSource source(*db, shown, kBenchCharges);
    std::vector<TAtomPropertyEntry> entries(MaxPropertyEntries);
    for (size_t i = 0; i < shown.size(); ++i) {
      TLearnt l{std::make_unique<TSimpleMolecule>(), {}};
      int32_t n = 0;
      source.NextPredictionStructure(*l.Structure, entries, n, 1);
      l.Values.assign(entries.begin(), entries.begin() + n);
      learnt.push_back(std::move(l));
    }
  }
  const std::string alone = (folder / "alone").string(), window = (folder / "window").string();
  // Each build twice, in turn, the faster run of each counting: the machine's other work varies.
  double aloneSeconds = 1e30, windowSeconds = 1e30;
  const auto best = [](double& Best, double Seconds) {
    Best = Seconds < 0 || Best < 0 ? -1 : std::min(Best, Seconds);
  };
  for (auto _ : state) {
    for (int round = 0; round < 2; ++round) {
      size_t next = 0;
      best(aloneSeconds, Build(alone, [&](TSimpleMolecule& m, std::vector<TAtomPropertyEntry>& entries,
                                          int32_t& nProp, int32_t) {
             const TLearnt& l = learnt[next++];
             m.MoleculeCopy(l.Structure.get());
             nProp = static_cast<int32_t>(l.Values.size());
             std::copy(l.Values.begin(), l.Values.end(), entries.begin());
             return static_cast<int32_t>(learnt.size() - next);
           }));
      TPredictionRecordSource source(*db, shown, kBenchCharges);
      best(windowSeconds, Build(window, [&](TSimpleMolecule& m, std::vector<TAtomPropertyEntry>& entries,
                                            int32_t& nProp, int32_t ACount) {
             return source.NextPredictionStructure(m, entries, nProp, ACount);
           }));
    }
  }
  if (aloneSeconds < 0 || windowSeconds < 0) {
    state.SkipWithError("building failed");
    return;
  }
  const std::string made = Bytes(window + ".cdg");
  if (made.size() < 1000 || made != Bytes(alone + ".cdg") ||
      Bytes(window + ".sdg") != Bytes(alone + ".sdg")) {
    state.SkipWithError("the two builds wrote different code files");
    return;
  }
  db.reset();
  std::filesystem::remove_all(folder);
  const double n = static_cast<double>(shown.size());
  state.counters["records/s"] = n / windowSeconds;
  state.counters["build alone records/s"] = n / aloneSeconds;
  state.counters["reading adds %"] = 100.0 * (windowSeconds - aloneSeconds) / aloneSeconds;
  std::istringstream rdkit(RunBenchPython({std::string(ZARN_BENCH_DIR) + "/spheres_rdkit.py", sdf,
                                           std::to_string(RecordCount), std::to_string(MaxSphere)}));
  double rdkitCount = 0, rdkitSeconds = 0;
  rdkit >> rdkitCount >> rdkitSeconds;
  if (rdkitCount != n || rdkitSeconds <= 0) {
    state.SkipWithError("RDKit did not read the same structures");
    return;
  }
  state.counters["rdkit structures/s"] = rdkitCount / rdkitSeconds;
  state.counters["ratio"] = (n / windowSeconds) / (rdkitCount / rdkitSeconds);
}
BENCHMARK(BM_CreateFileForPrediction)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
