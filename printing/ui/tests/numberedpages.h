#pragma once
// A page source of numbered pages for the preview and print job tests: page n shows "Page n" and
// is an A4 sheet; chosen pages come back as nil. It notes every call and the reference device.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/printservices.h"
#include "platform/graphics/metafile.h"
#include "platform/rtl/process.h"

struct TNumberedPages {
  std::set<int32_t> Missing;
  std::vector<int32_t> Calls;
  std::vector<bool> ForPrinter;
  // Runs inside each call (on the main thread), before the page is made.
  std::function<void(int32_t)> OnCall;

  TGetMetafile Source() {
    return [this](int32_t PageNo, HDC RefDC) -> TMetafile* {
      Calls.push_back(PageNo);
      ForPrinter.push_back(RefDC != nullptr);
      if (OnCall) OnCall(PageNo);
      if (Missing.count(PageNo) != 0) return nullptr;
      auto page = std::make_unique<TMetafile>();
      page->SetMMWidth(21000);
      page->SetMMHeight(29700);
      {
        TMetafileCanvas canvas(page.get(), nullptr);
        canvas.Font()->SetName("Arial");
        canvas.Font()->SetHeight(-60);
        canvas.TextOut(100, 100, "Page " + std::to_string(PageNo));
        canvas.Rectangle(40, 40, 754, 1083);
      }
      return page.release();
    };
  }
};

inline bool HavePoppler() {
  return std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") == 0;
}

inline std::string RunTool(const std::string& Program, const std::vector<std::string>& Arguments) {
  TProcessOptions options;
  options.Program = Program;
  options.Arguments = Arguments;
  options.CaptureOutput = true;
  const TProcessResult result = RunProcess(options);
  EXPECT_EQ(result.ExitCode, 0) << Program;
  return result.Output;
}

// The number of pages pdfinfo reports for a PDF (0 when it reports none).
inline int PdfPageCount(const std::string& Pdf) {
  const std::string info = RunTool("pdfinfo", {Pdf});
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// The text of each page of a PDF, trimmed ("Page 1", ...).
inline std::vector<std::string> PdfPageTexts(const std::string& Pdf) {
  const int pages = PdfPageCount(Pdf);
  std::vector<std::string> texts;
  for (int p = 1; p <= pages; ++p) {
    std::string text = RunTool("pdftotext", {"-f", std::to_string(p), "-l", std::to_string(p), Pdf, "-"});
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.erase(0, 1);
    texts.push_back(text);
  }
  return texts;
}

// The page size line of pdfinfo ("595.276 x 841.89 pts (A4)").
inline std::string PdfPageSize(const std::string& Pdf) {
  const std::string info = RunTool("pdfinfo", {Pdf});
  const size_t at = info.find("Page size:");
  if (at == std::string::npos) return "";
  size_t from = info.find_first_not_of(' ', at + 10);
  return info.substr(from, info.find('\n', from) - from);
}
