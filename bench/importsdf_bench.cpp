// The SD import of the document window at scale, in one run: an SD file of ZARN_IMPORT_RECORDS
// distinct structures (default 1,000,000; bench/make_molfile_sdf.py --distinct, path in
// ZARN_IMPORT_SDF, made when missing) is imported into a new database as File > Import to a new DB
// does, in the program's own windows after its start-up registrations (a new database named like
// the file with the three standard fields, duplicates appended, the window then showing every
// record and the "Import results" window shown and painted); every record is read back through the
// engine and checked against its source record (the structure's stored key against the record's
// INCHIKEY item, and every data item; a mismatch fails the run); the same file is imported again
// into the filled database with duplicates skipped, where every record must be found as a
// duplicate. Open Babel converts the same file in the same run (obabel FILE -osdf -O out.sdf and
// obabel FILE -oinchikey -O out.txt). Prints records per second of each and the ratios;
// ZARN_IMPORT_THREADS and ZARN_IMPORT_KEY_WORKERS set how the import spreads its work (see below).
// Memory: what the process holds after the first import beyond the empty database's window, once
// its "Import results" window is closed as the user closes it (and while it is shown, with the time
// the close takes), beside what the same database takes when it is opened afresh in a new window
// after the others closed.
// Scratch files under ZARN_IMPORT_DIR (default /tmp), deleted at the end.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/startup.h"
#include "bench/support/guibenchmain.h"
#include "bench/support/openbabel.h"
#include "bench/support/pythonscript.h"
#include "core/programoptions.h"
#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/sedial.h"
#include "engine/dbmanager.h"
#include "forms/ui/textedit.h"
#include "platform/gui/application.h"
#include "platform/rtl/process.h"
#include "platform/rtl/programwrites.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/ui/querystring.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "search/ui/sbuild.h"
#include "shell/ui/mainform.h"
#include "transfer/ui/importcommands.h"

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

size_t Records() {
  const char* env = std::getenv("ZARN_IMPORT_RECORDS");
  return env && *env ? std::strtoull(env, nullptr, 10) : 1000000;
}

std::string SourcePath() {
  const char* env = std::getenv("ZARN_IMPORT_SDF");
  const std::string path = env && *env ? env : "/tmp/zarn-import-bench-" + std::to_string(Records()) + ".sdf";
  if (!std::filesystem::exists(path))
    RunBenchPython({std::string(ZARN_BENCH_DIR) + "/make_molfile_sdf.py", path, std::to_string(Records()),
                    "--distinct"});
  return path;
}

std::filesystem::path Scratch() {
  const char* env = std::getenv("ZARN_IMPORT_DIR");
  return std::filesystem::path(env && *env ? env : "/tmp") /
         ("zarn_importsdf_bench_" + std::to_string(getpid()));
}

// The data items of one record of an SD file, in file order, read line by line.
class TSourceRecords {
 public:
  explicit TSourceRecords(const std::string& Path) : FIn(Path, std::ios::binary) {}
  bool Next(std::vector<std::pair<std::string, std::string>>& Items) {
    Items.clear();
    std::string line, name;
    bool any = false;
    while (std::getline(FIn, line)) {
      any = true;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("$$$$", 0) == 0) return true;
      if (line.rfind(">", 0) == 0) {
        const size_t open = line.find('<'), close = line.find('>', open + 1);
        name = open != std::string::npos && close != std::string::npos
                   ? line.substr(open + 1, close - open - 1)
                   : "";
        Items.emplace_back(name, "");
      } else if (!name.empty()) {
        if (line.empty()) {
          name.clear();
        } else {
          std::string& value = Items.back().second;
          value += (value.empty() ? "" : "\n") + line;
        }
      }
    }
    return any;
  }

 private:
  std::ifstream FIn;
};

// What the process holds in memory now, in megabytes: its anonymous pages (heap, stacks), leaving
// out mapped files (libraries, fonts), which the system shares and drops at will. Trim: freed memory
// is first given back to the system, so that a baseline does not count what a later step would only
// reuse.
double ResidentMegabytes(bool Trim) {
  if (Trim) malloc_trim(0);
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("RssAnon:", 0) == 0) return std::strtod(line.c_str() + 8, nullptr) / 1024.0;
  return 0;
}

// The heap's bytes in use, in megabytes: what the program holds, whatever the allocator keeps.
double HeapMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

void CloseResults() {
  for (int32_t i = Application->ComponentCount() - 1; i >= 0; --i)
    if (auto* w = dynamic_cast<TFormTextEdit*>(Application->Components(i));
        w && w->Caption() == "Import results")
      w->Close();
  Application->ProcessMessages();
}

// The first mismatch of the database against the source file, empty when none.
std::string CheckRecords(TDBManager& DB, const std::string& Source, size_t N) {
  const TFullDBContent& fields = *DB.FDBContent;
  std::map<std::string, uint32_t> at;
  for (int32_t i = 3; i < fields.Count(); ++i) at[fields.SingleBase(i)->FieldName] = static_cast<uint32_t>(i);
  if (DB.NTotalPhysical() != static_cast<int32_t>(N))
    return "the database holds " + std::to_string(DB.NTotalPhysical()) + " records, not " + std::to_string(N);
  TSourceRecords source(Source);
  std::vector<std::pair<std::string, std::string>> items;
  for (int32_t r = 1; r <= static_cast<int32_t>(N); ++r) {
    if (!source.Next(items)) return "the source ends before record " + std::to_string(r);
    if (!DB.ReadEntry(r)) return "record " + std::to_string(r) + " cannot be read";
    TFullEntryContent& record = *DB.FOneEntry;
    for (const auto& [name, value] : items) {
      const auto field = at.find(name);
      if (field == at.end()) return "no field " + name;
      const std::string stored = Trim(record.EntryContent(field->second)->AsStringText());
      if (stored != value)
        return "record " + std::to_string(r) + " item " + name + ": " + stored + " for " + value;
      if (name == "INCHIKEY") {
        const TSingleEntry* structure = record.EntryContent(0);
        const std::string key = structure->FMolecule ? structure->FMolecule->inChIKey() : "";
        if (key != value)
          return "record " + std::to_string(r) + " has the structure key " + key + " for " + value;
      }
    }
  }
  return {};
}

void BM_ImportSDF(benchmark::State& state) {
  const size_t n = Records();
  const std::string source = SourcePath();
  const std::filesystem::path scratch = Scratch();
  std::filesystem::create_directories(scratch);
  // The main window writes the desktop's file associations: here into the scratch folder.
  setenv("XDG_DATA_HOME", (scratch / "share").c_str(), 1);
  // So do the files the program writes beside itself: the duplicate import's file of the skipped
  // records (as large as the source) among them.
  SetWritesInProgramFolder(false);
  StoryInitialize((scratch / "story.txt").string());
  ProgramOptions().ImportLogFileName = (scratch / "import.log").string();
  // The program's windows as a standalone start makes them.
  StartMainBlock(*Application, TStartMode::Standalone, ProgramStartupForms(*Application));
  MainZarnForm->Show();
  Application->ProcessMessages();
  // The key workers are built beside the program, not beside the benchmark.
  ImportAheadOptions().KeyWorkerProgram = ZARN_INCHIKEY_WORKER;
  // ZARN_IMPORT_THREADS and ZARN_IMPORT_KEY_WORKERS replace the counts the machine gives (0 and 0:
  // every record in turn, as without other cores).
  if (const char* env = std::getenv("ZARN_IMPORT_THREADS"); env && *env)
    ImportAheadOptions().Threads = std::atoi(env);
  if (const char* env = std::getenv("ZARN_IMPORT_KEY_WORKERS"); env && *env)
    ImportAheadOptions().KeyWorkers = std::atoi(env);
  std::printf("reading ahead on %d threads, %d key workers\n", ImportAheadOptions().Threads,
              ImportAheadOptions().KeyWorkers);

  for (auto _ : state) {
    // File > Import to a new DB: a new database named like the file (here in the scratch folder),
    // filled with every record appended.
    const std::string target =
        (scratch / std::filesystem::path(source).stem()).string() + "." + ProgramOptions().DBExtension;
    TMDIChild* child = MainZarnForm->CreateMDIChild(target, "", true, false, nullptr);
    if (!child) {
      state.SkipWithError(("no database " + target).c_str());
      break;
    }
    Application->ProcessMessages();
    const double emptyMegabytes = ResidentMegabytes(true), emptyHeap = HeapMegabytes();
    ProgramOptions().ImportDouplicated = 1;
    double start = Now();
    const bool first = ImportSDF(*child, source, true);
    // Until the windows have painted what the import left.
    Application->ProcessMessages();
    const double firstSeconds = Now() - start;
    const double shownMegabytes = ResidentMegabytes(false), shownHeap = HeapMegabytes();
    // Closed as the user closes it: the window frees itself once the close has been handled.
    const double closing = Now();
    CloseResults();
    const double closeSeconds = Now() - closing;
    const double importedMegabytes = ResidentMegabytes(false), importedHeap = HeapMegabytes();
    // What of it the allocator keeps freed: the pages a trim would give back.
    const double importedTrimmed = ResidentMegabytes(true);
    std::printf(
        "first import of %zu records: %.1f s (%.0f/s); memory %.0f MB, %.0f MB more than the empty "
        "database's window (heap in use %.0f MB, %.0f MB more; %.0f MB after a trim)\n",
        n, firstSeconds, n / firstSeconds, importedMegabytes, importedMegabytes - emptyMegabytes,
        importedHeap, importedHeap - emptyHeap, importedTrimmed);
    std::printf(
        "with the \"Import results\" window still shown: memory %.0f MB, heap in use %.0f MB; the window "
        "closed in %.2f s\n",
        shownMegabytes, shownHeap, closeSeconds);
    std::fflush(stdout);
    TDBManager& db = *child->Manager();
    if (!first || db.NTotalPhysical() != static_cast<int32_t>(n)) {
      state.SkipWithError(
          ("the first import stored " + std::to_string(db.NTotalPhysical()) + " records").c_str());
      break;
    }
    start = Now();
    const std::string mismatch = CheckRecords(db, source, n);
    const double checkSeconds = Now() - start;
    std::printf("read-back check of every record: %.1f s (%.0f/s)\n", checkSeconds, n / checkSeconds);
    std::fflush(stdout);
    if (!mismatch.empty()) {
      state.SkipWithError(mismatch.c_str());
      break;
    }

    ProgramOptions().ImportDouplicated = 3;
    start = Now();
    const bool second = ImportSDF(*child, source, false);
    Application->ProcessMessages();
    const double secondSeconds = Now() - start;
    CloseResults();
    std::printf("duplicate import: %.1f s (%.0f/s)\n", secondSeconds, n / secondSeconds);
    std::fflush(stdout);
    std::ifstream logFile(ProgramOptions().ImportLogFileName, std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    const std::string skipped = "skipped: " + std::to_string(n);
    // Open Babel still runs after a failed duplicate import, so that the run shows every rate.
    std::string failure;
    if (!second || db.NTotalPhysical() != static_cast<int32_t>(n) || log.find(skipped) == std::string::npos) {
      const size_t statistics = log.find("Statistics");
      failure = "the second import did not find every record as a duplicate: " +
                (statistics == std::string::npos ? log.substr(0, 2000) : log.substr(statistics, 200));
    }
    delete child;
    Application->ProcessMessages();
    // The same database opened afresh in a new window: what its window holds beside the import's.
    const double closedMegabytes = ResidentMegabytes(true), closedHeap = HeapMegabytes();
    if (TMDIChild* reopened = MainZarnForm->CreateMDIChild(target)) {
      Application->ProcessMessages();
      const double openMegabytes = ResidentMegabytes(false), openHeap = HeapMegabytes();
      std::printf(
          "opened afresh: memory %.0f MB, %.0f MB more than with no window (heap in use %.0f MB more); "
          "after the import %.0f MB more than the empty window (%.2f of the fresh open's)\n",
          openMegabytes, openMegabytes - closedMegabytes, openHeap - closedHeap,
          importedMegabytes - emptyMegabytes,
          (importedMegabytes - emptyMegabytes) / std::max(openMegabytes - closedMegabytes, 1.0));
      std::fflush(stdout);
      state.counters["import_memory_over_open"] =
          (importedMegabytes - emptyMegabytes) / std::max(openMegabytes - closedMegabytes, 1.0);
      delete reopened;
      Application->ProcessMessages();
    } else {
      failure = "the imported database could not be opened afresh";
    }

    const double babelSD = OpenBabelSeconds(source, "-osdf", (scratch / "out.sdf").string());
    const double babelKeys = OpenBabelSeconds(source, "-oinchikey", (scratch / "out.txt").string());
    const double ours = n / firstSeconds, dup = n / secondSeconds;
    const double obSD = babelSD > 0 ? n / babelSD : 0, obKeys = babelKeys > 0 ? n / babelKeys : 0;
    state.counters["import_rec_per_s"] = ours;
    state.counters["dup_import_rec_per_s"] = dup;
    state.counters["readback_rec_per_s"] = n / checkSeconds;
    state.counters["obabel_sdf_rec_per_s"] = obSD;
    state.counters["obabel_inchikey_rec_per_s"] = obKeys;
    std::printf(
        "duplicate import / first import: %.2f\nOpen Babel -osdf %.1f s (%.0f/s), -oinchikey %.1f s "
        "(%.0f/s)\n"
        "first import / Open Babel: %.2f (-osdf), %.2f (-oinchikey)\n",
        dup / ours, babelSD, obSD, babelKeys, obKeys, obSD > 0 ? ours / obSD : 0,
        obKeys > 0 ? ours / obKeys : 0);
    if (!failure.empty()) state.SkipWithError(failure.c_str());
  }
  delete FormSEDialog;
  delete FormQueryString;
  delete FormSearch;
  delete MainZarnForm;
  Application->ProcessMessages();
  StoryFinalize();
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
}
BENCHMARK(BM_ImportSDF)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // What the program registers before it makes its windows.
  return RunWindowBenchmarks(argc, argv, [] {
    RegisterProgramServices();
    RegisterShellServices();
  });
}
