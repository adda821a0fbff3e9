// Layout of large fused ring systems that no layout template fits, read from SMILES with 2D
// layout, beside RDKit's parse plus 2D coordinates of the same SMILES in the same run, with the
// ratio of the times: a ladder of 98 fused four-membered rings (200 atoms, 99 ring labels each
// opened and closed once) and buckminsterfullerene (a 60-atom cage).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/support/pythonscript.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/programstrings.h"

namespace {

std::string Ladder() {
  std::string s = "CC";
  for (int pass = 0; pass < 2; ++pass)
    for (int label = 1; label <= 99; ++label)
      s += "C" + (label < 10 ? std::to_string(label) : "%" + std::to_string(label));
  return s;
}

const std::string kFullerene =
    "c12c3c4c5c1c1c6c7c2c2c8c3c3c9c4c4c%10c5c5c1c1c6c6c%11c7c2c2c7c8c3c3c8c9c4c4c9c%10c5c5c1c1c6c6c%11c2"
    "c2c7c3c3c8c4c4c9c5c1c1c6c2c3c41";

double OwnSeconds[2] = {0, 0};

void BM_FusedRingsLayout(benchmark::State& state) {
  RegisterModuleStringTable(&ProgramStringTable());  // the element table is read from it
  const std::string smiles = state.range(0) == 0 ? Ladder() : kFullerene;
  const auto start = std::chrono::steady_clock::now();
  uint32_t atoms = 0;
  for (auto _ : state) {
    TSimpleMolecule m;
    benchmark::DoNotOptimize(SmilesToMolecule(smiles, m, true));
    atoms = m.FAtom->NAtoms();
  }
  state.counters["atoms"] = atoms;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  OwnSeconds[state.range(0)] = elapsed.count() / static_cast<double>(state.iterations());
  state.SetLabel(state.range(0) == 0 ? "ladder, 200 atoms" : "fullerene, 60 atoms");
}
BENCHMARK(BM_FusedRingsLayout)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RDKitFusedRings2DCoords(benchmark::State& state) {
  const std::string smiles = state.range(0) == 0 ? Ladder() : kFullerene;
  const std::string script =
      "import time\n"
      "from rdkit import Chem\n"
      "from rdkit.Chem import rdDepictor\n"
      "t=time.perf_counter()\n"
      "for i in range(5):\n"
      "  m=Chem.MolFromSmiles('" +
      smiles +
      "')\n"
      "  rdDepictor.Compute2DCoords(m)\n"
      "print((time.perf_counter()-t)/5)\n";
  for (auto _ : state) {
    const std::vector<double> figures = PythonScriptFigures(script);
    if (figures.empty()) {
      state.SkipWithError("RDKit not available");
      break;
    }
    const double seconds = figures[0];
    state.SetIterationTime(seconds);
    if (seconds > 0) state.counters["ours/rdkit time"] = OwnSeconds[state.range(0)] / seconds;
  }
  state.SetLabel(state.range(0) == 0 ? "ladder, 200 atoms" : "fullerene, 60 atoms");
}
BENCHMARK(BM_RDKitFusedRings2DCoords)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
