/*
 * Reads the records one by one, turns one field of each into a sort key and stores it in the
 * caller's container. FStoppedFill carries the resume point: the constructor sets it to 0 before
 * the thread starts, and Execute replaces it with the number of keys stored once FillData returns,
 * finished or terminated.
 */
#include "engine/fillthread.h"

#include <cstring>

#include "analysis/nonreallocateselect.h"
#include "engine/dbmanager.h"
#include "engine/sortkeys.h"
#include "platform/rtl/filehandles.h"
#include "records/singleentry.h"

TFillThread::TFillThread(TDBManager* Manager, TNotifyEvent OnEnd, bool IsCase, int32_t FieldNumber,
                         TObject* SortData, const TInt32List* SortedEntries)
    : FManager(Manager),
      FSortedEntries(SortedEntries),
      FSortData(SortData),
      FFieldNumber(FieldNumber),
      FIsCase(IsCase) {
  SetFreeOnTerminate(true);
  SetPriority(tpLower);
  OnTerminate = std::move(OnEnd);
  // A thread terminated before it runs stores nothing: FillSortData then continues from 0.
  FManager->FStoppedFill = {SortData, FieldNumber, 0};
  Start();
}

void TFillThread::Execute() {
  FillData();
  // Noted before the end handler runs on the main thread, so that a FillSortData called after the
  // wait continues with the same kind of key.
  FManager->FStoppedFill = {FSortData, FFieldNumber, FI_.load()};
}

void TFillThread::FillData() {
  TFullEntryContent* entry = FManager->FOneEntry.get();
  TSingleEntry* v = entry ? entry->EntryContent(static_cast<uint32_t>(FFieldNumber)) : nullptr;
  if (FSortData == nullptr || v == nullptr || v->FTableIndex < 0 || v->FTableIndex >= MaxTables ||
      !FManager->FFileList[v->FTableIndex])
    return;
  const int32_t t = v->FTableIndex;
  const int32_t n = FSortedEntries != nullptr ? FSortedEntries->Count() : FManager->NTotalPhysical();
  if (n == 0) return;
  auto* sortArray = dynamic_cast<TSortArray*>(FSortData);
  auto* select = dynamic_cast<TNonreallocateSelect*>(FSortData);
  if (sortArray != nullptr && sortArray->MaxIndex() < static_cast<uint32_t>(n))
    sortArray->ReDim(static_cast<uint32_t>(n));
  // The open file is carried in these two from one read to the next; last still negative after the
  // loop means there is nothing to close.
  int file = -1;
  int32_t last = -1;
  while (FI_ < n && !Terminated()) {
    // A record that cannot be read still stores this undefined key, so item i + 1 keeps belonging
    // to entry i.
    TSortData key = UndefinedSortKey();
    const int32_t i = FI_;
    const int32_t pe = FSortedEntries != nullptr ? FSortedEntries->getAsLongint(i) : i + 1;
    if (FManager->ReadQuickEntryInExternal(entry, file, pe, last, false, t))
      key = SortKeyOf(entry->EntryContent(static_cast<uint32_t>(FFieldNumber)), *entry,
                      TSortKeyKind::FillThread, FIsCase, 0);
    const auto item = static_cast<uint32_t>(i + 1);
    if (sortArray != nullptr) {
      sortArray->PutData(item, key);
    } else if (select != nullptr) {
      select->AddData(key.data());
    }
    // Raised only after the key is stored, so that a stop leaves FI_ at the index where the next
    // fill has to begin.
    FI_ = i + 1;
  }
  if (last >= 0) FileClose(file);
}
