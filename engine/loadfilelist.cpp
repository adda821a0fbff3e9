// The scan of a table's data files at open: each record's length, checked as it is read, gives the
// address list of its file; the key field's values go into the key store on the way.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/readfast.h"
#include "core/story.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "engine/keystore.h"
#include "engine/scanwindows.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

// The index takes each structure as a closed read gives it: the stored key, weight and screens
// without atoms, so that it computes no key for a record stored without one (every read of that
// record finds it without a key too).
void ForgetUndecodedAtoms(TFullEntryContent& Content) {
  for (int32_t i = 0; i < Content.Count(); ++i) {
    TSingleEntry* value = Content.EntryContent(static_cast<uint32_t>(i));
    if (value == nullptr || !value->FMolecule) continue;
    value->FMolecule->FAtom->ReDim(0);
    value->FMolecule->FBond->ReDim(0);
  }
}

// Whether the file is a whole chain of records (length words that run exactly to its end) none of
// which reads as the table's definition says: records of another definition, which a repair would
// replace with empty ones.
bool NoRecordFits(int Handle, int64_t Size, TFullEntryContent& Content, bool Decode, int32_t TableIndex) {
  int64_t at = 0;
  while (at < Size) {
    int32_t length = -1;
    if (FileReadAt(Handle, at, &length, 4) != 4 || length < 0 || length > Size - at - 4) return false;
    if (Content.LoadFromShareFileAt(Handle, at, length + 4, Decode, false, TableIndex) > 0) return false;
    at += 4 + int64_t{length};
  }
  return Size > 0;
}

}  // namespace

// A data file left without addresses takes its records out of the numbering (main table) or
// leaves them empty (sub-table), while the scan had given some of them to the index: the index is
// made again from the records as the reads now find them.
void TDBManager::ReindexRecords(TKeyCollector* Keys) {
  const bool index = FIM && FIM->DescriptorCount() > 0;
  if (!index && Keys == nullptr) return;
  if (index) FIM->EmptyIndexFields(FDBContent.get());
  for (int32_t r = 1; r <= NTotalPhysical(); ++r) {
    int32_t n = 0, k = 0, start = 0;
    GetSO(r, n, k);
    ReadTables(n, k, *FOneEntry, start);
    if (Keys != nullptr) Keys->Store(r);
    if (!index) continue;
    ForgetUndecodedAtoms(*FOneEntry);
    for (int32_t t = 0; t < MaxTables; ++t)
      if (FFileList[t]) FIM->ReadEntry(t, FOneEntry.get());
  }
}

int32_t TDBManager::LoadFileList(int32_t TableIndex, int32_t MaxFiles) {
  if (TableIndex < 0 || TableIndex >= MaxTables || !FOneEntry) return -1;
  if (!FFileList[TableIndex]) FFileList[TableIndex] = std::make_unique<TAddressLists>();
  TAddressLists& lists = *FFileList[TableIndex];
  std::vector<int32_t> items;
  auto reader = std::make_unique<TReadFast>();
  TScanWindows windows(FOwner);
  TKeyCollector keys(*this, TableIndex);
  const bool decode = keys.NeedsStructures();
  int32_t result = 0;
  int32_t j = 0, c = 0;
  for (int32_t i = 0;; ++i) {
    FNFileLoaded = i;
    const AnsiString name = DataFileName(TableIndex, i);
    if (!FileExists(name)) break;
    const int handle = FileOpen(name, fmOpenRead | fmShareDenyNone);
    if (handle < 0) {
      result = -2;
      break;
    }
    const int64_t fileSize = FileSeek(handle, 0, 2);
    FileSeek(handle, 0, 0);
    reader->SetCP(1);
    reader->SetNT(0);
    items.assign(1, 0);
    const int32_t jStart = j;
    int64_t offset = 0;
    int32_t lastSize = 0;
    bool damaged = false, cancelled = false;
    while (offset < fileSize) {
      ++c;
      ++j;
      if (j % 100 == 0) EngineProcessMessages();
      lastSize = FOneEntry->LoadFromShareFile(handle, decode, false, reader.get(), TableIndex);
      // Offsets are 32-bit: a file that grows past them is damaged from there on.
      if (lastSize < 0 || offset + lastSize > INT32_MAX) {
        windows.Close();
        damaged = true;
        if (offset == 0 && NoRecordFits(handle, fileSize, *FOneEntry, decode, TableIndex)) {
          const AnsiString definition =
              TableFileName(BaseName(), TableIndex, TableIndex == 0 ? DefinitionFileExtension : "dbp");
          RefuseWritingFor(name, "does not hold records of the fields that " + definition + " defines");
          break;
        }
        const int32_t good = static_cast<int32_t>(items.size());
        StoryAdd(FOwner, Format(GetResString(sDamagedRecord), name, good));
        const int32_t repair[4] = {i, good, static_cast<int32_t>(offset), TableIndex};
        FRecoverList->Append(repair, 1);
        break;
      }
      offset += lastSize;
      items.push_back(static_cast<int32_t>(offset));
      keys.Store(j);
      if (FIM && FIM->DescriptorCount() > 0) {
        ForgetUndecodedAtoms(*FOneEntry);
        FIM->ReadEntry(TableIndex, FOneEntry.get());
      }
      cancelled = windows.IsCancelled();
      if (cancelled) break;
    }
    FileClose(handle);
    if (damaged || cancelled) {
      // The file stays without addresses (an empty slot keeps the numbers of the files after it).
      j = jStart;
      keys.Drop(j);
      if (damaged) lists.Add(nullptr);
    } else if (lastSize > 0) {
      try {
        auto list = std::make_unique<TLongListar>(static_cast<uint32_t>(items.size()));
        list->CopyFrom(items.data(), 1, static_cast<uint32_t>(items.size()));
        lists.Add(std::move(list));
      } catch (const std::bad_alloc&) {
        result = -1;
        break;
      }
    }
    if (cancelled) {
      result = -5;
      break;
    }
    if (result != 0) break;
    if (!((i < MaxFiles || c <= 100 || TableIndex != 0) && i < MaxDataFileCount)) break;
  }
  if (FIDStore) FIDStore->ReDim(static_cast<uint32_t>(j));
  return result;
}
