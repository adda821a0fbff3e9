// Layout clean-up over the NCI sample of Debian's rdkit-data, each SMILES read with its rule
// layout: the overlap removal per structure, and the clash count by its sweep next to the plain
// test of every bond pair and atom pair, which gives the same counts.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drawing/layoutclashes.h"
#include "drawing/overlaps.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/programstrings.h"

namespace {

constexpr const char* SampleFile = "/usr/share/RDKit/Data/NCI/first_5K.smi";

// The lambda runs once, on the first call, and the benchmarks here then share its result. They
// call this before their timing loops, so reading and parsing are not timed. If the file can't be
// opened, the first getline fails and the list stays empty.
const std::vector<std::unique_ptr<TSimpleMolecule>>& Sample() {
  static const auto sample = [] {
    std::vector<std::unique_ptr<TSimpleMolecule>> out;
    std::ifstream in(SampleFile);
    for (std::string line; std::getline(in, line);) {
      auto m = std::make_unique<TSimpleMolecule>();
      try {
        // Only the text before the first space or tab is parsed: "CCO 12" gives "CCO". Without a
        // separator, find_first_of returns npos and substr keeps the whole line.
        if (!SmilesToMolecule(line.substr(0, line.find_first_of(" \t")), *m, true)) continue;
      } catch (...) {
        // A line that throws is dropped like one that returns false, so the rates count only
        // structures that were read.
        continue;
      }
      m->DefineConn();
      m->AllAboutCycles();
      out.push_back(std::move(m));
    }
    return out;
  }();
  return sample;
}

int AllPairs(const TSimpleMolecule& m, float d) {
  const TBondArray& bonds = *m.FBond;
  if (bonds.NBonds() < 2) return 0;
  int count = 0;
  for (uint32_t i = 1; i <= bonds.NBonds(); ++i)
    for (uint32_t j = i + 1; j <= bonds.NBonds(); ++j) {
      // Bonds with a common atom meet there by construction, so they are left out: 1-2 with 2-3 is
      // skipped, 1-2 with 3-4 is tested.
      const bool share = bonds.AT(i, 1) == bonds.AT(j, 1) || bonds.AT(i, 1) == bonds.AT(j, 2) ||
                         bonds.AT(i, 2) == bonds.AT(j, 1) || bonds.AT(i, 2) == bonds.AT(j, 2);
      if (!share && BondsClash(m, static_cast<int>(i), static_cast<int>(j), d)) ++count;
    }
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i)
    for (uint32_t j = i + 1; j <= m.FAtom->NAtoms(); ++j) {
      const double dx = m.FAtom->RX(i) - m.FAtom->RX(j), dy = m.FAtom->RY(i) - m.FAtom->RY(j);
      // Bonded pairs are tested too. The caller passes a sixth of the average bond length, so the
      // limit is a third of it: at length 1.5, d is 0.25 and atoms closer than 0.5 count.
      if (std::sqrt(dx * dx + dy * dy) < 2.0 * d) ++count;
    }
  return count;
}

void Structures(benchmark::State& state, size_t n) {
  state.counters["structures/s"] = benchmark::Counter(
      static_cast<double>(n) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RemoveOverlaps(benchmark::State& state) {
  const auto& sample = Sample();
  if (sample.empty()) {
    state.SkipWithError("rdkit-data not installed");
    return;
  }
  TSimpleMolecule work;
  for (auto _ : state)
    for (const auto& m : sample) {
      // The sample is shared, so the clean-up works on a fresh copy each time and every pass
      // starts from the same layout. The copying is part of the measured time.
      work.MoleculeCopy(m.get());
      benchmark::DoNotOptimize(RemoveOverlaps(work));
    }
  Structures(state, sample.size());
}
BENCHMARK(BM_RemoveOverlaps)->Unit(benchmark::kMillisecond);

void BM_CountLayoutClashes(benchmark::State& state) {
  const auto& sample = Sample();
  for (auto _ : state)
    for (const auto& m : sample)
      benchmark::DoNotOptimize(CountLayoutClashes(*m, false, m->AverageBondLength() / 6));
  Structures(state, sample.size());
}
BENCHMARK(BM_CountLayoutClashes)->Unit(benchmark::kMillisecond);

void BM_CountEveryPair(benchmark::State& state) {
  const auto& sample = Sample();
  for (auto _ : state)
    for (const auto& m : sample) benchmark::DoNotOptimize(AllPairs(*m, m->AverageBondLength() / 6));
  Structures(state, sample.size());
}
BENCHMARK(BM_CountEveryPair)->Unit(benchmark::kMillisecond);

}  // namespace

// The class computation works on an edited molecule, which measures its font: a GUI application
// object (headless) must exist.
int main(int argc, char** argv) {
  // Must precede the QGuiApplication constructor, which picks the platform from this variable. The
  // last argument, 0, keeps a value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  RegisterModuleStringTable(&ProgramStringTable());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
