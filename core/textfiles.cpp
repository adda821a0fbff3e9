#include "core/textfiles.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr uint8_t CR = 13, LF = 10;
constexpr int64_t kCheckSize = 65500;
constexpr int64_t kChunkSize = 1200000;

std::unique_ptr<TFileStream> OpenOrNull(const AnsiString& name, uint16_t mode) {
  try {
    return std::make_unique<TFileStream>(name, mode);
  } catch (const EStreamError&) {
    return nullptr;
  }
}

}  // namespace

bool IsUnixTextFile(const AnsiString& fileName, bool show) {
  auto file = OpenOrNull(fileName, fmOpenRead | fmShareDenyNone);
  if (!file) return false;
  std::vector<uint8_t> buf(kCheckSize);
  const int64_t n = file->Read(buf.data(), kCheckSize);
  bool unix = false;
  for (int64_t i = 1; i + 1 < n && !unix; ++i)
    unix = (buf[i] == CR && buf[i + 1] != LF) || (buf[i] == LF && buf[i - 1] != CR);
  if (unix && show)
    MessageDlg(Format("%s has UNIX line delimiters. Use Tools/File processing command to convert it to DOS",
                      fileName),
               mtError, {mbOK}, 0);
  return unix;
}

int32_t ConvertUnixLineEnds(const AnsiString& sourceName, const AnsiString& destinationName,
                            const TDisplayRecCancelEvent& progress) {
  auto in = OpenOrNull(sourceName, fmOpenRead | fmShareDenyWrite);
  if (!in) return 3;
  auto out = OpenOrNull(destinationName, fmCreate);
  if (!out) return 3;
  const int64_t total = in->Size();
  std::vector<uint8_t> chunk(kChunkSize), converted(2 * kChunkSize + 1);
  int64_t requested = 0;
  // A CR whose next byte is not known yet: a following LF completes it, anything else adds one.
  bool pendingCR = false;
  try {
    for (;;) {
      const int64_t n = in->Read(chunk.data(), kChunkSize);
      requested += kChunkSize;
      if (progress) {
        bool cancelled = false;
        progress(nullptr, static_cast<int32_t>(total / 1000), static_cast<int32_t>(requested / 1000),
                 cancelled);
        if (cancelled) return 1;
      }
      size_t k = 0;
      for (int64_t i = 0; i < n; ++i) {
        const uint8_t b = chunk[i];
        if (pendingCR && b != LF) converted[k++] = LF;
        if (b == LF && !pendingCR) converted[k++] = CR;
        converted[k++] = b;
        pendingCR = b == CR;
      }
      if (n < kChunkSize && pendingCR) converted[k++] = LF;
      if (out->Write(converted.data(), static_cast<int64_t>(k)) != static_cast<int64_t>(k)) return 2;
      if (n < kChunkSize) break;
    }
    out->Flush();
  } catch (const EStreamError&) {
    return 2;
  }
  return 0;
}

void ShowFileMessage(int32_t kind, const AnsiString& fileName) {
  switch (kind) {
    case 1:
      MessageDlg("Cancelled by user", mtInformation, {mbOK}, 0);
      break;
    case 2:
      MessageDlg(Format("File %s has UNIX text format. It can not be converted to DOS automaticaly - too low "
                        "disk space",
                        fileName),
                 mtError, {mbOK}, 0);
      break;
    case 3:
      MessageDlg("Can not create temporary file. Read-only device?", mtError, {mbOK}, 0);
      break;
    default:
      break;
  }
}

bool FindMEndInText(std::string_view text, bool complete, int32_t& state) {
  // The "M" lines up to the next ">" (data items) or "$" (record end); the last one decides.
  bool seen = false, isEnd = false, reachedEnd = false;
  for (size_t p = 0; p < text.size(); ++p) {
    const char c = text[p];
    if (c == '>' || c == '$') {
      reachedEnd = true;
      break;
    }
    const bool lineStart = p == 0 || text[p - 1] == '\n' || text[p - 1] == '\r';
    if (lineStart && (c == 'M' || c == 'm')) {
      seen = true;
      if (p + 5 < text.size()) {
        const std::string_view end = text.substr(p + 3, 3);
        isEnd = (end[0] == 'E' || end[0] == 'e') && (end[1] == 'N' || end[1] == 'n') &&
                (end[2] == 'D' || end[2] == 'd');
      } else {
        isEnd = !complete;  // cut off by the end of the text held ahead
      }
    }
  }
  const bool decided = reachedEnd || complete || (seen && isEnd);
  if (!decided) return state != 1;  // the record goes on beyond the text: the file's custom decides
  const bool found = seen && isEnd;
  if (state == 0) state = found ? 2 : 1;
  return found;
}

bool FindMEndAhead(TextFile& file, int32_t& state) {
  // The answer must not depend on where the buffer happens to end: read further ahead (nothing is
  // consumed) until the record's data items or end show, or the file ends. Past kMaxAhead the
  // file's custom decides, as for text cut off.
  constexpr int32_t kMaxAhead = 64 << 20;
  int32_t held = file.BufEnd() - file.BufPos();
  for (;;) {
    const std::string_view text = file.Ahead();
    if (text.find_first_of(">$") != std::string_view::npos || held >= kMaxAhead)
      return FindMEndInText(text, false, state);
    const int32_t want = std::min(kMaxAhead, std::max<int32_t>(2 * held, 1 << 16));
    const bool more = FillAhead(file, want);
    held = file.BufEnd() - file.BufPos();
    if (!more) return FindMEndInText(file.Ahead(), true, state);
  }
}
