// Print jobs: 100 report pages sent to the PDF printer by a background print job (each page handed
// over by the page source on the main thread, played onto the printer canvas by the print thread).
// In the same run LibreOffice converts the same 100 pages, saved as EMF files, to PDF
// (soffice --headless --convert-to pdf, Debian's libreoffice-draw), where it is installed.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/metafile.h"
#include "platform/graphics/printer.h"
#include "platform/gui/application.h"
#include "platform/rtl/process.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/threads.h"
#include "printing/ui/printjobs.h"

namespace {

constexpr int32_t Pages = 100, Distinct = 10;
double OwnRate = 0;  // pages a second of our print job in this run

std::filesystem::path Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zarn_printjob_bench_" + std::to_string(getpid()));
  return folder;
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

void BM_BackgroundPrintJob(benchmark::State& state) {
  std::filesystem::create_directories(Folder());
  Printer()->SetFileName((Folder() / "job.pdf").string());
  const TGetMetafile source = [](int32_t PageNo, HDC) {
    auto* page = new TMetafile;
    page->Assign(*Sample()[static_cast<size_t>((PageNo - 1) % Distinct)]);
    return page;
  };
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto* thread = new TPrintThread(new TFormAbortPrint(nullptr), source, 1, Pages, 1);
    bool ended = false;
    thread->OnTerminate = [&](TObject*) { ended = true; };
    thread->Start();
    while (!ended) CheckSynchronize(100);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    seconds += elapsed.count();
    state.SetIterationTime(elapsed.count());
    Application->ProcessMessages();
  }
  OwnRate = Pages * static_cast<double>(state.iterations()) / seconds;
  state.counters["pages/s"] = OwnRate;
  state.counters["KB/page"] =
      static_cast<double>(std::filesystem::file_size(Folder() / "job.pdf")) / 1024 / Pages;
}
BENCHMARK(BM_BackgroundPrintJob)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// LibreOffice converts the same 100 pages, one EMF file each, to PDF.
void BM_LibreOfficeEmfToPdf(benchmark::State& state) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
    state.SkipWithError("LibreOffice is not installed");
    return;
  }
  const std::filesystem::path emf = Folder() / "emf", out = Folder() / "pdf";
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
    std::ofstream(name, std::ios::binary) << Sample()[static_cast<size_t>((k - 1) % Distinct)]->Data();
    convert.Arguments.push_back(name);
  }
  convert.CaptureOutput = convert.CaptureError = true;
  // The first start of a fresh profile is not part of the conversion.
  TProcessOptions warm = convert;
  warm.Arguments.resize(7);
  RunProcess(warm);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (RunProcess(convert).ExitCode != 0) {
      state.SkipWithError("soffice failed");
      return;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    const double rate = Pages / elapsed.count();
    state.counters["pages/s"] = rate;
    state.counters["ours/libreoffice"] = OwnRate / rate;
  }
}
BENCHMARK(BM_LibreOfficeEmfToPdf)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The progress window needs the GUI application (headless).
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication app(argc, argv);
  RegisterModuleStringTable(&ProgramStringTable());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
