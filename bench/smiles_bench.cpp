// Reads the 5,000 SMILES of the NCI sample (Debian's rdkit-data) with 2D layout, and RDKit's
// parse plus 2D coordinates of the same sample in the same run, with the ratio of the rates.
// Our layout runs on one core (no helper threads) and with its helper threads; each run prints
// the slowest structure's time. The random start points of the layout come from a fixed seed, as
// in the layout digest test, so that every run lays out the same drawings.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/pythonscript.h"
#include "drawing/layouthelpers.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/randomsource.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/programstrings.h"

namespace {

constexpr const char* SampleFile = "/usr/share/RDKit/Data/NCI/first_5K.smi";
double OwnRate[2] = {};  // one core, with helpers

std::vector<std::string> ReadSample() {
  std::vector<std::string> lines;
  std::ifstream in(SampleFile);
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find_first_of(" \t")));
  return lines;
}

// Argument 0: one core; 1: with the layout's helper threads.
void BM_SmilesWithLayout(benchmark::State& state) {
  RegisterModuleStringTable(&ProgramStringTable());  // the element table is read from it
  const auto sample = ReadSample();
  if (sample.empty()) {
    state.SkipWithError("rdkit-data not installed");
    return;
  }
  const unsigned helpers = LayoutHelperCount();
  const bool threaded = state.range(0) != 0;
  SetLayoutHelperCount(threaded ? helpers : 0);
  SetMoleculeRandomSeed(1);
  double slowest = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state)
    for (const std::string& s : sample) {
      const auto one = std::chrono::steady_clock::now();
      TSimpleMolecule m;
      benchmark::DoNotOptimize(SmilesToMolecule(s, m, true));
      slowest =
          std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - one).count());
    }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  SetMoleculeRandomSeed(std::nullopt);
  SetLayoutHelperCount(helpers);
  const double done = static_cast<double>(sample.size()) * static_cast<double>(state.iterations());
  OwnRate[threaded] = done / elapsed.count();
  state.counters["structures/s"] = benchmark::Counter(done, benchmark::Counter::kIsRate);
  state.counters["slowest_ms"] = slowest * 1000;
  state.counters["helpers"] = threaded ? helpers : 0;
}
BENCHMARK(BM_SmilesWithLayout)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RDKitSmilesWith2DCoords(benchmark::State& state) {
  const std::string script =
      "import time\n"
      "from rdkit import Chem\n"
      "from rdkit.Chem import rdDepictor\n"
      "ss=[l.split()[0] for l in open('" +
      std::string(SampleFile) +
      "') if l.strip()]\n"
      "t=time.perf_counter()\n"
      "for s in ss:\n"
      "  m=Chem.MolFromSmiles(s)\n"
      "  if m: rdDepictor.Compute2DCoords(m)\n"
      "print(time.perf_counter()-t, len(ss))\n";
  for (auto _ : state) {
    const std::vector<double> figures = PythonScriptFigures(script);
    if (figures.size() != 2) {
      state.SkipWithError("RDKit not available");
      return;
    }
    const double seconds = figures[0], count = figures[1];
    state.SetIterationTime(seconds);
    if (seconds > 0) {
      state.counters["structures/s"] = count / seconds;
      state.counters["ours/rdkit one core"] = OwnRate[0] / (count / seconds);
      state.counters["ours/rdkit threaded"] = OwnRate[1] / (count / seconds);
    }
  }
}
BENCHMARK(BM_RDKitSmilesWith2DCoords)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
