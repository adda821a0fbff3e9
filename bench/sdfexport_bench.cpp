// The SD export of a whole database beside Open Babel: a database of ZARN_EXPORT_RECORDS records
// (default 100,000; 1,000,000 for the large run) made from the SD file of bench/make_molfile_sdf.py
// (bench/support/sdfstructures.h; its first 100,000 records appended round after round, as
// bench/support/scaledatabases.h builds its databases) is exported by the SD export thread with
// the structure and every data field, without items of its own, with the INCHIKEY item (the key
// each structure keeps, made when it has none) and, over its first 10,000 records, with the INCHI
// item (made for every record). Each prints records per second beside Open Babel converting the
// SD file the database is made of in the same run (obabel FILE -osdf -O out.sdf, and
// obabel FILE -oinchikey -O out.txt for the runs with an InChI item) and the ratio. Scratch files
// under ZARN_EXPORT_DIR (default /tmp).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/openbabel.h"
#include "bench/support/scaledatabases.h"
#include "bench/support/timedexport.h"
#include "core/int32list.h"
#include "engine/dbmanager.h"
#include "formats/inchiintf.h"
#include "platform/rtl/process.h"
#include "platform/rtl/threads.h"
#include "transfer/sdfthread.h"

namespace {

using namespace scale;

std::string ScratchRoot() { return ScratchFolder("ZARN_EXPORT_DIR", "zarn_sdfexport_bench_"); }

struct TExportBench {
  std::unique_ptr<TDBManager> DB;
  size_t SourceRecords = 0;
  double OpenBabelSD = 0, OpenBabelKeys = 0;  // records per second
  std::string Error;
};

TExportBench& Bench() {
  static TExportBench b = [] {
    TExportBench t;
    RegisterDrawingLayerServices();
    if (!LoadInChILibrary()) {
      t.Error = "the InChI library cannot be loaded";
      return t;
    }
    const std::string sdf = BenchSdfPath();
    TScaleData data;
    data.Records = RecordCount("ZARN_EXPORT_RECORDS");
    if (t.Error = ReadScaleSample(data, sdf); !t.Error.empty()) return t;
    t.SourceRecords = data.Sample.size();
    FreshScratchFolder(ScratchRoot());
    AppendOurs(data, ScratchRoot() + "/bench");
    data.Sample.clear();
    t.DB =
        std::make_unique<TDBManager>(nullptr, nullptr, ScratchRoot() + "/bench", nullptr, "ID", true, false);
    const double sd = OpenBabelSeconds(sdf, "-osdf", ScratchRoot() + "/obabel.sdf");
    const double keys = OpenBabelSeconds(sdf, "-oinchikey", ScratchRoot() + "/obabel.txt");
    t.OpenBabelSD = sd > 0 ? t.SourceRecords / sd : 0;
    t.OpenBabelKeys = keys > 0 ? t.SourceRecords / keys : 0;
    return t;
  }();
  return b;
}

using TTimed = TTimedExport<TSDFThread>;

// Exports Records (nil: the whole database) with Flags; the seconds taken, or a negative value.
double Export(TDBManager& DB, uint8_t Flags, const TInt32List* Records) {
  auto fields = std::make_unique<TInt32List>();
  for (int32_t i = 0; i <= kBenchWeight; ++i) fields->Add(i == 1 || i == 2 ? 0 : 1);
  const std::string out = ScratchRoot() + "/export.sdf";
  std::atomic<bool> freed{false};
  int32_t result = -9;
  const double start = Seconds();
  auto* thread = new TTimed(freed, result, out, "", "", &DB, Records, *fields, -1, 0, 0, nullptr, true,
                                  false, false, false, Flags, sdfNoSplit);
  thread->Start();
  while (!freed) CheckSynchronize(10);
  const double seconds = Seconds() - start;
  std::filesystem::remove(out);
  return result == 0 ? seconds : -1;
}

void Run(benchmark::State& state, uint8_t Flags, int32_t Limit) {
  TExportBench& b = Bench();
  if (!b.Error.empty()) {
    state.SkipWithError(b.Error.c_str());
    return;
  }
  std::unique_ptr<TInt32List> list;
  int32_t records = b.DB->NTotalPhysical();
  if (Limit > 0 && Limit < records) {
    list = std::make_unique<TInt32List>();
    for (int32_t k = 1; k <= Limit; ++k) list->Add(k);
    records = Limit;
  }
  double seconds = 0;
  for (auto _ : state) {
    const double s = Export(*b.DB, Flags, list.get());
    if (s < 0) {
      state.SkipWithError("the export failed");
      return;
    }
    seconds += s;
  }
  const double ours = records * static_cast<double>(state.iterations()) / seconds;
  const double obabel = Flags == 0 ? b.OpenBabelSD : b.OpenBabelKeys;
  state.counters["records"] = records;
  state.counters["records_per_s"] = ours;
  state.counters[Flags == 0 ? "obabel_sd_per_s" : "obabel_inchikey_per_s"] = obabel;
  state.counters["ratio_vs_obabel"] = obabel > 0 ? ours / obabel : 0;
}

void BM_ExportSDF(benchmark::State& state) {
  Run(state, 0, 0);
}
void BM_ExportSDFWithInChIKey(benchmark::State& state) {
  Run(state, sdfExportInChIKey, 0);
}
void BM_ExportSDFWithInChI(benchmark::State& state) {
  Run(state, sdfExportInChI, 10000);
}

}  // namespace

BENCHMARK(BM_ExportSDF)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ExportSDFWithInChIKey)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ExportSDFWithInChI)->Unit(benchmark::kSecond)->Iterations(1);
