// Structure keys (the InChIKey and the fragment keys the record writer stores) of the first
// ZARN_POOL_RECORDS records (default 20,000) of the distinct SD file of bench/make_molfile_sdf.py
// (bench/support/sdfstructures.h), made in this process under the library's one lock and by the
// worker-process pool with 1, 4 and 8 workers (requests streamed, results taken in order). Prints
// keys per second beside Open Babel's obabel -oinchikey over the same records, timed in the same run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/openbabel.h"
#include "bench/support/sdfstructures.h"
#include "formats/inchiintf.h"
#include "formats/molfiletext.h"
#include "molecule/simplemolecule.h"
#include "records/structurekeys.h"
#include "transfer/inchikeypool.h"

namespace {

struct TPoolBench {
  std::vector<std::string> Records;
  std::string File;  // the same records for Open Babel
  double OpenBabelRate = 0;
};

const TPoolBench& Bench() {
  static const TPoolBench b = [] {
    TPoolBench t;
    const char* env = std::getenv("ZARN_POOL_RECORDS");
    const size_t wanted = env && *env ? std::strtoull(env, nullptr, 10) : 20000;
    std::ifstream in(BenchDistinctSdfPath(), std::ios::binary);
    t.File = "/tmp/zarn-inchikeypool-bench-" + std::to_string(getpid()) + ".sdf";
    std::ofstream out(t.File, std::ios::binary);
    std::string line, record;
    while (t.Records.size() < wanted && std::getline(in, line)) {
      out << line << '\n';
      if (line.rfind("$$$$", 0) == 0) {
        t.Records.push_back(record);
        record.clear();
      } else {
        record += line + '\n';
      }
    }
    out.close();
    const double seconds = OpenBabelSeconds(t.File, "-oinchikey", t.File + ".txt");
    std::remove(t.File.c_str());
    t.OpenBabelRate = seconds > 0 ? t.Records.size() / seconds : 0;
    return t;
  }();
  return b;
}

void Report(benchmark::State& state, size_t keys) {
  state.counters["keys_per_s"] = benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate);
  state.counters["obabel_keys_per_s"] = Bench().OpenBabelRate;
}

void BM_KeysInProcess(benchmark::State& state) {
  if (!LoadInChILibrary()) {
    state.SkipWithError("the InChI library cannot be loaded");
    return;
  }
  const TPoolBench& b = Bench();
  size_t keys = 0;
  for (auto _ : state)
    for (const std::string& r : b.Records) {
      TSimpleMolecule mol;
      if (MolfileToStructure(&mol, r, nullptr)) CalculateStructureKeys(mol);
      ++keys;
    }
  Report(state, keys);
}
BENCHMARK(BM_KeysInProcess)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_KeysInWorkers(benchmark::State& state) {
  const TPoolBench& b = Bench();
  const AnsiString worker = ZARN_INCHIKEY_WORKER;
  size_t keys = 0;
  for (auto _ : state) {
    TInChIKeyPool pool(worker, static_cast<int>(state.range(0)));
    // A window of requests ahead of the results, as an import would keep.
    constexpr size_t Ahead = 256;
    for (size_t i = 0; i < b.Records.size(); ++i) {
      pool.Submit(b.Records[i]);
      if (i >= Ahead) {
        pool.Take();
        ++keys;
      }
    }
    while (pool.Pending() > 0) {
      pool.Take();
      ++keys;
    }
  }
  Report(state, keys);
}
BENCHMARK(BM_KeysInWorkers)->Arg(1)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
