// The SD import's read-ahead alone: the records of an SD file (ZARN_IMPORT_SDF, default the distinct
// file of 100,000 records under /work/bench-data) read, their codes and screens computed and their
// structure keys made by the key workers as the import does, and taken in file order by a caller
// that stores nothing. Prints records per second beside Open Babel's obabel FILE -osdf over the same
// file in the same run. ZARN_IMPORT_THREADS and ZARN_IMPORT_KEY_WORKERS replace the counts the
// machine gives; ZARN_AHEAD_SECONDS stops the run early (a rate over the records read by then);
// ZARN_AHEAD_OBABEL=0 leaves Open Babel out.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/openbabel.h"
#include "platform/rtl/pascalfile.h"
#include "records/importfields.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/inchikeypool.h"
#include "transfer/ui/importahead.h"
#include "transfer/ui/importcommands.h"
#include "transfer/ui/sdrecordreader.h"

namespace {

std::string SourcePath() {
  const char* env = std::getenv("ZARN_IMPORT_SDF");
  return env && *env ? env : "/work/bench-data/import-100000.sdf";
}

int EnvInt(const char* Name, int Default) {
  const char* env = std::getenv(Name);
  return env && *env ? std::atoi(env) : Default;
}

void BM_ImportAhead(benchmark::State& state) {
  const std::string source = SourcePath();
  if (!std::filesystem::exists(source)) {
    state.SkipWithError(("no file " + source).c_str());
    return;
  }
  const TImportAheadOptions machine = ImportAheadOptions();
  const int threads = EnvInt("ZARN_IMPORT_THREADS", machine.Threads);
  const int workers = EnvInt("ZARN_IMPORT_KEY_WORKERS", machine.KeyWorkers);
  const double limit = EnvInt("ZARN_AHEAD_SECONDS", 0);
  std::printf("reading ahead on %d threads, %d key workers\n", threads, workers);
  int32_t count = 0;
  std::unique_ptr<TFullDBContent> fields = ReadSDFileFields(source, count, false);
  if (!fields) {
    state.SkipWithError("the file's fields cannot be read");
    return;
  }
  // The molfile's chiral flag has a field of its own, as in the import.
  if (fields->FindField("CHIRAL", -1) < 0) {
    TSingleBase chiral;
    chiral.FieldName = "CHIRAL";
    chiral.FieldType = ftv::Boolean;
    chiral.ThisID = fields->Count() + 1;
    fields->Add(&chiral);
  }
  for (auto _ : state) {
    TextFile in;
    AssignFile(in, source);
    SetTextBuf(in, 65500);
    Reset(in);
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    int64_t taken = 0;
    {
      TSDRecordReader reader(in, *fields, nullptr, false);
      std::unique_ptr<TInChIKeyPool> pool;
      if (workers > 0) pool = std::make_unique<TInChIKeyPool>(ZARN_INCHIKEY_WORKER, workers);
      TImportAhead ahead(SDReadAheadStages(reader, false), threads, std::move(pool));
      while (TSDRecord* r = ahead.Next()) {
        const bool last = r->EndsFile;
        ahead.Done();
        ++taken;
        if (last) break;
        if (limit > 0 && taken % 1000 == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limit)
          break;
      }
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    CloseFile(in);
    const std::string out = "/tmp/zarn-importahead-bench-" + std::to_string(getpid()) + ".sdf";
    const double babel = EnvInt("ZARN_AHEAD_OBABEL", 1) != 0 ? OpenBabelSeconds(source, "-osdf", out) : 0;
    const double ours = static_cast<double>(taken) / seconds, theirs = babel > 0 ? count / babel : 0;
    std::printf(
        "read ahead: %lld records in %.2f s (%.0f/s); Open Babel -osdf: %d records in %.2f s (%.0f/s); "
        "ratio %.2f\n",
        static_cast<long long>(taken), seconds, ours, count, babel, theirs, theirs > 0 ? ours / theirs : 0);
    std::fflush(stdout);
    state.counters["ahead_rec_per_s"] = ours;
    state.counters["obabel_sdf_rec_per_s"] = theirs;
  }
}
BENCHMARK(BM_ImportAhead)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
