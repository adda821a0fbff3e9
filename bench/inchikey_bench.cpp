// InChIKeys of real structures: the NCI and PubChem samples of Debian's rdkit-data package read
// once with the SD reader, then every molecule's standard InChIKey made through the InChI
// library. Prints keys per second, Open Babel's rate for the same files (obabel -oinchikey, timed
// in the same run, reading included) and the ratio.
// BM_ReadAndInChIKeys reads the SD file of molfile_bench (at least 100,000 records, see
// bench/support/sdfstructures.h) record by record and makes each record's key, on one thread,
// beside obabel -oinchikey over the same file.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/sdfstructures.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/tests/molfiletestutil.h"
#include "platform/rtl/process.h"
#include "platform/rtl/programstrings.h"

namespace {

const std::vector<std::string> Files = {"/usr/share/RDKit/Data/NCI/first_200.props.sdf",
                                        "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf"};

std::vector<std::unique_ptr<TSimpleMolecule>> LoadAll() {
  std::vector<std::unique_ptr<TSimpleMolecule>> molecules;
  for (const std::string& file : Files)
    for (auto& mol : ReadSdFile(file)) molecules.push_back(std::move(mol));
  return molecules;
}

// Open Babel's keys per second over the files.
double OpenBabelRate(size_t molecules, const std::vector<std::string>& files = Files) {
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = {"-isdf"};
  for (const std::string& f : files) options.Arguments.push_back(f);
  options.Arguments.insert(options.Arguments.end(), {"-oinchikey", "-O", "/dev/null"});
  options.CaptureError = true;
  const auto start = std::chrono::steady_clock::now();
  const TProcessResult result = RunProcess(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result.ExitCode == 0 && seconds > 0 ? molecules / seconds : 0;
}

void BM_InChIKeys(benchmark::State& state) {
  RegisterModuleStringTable(&ProgramStringTable());  // the element table is read from it
  if (!LoadInChILibrary()) {
    state.SkipWithError("the InChI library cannot be loaded");
    return;
  }
  const auto molecules = LoadAll();
  size_t keys = 0;
  for (auto _ : state)
    for (const auto& m : molecules) {
      AnsiString key;
      GetInChIKey(*m, key, false);
      keys += !key.empty();
    }
  const double ours = static_cast<double>(state.iterations() * molecules.size());
  state.SetItemsProcessed(static_cast<int64_t>(ours));
  state.counters["molecules"] = static_cast<double>(molecules.size());
  state.counters["keys_per_s"] = benchmark::Counter(ours, benchmark::Counter::kIsRate);
  const double obabel = OpenBabelRate(molecules.size());
  state.counters["obabel_keys_per_s"] = obabel;
  state.counters["ratio_vs_obabel"] =
      benchmark::Counter(obabel > 0 ? ours / obabel : 0, benchmark::Counter::kIsRate);
  state.counters["keys_made"] = static_cast<double>(keys) / static_cast<double>(state.iterations());
}

void BM_ReadAndInChIKeys(benchmark::State& state) {
  RegisterModuleStringTable(&ProgramStringTable());
  if (!LoadInChILibrary()) {
    state.SkipWithError("the InChI library cannot be loaded");
    return;
  }
  const std::string path = BenchSdfPath();
  size_t records = 0, keys = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    TextFile f;
    AssignFile(f, path);
    SetTextBuf(f, 65536);
    Reset(f);
    AnsiString name, comment, line, key;
    while (!Eof(f)) {
      TSimpleMolecule mol;
      SDFLoad(mol, f, name, comment, nullptr, false, nullptr, false);
      ++records;
      key.clear();
      GetInChIKey(mol, key, false);
      keys += !key.empty();
      while (!Eof(f)) {
        Readln(f, line);
        if (line.compare(0, 4, "$$$$") == 0) break;
      }
    }
    CloseFile(f);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double ours = static_cast<double>(records) / seconds;
  const double obabel = OpenBabelRate(records / state.iterations(), {path});
  state.counters["records"] = static_cast<double>(records / state.iterations());
  state.counters["keys_made"] = static_cast<double>(keys / state.iterations());
  state.counters["records_per_s"] = ours;
  state.counters["obabel_records_per_s"] = obabel;
  state.counters["ratio_vs_obabel"] = obabel > 0 ? ours / obabel : 0;
}

}  // namespace

BENCHMARK(BM_InChIKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndInChIKeys)->Unit(benchmark::kSecond)->Iterations(1);
