// Creating a database on disk, or opening one step by step: the definition, the open password, the
// write test, the fields' plug-ins and equations, and the scan of the data files. Whatever ends an
// open early leaves the files of the database as they were.
#include <memory>
#include <optional>
#include <vector>

#include "core/filehelpers.h"
#include "core/story.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "engine/grantedrights.h"
#include "engine/keystore.h"
#include "engine/opendatabases.h"
#include "engine/recovery.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/calcdata.h"
#include "schema/dbreference.h"
#include "schema/fielddef.h"
#include "schema/plugintypes.h"

namespace {

// The definition file of the database at Base (its path without extension).
AnsiString DefinitionFile(const AnsiString& Base) {
  return Base + "." + DefinitionFileExtension;
}

// The main window stays disabled while a progress window of the open is shown; both are undone
// however the open ends.
class TDisabledMainWindow {
 public:
  TDisabledMainWindow() { EnableEngineMainWindow(false); }
  ~TDisabledMainWindow() { EnableEngineMainWindow(true); }
  TDisabledMainWindow(const TDisabledMainWindow&) = delete;
  TDisabledMainWindow& operator=(const TDisabledMainWindow&) = delete;
};

// The databases whose address cache was built in one pass in this run. A cache rejected again at
// the repeated open is not built a second time: the open scans, and its damaged-record handling
// leads to the repair.
std::vector<AnsiString>& BuiltInRun() {
  static std::vector<AnsiString> built;
  return built;
}

// The field list of a new database; nil when the user cancelled the field dialog.
std::unique_ptr<TFullDBContent> NewFieldList(TObject* AOwner, TListMaintain* CommonList,
                                             const AnsiString& Base, bool AskFields, const TList* Fields) {
  auto content = std::make_unique<TFullDBContent>();
  if (Fields != nullptr && Fields->Count() > 0) {
    for (int32_t i = 0; i < Fields->Count(); ++i)
      content->Add(static_cast<const TSingleBase*>(Fields->Items(i)));
  } else if (AskFields) {
    // The dialog's database references are stored relative to the new database.
    struct TEditedName {
      explicit TEditedName(const AnsiString& Name) { EditedDatabaseFileName = Name; }
      ~TEditedName() { EditedDatabaseFileName.clear(); }
    } edited(DefinitionFile(Base));
    if (!content->EditContent(AOwner, CommonList, TEditAction{}, 0)) return nullptr;
  }
  return content;
}

}  // namespace

void DeleteDataFiles(const AnsiString& Base) {
  for (int32_t i = 0; i <= MaxDataFileCount; ++i) {
    const AnsiString ext = DataFileExtension(i);
    for (int32_t t = 1; t < MaxTables; ++t) {
      const AnsiString name = TableFileName(Base, t, ext);
      if (FileExists(name)) DeleteFile(name);
    }
    if (!DeleteFile(TableFileName(Base, 0, ext)) && i > 100) break;
  }
  for (int32_t t = 1; t < MaxTables; ++t) {
    const AnsiString name = TableFileName(Base, t, "dbp");
    if (FileExists(name)) DeleteFile(name);
  }
  // A change the old database left under way concerns files that are gone.
  if (FileExists(IntentFileName(Base))) DeleteFile(IntentFileName(Base));
}

std::unique_ptr<TDBManager> OpenOrCreateDatabase(TObject* AOwner, TListMaintain* CommonList,
                                                 const AnsiString& FileName, const AnsiString& AIDFieldName,
                                                 bool CreateNew, bool AskFields, const TList* Fields) {
  AnsiString base = FileName;
  if (ExtractFilePath(base).empty()) base = ProgramFolder() + base;
  base = Trim(RemoveFileExt(base));
  if (ExtractFileName(base).empty()) return nullptr;
  std::unique_ptr<TFullDBContent> content;
  std::optional<TReplacingLock> replacing;
  if (CreateNew) {
    if (FileExists(DefinitionFile(base))) {
      if (replacing.emplace(base).InUse()) return nullptr;
      if (MessageDlg(Format(GetResString(sOverwriteDatabase), base), mtWarning, mbYesNo, 0) != mrYes)
        return nullptr;
      if (FileExists(TableFileName(base, 0, DataFileExtension(0))) &&
          MessageDlg(Format(GetResString(sDeleteData), base), mtWarning, mbYesNo, 0) != mrYes)
        return nullptr;
      DeleteDataFiles(base);
    }
    content = NewFieldList(AOwner, CommonList, base, AskFields, Fields);
    if (!content) return nullptr;
  } else if (!FileExists(DefinitionFile(base))) {
    const AnsiString beside = ProgramFolder() + ExtractFileName(base);
    if (FileExists(DefinitionFile(beside))) base = beside;
  }
  return std::make_unique<TDBManager>(AOwner, CommonList, base, std::move(content), AIDFieldName, false,
                                      false);
}

// Delegating to the plain constructor makes the destructor run when a step below raises, so that a
// partly built engine is freed like a whole one.
TDBManager::TDBManager(TObject* AOwner, TListMaintain* CommonList, const AnsiString& FileName,
                       std::unique_ptr<TFullDBContent> Content, const AnsiString& AIDFieldName,
                       bool SyncThread, bool createOnlyContent)
    : TDBManager() {
  FIsLoadState = true;
  FOwner = AOwner;
  FAllList = CommonList;
  FDBContent = std::move(Content);
  const bool isNew = FDBContent != nullptr;
  FDir = ExtractFilePath(FileName);
  FName = Trim(ExtractFileName(FileName));
  if (FName.empty()) throw EBadData(GetResString(sEmptyDatabaseName));
  FDBFormContent = std::make_unique<TFullFormContent>();
  FDBTableContent = std::make_unique<TFullTableContent>();
  FDBPrintFormContent = CreatePrintFormStore();
  if (!FDBContent) FDBContent = std::make_unique<TFullDBContent>();
  FFileList[0] = std::make_unique<TAddressLists>();
  if (!FDBPrintFormContent) throw EBadData(GetResString(sLowMemory));
  if (isNew) {
    CreateNewDatabase();
    TestWritable();
  } else {
    // An interrupted change is finished before the definition is read: a conversion replaces the
    // definition together with the data files.
    if (!createOnlyContent) {
      TestWritable();
      RecoverInterruptedChange(*this);
    } else if (LockForWriting() != TFileLock::TResult::Taken) {
      // The definition's open writes it (a list found again, a conversion) only under the writer's
      // lock.
      FIsReadOnly = true;
    }
    OpenExistingDatabase(AIDFieldName, createOnlyContent);
    if (createOnlyContent) {
      // Batch work that goes on to write takes the lock again for itself; a reader keeps no writer
      // out.
      FIsReadOnly = false;
      FWriterLock.reset();
      return;
    }
    CheckFileSet();
  }
  // Listed until the engine is freed, also when the rest of the open raises.
  NoteDatabaseOpen(*this);
  PrepareFields();
  FIM = std::make_unique<TIndexManager>();
  FIM->EmptyIndexFields(FDBContent.get(), &FIndexFlagsDropped);
  CloseFileNumberGaps();
  FLastReadEntry = 0;
  // With a key field every record is read for its key in any case.
  const bool cached = AIDFieldName.empty() && FIDFieldNumber < 0 && LoadAddressCache();
  if (!cached) {
    if (AIDFieldName.empty() && BuildAddressCacheOnce()) {
      // The open is repeated by the main window, which then finds the new cache.
      RequestReopenDatabase(BaseName());
      throw EInOutError("");
    }
    // Without a key field the main table's files beyond the first ones are scanned in the
    // background.
    ScanDataFiles(AIDFieldName.empty() ? 1 : 1000000);
    if (AIDFieldName.empty() && FileExists(DataFileName(0, FNFileLoaded + 1))) {
      StartLoader(SyncThread);
      return;
    }
  }
  // Every data file is scanned by now: loading ends here.
  FinishLoading();
  if (FRecoverList->MaxIndex() > 0) ReindexRecords();
  FIM->SynchronizeAppended();
  FIsLoadState = false;
}

void TDBManager::CreateNewDatabase() {
  FOneEntry = std::make_unique<TFullEntryContent>(FDBContent.get(), FAllList, 0, 0);
  TTableDescription table;
  table.SetTableName("Default");
  table.AddSingle();
  FDBTableContent->Add(&table);
  TFormDescription form;
  form.CreateDefault();
  FDBFormContent->Add(&form);
  FDBPrintFormContent->AddDefaultForm(GetResString(sDefaultPrintForm));
  FDBPrintFormContent->AddDefaultTable(GetResString(sDefaultPrintTable));
  FCreateDate = Now();
  FCurrentDataVersion = 11;
  const AnsiString name = DefinitionFile(BaseName());
  if (!SaveDBFile(name, 11)) throw EBadData(Format(GetResString(sCannotWrite), name));
}

void TDBManager::OpenExistingDatabase(const AnsiString& AIDFieldName, bool createOnlyContent) {
  if (!LoadDefinitionFile(DefinitionFile(BaseName()))) throw EBadData(GetResString(sCannotOpenDatabase));
  if (!AIDFieldName.empty()) {
    const int32_t index = FDBContent->FindField(AIDFieldName, -1);
    if (index >= 0 && QualifiesAsKeyField(*FDBContent->GetItem(index))) {
      FIDFieldNumber = index;
      CreateKeyStore(*this);
    }
  }
  FOneEntry = std::make_unique<TFullEntryContent>(FDBContent.get(), FAllList, 0, 0);
  AskOpenPassword(createOnlyContent);
  FEditAccess = !HasPassword(TPasswordKind::Edit);
  FExportAccess = !HasPassword(TPasswordKind::Export);
}

// A definition-only open asks as a full open does, so that batch work cannot read or rewrite a
// protected database without its password; a database unlocked earlier in the run is not asked
// again there.
void TDBManager::AskOpenPassword(bool createOnlyContent) {
  if (!HasPassword(TPasswordKind::Open)) return;
  if (createOnlyContent && GrantedInRun(BaseName(), TPasswordKind::Open)) return;
  const AnsiString operation = GetResString(sOperationOpen);
  AnsiString typed;
  const bool answered =
      AskEnginePassword(Format(GetResString(sRestrictedAccess), FName, operation, operation), typed);
  if (!answered || !CheckPassword(TPasswordKind::Open, typed))
    throw EBadData(Format(GetResString(sIncorrectPassword), operation, ""));
  GrantInRun(BaseName(), TPasswordKind::Open);
  if (AutomationOpen()) FIsHidden = true;
}

// A file of a unique name, made exclusively and deleted at once: a fixed name in a shared folder
// could be a link to someone else's file.
void TDBManager::TestWritable() {
  const AnsiString probe = CreateTempFile(FDir, FName + "SD", ".tmp");
  FIsReadOnly = probe.empty();
  if (!probe.empty()) DeleteFile(probe);
  if (!FIsReadOnly) TakeWriterLock();
}

void TDBManager::PrepareFields() {
  for (int32_t i = 0; i < FDBContent->Count(); ++i) {
    TSingleBase* field = FDBContent->GetItem(i);
    if (field == nullptr) continue;
    if (HMODULE library = LoadPluginTypeLibrary(field->FDLLID)) FListLibraries->Add(library);
    if (field->FieldType == ftv::Calculated) {
      field->SimpleEquation = field->Equation;
      CompileFieldReferences(field->SimpleEquation, *FDBContent);
    } else if (field->FieldType == ftv::Function) {
      // Four lines (two column captions, the x range) and the equation; a missing line end leaves
      // the parts after it as they were.
      AnsiString rest = field->Equation;
      AnsiString* parts[] = {&field->ColomnDescription[0], &field->ColomnDescription[1],
                             &field->FXFunctionStart, &field->FXFunctionEnd};
      bool complete = true;
      for (AnsiString* part : parts) {
        const size_t end = rest.find("\r\n");
        if (end == AnsiString::npos) {
          complete = false;
          break;
        }
        *part = rest.substr(0, end);
        rest.erase(0, end + 2);
      }
      if (complete) {
        field->SimpleEquation = rest;
        CompileFieldReferences(field->SimpleEquation, *FDBContent);
      }
    }
  }
}

bool TDBManager::BuildAddressCacheOnce() {
  const auto& build = BuildAddressCacheHook();
  if (!build || FIsReadOnly || FileExists(DataFileName(1, 0))) return false;
  for (const AnsiString& name : BuiltInRun())
    if (SameFileName(name, BaseName())) return false;
  BuiltInRun().push_back(ExpandFileName(BaseName()));
  bool completed;
  {
    const std::unique_ptr<TEngineCountWindow> progress =
        ShowEngineCount(nullptr, GetResString(sIndexingCaption));
    const TDisabledMainWindow disabled;
    completed = build(BaseName(), progress.get());
  }
  if (completed) return true;
  const AnsiString text = Format(GetResString(sIndexingCancelled), FName);
  MessageDlg(text, mtWarning, {mbClose}, 0);
  throw EInOutError(text);
}

// An open with a key field needs every data file's keys, and scans them all now.
void TDBManager::ScanDataFiles(int32_t maxFiles) {
  for (int32_t t = MaxTables - 1; t >= 0; --t) {
    if (!FFileList[t]) continue;
    const int32_t r = LoadFileList(t, maxFiles);
    if (r >= 0) continue;
    const AnsiString text = r == -5   ? GetResString(sTerminatedByUser)
                            : r == -2 ? Format(GetResString(sShareViolation), DataFileName(t, FNFileLoaded))
                                      : GetResString(sLowMemory);
    StoryAdd(FOwner, "entry scanning - " + text);
    throw EBadData(text);
  }
}
