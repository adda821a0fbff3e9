/*
 * Makes an imported definition lasting by writing the database file anew, or tells the user why
 * that cannot be done.
 */
#include "transfer/ui/importeddefinition.h"

#include "core/programoptions.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

void KeepImportedDefinition(TMDIChild& Child, const char* Word, const AnsiString& Name) {
  TDBManager* manager = Child.Manager();
  if (!manager->FIsReadOnly) {
    // The folder and the name are joined without a separator, so FDir has to end with one.
    manager->SaveDBFile(manager->FDir + manager->DatabaseName() + "." + ProgramOptions().DBExtension,
                        manager->FCurrentDataVersion);
  } else if (Child.DisplayMessage()) {
    MessageDlg(Format("Can not save %s %s because of database %s is located at a read-only device", Word,
                      Name, manager->DatabaseName()),
               mtInformation, {mbOK});
  }
}
