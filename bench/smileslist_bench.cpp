// SMILES lists through the Open Babel bridge: 10,000 structures of the bench generator
// (bench/make_molfile_sdf.py, the NCI sample of Debian's rdkit-data repeated) exported as canonical
// SMILES lines and the list imported back as molecules, beside Open Babel converting the same SD
// file to canonical SMILES in one run (obabel FILE -ocan -O out.smi), in the same run. Both sides
// must write one line per structure; the import must give one molecule per line.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/openbabel.h"
#include "bench/support/sdfstructures.h"
#include "drawing/layerservices.h"
#include "platform/rtl/programstrings.h"
#include "transfer/ui/openbabel.h"

namespace {

// Times three steps in registration order, and the order matters: the export writes the list that
// the import then reads, and leaves its rate in a global for the Open Babel run to divide by. The
// source file and the parsed structures are made on first use and kept for the process, so their
// cost stays outside the timed sections. Each benchmark checks its line or molecule count after
// timing and reports an error instead of a rate when the count is wrong.
constexpr size_t kRecords = 10000;
// Zero means not measured: the export rate is set only after its line check has passed.
double OwnExportRate = 0, OpenBabelRate = 0;

// The first kRecords records of the generator's file, as a file of their own.
const std::string& SourceFile() {
  static const std::string path = [] {
    const std::string out = (std::filesystem::temp_directory_path() / "zarn-smileslist-bench.sdf").string();
    std::ifstream in(BenchSdfPath(), std::ios::binary);
    std::ofstream to(out, std::ios::binary);
    size_t records = 0;
    // The count is tested before the read, so copying stops right after the last wanted
    // terminator. A shorter input gives fewer records, which the size check in the export
    // benchmark catches.
    for (std::string line; records < kRecords && std::getline(in, line);) {
      to << line << '\n';
      // Only the first four characters are compared, so a terminator followed by a carriage return
      // still counts.
      if (line.compare(0, 4, "$$$$") == 0) ++records;
    }
    // The output stream is destroyed as the lambda returns, which flushes and closes the file
    // before any caller can open it.
    return out;
  }();
  return path;
}

const std::vector<std::unique_ptr<TSimpleMolecule>>& Structures() {
  static const auto structures = ReadBenchStructures(SourceFile(), kRecords);
  return structures;
}

size_t LineCount(const std::string& File) {
  std::ifstream in(File, std::ios::binary);
  size_t lines = 0;
  // Adds 1 for a line with text and 0 for an empty one, so "C", "", "N" counts as 2.
  for (std::string line; std::getline(in, line);) lines += !line.empty();
  return lines;
}

const std::string ListFile = (std::filesystem::temp_directory_path() / "zarn-smileslist-bench.smi").string();

void Prepare() {
  RegisterModuleStringTable(&ProgramStringTable());
  RegisterDrawingLayerServices();
}

void BM_ExportSmiles(benchmark::State& state) {
  Prepare();
  if (!OpenBabelAvailable()) return state.SkipWithError("obabel not installed");
  const auto& structures = Structures();
  if (structures.size() != kRecords) return state.SkipWithError("too few structures");
  int failed = 0;
  double seconds = 0;
  for (auto _ : state) {
    size_t next = 0;
    const auto start = std::chrono::steady_clock::now();
    const int result = ExportSmilesWithOpenBabel(
        nullptr, ListFile, static_cast<int>(kRecords), nullptr,
        [&](TSimpleMolecule* Molecule) {
          // The index is unchecked; it relies on the size check above and on kRecords being the
          // count passed to the export.
          Molecule->MoleculeCopy(structures[next].get());
          // The increment comes after the copy, so structure 0 gets the title "1" and the last one
          // "10000".
          Molecule->SetJCAMPTitle(std::to_string(++next));
        },
        &failed);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Unconverted structures do not end the run here; the line check below accounts for them.
    if (result != obNoError && result != obNotConverted) return state.SkipWithError("export failed");
  }
  const size_t lines = LineCount(ListFile);
  // Every structure must be either written or counted as failed: 9,990 lines with 10 failures
  // pass, 9,990 with 9 do not.
  if (lines + static_cast<size_t>(failed) != kRecords || lines == 0)
    return state.SkipWithError("lines missing");
  OwnExportRate = static_cast<double>(kRecords * state.iterations()) / seconds;
  state.counters["structures/s"] = OwnExportRate;
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["failed"] = failed;
}
BENCHMARK(BM_ExportSmiles)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportSmiles(benchmark::State& state) {
  Prepare();
  // When only this benchmark is selected, a list left in the temporary folder by an earlier run is
  // enough.
  if (!OpenBabelAvailable() || !std::filesystem::exists(ListFile)) return state.SkipWithError("no list");
  const size_t lines = LineCount(ListFile);
  size_t molecules = 0;
  double seconds = 0;
  for (auto _ : state) {
    // Reset on each pass, so the count compared with the lines is that of one pass.
    molecules = 0;
    const auto start = std::chrono::steady_clock::now();
    ImportSmilesWithOpenBabel(nullptr, ListFile, nullptr, [&molecules](TSimpleMolecule*) { ++molecules; });
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // The zero test is needed because an empty list would otherwise match with 0 on both sides.
  if (molecules != lines || molecules == 0) return state.SkipWithError("molecules missing");
  state.counters["structures/s"] = static_cast<double>(molecules * state.iterations()) / seconds;
  state.counters["molecules"] = static_cast<double>(molecules);
}
BENCHMARK(BM_ImportSmiles)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenBabelToCanonicalSmiles(benchmark::State& state) {
  const std::string out = (std::filesystem::temp_directory_path() / "zarn-smileslist-obabel.smi").string();
  size_t lines = 0;
  double seconds = 0;
  for (auto _ : state) {
    TProcessOptions options;
    options.Program = "obabel";
    options.Arguments = {SourceFile(), "-ocan", "-O", out};
    options.CaptureError = true;
    // The time covers starting the process and reading the SD file, whereas the export starts from
    // structures already in memory.
    const auto start = std::chrono::steady_clock::now();
    const TProcessResult result = RunProcess(options);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.ExitCode != 0) return state.SkipWithError("obabel failed");
    lines = LineCount(out);
  }
  std::filesystem::remove(out);
  if (lines != kRecords) return state.SkipWithError("obabel wrote another number of lines");
  OpenBabelRate = static_cast<double>(kRecords * state.iterations()) / seconds;
  state.counters["structures/s"] = OpenBabelRate;
  // Above 1 our export is faster: 6,000 against 3,000 structures a second gives 2.
  if (OwnExportRate > 0) state.counters["export_ratio"] = OwnExportRate / OpenBabelRate;
}
BENCHMARK(BM_OpenBabelToCanonicalSmiles)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
