// Atom-property prediction: a code file learnt (maximal sphere 6) from 5,000 structures of the SD
// file of molfile_bench, a value on every atom, then the prediction of every atom of the 1,000
// structures that follow, printed as structures per second next to RDKit computing the Gasteiger
// charges of the same 1,000 structures (bench/predict_rdkit.py) in the same run, and the ratio
// (target: at least 0.5). The second benchmark predicts every group of four atoms of a 100-atom
// structure (3,921,225 groups) from a file of groups of four (target: under 5 seconds). Each run
// fails when it predicts nothing. ZARN_MOLFILE_SDF names another SD file.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/spheres.h"
#include "bench/support/sdfstructures.h"
#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "formats/smiles/smilesparser.h"
#include "platform/rtl/streams.h"

namespace {

constexpr size_t TrainingCount = 5000, PredictedCount = 1000;

std::string Folder() {
  const std::string folder = (std::filesystem::temp_directory_path() / "zarn-predict-bench").string();
  std::filesystem::create_directories(folder);
  return folder;
}

// A code file learnt from the structures; every atom (or every run of atom-count consecutive atom
// numbers) carries a value made from its elements.
void Learn(TSpheresCodes& codes, const std::vector<const TSimpleMolecule*>& structures) {
  TEditedMolecule em;
  size_t next = 0;
  const int k = codes.atomCount();
  auto reader = [&](TSimpleMolecule& m, std::vector<TAtomPropertyEntry>& entries, int32_t& nProp, int32_t) {
    m.MoleculeCopy(structures[next++]);
    nProp = 0;
    for (uint32_t a = 1; a + k - 1 <= m.FAtom->NAtoms() && nProp < static_cast<int32_t>(entries.size());
         ++a) {
      TAtomPropertyEntry& e = entries[static_cast<size_t>(nProp++)];
      for (int q = 0; q < k; ++q) e.Atoms[q] = static_cast<uint16_t>(a + q);
      e.Value = static_cast<float>(m.FAtom->NA(a)) + 0.25f * m.FAtom->NB(a);
    }
    return static_cast<int32_t>(structures.size() - next);
  };
  codes.CreateIndeces(reader, &em, nullptr);
}

void BM_PredictAtoms(benchmark::State& state) {
  const std::string path = BenchSdfPath();
  const auto structures = ReadBenchStructures(path, TrainingCount + PredictedCount);
  if (structures.size() < TrainingCount + PredictedCount) {
    state.SkipWithError("too few structures");
    return;
  }
  const AnsiString file = Folder() + "/atoms";
  TSpheresCodes::PrepareFile(file, "bench", sdValues, 6, 1);
  TSpheresCodes codes(file, true);
  std::vector<const TSimpleMolecule*> training;
  for (size_t i = 0; i < TrainingCount; ++i) training.push_back(structures[i].get());
  Learn(codes, training);
  double seconds = 0;
  int64_t hits = 0, atoms = 0;
  for (auto _ : state) {
    TEditedMolecule em;
    hits = atoms = 0;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = TrainingCount; i < structures.size(); ++i) {
      TMemoryStream stream;
      const int32_t written = codes.Predict(structures[i].get(), &em, &stream);
      hits += written > 1 ? (written - 1) / 24 : 0;
      atoms += structures[i]->FAtom->NAtoms();
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  std::filesystem::remove_all(Folder());
  if (hits == 0) state.SkipWithError("nothing was predicted");
  state.counters["structures/s"] = static_cast<double>(PredictedCount) / seconds;
  state.counters["atoms predicted"] = static_cast<double>(hits);
  state.counters["atoms"] = static_cast<double>(atoms);
  // RDKit charges the same 1,000 structures: the SD file's records after the training ones.
  const std::string slice = Folder() + "/slice.sdf";
  {
    std::ifstream in(path);
    std::ofstream out(slice);
    size_t record = 0;
    for (std::string line; std::getline(in, line) && record < TrainingCount + PredictedCount;) {
      if (record >= TrainingCount) out << line << "\n";
      if (line.rfind("$$$$", 0) == 0) ++record;
    }
  }
  std::istringstream rdkit(RunBenchPython(
      {std::string(ZARN_BENCH_DIR) + "/predict_rdkit.py", slice, std::to_string(PredictedCount)}));
  double rdkitCount = 0, rdkitAtoms = 0, rdkitSeconds = 0;
  rdkit >> rdkitCount >> rdkitAtoms >> rdkitSeconds;
  std::filesystem::remove_all(Folder());
  if (rdkitCount != static_cast<double>(PredictedCount) || rdkitAtoms != static_cast<double>(atoms))
    state.SkipWithError("RDKit charged other structures");
  if (rdkitSeconds > 0) {
    state.counters["rdkit structures/s"] = rdkitCount / rdkitSeconds;
    state.counters["ratio"] = (static_cast<double>(PredictedCount) / seconds) / (rdkitCount / rdkitSeconds);
  }
}
BENCHMARK(BM_PredictAtoms)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PredictGroupsOfFour(benchmark::State& state) {
  // 100 heavy atoms: 25 units of an amide chain with a methyl branch.
  std::string smiles;
  for (int i = 0; i < 25; ++i) smiles += "CC(=O)N";
  TSimpleMolecule big;
  if (!SmilesToMolecule(smiles, big, true) || big.FAtom->NAtoms() != 100) {
    state.SkipWithError("the 100-atom structure did not parse");
    return;
  }
  const auto structures = ReadBenchStructures(BenchSdfPath(), 200);
  std::vector<const TSimpleMolecule*> training{&big};
  for (const auto& s : structures) training.push_back(s.get());
  const AnsiString file = Folder() + "/groups";
  TSpheresCodes::PrepareFile(file, "bench", sdValues, 6, 4);
  TSpheresCodes codes(file, true);
  Learn(codes, training);
  double seconds = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    TEditedMolecule em;
    TMemoryStream stream;
    const auto start = std::chrono::steady_clock::now();
    const int32_t written = codes.Predict(&big, &em, &stream);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    hits = written > 1 ? (written - 1) / (22 + 2 * 4) : 0;
  }
  std::filesystem::remove_all(Folder());
  if (hits == 0) state.SkipWithError("nothing was predicted");
  state.counters["seconds"] = seconds;
  state.counters["groups predicted"] = static_cast<double>(hits);
  state.counters["groups tried"] = 3921225;
}
BENCHMARK(BM_PredictGroupsOfFour)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
