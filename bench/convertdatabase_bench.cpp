// Converting a database of data version 10 in place: 100,000 records (five data files of 20,000)
// with a structure, a text line, an integer, a real and a text value, written in the version-10
// layout, are read, get fresh structure codes and identity keys, and are written in the current
// layout; the converted files and the definition are then put in place as one change. Beside it, in
// the same run, a plain copy of the same data files (the I/O floor). Rates are records per second of
// wall-clock time; the ratio is the conversion's rate to the copy's.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/filehelpers.h"
#include "drawing/drawmolecule.h"
#include "drawing/layerservices.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/tests/namedforms.h"
#include "formats/molfiletext.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "schema/fielddef.h"
#include "schema/tableview.h"
#include "schema/viewform.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t RecordCount = 100000;
constexpr int32_t PerFile = 20000;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A chain of n carbons with a ring closure for every fourth length: small real structures.
std::unique_ptr<TDrawMolecule> Structure(int32_t k) {
  const int32_t n = k % 12 + 2;
  const bool ring = k % 4 == 0 && n >= 3;
  std::string mol = "\n  bench\n\n";
  char line[128];
  std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", n, n - 1 + (ring ? 1 : 0));
  mol += line;
  for (int32_t a = 0; a < n; ++a) {
    std::snprintf(line, sizeof line, "%10.4f%10.4f    0.0000 %s   0  0  0  0  0  0  0  0  0  0  0  0\n",
                  1.3 * a, 0.75 * (a % 2), a == n - 1 && k % 3 == 0 ? "O" : "C");
    mol += line;
  }
  for (int32_t a = 1; a < n; ++a) {
    std::snprintf(line, sizeof line, "%3d%3d  1  0\n", a, a + 1);
    mol += line;
  }
  if (ring) {
    std::snprintf(line, sizeof line, "%3d%3d  1  0\n", 1, n);
    mol += line;
  }
  mol += "M  END\n";
  auto m = std::make_unique<TDrawMolecule>();
  MolfileToStructure(m.get(), mol.c_str(), nullptr);
  m->DefineConn();
  m->DetermineFormula();
  DrawingServices().CalculateAllIndeces(*m);
  return m;
}

void AddField(TFullDBContent& Fields, const char* Name, int32_t Type) {
  TSingleBase field;
  field.FieldName = Name;
  field.FieldType = Type;
  field.ThisID = 5001 + Fields.Count();
  Fields.Add(&field);
}

struct TBenchDatabase {
  std::string Folder = "/tmp/zarn_convert_bench_" + std::to_string(getpid());
  std::string Saved = Folder + "_old";
  TDBManager db;

  TBenchDatabase() {
    RegisterDrawingLayerServices();
    RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    db.FDir = Folder + "/";
    db.FName = "bench";
    db.FDBContent = std::make_unique<TFullDBContent>();
    AddField(*db.FDBContent, "Name", 6);
    AddField(*db.FDBContent, "CompoundID", 5);
    AddField(*db.FDBContent, "Melting point", 3);
    AddField(*db.FDBContent, "Comment", 8);
    db.FDBFormContent = std::make_unique<TFullFormContent>();
    db.FDBTableContent = std::make_unique<TFullTableContent>();
    db.FDBPrintFormContent = std::make_unique<TNamedForms>();
    db.FFileList[0] = std::make_unique<TAddressLists>();
    TFullEntryContent writer(db.FDBContent.get(), nullptr, 0, 3);
    for (int32_t n = 0; n * PerFile < RecordCount; ++n) {
      File f;
      AssignFile(f, db.DataFileName(0, n));
      Rewrite(f, 1);
      for (int32_t k = n * PerFile; k < (n + 1) * PerFile; ++k) {
        writer.EntryContent(0)->FMolecule = Structure(k);
        writer.EntryContent(3)->FS[0] = "compound " + std::to_string(k);
        writer.EntryContent(4)->FL[0] = k;
        writer.EntryContent(5)->FR[0] = 20.5f + static_cast<float>(k % 300);
        writer.EntryContent(6)->FText =
            std::make_unique<AnsiString>("measured on day " + std::to_string(k % 365));
        writer.SaveToFile(f, 0);
      }
      CloseFile(f);
    }
    db.SaveDBFile("", 10);
    fs::copy(Folder, Saved, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  ~TBenchDatabase() {
    fs::remove_all(Folder);
    fs::remove_all(Saved);
  }
  // The version-10 files back in place.
  void Restore() {
    fs::remove_all(Folder);
    fs::copy(Saved, Folder, fs::copy_options::recursive);
    db.FCurrentDataVersion = 10;
    db.FIntentFile.reset();
  }
};

TBenchDatabase& Database() {
  static TBenchDatabase database;
  return database;
}

double ConvertRate = 0, CopyRate = 0;

void BM_ConvertVersion10InPlace(benchmark::State& state) {
  TBenchDatabase& d = Database();
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    d.Restore();
    state.ResumeTiming();
    const double start = Now();
    if (!d.db.ConvertDatabase(6, 0, 0)) state.SkipWithError("conversion failed");
    seconds += Now() - start;
  }
  ConvertRate = RecordCount * static_cast<double>(state.iterations()) / seconds;
  state.counters["records/s"] = ConvertRate;
}

void BM_PlainCopyOfTheDataFiles(benchmark::State& state) {
  TBenchDatabase& d = Database();
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    d.Restore();
    state.ResumeTiming();
    const double start = Now();
    for (int32_t n = 0; n * PerFile < RecordCount; ++n) {
      const AnsiString name = d.db.DataFileName(0, n);
      if (!CopyFileBlocks(name, name + ".copy")) state.SkipWithError("copy failed");
    }
    seconds += Now() - start;
  }
  CopyRate = RecordCount * static_cast<double>(state.iterations()) / seconds;
  state.counters["records/s"] = CopyRate;
  state.counters["conversion/copy"] = ConvertRate / CopyRate;
}

BENCHMARK(BM_ConvertVersion10InPlace)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopyOfTheDataFiles)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
