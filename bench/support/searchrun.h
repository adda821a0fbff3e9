#pragma once
// The search benchmarks' side of our program: the benchmark database built from the SD file of
// distinct structures, and one run of the search driver over all of its records.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/database/benchdatabase.h"
#include "engine/dbmanager.h"
#include "engine/indexmanager.h"
#include "platform/rtl/mainqueue.h"
#include "platform/rtl/threads.h"
#include "printing/dbprintforms.h"
#include "schema/dbcontent.h"
#include "search/advancedsearch.h"
#include "search/recordsource.h"
#include "search/searchobject.h"

inline double SecondsSince(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// The SD file of distinct structures (bench/make_molfile_sdf.py --distinct): ZARN_DISTINCT_SDF,
// default /tmp/zarn-distinct-100k.sdf.
inline std::string DistinctBenchSdf() {
  const char* env = std::getenv("ZARN_DISTINCT_SDF");
  return env && *env ? env : "/tmp/zarn-distinct-100k.sdf";
}

// The records of the SD file and their database, built once in search/<SD file's name>/ beside the
// SD file and opened again by later runs, since a build takes minutes at a million records. A stamp
// written after the build names the SD file's size and time; a build that did not end, or one of
// another SD file, is made anew. Benchmarks run at once take turns on the folder through a lock.
// Records holds the SD file's records as they were appended.
struct TBenchSearchDatabase {
  std::vector<TBenchRecord> Records;
  std::unique_ptr<TDBManager> Db;
  std::string Folder;

  explicit TBenchSearchDatabase(const std::string& Sdf) {
    namespace fs = std::filesystem;
    const fs::path sdf(Sdf);
    Folder = (sdf.parent_path() / "search" / sdf.stem()).string();
    fs::create_directories(fs::path(Folder).parent_path());
    const int lock = ::open((Folder + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    if (lock >= 0) flock(lock, LOCK_EX);
    const std::string stamp = Folder + "/built", base = Folder + "/bench";
    std::string want;
    {
      std::error_code error;
      const auto size = fs::file_size(sdf, error);
      const auto time = fs::last_write_time(sdf, error).time_since_epoch().count();
      want = std::to_string(size) + " " + std::to_string(time);
    }
    std::string have;
    if (std::ifstream in(stamp); in) std::getline(in, have);
    // The SD file's parsing (with the screens and codes of its structures) is timed apart from the
    // database's opening, which does neither.
    const auto parsing = std::chrono::steady_clock::now();
    Records = ReadBenchRecords(Sdf, SIZE_MAX);
    const double read = SecondsSince(parsing);
    const auto opening = std::chrono::steady_clock::now();
    bool built = false;
    if (have == want) Db = OpenBenchDatabase(base);
    if (!Db) {
      fs::remove_all(Folder);
      fs::create_directories(Folder);
      // Closed and opened again, as every later run finds it: the close writes the address cache and
      // the index file.
      if (BuildBenchDatabase(base, Records)) {
        std::ofstream(stamp) << want << "\n";
        Db = OpenBenchDatabase(base);
      }
      built = true;
    }
    if (lock >= 0) ::close(lock);
    if (Db && Db->NTotalPhysical() != static_cast<int32_t>(Records.size())) Db.reset();
    if (Db)
      std::printf(
          "%d records: %s parsed and their screens and codes computed in %.1f s (not counted); "
          "database %s in %.2f s (%s)\n",
          Db->NTotalPhysical(), Sdf.c_str(), read, built ? "built and opened" : "opened",
          SecondsSince(opening), Folder.c_str());
  }
  TBenchSearchDatabase(const TBenchSearchDatabase&) = delete;
  TBenchSearchDatabase& operator=(const TBenchSearchDatabase&) = delete;

 private:
  // Opened as the program opens a database without a key field, from the address cache; an open
  // that makes the cache first asks to be repeated.
  static std::unique_ptr<TDBManager> OpenBenchDatabase(const std::string& Base) {
    if (!CreatePrintFormStore()) RegisterPrintForms();
    std::unique_ptr<TDBManager> db;
    for (int attempt = 0; attempt < 2 && !db; ++attempt) {
      try {
        db = std::make_unique<TDBManager>(nullptr, nullptr, Base, nullptr, "", true, false);
      } catch (const std::exception&) {
      }
    }
    if (!db) return nullptr;
    // The appends of a build leave the index orders to the first search that asks the index, which
    // would count the sort as its own time.
    if (db->IndexManager() != nullptr && !db->IndexManager()->AppendSynchronized())
      db->IndexManager()->SynchronizeAppended();
    return db;
  }
};

// The processor seconds this process has used so far, all its threads together.
inline double ProcessorSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

struct TOurRun {
  // ProcessorSeconds: what the threads used of the processors; Seconds beyond ProcessorSeconds
  // divided by the threads is time they waited for a processor the machine gave others.
  double Seconds = 0, ReadSeconds = 0, TestSeconds = 0, ProcessorSeconds = 0;
  int64_t Read = 0;
  std::vector<int32_t> Ids;  // the <ID> items of the hits, ascending
};

// One search over every record of Base's database on Processors threads, each with a search object
// of MakeObject, on field Field; ReadWhole as the query builder asks (structure tests need the atoms).
inline TOurRun RunBenchSearch(
    const TBenchSearchDatabase& Base,
    const std::function<std::unique_ptr<TSearchObject>(const TSingleBase*)>& MakeObject, int32_t Processors,
    int32_t Field, bool ReadWhole) {
  TDatabaseRecordSource source(*Base.Db);
  const int32_t count = Base.Db->NTotalPhysical();
  std::vector<int32_t> set(static_cast<size_t>(count));
  for (int32_t n = 0; n < count; ++n) set[static_cast<size_t>(n)] = n + 1;
  std::vector<std::unique_ptr<TSearchObject>> objects;
  for (int32_t k = 0; k < Processors; ++k) objects.push_back(MakeObject(source.FieldList()->GetItem(Field)));
  TOurRun r;
  const double processorStart = ProcessorSeconds();
  const auto start = std::chrono::steady_clock::now();
  TAdvancedSearchObject driver(source, std::move(objects), std::move(set), count, nullptr, Field, 0,
                               ReadWhole, false);
  driver.SetNProcessors(Processors);
  driver.StartSearch();
  // Woken by the last worker's end rather than by a poll period, which would count as search time.
  const auto ended = [&] { return !driver.SearchContinue(); };
  while (!ended()) RunMainThreadWork(true, std::chrono::milliseconds(1), ended);
  r.Seconds = SecondsSince(start);
  r.ProcessorSeconds = ProcessorSeconds() - processorStart;
  r.ReadSeconds = static_cast<double>(driver.ReadNanoseconds()) * 1e-9;
  r.TestSeconds = static_cast<double>(driver.TestNanoseconds()) * 1e-9;
  r.Read = driver.RecordsRead();
  for (int32_t p = 0; p < count; ++p)
    if (driver.IsMarked(p)) r.Ids.push_back(Base.Records[static_cast<size_t>(p)].ID);
  std::sort(r.Ids.begin(), r.Ids.end());
  return r;
}

// Prints "equal" when our hits Ours (on all cores; OneThreadSame: one thread found the same) are
// Theirs, else how they differ (the first few records of each side, by <ID>); ends the line.
// Whether they were equal.
inline bool PrintHitSets(const std::vector<int32_t>& Ours, bool OneThreadSame,
                         const std::vector<int32_t>& Theirs, const char* TheirName) {
  if (Ours == Theirs && OneThreadSame) {
    std::printf("equal\n");
    return true;
  }
  std::vector<int32_t> onlyOurs, onlyTheirs;
  std::set_difference(Ours.begin(), Ours.end(), Theirs.begin(), Theirs.end(), std::back_inserter(onlyOurs));
  std::set_difference(Theirs.begin(), Theirs.end(), Ours.begin(), Ours.end(), std::back_inserter(onlyTheirs));
  std::printf("ours only %zu, %s only %zu%s:", onlyOurs.size(), TheirName, onlyTheirs.size(),
              OneThreadSame ? "" : ", one thread differs");
  for (size_t k = 0; k < onlyOurs.size() && k < 5; ++k) std::printf(" +%d", onlyOurs[k]);
  for (size_t k = 0; k < onlyTheirs.size() && k < 5; ++k) std::printf(" -%d", onlyTheirs[k]);
  std::printf("\n");
  return false;
}
