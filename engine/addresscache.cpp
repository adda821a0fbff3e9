// The address cache: for each table "<name>[_t].adb" holds the address lists of its data files and
// the auto-increment maxima, written at close, so that the next open needs only the data files'
// sizes instead of reading every record. The table's index file is written and checked with it.
// Layout (little-endian): Int32 magic, Double time of writing, the max-values block, Int32 F, then
// per data file Int32 C, Int32 S = 4 and C items (0, then the end of each record).
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"

namespace {

constexpr int32_t CacheMagic = 0x2B1BA743;
constexpr int32_t ItemSize = 4;

// Closes a handle on every path.
struct THandle {
  int H;
  explicit THandle(int Handle) : H(Handle) {}
  ~THandle() {
    if (H >= 0) FileClose(H);
  }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  bool Read(void* Buffer, int64_t Count) const { return FileRead(H, Buffer, Count) == Count; }
};

// The size of a file, or -1 when it does not open.
int64_t SizeOfFile(const AnsiString& Name) {
  const THandle f(FileOpen(Name, fmOpenRead | fmShareDenyNone));
  return f.H < 0 ? -1 : FileSeek(f.H, 0, 2);
}

// The cache file begins with the magic and a time strictly later than EditDate.
bool HeaderCurrent(const THandle& F, TDateTime EditDate) {
  int32_t magic = 0;
  double time = 0;
  return F.H >= 0 && F.Read(&magic, 4) && magic == CacheMagic && F.Read(&time, 8) && time > EditDate;
}

void Put(TStream& S, const void* Data, int64_t Count) {
  if (S.Write(Data, Count) != Count) throw EWriteError("short write");
}

}  // namespace

bool TDBManager::HasIndexedField(int32_t TableIndex) const {
  for (int32_t i = 0; FDBContent && i < FDBContent->Count(); ++i) {
    const TSingleBase* field = FDBContent->GetItem(i);
    if (field != nullptr && field->FTableIndex == TableIndex && (field->TypeFlag & tfIndex) != 0) return true;
  }
  return false;
}

std::unique_ptr<TAddressLists> TDBManager::ReadAddressCache(int32_t TableIndex) const {
  const THandle f(FileOpen(TableFileName(BaseName(), TableIndex, "adb"), fmOpenRead | fmShareDenyNone));
  if (!HeaderCurrent(f, FEditDate) || !FOneEntry->LoadMaxValues(f.H)) return nullptr;
  const int64_t at = FileSeek(f.H, 0, 1), size = FileSeek(f.H, 0, 2);
  if (at < 0 || FileSeek(f.H, at, 0) != at) return nullptr;
  int64_t remaining = size - at;
  int32_t files = 0;
  if (!f.Read(&files, 4) || files < 0 || files > MaxDataFileCount + 1) return nullptr;
  remaining -= 4;
  auto lists = std::make_unique<TAddressLists>();
  std::vector<int32_t> items;
  for (int32_t n = 0; n < files; ++n) {
    int32_t count = 0, itemSize = 0;
    if (!f.Read(&count, 4) || !f.Read(&itemSize, 4)) return nullptr;
    remaining -= 8;
    if (itemSize != ItemSize || count < 1 || int64_t{count} * ItemSize > remaining) return nullptr;
    items.resize(static_cast<size_t>(count));
    if (!f.Read(items.data(), int64_t{count} * ItemSize)) return nullptr;
    remaining -= int64_t{count} * ItemSize;
    if (items[0] != 0) return nullptr;
    for (size_t k = 1; k < items.size(); ++k)
      if (int64_t{items[k]} - items[k - 1] < 4) return nullptr;
    if (SizeOfFile(DataFileName(TableIndex, n)) != items.back()) return nullptr;
    auto list = std::make_unique<TLongListar>(static_cast<uint32_t>(count));
    list->CopyFrom(items.data(), 1, static_cast<uint32_t>(count));
    lists->Add(std::move(list));
  }
  // A data file past the listed ones was added after the cache was written.
  if (FileExists(DataFileName(TableIndex, files))) return nullptr;
  return lists;
}

bool TDBManager::LoadAddressCache() {
  if (!FFileList[0] || FFileList[0]->Count() != 0 || !FOneEntry) return false;
  if (!FileExists(DataFileName(0, 0))) return true;
  // A rejected cache must not leave its maxima behind.
  std::vector<AnsiString> maxima;
  for (int32_t i = 0; i < FOneEntry->Count(); ++i)
    maxima.push_back(FOneEntry->GetEntryContent(static_cast<uint32_t>(i))->FMaxValue);
  std::array<std::unique_ptr<TAddressLists>, MaxTables> loaded;
  int64_t total = 0;
  bool valid = true;
  // The index files bring the descriptors of their tables: none may be there before.
  if (FIM) FIM = std::make_unique<TIndexManager>();
  try {
    for (int32_t t = 0; t < MaxTables && valid; ++t) {
      if (!FFileList[t]) continue;
      loaded[t] = ReadAddressCache(t);
      valid = loaded[t] != nullptr;
      if (valid && t == 0) {
        for (int32_t n = 0; n < loaded[0]->Count(); ++n) total += loaded[0]->EntryCount(n);
        valid = total <= AddressCacheRecordLimit;
      }
      if (valid && FIM) {
        valid = FIM->LoadIndexFile(TableFileName(BaseName(), t, "idx"), static_cast<int32_t>(total),
                                   FEditDate, HasIndexedField(t), FDBContent.get());
        if (valid) FTemporaryDatabase = FIM->IsTemporaryScreens();
      }
    }
  } catch (const Exception&) {
    valid = false;
  } catch (const std::bad_alloc&) {
    valid = false;
  }
  if (FIM) CheckRetypedFields(FIM->UnfitSections());
  if (!valid) {
    for (int32_t i = 0; i < FOneEntry->Count(); ++i)
      FOneEntry->GetEntryContent(static_cast<uint32_t>(i))->FMaxValue = maxima[static_cast<size_t>(i)];
    if (FIM) FIM->EmptyIndexFields(FDBContent.get());
    return false;
  }
  for (int32_t t = 0; t < MaxTables; ++t)
    if (FFileList[t]) FFileList[t] = std::move(loaded[t]);
  FFromFileLoaded = true;
  return true;
}

// An index file that is current (written after the last save of the definition, which leaves it
// stale) names each indexed field with the type the field had when it was written. A field that
// carries the index flag on disk with a type no index is kept for, named by such a file with
// another type, has changed its type since without a save: a changed bit of the definition,
// through which its records read as values of another type of the same stored size. A sound
// definition has no such field (the field editor offers the flag for structures, integers and
// text lines only, and the open drops it from any other field before anything saves the
// definition), so another database's index cannot be taken for this.
void TDBManager::CheckRetypedFields(const std::vector<std::pair<int32_t, int32_t>>& UnfitSections) {
  for (const auto& [position, indexedType] : UnfitSections) {
    const TSingleBase* field = FDBContent ? FDBContent->GetItem(position) : nullptr;
    if (field == nullptr || field->FieldType == indexedType ||
        std::find(FIndexFlagsDropped.begin(), FIndexFlagsDropped.end(), position) == FIndexFlagsDropped.end())
      continue;
    const int32_t table = field->FTableIndex;
    RefuseWritingFor(
        table == 0 ? BaseName() + "." + DefinitionFileExtension : TableFileName(BaseName(), table, "dbp"),
        "gives the field \"" + field->FieldName +
            "\" another type than the one its records were written with");
    return;
  }
}

bool TDBManager::AddressCacheCurrent(int32_t TableIndex) const {
  {
    const THandle f(FileOpen(TableFileName(BaseName(), TableIndex, "adb"), fmOpenRead | fmShareDenyNone));
    if (!HeaderCurrent(f, FEditDate)) return false;
  }
  const AnsiString index = TableFileName(BaseName(), TableIndex, "idx");
  // A table without an index has no index file.
  if (!FileExists(index)) return !HasIndexedField(TableIndex);
  try {
    TFileStream stream(index, fmOpenRead | fmShareDenyNone);
    int32_t version = 0;
    return FIM->ReadHeader(stream, version, FEditDate);
  } catch (const Exception&) {
    return false;
  }
}

void TDBManager::DeleteAddressCache(int32_t TableIndex) const {
  for (const char* ext : {"adb", "idx"}) {
    const AnsiString name = TableFileName(BaseName(), TableIndex, ext);
    if (FileExists(name)) DeleteFile(name);
  }
}

bool TDBManager::WriteIndexFile(int32_t TableIndex) {
  return FIM->CreateIndexFile(TableFileName(BaseName(), TableIndex, "idx"), TableIndex,
                              HasIndexedField(TableIndex));
}

void TDBManager::reloadIndexes() {
  if (!FIM) return;
  for (int32_t t = 0; t < MaxTables; ++t)
    if (FFileList[t] && !WriteIndexFile(t)) throw Exception("Can not create index files");
}

void TDBManager::WriteAddressCache(int32_t TableIndex) {
  if (!WriteIndexFile(TableIndex)) throw EWriteError("index file");
  FTemporaryDatabase = FIM->IsTemporaryScreens();
  TAtomicFile file(TableFileName(BaseName(), TableIndex, "adb"));
  TStream& s = file.Stream();
  const double time = Now();
  Put(s, &CacheMagic, 4);
  Put(s, &time, 8);
  if (!FOneEntry->saveMaxValues(&s)) throw EWriteError("short write");
  const TAddressLists& lists = *FFileList[TableIndex];
  const int32_t files = lists.Count();
  Put(s, &files, 4);
  for (int32_t n = 0; n < files; ++n) {
    const TLongListar* list = lists.Items(n);
    const int32_t count = list ? static_cast<int32_t>(list->MaxIndex()) : 0;
    Put(s, &count, 4);
    Put(s, &ItemSize, 4);
    if (count == 0) continue;
    std::vector<int32_t> items(static_cast<size_t>(count));
    list->CopyTo(items.data(), 1, static_cast<uint32_t>(count));
    Put(s, items.data(), int64_t{count} * ItemSize);
  }
  file.Commit();
}

void TDBManager::SaveAddressCache() {
  // A damaged data file is not cached: the next open scans it and offers the repair again.
  if (FIsReadOnly || FIsLoadState || FChangeUnfinished || !FIM || !FOneEntry || !FFileList[0] ||
      FRecoverList->MaxIndex() > 0 || !FileExists(DataFileName(0, 0)))
    return;
  if (FFromFileLoaded) {
    bool current = true;
    for (int32_t t = 0; t < MaxTables && current; ++t)
      if (FFileList[t]) current = AddressCacheCurrent(t);
    if (current) return;
  }
  for (int32_t t = 0; t < MaxTables; ++t)
    if (FFileList[t]) DeleteAddressCache(t);
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FFileList[t]) continue;
    try {
      WriteAddressCache(t);
    } catch (const Exception&) {
      DeleteAddressCache(t);
    } catch (const std::bad_alloc&) {
      DeleteAddressCache(t);
    }
  }
}
