// The engine's bulk similarity search and structure-code collection over the benchmark database at
// scale (bench/support/scaledatabases.h; ZARN_SCALE_RECORDS records, default 1,000,000 here).
// SimilarSearch of one molecule over every record: without the stored codes (every record read)
// and with them (a second search over the same list), beside RDKit's BulkTanimotoSimilarity of one
// Morgan fingerprint against the same structures' precomputed fingerprints, repeated as the
// database repeats them (bench/similarity_rdkit.py --bulk; fingerprints not timed).
// CollectStrCodesForExternal of every record beside SQLite selecting the structure column of the
// same rows. Both sides must have handled every record; the query must find itself on both.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "bench/support/pythonscript.h"
#include "bench/support/scaledatabases.h"
#include "core/int32list.h"
#include "engine/dbmanager.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/streams.h"

namespace {

using namespace scale;

// Builds the same records into two databases under one scratch directory, one in the engine's
// format and one in SQLite, and times reads of both in one process, with RDKit timed in a Python
// child process. The RDKit figures are taken once, before the timed loop, while the engine and
// SQLite are measured inside it with their own clock readings. The similarity runs and the code
// collection share one record list, so their order matters. Results are printed only after the
// record counts of all sides have been compared.
std::string ScratchRoot() {
  // A variable that is set but empty counts as unset and gives /tmp.
  const char* env = std::getenv("ZARN_SCALE_DIR");
  return std::string(env && *env ? env : "/tmp") + "/zarn_enginesearches_bench_" + std::to_string(getpid());
}

void BM_EngineSearchesAtScale(benchmark::State& state) {
  // RecordCount is handed only the variable's name, so this benchmark's default goes in through
  // the environment before the call.
  if (!std::getenv("ZARN_SCALE_RECORDS")) setenv("ZARN_SCALE_RECORDS", "1000000", 0);
  TScaleData s;
  LoadScaleData(s, RecordCount("ZARN_SCALE_RECORDS"));
  if (!s.Error.empty()) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  const std::string root = ScratchRoot();
  // The process number keeps simultaneous runs apart; a directory left under a reused number is
  // emptied first.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root + "/ours");
  const double append = AppendOurs(s, root + "/ours/bench");
  sqlite3* lite = nullptr;
  const double sqliteAppend = AppendSqlite(s, root + "/lite.db", false, Batch, s.Records, &lite);
  std::printf("records %zu; built in %.1f s (ours) and %.1f s (SQLite), not counted\n", s.Records, append,
              sqliteAppend);
  auto db = std::make_unique<TDBManager>(nullptr, nullptr, root + "/ours/bench", nullptr, "", true, false);
  const auto n = static_cast<int32_t>(s.Records);
  if (db->NTotalPhysical() != n) {
    state.SkipWithError("the database does not hold every record");
    return;
  }
  const TBenchRecord& probe = s.Sample[s.Sample.size() / 3];
  // The query is a copy, so computing its connections and indices leaves the sample's structure as
  // it was.
  TSimpleMolecule query;
  query.MoleculeCopy(probe.Structure.get());
  query.DefineConn();
  DrawingServices().CalculateAllIndeces(query);

  // The script answers with four numbers: load seconds, search seconds, values compared and
  // self-similar records. If it prints nothing, the counts stay 0 and the check after the timings
  // rejects the run.
  std::istringstream rdkit(
      RunBenchPython({std::string(ZARN_BENCH_DIR) + "/similarity_rdkit.py", "--bulk", BenchDistinctSdfPath(),
                      std::to_string(n), std::to_string(probe.ID)}));
  double rdLoad = 0, rdSeconds = 0;
  size_t rdValues = 0, rdSelf = 0;
  rdkit >> rdLoad >> rdSeconds >> rdValues >> rdSelf;
  std::printf("RDKit fingerprints: %.1f s (not counted)\n", rdLoad);

  for (auto _ : state) {
    TInt32List list;
    TFloatListar rf(0);
    // Refills the list with 1 to n before the clock starts, since the search gets it by non-const
    // pointer. Self counts the leading scores of at least 1, so 1.0, 1.0, 0.8 gives 2; it is the
    // full number only when the highest scores come first.
    const auto run = [&](bool Cache, double& Elapsed, size_t& Self) {
      list.Clear();
      for (int32_t r = 1; r <= n; ++r) list.Add(r);
      const double start = Seconds();
      const bool ok = db->SimilarSearch(&query, &rf, &list, 0, Cache);
      Elapsed = Seconds() - start;
      Self = 0;
      for (int32_t i = 1; i <= n && rf.Data(static_cast<uint32_t>(i)) >= 1.0f; ++i) ++Self;
      return ok;
    };
    double plain = 0, collect = 0, cached = 0;
    size_t self = 0, selfCached = 0;
    // The order matters: the first run with Cache set bears the cost of collecting the codes, and
    // the next one measures the search with them in place.
    if (!run(false, plain, self) || !run(true, collect, self) || !run(true, cached, selfCached)) {
      state.SkipWithError("the similarity search failed");
      return;
    }
    TMemoryStream stream;
    double start = Seconds();
    const bool collected = db->CollectStrCodesForExternal(&list, &stream, 0, n, 0, false);
    const double collection = Seconds() - start;
    // Rewinds to read the leading integer, which must equal n.
    stream.SetPosition(0);
    const int32_t streamed = stream.ReadInt32();

    sqlite3_stmt* select = nullptr;
    Check(sqlite3_prepare_v2(lite, "SELECT structure FROM rec ORDER BY rowid", -1, &select, nullptr));
    start = Seconds();
    size_t rows = 0, bytes = 0;
    // The loop ends on any result but a row, an error included; the row count checked below
    // exposes a scan that broke off.
    while (sqlite3_step(select) == SQLITE_ROW) {
      bytes += static_cast<size_t>(sqlite3_column_bytes(select, 0));
      ++rows;
    }
    const double sqliteSelect = Seconds() - start;
    sqlite3_finalize(select);

    if (rdValues != s.Records || self < 1 || rdSelf < 1 || !collected || streamed != n || rows != s.Records) {
      state.SkipWithError("the two sides did not handle the same records");
      return;
    }
    const double N = static_cast<double>(n);
    std::printf(
        "SimilarSearch without stored codes: %.0f records/s; with them: %.0f records/s (collecting: %.0f)\n",
        N / plain, N / cached, N / collect);
    std::printf("RDKit BulkTanimotoSimilarity: %.0f records/s; self-similar records: ours %zu, RDKit %zu\n",
                N / rdSeconds, self, rdSelf);
    // Ratios are the other side's seconds over ours, so above 1 means ours is faster: 2 s against
    // 0.5 s gives 4.
    std::printf("ratios to RDKit: without %.2f, with %.2f\n", rdSeconds / plain, rdSeconds / cached);
    std::printf(
        "CollectStrCodesForExternal: %.0f records/s (%lld bytes); SQLite select: %.0f rows/s (%zu bytes); "
        "ratio %.2f\n",
        N / collection, static_cast<long long>(stream.Size()), N / sqliteSelect, bytes,
        sqliteSelect / collection);
    state.counters["similar_plain_to_rdkit"] = rdSeconds / plain;
    state.counters["similar_cached_to_rdkit"] = rdSeconds / cached;
    state.counters["collect_to_sqlite"] = sqliteSelect / collection;
  }
  // Both databases are closed before their files are deleted.
  sqlite3_close(lite);
  db.reset();
  std::filesystem::remove_all(root);
}
// One fixed iteration, since each pass already searches every record three times.
BENCHMARK(BM_EngineSearchesAtScale)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
