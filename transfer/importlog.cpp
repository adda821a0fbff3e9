/*
 * Writes the log from front to back through a TextFile and afterwards stamps the summary over the
 * dashes that LogFileOpen wrote first. The stamp opens the file by name through a handle of its
 * own, so it sees only what has reached the file by then. The writing functions turn input and
 * output checks off for their own scope and drop the result, so callers learn of a failure only
 * from LogFileOpen.
 */
#include "transfer/importlog.h"

#include <sys/utsname.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/systemfacts.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace {

AnsiString MachineType() {
  utsname uts{};
  return uname(&uts) == 0 ? AnsiString(uts.machine) : AnsiString();
}

// Every CR and LF a blank, so that a text stands on one line.
AnsiString OneLine(AnsiString s) {
  std::replace(s.begin(), s.end(), '\r', ' ');
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

// Parts are trimmed and empty ones dropped, so that an unknown one leaves no double blank:
// "Linux", "" and "x86_64" give "Linux x86_64".
AnsiString OperatingSystemText(const TSystemFacts& facts) {
  AnsiString text;
  for (const AnsiString& part : {facts.OSName, facts.OSVersion, MachineType()}) {
    const AnsiString t = Trim(part);
    if (t.empty()) continue;
    if (!text.empty()) text += ' ';
    text += t;
  }
  return text;
}

AnsiString ProcessorBrandText(const TSystemFacts& facts) {
  const AnsiString cpu = Trim(facts.CPU);
  return cpu.empty() ? Trim(MachineType()) : cpu;
}

void WriteQuietly(TextFile& f, const AnsiString& line) {
  TIOCheckScope quiet(false);
  Writeln(f, line);
  // Reading the result clears a failure of this write, so that it is not taken for one of a later
  // operation.
  IOResult();
}

}  // namespace

AnsiString LogFileFullName(const AnsiString& name) {
  if (name.find_first_of("/\\") != AnsiString::npos) return name;
  return WritableProgramFileName(name);
}

bool LogFileOpen(const AnsiString& name, const AnsiString& header, TextFile& f) {
  if (name.empty()) return false;
  TIOCheckScope quiet(false);
  AssignFile(f, LogFileFullName(name));
  Rewrite(f);
  // Only a failed creation gives false; failures of the header writes below are dropped.
  if (IOResult() != 0) return false;
  Writeln(f, AnsiString(LogSeparatorLength, '-'));
  Writeln(f, "Log file opened on " + FormatDateTime("ddd dd.mm.yyyy \"at\" hh:nn:ss", Now()));
  if (!header.empty()) Writeln(f, header);
  Writeln(f);
  IOResult();
  return true;
}

void LogWriteSystemInfo(TextFile& f) {
  const TSystemFacts facts = CollectSystemFacts(ProgramFolder());
  WriteQuietly(f, "");
  WriteQuietly(f, "Operating system: " + OneLine(OperatingSystemText(facts)));
  WriteQuietly(f, "Physical memory: " + std::to_string(std::max<int64_t>(facts.TotalMemoryKB, 0)) + " KB");
  WriteQuietly(f, "Processor: " + OneLine(ProcessorBrandText(facts)));
  WriteQuietly(f, "");
}

void LogWriteImportOptions(int32_t option, TextFile& f) {
  static const char* const words[] = {"append", "overwrite", "skip", "ask user"};
  WriteQuietly(f, "Import options:");
  // Options count from 1 and the words from 0, so option 3 gives words[2], "skip"; the range test
  // keeps other values from indexing outside the array.
  WriteQuietly(f, AnsiString("duplicated records: ") + (option >= 1 && option <= 4 ? words[option - 1] : ""));
  WriteQuietly(f, "");
}

void LogWriteLine(const AnsiString& text, TextFile& f) { WriteQuietly(f, text); }

void LogStampSummary(const AnsiString& name, const AnsiString& summary) {
  if (name.empty() || summary.empty()) return;
  const int handle = FileOpen(LogFileFullName(name), fmOpenReadWrite);
  if (handle < 0) return;
  const int64_t size = FileSeek(handle, 0, 2);
  // A failed seek gives a negative size, which the clamp turns into an empty buffer; no run is
  // then found and nothing is written.
  std::vector<char> bytes(static_cast<size_t>(std::clamp<int64_t>(size, 0, LogStampWindow)));
  const int64_t got = bytes.empty() ? 0 : FileReadAt(handle, 0, bytes.data(), static_cast<int64_t>(bytes.size()));
  if (got == static_cast<int64_t>(bytes.size())) {
    const std::string_view text(bytes.data(), bytes.size());
    // The run must be as long as the summary, so that only dashes are overwritten. A summary of 40
    // characters replaces the first 40 of the 154 dashes, and the loop below blanks the other 114.
    const size_t p = text.find(AnsiString(summary.size(), '-'));
    if (p != std::string_view::npos) {
      std::copy(summary.begin(), summary.end(), bytes.begin() + static_cast<std::ptrdiff_t>(p));
      for (size_t i = p + summary.size(); i < bytes.size() && bytes[i] == '-'; ++i) bytes[i] = ' ';
      // The window goes back to offset 0 at the size it was read, so the text behind it is
      // untouched.
      if (FileSeek(handle, 0, 0) == 0) FileWrite(handle, bytes.data(), static_cast<int64_t>(bytes.size()));
    }
  }
  FileClose(handle);
}

AnsiString OperatingSystemText() { return OperatingSystemText(CollectSystemFacts(ProgramFolder())); }

AnsiString ProcessorBrandText() { return ProcessorBrandText(CollectSystemFacts(ProgramFolder())); }
