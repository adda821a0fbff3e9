// Deleting records beside SQLite: a database of ZARN_DELETE_RECORDS records (default 100,000;
// 1,000,000 for the large run; bench/support/scaledatabases.h) loses 1% of its records and then 50%
// of the rest, picked at random (seeded) over the whole database. Ours deletes them with one
// DeleteEntries call a step, which rewrites every data file holding one of them and closes up the
// record numbers; SQLite deletes the same rows in one transaction and then runs VACUUM, its
// compaction (a DELETE alone leaves the freed pages inside the file). Both sides delete durably: ours
// flushes its rewritten files and their folder to the disk before it returns, so SQLite deletes
// with synchronous=FULL (its rollback journal and database flushed at the commit), the database
// having been filled with it off as ours appends without flushing. Each step reports records
// deleted per second and the bytes written (the process's write calls, from /proc/self/io) by ours,
// by SQLite's DELETE and by its DELETE and VACUUM together, with the ratios ("ours_to_sqlite…",
// above 1 when ours is faster). After each step our key store must give, record by record, the IDs
// of SQLite's remaining rows in rowid order, and records read back must carry them. Scratch folder
// under ZARN_DELETE_DIR (default /tmp).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/support/scaledatabases.h"
#include "engine/dbmanager.h"
#include "core/int32list.h"

namespace {

using namespace scale;

std::string ScratchRoot() { return ScratchFolder("ZARN_DELETE_DIR", "zarn_delete_bench_"); }

// The bytes this process has handed to write calls so far.
double WrittenBytes() {
  std::ifstream io("/proc/self/io");
  std::string name;
  for (double value = 0; io >> name >> value;)
    if (name == "wchar:") return value;
  return 0;
}

struct TDeletes : TScaleData {
  std::unique_ptr<TDBManager> Ours;
  sqlite3* Lite = nullptr;
  std::vector<int64_t> Alive;  // SQLite's rowid of each of our records, by record number
};

TDeletes& Deletes() {
  static TDeletes d = [] {
    TDeletes t;
    LoadScaleData(t, RecordCount("ZARN_DELETE_RECORDS"));
    if (!t.Error.empty()) return t;
    std::filesystem::remove_all(ScratchRoot());
    std::filesystem::create_directories(ScratchRoot());
    AppendOurs(t, ScratchRoot() + "/bench");
    AppendSqlite(t, ScratchRoot() + "/bench.sqlite", false, Batch, t.Records, &t.Lite);
    Exec(t.Lite, "PRAGMA synchronous=FULL");
    t.Ours = std::make_unique<TDBManager>(nullptr, nullptr, ScratchRoot() + "/bench", nullptr, "ID", true, false);
    t.Alive.resize(t.Records);
    std::iota(t.Alive.begin(), t.Alive.end(), 1);
    return t;
  }();
  return d;
}

// Both sides still hold the same records in the same order: the key store record by record, a
// sample of records read back, and SQLite's row count.
bool Same(TDeletes& d) {
  TDBManager& db = *d.Ours;
  if (db.NTotalPhysical() != static_cast<int32_t>(d.Alive.size()) || !db.FIDStore ||
      db.FIDStore->MaxIndex() != d.Alive.size())
    return false;
  for (size_t k = 1; k <= d.Alive.size(); ++k) {
    int32_t id = 0;
    std::memcpy(&id, db.FIDStore->ItemPtr(static_cast<uint32_t>(k)), sizeof id);
    if (id != IdOf(d, static_cast<size_t>(d.Alive[k - 1] - 1))) return false;
  }
  std::mt19937 random(5);
  for (int i = 0; i < 1000 && !d.Alive.empty(); ++i) {
    const size_t k = random() % d.Alive.size() + 1;
    if (!db.ReadEntry(static_cast<int32_t>(k)) ||
        db.FOneEntry->EntryContent(kBenchID)->FL[0] != IdOf(d, static_cast<size_t>(d.Alive[k - 1] - 1)))
      return false;
  }
  sqlite3_stmt* count = nullptr;
  Check(sqlite3_prepare_v2(d.Lite, "SELECT count(*) FROM rec", -1, &count, nullptr));
  Check(sqlite3_step(count));
  const bool same = sqlite3_column_int64(count, 0) == static_cast<int64_t>(d.Alive.size());
  sqlite3_finalize(count);
  return same;
}

// Deletes Fraction of the remaining records on both sides, picked with Seed.
void DeleteStep(benchmark::State& state, double Fraction, unsigned Seed) {
  TDeletes& d = Deletes();
  if (!d.Error.empty()) {
    state.SkipWithError(d.Error.c_str());
    return;
  }
  std::vector<size_t> positions(d.Alive.size());
  std::iota(positions.begin(), positions.end(), 0);
  std::shuffle(positions.begin(), positions.end(), std::mt19937(Seed));
  positions.resize(static_cast<size_t>(std::llround(Fraction * static_cast<double>(d.Alive.size()))));
  TInt32List numbers;
  for (size_t p : positions) numbers.Add(static_cast<int32_t>(p + 1));

  double ours = 0, lite = 0, vacuum = 0, oursBytes = 0, liteBytes = 0, vacuumBytes = 0;
  for (auto _ : state) {
    double bytes = WrittenBytes(), start = Seconds();
    if (!d.Ours->DeleteEntries(numbers)) std::abort();
    ours = Seconds() - start;
    oursBytes = WrittenBytes() - bytes;

    sqlite3_stmt* remove = nullptr;
    Check(sqlite3_prepare_v2(d.Lite, "DELETE FROM rec WHERE rowid=?", -1, &remove, nullptr));
    bytes = WrittenBytes();
    start = Seconds();
    Exec(d.Lite, "BEGIN");
    for (size_t p : positions) {
      sqlite3_bind_int64(remove, 1, d.Alive[p]);
      Check(sqlite3_step(remove));
      if (sqlite3_changes(d.Lite) != 1) std::abort();
      sqlite3_reset(remove);
    }
    Exec(d.Lite, "COMMIT");
    lite = Seconds() - start;
    liteBytes = WrittenBytes() - bytes;
    sqlite3_finalize(remove);
    bytes = WrittenBytes();
    start = Seconds();
    Exec(d.Lite, "VACUUM");
    vacuum = Seconds() - start;
    vacuumBytes = WrittenBytes() - bytes;
  }
  for (size_t p : positions) d.Alive[p] = 0;
  std::erase(d.Alive, 0);
  if (!Same(d)) state.SkipWithError("the databases differ after the deletion");

  const double n = static_cast<double>(positions.size());
  state.counters["deleted"] = n;
  state.counters["remaining"] = static_cast<double>(d.Alive.size());
  state.counters["ours_per_s"] = n / ours;
  state.counters["sqlite_delete_per_s"] = n / lite;
  state.counters["sqlite_vacuum_per_s"] = n / (lite + vacuum);
  state.counters["ours_to_sqlite_delete"] = lite / ours;
  state.counters["ours_to_sqlite_vacuum"] = (lite + vacuum) / ours;
  state.counters["ours_bytes"] = oursBytes;
  state.counters["sqlite_delete_bytes"] = liteBytes;
  state.counters["sqlite_vacuum_bytes"] = liteBytes + vacuumBytes;
}

void BM_DeleteOnePercent(benchmark::State& state) {
  DeleteStep(state, 0.01, 11);
}

void BM_DeleteHalf(benchmark::State& state) {
  DeleteStep(state, 0.5, 13);
}

// Runs last: frees both databases and the scratch folder.
void BM_DeleteCleanUp(benchmark::State& state) {
  for (auto _ : state) {
  }
  TDeletes& d = Deletes();
  d.Ours.reset();
  if (d.Lite) sqlite3_close(d.Lite);
  d.Lite = nullptr;
  std::filesystem::remove_all(ScratchRoot());
}

}  // namespace

BENCHMARK(BM_DeleteOnePercent)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeleteHalf)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeleteCleanUp)->Iterations(1)->Unit(benchmark::kMillisecond);
