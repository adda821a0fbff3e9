/*
 * Copies the shown records into one new database or several parts. The number of parts follows
 * from the record count and the limit, and all names are checked before any file is deleted, so a
 * refusal leaves the disk as it was. The definitions are then written here, one after another, and
 * a background thread started last copies the records. Names and thread must work with the same
 * part size, or records would be meant for a part that was not created.
 */
#include "transfer/ui/newbasecommands.h"

#include <vector>

#include "core/programoptions.h"
#include "engine/datafiles.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "transfer/copythread.h"
#include "transfer/partfilename.h"
#include "transfer/ui/exportstart.h"
#include "transfer/ui/transfercodes.h"

namespace {

int32_t OldVersionOf(int32_t FilterIndex) {
  switch (FilterIndex) {
    case tcVersion1Copy:
      return 1;
    case tcVersion2Copy:
      return 2;
    case tcVersion3Copy:
      return 3;
    // 0 stands for the current layout and goes as such to both the definition and the copy thread.
    default:
      return 0;
  }
}

// Whether Part (a path without extension) is the database of an open document window.
bool IsOpenDatabase(const AnsiString& Part) {
  const AnsiString definition = Part + "." + DefinitionFileExtension;
  for (int32_t i = 0; Screen != nullptr && i < Screen->FormCount(); ++i) {
    const auto* child = dynamic_cast<const TMDIChild*>(Screen->Forms(i));
    if (child != nullptr && child->Manager() != nullptr && SameFileName(child->Manager()->FullName(), definition))
      return true;
  }
  return false;
}

bool DatabaseExists(const AnsiString& Part) {
  // Either file is enough, so a database of which only one of the two is left is also found.
  return FileExists(Part + "." + DefinitionFileExtension) || FileExists(Part + "." + DataFileExtension(0));
}

// The files of the database Part by their names: its data files of every table, address caches,
// indexes, sub-table definitions and its definition.
void DeleteDatabaseFiles(const AnsiString& Part) {
  for (int32_t n = 0; n <= MaxDataFileCount; ++n) {
    const AnsiString extension = DataFileExtension(n);
    // The data files are numbered without gaps, so the first number missing for table 0 ends the
    // search.
    if (!FileExists(TableFileName(Part, 0, extension))) break;
    for (int32_t t = 0; t < MaxTables; ++t) DeleteFile(TableFileName(Part, t, extension));
  }
  for (int32_t t = 0; t < MaxTables; ++t)
    for (const char* extension : {"dbp", "adb", "idx"}) DeleteFile(TableFileName(Part, t, extension));
  // The definition goes last: if the deletion breaks off earlier, DatabaseExists still finds the
  // database by it.
  DeleteFile(Part + "." + DefinitionFileExtension);
}

}  // namespace

void ExportToNewBase(TMDIChild& Child, const AnsiString& FN, int32_t FilterIndex, int32_t NRecordsMax) {
  TDBManager* manager = Child.Manager();
  const int32_t count = Child.ENumerator() ? Child.ENumerator()->Count() : 0;
  if (count == 0 || !Child.SaveModifications()) return;
  if (Child.DisplayMessage() && !Child.ConfirmSplitExport(FN + "." + DefinitionFileExtension, NRecordsMax)) return;
  // A limit below 1 or not below the count means a single part with all records.
  const int32_t perPart = NRecordsMax >= 1 && NRecordsMax < count ? NRecordsMax : count;
  // The division rounds up: 2500 records at 1000 each give 2499 / 1000 + 1 = 3 parts, and 2000
  // give 2.
  const int32_t parts = (count - 1) / perPart + 1;
  std::vector<AnsiString> names;
  for (int32_t p = 1; p <= parts; ++p) names.push_back(MakePartBaseName(FN, p, perPart, count));
  AnsiString existing;
  for (const AnsiString& name : names) {
    // An open database is never replaced, not even the window's own.
    if (IsOpenDatabase(name)) {
      MessageDlg(sExportToOpenDatabase, mtError, {mbOK});
      return;
    }
    if (DatabaseExists(name)) existing += (existing.empty() ? "" : ", ") + ExtractFileName(name);
  }
  if (!existing.empty()) {
    if (MessageDlg(Format(sReplaceDatabases, existing), mtConfirmation, mbYesNo) != mrYes) return;
    const TCursor cursor = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    for (const AnsiString& name : names) DeleteDatabaseFiles(name);
    Screen->SetCursor(cursor);
  }
  const int32_t oldVersion = OldVersionOf(FilterIndex);
  try {
    // Every part needs its definition before the thread starts; the first one that fails ends the
    // export without a thread.
    for (const AnsiString& name : names)
      if (!manager->CopyToNewBase(name, Child.ENumerator(), true, oldVersion)) return;
  } catch (const std::exception&) {
    return;
  }
  StartExport<TCopyThread>(
      Child, Child.FThreadCopy, FN, "new database",
      [&](TFormDataMove* progress) { return new TCopyThread(FN, manager, RecordList(Child), progress, perPart); },
      [&](TCopyThread& thread) { thread.SetOldVersion(oldVersion); });
}
