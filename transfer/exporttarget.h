#pragma once
// The text file an export writes. A new file is written in place; an existing one that is
// replaced is written under a new unique name in the same folder and renamed over the old file
// only when it is complete, so that a failed or cancelled export leaves the old file as it was.
// Appending writes behind the existing content in place.

#include "platform/rtl/pascalfile.h"
#include "platform/rtl/types.h"

class TExportTarget {
 public:
  TExportTarget() = default;
  TExportTarget(const TExportTarget&) = delete;
  TExportTarget& operator=(const TExportTarget&) = delete;
  // Abandons a file that was not completed.
  ~TExportTarget();

  // Opens FileName with a buffer of BufferSize bytes; false when it cannot be created or opened.
  bool Open(const AnsiString& FileName, bool IsAppend, int32_t BufferSize);
  TextFile& File() { return FFile; }
  // No write to the file has failed so far.
  bool WritesOk();
  // Closes the file and, when it replaces an existing one, puts it in that one's place (flushed to
  // the disk first); false when a write, the flush or the rename failed, and the old file stays.
  bool Complete();
  // Closes the file; a replacement is removed and the old file stays.
  void Abandon();

 private:
  TextFile FFile;
  AnsiString FTarget;
  AnsiString FTempName;  // the replacement's name, empty when the file is written in place
  bool FOpen = false;
  bool FFailed = false;
};
