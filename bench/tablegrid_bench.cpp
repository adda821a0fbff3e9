// The document window's table grid on a large database: opening the window, showing a page of
// rows at random positions (40 text rows; 6 rows with a structure column, drawn) and a sweep of
// page-downs; the time column gives milliseconds per page (per window opened). RDKit's rdMolDraw2D draws the
// same structures in the same run, beside the drawing share of a structure page. The database
// (ZARN_TABLEGRID_RECORDS records, default 1,000,000, in ZARN_TABLEGRID_DIR, default the temp folder) is
// built once with the benchmark database tool from the distinct structures of bench/make_molfile_sdf.py
// (support/scaledatabases.h) and kept for later runs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/guibenchmain.h"
#include "bench/support/pythonscript.h"
#include "bench/support/scaledatabases.h"
#include "core/ui/sgsel.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/layerservices.h"
#include "engine/dbmanager.h"
#include "formats/molfiletext.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"
#include "printing/dbprintforms.h"
#include "schema/tableview.h"

namespace {

constexpr int32_t TextRows = 40, StructureRows = 6;

// ZARN_TABLEGRID_RECORDS (a multiple of 100,000), else a million.
size_t Records() {
  const char* env = std::getenv("ZARN_TABLEGRID_RECORDS");
  return env && *env ? scale::RecordCount("ZARN_TABLEGRID_RECORDS") : 1000000;
}

std::string Base() {
  const char* dir = std::getenv("ZARN_TABLEGRID_DIR");
  const std::filesystem::path folder = dir && *dir ? dir : std::filesystem::temp_directory_path();
  return (folder / ("zarn-tablegrid-" + std::to_string(Records()))).string();
}

// The benchmark database, built when missing; false (with the reason on stderr) when it cannot be.
bool EnsureDatabase() {
  static const bool ready = [] {
    if (std::filesystem::exists(Base() + ".zov")) return true;
    scale::TScaleData data;
    scale::LoadScaleData(data, Records());
    if (!data.Error.empty()) {
      std::fprintf(stderr, "%s\n", data.Error.c_str());
      return false;
    }
    const double seconds = scale::AppendOurs(data, Base());
    std::printf("built %s: %zu records in %.1f s\n", Base().c_str(), data.Records, seconds);
    return true;
  }();
  return ready;
}

// The database with one table view: Columns (field positions, 0 the structure) in Rows rows.
std::unique_ptr<TDBManager> OpenWithView(const std::vector<int32_t>& Columns, int32_t Rows) {
  RegisterPrintForms();
  auto db = OpenOrCreateDatabase(nullptr, nullptr, Base() + ".zov", "", false, false, nullptr);
  if (!db) return nullptr;
  TTableDescription& table = *db->FDBTableContent->GetItem(0);
  table.Clear();
  for (int32_t position : Columns) {
    TSingleTable column;
    column.FieldID = db->FDBContent->GetItem(position)->ThisID;
    column.ColWidth = position == kBenchStructure ? 200 : 140;
    table.SetData(table.DataCount() + 1, column);
  }
  table.SetNRows(Rows);
  return db;
}

struct TWindow {
  TForm* Frame = nullptr;
  TMDIChild* Child = nullptr;
  ~TWindow() { delete Frame; }
};

std::unique_ptr<TWindow> OpenWindow(const std::vector<int32_t>& Columns, int32_t Rows, int32_t Height) {
  auto w = std::make_unique<TWindow>();
  w->Frame = CreateForm<TForm>(Application);
  w->Frame->SetFormStyle(fsMDIForm);
  w->Frame->SetBounds(0, 0, 1200, Height + 100);
  w->Frame->Show();
  auto db = OpenWithView(Columns, Rows);
  if (!db) return nullptr;
  w->Child = new TMDIChild(std::move(db), 1150, Height, false);
  Application->ProcessMessages();
  // Tall rows fit the grid as it first opens only so far: the user drags the splitter down.
  if (w->Child->GridData->DataRowCount() < Rows) {
    w->Child->PanelGrid->SetHeight(Rows * 151 + 19 + 24);
    Application->ProcessMessages();
    w->Child->GrabBar1Move(w->Child->Splitter1);
  }
  return w;
}

// One page shown: the window moves to Record (its rows are read) and the grid paints.
void ShowPage(TMDIChild* Child, int32_t Record) {
  Child->Navigator->Clickulator(Record);
  Child->GridData->Repaint();
}

void RandomPages(benchmark::State& state, const std::vector<int32_t>& Columns, int32_t Rows, int32_t Height) {
  if (!EnsureDatabase()) {
    state.SkipWithError("no benchmark database");
    return;
  }
  auto w = OpenWindow(Columns, Rows, Height);
  TMDIChild* child = w->Child;
  const int32_t count = child->Manager()->NTotalPhysical();
  std::mt19937 random(42);
  std::uniform_int_distribution<int32_t> record(1, count);
  const int64_t readsBefore = child->Manager()->FRecordReads;
  double paintSeconds = 0;
  for (auto _ : state) {
    child->Navigator->Clickulator(record(random));
    const auto start = std::chrono::steady_clock::now();
    child->GridData->Repaint();
    paintSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["rows"] = child->GridData->DataRowCount();
  state.counters["paint_ms_per_page"] = paintSeconds * 1000.0 / static_cast<double>(state.iterations());
  state.counters["reads_per_page"] = static_cast<double>(child->Manager()->FRecordReads - readsBefore) /
                                     static_cast<double>(state.iterations());
}

void BM_TextPageAtRandom(benchmark::State& state) {
  RandomPages(state, {kBenchInChIKey, kBenchID, kBenchName, kBenchWeight}, TextRows, 40 * 20 + 200);
}

void BM_StructurePageAtRandom(benchmark::State& state) {
  RandomPages(state, {kBenchStructure, kBenchName, kBenchID}, StructureRows, StructureRows * 151 + 200);
}

void BM_TextPageDownSweep(benchmark::State& state) {
  if (!EnsureDatabase()) {
    state.SkipWithError("no benchmark database");
    return;
  }
  auto w = OpenWindow({kBenchInChIKey, kBenchID, kBenchName, kBenchWeight}, TextRows, 40 * 20 + 200);
  TMDIChild* child = w->Child;
  const int32_t count = child->Manager()->NTotalPhysical();
  ShowPage(child, 1);
  for (auto _ : state) {
    if (child->Navigator->CurrentRecord() + TextRows > count) {
      state.PauseTiming();
      ShowPage(child, 1);
      state.ResumeTiming();
    }
    child->Navigator->Clickulator(-TZOVNavigator::cdNextPage);
    child->GridData->Repaint();
  }
}

void BM_OpenWindow(benchmark::State& state) {
  if (!EnsureDatabase()) {
    state.SkipWithError("no benchmark database");
    return;
  }
  for (auto _ : state) {
    auto w = OpenWindow({kBenchStructure, kBenchName, kBenchID}, StructureRows, StructureRows * 151 + 200);
    benchmark::DoNotOptimize(w->Child);
  }
}

// RDKit draws the structures of 200 structure pages of the benchmark SD file in cells of the grid's
// size (200 x 150), as one page of 6 is drawn.
void BM_RdkitStructurePage(benchmark::State& state) {
  const std::string sdf = BenchDistinctSdfPath();
  const int pages = 200;
  const std::string script =
      "import time\n"
      "from rdkit import Chem\n"
      "from rdkit.Chem.Draw import rdMolDraw2D\n"
      "ms=[]\n"
      "for m in Chem.SDMolSupplier('" +
      sdf +
      "'):\n"
      "  if m: ms.append(m)\n"
      "  if len(ms)>=" +
      std::to_string(pages * StructureRows) +
      ": break\n"
      "t=time.perf_counter()\n"
      "for m in ms:\n"
      "  d=rdMolDraw2D.MolDraw2DCairo(200,150)\n"
      "  d.DrawMolecule(m)\n"
      "  d.FinishDrawing()\n"
      "print((time.perf_counter()-t)*1000/" +
      std::to_string(pages) + ")\n";
  for (auto _ : state) {
    const std::vector<double> figures = PythonScriptFigures(script);
    if (figures.empty()) {
      state.SkipWithError("RDKit not available");
      return;
    }
    state.SetIterationTime(figures[0] / 1000.0);
    state.counters["ms_per_page"] = figures[0];
  }
}

BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TextPageAtRandom)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_StructurePageAtRandom)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_TextPageDownSweep)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_RdkitStructurePage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv, [] {});
}
