#pragma once
// What the spreadsheet tests share: a scratch folder, and the independent tools that make and judge
// workbooks (Python's openpyxl and LibreOffice, both run as programs with a time-out).

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rtl/process.h"

namespace sheettest {

class TScratch {
 public:
  explicit TScratch(const std::string& name)
      : Dir(std::filesystem::temp_directory_path() / ("zarn_" + name + "_" + std::to_string(getpid()))) {
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
  }
  ~TScratch() { std::filesystem::remove_all(Dir); }
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;
  std::string operator/(const std::string& name) const { return (Dir / name).string(); }
  std::filesystem::path Dir;
};

inline TProcessResult Run(const AnsiString& program, std::vector<AnsiString> arguments,
                          uint32_t timeoutMs = 120000) {
  TProcessOptions options;
  options.Program = program;
  options.Arguments = std::move(arguments);
  options.CaptureOutput = true;
  options.CaptureError = true;
  options.TimeoutMs = timeoutMs;
  return RunProcess(options);
}

inline bool HaveOpenpyxl() {
  return std::filesystem::exists("/usr/bin/python3") &&
         Run("/usr/bin/python3", {"-c", "import openpyxl, PIL"}).ExitCode == 0;
}

// Runs one of the tools in tests/tools with /usr/bin/python3.
inline TProcessResult RunTool(const std::string& script, std::vector<AnsiString> arguments) {
  arguments.insert(arguments.begin(), std::string(ZARN_SPREADSHEET_TOOLS) + "/" + script);
  return Run("/usr/bin/python3", std::move(arguments));
}

inline bool HaveLibreOffice() {
  return Run("sh", {"-c", "command -v soffice"}).ExitCode == 0;
}

// Converts files with LibreOffice, headless, with a profile of its own in the scratch folder, into
// outDir; true when it finished in time.
inline bool Convert(const TScratch& scratch, const std::string& filter, const std::vector<std::string>& files,
                    const std::string& outDir) {
  std::vector<AnsiString> arguments = {"-env:UserInstallation=file://" + scratch / "lo_profile",
                                       "--headless",
                                       "--norestore",
                                       "--convert-to",
                                       filter,
                                       "--outdir",
                                       outDir};
  arguments.insert(arguments.end(), files.begin(), files.end());
  const TProcessResult result = Run("soffice", arguments, 180000);
  return result.ExitCode == 0 && !result.TimedOut;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace sheettest
