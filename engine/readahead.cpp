#include "engine/readahead.h"

#include <time.h>

#include <algorithm>

#include "engine/dbmanager.h"
#include "platform/rtl/filehandles.h"
#include "records/fullentrycontent.h"

namespace {

// Records closer than this are read together: copying the bytes between them costs less than
// another call. A block holds at most BlockLimit bytes, a record in it at most RecordLimit (a quick
// read takes a larger gap from its length word on).
constexpr int64_t MergeGap = 8192, BlockLimit = 262144, RecordLimit = 1 << 20;

}  // namespace

TReadStamp TReadStamp::Taken() {
  // Steps of a few milliseconds are fine for the age of bytes read, and this clock costs less.
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return {FileContentsChanged(), FileNamesChanged(), int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000};
}

void TQuickReadAhead::Expect(const int32_t* Records, size_t Count) {
  FExpected.assign(Records, Records + Count);
  FNext = 0;
}

bool TQuickReadAhead::Fill(const TDBManager& Manager, int& F, int32_t& ELast, int32_t TableIndex) {
  FLast = -1;
  const int32_t first = FExpected[FNext];
  int32_t n = 0, k = 0;
  Manager.GetSO(first, n, k);
  const TAddressLists* lists = TableIndex >= 0 && TableIndex < MaxTables
                                   ? Manager.FFileList[static_cast<size_t>(TableIndex)].get()
                                   : nullptr;
  const TLongListar* addresses = n >= 0 && lists != nullptr ? lists->Items(n) : nullptr;
  if (addresses == nullptr) return false;
  // Item k is where record k starts, item k + 1 where it ends.
  const auto items = static_cast<int32_t>(addresses->MaxIndex());
  const auto at = [&](int32_t Item) {
    return static_cast<int64_t>(addresses->Data(static_cast<uint32_t>(Item)));
  };
  const auto fits = [&](int32_t Item) {
    return Item >= 1 && Item < items && at(Item + 1) - at(Item) >= 4 &&
           at(Item + 1) - at(Item) <= RecordLimit;
  };
  if (!fits(k)) return false;
  const int64_t start = at(k);
  int32_t lastItem = k;
  size_t j = FNext;
  // Records of one data file have consecutive numbers: the next expected record's item follows.
  while (j + 1 < FExpected.size()) {
    const int32_t item = k + (FExpected[j + 1] - first);
    if (!fits(item) || at(item) - at(lastItem + 1) > MergeGap || at(item + 1) - start > BlockLimit) break;
    lastItem = item;
    ++j;
  }
  if (j == FNext) return false;
  const int64_t size = at(lastItem + 1) - start;
  Manager.SwitchQuickFile(F, ELast, n, TableIndex);
  if (F < 0) return false;
  FBlock.resize(static_cast<size_t>(size));
  if (FileReadAt(F, start, FBlock.data(), static_cast<int32_t>(size)) != size) return false;
  FFirst = first;
  FLast = first + (lastItem - k);
  FTable = TableIndex;
  FStart = start;
  FFile = n;
  FFirstItem = k;
  return true;
}

const uint8_t* TQuickReadAhead::Bytes(const TDBManager& Manager, int& F, int32_t EN, int32_t& ELast,
                                      int32_t TableIndex, int32_t& Size) {
  const bool held = TableIndex == FTable && EN >= FFirst && EN <= FLast;
  if (!held) {
    while (FNext < FExpected.size() && FExpected[FNext] < EN) ++FNext;
    if (FNext == FExpected.size() || FExpected[FNext] != EN || !Fill(Manager, F, ELast, TableIndex))
      return nullptr;
  }
  // The block's records lie in one data file with consecutive items.
  const int32_t k = FFirstItem + (EN - FFirst);
  const TLongListar* addresses = Manager.FFileList[static_cast<size_t>(TableIndex)]->Items(FFile);
  const int64_t from = addresses->Data(static_cast<uint32_t>(k)) - FStart,
                to = addresses->Data(static_cast<uint32_t>(k) + 1) - FStart;
  // A record between the expected ones is taken from the block only where its addresses lie in it.
  if (from < 0 || to - from < 4 || to > static_cast<int64_t>(FBlock.size())) return nullptr;
  Size = static_cast<int32_t>(to - from);
  return FBlock.data() + from;
}

bool TQuickReadAhead::Read(const TDBManager& Manager, TFullEntryContent& Content, int& F, int32_t EN,
                           int32_t& ELast, bool IsOpen, int32_t TableIndex, bool IsConnection,
                           int64_t* Reads) {
  int32_t size = 0;
  const uint8_t* bytes = Bytes(Manager, F, EN, ELast, TableIndex, size);
  const int32_t read =
      bytes ? Content.LoadFromMemoryAt(bytes, size, IsOpen, IsOpen && IsConnection, TableIndex) : reShortIO;
  if (read == reShortIO)
    return Manager.ReadQuickEntryInExternal(&Content, F, EN, ELast, IsOpen, TableIndex, IsConnection);
  if (Reads)
    ++*Reads;
  else
    ++Manager.FRecordReads;
  return read > 0;
}

const uint8_t* TSequentialReadAhead::Bytes(int Handle, int32_t Table, int32_t File, int64_t Start,
                                           int32_t Size) {
  if (Handle < 0 || Table < 0 || Table >= static_cast<int32_t>(FBlocks.size()) || Start < 0) return nullptr;
  TBlock& b = FBlocks[static_cast<size_t>(Table)];
  // Taken before any read: a change made after it drops the block.
  const TReadStamp now = TReadStamp::Taken();
  const bool ascending = Handle == b.NextHandle && File == b.NextFile && Start == b.NextStart &&
                         now.Contents == b.NextContents && now.Names == b.NextNames;
  b.NextHandle = Handle;
  b.NextFile = File;
  b.NextStart = Size > 0 ? Start + Size : -1;
  b.NextContents = now.Contents;
  b.NextNames = now.Names;
  if (Size < 4 || Size > BlockSize) return nullptr;
  const bool current = b.Length > 0 && b.Handle == Handle && b.File == File && b.Stamp.StandsAt(now);
  if (current && Start >= b.Start && Start + Size <= b.Start + b.Length)
    return b.Bytes.get() + (Start - b.Start);
  b.NextLength = current ? std::min<int64_t>(b.NextLength * 2, BlockSize) : FirstBlockSize;
  b.Length = 0;
  if (!ascending) return nullptr;
  if (!b.Bytes) b.Bytes = std::make_unique<uint8_t[]>(BlockSize);
  b.Stamp = now;
  const int64_t got = FileReadAt(Handle, Start, b.Bytes.get(), std::max<int64_t>(b.NextLength, Size));
  if (got < Size) return nullptr;
  b.Length = got;
  b.Handle = Handle;
  b.File = File;
  b.Start = Start;
  return b.Bytes.get();
}
