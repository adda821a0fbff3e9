// Whole records through the document object's record streams: every record of a database of
// ZARN_ALLDATA_RECORDS records (default 1,000,000; support/scaledatabases.h) read with GetAllData
// through Invoke, and 100,000 of them written into a second, empty database with SetAllData (-1).
// Beside them, in the same run, the engine doing the same work without automation (ReadEntry and
// the stream write; the stream read and AppendEntry) and SQLite (the C library) selecting every
// row, its structure decoded from its BLOB, and inserting 100,000 rows into a table without
// indexes. Both sides must read and write the same records and bytes; the two reads take turns of
// 10,000 records. Rates are records per second of wall time with a warm page cache; "automation_to_engine_read" and "automation_to_engine_write"
// are the engine's seconds over the automation path's (the aim: above 0.9). The source databases are
// built once into ZARN_ALLDATA_DIR (default the temp folder) and kept for later runs; the written
// ones are made anew each run.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/documentwindow.h"
#include "bench/support/guibenchmain.h"
#include "bench/support/scaledatabases.h"
#include "bench/support/sqliterow.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/zarndoc.h"
#include "engine/dbmanager.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "printing/dbprintforms.h"
#include "shell/ui/zarndocobject.h"

namespace {

constexpr int32_t Written = 100000;
// Records each side reads in its turn.
constexpr int32_t ReadBlock = 10000;

size_t Records() {
  const char* env = std::getenv("ZARN_ALLDATA_RECORDS");
  return env && *env ? scale::RecordCount("ZARN_ALLDATA_RECORDS") : 1000000;
}

std::string Folder() {
  const char* dir = std::getenv("ZARN_ALLDATA_DIR");
  return dir && *dir ? dir : std::filesystem::temp_directory_path().string();
}

std::string Base() {
  return (std::filesystem::path(Folder()) / ("zarn-alldata-" + std::to_string(Records()))).string();
}

std::string SqliteFile() {
  return Base() + ".sqlite";
}

// The source databases, built when missing; false (with the reason on stderr) when they cannot be.
bool EnsureDatabases(scale::TScaleData& Data) {
  scale::LoadScaleData(Data, Records());
  if (!Data.Error.empty()) {
    std::fprintf(stderr, "%s\n", Data.Error.c_str());
    return false;
  }
  if (!std::filesystem::exists(Base() + ".zov")) {
    const double seconds = scale::AppendOurs(Data, Base());
    std::printf("built %s: %zu records in %.1f s\n", Base().c_str(), Data.Records, seconds);
  }
  if (!std::filesystem::exists(SqliteFile()))
    scale::AppendSqlite(Data, SqliteFile(), false, scale::Batch, Data.Records, nullptr, false);
  return true;
}

// An empty database of the benchmark's fields at Base (an older one removed first).
bool MakeEmpty(const std::string& Base) {
  for (const auto& entry : std::filesystem::directory_iterator(Folder()))
    if (entry.path().filename().string().rfind(std::filesystem::path(Base).filename().string() + ".", 0) ==
            0 ||
        entry.path().filename().string().rfind(std::filesystem::path(Base).filename().string() + "_", 0) == 0)
      std::filesystem::remove(entry.path());
  std::vector<TBenchRecord> none;
  return BuildBenchDatabase(Base, none) != nullptr;
}

TDispID DispID(TZarnDocObject& Doc, const char* Name) {
  TDispID id = 0;
  if (!Doc.GetIDsOfNames(Name, id)) std::abort();
  return id;
}

void BM_RecordStreams(benchmark::State& state) {
  scale::TScaleData data;
  if (!EnsureDatabases(data)) {
    state.SkipWithError("the benchmark databases could not be built");
    return;
  }
  const std::string automationTarget = Base() + "-written-automation",
                    engineTarget = Base() + "-written-engine";
  const std::unique_ptr<document_window::TWindow> source = document_window::OpenWindow(Base() + ".zov");
  const auto doc = source ? std::dynamic_pointer_cast<TZarnDocObject>(source->Child->OleObject()) : nullptr;
  const auto records = static_cast<int32_t>(Records());
  if (!doc || source->Child->Manager()->NTotalPhysical() != records) {
    state.SkipWithError(
        "the source window did not open with every record; delete the database to build it again");
    return;
  }
  TDBManager& engine = *source->Child->Manager();
  sqlite3* lite = nullptr;
  scale::Check(sqlite3_open_v2(SqliteFile().c_str(), &lite, SQLITE_OPEN_READONLY, nullptr));
  const TDispID getAll = DispID(*doc, "GetAllData"), setAll = DispID(*doc, "SetAllData"),
                readOnly = DispID(*doc, "ReadOnly");
  double automationRead = 0, engineRead = 0, sqliteRead = 0;
  double automationWrite = 0, engineWrite = 0, sqliteWrite = 0;
  int64_t automationBytes = 0, engineBytes = 0;
  // The page cache is warmed by one untimed read of every record, so that the first timed pass
  // does not read the disk for the second.
  for (int32_t p = 1; p <= records; ++p)
    if (!engine.ReadEntry(p)) std::abort();
  for (auto _ : state) {
    // Reads: every record, by the client and by the engine, in turns of a block of records each,
    // so that both sides meet the same load of a shared machine.
    std::vector<Variant> args = {Variant(int32_t{0}), VarArrayCreate({1, 0}, varByte)};
    TMemoryStream stream;
    double start = 0;
    for (int32_t first = 1; first <= records; first += ReadBlock) {
      const int32_t last = std::min(records, first + ReadBlock - 1);
      start = scale::Seconds();
      for (int32_t p = first; p <= last; ++p) {
        // An empty array each time, as a client does that learns each record's length from it.
        args[0] = Variant(p);
        args[1] = VarArrayCreate({1, 0}, varByte);
        if (doc->Invoke(getAll, DISPATCH_METHOD, args).AsInteger() != 0) std::abort();
        automationBytes += VarArrayHighBound(args[1], 1);
      }
      automationRead += scale::Seconds() - start;
      start = scale::Seconds();
      for (int32_t p = first; p <= last; ++p) {
        if (!engine.ReadEntry(p)) std::abort();
        stream.SetPosition(0);
        engineBytes += engine.FOneEntry->SaveToStream(stream, -1);
      }
      engineRead += scale::Seconds() - start;
    }
    start = scale::Seconds();
    const size_t rows = SqliteScanRows(lite);
    sqliteRead += scale::Seconds() - start;
    if (rows != Records()) {
      state.SkipWithError("SQLite did not read every row");
      break;
    }

    // Writes: the first 100,000 records' streams appended to empty databases.
    std::vector<std::string> streams;
    streams.reserve(Written);
    for (int32_t p = 1; p <= Written; ++p) {
      if (!engine.ReadEntry(p)) std::abort();
      stream.SetPosition(0);
      const int32_t n = engine.FOneEntry->SaveToStream(stream, -1);
      streams.emplace_back(static_cast<const char*>(stream.Memory()), static_cast<size_t>(n));
    }
    if (!MakeEmpty(automationTarget) || !MakeEmpty(engineTarget)) {
      state.SkipWithError("the databases to write could not be made");
      break;
    }
    {
      const std::unique_ptr<document_window::TWindow> target =
          document_window::OpenWindow(automationTarget + ".zov");
      const auto written =
          target ? std::dynamic_pointer_cast<TZarnDocObject>(target->Child->OleObject()) : nullptr;
      if (!written) std::abort();
      std::vector<Variant> off = {Variant(false)};
      written->Invoke(readOnly, DISPATCH_PROPERTYPUT, off);
      std::vector<Variant> put = {Variant(int32_t{-1}), Variant()};
      start = scale::Seconds();
      for (int32_t i = 0; i < Written; ++i) {
        const std::string& bytes = streams[static_cast<size_t>(i)];
        put[0] = Variant(int32_t{-1});
        put[1] = VarArrayCreate({1, static_cast<int32_t>(bytes.size())}, varByte);
        std::memcpy(VarArrayLock(put[1]), bytes.data(), bytes.size());
        VarArrayUnlock(put[1]);
        if (written->Invoke(setAll, DISPATCH_METHOD, put).AsInteger() != i + 1) std::abort();
      }
      automationWrite += scale::Seconds() - start;
    }
    {
      auto target = OpenOrCreateDatabase(nullptr, nullptr, engineTarget + ".zov", "", false, false, nullptr);
      if (!target) std::abort();
      start = scale::Seconds();
      for (int32_t i = 0; i < Written; ++i) {
        std::string& bytes = streams[static_cast<size_t>(i)];
        // The stream read as the client's array is read: in place, as a copy of its bytes would be.
        std::string copy = bytes;
        TMyMemoryStream in;
        in.IncludePointer(copy.data(), static_cast<int32_t>(copy.size()));
        if (target->FOneEntry->LoadFromStream(in, true, true, -1) <= 0) std::abort();
        in.IncludePointer(nullptr, 0);
        if (target->AppendEntry(true) != i + 1) std::abort();
      }
      engineWrite += scale::Seconds() - start;
    }
    const std::string sqliteTarget = Base() + "-written.sqlite";
    start = scale::Seconds();
    scale::AppendSqlite(data, sqliteTarget, false, scale::Batch, Written, nullptr, false);
    sqliteWrite += scale::Seconds() - start;
    std::filesystem::remove(sqliteTarget);
  }
  sqlite3_close(lite);
  if (automationBytes != engineBytes || automationBytes == 0) {
    std::fprintf(stderr, "bytes read: automation %lld, engine %lld\n",
                 static_cast<long long>(automationBytes), static_cast<long long>(engineBytes));
    state.SkipWithError("the two reads differ");
    return;
  }
  const double n = static_cast<double>(records) * static_cast<double>(state.iterations());
  const double w = static_cast<double>(Written) * static_cast<double>(state.iterations());
  state.counters["automation_read_records_per_s"] = n / automationRead;
  state.counters["engine_read_records_per_s"] = n / engineRead;
  state.counters["sqlite_read_records_per_s"] = n / sqliteRead;
  state.counters["automation_write_records_per_s"] = w / automationWrite;
  state.counters["engine_write_records_per_s"] = w / engineWrite;
  state.counters["sqlite_write_records_per_s"] = w / sqliteWrite;
  state.counters["automation_to_engine_read"] = engineRead / automationRead;
  state.counters["automation_to_engine_write"] = engineWrite / automationWrite;
}

}  // namespace

BENCHMARK(BM_RecordStreams)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  return RunWindowBenchmarks(
      argc, argv, [] { RegisterZarnDocFactory([] { return std::make_shared<TZarnDocObject>(); }); });
}
