// Diverse subsets: matrix maximization picks 1,000 of the 100,000 distinct structures of the bench
// generator (bench/make_molfile_sdf.py --distinct) and stepwise elimination orders the first
// 25,000, from the structures' code lists (computed beforehand, not timed). RDKit's MaxMinPicker
// picks 1,000 of the same structures from Morgan fingerprints of radius 2 in the same run
// (bench/diversity_rdkit.py, fingerprints not timed). Printed: our times (collecting the molecules,
// preparing, picking), RDKit's, the ratio, the number each side picked (both must pick 1,000) and
// the mean pairwise Tanimoto of both subsets on RDKit's fingerprints.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/diversitycalc.h"
#include "bench/support/sdfstructures.h"
#include "drawing/layerservices.h"
#include "molecule/drawingservices.h"

namespace {

// Shared by three places that must agree: the progress callback that stops our picking, the count
// handed to the RDKit script and the final check of both sides.
constexpr int32_t Picks = 1000;
constexpr size_t Eliminated = 25000;

double SecondsSince(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Codes holds two int32 values per fragment code item, back to back, so its size is always even.
// Record counts the skipped records too, so it can be larger than the structure's index in the
// vector.
struct TStructureCodes {
  int32_t Record;  // 0-based in the SD file
  std::vector<int32_t> Codes;
};

// The code lists of the SD file's records that have atoms.
std::vector<TStructureCodes> ReadCodes(const std::string& Path) {
  std::vector<TStructureCodes> out;
  TextFile f;
  AssignFile(f, Path);
  SetTextBuf(f, 65536);
  Reset(f);
  AnsiString name, comment, line;
  // The record number advances on every pass, the skipped ones included, so it stays the position
  // in the file that the RDKit script is given.
  for (int32_t record = 0; !Eof(f); ++record) {
    TSimpleMolecule m;
    SDFLoad(m, f, name, comment, nullptr, true, nullptr, false);
    // Skips what is left of the record, such as its data fields, so that the next SDFLoad starts
    // at the following one.
    while (!Eof(f)) {
      Readln(f, line);
      if (line.compare(0, 4, "$$$$") == 0) break;
    }
    if (m.FAtom->NAtoms() == 0) continue;
    DrawingServices().CalculateAllIndeces(m);
    const TVirtArray* list = m.FragmentCodeList();
    if (!list || list->MaxIndex() == 0) continue;
    // Each list item is two int32 values, 8 bytes: 30 items give 60 values and a copy of 240
    // bytes. The copy is needed because m is destroyed at the end of the pass.
    TStructureCodes s{record, std::vector<int32_t>(list->MaxIndex() * 2)};
    std::memcpy(s.Codes.data(), list->Memory(), s.Codes.size() * 4);
    out.push_back(std::move(s));
  }
  CloseFile(f);
  return out;
}

// Count must not exceed Structures.size(), as the index is not checked. Molecules are added under
// their position in Structures, which lets a pick be traced back to its record.
std::unique_ptr<TDiversityCalculations> Collect(const std::vector<TStructureCodes>& Structures,
                                                size_t Count) {
  auto d = std::make_unique<TDiversityCalculations>(nullptr, false, static_cast<int32_t>(Count));
  for (size_t k = 0; k < Count; ++k) {
    int32_t screens;
    bool isNew;
    const int32_t key[3] = {0, 0, 0};
    d->AddMolecularScreens(static_cast<int32_t>(k), key, 2,
                           static_cast<int32_t>(Structures[k].Codes.size() / 2), Structures[k].Codes.data(),
                           false, screens, isNew);
  }
  return d;
}

void BM_Diversity(benchmark::State& state) {
  // Has to come before ReadCodes, which calls DrawingServices() for every structure.
  RegisterDrawingLayerServices();
  const std::string sdf = BenchDistinctSdfPath();
  auto start = std::chrono::steady_clock::now();
  const auto structures = ReadCodes(sdf);
  std::printf("read %zu structures and their codes in %.1f s (not counted)\n", structures.size(),
              SecondsSince(start));
  // Also guards Collect below, which indexes the first 100,000 entries.
  if (structures.size() < 100000) {
    state.SkipWithError("fewer than 100,000 structures");
    return;
  }
  double collecting = 0, preparing = 0, picking = 0, eliminating = 0;
  std::vector<int32_t> picked;
  for (auto _ : state) {
    start = std::chrono::steady_clock::now();
    const auto d = Collect(structures, 100000);
    collecting = SecondsSince(start);
    start = std::chrono::steady_clock::now();
    d->PrepareInitialSelection(false);
    preparing = SecondsSince(start);
    TInt32List list;
    // The list goes in holding every molecule index and comes back holding the selection, which is
    // read from it below.
    for (int32_t k = 0; k < d->NMolecules(); ++k) list.Add(k);
    // Cancelling at the progress report for 1,000 ends the picking there instead of letting it
    // order all 100,000 molecules.
    d->SetOnProgress([](TObject*, int32_t, int32_t current, bool& cancel) { cancel = current == Picks; });
    TFloatListar curve(0);
    start = std::chrono::steady_clock::now();
    d->MatrixMaximization(&list, &curve);
    picking = SecondsSince(start);
    picked.clear();
    // Turns a molecule index into its record number. If record 0 had no atoms, index 0 is record
    // 1, and 1 is what gets written for RDKit.
    for (int32_t k = 0; k < list.Count(); ++k)
      picked.push_back(structures[static_cast<size_t>(list.getAsLongint(k))].Record);
    std::printf("matrix maximization: %d screens, curve %.4f at 2, %.4f at %d\n", d->NScreens(),
                curve.Data(2), curve.Data(curve.MaxIndex()), curve.MaxIndex());

    const auto e = Collect(structures, Eliminated);
    // Unlike the maximization, this one time covers preparing and eliminating together; collecting
    // is again left out.
    start = std::chrono::steady_clock::now();
    e->PrepareInitialSelection(true);
    TInt32List order;
    for (int32_t k = 0; k < e->NMolecules(); ++k) order.Add(k);
    TFloatListar eliminationCurve(0);
    if (!e->StepwiseElimination(&order, &eliminationCurve)) state.SkipWithError("elimination stopped");
    eliminating = SecondsSince(start);
    std::printf("stepwise elimination of %d: curve %.4f at 4, %.4f at 1,000\n", order.Count(),
                eliminationCurve.Data(4), eliminationCurve.Data(1000));
  }
  // The process ID keeps runs at the same time from overwriting each other's picks.
  const std::string picksFile = "/tmp/zarn-diversity-picks-" + std::to_string(getpid()) + ".txt";
  {
    // The enclosing block closes the stream, so the picks are flushed before the Python process
    // reads them.
    std::ofstream out(picksFile);
    for (const int32_t r : picked) out << r << "\n";
  }
  std::istringstream rdkit(RunBenchPython(
      {std::string(ZARN_BENCH_DIR) + "/diversity_rdkit.py", sdf, std::to_string(Picks), picksFile}));
  std::remove(picksFile.c_str());
  // The zeros matter when the script prints nothing: rdPicks then stays 0 and the check for 1,000
  // picks reports the error.
  double loading = 0, rdPicking = 0, rdMean = 0, ourMean = 0;
  size_t rdStructures = 0, rdPicks = 0;
  // The order must match the one in which the script prints its six figures.
  rdkit >> loading >> rdStructures >> rdPicking >> rdPicks >> rdMean >> ourMean;
  std::printf("RDKit: %zu structures read and fingerprinted in %.1f s (not counted)\n", rdStructures,
              loading);
  std::printf("ours: collect %.3f s, prepare %.3f s, pick %zu in %.3f s (prepare + pick %.3f s)\n",
              collecting, preparing, picked.size(), picking, preparing + picking);
  std::printf("RDKit MaxMinPicker: pick %zu in %.3f s\n", rdPicks, rdPicking);
  // Above 1 when ours is faster: 2.0 s for RDKit against 0.5 s for ours gives 4.
  std::printf("ratio RDKit / ours (prepare + pick): %.2f\n", rdPicking / (preparing + picking));
  std::printf("stepwise elimination of %zu: %.3f s\n", Eliminated, eliminating);
  std::printf("mean pairwise Tanimoto (Morgan r=2) of the picks: ours %.4f, RDKit's %.4f\n", ourMean, rdMean);
  if (picked.size() != static_cast<size_t>(Picks) || rdPicks != static_cast<size_t>(Picks))
    state.SkipWithError("the two sides did not pick 1,000 structures each");
  state.counters["ours s"] = preparing + picking;
  state.counters["rdkit s"] = rdPicking;
  state.counters["rdkit/ours"] = rdPicking / (preparing + picking);
  state.counters["elimination s"] = eliminating;
}
// One iteration, because each pass overwrites the times rather than adding them up.
BENCHMARK(BM_Diversity)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
