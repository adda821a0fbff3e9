#pragma once
// The data files that record reads keep open between calls, so that reading many records opens
// each file once. A kept handle stands for its file's name only while no file of the process was
// renamed or deleted since it was opened (FileNamesChanged): after one, every handle is closed and
// opened again by name, since a rewrite that puts a new file in place, a deletion or a renumbering
// leaves the old handle on the old file. Writes in place and appends reach the same file and need
// nothing. Used by one thread at a time (the engine's full record reads run on the main thread).

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

class TReadHandles {
 public:
  // At most this many files stay open; the one used longest ago is closed first.
  static constexpr size_t MaxHandles = 8;

  TReadHandles() = default;
  ~TReadHandles() { Close(); }
  TReadHandles(const TReadHandles&) = delete;
  TReadHandles& operator=(const TReadHandles&) = delete;

  // The read-only handle of the file Name, opened on first use; -1 when it will not open (nothing
  // is kept, so that the next call tries again). Owned here: the caller never closes it.
  int Handle(const AnsiString& Name);
  // The same for data file Number of table Table, its name made (by Name) only when the file is not
  // kept open yet, so that a run of reads builds no names.
  int Handle(int32_t Table, int32_t Number, const std::function<AnsiString()>& Name);
  // Closes every handle.
  void Close();
  size_t OpenCount() const { return FOpen.size(); }

 private:
  struct TOpenFile {
    AnsiString Name;
    int Handle = -1;
    int32_t Table = -1, Number = -1;  // of a data file asked for by its numbers
  };
  // Closes every handle when a file name changed since they were opened.
  void Revalidate();
  // The kept file at position i, used last from now on; its handle.
  int Use(size_t i);
  // Opens the file Name and keeps it; -1 when it will not open.
  int Open(const AnsiString& Name, int32_t Table, int32_t Number);
  std::vector<TOpenFile> FOpen;  // the last used last
  uint64_t FNamesChanged = 0;    // FileNamesChanged() when the handles were opened
};
