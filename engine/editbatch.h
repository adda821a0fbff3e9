#pragma once
// A series of record edits that reach the data files together, as a transaction does: while a batch
// is open the data files stay open, and the parts of edited records wait in memory; the batch's end
// writes them all under one intent note, flushed to the disk before the writes; the data files written
// in place reach the disk before that note is replaced or cleared (unflushedfiles.h). Parts that
// keep their size are written in place; a data file with parts of another size is copied once with
// all of them, however many of its records changed. A kill before the end loses the batch's waiting
// edits, never a record: every record is then as before the batch, or, for a kill during the end, as
// after it.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class TDBManager;

class TEditBatch {
 public:
  // A waiting part: New replaces Old (the whole stored part, whose size New may not keep) at Offset
  // of data file FileNumber of Table; it is part of record Record (1-based) of that file.
  struct TWrite {
    int32_t Record = 0;
    std::string New, Old;
    // The bytes of New that differ from Old (DifferingBytes), found while both are at hand.
    size_t First = 0, End = 0;
  };
  using TKey = std::tuple<int32_t, int32_t, int64_t>;  // table, data-file number, offset

  // Waiting parts past this many bytes are written at once.
  static constexpr size_t MaxWaitingBytes = size_t{64} << 20;

  TEditBatch() = default;
  ~TEditBatch();
  TEditBatch(const TEditBatch&) = delete;
  TEditBatch& operator=(const TEditBatch&) = delete;

  // The data file kept open for the batch: read-write, or read-only where it will not open so; -1
  // when it will not open.
  int Handle(const TDBManager& DB, int32_t Table, int32_t FileNumber);
  // Closes the handles of data file FileNumber, which was replaced.
  void Forget(int32_t FileNumber);
  // Hands the handle kept open for the data file over to the caller, who closes it: -1 when none is
  // kept. The batch opens another when it needs one.
  int TakeHandle(int32_t Table, int32_t FileNumber);
  // The free space of the disk of data file FileNumber (-1 when it cannot be measured): measured
  // once, and again after each change of the files, since waiting edits take no room on the disk.
  int64_t FreeSpace(const TDBManager& DB, int32_t FileNumber);
  // A change of the files begins: the free space is measured again when next asked for.
  void Changing() { FFreeSpace.reset(); }

  // The waiting part (Table, FileNumber, Offset) of record Record, found or added with one lookup.
  // An added one (Added) has no bytes yet: the caller puts its old bytes as they are on the disk, then
  // holds it, or drops it.
  TWrite& Slot(int32_t Table, int32_t FileNumber, int32_t Record, int64_t Offset, bool& Added);
  // Forgets the part added last, whose old bytes could not be read: the parts added for one record
  // are dropped from the last one back.
  void DropLast();
  // The parts of record Record of data file FileNumber wait, with Added more new bytes.
  void Hold(int32_t FileNumber, int32_t Record, size_t Added);
  // Whether a part of record Record of data file FileNumber waits.
  bool Holds(int32_t FileNumber, int32_t Record) const {
    const auto n = static_cast<size_t>(FileNumber), k = static_cast<size_t>(Record);
    return n < FHeld.size() && k / 64 < FHeld[n].size() && (FHeld[n][k / 64] >> (k % 64) & 1) != 0;
  }
  size_t WaitingBytes() const { return FBytes; }
  // Data file FileNumber, of Bytes over all its tables, is to be copied at the end: a part of it
  // changes size.
  void Resize(int32_t FileNumber, int64_t Bytes) { FResized.try_emplace(FileNumber, Bytes); }
  bool Resizes(int32_t FileNumber) const { return FResized.count(FileNumber) != 0; }
  // The bytes of the data files to be copied at the end.
  int64_t ResizedBytes() const;
  bool Empty() const { return FParts.empty(); }

  // A waiting part and where it goes. Parts stay where they were added (a deque keeps them in
  // place as more are added), so that a caller may hold on to one while it adds others.
  struct TPart {
    TKey Key;
    TWrite Write;
  };
  // The waiting parts, handed over whole, and a list of them in file order.
  struct TTaken {
    std::deque<TPart> Parts;
    std::vector<std::pair<TKey, TWrite*>> Order;
  };
  // Hands the waiting parts over and forgets them.
  TTaken Take();

 private:
  // A batch holds many thousand parts, found by their keys in an open-addressing table of
  // positions in FParts (-1: free) with the upper half of each key's hash, at least twice as large
  // as the parts are many, and put in file order once, when they are written; the bits of FHeld
  // mark the records with waiting parts, by data file number and record. Lookups thus touch a few
  // flat arrays rather than chains of nodes, and a part only where the hashes agree.
  struct TSlot {
    uint32_t Hash = 0;
    int32_t Index = -1;
  };
  static uint64_t HashOf(const TKey& Key);
  // The slot holding Key (of hash Hash), or the free one where it goes.
  size_t FindSlot(const TKey& Key, uint64_t Hash) const;
  void Grow();

  std::map<std::pair<int32_t, int32_t>, int> FHandles;  // (table, file number) -> handle
  std::deque<TPart> FParts;
  std::vector<TSlot> FSlots;
  std::vector<std::vector<uint64_t>> FHeld;
  size_t FBytes = 0;
  std::map<int32_t, int64_t> FResized;  // data file number -> its bytes
  std::optional<int64_t> FFreeSpace;
};
