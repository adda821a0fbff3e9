// Print jobs to the PDF printer, each page handed over by a page source on the main thread and
// played onto the printer canvas by the background print job:
// - 100 report pages made beforehand;
// - 100 pages of a document window over 1,200 records on its 3 x 4 print form, through the
//   window's page source (GetPrintMetafile, started as File > Print starts it without preview),
//   beside the same pages rendered straight from the engine by the page renderer. The records are
//   the first 1,200 distinct structures of bench/make_molfile_sdf.py.
// The window's job is to come within 10% of the direct one. In the same run LibreOffice converts the
// same pages, saved as EMF files, to PDF (soffice --headless --convert-to pdf, Debian's
// libreoffice-draw), where it is installed. Every side's PDF files must hold all the pages and on
// them every cell or page title (pdfinfo and pdftotext, Debian's poppler-utils); both page sources
// must give the same bytes for every page; a run that falls short fails.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/database/benchdatabase.h"
#include "bench/support/enginedocument.h"
#include "bench/support/sdfstructures.h"
#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/layerservices.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/printer.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/process.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/threads.h"
#include "printing/dbprintforms.h"
#include "printing/printform.h"
#include "printing/printpage.h"
#include "printing/ui/abortprint.h"
#include "printing/ui/printjobs.h"
#include "printing/ui/printpreviewservices.h"
#include "transfer/ui/printcommands.h"

namespace {

constexpr int32_t Pages = 100, Distinct = 10;
double OwnRate = 0;  // pages a second of our print job of report pages in this run

std::filesystem::path Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zarn_printjob_bench_" + std::to_string(getpid()));
  return folder;
}

// The text of a PDF file after pdftotext; empty when it cannot be read.
std::string PdfText(const std::filesystem::path& File) {
  TProcessOptions text;
  text.Program = "pdftotext";
  text.Arguments = {File.string(), "-"};
  text.CaptureOutput = text.CaptureError = true;
  try {
    const TProcessResult result = RunProcess(text);
    return result.ExitCode == 0 ? result.Output : std::string();
  } catch (const EProcessError&) {
    return {};
  }
}

// The times Mark occurs in the text of a PDF file: the cells or pages it prints.
int32_t PdfMarks(const std::filesystem::path& File, const std::string& Mark) {
  const std::string text = PdfText(File);
  int32_t n = 0;
  for (size_t at = text.find(Mark); at != std::string::npos; at = text.find(Mark, at + Mark.size())) ++n;
  return n;
}

// The pages of a PDF file after pdfinfo; -1 when it cannot be read.
int32_t PdfPages(const std::filesystem::path& File) {
  TProcessOptions info;
  info.Program = "pdfinfo";
  info.Arguments = {File.string()};
  info.CaptureOutput = info.CaptureError = true;
  try {
    const TProcessResult result = RunProcess(info);
    const size_t at = result.Output.find("Pages:");
    if (result.ExitCode != 0 || at == std::string::npos) return -1;
    return std::atoi(result.Output.c_str() + at + 6);
  } catch (const EProcessError&) {
    return -1;
  }
}

// What every side of a run prints: Pages pages, each showing Mark MarksAPage times.
struct TPrintedWork {
  std::string Mark;
  int32_t MarksAPage;
};

// Whether the PDF file File holds the work; else the run fails, saying why.
bool HoldsWork(benchmark::State& state, const std::filesystem::path& File, int32_t FilePages,
               const TPrintedWork& Work) {
  const int32_t pages = PdfPages(File), marks = PdfMarks(File, Work.Mark);
  if (pages == FilePages && marks == FilePages * Work.MarksAPage) return true;
  state.SkipWithError((File.string() + " holds " + std::to_string(pages) + " pages and " +
                       std::to_string(marks) + " times \"" + Work.Mark + "\"")
                          .c_str());
  return false;
}

// Runs a print job of pages 1 to Pages from Source with the progress window Progress, handling the
// main thread's messages as the program's loop does; its seconds.
double PrintJobSeconds(TFormAbortPrint* Progress, const TGetMetafile& Source) {
  const auto start = std::chrono::steady_clock::now();
  auto* thread = new TPrintThread(Progress, Source, 1, Pages, 1);
  bool ended = false;
  thread->OnTerminate = [&](TObject*) { ended = true; };
  thread->Start();
  while (!ended) {
    CheckSynchronize(100);
    Application->ProcessMessages();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The rate and size counters of a run of print jobs that wrote File; false (and the run failed)
// when File does not hold the work.
bool JobEnded(benchmark::State& state, const std::filesystem::path& File, double Seconds,
              const TPrintedWork& Work, double& Rate) {
  if (!HoldsWork(state, File, Pages, Work)) return false;
  Rate = Pages * static_cast<double>(state.iterations()) / Seconds;
  state.counters["pages/s"] = Rate;
  state.counters["KB/page"] = static_cast<double>(std::filesystem::file_size(File)) / 1024 / Pages;
  return true;
}

// LibreOffice converts Pages pages, one EMF file each (Page gives page k's bytes), into PDF files
// in the folder Name; Ours: our pages a second in this run, for the ratio.
void LibreOfficeToPdf(benchmark::State& state, const std::string& Name,
                      const std::function<std::string(int32_t)>& Page, const TPrintedWork& Work,
                      double Ours) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
    state.SkipWithError("LibreOffice is not installed");
    return;
  }
  const std::filesystem::path emf = Folder() / Name / "emf", out = Folder() / Name / "pdf";
  std::filesystem::create_directories(emf);
  TProcessOptions convert;
  convert.Program = "soffice";
  convert.Arguments = {"-env:UserInstallation=file://" + (Folder() / "profile").string(),
                       "--headless",
                       "--convert-to",
                       "pdf",
                       "--outdir",
                       out.string()};
  for (int32_t k = 1; k <= Pages; ++k) {
    const std::string name = (emf / ("page" + std::to_string(k) + ".emf")).string();
    std::ofstream(name, std::ios::binary) << Page(k);
    convert.Arguments.push_back(name);
  }
  convert.CaptureOutput = convert.CaptureError = true;
  // The first start of a fresh profile is not part of the conversion.
  TProcessOptions warm = convert;
  warm.Arguments.resize(7);
  RunProcess(warm);
  for (auto _ : state) {
    std::filesystem::remove_all(out);
    const auto start = std::chrono::steady_clock::now();
    if (RunProcess(convert).ExitCode != 0) {
      state.SkipWithError("soffice failed");
      return;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    const double rate = Pages / elapsed.count();
    state.counters["pages/s"] = rate;
    state.counters["ours/libreoffice"] = Ours / rate;
  }
  for (int32_t k = 1; k <= Pages; ++k)
    if (!HoldsWork(state, out / ("page" + std::to_string(k) + ".pdf"), 1, Work)) return;
}

// A report page of A4 in 0.01 mm: a header rule, a 4 x 12 table of texts and a curve per row.
std::unique_ptr<TMetafile> ReportPage(int32_t Number) {
  auto page = std::make_unique<TMetafile>();
  page->SetMMWidth(21000);
  page->SetMMHeight(29700);
  TMetafileCanvas canvas(page.get(), nullptr);
  canvas.Font()->SetName("Arial");
  canvas.Font()->SetHeight(-14);
  canvas.TextOut(60, 40, "Report page " + std::to_string(Number));
  canvas.MoveTo(60, 64);
  canvas.LineTo(734, 64);
  for (int32_t row = 0; row < 12; ++row) {
    const int32_t top = 90 + row * 82;
    canvas.Rectangle(60, top, 734, top + 76);
    for (int32_t col = 0; col < 4; ++col)
      canvas.TextOut(70 + col * 120, top + 8, "Value " + std::to_string(Number * 100 + row * 4 + col));
    canvas.MoveTo(560, top + 70);
    for (int32_t x = 0; x <= 160; x += 4)
      canvas.LineTo(560 + x,
                    top + 70 - static_cast<int32_t>(50 * std::exp(-std::pow((x - 80 - row) / 12.0, 2))));
  }
  return page;
}

const std::vector<std::unique_ptr<TMetafile>>& Sample() {
  static const std::vector<std::unique_ptr<TMetafile>> pages = [] {
    std::vector<std::unique_ptr<TMetafile>> made;
    for (int32_t k = 1; k <= Distinct; ++k) made.push_back(ReportPage(k));
    return made;
  }();
  return pages;
}

// Every report page names itself once.
const TPrintedWork ReportWork{"Report page", 1};

void BM_BackgroundPrintJob(benchmark::State& state) {
  std::filesystem::create_directories(Folder());
  const std::filesystem::path pdf = Folder() / "job.pdf";
  Printer()->SetFileName(pdf.string());
  const TGetMetafile source = [](int32_t PageNo, HDC) {
    auto* page = new TMetafile;
    page->Assign(*Sample()[static_cast<size_t>((PageNo - 1) % Distinct)]);
    return page;
  };
  double seconds = 0;
  for (auto _ : state) {
    const double job = PrintJobSeconds(new TFormAbortPrint(nullptr), source);
    seconds += job;
    state.SetIterationTime(job);
  }
  JobEnded(state, pdf, seconds, ReportWork, OwnRate);
}
BENCHMARK(BM_BackgroundPrintJob)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// LibreOffice converts the same 100 report pages.
void BM_LibreOfficeEmfToPdf(benchmark::State& state) {
  LibreOfficeToPdf(
      state, "report", [](int32_t k) { return Sample()[static_cast<size_t>((k - 1) % Distinct)]->Data(); },
      ReportWork, OwnRate);
}
BENCHMARK(BM_LibreOfficeEmfToPdf)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int32_t WindowRecords = 1200, RecordsAPage = 12;
double DirectRate = 0, WindowRate = 0;  // pages a second of the two page sources' print jobs
// Every cell of the form prints the molecular weight with its field name.
const TPrintedWork WindowWork{"Molecular weight", RecordsAPage};

// A document window over the 1,200 records, its database's first print form (3 x 4 cells) and the
// direct page source over the same engine; PageData holds the bytes of every page, which both sources
// gave alike. Error says why the window cannot print.
struct TPrintWindow {
  TForm* Frame = nullptr;
  TMDIChild* Child = nullptr;
  const TPrintFormDescription* Template = nullptr;
  TPrintFormDescription DirectForm;
  std::unique_ptr<TEngineDocument> Document;
  std::vector<std::string> PageData;
  std::string Error;
  ~TPrintWindow() {
    delete Child;
    delete Frame;
  }
  // Page PageNo straight from the renderer: records 12 (PageNo - 1) + 1 .. 12 PageNo in physical
  // order, as the window's full unsorted set prints.
  std::unique_ptr<TMetafile> DirectPage(int32_t PageNo, HDC RefDC) {
    TInt32List records;
    for (int32_t k = 1; k <= RecordsAPage; ++k) records.Add((PageNo - 1) * RecordsAPage + k);
    return RenderPrintFormMetafile(RefDC, Document.get(), &records, &DirectForm, PageNo, false);
  }
  // Whether both sources give page PageNo alike; the bytes go into PageData.
  bool SamePage(int32_t PageNo) {
    const std::unique_ptr<TMetafile> window = GetPrintMetafile(*Child, PageNo, nullptr);
    const std::unique_ptr<TMetafile> direct = DirectPage(PageNo, nullptr);
    if (!window || !direct || window->Data() != direct->Data()) return false;
    PageData.push_back(window->Data());
    return true;
  }
};

std::unique_ptr<TPrintWindow> TheWindow;

std::unique_ptr<TPrintWindow> OpenPrintWindow() {
  auto w = std::make_unique<TPrintWindow>();
  const std::string sdf = BenchDistinctSdfPath();
  std::vector<TBenchRecord> records = ReadBenchRecords(sdf, WindowRecords);
  if (records.size() < WindowRecords) {
    w->Error = "fewer than 1,200 records in " + sdf;
    return w;
  }
  std::filesystem::create_directories(Folder());
  const std::string base = (Folder() / "window").string();
  if (!BuildBenchDatabase(base, records)) {
    w->Error = "the database could not be built";
    return w;
  }
  auto db =
      OpenOrCreateDatabase(nullptr, nullptr, base + "." + DefinitionFileExtension, "", false, false, nullptr);
  const auto* forms = db ? dynamic_cast<const TDBPrintForms*>(db->FDBPrintFormContent.get()) : nullptr;
  if (!forms || forms->Count() == 0) {
    w->Error = "the database has no print form";
    return w;
  }
  w->Frame = CreateForm<TForm>(Application);
  w->Frame->SetFormStyle(fsMDIForm);
  w->Frame->SetBounds(0, 0, 1000, 800);
  w->Frame->Show();
  w->Child = new TMDIChild(std::move(db), 900, 700, false);
  Application->ProcessMessages();
  w->Template = forms->Forms.GetItem(0);
  if (w->Template->IsTable || w->Template->NumberColumns * w->Template->NumberRows != RecordsAPage) {
    w->Error = "the first print form is not one of 3 x 4 cells";
    return w;
  }
  w->DirectForm.AssignTo(*w->Template);
  w->Document = std::make_unique<TEngineDocument>(w->Child->Manager());
  // The copy the print job pages from, as File > Print makes it (the full set needs no list).
  w->Child->PrintFormStore = std::make_unique<TPrintFormDescription>();
  w->Child->PrintFormStore->AssignTo(*w->Template);
  for (int32_t page = 1; page <= Pages; ++page)
    // A second try when the header's minute turned between the two.
    if (!w->SamePage(page) && !w->SamePage(page)) {
      w->Error = "the page sources differ on page " + std::to_string(page);
      break;
    }
  if (w->Error.empty() && GetPrintMetafile(*w->Child, Pages + 1, nullptr))
    w->Error = "the window has a page beyond its records";
  w->Child->PrintFormStore.reset();
  return w;
}

// The window, opened once for all the runs; nil (and the run failed) when it cannot print.
TPrintWindow* PrintWindow(benchmark::State& state) {
  if (!TheWindow) TheWindow = OpenPrintWindow();
  if (TheWindow->Error.empty()) return TheWindow.get();
  state.SkipWithError(TheWindow->Error.c_str());
  return nullptr;
}

// The same pages from the renderer straight over the engine, printed by the same kind of job with
// its progress window shown, as the print preview starts it.
void BM_DirectSourcePrintJob(benchmark::State& state) {
  TPrintWindow* w = PrintWindow(state);
  if (!w) return;
  const std::filesystem::path pdf = Folder() / "direct.pdf";
  Printer()->SetFileName(pdf.string());
  const TGetMetafile source = [w](int32_t PageNo, HDC RefDC) {
    return w->DirectPage(PageNo, RefDC).release();
  };
  double seconds = 0;
  for (auto _ : state) {
    auto* progress = new TFormAbortPrint(w->Child);
    progress->Show();
    const double job = PrintJobSeconds(progress, source);
    seconds += job;
    state.SetIterationTime(job);
  }
  JobEnded(state, pdf, seconds, WindowWork, DirectRate);
}
BENCHMARK(BM_DirectSourcePrintJob)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The window prints its whole set on the form without preview: ProcessPrint copies the form,
// starts the job over GetPrintMetafile and the job's end frees the copy. The only message is the
// question whether to print 100 pages, answered Yes.
void BM_WindowPrintJob(benchmark::State& state) {
  TPrintWindow* w = PrintWindow(state);
  if (!w) return;
  const auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  const TScopedMessageBoxPresenter scope(boxes);
  const std::filesystem::path pdf = Folder() / "window.pdf";
  Printer()->SetFileName(pdf.string());
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ProcessPrint(*w->Child, w->Template, false);
    if (!w->Child->FThreadPrint) {
      state.SkipWithError("the window started no print job");
      return;
    }
    while (w->Child->FThreadPrint) {
      CheckSynchronize(100);
      Application->ProcessMessages();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    seconds += elapsed.count();
    state.SetIterationTime(elapsed.count());
  }
  for (const TMessageBoxRequest& request : boxes->Requests())
    if (request.Text != "Do you really want to print 100 pages?") {
      state.SkipWithError(("the print said: " + request.Text).c_str());
      return;
    }
  if (w->Child->PrintFormStore) {
    state.SkipWithError("the job's end kept the form's copy");
    return;
  }
  if (!JobEnded(state, pdf, seconds, WindowWork, WindowRate)) return;
  // Target: within 10% of the direct page source.
  if (DirectRate > 0) state.counters["window/direct"] = WindowRate / DirectRate;
}
BENCHMARK(BM_WindowPrintJob)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The two page sources alone, without a printer: the 100 pages rendered for the screen.
void RenderPages(benchmark::State& state, const std::function<std::unique_ptr<TMetafile>(int32_t)>& Page) {
  for (auto _ : state)
    for (int32_t page = 1; page <= Pages; ++page) benchmark::DoNotOptimize(Page(page));
  state.counters["pages/s"] =
      benchmark::Counter(Pages * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DirectSourcePages(benchmark::State& state) {
  if (TPrintWindow* w = PrintWindow(state))
    RenderPages(state, [w](int32_t PageNo) { return w->DirectPage(PageNo, nullptr); });
}
BENCHMARK(BM_DirectSourcePages)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WindowSourcePages(benchmark::State& state) {
  TPrintWindow* w = PrintWindow(state);
  if (!w) return;
  w->Child->PrintFormStore = std::make_unique<TPrintFormDescription>();
  w->Child->PrintFormStore->AssignTo(*w->Template);
  RenderPages(state, [w](int32_t PageNo) { return GetPrintMetafile(*w->Child, PageNo, nullptr); });
  w->Child->PrintFormStore.reset();
}
BENCHMARK(BM_WindowSourcePages)->UseRealTime()->Unit(benchmark::kMillisecond);

// LibreOffice converts the window's 100 pages.
void BM_LibreOfficeWindowPages(benchmark::State& state) {
  TPrintWindow* w = PrintWindow(state);
  if (!w) return;
  LibreOfficeToPdf(
      state, "window", [w](int32_t k) { return w->PageData[static_cast<size_t>(k - 1)]; }, WindowWork,
      WindowRate);
}
BENCHMARK(BM_LibreOfficeWindowPages)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The progress windows and the document window need the GUI application (headless).
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication app(argc, argv);
  std::setlocale(LC_ALL, "C");
  RegisterModuleStringTable(&ProgramStringTable());
  RegisterDrawingLayerServices();
  RegisterPrintForms();
  RegisterPrintPreviewServices();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TheWindow.reset();
  Application->ProcessMessages();
  std::filesystem::remove_all(Folder());
  return 0;
}
