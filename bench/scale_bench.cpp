// The engine at scale beside SQLite: ZARN_SCALE_RECORDS records (default 100,000; 1,000,000 for the
// large run, with ZARN_DISTINCT_SDF naming an SD file of as many distinct structures) of
// bench/support/scaledatabases.h (distinct structures, one per InChIKey). Phases, in
// order: appending into a new database; editing 10,000 records in place and 1,000 with a change of
// size in edit batches; opening from the address cache and without one (until the constructor
// returns and until background loading ends); reading every record decoded (one by one and as a
// run); lookups by InChIKey and by ID, present and absent; rebuilding the index's orders; filling
// the name's sort keys and sorting by them; reading every record's name as Find duplicates reads
// it. SQLite (the C library) holds the same values in one table (the structure's stored bytes as a
// BLOB, made and decoded by the same code; InChIKey and ID indexed) in a folder beside ours, without
// a sync per row: the rollback journal with synchronous=OFF and WAL with synchronous=NORMAL, each
// with one commit per row (over the first 100,000 rows) and one per 10,000 rows. Every figure is
// wall time of a warm page cache; each phase reports our rate, SQLite's and sqlite_seconds /
// ours_seconds ("ours_to_sqlite", above 1 when ours is faster). A batch of edits in place is done
// once its intent note is on the disk; the flush of its data files falls to the next change, here
// the batch of resized edits, whose time counts it, and the edit phase checks that it leaves no such
// flush owed.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/scaledatabases.h"
#include "engine/dbmanager.h"
#include "engine/engineservices.h"
#include "engine/idrecords.h"
#include "engine/indexmanager.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/threads.h"
#include "platform/rtl/variant.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/addresscachebuild.h"
#include "recordsets/sort/sortarray.h"

namespace {

using namespace scale;

constexpr size_t InPlaceEdits = 10000, ResizingEdits = 1000, Lookups = 100000;

std::string ScratchRoot() { return ScratchFolder("ZARN_SCALE_DIR", "zarn_scale_bench_"); }

// The shared state of the phases: the sample, both databases and their folders.
struct TScale : TScaleData {
  std::string Ours, Sqlite;
  sqlite3* Lite = nullptr;  // the rollback-journal database with one commit per 10,000 rows
};

TScale& Scale() {
  static TScale s = [] {
    TScale t;
    LoadScaleData(t, RecordCount("ZARN_SCALE_RECORDS"));
    std::filesystem::remove_all(ScratchRoot());
    t.Ours = ScratchRoot() + "/ours";
    t.Sqlite = ScratchRoot() + "/sqlite";
    std::filesystem::create_directories(t.Ours);
    std::filesystem::create_directories(t.Sqlite);
    return t;
  }();
  return s;
}

bool Ready(benchmark::State& state) {
  TScale& s = Scale();
  if (!s.Error.empty()) state.SkipWithError(s.Error.c_str());
  return s.Error.empty();
}

// The phases after the appends need both databases, which BM_ScaleAppend builds.
bool Built(benchmark::State& state) {
  if (!Ready(state)) return false;
  if (!Scale().Lite) state.SkipWithError("no databases: the filter left out BM_ScaleAppend");
  return Scale().Lite != nullptr;
}

void Report(benchmark::State& state, double count, double ours, double sqlite,
            const std::string& suffix = "") {
  state.counters["records"] = static_cast<double>(Scale().Records);
  state.counters["ours_per_s"] = count / ours;
  state.counters["sqlite" + suffix + "_per_s"] = count / sqlite;
  state.counters["ours_to_sqlite" + suffix] = sqlite / ours;
}

void BM_ScaleAppend(benchmark::State& state) {
  if (!Ready(state)) return;
  TScale& s = Scale();
  double ours = 0, batch = 0, row = 0, walBatch = 0, walRow = 0;
  for (auto _ : state) {
    ours = AppendOurs(s, s.Ours + "/bench");
    row = AppendSqlite(s, s.Sqlite + "/row.sqlite", false, 1, SampleCount, nullptr);
    walRow = AppendSqlite(s, s.Sqlite + "/walrow.sqlite", true, 1, SampleCount, nullptr);
    walBatch = AppendSqlite(s, s.Sqlite + "/walbatch.sqlite", true, Batch, s.Records, nullptr);
    batch = AppendSqlite(s, s.Sqlite + "/batch.sqlite", false, Batch, s.Records, &s.Lite);
  }
  for (const char* name : {"/row.sqlite", "/walrow.sqlite", "/walbatch.sqlite"})
    std::filesystem::remove(s.Sqlite + name);
  const double n = static_cast<double>(s.Records);
  Report(state, n, ours, batch, "_batch");
  // One commit a row is timed over the first 100,000 rows: at 1,000,000 it alone would take many
  // minutes.
  const double rows = static_cast<double>(SampleCount);
  state.counters["sqlite_row_per_s"] = rows / row;
  state.counters["ours_to_sqlite_row"] = (n / ours) / (rows / row);
  Report(state, n, ours, walBatch, "_wal_batch");
  state.counters["sqlite_wal_row_per_s"] = rows / walRow;
  state.counters["ours_to_sqlite_wal_row"] = (n / ours) / (rows / walRow);
}

// Distinct IDs spread over the whole database, in a random order.
std::vector<int32_t> Targets(const TScale& s, size_t count, unsigned seed) {
  std::vector<size_t> positions(s.Records);
  for (size_t i = 0; i < positions.size(); ++i) positions[i] = i;
  std::shuffle(positions.begin(), positions.end(), std::mt19937(seed));
  std::vector<int32_t> ids;
  for (size_t i = 0; i < count && i < positions.size(); ++i) ids.push_back(IdOf(s, positions[i]));
  return ids;
}

double EditOurs(TDBManager& db, const std::vector<int32_t>& ids, const char* prefix, const char* suffix) {
  TSingleEntry name(nullptr, ftv::ANSIString, 0, false, false, nullptr);
  const double start = Seconds();
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i % Batch == 0) db.BeginEditBatch();
    name.FS[0] = prefix + std::to_string(ids[i]) + suffix;
    if (OverrideWithID(db, ids[i], name.VariantData(), kBenchName, false, true) != idChanged) std::abort();
    if ((i % Batch == Batch - 1 || i + 1 == ids.size()) && !db.EndEditBatch()) std::abort();
  }
  return Seconds() - start;
}

double EditSqlite(sqlite3* db, const std::vector<int32_t>& ids, const char* prefix, const char* suffix) {
  sqlite3_stmt* update = nullptr;
  Check(sqlite3_prepare_v2(db, "UPDATE rec SET name=? WHERE id=?", -1, &update, nullptr));
  const double start = Seconds();
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i % Batch == 0) Exec(db, "BEGIN");
    const std::string name = prefix + std::to_string(ids[i]) + suffix;
    sqlite3_bind_text(update, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(update, 2, ids[i]);
    Check(sqlite3_step(update));
    if (sqlite3_changes(db) < 1) std::abort();
    sqlite3_reset(update);
    if (i % Batch == Batch - 1 || i + 1 == ids.size()) Exec(db, "COMMIT");
  }
  sqlite3_finalize(update);
  return Seconds() - start;
}

std::unique_ptr<TDBManager> OpenOurs(const TScale& s) {
  return std::make_unique<TDBManager>(nullptr, nullptr, s.Ours + "/bench", nullptr, "ID", true, false);
}

// In place: "Compound <ID>" becomes "Modified <ID>"; resized: " (checked)" is added.
void BM_ScaleEdit(benchmark::State& state) {
  if (!Built(state)) return;
  TScale& s = Scale();
  auto db = OpenOurs(s);
  const std::vector<int32_t> inPlace = Targets(s, InPlaceEdits, 83), resized = Targets(s, ResizingEdits, 97);
  double ours = 0, lite = 0, oursResized = 0, liteResized = 0;
  for (auto _ : state) {
    ours = EditOurs(*db, inPlace, "Modified ", "");
    lite = EditSqlite(s.Lite, inPlace, "Modified ", "");
    oursResized = EditOurs(*db, resized, "Compound ", " (checked)");
    liteResized = EditSqlite(s.Lite, resized, "Compound ", " (checked)");
  }
  // Nothing of the phase is left for the close: no note stays for a flush owed.
  std::error_code error;
  if (std::filesystem::file_size(s.Ours + "/bench.intent", error) != 0 || error)
    state.SkipWithError("the edits left a flush of data files owed");
  Report(state, static_cast<double>(inPlace.size()), ours, lite);
  state.counters["resized_ours_per_s"] = static_cast<double>(resized.size()) / oursResized;
  state.counters["resized_sqlite_per_s"] = static_cast<double>(resized.size()) / liteResized;
  state.counters["resized_ours_to_sqlite"] = liteResized / oursResized;
}

// Opens the database until background loading ends: the seconds until the constructor returns
// (the first records usable) and until loading ended. Opened as a user opens it, without naming a
// key field: an open that names one always scans every data file to collect its values.
std::pair<double, double> TimedOpen(const TScale& s) {
  const double start = Seconds();
  std::unique_ptr<TDBManager> db;
  try {
    db = std::make_unique<TDBManager>(nullptr, nullptr, s.Ours + "/bench", nullptr, "", false, false);
  } catch (const EInOutError&) {
    // The one-pass build wrote the cache and asks for the open to be repeated, as the main window does.
    db = std::make_unique<TDBManager>(nullptr, nullptr, s.Ours + "/bench", nullptr, "", false, false);
  }
  const double first = Seconds() - start;
  while (db->FLoaderRunning) CheckSynchronize(1);
  const double loaded = Seconds() - start;
  if (db->NTotalPhysical() != static_cast<int32_t>(s.Records)) std::abort();
  return {first, loaded};
}

// Opening from the address cache the last close wrote; by the one-pass build when the cache is
// gone; and by the scan of the data files when the build is not there either, which a killed
// session also costs at its next open.
void BM_ScaleOpen(benchmark::State& state) {
  if (!Built(state)) return;
  TScale& s = Scale();
  std::pair<double, double> cached, onePass, scanned;
  for (auto _ : state) {
    cached = TimedOpen(s);
    std::filesystem::remove(s.Ours + "/bench.adb");
    RegisterAddressCacheBuild();
    onePass = TimedOpen(s);
    SetBuildAddressCacheHook(nullptr);
    std::filesystem::remove(s.Ours + "/bench.adb");
    scanned = TimedOpen(s);
  }
  state.counters["records"] = static_cast<double>(s.Records);
  state.counters["cache_open_s"] = cached.second;
  state.counters["one_pass_open_s"] = onePass.second;
  state.counters["scan_first_records_s"] = scanned.first;
  state.counters["scan_loaded_s"] = scanned.second;
}

// Every record decoded into the shared record buffer, one by one as a record is shown (each read
// opens its data file) and as a run of reads that keeps the data file open (as sorting, export and
// copying read), beside SQLite's full SELECT of the same columns with the structure decoded by the
// same code, and its SELECT of the bytes alone.
void BM_ScaleRead(benchmark::State& state) {
  if (!Built(state)) return;
  TScale& s = Scale();
  auto db = OpenOurs(s);
  double ours = 0, run = 0, lite = 0, liteRaw = 0;
  for (auto _ : state) {
    double start = Seconds();
    for (int32_t r = 1; r <= db->NTotalPhysical(); ++r)
      if (!db->ReadEntry(r)) std::abort();
    ours = Seconds() - start;
    int file = -1;
    int32_t last = -1;
    start = Seconds();
    for (int32_t r = 1; r <= db->NTotalPhysical(); ++r)
      if (!db->ReadQuickEntry(file, r, last, true, 0)) std::abort();
    if (last >= 0) FileClose(file);
    run = Seconds() - start;
    for (const bool decode : {true, false}) {
      TSingleEntry entry(nullptr, ftv::Structure, 0, false, false, nullptr);
      TMyMemoryStream blob;
      sqlite3_stmt* select = nullptr;
      size_t rows = 0, bytes = 0;
      start = Seconds();
      Check(sqlite3_prepare_v2(s.Lite, "SELECT structure, inchikey, id, name, weight FROM rec", -1, &select,
                               nullptr));
      while (sqlite3_step(select) == SQLITE_ROW) {
        bytes += static_cast<size_t>(sqlite3_column_bytes(select, 0) + sqlite3_column_bytes(select, 1) +
                                     sqlite3_column_bytes(select, 3));
        if (decode) {
          blob.IncludePointer(const_cast<void*>(sqlite3_column_blob(select, 0)),
                              sqlite3_column_bytes(select, 0));
          entry.EntryZero(false, "");
          if (entry.LoadFromStream(blob, true, true) < 0) std::abort();
          blob.IncludePointer(nullptr, 0);
        }
        ++rows;
      }
      sqlite3_finalize(select);
      (decode ? lite : liteRaw) = Seconds() - start;
      benchmark::DoNotOptimize(bytes);
      if (rows != s.Records) std::abort();
    }
  }
  const double n = static_cast<double>(s.Records);
  Report(state, n, ours, lite, "_decoded");
  state.counters["run_ours_per_s"] = n / run;
  state.counters["run_ours_to_sqlite_decoded"] = lite / run;
  state.counters["sqlite_bytes_per_s"] = n / liteRaw;
}

// Lookups by InChIKey through the index (FindStructure) and by ID (FindWithID), half of them of keys
// that no record holds, beside SQLite's indexed SELECT of the first row holding the key.
void BM_ScaleLookup(benchmark::State& state) {
  if (!Built(state)) return;
  TScale& s = Scale();
  auto db = OpenOurs(s);
  std::mt19937 random(7);
  std::vector<AnsiString> keys;
  std::vector<int32_t> ids;
  for (size_t i = 0; i < Lookups; ++i) {
    const TBenchRecord& r = s.Sample[random() % s.Sample.size()];
    const bool absent = i % 2 == 1;
    keys.push_back(absent ? AnsiString("ZZZZZZZZZZZZZZ") + r.InChIKey.substr(14) : r.InChIKey);
    ids.push_back(absent ? -1 - static_cast<int32_t>(i) : IdOf(s, random() % s.Records));
  }
  TStringList found;
  sqlite3_stmt *byKey = nullptr, *byId = nullptr;
  Check(sqlite3_prepare_v2(s.Lite, "SELECT id FROM rec WHERE inchikey=?", -1, &byKey, nullptr));
  Check(sqlite3_prepare_v2(s.Lite, "SELECT rowid FROM rec WHERE id=?", -1, &byId, nullptr));
  double oursKey = 0, oursId = 0, liteKey = 0, liteId = 0;
  size_t oursHits = 0, liteHits = 0;
  for (auto _ : state) {
    double start = Seconds();
    for (const AnsiString& key : keys) {
      found.Clear();
      db->FindStructure(key, "ID", &found);
      oursHits += found.Count() > 0;
    }
    oursKey = Seconds() - start;
    start = Seconds();
    for (int32_t id : ids) oursHits += FindWithID(*db, Variant(id)) > 0;
    oursId = Seconds() - start;
    start = Seconds();
    for (const AnsiString& key : keys) {
      sqlite3_bind_text(byKey, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      liteHits += sqlite3_step(byKey) == SQLITE_ROW;
      sqlite3_reset(byKey);
    }
    liteKey = Seconds() - start;
    start = Seconds();
    for (int32_t id : ids) {
      sqlite3_bind_int(byId, 1, id);
      liteHits += sqlite3_step(byId) == SQLITE_ROW;
      sqlite3_reset(byId);
    }
    liteId = Seconds() - start;
  }
  sqlite3_finalize(byKey);
  sqlite3_finalize(byId);
  // Each side should find the present half of the keys.
  state.counters["ours_found"] = static_cast<double>(oursHits);
  state.counters["sqlite_found"] = static_cast<double>(liteHits);
  const double n = static_cast<double>(Lookups);
  state.counters["inchikey_ours_us"] = oursKey / n * 1e6;
  state.counters["inchikey_sqlite_us"] = liteKey / n * 1e6;
  state.counters["inchikey_ours_to_sqlite"] = liteKey / oursKey;
  state.counters["id_ours_us"] = oursId / n * 1e6;
  state.counters["id_sqlite_us"] = liteId / n * 1e6;
  state.counters["id_ours_to_sqlite"] = liteId / oursId;
}

// The index's orders rebuilt, beside SQLite's CREATE INDEX of both indexed columns afresh.
void BM_ScaleIndexOrders(benchmark::State& state) {
  if (!Built(state)) return;
  TScale& s = Scale();
  auto db = OpenOurs(s);
  TIndexManager* index = db->IndexManager();
  if (!index) {
    state.SkipWithError("the database has no index");
    return;
  }
  double ours = 0, lite = 0;
  for (auto _ : state) {
    double start = Seconds();
    index->SynchronizeAppended();
    ours = Seconds() - start;
    Exec(s.Lite, "DROP INDEX rec_inchikey");
    Exec(s.Lite, "DROP INDEX rec_id");
    start = Seconds();
    Exec(s.Lite, "CREATE INDEX rec_inchikey ON rec(inchikey)");
    Exec(s.Lite, "CREATE INDEX rec_id ON rec(id)");
    lite = Seconds() - start;
  }
  Report(state, static_cast<double>(s.Records), ours, lite);
}

// The name's sort keys of every record from the data files, sorted, beside SQLite's
// SELECT rowid ... ORDER BY name without an index on it; and the InChIKey's keys from the index,
// which holds them for the structure field (the InChIKey text field itself is not indexed, and its
// keys would be read from the data files).
void BM_ScaleSortKeys(benchmark::State& state) {
  if (!Built(state)) return;
  TScale& s = Scale();
  auto db = OpenOurs(s);
  double fill = 0, sort = 0, lite = 0, fromIndex = 0;
  for (auto _ : state) {
    TSortArray indexed(static_cast<uint32_t>(s.Records));
    double start = Seconds();
    if (!db->FillSortData(nullptr, &indexed, kBenchStructure, 0, false, false, 0)) std::abort();
    fromIndex = Seconds() - start;
    TSortArray keys(static_cast<uint32_t>(s.Records));
    start = Seconds();
    if (!db->FillSortData(nullptr, &keys, kBenchName, 0, false, false, 0)) std::abort();
    fill = Seconds() - start;
    start = Seconds();
    keys.SortEnumerator(static_cast<int32_t>(s.Records));
    sort = Seconds() - start;
    sqlite3_stmt* select = nullptr;
    size_t rows = 0;
    start = Seconds();
    Check(sqlite3_prepare_v2(s.Lite, "SELECT rowid FROM rec ORDER BY name", -1, &select, nullptr));
    while (sqlite3_step(select) == SQLITE_ROW) ++rows;
    sqlite3_finalize(select);
    lite = Seconds() - start;
    if (rows != s.Records) std::abort();
  }
  Report(state, static_cast<double>(s.Records), fill + sort, lite);
  // One text field of every record as Find duplicates reads it (upper-cased), beside SQLite's
  // SELECT upper(name) of every row.
  double strings = 0, liteStrings = 0;
  {
    TStringList names;
    double start = Seconds();
    if (!db->FillStringsInteger(nullptr, &names, kBenchName, false, false)) std::abort();
    strings = Seconds() - start;
    sqlite3_stmt* select = nullptr;
    size_t rows = 0, same = 0;
    start = Seconds();
    Check(sqlite3_prepare_v2(s.Lite, "SELECT upper(name) FROM rec ORDER BY rowid", -1, &select, nullptr));
    while (sqlite3_step(select) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      same += rows < static_cast<size_t>(names.Count()) && names.Strings(static_cast<int32_t>(rows)) == text;
      ++rows;
    }
    sqlite3_finalize(select);
    liteStrings = Seconds() - start;
    // Both sides read every record and gave the same texts.
    if (rows != s.Records || same != s.Records) std::abort();
  }
  state.counters["strings_ours_per_s"] = static_cast<double>(s.Records) / strings;
  state.counters["strings_sqlite_per_s"] = static_cast<double>(s.Records) / liteStrings;
  state.counters["strings_ours_to_sqlite"] = liteStrings / strings;
  state.counters["fill_s"] = fill;
  state.counters["sort_s"] = sort;
  state.counters["inchikey_from_index_s"] = fromIndex;
}

// Runs last: frees both databases and the scratch folder.
void BM_ScaleCleanUp(benchmark::State& state) {
  for (auto _ : state) {
  }
  TScale& s = Scale();
  if (s.Lite) sqlite3_close(s.Lite);
  s.Lite = nullptr;
  std::filesystem::remove_all(ScratchRoot());
}

}  // namespace

BENCHMARK(BM_ScaleAppend)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleEdit)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleOpen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleRead)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleLookup)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleIndexOrders)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleSortKeys)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleCleanUp)->Iterations(1)->Unit(benchmark::kMillisecond);
