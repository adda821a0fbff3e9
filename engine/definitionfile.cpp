// The definition file "<name>.zov" of a database: read at open, written when the database is made
// and whenever its forms, tables, print forms or fields change. Its bytes are outside input: the
// whole file is read first and every part is taken from what it holds.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "core/filehelpers.h"
#include "core/lpstring.h"
#include "core/story.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"

namespace {

// Texts of the conversion questions that the string table does not number.
constexpr char TakesLongText[] = "It may take a long time";
constexpr char TautomerQuestion[] =
    "This data version contains mistake in tautomers handling. The mistake will be corrected now. It might "
    "required large time. Are you agree?";

constexpr char ReadOnlyConversionText[] =
    "The database %s is opened read-only and cannot be converted to the current format now.";

constexpr uint32_t DefinitionMagic = 0xDA543D25;
// The data version this program writes.
constexpr int32_t DefinitionVersion = 11;

// Shows the text in an error box and writes it to the history log; false.
bool Refuse(TObject* Owner, const AnsiString& Text) {
  StoryAdd(Owner, Text);
  MessageDlg(Text, mtError, {mbOK}, 0);
  return false;
}

// The whole file, read under a shared lock so that a writer holding the lock is waited for;
// readers never block each other.
bool ReadWholeFile(const AnsiString& FileName, TMemoryStream& Data) {
  const int fd = FileOpen(FileName, fmOpenRead);
  if (fd < 0) return false;
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  ::fcntl(fd, F_OFD_SETLKW, &lock);
  const int64_t size = FileSeek(fd, 0, 2);
  bool ok = size >= 0 && FileSeek(fd, 0, 0) == 0;
  if (ok) {
    Data.SetSize(size);
    ok = FileRead(fd, Data.Memory(), size) == size;
  }
  FileClose(fd);
  Data.SetPosition(0);
  return ok;
}

bool ReadExact(TStream& S, void* Buffer, int64_t Count) {
  return S.Read(Buffer, Count) == Count;
}

}  // namespace

AnsiString BackupFileName(const AnsiString& FileName) {
  const AnsiString ext = ExtractFileExt(FileName);
  return ChangeFileExt(FileName, ".~" + (ext.empty() ? AnsiString() : ext.substr(1)));
}

bool TDBManager::LoadDefinitionFile(const AnsiString& FileName) {
  int32_t conversion = 0, choice = 0;
  const AnsiString path = ChangeFileExt(FileName, "");
  try {
    if (!ReadDefinition(FileName, conversion, choice)) return false;
  } catch (const Exception&) {
    return Refuse(FOwner, Format(GetResString(sFileDamaged), FileName));
  }
  if (!RelinkListFields()) return false;
  // The sub-table definitions are in the layout of the version read; a conversion rewrites them in the
  // current one.
  const int32_t readVersion = FCurrentDataVersion;
  // A conversion rewrites the files: never those of a database opened read-only (another program
  // may be writing it).
  if (conversion != 0 && FIsReadOnly) return Refuse(FOwner, Format(ReadOnlyConversionText, BaseName()));
  if (conversion != 0 && !ConvertDatabase(conversion, choice == 1 ? 1 : 0, 0)) return false;
  LoadSubTables(path, readVersion);
  if (conversion != 0 && choice != 1)
    for (int32_t t = 1; t < MaxTables; ++t)
      if (FFileList[t]) SaveTableDefinition(TableFileName(path, t, "dbp"), t, FCurrentDataVersion);
  return true;
}

bool TDBManager::ReadDefinition(const AnsiString& FileName, int32_t& Conversion, int32_t& Choice) {
  const AnsiString path = ChangeFileExt(FileName, "");
  bool anySubTable = false;
  for (int32_t t = 1; t < MaxTables; ++t)
    anySubTable = anySubTable || FileExists(TableFileName(path, t, "dbp"));
  TMemoryStream data;
  if (!FileExists(FileName) || !ReadWholeFile(FileName, data))
    return Refuse(FOwner, Format(GetResString(sFileMissing), FileName));
  const AnsiString damaged = Format(GetResString(sFileDamaged), FileName);
  uint32_t magic = 0;
  if (!ReadExact(data, &magic, 4)) return Refuse(FOwner, damaged);
  if (magic != DefinitionMagic)
    return Refuse(FOwner,
                  Format(GetResString(sNotDefinitionFile), FileName, ExtractFileName(ProgramFileName())));
  int32_t version = 0;
  if (!ReadExact(data, &FCreateDate, 8) || !ReadExact(data, &FEditDate, 8) || !ReadExact(data, &version, 4))
    return Refuse(FOwner, damaged);
  // The version gate: newer files are refused, older ones converted when the user agrees.
  const AnsiString newer = Format(GetResString(sNewerVersion), FileName);
  if (version > DefinitionVersion) return Refuse(FOwner, newer);
  Choice = anySubTable ? -1 : 0;
  if (version < DefinitionVersion) {
    int32_t answer;
    if (version == 8 || version == 9) {
      Conversion = version == 8 ? 4 : 5;
      answer = MessageDlg(TautomerQuestion, mtConfirmation, mbYesNo, 0);
      Choice = 0;
    } else {
      Conversion = version <= 5 ? 1 : version <= 7 ? 2 : 6;
      const int id = Conversion == 1 ? sConvertFrom1 : Conversion == 2 ? sConvertFrom2 : sConvertFrom3;
      answer = AskOldFormatConversion(Format(GetResString(id), FileName) + "\r\n" + TakesLongText, Choice);
    }
    if (answer != mrYes) {
      StoryAdd(FOwner, newer);
      return false;
    }
  }
  FCurrentDataVersion = version;
  if (!ReadExact(data, &FDBType, 2)) return Refuse(FOwner, damaged);
  PasswordOpen = PasswordEdit = PasswordImport = {};
  if (version >= 1 &&
      (!ReadExact(data, PasswordOpen.data(), 21) || !ReadExact(data, PasswordEdit.data(), 21) ||
       !ReadExact(data, PasswordImport.data(), 21)))
    return Refuse(FOwner, damaged);
  if (!FDBFormContent || !FDBTableContent || !FDBContent) return Refuse(FOwner, damaged);
  if (FDBFormContent->LoadFromStream(data, version) < 0 || FDBTableContent->LoadFromStream(data, version) < 0)
    return Refuse(FOwner, damaged);
  if (!FDBPrintFormContent || FDBPrintFormContent->LoadFromStream(data, version) < 0)
    return Refuse(FOwner, damaged);
  if (FDBContent->LoadFromStream(data, version) < 0) return Refuse(FOwner, damaged);
  AnsiString dropped;
  if ((FDBType & 2) != 0 && (ReadStr8Stream(data, dropped) < 0 || ReadStr8Stream(data, dropped) < 0))
    return Refuse(FOwner, damaged);
  FFormNameAddress = static_cast<int32_t>(data.Position());
  if (ReadStr8Stream(data, FSelectedForm) < 0 || ReadStr8Stream(data, FSelectedTable) < 0 ||
      ReadStr8Stream(data, FSelectedPrintForm) < 0)
    return Refuse(FOwner, damaged);
  if (version > 4) {
    for (AnsiString* text : {&FDBDescription, &FDBURLAddress, &FDBURLText, &FDBOwner, &FDBCopyright, &FEMail})
      if (ReadStr8Stream(data, *text) < 0) return Refuse(FOwner, damaged);
    uint8_t flag = 0;
    if (!ReadExact(data, &flag, 1)) return Refuse(FOwner, damaged);
    FProtectRemoteOpen = flag != 0;
  }
  uint8_t reserved = 0;
  if (version > 6 && !ReadExact(data, &reserved, 1)) return Refuse(FOwner, damaged);
  if (data.Position() != data.Size()) return Refuse(FOwner, damaged);
  return true;
}

bool TDBManager::RelinkListFields() {
  bool changed = false;
  for (int32_t i = 0; FAllList != nullptr && i < FDBContent->Count(); ++i) {
    TSingleBase* field = FDBContent->GetItem(i);
    if (field == nullptr || (field->FieldType != 4 && field->FieldType != 7)) continue;
    for (int32_t column = 1; column <= std::max<int32_t>(1, field->ArraySize); ++column) {
      AnsiString& listName = field->ListName[static_cast<size_t>(column)];
      if (listName.empty()) continue;
      // A list named in the file is looked up in the database folder only.
      const AnsiString name = FDir + ExtractFileName(listName);
      if (FAllList->GetListFromName(name) != nullptr || FAllList->RescanDirectory(FDir, name) != nullptr)
        continue;
      AnsiString picked = field->FieldName;  // the dialog names the field; a pick names the list
      if (!FAllList->ListNotFound(FOwner, picked, field->FieldType)) return false;
      listName = picked;
      field->FIsModified = true;
      changed = true;
    }
  }
  if (changed) SaveDBFile("", FCurrentDataVersion);
  return true;
}

void TDBManager::LoadSubTables(const AnsiString& Path, int32_t DataVersion) {
  int32_t highestID = 0;
  for (int32_t t = 1; t < MaxTables; ++t) {
    const AnsiString name = TableFileName(Path, t, "dbp");
    TMemoryStream data;
    if (!FileExists(name)) continue;
    // A sub-table definition that does not read whole leaves its table out; the open then goes on
    // read-only, since its records would slide against the main table's.
    if (!ReadWholeFile(name, data)) {
      FDamagedFiles.emplace_back(name, "cannot be read");
      continue;
    }
    if (data.Size() == 0) {
      FDamagedFiles.emplace_back(name, "is empty");
      continue;
    }
    TFullDBContent fields;
    fields.Clear();
    bool whole;
    try {
      whole = fields.LoadFromStream(data, DataVersion) >= 0 && data.Position() == data.Size();
    } catch (const Exception&) {
      whole = false;
    }
    if (!whole) {
      FDamagedFiles.emplace_back(name, "is damaged");
      continue;
    }
    if (!FFileList[t]) FFileList[t] = std::make_unique<TAddressLists>();
    for (int32_t k = 0; k < fields.Count(); ++k) {
      TSingleBase* field = fields.GetItem(k);
      field->FTableIndex = t;
      highestID = std::max(highestID, field->ThisID);
      FDBContent->Add(field);
    }
  }
  // A sub-table field that shares its ID with an earlier field gets the next ID above the highest
  // sub-table one that no field uses, in memory: an old file and a changed bit look alike, so the
  // open writes nothing; the next save of the definition stores the new IDs, and until then every
  // open gives the same ones.
  const auto used = [this](int32_t ID) {
    for (int32_t i = 0; i < FDBContent->Count(); ++i)
      if (FDBContent->GetItem(i)->ThisID == ID) return true;
    return false;
  };
  for (int32_t k = 0; k < FDBContent->Count(); ++k) {
    TSingleBase* later = FDBContent->GetItem(k);
    if (later->FTableIndex < 1) continue;
    for (int32_t i = 0; i < k; ++i)
      if (FDBContent->GetItem(i)->ThisID == later->ThisID) {
        do ++highestID;
        while (used(highestID));
        later->ThisID = highestID;
        break;
      }
  }
}

bool TDBManager::SaveTableDefinition(const AnsiString& FileName, int32_t TableIndex, int32_t ProgramVersion) {
  try {
    AtomicReplace(FileName, [&](TStream& S) {
      if (FDBContent->SaveToStream(S, TableIndex, ProgramVersion) < 0)
        throw EWriteError("Stream write error");
    });
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TDBManager::DefinitionBytes(TMemoryStream& Data, int32_t ProgramVersion, TDateTime EditDate,
                                 int32_t& NamesAt) const {
  const int32_t version = DefinitionVersion;
  // The two strings that bit 2 announces are never written, so the bit is not either.
  const uint16_t type = static_cast<uint16_t>(FDBType & ~2u);
  bool ok = Data.Write(&DefinitionMagic, 4) == 4 && Data.Write(&FCreateDate, 8) == 8 &&
            Data.Write(&EditDate, 8) == 8 && Data.Write(&version, 4) == 4 && Data.Write(&type, 2) == 2;
  for (const TPasswordStore* p : {&PasswordOpen, &PasswordEdit, &PasswordImport})
    ok = ok && Data.Write(p->data(), 21) == 21;
  ok = ok && FDBFormContent->SaveToStream(Data, ProgramVersion) >= 0 &&
       FDBTableContent->SaveToStream(Data, ProgramVersion) >= 0 &&
       FDBPrintFormContent->SaveToStream(Data, ProgramVersion) >= 0 &&
       FDBContent->SaveToStream(Data, 0, ProgramVersion) >= 0;
  NamesAt = static_cast<int32_t>(Data.Position());
  for (const AnsiString* text : {&FSelectedForm, &FSelectedTable, &FSelectedPrintForm, &FDBDescription,
                                 &FDBURLAddress, &FDBURLText, &FDBOwner, &FDBCopyright, &FEMail})
    ok = ok && WriteStr8Stream(Data, text->substr(0, Str8MaxLength)) > 0;
  const uint8_t tail[2] = {static_cast<uint8_t>(FProtectRemoteOpen ? 1 : 0), 0};
  return ok && Data.Write(tail, 2) == 2;
}

void TDBManager::DefinitionWritten(const AnsiString& Target, int32_t ProgramVersion, TDateTime EditDate,
                                   int32_t NamesAt) {
  FEditDate = EditDate;
  FCurrentDataVersion = DefinitionVersion;
  FFormNameAddress = NamesAt;
  FIsFormSelectionChanged = false;
  const AnsiString path = ChangeFileExt(Target, "");
  for (int32_t t = 1; t < MaxTables; ++t) {
    if (TableHasFields(t) && SaveTableDefinition(TableFileName(path, t, "dbp"), t, ProgramVersion) &&
        !FFileList[t])
      FFileList[t] = std::make_unique<TAddressLists>();
  }
}

bool TDBManager::SaveDBFile(const AnsiString& FileName, int32_t ProgramVersion) {
  const AnsiString own = BaseName() + "." + DefinitionFileExtension;
  const AnsiString target = FileName.empty() ? own : FileName;
  const bool isOwn = SameFileName(target, own);
  if (isOwn && FIsReadOnly) return true;
  if (isOwn) MakeBackupFile(target);
  // The new definition is made in memory and put in place whole: a failed write leaves the old one.
  TMemoryStream data;
  const TDateTime editDate = Now();
  int32_t namesAt = 0;
  if (!DefinitionBytes(data, ProgramVersion, editDate, namesAt))
    return Refuse(FOwner, Format(GetResString(sCannotWrite), target));
  try {
    TAtomicFile file(target);
    try {
      data.SetPosition(0);
      file.Stream().CopyFrom(data, data.Size());
      file.Commit();
    } catch (const Exception&) {
      return Refuse(FOwner, Format(GetResString(sCannotWrite), target));
    }
  } catch (const EFCreateError&) {
    return Refuse(FOwner, Format(GetResString(sCannotCreate), target));
  }
  DefinitionWritten(target, ProgramVersion, editDate, namesAt);
  return true;
}

void TDBManager::SetNewEditDate() {
  FEditDate = Now();
  if (!FIsUpdateEnabled || FIsReadOnly) return;
  const int fd = FileOpen(BaseName() + "." + DefinitionFileExtension, fmOpenReadWrite);
  if (fd < 0) return;
  if (FileSeek(fd, 12, 0) == 12) FileWrite(fd, &FEditDate, 8);
  FileClose(fd);
}

bool MakeBackupFile(const AnsiString& FileName) {
  const AnsiString backup = BackupFileName(FileName);
  // The original stays where it is: the backup is a copy, so that a failed rewrite cannot take both.
  return CopyFileBlocks(FileName, backup);
}

bool RestoreBackupFile(const AnsiString& FileName) {
  const AnsiString backup = BackupFileName(FileName);
  if (!FileExists(backup)) return false;
  // The backup replaces the file in one step; the file is never deleted first.
  for (int attempt = 1;; ++attempt) {
    if (RenameFileOver(backup, FileName)) return true;
    if (attempt == 10) return false;
    Sleep(100);
  }
}
