// Operations on a database as a whole: a copy of its definition for the copy thread, the deletion of
// all its files, the field list of a new database that an import fills, and the remembered choices
// of view form, print form and table.
#include <cstring>
#include <vector>

#include "core/filehelpers.h"
#include "core/int32list.h"
#include "core/story.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/recovery.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"

namespace {

// Shows the text in an error box and writes it to the history log.
void Report(const TObject* Owner, const AnsiString& Text) {
  StoryAdd(Owner, Text);
  MessageDlg(Text, mtError, {mbOK}, 0);
}

// The data version of a copy for an older program; 0 keeps the database's own.
int32_t OldDataVersion(int32_t OldVersion) {
  switch (OldVersion) {
    case 1:
      return 5;
    case 2:
      return 7;
    case 3:
      return 10;
    default:
      return 0;
  }
}

// Offset of the data version in a definition file.
constexpr int64_t VersionOffset = 20;

}  // namespace

bool TDBManager::CopyToNewBase(const AnsiString& FN, const TInt32List* ListEntries, bool IsThread,
                               int32_t OldVersion) {
  (void)IsThread;  // the records are copied by the copy thread, which the callers run afterwards
  if (FTemporaryDatabase) throw EInOutError(GetResString(sTemporaryDatabase));
  if (ListEntries != nullptr && ListEntries->Count() == 0) return false;
  if (FN != RemoveFileExt(FN)) {
    Report(FOwner, Format(GetResString(sOnlyFileName), FN));
    return false;
  }
  const AnsiString target = FN + "." + DefinitionFileExtension;
  if (FileExists(target)) {
    const AnsiString question = Format(GetResString(sCopyOverwrite), FN);
    StoryAdd(FOwner, question);
    if (MessageDlg(question, mtConfirmation, mbYesNo, 0) != mrYes) return false;
  } else {
    // The name is taken at once; an existing definition stays until the new one replaces it whole.
    const int fd = FileCreate(target);
    if (fd < 0) {
      Report(FOwner, Format(GetResString(sCannotCreate), FN));
      return false;
    }
    FileClose(fd);
  }
  // Older programs know no indexed fields: the copy's definition is written without the flags, and
  // this database keeps its own whatever happens.
  std::vector<TSingleBase*> indexed;
  if (OldVersion > 0)
    for (int32_t i = 0; i < FDBContent->Count(); ++i)
      if (TSingleBase* field = FDBContent->GetItem(i); field != nullptr && (field->TypeFlag & tfIndex) != 0) {
        indexed.push_back(field);
        field->TypeFlag = static_cast<uint8_t>(field->TypeFlag & ~tfIndex);
      }
  const int32_t oldVersion = OldDataVersion(OldVersion);
  const int32_t version = oldVersion != 0 ? oldVersion : FCurrentDataVersion;
  // The copy's definition is made in memory, so that writing it changes nothing of this engine
  // (its edit date, version and selection stay those of its own file).
  TMemoryStream data;
  int32_t namesAt = 0;
  bool ok = DefinitionBytes(data, version, Now(), namesAt);
  for (TSingleBase* field : indexed) field->TypeFlag = static_cast<uint8_t>(field->TypeFlag | tfIndex);
  if (ok && oldVersion != 0) {
    std::memcpy(static_cast<uint8_t*>(data.Memory()) + VersionOffset, &oldVersion, 4);
    // A version-5 definition ends without the final reserved byte.
    if (OldVersion == 1) data.SetSize(data.Size() - 1);
  }
  if (ok) {
    try {
      TAtomicFile file(target);
      data.SetPosition(0);
      file.Stream().CopyFrom(data, data.Size());
      file.Commit();
    } catch (const Exception&) {
      ok = false;
    }
  }
  for (int32_t t = 1; ok && t < MaxTables; ++t) {
    bool used = false;
    for (int32_t k = 0; k < FDBContent->Count() && !used; ++k)
      used = FDBContent->GetItem(k) != nullptr && FDBContent->GetItem(k)->FTableIndex == t;
    if (used) ok = SaveTableDefinition(TableFileName(FN, t, "dbp"), t, version);
  }
  if (!ok) {
    Report(FOwner, Format(GetResString(sCannotWrite), target));
    return false;
  }
  return true;
}

void TDBManager::DeleteDatabase() {
  if (!FIsUpdateEnabled || FIsReadOnly || !EditAccess()) return;
  const AnsiString base = BaseName();
  DeleteFile(base + "." + DefinitionFileExtension);
  DeleteFile(BackupFileName(base + "." + DefinitionFileExtension));
  for (int32_t t = 0; t < MaxTables; ++t) {
    DeleteFile(TableFileName(base, t, "adb"));
    DeleteFile(TableFileName(base, t, "idx"));
    if (t >= 1) DeleteFile(TableFileName(base, t, "dbp"));
  }
  // A data file kept open would keep its disk space until the engine closes.
  FReadHandles.Close();
  EndAppends(*this);
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FFileList[t]) continue;
    for (int32_t n = 0; n < FFileList[t]->Count(); ++n) {
      const AnsiString name = DataFileName(t, n);
      DeleteFile(name);
      DeleteFile(BackupFileName(name));
    }
  }
  // A change left under way and its unfinished files belong to the database too.
  DeleteFile(IntentFileName(base));
  std::vector<AnsiString> unfinished;
  TSearchRec found;
  for (int r = FindFirst(FDir + ".*.tmp", faHidden, found); r == 0; r = FindNext(found))
    if (IsUniqueNameOfDatabase(*this, found.Name)) unfinished.push_back(found.Name);
  FindClose(found);
  for (const AnsiString& name : unfinished) DeleteFile(FDir + name);
  DeleteLockFile();
  FFormNameAddress = UndefInteger;
}

bool TDBManager::ChangeContent(const TFullDBContent& NewContent) {
  if (FIsReadOnly || FDBContent->Count() > 3 || NTotalPhysical() > 0 || NewContent.Count() == 0) return false;
  TFullDBContent previous;
  previous.Assign(*FDBContent);
  const auto useFields = [this](const TFullDBContent& Fields) {
    FDBContent->Clear();
    FOneEntry.reset();
    FDBContent->Assign(Fields);
    if (!FIM) FIM = std::make_unique<TIndexManager>();
    FIM->EmptyIndexFields(FDBContent.get());
    FOneEntry = std::make_unique<TFullEntryContent>(FDBContent.get(), FAllList, 0, 0);
  };
  try {
    TFullDBContent fields;
    fields.Assign(NewContent);
    // The structure is always indexed; a key field is when there is exactly one candidate.
    if (TSingleBase* structure = fields.GetItem(0))
      structure->TypeFlag = static_cast<uint8_t>(structure->TypeFlag | tfIndex);
    std::vector<TSingleBase*> keys;
    for (int32_t i = 0; i < fields.Count(); ++i) {
      TSingleBase* field = fields.GetItem(i);
      if (field != nullptr && (field->FieldType == 5 || field->FieldType == 6) && field->ArraySize == 0 &&
          AnsiUpperCase(field->FieldName).find("ID") != AnsiString::npos)
        keys.push_back(field);
    }
    if (keys.size() == 1) keys[0]->TypeFlag = static_cast<uint8_t>(keys[0]->TypeFlag | tfIndex);
    useFields(fields);
    // A medium that stays unwritable would hold the user here for ever: Cancel keeps the old list.
    while (!SaveDBFile("", FCurrentDataVersion)) {
      if (MessageDlg(GetResString(sGiveDiskSpace), mtError, mbOKCancel, 0) != mrOk) {
        useFields(previous);
        return false;
      }
    }
    return true;
  } catch (const Exception&) {
  } catch (const std::bad_alloc&) {
  }
  Report(FOwner, GetResString(sLowMemory));
  if (FCloseParent) FCloseParent();
  return false;
}
