/*
 * Collects a text file's lines, leaving the list empty and the file closed when reading fails
 * midway.
 */
#include "search/ui/querytextfile.h"

#include "platform/rtl/pascalfile.h"

bool ReadQueryFileLines(const AnsiString& FileName, std::vector<AnsiString>& Lines) {
  Lines.clear();
  TextFile f;
  AssignFile(f, FileName);
  {
    // Checks are off for the opening alone, so a failure shows in IOResult() instead of raising.
    TIOCheckScope checks(false);
    Reset(f);
    if (IOResult() != 0) return false;
  }
  try {
    SetTextBuf(f, TextFile::kDefaultBufSize);
    while (!Eof(f)) {
      AnsiString line;
      Readln(f, line);
      Lines.push_back(std::move(line));
    }
  } catch (...) {
    Lines.clear();
    CloseFile(f);
    throw;
  }
  CloseFile(f);
  return true;
}
