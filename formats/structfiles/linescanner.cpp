/*
 * Splits a file into lines over a sliding buffer: Next looks for a line end from FPos and calls
 * Fill until the line is complete or the file ends. FBase turns buffer positions into file
 * offsets.
 */
#include "formats/structfiles/linescanner.h"

#include <cstring>

namespace {

constexpr size_t ChunkSize = 1 << 20;

}  // namespace

TLineScanner::TLineScanner(const AnsiString& FileName)
    : FStream(FileName, fmOpenRead | fmShareDenyNone), FBuffer(ChunkSize) {}

bool TLineScanner::Fill() {
  if (FEof) return false;
  if (FPos > 0) {
    // Moves the unread bytes to the front, which invalidates views handed out earlier; FBase grows
    // by the same amount.
    std::memmove(FBuffer.data(), FBuffer.data() + FPos, FEnd - FPos);
    FBase += static_cast<int64_t>(FPos);
    FEnd -= FPos;
    FPos = 0;
  }
  // Doubles the buffer when a long line leaves less than half a chunk free.
  if (FEnd + ChunkSize / 2 > FBuffer.size()) FBuffer.resize(FBuffer.size() * 2);
  const int64_t got = FStream.Read(FBuffer.data() + FEnd, static_cast<int64_t>(FBuffer.size() - FEnd));
  if (got <= 0) {
    FEof = true;
    return false;
  }
  FEnd += static_cast<size_t>(got);
  return true;
}

bool TLineScanner::Next(std::string_view& Line) {
  for (;;) {
    // The scan restarts at FPos after each Fill, since the bytes may have moved.
    size_t e = FPos;
    while (e < FEnd && FBuffer[e] != '\n' && FBuffer[e] != '\r') ++e;
    // A line is complete at its LF, or at a CR whose following byte is in the buffer.
    const bool complete = e < FEnd && (FBuffer[e] == '\n' || e + 1 < FEnd);
    if (!complete && !FEof) {
      Fill();
      continue;
    }
    // A last line without an end is still returned, but "a" plus LF gives one line, not two.
    if (FPos >= FEnd) return false;
    Line = std::string_view(FBuffer.data() + FPos, e - FPos);
    size_t next = e;
    if (next < FEnd && FBuffer[next] == '\r') {
      ++next;
      if (next < FEnd && FBuffer[next] == '\n') ++next;
    } else if (next < FEnd) {
      ++next;
    }
    FLineStart = FBase + static_cast<int64_t>(FPos);
    FNextStart = FBase + static_cast<int64_t>(next);
    FPos = next;
    ++FLineNumber;
    return true;
  }
}
