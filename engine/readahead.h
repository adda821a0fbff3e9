#pragma once
// Read-ahead for the quick reads of one worker thread: told the records it reads next, it reads
// those of them that lie close together in one data file with one positioned call, and decodes each
// from that block, sparing a call into the system for every record. A record the block cannot give
// as a quick read would (a length word that disagrees with its addresses, a record moved far by an
// edit) is read on its own, as a quick read reads it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TDBManager;
class TFullEntryContent;

// What a read of the database's files saw: the process's counts of file writes and of renames and
// deletions (FileContentsChanged, FileNamesChanged) taken before it, and its time on a coarse clock.
// Bytes read then stand for the files while no file of the process changed since, and only for
// MaxAgeMs: another program may write the shared files in place, and a read then sees what a read
// made that long before would have seen.
struct TReadStamp {
  static constexpr int64_t MaxAgeMs = 50;
  uint64_t Contents = 0, Names = 0;
  int64_t ReadMs = 0;
  // The counts and the time now.
  static TReadStamp Taken();
  // Whether bytes read under this stamp still stand for the files at Now (a stamp taken later).
  bool StandsAt(const TReadStamp& Now) const {
    return Contents == Now.Contents && Names == Now.Names && Now.ReadMs - ReadMs < MaxAgeMs;
  }
};

class TQuickReadAhead {
 public:
  // The records the next reads ask for, as ascending physical numbers; the earlier ones are dropped.
  void Expect(const int32_t* Records, size_t Count);
  // Reads record EN as TDBManager::ReadQuickEntryInExternal does, through the same F and ELast;
  // an expected record comes from a block read with the expected records that follow it closely.
  // Reads (when given) counts the reads from the block instead of the manager's record reads, for
  // a caller that adds them up there later (threads counting each read there would contend).
  bool Read(const TDBManager& Manager, TFullEntryContent& Content, int& F, int32_t EN, int32_t& ELast,
            bool IsOpen, int32_t TableIndex, bool IsConnection, int64_t* Reads = nullptr);
  // The stored bytes of record EN (its length word first, Size bytes in all) when a block read of
  // the expected records holds them; nil when Read would read the record on its own. The bytes stay
  // valid until the next call.
  const uint8_t* Bytes(const TDBManager& Manager, int& F, int32_t EN, int32_t& ELast, int32_t TableIndex,
                       int32_t& Size);

 private:
  // Reads the block from expected record FExpected[FNext] on; false when it would hold that record
  // alone.
  bool Fill(const TDBManager& Manager, int& F, int32_t& ELast, int32_t TableIndex);

  std::vector<int32_t> FExpected;
  size_t FNext = 0;  // the first expected record not yet passed
  // The block: records FFirst..FLast of table FTable, items FFirstItem on of data file FFile, from
  // offset FStart on.
  std::vector<uint8_t> FBlock;
  int32_t FFirst = 0, FLast = -1, FTable = -1, FFile = -1, FFirstItem = 0;
  int64_t FStart = 0;
};

// Read-ahead for the reads of the main thread that go up the records of a data file one after the
// other (a record shown after the one before it, a run of quick reads that sorts, exports or
// copies): once a read of a table starts where the read before it ended, in the same file through
// the same handle, with nothing written in between, the bytes that follow come with one call, and
// the records after it are taken from them. The first block of a run is small, and each block used
// up is followed by one twice as large, up to BlockSize: a run that stops soon or writes now and
// then reads little that it does not use. A block stands for its file as long as its stamp does.
class TSequentialReadAhead {
 public:
  static constexpr int32_t FirstBlockSize = 8192, BlockSize = 65536;

  // The Size stored bytes at Start of data file File of table Table (0..3), from a block read
  // through Handle; nil when the caller reads them itself. Valid until the next call.
  const uint8_t* Bytes(int Handle, int32_t Table, int32_t File, int64_t Start, int32_t Size);

 private:
  struct TBlock {
    std::unique_ptr<uint8_t[]> Bytes;
    int64_t Length = 0;  // 0: no block
    int Handle = -1;
    int32_t File = -1;
    int64_t Start = 0;
    TReadStamp Stamp;  // of the block's read
    int64_t NextLength = FirstBlockSize;  // of the next block read
    // Where the table's last read ended, and the counts then: a read that starts there with the
    // counts unchanged goes up the file.
    int NextHandle = -1;
    int32_t NextFile = -1;
    int64_t NextStart = -1;
    uint64_t NextContents = 0, NextNames = 0;
  };
  std::array<TBlock, 4> FBlocks;
};
