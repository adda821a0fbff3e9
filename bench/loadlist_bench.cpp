// The list loading of an identifier list beside a Python dictionary: a database of
// ZARN_LOAD_RECORDS records (default 1,000,000) made from the SD file of bench/make_molfile_sdf.py
// (its first 100,000 records appended round after round, as bench/support/scaledatabases.h builds
// its databases) is matched by the list loading thread against a list of as many lines: the
// records' identifiers in a shuffled order, one in a hundred replaced by one no record holds. Once
// with the indexed key "ID" (integers, read from the index), once with the key "Name" ("Compound
// <ID>", not indexed, read from the data files). It prints lines per second beside Python looking
// up the same lines in a dictionary over the database's identifiers, the dictionary's build included
// (bench/loadlist_dict.py), in the same run, and checks that both gave the same number of lines a
// record. Both sides run at the normal priority. Scratch files under ZARN_EXPORT_DIR (default /tmp).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/pythonscript.h"
#include "bench/support/scaledatabases.h"
#include "bench/support/timedexport.h"
#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "engine/indexmanager.h"
#include "platform/rtl/threads.h"
#include "transfer/loadlistthread.h"

namespace {

using namespace scale;

std::string ScratchRoot() { return ScratchFolder("ZARN_EXPORT_DIR", "zarn_loadlist_bench_"); }

struct TSide {
  std::string Ids, List;  // the database's identifiers, record by record; the list
  double PythonRate = 0;
  int32_t PythonHits = 0;
};

struct TLoadBench {
  std::unique_ptr<TDBManager> DB;
  TSide Numbers, Names;
  std::string Error;
};

// Writes the two files of one key: Text(i) is the identifier of record i + 1, Unknown(k) one that
// no record holds.
template <class TText, class TUnknown>
void WriteSide(TSide& Side, const std::string& Stem, size_t Records, TText Text, TUnknown Unknown) {
  Side.Ids = ScratchRoot() + "/" + Stem + "_ids.txt";
  Side.List = ScratchRoot() + "/" + Stem + "_list.txt";
  std::ofstream ids(Side.Ids, std::ios::binary);
  for (size_t i = 0; i < Records; ++i) ids << Text(i) << "\r\n";
  std::vector<size_t> order(Records);
  for (size_t i = 0; i < Records; ++i) order[i] = i;
  std::mt19937 random(153);
  std::shuffle(order.begin(), order.end(), random);
  std::ofstream list(Side.List, std::ios::binary);
  for (size_t j = 0; j < Records; ++j) list << (j % 100 == 99 ? Unknown(j) : Text(order[j])) << "\r\n";
  ids.close();
  list.close();
  std::istringstream figures(
      RunBenchPython({std::string(ZARN_BENCH_DIR) + "/loadlist_dict.py", Side.Ids, Side.List}));
  double seconds = 0;
  figures >> seconds >> Side.PythonHits;
  Side.PythonRate = seconds > 0 ? Records / seconds : 0;
}

TLoadBench& Bench() {
  static TLoadBench b = [] {
    TLoadBench t;
    RegisterDrawingLayerServices();
    TScaleData data;
    const char* env = std::getenv("ZARN_LOAD_RECORDS");
    data.Records = env && *env ? RecordCount("ZARN_LOAD_RECORDS") : 1000000;
    if (t.Error = ReadScaleSample(data, BenchSdfPath()); !t.Error.empty()) return t;
    FreshScratchFolder(ScratchRoot());
    AppendOurs(data, ScratchRoot() + "/bench", true);
    const auto id = [&data](size_t i) { return std::to_string(IdOf(data, i)); };
    WriteSide(t.Numbers, "numbers", data.Records, id,
              [](size_t j) { return std::to_string(-1 - static_cast<int64_t>(j)); });
    WriteSide(
        t.Names, "names", data.Records, [&](size_t i) { return "Compound " + id(i); },
        [](size_t j) { return "Compound x" + std::to_string(j); });
    data.Sample.clear();
    t.DB =
        std::make_unique<TDBManager>(nullptr, nullptr, ScratchRoot() + "/bench", nullptr, "ID", true, false);
    if (!t.DB->IndexManager() || !t.DB->IndexManager()->GetIsIndexField(kBenchID))
      t.Error = "ID is not indexed";
    return t;
  }();
  return b;
}

using TTimed = TTimedExport<TLoadListThread>;

void RunLoad(benchmark::State& state, int32_t Field, const TSide& Side, bool Indexed) {
  TLoadBench& b = Bench();
  if (!b.Error.empty()) {
    state.SkipWithError(b.Error.c_str());
    return;
  }
  const int32_t lines = b.DB->NTotalPhysical();
  double seconds = 0;
  int32_t hits = 0;
  for (auto _ : state) {
    std::atomic<bool> freed{false};
    int32_t result = -9;
    hits = 0;
    const double start = Seconds();
    auto* thread = new TTimed(freed, result, Side.List, b.DB.get(), nullptr, nullptr, 0, Field, lines, false,
                              Field == kBenchID, false, '\t', 1, 1000000000, true);
    if (thread->AllIndex() != Indexed) {
      delete thread;
      state.SkipWithError("the key is read from another place than meant");
      return;
    }
    thread->OnEndLoad = [&hits](const TLongListar* Sender, char, int32_t, int32_t, bool) {
      for (uint32_t i = 1; Sender && i <= Sender->MaxIndex(); ++i) hits += Sender->GetData(i) > 0 ? 1 : 0;
    };
    thread->SetPriority(tpNormal);
    thread->Start();
    while (!freed) CheckSynchronize(10);
    seconds += Seconds() - start;
    if (result != 0 || hits == 0 || hits != Side.PythonHits) {
      state.SkipWithError("the load failed or found other lines than Python");
      return;
    }
  }
  const double ours = lines * static_cast<double>(state.iterations()) / seconds;
  state.counters["lines"] = lines;
  state.counters["hits"] = hits;
  state.counters["lines_per_s"] = ours;
  state.counters["python_dict_per_s"] = Side.PythonRate;
  state.counters["ratio_vs_python"] = Side.PythonRate > 0 ? ours / Side.PythonRate : 0;
}

void BM_LoadListIndexedKey(benchmark::State& state) {
  RunLoad(state, kBenchID, Bench().Numbers, true);
}
void BM_LoadListKeyFromDataFiles(benchmark::State& state) {
  RunLoad(state, kBenchName, Bench().Names, false);
}

}  // namespace

BENCHMARK(BM_LoadListIndexedKey)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LoadListKeyFromDataFiles)->Unit(benchmark::kSecond)->Iterations(1);
