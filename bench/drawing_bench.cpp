// Drawing structures on a bitmap as a structure window or a grid does: copy, fit, draw. The
// structures are the NCI sample of Debian's rdkit-data package (2D coordinates as stored);
// RDKit's Cairo drawer draws the same structures in the same run for comparison.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/pythonscript.h"
#include "drawing/drawmolecule.h"
#include "platform/graphics/bitmap.h"

namespace {

const char* const SampleFile = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";
// Structures a second drawn by our code in this run, for the ratio to RDKit's rate.
double OwnRate = 0;

int Field(const std::string& line, size_t from, size_t width) {
  return line.size() > from ? std::atoi(line.substr(from, width).c_str()) : 0;
}

std::vector<std::unique_ptr<TDrawMolecule>> LoadSample() {
  std::vector<std::unique_ptr<TDrawMolecule>> result;
  std::ifstream in(SampleFile);
  std::string line;
  while (std::getline(in, line)) {
    std::getline(in, line);
    std::getline(in, line);
    if (!std::getline(in, line)) break;
    const int na = Field(line, 0, 3), nb = Field(line, 3, 3);
    auto m = std::make_unique<TDrawMolecule>();
    for (int i = 0; i < na && std::getline(in, line); i++) {
      TSingleAtom a{};
      TAtomArray::AtomZero(a);
      a.RX = std::strtof(line.substr(0, 10).c_str(), nullptr);
      a.RY = -std::strtof(line.substr(10, 10).c_str(), nullptr);
      std::string sym = line.size() > 31 ? line.substr(31, 3) : "C";
      sym.erase(sym.find_last_not_of(' ') + 1);
      a.NA = static_cast<uint8_t>(TAtomArray::PositionOfAtom(sym));
      a.NV = TAtomArray::ValencyOfAtom(a.NA);
      m->FAtom->Append(&a, 1);
    }
    for (int i = 0; i < nb && std::getline(in, line); i++) {
      TSingleBond b{};
      TBondArray::BondZero(b);
      b.AT[0] = static_cast<uint16_t>(Field(line, 0, 3));
      b.AT[1] = static_cast<uint16_t>(Field(line, 3, 3));
      b.TB = static_cast<uint8_t>(Field(line, 6, 3));
      m->FBond->Append(&b, 1);
    }
    while (std::getline(in, line) && line.rfind("$$$$", 0) != 0) {
    }
    m->DefineConn();
    if (m->FAtom->NAtoms() > 0) result.push_back(std::move(m));
  }
  return result;
}

// 10,000 structures a run, each copied, fitted into 300 x 200 pixels and drawn.
void BM_DrawStructures(benchmark::State& state) {
  const auto sample = LoadSample();
  if (sample.empty()) {
    state.SkipWithError("no sample structures");
    return;
  }
  TBitmap bitmap;
  bitmap.SetSize(300, 200);
  TDrawMolecule work;
  work.FIOPT1 = hs_Hetero;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int i = 0; i < 10000; i++) {
      work.MoleculeCopy(sample[static_cast<size_t>(i) % sample.size()].get());
      bitmap.Canvas()->Brush()->SetColor(clWhite);
      bitmap.Canvas()->FillRect(TRect{0, 0, 300, 200});
      work.RectResize(15, 15, 285, 185, false);
      work.DisplayMolecule(bitmap.Canvas());
    }
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  OwnRate = 10000.0 * static_cast<double>(state.iterations()) / elapsed.count();
  state.counters["structures/s"] =
      benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawStructures)->UseRealTime()->Unit(benchmark::kMillisecond);

// RDKit draws the same sample 10,000 times into 300 x 200 PNG images (Cairo), in its own process.
void BM_RDKitDrawStructures(benchmark::State& state) {
  const std::string script =
      "import time\n"
      "from rdkit import Chem\n"
      "from rdkit.Chem.Draw import rdMolDraw2D\n"
      "ms=[m for m in Chem.SDMolSupplier('" +
      std::string(SampleFile) +
      "') if m]\n"
      "t=time.perf_counter()\n"
      "for i in range(10000):\n"
      "  d=rdMolDraw2D.MolDraw2DCairo(300,200)\n"
      "  d.DrawMolecule(ms[i%len(ms)])\n"
      "  d.FinishDrawing()\n"
      "print(time.perf_counter()-t)\n";
  for (auto _ : state) {
    const std::vector<double> figures = PythonScriptFigures(script);
    if (figures.empty()) {
      state.SkipWithError("RDKit not available");
      return;
    }
    const double seconds = figures[0];
    state.SetIterationTime(seconds);
    if (seconds > 0) state.counters["ours/rdkit"] = OwnRate / (10000.0 / seconds);
  }
  state.counters["structures/s"] =
      benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RDKitDrawStructures)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Fonts need a GUI application object (headless).
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
