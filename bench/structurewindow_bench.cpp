// Structures shown one after another in a structure window, as a record form shows them while the
// user pages through a database: ReadMolecule (copy, normalised indices) and a paint of the window.
// The structures are the first 10,000 records of the benchmark SD file (real NCI structures, see
// support/sdfstructures.h); RDKit's rdMolDraw2D draws the same records in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/sdfstructures.h"
#include "drawing/layerservices.h"
#include "editor/ui/structw.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"

namespace {

constexpr int Count = 10000;
constexpr int Width = 300, Height = 200;
// Structures a second shown by our window in this run, for the ratio to RDKit's rate.
double OwnRate = 0;

const std::vector<std::unique_ptr<TSimpleMolecule>>& Structures() {
  static const auto all = [] {
    auto v = ReadBenchStructures(BenchSdfPath());
    if (v.size() > Count) v.resize(Count);
    return v;
  }();
  return all;
}

void BM_StructureWindow(benchmark::State& state) {
  const auto& structures = Structures();
  if (structures.size() < Count) {
    state.SkipWithError("fewer than 10,000 structures in the benchmark SD file");
    return;
  }
  TForm* form = CreateForm<TForm>(Application);
  form->SetBounds(0, 0, Width + 40, Height + 60);
  auto* window = new TStructureWindow(form);
  window->SetParent(form);
  window->SetBounds(10, 10, Width, Height);
  int64_t paints = 0;
  window->OnPaint = [&](TObject*, TCanvas*) { ++paints; };
  form->Show();
  Application->ProcessMessages();
  paints = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const auto& m : structures) {
      window->ReadMolecule(m.get());
      window->Repaint();
    }
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  OwnRate = Count * static_cast<double>(state.iterations()) / elapsed.count();
  state.counters["structures/s"] =
      benchmark::Counter(Count * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // One paint per structure shown: the window really drew each one.
  state.counters["paints"] = static_cast<double>(paints);
  delete form;
}
BENCHMARK(BM_StructureWindow)->UseRealTime()->Unit(benchmark::kMillisecond);

// RDKit reads the same records and draws each into a 300 x 200 PNG image (Cairo), in its own process;
// only the drawing is timed.
void BM_RDKitMolDraw2D(benchmark::State& state) {
  const std::string script =
      "import sys, time\n"
      "from rdkit import Chem, RDLogger\n"
      "from rdkit.Chem.Draw import rdMolDraw2D\n"
      "RDLogger.DisableLog('rdApp.*')\n"
      "ms=[]\n"
      "for m in Chem.SDMolSupplier(sys.argv[1]):\n"
      "  if m is not None and m.GetNumAtoms() > 0: ms.append(m)\n"
      "  if len(ms) == " +
      std::to_string(Count) +
      ": break\n"
      "t=time.perf_counter()\n"
      "for m in ms:\n"
      "  d=rdMolDraw2D.MolDraw2DCairo(" +
      std::to_string(Width) + "," + std::to_string(Height) +
      ")\n"
      "  d.DrawMolecule(m)\n"
      "  d.FinishDrawing()\n"
      "print(len(ms), time.perf_counter()-t)\n";
  const std::string path = "/tmp/zarn_structurewindow_rdkit.py";
  std::ofstream(path) << script;
  for (auto _ : state) {
    const std::string out = RunBenchPython({path, BenchSdfPath()});
    int drawn = 0;
    double seconds = 0;
    if (std::sscanf(out.c_str(), "%d %lf", &drawn, &seconds) != 2 || seconds <= 0) {
      state.SkipWithError("RDKit not available");
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["rdkit structures"] = drawn;
    state.counters["ours/rdkit"] = OwnRate / (drawn / seconds);
  }
  state.counters["structures/s"] =
      benchmark::Counter(Count * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RDKitMolDraw2D)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication app(argc, argv);
  RegisterModuleStringTable(&ProgramStringTable());
  RegisterDrawingLayerServices();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
