// Tools > "Create file for prediction...": a code file (maximal sphere 3, with structures) learnt
// from the atom-assigned "Charges" of 100,000 records of the benchmark database (bench/database, a
// value on every atom), read as the command reads them, record after record through its record
// source; beside it the build alone from the same structures and values held in memory, and RDKit
// computing the atom environments of the same structures up to radius 3 (bench/spheres_rdkit.py)
// in the same run. The two builds take turns, Rounds times, the one that goes first changing from
// round to round, so that both see the same load; each is timed by the work its thread did, so
// that the machine's other work does not count (the wall clock's share is printed beside it). The
// rates are the medians of the rounds, what reading adds the median of the rounds' shares. Both
// builds must write the same code file. The database is built in the temp folder (or
// ZARN_BENCH_FOLDER) and removed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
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
#include "platform/rtl/filehandles.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "shell/ui/predictionsource.h"

namespace {

constexpr size_t RecordCount = 100000;
constexpr int MaxSphere = 3;
constexpr int Rounds = 7;

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  return Values[Values.size() / 2];
}

std::string Bytes(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TLearnt {
  std::unique_ptr<TSimpleMolecule> Structure;
  std::vector<TAtomPropertyEntry> Values;
};

// The seconds of work the calling thread has done: time the machine's other work takes from it
// does not count.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct TSeconds {
  double Wall = -1, Thread = -1;  // negative when the build failed
};

// Builds File from Read; the seconds it took.
TSeconds Build(const std::string& File, const TGetStructure& Read) {
  TSpheresCodes::PrepareFile(File, "bench", sdValues | sdStructures, MaxSphere, 1);
  TSpheresCodes codes(File, true);
  TEditedMolecule em;
  const auto start = std::chrono::steady_clock::now();
  const double thread = ThreadSeconds();
  const bool built = codes.CreateIndeces(Read, &em, nullptr);
  if (!built) return {};
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          ThreadSeconds() - thread};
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

  // The same structures and values held in memory, for the build alone: each record read whole
  // by the engine's plain read, so that equal code files also show that the record source reads
  // what the record holds.
  std::vector<TLearnt> learnt;
  {
    TFullEntryContent content(db->FDBContent.get(), db->FAllList, 0, 0);
    int file = -1;
    int32_t last = -1;
    std::vector<TAtomPropertyEntry> entries(MaxPropertyEntries);
    for (const int32_t record : shown) {
      TLearnt l{std::make_unique<TSimpleMolecule>(), {}};
      int32_t n = 0;
      if (db->ReadQuickEntryInExternal(&content, file, record, last, true, 0, true)) {
        l.Structure->MoleculeCopy(content.GetEntryContent(0)->FMolecule.get());
        AddAtomProperties(*content.GetEntryContent(kBenchCharges), l.Structure->FAtom->NAtoms(), 1, entries, n);
      }
      l.Values.assign(entries.begin(), entries.begin() + n);
      learnt.push_back(std::move(l));
    }
    if (last >= 0 && file >= 0) FileClose(file);
  }
  const std::string alone = (folder / "alone").string(), window = (folder / "window").string();
  const auto buildAlone = [&] {
    size_t next = 0;
    return Build(alone, [&](TSimpleMolecule& m, std::vector<TAtomPropertyEntry>& entries, int32_t& nProp,
                            int32_t) {
      const TLearnt& l = learnt[next++];
      m.MoleculeCopy(l.Structure.get());
      nProp = static_cast<int32_t>(l.Values.size());
      std::copy(l.Values.begin(), l.Values.end(), entries.begin());
      return static_cast<int32_t>(learnt.size() - next);
    });
  };
  const auto buildWindow = [&] {
    TPredictionRecordSource source(*db, shown, kBenchCharges);
    return Build(window, [&](TSimpleMolecule& m, std::vector<TAtomPropertyEntry>& entries, int32_t& nProp,
                             int32_t ACount) { return source.NextPredictionStructure(m, entries, nProp, ACount); });
  };
  std::vector<double> aloneSeconds, windowSeconds, shares, wallShares;
  for (auto _ : state) {
    for (int round = 0; round < Rounds; ++round) {
      TSeconds a, w;
      if (round % 2 == 0) {
        a = buildAlone();
        w = buildWindow();
      } else {
        w = buildWindow();
        a = buildAlone();
      }
      if (a.Wall < 0 || w.Wall < 0) {
        state.SkipWithError("building failed");
        return;
      }
      aloneSeconds.push_back(a.Thread);
      windowSeconds.push_back(w.Thread);
      shares.push_back(100.0 * (w.Thread - a.Thread) / a.Thread);
      wallShares.push_back(100.0 * (w.Wall - a.Wall) / a.Wall);
    }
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
  state.counters["records/s"] = n / Median(windowSeconds);
  state.counters["build alone records/s"] = n / Median(aloneSeconds);
  state.counters["reading adds %"] = Median(shares);
  state.counters["reading adds % at most"] = *std::max_element(shares.begin(), shares.end());
  state.counters["reading adds % wall clock"] = Median(wallShares);
  std::istringstream rdkit(RunBenchPython({std::string(ZARN_BENCH_DIR) + "/spheres_rdkit.py", sdf,
                                           std::to_string(RecordCount), std::to_string(MaxSphere)}));
  double rdkitCount = 0, rdkitSeconds = 0;
  rdkit >> rdkitCount >> rdkitSeconds;
  if (rdkitCount != n || rdkitSeconds <= 0) {
    state.SkipWithError("RDKit did not read the same structures");
    return;
  }
  state.counters["rdkit structures/s"] = rdkitCount / rdkitSeconds;
  state.counters["ratio"] = (n / Median(windowSeconds)) / (rdkitCount / rdkitSeconds);
}
BENCHMARK(BM_CreateFileForPrediction)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
