// The document object's bulk reads over every record of a database of ZARN_DOCCOLLECT_RECORDS
// records (default 1,000,000; support/scaledatabases.h, the distinct structures of
// bench/make_molfile_sdf.py), called through Invoke as a client calls them, beside the engine's own
// collection of the same records into a memory stream and SQLite (the C library) selecting the same
// columns of the same rows: CollectStructures and CollectCodes (the structure column), CollectAll
// (every column) and CollectDigitalFields of the two numeric fields "Weight" and "ID" (the
// weight and id columns). Both sides must have handled every record; the numbers must agree with
// SQLite's. Rates are records and megabytes per second of wall time with a warm page cache;
// "invoke_to_engine" is the engine's seconds over the automation path's (1 when equal, the target
// within 10%), "invoke_to_sqlite" SQLite's seconds over ours (for the numbers the target is at
// least 1). The databases are built once into ZARN_DOCCOLLECT_DIR (default the temp folder) and
// kept.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/documentwindow.h"
#include "bench/support/guibenchmain.h"
#include "bench/support/scaledatabases.h"
#include "core/int32list.h"
#include "docwindow/ui/zarndoc.h"
#include "engine/dbmanager.h"
#include "platform/rtl/streams.h"
#include "schema/dbcontent.h"
#include "shell/ui/zarndocobject.h"

namespace {

size_t Records() {
  const char* env = std::getenv("ZARN_DOCCOLLECT_RECORDS");
  return env && *env ? scale::RecordCount("ZARN_DOCCOLLECT_RECORDS") : 1000000;
}

std::string Base() {
  return document_window::BasePath("ZARN_DOCCOLLECT_DIR", "zarn-doccollect-" + std::to_string(Records()));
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

// One bulk read: the member called through Invoke as a client calls it, the engine's own call for
// the same records, and SQLite's select of the same columns.
struct TCase {
  const char* Member;
  std::function<std::vector<Variant>()> Args;
  size_t Data;  // the argument that receives the bytes
  // The member's answer and data show that every record was handled.
  std::function<bool(const Variant& Result, Variant& Data)> Handled;
  // The engine's call: false when it fails; the bytes it made.
  std::function<bool(int64_t& Bytes)> Engine;
  bool SameBytes;  // the engine's bytes equal the member's
  const char* Sql;
  // For the numbers: the sums both sides agree on.
  double* OursSum = nullptr;
  double* SqliteSum = nullptr;
};

struct TBench {
  std::unique_ptr<document_window::TWindow> Window;
  std::shared_ptr<TZarnDocObject> Doc;
  sqlite3* Lite = nullptr;
  size_t N = 0;
  std::vector<int32_t> All;
  TInt32List List;
  ~TBench() {
    if (Lite) sqlite3_close(Lite);
  }
  TDBManager& Engine() const { return *Window->Child->Manager(); }
};

bool Prepare(benchmark::State& state, TBench& b) {
  static const bool ready = document_window::EnsureDatabases(Base(), Records());
  if (!ready) {
    state.SkipWithError("the benchmark databases could not be built");
    return false;
  }
  b.Window = document_window::OpenWindow(Base() + ".zov");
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
  scale::Check(sqlite3_open_v2((Base() + ".sqlite").c_str(), &b.Lite, SQLITE_OPEN_READONLY, nullptr));
  for (int32_t r = 1; r <= static_cast<int32_t>(b.N); ++r) {
    b.All.push_back(r);
    b.List.Add(r);
  }
  return true;
}

void Run(benchmark::State& state, TBench& b, const TCase& c) {
  TSide invoke, engine, lite;
  TDispID id = 0;
  if (!b.Doc->GetIDsOfNames(c.Member, id)) std::abort();
  // The page cache is warmed by one untimed engine call, so that neither side reads the disk.
  int64_t warm = 0;
  if (!c.Engine(warm)) {
    state.SkipWithError("the engine's call failed");
    return;
  }
  for (auto _ : state) {
    std::vector<Variant> args = c.Args();
    double start = scale::Seconds();
    const Variant result = b.Doc->Invoke(id, DISPATCH_METHOD, args);
    invoke.Seconds = scale::Seconds() - start;
    invoke.Bytes = ArrayLength(args[c.Data]);
    if (!c.Handled(result, args[c.Data])) {
      state.SkipWithError("the member failed");
      return;
    }
    args.clear();
    start = scale::Seconds();
    const bool ok = c.Engine(engine.Bytes);
    engine.Seconds = scale::Seconds() - start;
    size_t bytes = 0;
    if (c.SqliteSum) *c.SqliteSum = 0;
    start = scale::Seconds();
    const size_t rows = SqliteSelect(b.Lite, c.Sql, bytes, c.SqliteSum);
    lite.Seconds = scale::Seconds() - start;
    lite.Bytes = static_cast<int64_t>(bytes);
    const bool sameBytes = c.SameBytes ? engine.Bytes == invoke.Bytes : engine.Bytes <= invoke.Bytes;
    const bool sameSums =
        !c.OursSum || std::fabs(*c.OursSum - *c.SqliteSum) <= 1e-6 * std::fabs(*c.SqliteSum);
    if (!ok || !sameBytes || rows != b.N || !sameSums) {
      state.SkipWithError("the sides did not handle the same records");
      return;
    }
  }
  const double n = static_cast<double>(b.N);
  const auto mb = [](const TSide& s) { return static_cast<double>(s.Bytes) / 1e6 / s.Seconds; };
  std::printf(
      "%s: Invoke %.0f records/s (%.1f MB/s); engine %.0f records/s (%.1f MB/s); SQLite %.0f rows/s (%.1f "
      "MB/s); engine's seconds to Invoke's %.3f, SQLite's to Invoke's %.2f\n",
      c.Member, n / invoke.Seconds, mb(invoke), n / engine.Seconds, mb(engine), n / lite.Seconds, mb(lite),
      engine.Seconds / invoke.Seconds, lite.Seconds / invoke.Seconds);
  state.counters["invoke_records_per_s"] = n / invoke.Seconds;
  state.counters["engine_records_per_s"] = n / engine.Seconds;
  state.counters["sqlite_rows_per_s"] = n / lite.Seconds;
  state.counters["invoke_to_engine"] = engine.Seconds / invoke.Seconds;
  state.counters["invoke_to_sqlite"] = lite.Seconds / invoke.Seconds;
}

void BM_CollectStructures(benchmark::State& state) {
  TBench b;
  if (!Prepare(state, b)) return;
  const auto n = static_cast<int32_t>(b.N);
  Run(state, b,
      {"CollectStructures",
       [&] {
         std::vector<int32_t> header = {n};
         header.insert(header.end(), b.All.begin(), b.All.end());
         return std::vector<Variant>{ByteArrayOf(header)};
       },
       0, [&](const Variant& Result, Variant& Data) { return Result.AsBoolean() && FirstInt32(Data) == n; },
       [&](int64_t& Bytes) {
         TMemoryStream stream;
         const bool ok = b.Engine().CollectStructuresForExternal(&b.List, &stream);
         Bytes = stream.Size();
         return ok;
       },
       false, "SELECT structure FROM rec"});
}

void BM_CollectCodes(benchmark::State& state) {
  TBench b;
  if (!Prepare(state, b)) return;
  const auto n = static_cast<int32_t>(b.N);
  Run(state, b,
      {"CollectCodes",
       [&] {
         return std::vector<Variant>{ByteArrayOf(b.All), Variant(int32_t{0}), Variant(n)};
       },
       0, [&](const Variant& Result, Variant& Data) { return Result.AsBoolean() && FirstInt32(Data) == n; },
       [&](int64_t& Bytes) {
         TMemoryStream stream;
         const bool ok = b.Engine().CollectStrCodesForExternal(&b.List, &stream, 0, n, -1, false);
         Bytes = stream.Size();
         return ok;
       },
       true, "SELECT structure FROM rec"});
}

void BM_CollectAll(benchmark::State& state) {
  TBench b;
  if (!Prepare(state, b)) return;
  const auto n = static_cast<int32_t>(b.N);
  std::vector<int32_t> fields;
  for (int32_t f = 0; f < b.Engine().FOneEntry->Count(); ++f) fields.push_back(f);
  Run(state, b,
      {"CollectAll",
       [&] {
         return std::vector<Variant>{Variant(), ByteArrayOf(b.All), Variant(int32_t{0}), Variant(n)};
       },
       1, [&](const Variant& Result, Variant&) { return Result.AsBoolean(); },
       [&](int64_t& Bytes) {
         TMemoryStream stream;
         const bool ok = b.Engine().CollectAllForExternal(fields, &b.List, &stream, 0, n);
         Bytes = stream.Size();
         return ok;
       },
       true, "SELECT structure, inchikey, id, name, weight FROM rec"});
}

// The two numeric fields "Weight" (a real) and "ID" (an integer); the weights' sums agree.
void BM_CollectDigitalFields(benchmark::State& state) {
  TBench b;
  if (!Prepare(state, b)) return;
  const int32_t weight = b.Engine().FDBContent->FindField("Weight", -1);
  const int32_t id = b.Engine().FDBContent->FindField("ID", -1);
  TInt32List fieldList;
  fieldList.Add(weight);
  fieldList.Add(id);
  double oursSum = 0, liteSum = 0;
  Run(state, b,
      {"CollectDigitalFields",
       [&] {
         return std::vector<Variant>{ByteArrayOf({weight, id}), ByteArrayOf(b.All), Variant(),
                                     Variant(int32_t{2}), Variant(false)};
       },
       2,
       [&](const Variant& Result, Variant& Data) {
         if (Result.AsInteger() != 0 || ArrayLength(Data) != static_cast<int64_t>(b.N) * 8) return false;
         const auto* values = static_cast<const float*>(VarArrayLock(Data));
         oursSum = 0;
         for (size_t r = 0; r < b.N; ++r) oursSum += values[2 * r];
         VarArrayUnlock(Data);
         return true;
       },
       [&](int64_t& Bytes) {
         std::vector<float> values(b.N * 2);
         const int32_t done = b.Engine().CollectDigitalForExternal(2, static_cast<int32_t>(b.N), false,
                                                                   &fieldList, b.All.data(), values.data());
         Bytes = static_cast<int64_t>(values.size() * 4);
         return done == 0;
       },
       true, "SELECT weight, id FROM rec", &oursSum, &liteSum});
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
