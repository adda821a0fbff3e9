#pragma once
// The databases of the benchmarks at scale: ours and SQLite's holding the same records, made from
// the distinct structures of bench/make_molfile_sdf.py: every record another structure when the SD
// file holds as many as are asked for (made with RECORDS given to the script); otherwise its first
// 100,000 records appended again with their IDs moved on by 1,000,000 a round. SQLite (the C
// library, benchmarks only) holds them in one table rec(structure BLOB (the structure's stored bytes,
// made by the same code as ours), inchikey TEXT, id INTEGER, name TEXT, weight REAL) with InChIKey
// and ID indexed; row i's rowid is our physical record number i. Neither side syncs per row.

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/database/benchdatabase.h"
#include "bench/support/sdfstructures.h"
#include "drawing/layerservices.h"
#include "engine/dbmanager.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/threads.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"

namespace scale {

inline constexpr size_t SampleCount = 100000, Batch = 10000;
inline constexpr int32_t RoundStep = 1000000;

inline double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline void Check(int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) std::abort();
}

inline void Exec(sqlite3* db, const char* sql) {
  Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

// The records asked for in the environment variable Name: a multiple of 100,000, at least 100,000.
inline size_t RecordCount(const char* Name) {
  const char* env = std::getenv(Name);
  const size_t n = env && *env ? std::strtoull(env, nullptr, 10) : SampleCount;
  return std::max<size_t>(SampleCount, n / SampleCount * SampleCount);
}

// The sample of distinct structures (every record's, or the first 100,000 appended round after
// round) and the stored bytes of each.
struct TScaleData {
  std::vector<TBenchRecord> Sample;
  std::vector<std::string> Blobs;
  size_t Records = 0;
  std::string Error;  // why the sample cannot be used
};

// The ID of record i (0-based) of the database: the sample's ID moved on by its round.
inline int32_t IdOf(const TScaleData& s, size_t i) {
  return s.Sample[i % s.Sample.size()].ID + static_cast<int32_t>(i / s.Sample.size()) * RoundStep;
}

inline void LoadScaleData(TScaleData& t, size_t records) {
  RegisterDrawingLayerServices();
  t.Records = records;
  t.Sample = ReadBenchRecords(BenchDistinctSdfPath(), records);
  if (t.Sample.size() < records) t.Sample.resize(std::min(t.Sample.size(), SampleCount));
  if (t.Sample.size() < SampleCount)
    t.Error = "fewer than 100,000 records; run bench/make_molfile_sdf.py with --distinct";
  TSingleEntry entry(nullptr, ftv::Structure, 0, false, false, nullptr);
  TMemoryStream stream;
  for (TBenchRecord& r : t.Sample) {
    std::swap(entry.FMolecule, r.Structure);
    stream.SetPosition(0);
    const int32_t bytes = entry.SaveToStream(stream);
    std::swap(entry.FMolecule, r.Structure);
    t.Blobs.emplace_back(static_cast<const char*>(stream.Memory()), static_cast<size_t>(bytes));
  }
}

// Every record appended through AppendEntry into the new database Base (with IndexID, "ID" also
// indexed, with IndexName "Name"); the engine is closed afterwards (writing its cache). The seconds
// taken.
inline double AppendOurs(TScaleData& s, const std::string& Base, bool IndexID = false,
                         bool IndexName = false) {
  const double start = Seconds();
  auto db = BuildBenchDatabase(Base, s.Sample, IndexID, IndexName);
  if (!db) std::abort();
  const size_t rounds = s.Records / s.Sample.size();
  for (size_t round = 1; round < rounds; ++round)
    for (TBenchRecord& r : s.Sample) {
      r.ID += RoundStep;
      SwapBenchRecord(*db->FOneEntry, r);
      if (db->AppendEntry(true) == 0) std::abort();
      SwapBenchRecord(*db->FOneEntry, r);
    }
  for (TBenchRecord& r : s.Sample) r.ID -= static_cast<int32_t>(rounds - 1) * RoundStep;
  db.reset();
  return Seconds() - start;
}

// The first Rows rows into a new SQLite database File whose InChIKey and ID are indexed from the
// start, as our index and key store grow with every append: the rollback journal with
// synchronous=OFF, or WAL with synchronous=NORMAL; one commit per PerCommit rows. The seconds taken;
// the database stays open in *Keep when given, else it is closed. Without Indexed no column is
// indexed.
inline double AppendSqlite(const TScaleData& s, const std::string& File, bool Wal, size_t PerCommit,
                           size_t Rows, sqlite3** Keep, bool Indexed = true) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(File + suffix);
  const double start = Seconds();
  sqlite3* db = nullptr;
  Check(sqlite3_open(File.c_str(), &db));
  Exec(db, Wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
  Exec(db, Wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=OFF");
  Exec(db, "CREATE TABLE rec(structure BLOB, inchikey TEXT, id INTEGER, name TEXT, weight REAL)");
  if (Indexed) {
    Exec(db, "CREATE INDEX rec_inchikey ON rec(inchikey)");
    Exec(db, "CREATE INDEX rec_id ON rec(id)");
  }
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT INTO rec VALUES(?,?,?,?,?)", -1, &insert, nullptr));
  for (size_t i = 0; i < Rows; ++i) {
    if (i % PerCommit == 0) Exec(db, "BEGIN");
    const TBenchRecord& r = s.Sample[i % s.Sample.size()];
    const std::string& blob = s.Blobs[i % s.Sample.size()];
    const int32_t id = IdOf(s, i);
    const std::string name = "Compound " + std::to_string(id);
    sqlite3_bind_blob(insert, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, r.InChIKey.data(), static_cast<int>(r.InChIKey.size()), SQLITE_STATIC);
    sqlite3_bind_int(insert, 3, id);
    sqlite3_bind_text(insert, 4, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 5, r.Structure->MolWeight());
    Check(sqlite3_step(insert));
    sqlite3_reset(insert);
    if (i % PerCommit == PerCommit - 1 || i + 1 == Rows) Exec(db, "COMMIT");
  }
  sqlite3_finalize(insert);
  const double seconds = Seconds() - start;
  if (Keep)
    *Keep = db;
  else
    sqlite3_close(db);
  return seconds;
}

// The benchmark's scratch folder: under the folder in the environment variable DirVariable (default
// /tmp), named by Stem and the process.
inline std::string ScratchFolder(const char* DirVariable, const char* Stem) {
  const char* env = std::getenv(DirVariable);
  return std::string(env && *env ? env : "/tmp") + "/" + Stem + std::to_string(getpid());
}

// Makes the benchmark's scratch folder Root afresh and removes it when the program ends, after
// the databases that the benchmark made since (function statics) have closed.
inline void FreshScratchFolder(const std::string& Root) {
  static std::vector<std::string> roots;
  static const bool removedAtExit = [] {
    std::atexit([] {
      for (const std::string& r : roots) std::filesystem::remove_all(r);
    });
    return true;
  }();
  (void)removedAtExit;
  std::filesystem::remove_all(Root);
  std::filesystem::create_directories(Root);
  roots.push_back(Root);
}

// Reads the sample of the SD file Sdf into Data; the benchmark's error when it holds too few.
inline std::string ReadScaleSample(TScaleData& Data, const std::string& Sdf) {
  Data.Sample = ReadBenchRecords(Sdf, SampleCount);
  return Data.Sample.size() < SampleCount ? "the SD file holds fewer than 100,000 records" : "";
}

// Both sides' databases of the records asked for in RecordsVariable, made once in the folder Root:
// ours open and loaded with "ID" as its key field, SQLite's open.
struct TScaleDatabases : TScaleData {
  std::unique_ptr<TDBManager> Ours;
  sqlite3* Lite = nullptr;
};

inline void MakeScaleDatabases(TScaleDatabases& t, const char* RecordsVariable, const std::string& Root) {
  LoadScaleData(t, RecordCount(RecordsVariable));
  if (!t.Error.empty()) return;
  std::filesystem::remove_all(Root);
  std::filesystem::create_directories(Root);
  AppendOurs(t, Root + "/bench");
  AppendSqlite(t, Root + "/bench.sqlite", false, Batch, t.Records, &t.Lite);
  t.Ours = std::make_unique<TDBManager>(nullptr, nullptr, Root + "/bench", nullptr, "ID", true, false);
  // The engine's background load ends before anything is timed, as SQLite's database is ready.
  while (t.Ours->FIsLoadState) CheckSynchronize(10);
}

// Frees both databases and the folder Root.
inline void FreeScaleDatabases(TScaleDatabases& t, const std::string& Root) {
  t.Ours.reset();
  if (t.Lite) sqlite3_close(t.Lite);
  t.Lite = nullptr;
  std::filesystem::remove_all(Root);
}

// The single number a query gives.
inline int64_t CountRows(sqlite3* Lite, const char* Sql) {
  sqlite3_stmt* count = nullptr;
  Check(sqlite3_prepare_v2(Lite, Sql, -1, &count, nullptr));
  Check(sqlite3_step(count));
  const int64_t n = sqlite3_column_int64(count, 0);
  sqlite3_finalize(count);
  return n;
}

}  // namespace scale
