#pragma once
// The data files that a batch of edits wrote in place under a note that stays in the intent file: the
// batch is done once its note is on the disk, since the next open redoes a complete note (recovery.h),
// and its data files reach the disk later, before the note is replaced or cleared (BeginChange,
// EndChange of datachange.h), so that the end of a batch waits for one flush of one file. Their
// handles stay open until then, so that the flush reports a write-back that failed meanwhile.

#include <vector>

class TUnflushedFiles {
 public:
  TUnflushedFiles() = default;
  ~TUnflushedFiles();
  TUnflushedFiles(const TUnflushedFiles&) = delete;
  TUnflushedFiles& operator=(const TUnflushedFiles&) = delete;

  // Takes over an open handle of a data file written in place.
  void Add(int Handle) { FHandles.push_back(Handle); }
  // Takes over every handle of Other.
  void Take(TUnflushedFiles& Other);
  // A flush is owed, or one failed: the note in the intent file must stay until it succeeds.
  bool Pending() const { return !FHandles.empty() || FFailed; }
  // Flushes every file to the disk and closes the handles. A flush that failed may have lost pages
  // that a second flush would not report: it fails for good, and the note stays for the next open.
  bool Flush();

 private:
  void CloseAll();

  std::vector<int> FHandles;
  bool FFailed = false;
};
