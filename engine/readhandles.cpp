/*
 * Both lookups first drop handles that a rename or deletion made stale, then search a list ordered
 * by use from its back, where a run of reads finds its file at once, and open the file only on a
 * miss.
 */
#include "engine/readhandles.h"

#include <utility>

#include "platform/rtl/filehandles.h"

void TReadHandles::Revalidate() {
  // Taken before any open: a rename under way while a file is opened counts as after it.
  const uint64_t changed = FileNamesChanged();
  if (changed != FNamesChanged) {
    Close();
    FNamesChanged = changed;
  }
}

int TReadHandles::Use(size_t i) {
  const int handle = FOpen[i].Handle;
  if (i + 1 != FOpen.size()) {
    // Moved out first, since the erase shifts the later entries down over position i.
    TOpenFile used = std::move(FOpen[i]);
    FOpen.erase(FOpen.begin() + static_cast<std::ptrdiff_t>(i));
    FOpen.push_back(std::move(used));
  }
  return handle;
}

int TReadHandles::Open(const AnsiString& Name, int32_t Table, int32_t Number) {
  const int handle = FileOpen(Name, fmOpenRead | fmShareDenyNone);
  if (handle < 0) return -1;
  // Reached only after a successful open, so a name that will not open pushes out no kept file;
  // with eight kept, the ninth closes the front one.
  if (FOpen.size() >= MaxHandles) {
    FileClose(FOpen.front().Handle);
    FOpen.erase(FOpen.begin());
  }
  FOpen.push_back({Name, handle, Table, Number});
  return handle;
}

int TReadHandles::Handle(const AnsiString& Name) {
  Revalidate();
  for (size_t i = FOpen.size(); i-- > 0;)
    if (FOpen[i].Name == Name) return Use(i);
  return Open(Name, -1, -1);
}

int TReadHandles::Handle(int32_t Table, int32_t Number, const std::function<AnsiString()>& Name) {
  Revalidate();
  for (size_t i = FOpen.size(); i-- > 0;)
    if (FOpen[i].Table == Table && FOpen[i].Number == Number) return Use(i);
  const AnsiString name = Name();
  // A file first opened by name alone carries -1 for both numbers and is found only here, which
  // spares a second handle on it.
  for (size_t i = FOpen.size(); i-- > 0;)
    if (FOpen[i].Name == name) return Use(i);
  return Open(name, Table, Number);
}

void TReadHandles::Close() {
  for (const TOpenFile& file : FOpen) FileClose(file.Handle);
  FOpen.clear();
}
