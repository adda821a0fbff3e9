// The record field grid's SD files beside RDKit: the first 50,000 records of the benchmark SD file
// (bench/make_molfile_sdf.py; path in ZARN_GRID_SDF, default /tmp/zarn-grid-bench.sdf, made when
// missing; below the grid's 65,500 rows) are imported through the grid's menu into the grid of a
// Record field of a structure, the INCHIKEY text and the ID integer (the record selection reading
// the file as well, as in the user's import), and the rows exported again. Each prints rows per
// second beside RDKit's SDMolSupplier reading the same file and SDWriter writing its molecules
// with their items in the same run, and checks that both sides handled the same records.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/guibenchmain.h"
#include "bench/support/pythonscript.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/allgrid.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/forms.h"
#include "platform/gui/menus.h"
#include "platform/gui/modal.h"
#include "platform/rtl/classes.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

constexpr int32_t Rows = 50000;
constexpr int32_t RecordID = 100;

std::string Scratch() {
  return "/tmp/zarn_recordgridsdf_bench_" + std::to_string(getpid());
}

std::string GridSdfPath() {
  const char* env = std::getenv("ZARN_GRID_SDF");
  const std::string path = env && *env ? env : "/tmp/zarn-grid-bench.sdf";
  if (!std::filesystem::exists(path))
    RunBenchPython({std::string(ZARN_BENCH_DIR) + "/make_molfile_sdf.py", path, std::to_string(Rows)});
  return path;
}

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The "$$$$" lines of a file.
int32_t Records(const std::string& Path) {
  std::ifstream in(Path);
  int32_t n = 0;
  for (std::string line; std::getline(in, line);) n += line.rfind("$$$$", 0) == 0;
  return n;
}

struct TGridBench {
  std::string Sdf;
  std::unique_ptr<TDBManager> DB;
  std::unique_ptr<TForm> Form;
  TAllGrid* Grid = nullptr;
  double ImportSeconds = 0, ExportSeconds = 0;
  int32_t Imported = 0, Exported = 0;
  double RDKitRead = 0, RDKitWrite = 0;  // seconds
  int32_t RDKitRecords = 0, RDKitWritten = 0;
  std::string Error;
};

// Chooses a menu item of the grid, its file dialog answered with FileName and the record
// selection with OK.
void Choose(TAllGrid& Grid, int32_t Item, const std::string& FileName) {
  TCommonDialog::SetExecuteHook([FileName](TCommonDialog* d) {
    static_cast<TOpenDialog*>(d)->SetFileName(FileName);
    return true;
  });
  PushModalHook([](TForm* form) { form->SetModalResult(mrOk); });
  Grid.PopupClick(Grid.Popup());
  Grid.SDFileClick(Grid.MenuItem(Item));
  ClearModalHooks();
  TCommonDialog::SetExecuteHook(nullptr);
}

TGridBench& Bench() {
  static TGridBench b = [] {
    TGridBench t;
    t.Sdf = GridSdfPath();
    std::filesystem::remove_all(Scratch());
    std::filesystem::create_directories(Scratch());
    std::atexit([] { std::filesystem::remove_all(Scratch()); });
    std::vector<std::unique_ptr<TSingleBase>> fields;
    TList list;
    auto add = [&](const char* Name, int32_t Type, int32_t ID, int32_t Parent) {
      auto field = std::make_unique<TSingleBase>();
      field->FieldName = Name;
      field->FieldType = Type;
      field->ThisID = ID;
      field->ArraySize = 1;
      field->ParentID = Parent;
      list.Add(field.get());
      fields.push_back(std::move(field));
    };
    add("Structures", ftv::Record, RecordID, 0);
    add("Structure", ftv::ChemStructure, RecordID + 1, RecordID);
    add("INCHIKEY", ftv::ANSIString, RecordID + 2, RecordID);
    add("ID", ftv::Integer, RecordID + 3, RecordID);
    t.DB = CreateFixtureDatabase(Scratch(), "grid", list);
    t.Form = std::make_unique<TForm>(nullptr);
    t.Form->SetBounds(0, 0, 800, 600);
    TSingleForm item;
    item.FFieldID = RecordID;
    t.Grid = new TAllGrid(t.Form.get(), t.DB.get(), item);
    t.Grid->SetBounds(0, 0, 780, 580);
    t.Grid->SetData(t.DB->FOneEntry->ContentFromID(RecordID), true);
    t.Grid->ZeroData();
    t.Grid->SetCanModify(true);

    double start = Seconds();
    Choose(*t.Grid, agSDImport, t.Sdf);
    t.ImportSeconds = Seconds() - start;
    t.Imported = t.Grid->DataRows();
    const std::string out = Scratch() + "/grid.sdf";
    start = Seconds();
    Choose(*t.Grid, agSDExport, out);
    t.ExportSeconds = Seconds() - start;
    t.Exported = Records(out);
    // The figures are taken: the windows go while the application still runs.
    t.Form.reset();
    t.Grid = nullptr;
    t.DB.reset();

    const std::vector<double> figures = PythonScriptFigures(
        "import time\n"
        "from rdkit import Chem, RDLogger\n"
        "RDLogger.DisableLog('rdApp.*')\n"
        "t = time.perf_counter()\n"
        "ms = [m for m in Chem.SDMolSupplier('" + t.Sdf + "')]\n"
        "read = time.perf_counter() - t\n"
        "w = Chem.SDWriter('" + Scratch() + "/rdkit.sdf')\n"
        "t = time.perf_counter()\n"
        "n = 0\n"
        "for m in ms:\n"
        "    if m is not None:\n"
        "        w.write(m)\n"
        "        n += 1\n"
        "w.close()\n"
        "print(read, time.perf_counter() - t, len(ms), n)\n");
    if (figures.size() < 4) {
      t.Error = "RDKit not available";
      return t;
    }
    t.RDKitRead = figures[0];
    t.RDKitWrite = figures[1];
    t.RDKitRecords = static_cast<int32_t>(figures[2]);
    t.RDKitWritten = static_cast<int32_t>(figures[3]);
    if (t.Imported != t.RDKitRecords || t.Imported != Rows)
      t.Error = "the grid took " + std::to_string(t.Imported) + " rows, RDKit read " +
                std::to_string(t.RDKitRecords) + " records";
    else if (t.Exported != t.Imported)
      t.Error = "the grid wrote " + std::to_string(t.Exported) + " of its rows";
    return t;
  }();
  return b;
}

void Report(benchmark::State& state, bool Import) {
  TGridBench& b = Bench();
  if (!b.Error.empty()) {
    state.SkipWithError(b.Error.c_str());
    return;
  }
  const double ours = Import ? b.ImportSeconds : b.ExportSeconds;
  const double theirs = Import ? b.RDKitRead : b.RDKitWrite;
  const int32_t rdkitRows = Import ? b.RDKitRecords : b.RDKitWritten;
  for (auto _ : state) state.SetIterationTime(ours);
  state.counters["rows"] = Import ? b.Imported : b.Exported;
  state.counters["rows_per_s"] = (Import ? b.Imported : b.Exported) / ours;
  state.counters[Import ? "rdkit_supplier_per_s" : "rdkit_writer_per_s"] = rdkitRows / theirs;
  state.counters["ratio_vs_rdkit"] = (Import ? b.Imported : b.Exported) / ours / (rdkitRows / theirs);
}

void BM_GridImportSDF(benchmark::State& state) {
  Report(state, true);
}
void BM_GridExportSDF(benchmark::State& state) {
  Report(state, false);
}

BENCHMARK(BM_GridImportSDF)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_GridExportSDF)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv, [] {});
}
