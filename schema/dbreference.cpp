/*
 * Turns stored reference paths into full names and back, based on the edited database's folder,
 * and passes the reference dialog on to whichever handler is registered. All path functions depend
 * on the global file name, so it must be set before they are called.
 */
#include "schema/dbreference.h"

#include "core/filehelpers.h"
#include "platform/rtl/files.h"
#include "schema/listservices.h"

AnsiString EditedDatabaseFileName;

AnsiString ReferenceBaseFolder() {
  return EditedDatabaseFileName.empty()
             ? ProgramFolder()
             : IncludeTrailingPathDelimiter(ExtractFilePath(ExpandFileName(EditedDatabaseFileName)));
}

AnsiString ResolveReferencePath(const AnsiString& stored) {
  // With "/data/main" being edited, "refs/a" becomes "/data/refs/a"; a path with a leading slash
  // is returned unchanged.
  if (stored.empty() || stored.front() == '/') return stored;
  return ExpandFileName(ReferenceBaseFolder() + stored);
}

AnsiString MakeReferencePath(const AnsiString& fileName) {
  return MakeRelativePath(EditedDatabaseFileName, fileName);
}

bool ExecuteDBReferenceListDialog(TObject* AOwner, const AnsiString& Caption, TStringList& Items,
                                  int32_t& ItemID, bool& IsModified) {
  const auto& services = ListDialogServices();
  if (!services.ExecuteDBReferenceListDialog) {
    IsModified = false;
    return false;
  }
  return services.ExecuteDBReferenceListDialog(AOwner, Caption, Items, ItemID, IsModified);
}
