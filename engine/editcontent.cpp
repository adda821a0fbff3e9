// The field-definition dialog on a database's field list: the data files are rewritten in the new
// layout and put in place together with the new definition file, so that the database on disk is
// always in one layout with its own definition.
#include <array>
#include <memory>
#include <utility>

#include "core/story.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/dbreference.h"

namespace {

// The database whose fields are being defined, for the dialog's database-reference editor.
class TEditedDatabase {
 public:
  explicit TEditedDatabase(const AnsiString& FileName) { EditedDatabaseFileName = FileName; }
  ~TEditedDatabase() { EditedDatabaseFileName.clear(); }
  TEditedDatabase(const TEditedDatabase&) = delete;
  TEditedDatabase& operator=(const TEditedDatabase&) = delete;
};

}  // namespace

bool TDBManager::EditContent() {
  if (FIsReadOnly) return false;
  std::array<bool, MaxTables> hadFiles{};
  for (int32_t t = 0; t < MaxTables; ++t) hadFiles[static_cast<size_t>(t)] = FFileList[t] != nullptr;
  const TEditedDatabase edited(FullName());

  // The lists of the new layout: the new fields, and the forms, tables and print forms without the
  // fields that went. They replace the engine's lists once the new definition is on disk.
  auto fields = std::make_unique<TFullDBContent>();
  auto forms = std::make_unique<TFullFormContent>();
  auto tables = std::make_unique<TFullTableContent>();
  std::unique_ptr<TPrintFormStore> printForms;
  bool prepared = false;
  const auto prepare = [&](const TFullDBContent& NewFields) {
    // The definition lists the fields without the slots of those that went.
    fields->Clear();
    for (int32_t i = 0; i < NewFields.Count(); ++i)
      if (const TSingleBase* field = NewFields.GetItem(i)) fields->Add(field);
    forms->Assign(*FDBFormContent);
    for (int32_t i = 0; i < forms->Count(); ++i)
      if (TFormDescription* form = forms->GetItem(i)) form->RemoveUndefined(fields.get());
    tables->Assign(*FDBTableContent);
    for (int32_t i = 0; i < tables->Count(); ++i)
      if (TTableDescription* table = tables->GetItem(i)) table->RemoveUndefined(fields.get());
    printForms = FDBPrintFormContent ? CreatePrintFormStore() : nullptr;
    if (printForms) {
      for (int32_t i = 0; i < FDBPrintFormContent->Count(); ++i) printForms->AddCopy(*FDBPrintFormContent, i);
      printForms->RemoveUndefined(*fields);
    }
    prepared = true;
  };
  const auto swapLists = [&] {
    std::swap(FDBContent, fields);
    std::swap(FDBFormContent, forms);
    std::swap(FDBTableContent, tables);
    if (printForms) std::swap(FDBPrintFormContent, printForms);
  };

  TMemoryStream definition;
  TDateTime editDate = 0;
  int32_t namesAt = 0;
  bool placed = false;
  const TEditAction rewrite = [&](TFullDBContent* OldList, TFullDBContent* NewList, bool IsOldConvert,
                                  bool IsNewAdded, bool isIndex) {
    if (OldList == nullptr || NewList == nullptr) return false;
    prepare(*NewList);
    definition.Clear();
    editDate = Now();
    swapLists();
    const bool made = DefinitionBytes(definition, FCurrentDataVersion, editDate, namesAt);
    swapLists();
    return made && Restructure(*OldList, *NewList, IsOldConvert, IsNewAdded, isIndex, &definition, placed);
  };
  TFullDBContent working;
  working.Assign(*FDBContent);
  const bool confirmed = working.EditContent(FOwner, FAllList, rewrite, NTotalPhysical());
  if (!confirmed && !placed) {
    // A rewrite that was refused may have left the index describing the new fields.
    if (prepared && FIM) ReloadAddressLists();
    return false;
  }
  prepare(working);

  FOneEntry.reset();
  swapLists();
  FOneEntry = std::make_unique<TFullEntryContent>(FDBContent.get(), FAllList, 0, 0);
  if (placed) {
    DefinitionWritten(BaseName() + "." + DefinitionFileExtension, FCurrentDataVersion, editDate, namesAt);
  } else {
    // No data file was rewritten. A medium that stays unwritable would hold the user here for ever:
    // Cancel keeps the old fields, forms and tables whole.
    while (!SaveDBFile("", FCurrentDataVersion)) {
      if (MessageDlg(GetResString(sGiveDiskSpace), mtError, mbOKCancel, 0) != mrOk) {
        FOneEntry.reset();
        swapLists();
        FOneEntry = std::make_unique<TFullEntryContent>(FDBContent.get(), FAllList, 0, 0);
        ReloadAddressLists();
        return false;
      }
    }
  }
  StoryAdd(FOwner, GetResString(sFieldsChanged));

  // Leftovers of earlier rewrites, the caches of the old layout, and the files of sub-tables that
  // lost their last field go; the lists and the index are read anew from the new files.
  const int32_t files = FFileList[0] ? FFileList[0]->Count() : 0;
  for (int32_t t = 0; t < MaxTables; ++t) {
    for (int32_t n = 0; n < files; ++n) DeleteFile(BackupFileName(DataFileName(t, n)));
    DeleteFile(TableFileName(BaseName(), t, "adb"));
    DeleteFile(TableFileName(BaseName(), t, "idx"));
  }
  for (int32_t t = 1; t < MaxTables; ++t) {
    if (!hadFiles[static_cast<size_t>(t)] || TableHasFields(t)) continue;
    DeleteFile(TableFileName(BaseName(), t, "dbp"));
    for (int32_t n = 0; n < files; ++n) DeleteFile(DataFileName(t, n));
    FFileList[t].reset();
  }
  ReloadAddressLists();
  return true;
}
