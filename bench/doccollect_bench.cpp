// The document object's bulk reads over every record of a database of ZARN_DOCCOLLECT_RECORDS
// records (default 1,000,000; support/scaledatabases.h, the distinct structures of
// bench/make_molfile_sdf.py), called through Invoke as a client calls them, beside the engine's own
// collection of the same records into a memory stream and SQLite (the C library) selecting the same
// columns of the same rows: CollectStructures and CollectCodes (the structure column), CollectAll
// (every column) and CollectDigitalFields of the two numeric fields "Weight" and "ID" (the
// weight and id columns). Both sides must have handled every record; the numbers must agree with
// SQLite's. Rates are records and megabytes per second of wall time with a warm page cache;
// "invoke_to_engine" is the engine's seconds over the automation path's (1 when equal, the target
// within 10%), "digital_to_sqlite" SQLite's seconds over ours for the numbers (the target at least
// 1). The databases are built once into ZARN_DOCCOLLECT_DIR (default the temp folder) and kept.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/guibenchmain.h"
#include "bench/support/scaledatabases.h"
#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/zarndoc.h"
#include "engine/dbmanager.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/rtl/streams.h"
#include "printing/dbprintforms.h"
#include "schema/dbcontent.h"
#include "shell/ui/zarndocobject.h"

namespace {

size_t Records() {
  const char* env = std::getenv("ZARN_DOCCOLLECT_RECORDS");
  return env && *env ? scale::RecordCount("ZARN_DOCCOLLECT_RECORDS") : 1000000;
}

std::string Base() {
  const char* dir = std::getenv("ZARN_DOCCOLLECT_DIR");
  const std::filesystem::path folder = dir && *dir ? dir : std::filesystem::temp_directory_path();
  return (folder / ("zarn-doccollect-" + std::to_string(Records()))).string();
}

std::string SqliteFile() {
  return Base() + ".sqlite";
}

bool EnsureDatabases() {
  static const bool ready = [] {
    if (std::filesystem::exists(Base() + ".zov") && std::filesystem::exists(SqliteFile())) return true;
    std::filesystem::remove(SqliteFile());
    scale::TScaleData data;
    scale::LoadScaleData(data, Records());
    if (!data.Error.empty()) {
      std::fprintf(stderr, "%s\n", data.Error.c_str());
      return false;
    }
    if (!std::filesystem::exists(Base() + ".zov")) {
      const double seconds = scale::AppendOurs(data, Base());
      std::printf("built %s: %zu records in %.1f s\n", Base().c_str(), data.Records, seconds);
    }
    scale::AppendSqlite(data, SqliteFile(), false, scale::Batch, data.Records, nullptr, false);
    return true;
  }();
  return ready;
}

struct TWindow {
  TForm* Frame = nullptr;
  TMDIChild* Child = nullptr;
  ~TWindow() { delete Frame; }
};

std::unique_ptr<TWindow> OpenWindow() {
  RegisterPrintForms();
  auto w = std::make_unique<TWindow>();
  w->Frame = CreateForm<TForm>(Application);
  w->Frame->SetFormStyle(fsMDIForm);
  w->Frame->SetBounds(0, 0, 1200, 900);
  w->Frame->Show();
  auto db = OpenOrCreateDatabase(nullptr, nullptr, Base() + ".zov", "", false, false, nullptr);
  if (!db) return nullptr;
  TDBManager* engine = db.get();
  w->Child = new TMDIChild(std::move(db), 1150, 800, false);
  do Application->ProcessMessages();
  while (engine->FLoaderRunning);
  return w;
}

Variant ByteArrayOf(const std::vector<int32_t>& Values) {
  Variant array = VarArrayCreate({1, static_cast<int32_t>(Values.size() * 4)}, varByte);
  std::memcpy(VarArrayLock(array), Values.data(), Values.size() * 4);
  VarArrayUnlock(array);
  return array;
}

int64_t ArrayLength(const Variant& Array) {
  return VarIsArray(Array) ? int64_t{VarArrayHighBound(Array, 1)} - VarArrayLowBound(Array, 1) + 1 : 0;
}

int32_t FirstInt32(Variant& Array) {
  int32_t value = 0;
  if (ArrayLength(Array) >= 4) {
    std::memcpy(&value, VarArrayLock(Array), 4);
    VarArrayUnlock(Array);
  }
  return value;
}

// SQLite's rows of Sql and the bytes of their columns.
size_t SqliteSelect(sqlite3* Db, const char* Sql, size_t& Bytes, double* WeightSum = nullptr) {
  sqlite3_stmt* select = nullptr;
  scale::Check(sqlite3_prepare_v2(Db, Sql, -1, &select, nullptr));
  size_t rows = 0;
  Bytes = 0;
  const int columns = sqlite3_column_count(select);
  while (sqlite3_step(select) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) {
      const int type = sqlite3_column_type(select, c);
      if (type == SQLITE_BLOB) {
        Bytes += static_cast<size_t>(sqlite3_column_bytes(select, c));
        benchmark::DoNotOptimize(sqlite3_column_blob(select, c));
      } else if (type == SQLITE_TEXT) {
        Bytes += static_cast<size_t>(sqlite3_column_bytes(select, c));
        benchmark::DoNotOptimize(sqlite3_column_text(select, c));
      } else {
        Bytes += 4;
        const double v = sqlite3_column_double(select, c);
        if (WeightSum && c == 0) *WeightSum += static_cast<float>(v);
        benchmark::DoNotOptimize(v);
      }
    }
    ++rows;
  }
  sqlite3_finalize(select);
  return rows;
}

struct TSide {
  double Seconds = 0;
  int64_t Bytes = 0;
};

void Report(benchmark::State& state, const char* Name, size_t N, const TSide& Invoke, const TSide& Engine,
            const TSide& Sqlite) {
  const double n = static_cast<double>(N);
  const auto mb = [](const TSide& s) { return static_cast<double>(s.Bytes) / 1e6 / s.Seconds; };
  std::printf(
      "%s: Invoke %.0f records/s (%.1f MB/s); engine %.0f records/s (%.1f MB/s); SQLite %.0f rows/s (%.1f MB/s); "
      "Invoke to engine %.3f, to SQLite %.2f\n",
      Name, n / Invoke.Seconds, mb(Invoke), n / Engine.Seconds, mb(Engine), n / Sqlite.Seconds, mb(Sqlite),
      Engine.Seconds / Invoke.Seconds, Sqlite.Seconds / Invoke.Seconds);
  state.counters["invoke_records_per_s"] = n / Invoke.Seconds;
  state.counters["engine_records_per_s"] = n / Engine.Seconds;
  state.counters["sqlite_rows_per_s"] = n / Sqlite.Seconds;
  state.counters["invoke_to_engine"] = Engine.Seconds / Invoke.Seconds;
  state.counters["invoke_to_sqlite"] = Sqlite.Seconds / Invoke.Seconds;
}

struct TBench {
  std::unique_ptr<TWindow> Window;
  std::shared_ptr<TZarnDocObject> Doc;
  sqlite3* Lite = nullptr;
  size_t N = 0;
  std::vector<int32_t> All;
  TInt32List List;
  ~TBench() {
    if (Lite) sqlite3_close(Lite);
  }
  TDBManager& Engine() const { return *Window->Child->Manager(); }
  // The member called through Invoke, as a client calls it: the seconds taken.
  double Invoke(const char* Name, std::vector<Variant>& Args, Variant& Result) {
    TDispID id = 0;
    if (!Doc->GetIDsOfNames(Name, id)) std::abort();
    const double start = scale::Seconds();
    Result = Doc->Invoke(id, DISPATCH_METHOD, Args);
    return scale::Seconds() - start;
  }
};

bool Prepare(benchmark::State& state, TBench& b) {
  if (!EnsureDatabases()) {
    state.SkipWithError("the benchmark databases could not be built");
    return false;
  }
  b.Window = OpenWindow();
  b.Doc = b.Window ? std::dynamic_pointer_cast<TZarnDocObject>(b.Window->Child->OleObject()) : nullptr;
  if (!b.Doc) {
    state.SkipWithError("the document window did not open with its document object");
    return false;
  }
  b.N = Records();
  if (b.Engine().NTotalPhysical() != static_cast<int32_t>(b.N)) {
    state.SkipWithError("the database does not hold the records asked for; delete it to build it again");
    return false;
  }
  scale::Check(sqlite3_open_v2(SqliteFile().c_str(), &b.Lite, SQLITE_OPEN_READONLY, nullptr));
  for (int32_t r = 1; r <= static_cast<int32_t>(b.N); ++r) {
    b.All.push_back(r);
    b.List.Add(r);
  }
  return true;
}

void BM_CollectStructures(benchmark::State& state) {
  TBench b;
  if (!Prepare(state, b)) return;
  TSide invoke, engine, lite;
  for (auto _ : state) {
    std::vector<int32_t> header = {static_cast<int32_t>(b.N)};
    header.insert(header.end(), b.All.begin(), b.All.end());
    std::vector<Variant> args = {ByteArrayOf(header)};
    Variant result;
    invoke.Seconds = b.Invoke("CollectStructures", args, result);
    invoke.Bytes = ArrayLength(args[0]);
    if (!result.AsBoolean() || FirstInt32(args[0]) != static_cast<int32_t>(b.N)) {
      state.SkipWithError("CollectStructures failed");
      return;
    }
    args.clear();
    TMemoryStream stream;
    const double start = scale::Seconds();
    const bool ok = b.Engine().CollectStructuresForExternal(&b.List, &stream);
    engine.Seconds = scale::Seconds() - start;
    engine.Bytes = stream.Size();
    size_t bytes = 0;
    const double liteStart = scale::Seconds();
    const size_t rows = SqliteSelect(b.Lite, "SELECT structure FROM rec", bytes);
    lite.Seconds = scale::Seconds() - liteStart;
    lite.Bytes = static_cast<int64_t>(bytes);
    if (!ok || engine.Bytes > invoke.Bytes || rows != b.N) {
      state.SkipWithError("the sides did not handle the same records");
      return;
    }
  }
  Report(state, "CollectStructures", b.N, invoke, engine, lite);
}

void BM_CollectCodes(benchmark::State& state) {
  TBench b;
  if (!Prepare(state, b)) return;
  TSide invoke, engine, lite;
  for (auto _ : state) {
    std::vector<Variant> args = {ByteArrayOf(b.All), Variant(int32_t{0}), Variant(static_cast<int32_t>(b.N))};
    Variant result;
    invoke.Seconds = b.Invoke("CollectCodes", args, result);
    invoke.Bytes = ArrayLength(args[0]);
    if (!result.AsBoolean() || FirstInt32(args[0]) != static_cast<int32_t>(b.N)) {
      state.SkipWithError("CollectCodes failed");
      return;
    }
    args.clear();
    TMemoryStream stream;
    const double start = scale::Seconds();
    const bool ok =
        b.Engine().CollectStrCodesForExternal(&b.List, &stream, 0, static_cast<int32_t>(b.N), -1, false);
    engine.Seconds = scale::Seconds() - start;
    engine.Bytes = stream.Size();
    size_t bytes = 0;
    const double liteStart = scale::Seconds();
    const size_t rows = SqliteSelect(b.Lite, "SELECT structure FROM rec", bytes);
    lite.Seconds = scale::Seconds() - liteStart;
    lite.Bytes = static_cast<int64_t>(bytes);
    if (!ok || engine.Bytes != invoke.Bytes || rows != b.N) {
      state.SkipWithError("the sides did not handle the same records");
      return;
    }
  }
  Report(state, "CollectCodes", b.N, invoke, engine, lite);
}

void BM_CollectAll(benchmark::State& state) {
  TBench b;
  if (!Prepare(state, b)) return;
  TSide invoke, engine, lite;
  for (auto _ : state) {
    std::vector<Variant> args = {Variant(), ByteArrayOf(b.All), Variant(int32_t{0}),
                                 Variant(static_cast<int32_t>(b.N))};
    Variant result;
    invoke.Seconds = b.Invoke("CollectAll", args, result);
    invoke.Bytes = ArrayLength(args[1]);
    if (!result.AsBoolean()) {
      state.SkipWithError("CollectAll failed");
      return;
    }
    args.clear();
    std::vector<int32_t> fields;
    for (int32_t f = 0; f < b.Engine().FOneEntry->Count(); ++f) fields.push_back(f);
    TMemoryStream stream;
    const double start = scale::Seconds();
    const bool ok = b.Engine().CollectAllForExternal(fields, &b.List, &stream, 0, static_cast<int32_t>(b.N));
    engine.Seconds = scale::Seconds() - start;
    engine.Bytes = stream.Size();
    size_t bytes = 0;
    const double liteStart = scale::Seconds();
    const size_t rows = SqliteSelect(b.Lite, "SELECT structure, inchikey, id, name, weight FROM rec", bytes);
    lite.Seconds = scale::Seconds() - liteStart;
    lite.Bytes = static_cast<int64_t>(bytes);
    if (!ok || engine.Bytes != invoke.Bytes || rows != b.N) {
      state.SkipWithError("the sides did not handle the same records");
      return;
    }
  }
  Report(state, "CollectAll", b.N, invoke, engine, lite);
}

void BM_CollectDigitalFields(benchmark::State& state) {
  TBench b;
  if (!Prepare(state, b)) return;
  const int32_t weight = b.Engine().FDBContent->FindField("Weight", -1), id = b.Engine().FDBContent->FindField("ID", -1);
  TSide invoke, engine, lite;
  double oursSum = 0, liteSum = 0;
  for (auto _ : state) {
    std::vector<Variant> args = {ByteArrayOf({weight, id}), ByteArrayOf(b.All), Variant(), Variant(int32_t{2}),
                                 Variant(false)};
    Variant result;
    invoke.Seconds = b.Invoke("CollectDigitalFields", args, result);
    invoke.Bytes = ArrayLength(args[2]);
    if (result.AsInteger() != 0 || invoke.Bytes != static_cast<int64_t>(b.N) * 8) {
      state.SkipWithError("CollectDigitalFields failed");
      return;
    }
    {
      const auto* values = static_cast<const float*>(VarArrayLock(args[2]));
      oursSum = 0;
      for (size_t r = 0; r < b.N; ++r) oursSum += values[2 * r];
      VarArrayUnlock(args[2]);
    }
    args.clear();
    TInt32List fieldList;
    fieldList.Add(weight);
    fieldList.Add(id);
    std::vector<float> values(b.N * 2);
    const double start = scale::Seconds();
    const int32_t done = b.Engine().CollectDigitalForExternal(2, static_cast<int32_t>(b.N), false, &fieldList,
                                                              b.All.data(), values.data());
    engine.Seconds = scale::Seconds() - start;
    engine.Bytes = static_cast<int64_t>(values.size() * 4);
    size_t bytes = 0;
    liteSum = 0;
    const double liteStart = scale::Seconds();
    const size_t rows = SqliteSelect(b.Lite, "SELECT weight, id FROM rec", bytes, &liteSum);
    lite.Seconds = scale::Seconds() - liteStart;
    lite.Bytes = static_cast<int64_t>(bytes);
    if (done != 0 || rows != b.N || std::fabs(oursSum - liteSum) > 1e-6 * std::fabs(liteSum)) {
      std::fprintf(stderr, "sums: ours %.3f, SQLite %.3f\n", oursSum, liteSum);
      state.SkipWithError("the sides did not handle the same records");
      return;
    }
  }
  Report(state, "CollectDigitalFields", b.N, invoke, engine, lite);
  state.counters["digital_to_sqlite"] = lite.Seconds / invoke.Seconds;
}

}  // namespace

BENCHMARK(BM_CollectStructures)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectCodes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectAll)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectDigitalFields)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return RunWindowBenchmarks(
      argc, argv, [] { RegisterZarnDocFactory([] { return std::make_shared<TZarnDocObject>(); }); });
}
