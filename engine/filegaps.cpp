// Closing gaps in the numbering of the data files while a database opens. Only the main table's
// files decide; the files of one number move together in every table.
#include <array>

#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

// The size of an existing file; 0 for a missing one.
int64_t SizeOrZero(const AnsiString& name) {
  const int handle = FileOpen(name, fmOpenRead | fmShareDenyNone);
  if (handle < 0) return 0;
  const int64_t size = FileSeek(handle, 0, 2);
  FileClose(handle);
  return size < 0 ? 0 : size;
}

}  // namespace

void TDBManager::CloseFileNumberGaps() {
  const auto exists = [this](int32_t n) { return FileExists(DataFileName(0, n)); };
  int32_t lo = 0, hi = MaxDataFileCount;
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    (exists(mid) ? lo : hi) = mid;
  }
  int32_t top = hi;
  std::array<int64_t, MaxDataFileCount + 1> size{};
  for (int32_t n = 0; n <= top; ++n) size[n] = SizeOrZero(DataFileName(0, n));
  if (size[top] == 0) --top;
  bool gap = false;
  for (int32_t n = 1; n <= top; ++n) gap = gap || size[n] == 0;
  if (!gap) return;
  // The binary search may have stopped below files that lie beyond a missing number.
  int32_t highest = top;
  for (int32_t n = MaxDataFileCount; n > top; --n) {
    size[n] = SizeOrZero(DataFileName(0, n));
    if (size[n] > 0 && highest == top) highest = n;
  }
  top = highest;
  while (top > 0 && size[top] == 0) --top;
  bool moved = false;
  for (int32_t idx = 0; idx < top; ++idx) {
    if (size[idx] != 0) continue;
    for (int32_t t = 0; t < MaxTables; ++t) {
      const AnsiString name = DataFileName(t, idx);
      if (FileExists(name)) DeleteFile(name);
    }
    for (int32_t t = 0; t < MaxTables; ++t) {
      const AnsiString from = DataFileName(t, top), to = DataFileName(t, idx);
      if (!FileExists(from)) continue;
      while (!RenameFile(from, to)) {
        if (MessageDlg(Format(GetResString(sRenameRetry), from, to), mtError, {mbCancel, mbRetry}, 0) !=
            mrRetry)
          throw EInOutError(Format(GetResString(sRenameFailed), from, to));
      }
    }
    moved = true;
    size[idx] = size[top];
    size[top] = 0;
    --top;
    while (size[top] < 1 && top > idx) --top;
  }
  if (!moved) return;
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FFileList[t]) continue;
    for (const char* ext : {"adb", "idx"}) {
      const AnsiString name = TableFileName(BaseName(), t, ext);
      if (FileExists(name)) DeleteFile(name);
    }
  }
}
