// Physical record numbers over the address lists, sizes, and room for new records.
#include <algorithm>

#include "engine/dbmanager.h"
#include "platform/rtl/filehandles.h"

AnsiString TDBManager::DataFileName(int32_t TableIndex, int32_t n) const {
  return TableFileName(BaseName(), TableIndex, DataFileExtension(n));
}

int32_t TDBManager::NTotalPhysical() const {
  const TAddressLists* main = FFileList[0].get();
  return main == nullptr ? 0 : main->TotalEntries();
}

int32_t TDBManager::FileEntryCount(int32_t Index) const {
  return FFileList[0] ? FFileList[0]->EntryCount(Index) : 0;
}

// Adds up the files' counts until they reach Index, which is 1-based over all files, as ENumber is
// within its own. With files of 3 and 5 records, Index 4 passes file 0 (3 < 4) and gives file 1,
// record 1. An Index below 1 or past the total leaves -1 and 0.
void TDBManager::GetSO(int32_t Index, int32_t& FNumber, int32_t& ENumber) const {
  FNumber = -1;
  ENumber = 0;
  const TAddressLists* main = FFileList[0].get();
  if (main == nullptr || Index < 1) return;
  const int32_t last = main->Count() - 1;
  int32_t sum = 0;
  for (int32_t n = 0; n <= last; ++n) {
    const int32_t count = main->EntryCount(n);
    // sum is below Index here, so a file that counts 0 records, such as an empty slot, is never
    // chosen.
    if (sum + count >= Index) {
      FNumber = n;
      ENumber = Index - sum;
      return;
    }
    sum += count;
  }
}

int32_t TDBManager::GetMaxFileSize() const {
  int32_t largest = 0;
  for (const auto& table : FFileList)
    if (table)
      for (int32_t n = 0, count = table->Count(); n < count; ++n)
        largest = std::max(largest, table->FileSize(n));
  return largest;
}

int64_t TDBManager::GetTotalDataSize() const {
  int64_t total = 0;
  for (const auto& table : FFileList)
    if (table)
      for (int32_t n = 0, count = table->Count(); n < count; ++n) total += table->FileSize(n);
  return total;
}

bool TDBManager::AddDataFile() {
  if (!FFileList[0] || FFileList[0]->Count() > MaxDataFileCount) return false;
  const int32_t n = FFileList[0]->Count();
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FFileList[t]) continue;
    const int handle = FileCreate(DataFileName(t, n));
    if (handle < 0) return false;
    FileClose(handle);
    // The single item 0 is where the first record will start: the file then counts 0 records and
    // has size 0, and an append finds an end to write from.
    auto list = std::make_unique<TLongListar>(1);
    list->PutData(1, 0);
    FFileList[t]->Add(std::move(list));
  }
  return true;
}

int32_t TDBManager::FindDataFileWithRoom() {
  if (!FFileList[0]) return -1;
  if (FFileList[0]->Count() == 0 && !AddDataFile()) return -1;
  const TAddressLists& main = *FFileList[0];
  for (int32_t i = 0, count = main.Count(); i < count; ++i) {
    const TLongListar* list = main.Items(i);
    // The array has one item more than the file has records, so this passes over a file already
    // holding MaxRecordsPerDataFile records.
    if (list == nullptr || list->MaxIndex() > MaxRecordsPerDataFile) continue;
    // A record puts a part in each table's file i, so one table at the size limit rules the file
    // out for all.
    const bool small = std::all_of(FFileList.begin(), FFileList.end(), [i](const auto& table) {
      return !table || table->FileSize(i) < MaxDataFileSize;
    });
    if (small) return i;
  }
  if (!AddDataFile()) return -1;
  return FFileList[0]->Count() - 1;
}

int32_t TDBManager::SafeReadBinary(int FileHandle, std::vector<uint8_t>& Mem) {
  if (FileHandle <= 0) return -1;
  return ReadSizedBlock(FileHandle, Mem);
}

int32_t TDBManager::ReadSizedBlock(int FileHandle, std::vector<uint8_t>& Mem) {
  int32_t length = 0;
  if (FileRead(FileHandle, &length, 4) != 4) return -1;
  const int64_t position = FileSeek(FileHandle, 0, 1);
  const int64_t end = position < 0 ? -1 : FileSeek(FileHandle, 0, 2);
  if (end < 0 || FileSeek(FileHandle, position, 0) != position) return -1;
  // The length is checked against the bytes left before Mem grows, so a damaged prefix cannot ask
  // for a huge buffer. In a 20-byte file read from its start, position is 4 and a length of 17 is
  // refused.
  if (length < 0 || length > MaxRecordLength || length > end - position) return -1;
  // Mem grows but never shrinks here, so a reused buffer may be longer than the block: only the
  // returned number of bytes belongs to it.
  if (Mem.size() < static_cast<size_t>(length)) Mem.resize(static_cast<size_t>(length));
  if (length > 0 && FileRead(FileHandle, Mem.data(), length) != length) return -1;
  return length;
}
