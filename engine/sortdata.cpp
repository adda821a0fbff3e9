// Sort keys and raw values of one field for a list of records: from the index when the field has
// one, else read from the data files into the shared record buffer.
#include <algorithm>
#include <memory>
#include <vector>

#include "analysis/nonreallocateselect.h"
#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "engine/readahead.h"
#include "engine/sortkeys.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/strtable.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

// The records of a list read one after another into the record buffer, with the "Data copy"
// window; the data file of consecutive records stays open, and a list in ascending order (every
// record when there is no list) is read ahead in large blocks.
class TRecordRun {
 public:
  TRecordRun(TDBManager& DB, const TInt32List* SortedEntries, int32_t Table, int32_t Total, bool Visual,
             bool Windowed)
      : FDB(DB), FEntries(SortedEntries), FTable(Table), FRestoreFocus(SaveEngineFocus()) {
    ExpectAscending(Total);
    if (Windowed) FWindow = CreateEngineDataMove(DB.FOwner, Total, "", DB.DatabaseName());
    if (FWindow && Visual) {
      FWindow->SetCaption(GetResString(sReadDataCaption));
      FWindow->Show();
    }
  }
  ~TRecordRun() {
    if (FRestoreFocus) FRestoreFocus();
    FWindow.reset();
    if (FLast >= 0) FileClose(FFile);
  }
  TRecordRun(const TRecordRun&) = delete;
  TRecordRun& operator=(const TRecordRun&) = delete;

  // Reads entry I of the list; false when its record could not be decoded (a data file that does
  // not open only leaves Read false).
  bool ReadEntry(int32_t I, bool& Read) {
    const int32_t en = FEntries != nullptr ? FEntries->getAsLongint(I) : I + 1;
    int32_t n = 0, k = 0;
    Read = false;
    if (en < 0) return true;
    FDB.GetSO(en, n, k);
    if (n < 0) return true;
    Read = FAhead.Read(FDB, *FDB.FOneEntry, FFile, en, FLast, false, FTable, false);
    return Read || FFile < 0;
  }
  // Entry I was stored: false when the user cancelled.
  bool Progress(int32_t I) {
    if (!FWindow) return true;
    EngineProcessMessages();
    FWindow->SetCurrentEntry(I + 1);
    if ((I + 1) % 100 == 0) FWindow->DisplayCurrentEntry();
    return !FWindow->IsCancelled();
  }

 private:
  // A list out of order is read record by record: the read-ahead passes only forwards.
  void ExpectAscending(int32_t Total) {
    std::vector<int32_t> records(static_cast<size_t>(std::max(Total, 0)));
    for (int32_t i = 0; i < Total; ++i) {
      records[static_cast<size_t>(i)] = FEntries != nullptr ? FEntries->getAsLongint(i) : i + 1;
      if (i > 0 && records[static_cast<size_t>(i)] <= records[static_cast<size_t>(i) - 1]) return;
    }
    FAhead.Expect(records.data(), records.size());
  }

  TDBManager& FDB;
  const TInt32List* FEntries;
  int32_t FTable;
  std::function<void()> FRestoreFocus;
  std::unique_ptr<TEngineDataMoveWindow> FWindow;
  TQuickReadAhead FAhead;
  int FFile = -1;
  int32_t FLast = -1;
};

}  // namespace

bool TDBManager::FieldIndexed(int32_t FieldN) const {
  const TSingleBase* field = FDBContent ? FDBContent->GetItem(FieldN) : nullptr;
  if (field == nullptr || (field->TypeFlag & tfIndex) == 0 || !FIM) return false;
  for (int32_t i = 1; i <= FIM->DescriptorCount(); ++i)
    if (FIM->Descriptor(i).FieldNo == FieldN) return true;
  return false;
}

bool TDBManager::FillSortData(const TInt32List* SortedEntries, TObject* SortData, int32_t FieldN,
                              int32_t StartIndex, bool IsCase, bool IsVisual, int32_t SaltPartType) {
  TSingleEntry* v = FOneEntry ? FOneEntry->EntryContent(static_cast<uint32_t>(FieldN)) : nullptr;
  if (SortData == nullptr || v == nullptr || v->FTableIndex < 0 || v->FTableIndex >= MaxTables ||
      !FFileList[v->FTableIndex])
    return false;
  const int32_t t = v->FTableIndex;
  // A fill thread stopped on this array and field keyed its items by its own kind: the rest must
  // match them.
  const bool continuesFill = FStoppedFill.SortData == SortData && FStoppedFill.FieldNumber == FieldN &&
                             FStoppedFill.Stored == StartIndex;
  FStoppedFill = {};
  const int32_t n = SortedEntries != nullptr ? SortedEntries->Count() : NTotalPhysical();
  if (n == 0 || StartIndex >= n) return true;
  auto* sortArray = dynamic_cast<TSortArray*>(SortData);
  auto* select = dynamic_cast<TNonreallocateSelect*>(SortData);
  if (sortArray == nullptr && select == nullptr) return false;
  if (sortArray != nullptr && sortArray->MaxIndex() < static_cast<uint32_t>(n))
    sortArray->ReDim(static_cast<uint32_t>(n));
  // The index holds texts upper-cased, and structures by their whole key only.
  const bool structure = v->FFieldType == ftv::Structure;
  const bool textCase = IsCase && v->FFieldType == ftv::ANSIString;
  if (!continuesFill && !textCase && !(structure && SaltPartType == 1) && FieldIndexed(FieldN)) {
    FIM->FillSortData(SortedEntries, SortData, StartIndex, FieldN, n, false);
    return true;
  }
  if (FEditBatch && !WriteEditBatch()) return false;
  const TSortKeyKind kind = continuesFill ? TSortKeyKind::FillThread : TSortKeyKind::Record;
  bool result = true;
  TRecordRun run(*this, SortedEntries, t, n, IsVisual, true);
  for (int32_t i = StartIndex; i < n; ++i) {
    TSortData key = UndefinedSortKey();
    bool read = false;
    if (!run.ReadEntry(i, read)) result = false;
    if (read)
      key = SortKeyOf(FOneEntry->EntryContent(static_cast<uint32_t>(FieldN)), *FOneEntry, kind, IsCase,
                      SaltPartType);
    const auto item = static_cast<uint32_t>(i + 1);
    if (sortArray != nullptr) {
      sortArray->PutData(item, key);
    } else if (select->Data().ValidIndex(item)) {
      std::memcpy(select->Data().ItemPtr(item), key.data(),
                  std::min<size_t>(select->Data().ItemSize(), sizeof key));
    }
    if (!run.Progress(i)) return false;
  }
  return result;
}

bool TDBManager::FillStringsInteger(const TInt32List* SortedEntries, TObject* SortData, int32_t FieldN,
                                    bool IsCase, bool IsVisual) {
  (void)IsCase;  // texts are always upper-cased
  TSingleEntry* v = FOneEntry ? FOneEntry->EntryContent(static_cast<uint32_t>(FieldN)) : nullptr;
  if (SortData == nullptr || v == nullptr || v->FTableIndex < 0 || v->FTableIndex >= MaxTables ||
      !FFileList[v->FTableIndex])
    return false;
  const int32_t t = v->FTableIndex;
  const int32_t n = SortedEntries != nullptr ? SortedEntries->Count() : NTotalPhysical();
  if (n == 0) return true;
  auto* integers = dynamic_cast<TInt32List*>(SortData);
  auto* texts = dynamic_cast<TStringList*>(SortData);
  auto* codes = dynamic_cast<TVirtArray*>(SortData);
  if (integers != nullptr) {
    integers->SetCount(n);
  } else if (texts != nullptr) {
    texts->Clear();
    for (int32_t i = 0; i < n; ++i) texts->Add("");
  } else if (codes != nullptr) {
    codes->ReDim(static_cast<uint32_t>(n));
  } else {
    return false;
  }
  if (FieldIndexed(FieldN)) {
    if (texts != nullptr) {
      // The index's texts are upper-cased already.
      TANSIStringList values;
      for (int32_t i = 0; i < n; ++i) values.add("");
      FIM->FillSortData(SortedEntries, &values, 0, FieldN, n, false);
      for (int32_t i = 0; i < n; ++i) texts->SetStrings(i, values.getString(i));
    } else {
      FIM->FillSortData(SortedEntries, SortData, 0, FieldN, n, false);
    }
    return true;
  }
  if (FEditBatch && !WriteEditBatch()) return false;
  bool result = true;
  TRecordRun run(*this, SortedEntries, t, n, IsVisual, EngineHasMainWindow());
  for (int32_t i = 0; i < n; ++i) {
    bool read = false;
    if (!run.ReadEntry(i, read)) result = false;
    TSingleEntry* value = FOneEntry->EntryContent(static_cast<uint32_t>(FieldN));
    if (read && value != nullptr) {
      if (value->FFieldType == ftv::Structure && codes != nullptr) {
        const TSortData key = SortKeyOf(value, *FOneEntry, TSortKeyKind::FillThread, false, 0);
        if (codes->ValidIndex(static_cast<uint32_t>(i + 1)))
          std::memcpy(codes->ItemPtr(static_cast<uint32_t>(i + 1)), key.data(),
                      std::min<size_t>(codes->ItemSize(), sizeof key));
      } else if (value->FFieldType == ftv::Integer && integers != nullptr && !value->IsArrayValue()) {
        integers->setAsLongint(i, SortKeyOf(value, *FOneEntry, TSortKeyKind::FillThread, false, 0)[0]);
      } else if (value->FFieldType == ftv::ANSIString && texts != nullptr && !value->IsArrayValue()) {
        texts->SetStrings(i, AnsiUpperCase(value->FS[0]));
      }
    }
    if (!run.Progress(i)) return false;
  }
  return result;
}
