/*
 * Closes a database engine, lists its fields and fills its key store. Closing settles pending work
 * first and then saves the address cache and a changed selection. Filling the key store reads the
 * key field's table file by file, loading each record into the shared record buffer before its key
 * is stored.
 */
#include "engine/dbmanager.h"

#include <unistd.h>

#include "core/readfast.h"
#include "engine/keystore.h"
#include "engine/opendatabases.h"
#include "engine/scanwindows.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/stringlist.h"

TDBManager::~TDBManager() {
  NoteDatabaseClosed(*this);
  // The loader works on this engine's members, so it must end before they are written back or
  // freed.
  StopLoader();
  if (FEditBatch) EndEditBatch();
  EndAppends(*this);
  // Freed half-built as well: only what was made is written back.
  const bool contents = FDBFormContent && FDBTableContent && FDBPrintFormContent && FDBContent;
  if (contents) SaveAddressCache();
  for (const int handle : FDeletedCaches) ::close(handle);
  if (contents && FIsFormSelectionChanged && FFormNameAddress != UndefInteger && !FIsReadOnly) {
    try {
      SaveDBFile("", FCurrentDataVersion);
    } catch (const Exception&) {
      // A destructor raises nothing; the failure was shown and logged.
    }
  }
}

void TDBManager::GetFieldNames(TStrings& SL) const {
  SL.Clear();
  for (int32_t i = 0; FDBContent && i < FDBContent->Count(); ++i) {
    const TSingleBase* field = FDBContent->GetItem(i);
    if (field == nullptr) continue;
    // Type 2 with array size 3 packs to 0x30002.
    const intptr_t kind = (field->FieldType & 0xFFFF) | (intptr_t{field->ArraySize} << 16);
    SL.AddObject(field->FieldName, IntToObj(kind));
  }
}

bool TDBManager::InitializeIDField(int32_t IDFieldNo) {
  FIDFieldNumber = IDFieldNo;
  CreateKeyStore(*this);
  const TSingleBase* field = IDFieldNo >= 0 && FDBContent ? FDBContent->GetItem(IDFieldNo) : nullptr;
  if (field == nullptr || !FOneEntry) return true;
  const int32_t table = field->FTableIndex;
  auto reader = std::make_unique<TReadFast>();
  TScanWindows windows(FOwner);
  TKeyCollector keys(*this, table);
  const bool decode = keys.NeedsStructures();
  int32_t count = 0;
  bool cancelled = false;
  for (int32_t n = 0; !cancelled && n <= MaxDataFileCount; ++n) {
    FNFileLoaded = n;
    const AnsiString name = DataFileName(table, n);
    // The first missing number ends the scan, so this relies on dense numbering: records behind a
    // gap would get no key.
    if (!FileExists(name)) break;
    const int handle = FileOpen(name, fmOpenRead | fmShareDenyNone);
    if (handle < 0) break;
    reader->SetCP(1);
    reader->SetNT(0);
    const int64_t size = FileSeek(handle, 0, 2);
    FileSeek(handle, 0, 0);
    for (int64_t offset = 0; offset < size;) {
      const int32_t length = FOneEntry->LoadFromShareFile(handle, decode, false, reader.get(), table);
      // A negative length ends only this file; the scan goes on with the next one, whose first
      // record takes the next count.
      if (length < 0) break;
      offset += length;
      keys.Store(++count);
      if (count % 100 == 0) EngineProcessMessages();
      cancelled = windows.IsCancelled();
      if (cancelled) break;
    }
    FileClose(handle);
  }
  // After a cancel too, the store is sized to the records counted so far.
  if (FIDStore) FIDStore->ReDim(static_cast<uint32_t>(count));
  return true;
}
