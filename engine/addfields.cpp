// Fields added to a database by name and type, optionally with a value for every record: the data
// files are rewritten with the new definition in one change; the address lists then come from the
// rewrite, the key store and index from the rewritten files.
#include <algorithm>

#include "core/story.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/fieldrewrite.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"

bool TDBManager::AddFields(const TStringList& FieldList, std::unique_ptr<TObject> AData) {
  for (int32_t i = 0; i < FieldList.Count(); ++i) {
    const intptr_t type = ObjToInt(FieldList.Objects(i));
    if (type < 1 || type > 24) return false;
    for (int32_t f = 0; f < FDBContent->Count(); ++f)
      if (const TSingleBase* field = FDBContent->GetItem(f);
          field != nullptr && AnsiCompareText(field->FieldName, FieldList.Strings(i)) == 0)
        return false;
  }
  auto fields = std::make_unique<TFullDBContent>();
  fields->Assign(*FDBContent);
  int32_t highest = 0;
  for (int32_t f = 0; f < fields->Count(); ++f)
    if (const TSingleBase* field = fields->GetItem(f)) highest = std::max(highest, field->ThisID);
  for (int32_t i = 0; i < FieldList.Count(); ++i) {
    TSingleBase field;
    field.ZeroData();
    field.FieldName = FieldList.Strings(i);
    field.FieldType = static_cast<int32_t>(ObjToInt(FieldList.Objects(i)));
    field.ThisID = ++highest;
    field.TypeFlag = 0;
    fields->Add(&field);
  }
  if (AData && FieldList.Count() == 1) fields->GetItem(fields->Count() - 1)->FO = std::move(AData);

  // The new definition goes in place together with the rewritten data files.
  TMemoryStream definition;
  const TDateTime editDate = Now();
  int32_t namesAt = 0;
  std::swap(FDBContent, fields);
  const bool made = DefinitionBytes(definition, FCurrentDataVersion, editDate, namesAt);
  std::swap(FDBContent, fields);
  if (!made) return false;
  bool definitionWritten = false;
  TRewrittenAddresses addresses;
  if (!Restructure(*FDBContent, *fields, false, true, true, &definition, definitionWritten, &addresses))
    return false;

  FOneEntry.reset();
  FDBContent = std::move(fields);
  FOneEntry = std::make_unique<TFullEntryContent>(FDBContent.get(), FAllList, 0, 0);
  const AnsiString own = BaseName() + "." + DefinitionFileExtension;
  bool result = true;
  if (definitionWritten)
    DefinitionWritten(own, FCurrentDataVersion, editDate, namesAt);
  else
    result = SaveDBFile("", FCurrentDataVersion);
  if (result) StoryAdd(FOwner, GetResString(sFieldsChanged));
  // Leftovers of the rewrite and the caches of the old layout go; the lists come from the rewrite
  // (or a scan of the new files), the key store and the index from the new files.
  const int32_t files = FFileList[0] ? FFileList[0]->Count() : 0;
  for (int32_t t = 0; t < MaxTables; ++t) {
    for (int32_t n = 0; n < files; ++n) DeleteFile(BackupFileName(DataFileName(t, n)));
    DeleteFile(TableFileName(BaseName(), t, "adb"));
    DeleteFile(TableFileName(BaseName(), t, "idx"));
  }
  if (!UseRewrittenAddresses(addresses)) ReloadAddressLists();
  return result;
}

void TDBManager::ReloadAddressLists() {
  for (auto& lists : FFileList)
    if (lists) lists = std::make_unique<TAddressLists>();
  // The scan adds every record's text key to the store: it starts empty, as at an open.
  if (FIDStringStore) FIDStringStore->Clear();
  if (FIM) FIM->EmptyIndexFields(FDBContent.get());
  ScanDataFiles(1000000);  // every file, now
  ReindexRecords();
  if (FIM) FIM->SynchronizeAppended();
}
