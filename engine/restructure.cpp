// Rewriting every data file of a database in a new field layout: each value moves to the field at
// its position in the new list, converted to that field's type, and new fields take their defaults
// or the values supplied with them. The new files of every number and table (and, for added fields,
// the new definition) are put in place as one change, so a failure or a kill leaves the old layout
// whole.
#include <cstring>
#include <vector>

#include "core/filehelpers.h"
#include "core/int32list.h"
#include "core/story.h"
#include "engine/datachange.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

// Puts value Record (counted from 1) of the values supplied with a new field into its entry.
void PutSuppliedValue(const TSingleBase& Field, TSingleEntry& Entry, int32_t Record) {
  const TObject* values = Field.FO.get();
  if (values == nullptr) return;
  const auto index = Record - 1;
  if (const auto* numbers = dynamic_cast<const TInt32List*>(values)) {
    if (index >= numbers->Count()) return;
    if (Field.FieldType == 3 || Field.FieldType == 4 || Field.FieldType == 14)
      Entry.FR[0] = numbers->AsSingle(index);
    else if (Field.FieldType == 5)
      Entry.FL[0] = numbers->AsLongint(index);
  } else if (const auto* texts = dynamic_cast<const TStringList*>(values)) {
    if (Field.FieldType == 6 && index < texts->Count()) Entry.FS[0] = texts->Strings(index);
  }
}

// Writes the record's part of one table, length first.
bool WritePart(TFullEntryContent& Record, int32_t Table, TMemoryStream& Bytes, TStream& Target) {
  Bytes.SetPosition(0);
  Bytes.SetSize(0);
  int32_t n = 0;
  Bytes.WriteBuffer(&n, 4);
  n = Record.SaveToStream(Bytes, Table);
  if (n <= 0) return false;
  std::memcpy(Bytes.Memory(), &n, 4);
  return Target.Write(Bytes.Memory(), n + 4) == n + 4;
}

}  // namespace

bool TDBManager::RestructureData(TFullDBContent& OldList, TFullDBContent& NewList, bool IsOldConvert,
                                 bool IsNewAdded, bool isIndex) {
  bool definitionWritten = false;
  return Restructure(OldList, NewList, IsOldConvert, IsNewAdded, isIndex, nullptr, definitionWritten);
}

bool TDBManager::Restructure(TFullDBContent& OldList, TFullDBContent& NewList, bool IsOldConvert,
                             bool IsNewAdded, bool isIndex, TMemoryStream* Definition,
                             bool& DefinitionPlaced) {
  DefinitionPlaced = false;
  if (FTemporaryDatabase) throw EInOutError(GetResString(sTemporaryDatabase));
  if (!FFileList[0] || FIsReadOnly || FChangeUnfinished) return false;
  FConversionErrors.clear();
  // The index describes the new fields only once they are the database's: a refused or failed
  // rewrite keeps the old ones.
  const auto done = [&] {
    if (isIndex && FIM) FIM->EmptyIndexFields(&NewList);
    return true;
  };
  if ((!IsOldConvert && !IsNewAdded) || NTotalPhysical() < 1) return done();
  // Every new file is written before any old one goes.
  for (;;) {
    const int64_t free = DiskFreeForPath(FDir);
    if (free < 0 || static_cast<double>(GetTotalDataSize()) * 1.1 + 1024 < static_cast<double>(free)) break;
    if (MessageDlg(GetResString(sLowDiskSpace), mtError, mbOKCancel, 0) != mrOk) return false;
  }
  std::array<bool, MaxTables> used{};
  for (int32_t q = 0; q < NewList.Count(); ++q)
    if (TSingleBase* field = NewList.GetItem(q)) {
      if (field->FTableIndex < 0 || field->FTableIndex >= MaxTables) field->FTableIndex = 0;
      used[static_cast<size_t>(field->FTableIndex)] = true;
    }

  const bool disabled = EngineHasMainWindow();
  if (disabled) EnableEngineMainWindow(false);
  bool failed = false;
  std::array<int, MaxTables> handles;
  handles.fill(-1);
  const auto closeAll = [&] {
    for (int& h : handles)
      if (h >= 0) FileClose(std::exchange(h, -1));
  };
  try {
    TFullEntryContent oldRecord(&OldList, FAllList, 0, 0);
    TFullEntryContent newRecord(&NewList, FAllList, 0, 0);
    TDataFileChange change(*this, 0);
    TMemoryStream bytes;
    int32_t k = 0;
    for (int32_t n = 0; n < FFileList[0]->Count() && !failed; ++n) {
      const int32_t records = FileEntryCount(n);
      if (records <= 0) continue;
      for (int32_t t = 0; t < MaxTables; ++t)
        if (FFileList[t] && FileExists(DataFileName(t, n)))
          handles[static_cast<size_t>(t)] = FileOpen(DataFileName(t, n), fmOpenRead | fmShareDenyNone);
      if (handles[0] < 0) throw EInOutError("Cannot open " + DataFileName(0, n));
      std::array<TStream*, MaxTables> targets{};
      for (int32_t t = 0; t < MaxTables; ++t)
        if (used[static_cast<size_t>(t)]) targets[static_cast<size_t>(t)] = &change.NewFile(t, n);
      for (int32_t i = 0; i < records && !failed; ++i) {
        ++k;
        for (int32_t t = 0; t < MaxTables && !failed; ++t) {
          if (!FFileList[t]) continue;
          const int h = handles[static_cast<size_t>(t)];
          if (h < 0 || IsHandleAtEnd(h))
            EmptyTableValues(oldRecord, t);
          else
            failed = oldRecord.LoadFromShareFile(h, true, true, nullptr, t) < 0;
        }
        for (int32_t q = 0; q < NewList.Count() && !failed; ++q) {
          const TSingleBase* field = NewList.GetItem(q);
          if (field == nullptr) continue;
          TSingleEntry* source =
              q < OldList.Count() && OldList.GetItem(q) != nullptr ? oldRecord.EntryContent(q) : nullptr;
          TSingleEntry* target = newRecord.EntryContent(q);
          if (!target->ReadDataFrom(source, (field->TypeFlag & tfAutoIncrement) != 0, field->DefaultValue) &&
              source != nullptr)
            FConversionErrors.push_back(Format(GetResString(sConversionError), k, field->FieldName));
          PutSuppliedValue(*field, *target, k);
        }
        for (int32_t t = 0; t < MaxTables && !failed; ++t)
          if (TStream* target = targets[static_cast<size_t>(t)])
            failed = !WritePart(newRecord, t, bytes, *target);
        if (k % 10 == 0) EngineProcessMessages();
      }
      closeAll();
      failed = failed || !change.FinishNewFiles();
    }
    if (!failed && Definition != nullptr) {
      TStream& stream = change.NewDefinitionFile();
      Definition->SetPosition(0);
      stream.CopyFrom(*Definition, Definition->Size());
    }
    failed = failed || !change.Commit();
    DefinitionPlaced = !failed && Definition != nullptr;
  } catch (const std::exception&) {
    failed = true;
  }
  closeAll();
  if (disabled) EnableEngineMainWindow(true);
  for (const AnsiString& error : FConversionErrors) StoryAdd(FOwner, error);
  if (failed) {
    // Nothing of the old layout was replaced: the old data files are all in place.
    const AnsiString text = GetResString(sConversionRestored);
    StoryAdd(FOwner, text);
    MessageDlg(text, mtError, {mbOK}, 0);
    return false;
  }
  return done();
}
