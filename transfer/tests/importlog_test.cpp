// The import log: its opening lines, its blocks and the summary stamped into its first line.

#include "transfer/importlog.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"

namespace {

// The summary test counts on this run being 154 dashes long: its 19 characters of text and 135
// blanks must fill it exactly.
const std::string Dashes(LogSeparatorLength, '-');

// Gives what follows the colon in the first line that starts with key, leading blanks included. A
// file that cannot be opened or has no such line gives an empty string.
std::string ProcFact(const char* file, const char* key) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return line.substr(line.find(':') + 1);
  return {};
}

// A string of blanks alone comes out empty: the first erase removes it all, and the second then
// starts at npos + 1, which is 0.
std::string TrimBlanks(std::string s) {
  s.erase(0, s.find_first_not_of(" \t"));
  s.erase(s.find_last_not_of(" \t") + 1);
  return s;
}

// "Mon 05.10.2020 at 14:03:59": an English day name, digits where the pattern has 9.
bool LooksLikeOpeningTime(const std::string& s) {
  // The mask has 26 characters, the length the caller cuts out of the log, so the two must change
  // together.
  const std::string mask = "Ddd 99.99.9999 at 99:99:99";
  if (s.size() != mask.size()) return false;
  const std::string days = "Mon Tue Wed Thu Fri Sat Sun";
  if (s.substr(0, 3).size() != 3 || days.find(s.substr(0, 3)) == std::string::npos) return false;
  // The day name was checked above, so this starts at the blank after it. The cast matters because
  // isdigit is undefined for a negative char.
  for (size_t i = 3; i < mask.size(); ++i)
    if (mask[i] == '9' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != mask[i]) return false;
  return true;
}

TEST(ImportLog, ABareNameLiesBesideTheProgramAndAPathIsKept) {
  EXPECT_EQ(LogFileFullName("DataImport.log"), WritableProgramFileName("DataImport.log"));
  EXPECT_EQ(LogFileFullName("/tmp/a.log"), "/tmp/a.log");
  EXPECT_EQ(LogFileFullName("c:\\a.log"), "c:\\a.log");
}

TEST(ImportLog, OpensWithSeparatorTimeHeaderAndBlocks) {
  ScratchFolder scratch;
  const AnsiString name = scratch.Name("import.log");
  // Both rounds write the same file, and its text is compared from the first character to the
  // last, so opening must replace the old log. The empty header must not leave a line of its own.
  for (const char* header : {"Import of x.sdf", ""}) {
    TextFile f;
    ASSERT_TRUE(LogFileOpen(name, header, f));
    LogWriteImportOptions(2, f);
    // Option 2 is written as overwrite; 0 and 5 have no name and leave the label's value empty.
    LogWriteImportOptions(0, f);
    LogWriteImportOptions(5, f);
    LogWriteLine("record 1 appended", f);
    CloseFile(f);
    const std::string text = ScratchFolder::Read(name);
    const std::string head = *header ? std::string(header) + "\r\n" : std::string();
    const std::string opened = Dashes + "\r\nLog file opened on ";
    ASSERT_EQ(text.substr(0, opened.size()), opened);
    EXPECT_TRUE(LooksLikeOpeningTime(text.substr(opened.size(), 26))) << text;
    EXPECT_EQ(text.substr(opened.size() + 26),
              "\r\n" + head +
                  "\r\nImport options:\r\nduplicated records: overwrite\r\n\r\n"
                  "Import options:\r\nduplicated records: \r\n\r\n"
                  "Import options:\r\nduplicated records: \r\n\r\nrecord 1 appended\r\n");
  }
}

TEST(ImportLog, SystemInformationNamesThisComputerOnOneLineEach) {
  ScratchFolder scratch;
  const AnsiString name = scratch.Name("sys.log");
  TextFile f;
  ASSERT_TRUE(LogFileOpen(name, "", f));
  LogWriteSystemInfo(f);
  CloseFile(f);
  const std::string text = ScratchFolder::Read(name);
  const std::string memory = TrimBlanks(ProcFact("/proc/meminfo", "MemTotal"));  // "16384 kB"
  const std::string model = TrimBlanks(ProcFact("/proc/cpuinfo", "model name"));
  // Where /proc/cpuinfo has no "model name" line there is nothing to compare with, so the text is
  // held against itself.
  EXPECT_EQ(ProcessorBrandText(), model.empty() ? ProcessorBrandText() : model);
  EXPECT_NE(text.find("\r\n\r\n\r\nOperating system: " + OperatingSystemText() + "\r\nPhysical memory: " +
                      memory.substr(0, memory.find(' ')) + " KB\r\nProcessor: " + ProcessorBrandText() + "\r\n\r\n"),
            std::string::npos)
      << text;
  for (const AnsiString& t : {OperatingSystemText(), ProcessorBrandText()}) {
    EXPECT_FALSE(t.empty());
    EXPECT_EQ(t.find_first_of("\r\n"), AnsiString::npos);
  }
}

TEST(ImportLog, SummariesFillRunsOfDashesInTurn) {
  ScratchFolder scratch;
  // A shorter run of 30 dashes follows the first line's run, so there is room for two summaries.
  const std::string tail = "\r\nLog file opened\r\n" + std::string(30, '-') + "\r\n";
  const AnsiString name = scratch.Write("s.log", Dashes + tail);
  const std::string first = "19 records imported";
  LogStampSummary(name, first);
  EXPECT_EQ(ScratchFolder::Read(name), first + std::string(135, ' ') + tail);
  // The next summary goes into the next run long enough; then none is left.
  LogStampSummary(name, std::string(20, 'x'));
  // 20 characters and 10 blanks fill the run of 30, so the file keeps its length and its line ends
  // stay in place.
  const std::string second = first + std::string(135, ' ') + "\r\nLog file opened\r\n" + std::string(20, 'x') +
                             std::string(10, ' ') + "\r\n";
  EXPECT_EQ(ScratchFolder::Read(name), second);
  LogStampSummary(name, "abc");
  EXPECT_EQ(ScratchFolder::Read(name), second);
  LogStampSummary(name, "");
  LogStampSummary("", "abc");
  EXPECT_EQ(ScratchFolder::Read(name), second);
}

TEST(ImportLog, ALogThatCannotBeCreatedStopsNothing) {
  ScratchFolder scratch;
  TextFile f;
  // An empty name and a missing folder both give false, not an exception, and the stamp that
  // follows must not create the file.
  EXPECT_FALSE(LogFileOpen("", "h", f));
  EXPECT_FALSE(LogFileOpen(scratch.Name("missing/folder/x.log"), "h", f));
  LogStampSummary(scratch.Name("missing/folder/x.log"), "done");
  EXPECT_FALSE(FileExists(scratch.Name("missing/folder/x.log")));
}

}  // namespace
