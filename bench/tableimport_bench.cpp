// A workbook of 100,000 rows and 10 columns (bench/make_xlsx.py with openpyxl; path in
// ZARN_XLSX_BENCH, default /tmp/zarn-xlsx-bench.xlsx, made when missing) imported into a new
// database as File > Import to a new DB does, in the program's own windows (the fields made from
// the columns, every row appended, "Import results" shown), then the database's records exported
// again to a workbook by the export's thread. Every row must arrive and the written workbook must
// hold every record. Prints rows per second of each beside openpyxl's read-only mode reading the
// same workbook and its write-only mode writing the same rows, in the same run. Scratch files
// under ZARN_IMPORT_DIR (default /tmp), deleted at the end.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/startup.h"
#include "bench/support/guibenchmain.h"
#include "bench/support/pythonscript.h"
#include "core/int32list.h"
#include "core/programoptions.h"
#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/sedial.h"
#include "engine/dbmanager.h"
#include "forms/ui/textedit.h"
#include "platform/gui/application.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/threads.h"
#include "platform/spreadsheet/workbook.h"
#include "recordsets/ui/querystring.h"
#include "schema/dbcontent.h"
#include "search/ui/sbuild.h"
#include "shell/ui/mainform.h"
#include "transfer/excelthread.h"
#include "transfer/ui/tableimport.h"

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string XlsxPath() {
  const char* env = std::getenv("ZARN_XLSX_BENCH");
  return env && *env ? env : "/tmp/zarn-xlsx-bench.xlsx";
}

std::filesystem::path Scratch() {
  const char* env = std::getenv("ZARN_IMPORT_DIR");
  return std::filesystem::path(env && *env ? env : "/tmp") / ("zarn-tableimport-" + std::to_string(getpid()));
}

// Rows per second of an openpyxl script that prints its rows and seconds.
double OpenpyxlRate(const std::vector<AnsiString>& Arguments) {
  std::istringstream in(RunBenchPython(Arguments));
  double rows = 0, seconds = 0;
  in >> rows >> seconds;
  return seconds > 0 ? rows / seconds : 0;
}

// The export thread, run until it has freed itself; its error code.
int32_t RunExcelExport(TDBManager& DB, const std::string& Target) {
  struct TOutcome {
    int32_t Code = 0;
    bool Ended = false;
  } outcome;
  auto columns = std::make_unique<TInt32List>();
  for (int32_t f = 3; f < DB.FDBContent->Count(); ++f) columns->Add(f);
  auto* thread = new TExcelThread(Target, &DB, nullptr, nullptr, std::move(columns), nullptr);
  thread->OnTerminate = [&outcome, thread](TObject*) {
    outcome.Code = thread->ErrCode();
    outcome.Ended = true;
  };
  thread->Start();
  while (!outcome.Ended) CheckSynchronize(10);
  WaitForFreedThreads();
  return outcome.Code;
}

void BM_TableImportExport(benchmark::State& state) {
  const std::string source = XlsxPath();
  if (!std::filesystem::exists(source))
    RunBenchPython({std::string(ZARN_BENCH_DIR) + "/make_xlsx.py", source});
  const std::filesystem::path scratch = Scratch();
  std::filesystem::create_directories(scratch);
  setenv("XDG_DATA_HOME", (scratch / "share").c_str(), 1);
  StoryInitialize((scratch / "story.txt").string());
  ProgramOptions().ImportLogFileName = (scratch / "import.log").string();
  // The closing information box is answered without a window.
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(boxes);
  StartMainBlock(*Application, TStartMode::Standalone, ProgramStartupForms(*Application));
  MainZarnForm->Show();
  Application->ProcessMessages();
  for (auto _ : state) {
    const std::string target = (scratch / "compounds.").string() + ProgramOptions().DBExtension;
    TMDIChild* child = MainZarnForm->CreateMDIChild(target, "", true, false, nullptr);
    if (!child) {
      state.SkipWithError("no new database");
      break;
    }
    Application->ProcessMessages();
    ProgramOptions().ImportDouplicated = 1;
    double start = Now();
    const bool imported = ImportExcel(*child, source, true);
    Application->ProcessMessages();
    const double importSeconds = Now() - start;
    for (int32_t i = Application->ComponentCount() - 1; i >= 0; --i)
      if (auto* w = dynamic_cast<TFormTextEdit*>(Application->Components(i))) delete w;
    TDBManager& db = *child->Manager();
    const int32_t rows = db.NTotalPhysical();
    if (!imported || rows < 100000 || db.FDBContent->Count() != 13) {
      state.SkipWithError(("the import stored " + std::to_string(rows) + " rows").c_str());
      break;
    }
    const std::string written = (scratch / "written.xlsx").string();
    start = Now();
    const int32_t code = RunExcelExport(db, written);
    const double exportSeconds = Now() - start;
    const auto book = TWorkbook::Open(written);
    if (code != 0 || book->Sheet(1).RowCount() != rows + 1) {
      state.SkipWithError("the export did not write every record");
      break;
    }
    const double readRate = OpenpyxlRate({std::string(ZARN_BENCH_DIR) + "/read_xlsx_openpyxl.py", source});
    const double writeRate = OpenpyxlRate({std::string(ZARN_BENCH_DIR) + "/write_xlsx_openpyxl.py", source,
                                           (scratch / "openpyxl.xlsx").string()});
    const double importRate = rows / importSeconds, exportRate = rows / exportSeconds;
    state.counters["import_rows_per_s"] = importRate;
    state.counters["export_rows_per_s"] = exportRate;
    state.counters["openpyxl_read_rows_per_s"] = readRate;
    state.counters["openpyxl_write_rows_per_s"] = writeRate;
    std::printf("import %d rows: %.2f s (%.0f/s), openpyxl read-only %.0f/s, ratio %.2f\n", rows,
                importSeconds, importRate, readRate, readRate > 0 ? importRate / readRate : 0);
    std::printf("export %d rows: %.2f s (%.0f/s), openpyxl write-only %.0f/s, ratio %.2f\n", rows,
                exportSeconds, exportRate, writeRate, writeRate > 0 ? exportRate / writeRate : 0);
    delete child;
    Application->ProcessMessages();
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
BENCHMARK(BM_TableImportExport)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // What the program registers before it makes its windows.
  return RunWindowBenchmarks(argc, argv, [] {
    RegisterProgramServices();
    RegisterShellServices();
  });
}
