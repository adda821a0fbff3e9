// The set copy of a drop between two document windows beside SQLite: the whole record set of the
// database of ZARN_SETCOPY_RECORDS records (default 100,000; 1,000,000 for the large run;
// bench/support/scaledatabases.h) copied into an empty database of the same fields record by record
// (read, copied through the field list, appended; then the target's list brought up to date), and
// SQLite copying the same rows into a new table of a new database file (INSERT INTO … SELECT). Both
// report records per second and the ratio ("ours_to_sqlite", above 1 when ours is faster; the target
// is 0.4). Both sides must end with the same work done: the copy opens with every record and a
// sample of them equal to their source records, SQLite's copy has as many rows. Scratch folder under
// ZARN_SETCOPY_DIR (default /tmp).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <random>
#include <string>
#include <vector>

#include "bench/support/scaledatabases.h"
#include "core/int32list.h"
#include "engine/dbmanager.h"
#include "schema/dbcontent.h"
#include "transfer/recordsetcopy.h"

namespace {

using namespace scale;

std::string ScratchRoot() {
  return ScratchFolder("ZARN_SETCOPY_DIR", "zarn_setcopy_bench_");
}

TScaleDatabases& Whole() {
  static TScaleDatabases w = [] {
    TScaleDatabases t;
    MakeScaleDatabases(t, "ZARN_SETCOPY_RECORDS", ScratchRoot());
    return t;
  }();
  return w;
}

// What a record holds besides its structure's drawing: the key, the ID, the name and the weight.
std::string Values(TDBManager& DB, int32_t R) {
  if (!DB.ReadEntry(R)) return "unreadable";
  TFullEntryContent& e = *DB.FOneEntry;
  return std::string(e.EntryContent(kBenchInChIKey)->AsString()) + "|" +
         std::to_string(e.EntryContent(kBenchID)->FL[0]) + "|" +
         std::string(e.EntryContent(kBenchName)->AsString()) + "|" +
         std::string(e.EntryContent(kBenchWeight)->AsString()) + "|" +
         std::string(e.EntryContent(kBenchStructure)->FMolecule
                         ? e.EntryContent(kBenchStructure)->FMolecule->inChIKey()
                         : "");
}

void BM_CopyWholeSet(benchmark::State& state) {
  TScaleDatabases& w = Whole();
  if (!w.Error.empty()) {
    state.SkipWithError(w.Error.c_str());
    return;
  }
  // A target of its own for each repetition (--benchmark_repetitions): a new database is made in a
  // place that holds none.
  static int run = 0;
  const std::string ours = ScratchRoot() + "/copy" + std::to_string(++run), lite = ScratchRoot() + "/copy.sqlite";
  double oursSeconds = 0, liteSeconds = 0;
  TRecordSetCopyResult result;
  TInt32List sourceList;
  for (int32_t r = 1; r <= w.Ours->NTotalPhysical(); ++r) sourceList.Add(r);
  std::unique_ptr<TDBManager> target;
  for (auto _ : state) {
    std::vector<TBenchRecord> none;
    target = BuildBenchDatabase(ours, none);
    if (!target) std::abort();
    double start = Seconds();
    TInt32List fields, targetList;
    w.Ours->FDBContent->AutoFieldMatch(*target->FDBContent, fields, false);
    TRecordSetCopy copy;
    copy.Source = w.Ours.get();
    copy.SourceList = &sourceList;
    copy.Target = target.get();
    copy.FieldList = &fields;
    result = CopyRecordSet(copy);
    RenumberForAppended(targetList, result.Appended);
    oursSeconds = Seconds() - start;
    if (targetList.Count() != static_cast<int32_t>(w.Records)) std::abort();

    std::filesystem::remove(lite);
    start = Seconds();
    Exec(w.Lite, ("ATTACH '" + lite + "' AS copy").c_str());
    Exec(w.Lite, "CREATE TABLE copy.rec(structure BLOB, inchikey TEXT, id INTEGER, name TEXT, weight REAL)");
    Exec(w.Lite, "INSERT INTO copy.rec SELECT * FROM main.rec");
    liteSeconds = Seconds() - start;
  }
  const int64_t liteRows = CountRows(w.Lite, "SELECT count(*) FROM copy.rec");
  Exec(w.Lite, "DETACH copy");
  target.reset();
  // The copy opens with every record, a sample of them equal to their source records.
  auto copied = std::make_unique<TDBManager>(nullptr, nullptr, ours, nullptr, "ID", true, false);
  bool same = result.FailedAt == 0 && result.Appended.size() == w.Records &&
              copied->NTotalPhysical() == static_cast<int32_t>(w.Records) &&
              liteRows == static_cast<int64_t>(w.Records);
  std::mt19937 random(11);
  for (int i = 0; i < 1000 && same; ++i) {
    const auto k = static_cast<int32_t>(random() % w.Records + 1);
    same = Values(*copied, k) == Values(*w.Ours, k) &&
           copied->FOneEntry->EntryContent(kBenchID)->FL[0] == IdOf(w, static_cast<size_t>(k - 1));
  }
  if (!same) state.SkipWithError("the copies differ from the source");
  const double n = static_cast<double>(w.Records);
  state.counters["records"] = n;
  state.counters["ours_per_s"] = n / oursSeconds;
  state.counters["sqlite_per_s"] = n / liteSeconds;
  state.counters["ours_to_sqlite"] = liteSeconds / oursSeconds;
}

// Runs last: frees both databases and the scratch folder.
void BM_SetCopyCleanUp(benchmark::State& state) {
  for (auto _ : state) {
  }
  FreeScaleDatabases(Whole(), ScratchRoot());
}

}  // namespace

BENCHMARK(BM_CopyWholeSet)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SetCopyCleanUp)->Iterations(1)->Unit(benchmark::kMillisecond);
