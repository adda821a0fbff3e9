#pragma once
// A row of the benchmarks' SQLite table as their full reads take it: the structure decoded from
// its BLOB as our reader decodes a record's, the texts copied out.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "records/fullentrycontent.h"
#include "records/singleentry.h"

// Columns 0 (the structure), 1 (InChIKey) and 2 (the name) of the row Select stands on; a
// structure that does not decode ends the benchmark.
inline void TakeStructureRow(sqlite3_stmt* Select, TSingleEntry& Entry, TMyMemoryStream& Blob,
                             std::string& Key, std::string& Name) {
  Blob.IncludePointer(const_cast<void*>(sqlite3_column_blob(Select, 0)), sqlite3_column_bytes(Select, 0));
  Entry.EntryZero(false, "");
  if (Entry.LoadFromStream(Blob, true, true) < 0) std::abort();
  Blob.IncludePointer(nullptr, 0);
  Key.assign(reinterpret_cast<const char*>(sqlite3_column_text(Select, 1)),
             static_cast<size_t>(sqlite3_column_bytes(Select, 1)));
  Name.assign(reinterpret_cast<const char*>(sqlite3_column_text(Select, 2)),
              static_cast<size_t>(sqlite3_column_bytes(Select, 2)));
}

// Every row of the table rec read, its structure decoded as our reader decodes a record's, the
// other values copied out: the rows read.
inline size_t SqliteScanRows(sqlite3* Lite) {
  TSingleEntry entry(nullptr, ftv::Structure, 0, false, false, nullptr);
  TMyMemoryStream blob;
  std::string key, name;
  double weight = 0;
  int64_t id = 0;
  size_t rows = 0;
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(Lite, "SELECT structure, inchikey, name, weight, id FROM rec", -1, &select,
                         nullptr) != SQLITE_OK)
    std::abort();
  while (sqlite3_step(select) == SQLITE_ROW) {
    TakeStructureRow(select, entry, blob, key, name);
    weight = sqlite3_column_double(select, 3);
    id = sqlite3_column_int64(select, 4);
    ++rows;
  }
  sqlite3_finalize(select);
  benchmark::DoNotOptimize(id);
  benchmark::DoNotOptimize(weight);
  return rows;
}
