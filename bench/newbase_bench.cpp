// Copying and sorting a whole database beside SQLite: the database of ZARN_NEWBASE_RECORDS records
// (default 100,000; 1,000,000 for the large run; bench/support/scaledatabases.h). Ours copies it in
// the current layout into a new database with the copy thread (the engine writing the definition
// first), and sorts it by its text field "Name" with the sort thread; SQLite copies the same rows
// into a new table of a new database file (INSERT INTO … SELECT) and makes a table of the rows
// ordered by name (CREATE TABLE … AS SELECT … ORDER BY name). Each reports records per second for
// both sides and the ratio ("ours_to_sqlite", above 1 when ours is faster). Both sides must end with
// the same work done: the copy opens with every record and the IDs of a sample of them in place,
// SQLite's copy has as many rows; the sorted orders give the same sequence of names. Scratch folder
// under ZARN_NEWBASE_DIR (default /tmp).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/support/scaledatabases.h"
#include "core/int32list.h"
#include "engine/dbmanager.h"
#include "platform/rtl/threads.h"
#include "transfer/copythread.h"
#include "transfer/sortthread.h"

namespace {

using namespace scale;

std::string ScratchRoot() {
  return ScratchFolder("ZARN_NEWBASE_DIR", "zarn_newbase_bench_");
}

TScaleDatabases& Whole() {
  static TScaleDatabases w = [] {
    TScaleDatabases t;
    MakeScaleDatabases(t, "ZARN_NEWBASE_RECORDS", ScratchRoot());
    return t;
  }();
  return w;
}

// Runs a worker to its end at the normal priority (the middle of the progress window's slider),
// serving its calls on this (the main) thread.
void Run(TThread* Thread, const bool& Ended) {
  Thread->SetPriority(tpNormal);
  Thread->Start();
  while (!Ended) CheckSynchronize(5);
}

void BM_CopyToNewDatabase(benchmark::State& state) {
  TScaleDatabases& w = Whole();
  if (!w.Error.empty()) {
    state.SkipWithError(w.Error.c_str());
    return;
  }
  const std::string ours = ScratchRoot() + "/copy", lite = ScratchRoot() + "/copy.sqlite";
  double oursSeconds = 0, liteSeconds = 0;
  int32_t errCode = 1;
  for (auto _ : state) {
    double start = Seconds();
    if (!w.Ours->CopyToNewBase(ours, nullptr, true, 0)) std::abort();
    bool ended = false;
    auto* thread = new TCopyThread(ours, w.Ours.get(), nullptr, nullptr, 2000000000);
    thread->OnTerminate = [&](TObject*) {
      errCode = thread->ErrCode();
      ended = true;
    };
    Run(thread, ended);
    oursSeconds = Seconds() - start;

    std::filesystem::remove(lite);
    start = Seconds();
    Exec(w.Lite, ("ATTACH '" + lite + "' AS copy").c_str());
    Exec(w.Lite, "CREATE TABLE copy.rec(structure BLOB, inchikey TEXT, id INTEGER, name TEXT, weight REAL)");
    Exec(w.Lite, "INSERT INTO copy.rec SELECT * FROM main.rec");
    liteSeconds = Seconds() - start;
  }
  const int64_t liteRows = CountRows(w.Lite, "SELECT count(*) FROM copy.rec");
  Exec(w.Lite, "DETACH copy");
  // The copy opens with every record, each in its place.
  auto copy = std::make_unique<TDBManager>(nullptr, nullptr, ours, nullptr, "ID", true, false);
  bool same = errCode == 0 && copy->NTotalPhysical() == static_cast<int32_t>(w.Records) &&
              liteRows == static_cast<int64_t>(w.Records);
  std::mt19937 random(7);
  for (int i = 0; i < 1000 && same; ++i) {
    const size_t k = random() % w.Records + 1;
    same = copy->ReadEntry(static_cast<int32_t>(k)) &&
           copy->FOneEntry->EntryContent(kBenchID)->FL[0] == IdOf(w, k - 1);
  }
  if (!same) state.SkipWithError("the copies differ from the source");
  const double n = static_cast<double>(w.Records);
  state.counters["records"] = n;
  state.counters["ours_per_s"] = n / oursSeconds;
  state.counters["sqlite_per_s"] = n / liteSeconds;
  state.counters["ours_to_sqlite"] = liteSeconds / oursSeconds;
}

void BM_SortByName(benchmark::State& state) {
  TScaleDatabases& w = Whole();
  if (!w.Error.empty()) {
    state.SkipWithError(w.Error.c_str());
    return;
  }
  double oursSeconds = 0, liteSeconds = 0;
  std::vector<int32_t> order;
  for (auto _ : state) {
    TInt32List fields;
    fields.Add(static_cast<int32_t>(kBenchName | (sfAscendent << 16)));
    double start = Seconds();
    bool ended = false;
    auto* thread = new TSortThread("", w.Ours.get(), nullptr, fields, nullptr);
    thread->OnEndLoad = [&order](TObject* Sender) {
      const auto* list = dynamic_cast<TInt32List*>(Sender);
      order.clear();
      for (int32_t i = 0; i < list->Count(); ++i) order.push_back(list->AsLongint(i));
    };
    thread->OnTerminate = [&](TObject*) { ended = true; };
    Run(thread, ended);
    oursSeconds = Seconds() - start;

    Exec(w.Lite, "DROP TABLE IF EXISTS sorted");
    start = Seconds();
    Exec(w.Lite, "CREATE TABLE sorted AS SELECT * FROM rec ORDER BY name");
    liteSeconds = Seconds() - start;
  }
  // The same sequence of names on both sides (the names are "Compound <ID>", one a record).
  bool same = order.size() == w.Records;
  sqlite3_stmt* names = nullptr;
  Check(sqlite3_prepare_v2(w.Lite, "SELECT id FROM sorted ORDER BY rowid", -1, &names, nullptr));
  for (size_t i = 0; same && i < order.size(); ++i) {
    same = sqlite3_step(names) == SQLITE_ROW &&
           IdOf(w, static_cast<size_t>(order[i] - 1)) == sqlite3_column_int(names, 0);
  }
  sqlite3_finalize(names);
  if (!same) state.SkipWithError("the sorted orders differ");
  const double n = static_cast<double>(w.Records);
  state.counters["records"] = n;
  state.counters["ours_per_s"] = n / oursSeconds;
  state.counters["sqlite_per_s"] = n / liteSeconds;
  state.counters["ours_to_sqlite"] = liteSeconds / oursSeconds;
}

// Runs last: frees both databases and the scratch folder.
void BM_NewBaseCleanUp(benchmark::State& state) {
  for (auto _ : state) {
  }
  FreeScaleDatabases(Whole(), ScratchRoot());
}

}  // namespace

BENCHMARK(BM_CopyToNewDatabase)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortByName)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NewBaseCleanUp)->Iterations(1)->Unit(benchmark::kMillisecond);
