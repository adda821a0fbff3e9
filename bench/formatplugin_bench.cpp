// Records through a format plug-in beside Open Babel: the 100,000 records of the SD file of
// bench/make_molfile_sdf.py (bench/support/sdfstructures.h) in a database are exported through the
// test format plug-in (transfer/ui/tests/formatplugin/, "Test records": a molfile per record with its
// two blocks) by the plug-in export thread, and the file is imported back into a new database of the
// same fields through the plug-in's ReadFromFile, the blocks read and appended as the window's import
// does (without its progress window). Open Babel converts the same records' SD file in the same run
// (obabel FILE -osdf -O out.sdf). Each side's record count is checked: the plug-in's WriteToFile
// calls, the records of the imported database and the records of Open Babel's output are all the
// source's. Prints records per second of each and the ratios. Scratch files under ZARN_EXPORT_DIR
// (default /tmp).

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/scaledatabases.h"
#include "bench/support/timedexport.h"
#include "core/int32list.h"
#include "engine/dbmanager.h"
#include "platform/rtl/process.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/threads.h"
#include "plugins/probing.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "transfer/customexportthread.h"
#include "transfer/formatplugins.h"
#include "transfer/ui/tests/formatplugin/testformatconfig.h"

namespace {

using namespace scale;

std::string ScratchRoot() { return ScratchFolder("ZARN_EXPORT_DIR", "zarn_formatplugin_bench_"); }

// The records of an SD file: its "$$$$" lines.
int32_t SdfRecords(const std::string& File) {
  std::ifstream in(File, std::ios::binary);
  std::string line;
  int32_t count = 0;
  while (std::getline(in, line))
    if (line == "$$$$") ++count;
  return count;
}

// The plug-in's fields: the benchmark database's own, so that each matches the field at its place.
TTestFormatConfig BenchFields() {
  TTestFormatConfig config;
  config.Fields[0] = {"InChIKey", ftv::ANSIString};
  config.Fields[1] = {"ID", ftv::Integer};
  config.Fields[2] = {"Name", ftv::ANSIString};
  config.Fields[3] = {"Weight", ftv::Real};
  config.FieldCount = 4;
  return config;
}

struct TPluginBench {
  std::unique_ptr<TDBManager> DB;
  void* Plugin = nullptr;  // held open so that the plug-in keeps its configuration between transfers
  TTestFormatStatsProc Stats = nullptr;
  int32_t Records = 0, OpenBabelRecords = 0;
  double OpenBabel = 0;  // records per second
  std::string Error;
};

TPluginBench& Bench() {
  static TPluginBench b = [] {
    TPluginBench t;
    RegisterDrawingLayerServices();
    t.Plugin = dlopen(ZARN_TEST_FORMAT_PLUGIN, RTLD_NOW);
    if (!t.Plugin) {
      t.Error = dlerror();
      return t;
    }
    auto configure = reinterpret_cast<TConfigureTestFormat>(dlsym(t.Plugin, "ConfigureTestFormat"));
    t.Stats = reinterpret_cast<TTestFormatStatsProc>(dlsym(t.Plugin, "TestFormatStats"));
    if (!configure || !t.Stats) {
      t.Error = "the test plug-in lacks its configuration exports";
      return t;
    }
    const TTestFormatConfig config = BenchFields();
    configure(&config);
    ImportExportObject().Add({"Test records", "trx", ZARN_TEST_FORMAT_PLUGIN, -1});
    const std::string sdf = BenchSdfPath();
    TScaleData data;
    data.Records = SampleCount;
    if (t.Error = ReadScaleSample(data, sdf); !t.Error.empty()) return t;
    FreshScratchFolder(ScratchRoot());
    AppendOurs(data, ScratchRoot() + "/bench");
    data.Sample.clear();
    t.DB =
        std::make_unique<TDBManager>(nullptr, nullptr, ScratchRoot() + "/bench", nullptr, "ID", true, false);
    t.Records = t.DB->NTotalPhysical();
    TProcessOptions options;
    options.Program = "obabel";
    const std::string out = ScratchRoot() + "/obabel.sdf";
    options.Arguments = {sdf, "-osdf", "-O", out};
    options.CaptureError = true;
    const double start = Seconds();
    const TProcessResult result = RunProcess(options);
    const double seconds = Seconds() - start;
    t.OpenBabelRecords = result.ExitCode == 0 ? SdfRecords(out) : 0;
    std::filesystem::remove(out);
    t.OpenBabel = seconds > 0 ? t.OpenBabelRecords / seconds : 0;
    if (t.OpenBabelRecords != static_cast<int32_t>(SampleCount))
      t.Error = "Open Babel did not convert every record";
    return t;
  }();
  return b;
}

using TTimed = TTimedExport<TCustomExportThread>;

// The export of the whole database into File: its seconds, or a negative value when it failed.
double Export(TDBManager& DB, const std::string& File) {
  TInt32List match;
  for (int32_t k = 0; k < DB.FDBContent->Count(); ++k) match.Add(k);
  std::atomic<bool> freed{false};
  int32_t result = -9;
  const double start = Seconds();
  auto* thread = new TTimed(freed, result, File, ZARN_TEST_FORMAT_PLUGIN, &DB, nullptr, nullptr, match);
  thread->Start();
  while (!freed) CheckSynchronize(10);
  const double seconds = Seconds() - start;
  return result == 0 ? seconds : -1;
}

// The import of File into the new database Base: its seconds and the records appended, or a
// negative time when a record was refused or could not be appended.
double Import(const std::string& File, const std::string& Base, int32_t& Appended) {
  std::vector<TBenchRecord> none;
  const double start = Seconds();
  std::unique_ptr<TDBManager> db = BuildBenchDatabase(Base, none);
  TFormatPluginLibrary library(ZARN_TEST_FORMAT_PLUGIN);
  if (!db || !library.Loaded() || !library.ReadFromFile) return -1;
  const std::unique_ptr<TFullDBContent> fields = PluginFieldList(library, File, true, nullptr);
  TInt32List match;
  for (int32_t k = 0; k < db->FDBContent->Count(); ++k) match.Add(k);
  int32_t count = 0;
  if (!library.PrepareFile(File.c_str(), 1, &count)) return -1;
  TFullEntryContent record(fields.get(), db->FAllList, 0, 0);
  TMemoryStream stream;
  bool sound = true;
  for (;;) {
    TOwnedGlobalBlock structure, data;
    if (!library.ReadFromFile(structure.Address(), data.Address())) break;
    AnsiString problem;
    if (!RecordFromBlocks(record, stream, structure.Get(), data.Get(), problem)) {
      sound = false;
      break;
    }
    db->FOneEntry->CopyContent(&record, &match, nullptr);
    if (db->AppendEntry(false) == 0) {
      sound = false;
      break;
    }
  }
  db->SetNewEditDate();
  library.FinalizeDataTransfer();
  Appended = db->NTotalPhysical();
  db.reset();
  const double seconds = Seconds() - start;
  return sound ? seconds : -1;
}

double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = 0;
  in >> load;
  return load;
}

void BM_FormatPluginExportImport(benchmark::State& state) {
  TPluginBench& b = Bench();
  if (!b.Error.empty()) {
    state.SkipWithError(b.Error.c_str());
    return;
  }
  const std::string file = ScratchRoot() + "/export.trx";
  double exportSeconds = 0, importSeconds = 0;
  int32_t written = 0, appended = 0, round = 0;
  for (auto _ : state) {
    const double e = Export(*b.DB, file);
    TTestFormatStats stats;
    b.Stats(&stats);
    written = stats.WriteCalls;
    const std::string base = ScratchRoot() + "/import" + std::to_string(round++);
    const double i = e < 0 ? -1 : Import(file, base, appended);
    std::filesystem::remove(file);
    for (const auto& entry : std::filesystem::directory_iterator(ScratchRoot()))
      if (entry.path().filename().string().starts_with("import")) std::filesystem::remove(entry.path());
    if (e < 0 || i < 0) {
      state.SkipWithError("the plug-in transfer failed");
      return;
    }
    if (written != b.Records || appended != b.Records) {
      state.SkipWithError("the plug-in transfer did not carry every record");
      return;
    }
    exportSeconds += e;
    importSeconds += i;
  }
  const double n = static_cast<double>(b.Records) * static_cast<double>(state.iterations());
  const double ours = n / exportSeconds, back = n / importSeconds;
  state.counters["records"] = b.Records;
  state.counters["obabel_records"] = b.OpenBabelRecords;
  state.counters["export_per_s"] = ours;
  state.counters["import_per_s"] = back;
  state.counters["obabel_sd_per_s"] = b.OpenBabel;
  state.counters["export_vs_obabel"] = b.OpenBabel > 0 ? ours / b.OpenBabel : 0;
  state.counters["import_vs_obabel"] = b.OpenBabel > 0 ? back / b.OpenBabel : 0;
  state.counters["load_1min"] = LoadAverage();
}

}  // namespace

BENCHMARK(BM_FormatPluginExportImport)->Unit(benchmark::kSecond)->Iterations(1);
