#include "engine/readhandles.h"

#include <utility>

#include "platform/rtl/filehandles.h"

int TReadHandles::Handle(const AnsiString& Name) {
  // Taken before any open: a rename under way while a file is opened counts as after it.
  const uint64_t changed = FileNamesChanged();
  if (changed != FNamesChanged) {
    Close();
    FNamesChanged = changed;
  }
  for (size_t i = FOpen.size(); i-- > 0;) {
    if (FOpen[i].Name != Name) continue;
    const int handle = FOpen[i].Handle;
    if (i + 1 != FOpen.size()) {
      TOpenFile used = std::move(FOpen[i]);
      FOpen.erase(FOpen.begin() + static_cast<std::ptrdiff_t>(i));
      FOpen.push_back(std::move(used));
    }
    return handle;
  }
  const int handle = FileOpen(Name, fmOpenRead | fmShareDenyNone);
  if (handle < 0) return -1;
  if (FOpen.size() >= MaxHandles) {
    FileClose(FOpen.front().Handle);
    FOpen.erase(FOpen.begin());
  }
  FOpen.push_back({Name, handle});
  return handle;
}

void TReadHandles::Close() {
  for (const TOpenFile& file : FOpen) FileClose(file.Handle);
  FOpen.clear();
}
