// The end of a large import as the user waits for it: the "Import results" window shown and painted
// with the whole log, a line a record (ZARN_LOG_LINES, default 1,000,000). The log is written in
// pieces as an import writes it, then its summary is stamped over its head; the window's text
// comes once from the finished file (Lines().LoadFromFile) and once from the same file followed
// while it was written. Prints the seconds of each and their ratio. Scratch file under /tmp.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/support/guibenchmain.h"
#include "forms/ui/textedit.h"
#include "platform/gui/application.h"
#include "platform/gui/followedtext.h"
#include "platform/gui/stdctrls.h"
#include "transfer/importlog.h"

namespace {

int32_t Lines() {
  const char* env = std::getenv("ZARN_LOG_LINES");
  return env && *env ? std::atoi(env) : 1000000;
}

// Writes the log in pieces of 10,000 lines, a moment apart, then stamps the summary.
void WriteLog(const std::string& Path, int32_t Lines) {
  {
    std::ofstream out(Path, std::ios::binary);
    out << std::string(LogSeparatorLength, '-') << "\r\nLog file opened\r\n\r\n";
    for (int32_t i = 1; i <= Lines; ++i) {
      out << "Record ID=" << i << " was appended\r\n";
      if (i % 10000 == 0) {
        out.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  }
  LogStampSummary(Path, "Statistics: \r\nappended: " + std::to_string(Lines) + "\r\nskipped: 0");
}

// Seconds until the results window shows Load's text and has painted.
template <class TLoad>
double ShowResults(TLoad Load) {
  const auto start = std::chrono::steady_clock::now();
  auto* results = new TFormTextEdit(Application);
  results->SetCaption("Import results");
  Load(*results->MemoText);
  results->Show();
  Application->ProcessMessages();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  delete results;
  Application->ProcessMessages();
  return seconds;
}

void BM_ImportResultsWindow(benchmark::State& state) {
  const int32_t lines = Lines();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zarn_importlogview_" + std::to_string(getpid()) + ".log"))
          .string();
  for (auto _ : state) {
    std::ofstream(path, std::ios::binary).flush();
    TFollowedTextFile followed(path, LogStampWindow);
    WriteLog(path, lines);
    const double loaded = ShowResults([&](TMemo& Memo) { Memo.Lines().LoadFromFile(path); });
    const double taken = ShowResults([&](TMemo& Memo) { followed.LoadInto(Memo); });
    std::printf("results window of %d lines: loaded from the file %.2f s, followed %.2f s (%.1fx)\n", lines,
                loaded, taken, loaded / taken);
    state.counters["loaded_s"] = loaded;
    state.counters["followed_s"] = taken;
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ImportResultsWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv, [] {});
}
