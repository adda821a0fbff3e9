#pragma once
// Reads a file line by line through a buffer, giving each line's text (without its end) and the
// byte offsets where it starts and where the next line starts. CR, LF or CR LF end a line.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

class TLineScanner {
 public:
  explicit TLineScanner(const AnsiString& FileName);  // EFOpenError when it cannot be opened
  // The next line (valid until the next call); false at the end of the file.
  bool Next(std::string_view& Line);
  int64_t LineStart() const { return FLineStart; }
  int64_t NextLineStart() const { return FNextStart; }
  int64_t LineNumber() const { return FLineNumber; }
  int64_t FileSize() { return FStream.Size(); }

 private:
  bool Fill();

  TFileStream FStream;
  std::vector<char> FBuffer;
  size_t FPos = 0, FEnd = 0;
  int64_t FBase = 0;  // file offset of FBuffer[0]
  bool FEof = false;
  int64_t FLineStart = 0, FNextStart = 0, FLineNumber = 0;
};
