#pragma once
// Read-ahead for the quick reads of one worker thread: told the records it reads next, it reads
// those of them that lie close together in one data file with one positioned call, and decodes each
// from that block, sparing a call into the system for every record. A record the block cannot give
// as a quick read would (a length word that disagrees with its addresses, a record moved far by an
// edit) is read on its own, as a quick read reads it.

#include <cstddef>
#include <cstdint>
#include <vector>

class TDBManager;
class TFullEntryContent;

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
  // The block: records FFirst..FLast (of one data file) of table FTable, from offset FStart on.
  std::vector<uint8_t> FBlock;
  int32_t FFirst = 0, FLast = -1, FTable = -1;
  int64_t FStart = 0;
};
