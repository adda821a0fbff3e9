// The glossary's name list from a generated data set of 50 structure sets of 4,999 names each
// (random names of 6 to 12 letters, ten-atom records): once by a rebuild, which reads every set and
// writes the index, and once from the up-to-date index. Beside them SQLite loads the same names
// with their locators into a table and reads them back in case-insensitive order, in the same run.
// Each prints names per second; all sides must hand back the same number of names. Scratch files
// under ZARN_EXPORT_DIR (default /tmp).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "glossary/glossnames.h"

namespace {

// The name offsets are stored in two bytes: 4,999 names of at most 12 letters take 59,988 bytes,
// so the largest offset, 59,989, still fits under 65,536. Raising the count or the name length
// must keep that bound.
constexpr int Sets = 50, NamesPerSet = 4999, Atoms = 10;

// Names and Locators run in parallel, set after set: entry k of one belongs to entry k of the
// other.
struct TData {
  std::string Folder;
  std::vector<std::string> Names;
  std::vector<int32_t> Locators;
};

void Write(const std::string& Name, const std::string& Bytes) {
  std::ofstream(Name, std::ios::binary) << Bytes;
}

// The data set is made on the first call and shared afterwards; each benchmark calls this before
// its timed loop, so the generation isn't measured.
const TData& Data() {
  static const TData data = [] {
    TData d;
    const char* env = std::getenv("ZARN_EXPORT_DIR");
    // The process id keeps simultaneous runs apart, and the closing slash is needed because file
    // names are appended directly.
    d.Folder =
        std::string(env && *env ? env : "/tmp") + "/zarn_glossary_bench_" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(d.Folder);
    // A function given to atexit can't capture, so it reads this static copy. The copy is
    // constructed before the registration and therefore outlives the handler.
    static const std::string folder = d.Folder;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    std::string pieces;
    for (int k = 1; k <= 255; ++k)
      pieces += std::string(1, static_cast<char>(k >= 32 && k < 127 ? k : '#')) + "\n";
    Write(d.Folder + "comp.dat", pieces);
    std::mt19937 random(177);
    std::string record{static_cast<char>(Atoms), static_cast<char>(Atoms - 1)};
    for (int a = 0; a < Atoms; ++a) record += std::string{6, 0, 0, 0, static_cast<char>(a * 30), 0, 0, 0};
    // Each entry joins atom b to atom b + 1, counted from 1, which makes a chain of nine bonds. A
    // whole record comes to 2 + 80 + 36 + 60 = 178 bytes.
    for (int b = 1; b < Atoms; ++b)
      record += std::string{1, static_cast<char>(b), static_cast<char>(b + 1), 0};
    record += std::string(6 * Atoms, '\0');
    for (int s = 0; s < Sets; ++s) {
      // Offsets count from 1, low byte first, and begin with the first name's start. Each name
      // then adds the start of the next, so a set has 5,000 entries and the last marks the end:
      // after 300 bytes of names, 301 is written as 2D 01 in hex.
      std::string offsets{1, 0}, bytes, structures;
      for (int k = 0; k < NamesPerSet; ++k) {
        std::string name(6 + random() % 7, 'a');
        for (char& c : name) c = static_cast<char>((random() % 2 ? 'a' : 'A') + random() % 26);
        bytes += name;
        offsets += static_cast<char>((bytes.size() + 1) & 0xFF);
        offsets += static_cast<char>((bytes.size() + 1) >> 8);
        d.Names.push_back(name);
        // Taken before the record is appended, so the size is this record's own start: 0, 178, 356
        // and so on.
        d.Locators.push_back(GlossaryLocator(s, static_cast<int32_t>(structures.size())));
        structures += record;
      }
      const std::string stem = d.Folder + "glos" + std::to_string(100 + s) + ".";
      Write(stem + "an", offsets);
      Write(stem + "nam", bytes);
      Write(stem + "str", structures);
    }
    return d;
  }();
  return data;
}

// The expected count is 50 x 4,999 = 249,950 names; the count passed in is that of the last
// iteration.
void Report(benchmark::State& state, int64_t names) {
  if (names != static_cast<int64_t>(Data().Names.size()))
    state.SkipWithError("not every name was handed back");
  state.SetItemsProcessed(state.iterations() * names);
}

void BM_GlossaryRebuild(benchmark::State& state) {
  const TData& d = Data();
  int64_t names = 0;
  for (auto _ : state) {
    // Without the index each pass has to rebuild it; the removal is timed too.
    std::filesystem::remove(d.Folder + "gloss.inx");
    TStringList files, list;
    LoadGlossaryNames(d.Folder, files, list);
    names = list.Count();
  }
  Report(state, names);
}

void BM_GlossaryFromIndex(benchmark::State& state) {
  const TData& d = Data();
  TStringList files, list;
  // Done outside the loop, so this benchmark doesn't depend on the rebuild having run first.
  LoadGlossaryNames(d.Folder, files, list);  // writes the index
  int64_t names = 0;
  for (auto _ : state) {
    TStringList f, l;
    if (!ReadGlossaryIndex(d.Folder, f, l)) state.SkipWithError("the index is not up to date");
    names = l.Count();
  }
  Report(state, names);
}

void BM_SQLiteNames(benchmark::State& state) {
  const TData& d = Data();
  int64_t names = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE names(name TEXT, locator INTEGER); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO names VALUES(?, ?)", -1, &insert, nullptr);
    for (size_t k = 0; k < d.Names.size(); ++k) {
      // SQLITE_STATIC makes SQLite use the bytes without a copy, which holds because the shared
      // names outlive the statement.
      sqlite3_bind_text(insert, 1, d.Names[k].data(), static_cast<int>(d.Names[k].size()), SQLITE_STATIC);
      sqlite3_bind_int(insert, 2, d.Locators[k]);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_stmt* select = nullptr;
    // NOCASE folds ASCII letters only, which is all these names contain.
    sqlite3_prepare_v2(db, "SELECT name, locator FROM names ORDER BY name COLLATE NOCASE", -1, &select,
                       nullptr);
    std::vector<std::pair<std::string, int32_t>> read;
    // The column text is valid only until the next step, so each row is copied into a string.
    while (sqlite3_step(select) == SQLITE_ROW)
      read.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                        sqlite3_column_int(select, 1));
    sqlite3_finalize(select);
    sqlite3_close(db);
    names = static_cast<int64_t>(read.size());
  }
  Report(state, names);
}

}  // namespace

// Rates use wall time, so waiting on files counts as well as processor time.
BENCHMARK(BM_GlossaryRebuild)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_GlossaryFromIndex)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SQLiteNames)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
