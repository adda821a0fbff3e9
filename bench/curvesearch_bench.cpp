// Curve and peak-table searches over 100,000 generated records against NumPy, in the same run.
// The database has two fields of two-column real tables: a curve of 64 points on X = 0, 2, ..., 126
// (two or three bands of one of 40 band families, each band moved, widened and scaled a little) and
// a peak table of 8 rows (position and height: the family's peaks moved a little, and noise peaks).
// The records are appended through AppendEntry; their values also go to binary files that
// bench/curves_numpy.py reads. Spline searches: the family's clean curve sampled at 43 points on
// X = 0, 3, ..., 126, R-factor limits 4 and 8; array searches: five of the family's peak positions
// (exact values, heights not compared), R-factor limits 0.5 and 1, at least 60 % of the rows
// matched. Each query runs through the search driver (record reads with a warm file cache, tests)
// on all cores and on one thread; NumPy computes the same R-factors over the same data on one thread
// (its load time prints apart). Printed per query: our hits and times, NumPy's hits and time, the
// ratios, and whether the hit sets are equal; then the totals.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/pythonscript.h"
#include "bench/support/searchrun.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "engine/engineservices.h"
#include "printing/dbprintforms.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "search/arraysearch.h"
#include "search/splinesearch.h"

namespace {

constexpr int32_t RecordCount = 100000, Points = 64, PeakRows = 8, Families = 40;
constexpr int32_t CurveField = 3, PeakField = 4;
constexpr float U = UndefReal;

struct TBand {
  float Centre, Width, Height;
};

// The bands of family F: two or three, fixed by the family's number.
std::vector<TBand> FamilyBands(int32_t F) {
  std::mt19937 random(static_cast<uint32_t>(1000 + F));
  std::uniform_real_distribution<float> centre(10, 116), width(3, 12), height(0.2f, 1);
  std::vector<TBand> bands(2 + F % 2);
  for (TBand& b : bands) b = {centre(random), width(random), height(random)};
  return bands;
}

float CurveAt(const std::vector<TBand>& Bands, float X) {
  double y = 0;
  for (const TBand& b : Bands) y += b.Height * std::exp(-std::pow((X - b.Centre) / b.Width, 2));
  return static_cast<float>(y);
}

// The family's peak positions: its band centres and five more of its own, eight in all.
std::vector<float> FamilyPeaks(int32_t F) {
  std::mt19937 random(static_cast<uint32_t>(5000 + F));
  std::uniform_real_distribution<float> position(0, 200);
  std::vector<float> peaks(PeakRows);
  for (float& p : peaks) p = position(random);
  return peaks;
}

// Every record's values, as appended and as NumPy reads them: row-major X, Y of the curve and
// position, height of the peaks.
struct TCurveData {
  std::vector<float> Curves, Peaks;
  TCurveData() : Curves(size_t{RecordCount} * Points * 2), Peaks(size_t{RecordCount} * PeakRows * 2) {
    std::mt19937 random(99);
    std::uniform_real_distribution<float> shift(-0.6f, 0.6f), stretch(0.95f, 1.05f), noise(-0.01f, 0.01f);
    std::uniform_real_distribution<float> moved(-0.8f, 0.8f), height(1, 100), anywhere(0, 200);
    std::uniform_int_distribution<int32_t> family(0, Families - 1), replaced(0, 3);
    for (int32_t r = 0; r < RecordCount; ++r) {
      const int32_t f = family(random);
      std::vector<TBand> bands = FamilyBands(f);
      for (TBand& b : bands)
        b = {b.Centre + shift(random), b.Width * stretch(random), b.Height * stretch(random)};
      float* curve = &Curves[size_t{static_cast<uint32_t>(r)} * Points * 2];
      for (int32_t i = 0; i < Points; ++i) {
        const float x = 2.0f * static_cast<float>(i);
        curve[2 * i] = x;
        curve[2 * i + 1] = CurveAt(bands, x) + noise(random);
      }
      // Some records keep fewer of their family's peaks: noise peaks take the others' rows.
      std::vector<float> peaks = FamilyPeaks(f);
      const int32_t lost = replaced(random);
      float* table = &Peaks[size_t{static_cast<uint32_t>(r)} * PeakRows * 2];
      for (int32_t k = 0; k < PeakRows; ++k) {
        table[2 * k] = k < PeakRows - lost ? peaks[static_cast<size_t>(k)] + moved(random) : anywhere(random);
        table[2 * k + 1] = height(random);
      }
    }
  }
};

void Fill(TSingleEntry& Value, const float* Rows, int32_t N) {
  Value.FNRow = 0;
  if (Value.FRows) Value.FRows->ReDim(0);
  for (int32_t k = 0; k < N; ++k) {
    Value.AddEmptyRow();
    std::memcpy(Value.FRows->ItemPtr(Value.FNRow), Rows + 2 * k, 2 * sizeof(float));
  }
}

void AddTableField(TFullDBContent& Content, const char* Name) {
  TSingleBase field;
  field.FieldName = Name;
  field.FieldType = ftv::Real;
  field.ArraySize = 2;
  Content.Add(&field);
}

// The database of the records in a folder of its own, removed with this object.
struct TCurveDatabase {
  std::unique_ptr<TDBManager> Db;
  std::string Folder;
  explicit TCurveDatabase(const TCurveData& Data) {
    Folder = (std::filesystem::temp_directory_path() / ("zarn-curvesearch-bench-" + std::to_string(getpid())))
                 .string();
    std::filesystem::create_directories(Folder);
    if (!CreatePrintFormStore()) RegisterPrintForms();
    auto content = std::make_unique<TFullDBContent>();
    AddTableField(*content, "Spectrum");
    AddTableField(*content, "Peaks");
    try {
      Db = std::make_unique<TDBManager>(nullptr, nullptr, Folder + "/curves", std::move(content), "", false,
                                        false);
    } catch (const std::exception&) {
      return;
    }
    for (int32_t r = 0; r < RecordCount; ++r) {
      const auto k = static_cast<size_t>(r);
      Fill(*Db->FOneEntry->EntryContent(CurveField), &Data.Curves[k * Points * 2], Points);
      Fill(*Db->FOneEntry->EntryContent(PeakField), &Data.Peaks[k * PeakRows * 2], PeakRows);
      if (Db->AppendEntry(true) == 0) {
        Db.reset();
        return;
      }
    }
  }
  ~TCurveDatabase() {
    Db.reset();
    std::filesystem::remove_all(Folder);
  }
  TCurveDatabase(const TCurveDatabase&) = delete;
  TCurveDatabase& operator=(const TCurveDatabase&) = delete;
};

struct TRun {
  double Seconds = 0;
  std::vector<int32_t> Hits;  // record numbers - 1 (the NumPy rows), ascending
};

TRun Search(TDBManager& Db, const std::function<std::unique_ptr<TSearchObject>(const TSingleBase*)>& Make,
            int32_t Field, int32_t Processors) {
  TDatabaseRecordSource source(Db);
  const int32_t count = Db.NTotalPhysical();
  std::vector<int32_t> set(static_cast<size_t>(count));
  for (int32_t n = 0; n < count; ++n) set[static_cast<size_t>(n)] = n + 1;
  std::vector<std::unique_ptr<TSearchObject>> objects;
  for (int32_t k = 0; k < Processors; ++k) objects.push_back(Make(source.FieldList()->GetItem(Field)));
  TRun r;
  const auto start = std::chrono::steady_clock::now();
  TAdvancedSearchObject driver(source, std::move(objects), set, count, nullptr, Field, 0, true, false);
  driver.SetNProcessors(Processors);
  driver.StartSearch();
  while (driver.SearchContinue()) CheckSynchronize(1);
  r.Seconds = SecondsSince(start);
  for (int32_t p = 0; p < count; ++p)
    if (driver.IsMarked(p)) r.Hits.push_back(p);
  return r;
}

template <class T>
void WriteFile(const std::string& Path, const std::vector<T>& Values) {
  std::ofstream(Path, std::ios::binary)
      .write(reinterpret_cast<const char*>(Values.data()),
             static_cast<std::streamsize>(Values.size() * sizeof(T)));
}

struct TQuery {
  std::string Name;
  bool Spline;
  int32_t Family;
  float Limit;
};

void BM_CurveSearch(benchmark::State& state) {
  const TCurveData data;
  const std::string dir = (std::filesystem::temp_directory_path() / "zarn-curvesearch-bench").string();
  std::filesystem::create_directories(dir);
  WriteFile(dir + "/curves.f32", data.Curves);
  WriteFile(dir + "/peaks.f32", data.Peaks);
  const auto built = std::chrono::steady_clock::now();
  const TCurveDatabase base(data);
  if (!base.Db) {
    state.SkipWithError("the benchmark database could not be built");
    return;
  }
  std::printf("%d records, database built in %.1f s\n", base.Db->NTotalPhysical(), SecondsSince(built));
  std::vector<TQuery> queries;
  for (const int32_t f : {3, 17, 30})
    for (const float limit : {4.0f, 8.0f}) queries.push_back({"curve-f" + std::to_string(f), true, f, limit});
  for (const int32_t f : {5, 21, 34})
    for (const float limit : {0.5f, 1.0f})
      queries.push_back({"peaks-f" + std::to_string(f), false, f, limit});
  // The query values, for NumPy: X and Y of each curve query, the five positions of each peak query.
  {
    std::ofstream list(dir + "/queries.txt");
    list.precision(9);  // every single as it is
    for (const TQuery& q : queries) {
      list << q.Name << ' ' << (q.Spline ? "spline" : "array") << ' ' << q.Limit;
      if (q.Spline) {
        for (float x = 0; x <= 126; x += 3) list << ' ' << x << ' ' << CurveAt(FamilyBands(q.Family), x);
      } else {
        const auto peaks = FamilyPeaks(q.Family);
        for (size_t k = 0; k < 5; ++k) list << ' ' << peaks[k];
      }
      list << '\n';
    }
  }
  std::istringstream numpy(
      RunBenchPython({std::string(ZARN_BENCH_DIR) + "/curves_numpy.py", dir, std::to_string(RecordCount),
                      std::to_string(Points), std::to_string(PeakRows)}));
  double load = 0;
  numpy >> load;
  std::printf("NumPy load: %.2f s (not counted)\n", load);
  const int32_t cores = static_cast<int32_t>(sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("%-14s %6s %7s %9s %9s %8s %9s %7s %7s %s\n", "query", "limit", "hits", "ours N s", "ours 1 s",
              "np hits", "numpy s", "N/np", "1/np", "hit sets");
  double ours = 0, ours1 = 0, theirs = 0;
  for (auto _ : state) {
    for (const TQuery& q : queries) {
      std::function<std::unique_ptr<TSearchObject>(const TSingleBase*)> make;
      int32_t field = CurveField;
      if (q.Spline) {
        make = [&q](const TSingleBase* Field) {
          TFloatListar x(0), y(0);
          for (float v = 0; v <= 126; v += 3) {
            x.ReDim(x.MaxIndex() + 1);
            y.ReDim(y.MaxIndex() + 1);
            x.PutData(x.MaxIndex(), v);
            y.PutData(y.MaxIndex(), CurveAt(FamilyBands(q.Family), v));
          }
          auto s = std::make_unique<TSplineSearch>(Field);
          s->SetQuery(U, U, U, U, q.Limit, 50, nullptr, -1, 0, false, &x, &y);
          return std::unique_ptr<TSearchObject>(std::move(s));
        };
      } else {
        field = PeakField;
        make = [&q](const TSingleBase* Field) {
          const auto peaks = FamilyPeaks(q.Family);
          TFloatListar position(5), height(5);
          for (uint32_t k = 1; k <= 5; ++k) {
            position.PutData(k, peaks[k - 1]);
            height.PutData(k, U);
          }
          TColumnValues none{}, penalty{};
          none.fill(U);
          penalty[0] = 1;
          auto s = std::make_unique<TArraySearch>(Field);
          s->SetQuery(none, none, penalty, q.Limit, 60, nullptr, -1, 0, {&position, &height},
                      {&position, &height});
          return std::unique_ptr<TSearchObject>(std::move(s));
        };
      }
      const TRun all = Search(*base.Db, make, field, cores);
      const TRun one = Search(*base.Db, make, field, 1);
      std::string name;
      double seconds = 0;
      size_t n = 0;
      numpy >> name >> seconds >> n;
      std::vector<int32_t> hits(n);
      for (auto& h : hits) numpy >> h;
      std::printf("%-14s %6.2f %7zu %9.3f %9.3f %8zu %9.3f %7.2f %7.2f ", q.Name.c_str(), q.Limit,
                  all.Hits.size(), all.Seconds, one.Seconds, n, seconds, seconds / all.Seconds,
                  seconds / one.Seconds);
      PrintHitSets(all.Hits, one.Hits == all.Hits, hits, "NumPy");
      ours += all.Seconds;
      ours1 += one.Seconds;
      theirs += seconds;
    }
  }
  std::printf("total: ours %.3f s on %d threads, %.3f s on one; NumPy %.3f s\n", ours, cores, ours1, theirs);
  state.counters["ours/numpy (all cores)"] = theirs / ours;
  state.counters["ours/numpy (one thread)"] = theirs / ours1;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CurveSearch)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
