// The list export of a whole database beside Python's csv module: a database of
// ZARN_LIST_RECORDS records (default 100,000; 1,000,000 for the large run) made from the SD file of
// bench/make_molfile_sdf.py (its first 100,000 records appended round after round, as
// bench/support/scaledatabases.h builds its databases) is written by the list thread as a
// tab-delimited list of five fields (gross formula, molecular weight with 2 decimals, InChIKey, ID,
// name) with a line of field names. It prints records per second beside Python's csv module
// writing the same rows (read from the SD file with RDKit beforehand, not timed;
// bench/listexport_rows.py) in the same run, and checks that both wrote a header and one line per
// record. Both sides run at the normal priority. Scratch files under ZARN_EXPORT_DIR (default /tmp).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/support/pythonscript.h"
#include "bench/support/scaledatabases.h"
#include "bench/support/timedexport.h"
#include "core/int32list.h"
#include "engine/dbmanager.h"
#include "platform/rtl/threads.h"
#include "transfer/listthread.h"

namespace {

using namespace scale;

std::string ScratchRoot() { return ScratchFolder("ZARN_EXPORT_DIR", "zarn_listexport_bench_"); }

size_t Lines(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

struct TListBench {
  std::unique_ptr<TDBManager> DB;
  double PythonRate = 0;  // rows per second
  size_t PythonRows = 0;
  std::string Error;
};

TListBench& Bench() {
  static TListBench b = [] {
    TListBench t;
    RegisterDrawingLayerServices();
    const std::string sdf = BenchSdfPath();
    TScaleData data;
    data.Records = RecordCount("ZARN_LIST_RECORDS");
    if (t.Error = ReadScaleSample(data, sdf); !t.Error.empty()) return t;
    FreshScratchFolder(ScratchRoot());
    AppendOurs(data, ScratchRoot() + "/bench");
    data.Sample.clear();
    t.DB =
        std::make_unique<TDBManager>(nullptr, nullptr, ScratchRoot() + "/bench", nullptr, "ID", true, false);
    const std::string out = ScratchRoot() + "/python.txt";
    std::istringstream figures(RunBenchPython(
        {std::string(ZARN_BENCH_DIR) + "/listexport_rows.py", sdf, std::to_string(data.Records), out}));
    double seconds = 0;
    figures >> seconds >> t.PythonRows;
    t.PythonRate = seconds > 0 ? t.PythonRows / seconds : 0;
    if (t.PythonRows != data.Records || Lines(out) != data.Records + 1) t.Error = "Python wrote other rows";
    std::filesystem::remove(out);
    return t;
  }();
  return b;
}

using TTimed = TTimedExport<TListThread>;

void BM_ExportTabDelimitedList(benchmark::State& state) {
  TListBench& b = Bench();
  if (!b.Error.empty()) {
    state.SkipWithError(b.Error.c_str());
    return;
  }
  const int32_t records = b.DB->NTotalPhysical();
  const std::string out = ScratchRoot() + "/list.txt";
  double seconds = 0;
  for (auto _ : state) {
    auto fields = std::make_unique<TInt32List>();
    auto styles = std::make_unique<TInt32List>();
    for (const int32_t f : {1, kBenchWeight, kBenchInChIKey, kBenchID, kBenchName}) {
      fields->Add(f);
      styles->Add(f == kBenchWeight ? 2 : -1);
    }
    std::atomic<bool> freed{false};
    int32_t result = -9;
    const double start = Seconds();
    auto* thread = new TTimed(freed, result, out, b.DB.get(), nullptr, nullptr, std::move(fields),
                              std::move(styles), nullptr, "\t", true, false, '.', '|');
    // Python runs at the normal priority: so does the thread here (the middle of the progress
    // window's slider), not at the lower one it starts with.
    thread->SetPriority(tpNormal);
    thread->Start();
    while (!freed) CheckSynchronize(10);
    seconds += Seconds() - start;
    if (result != 0 || Lines(out) != static_cast<size_t>(records) + 1) {
      state.SkipWithError("the export failed or wrote other lines");
      return;
    }
  }
  std::filesystem::remove(out);
  const double ours = records * static_cast<double>(state.iterations()) / seconds;
  state.counters["records"] = records;
  state.counters["records_per_s"] = ours;
  state.counters["python_csv_per_s"] = b.PythonRate;
  state.counters["ratio_vs_python"] = b.PythonRate > 0 ? ours / b.PythonRate : 0;
}

}  // namespace

BENCHMARK(BM_ExportTabDelimitedList)->Unit(benchmark::kSecond)->Iterations(1);
