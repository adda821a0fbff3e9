// File > Import to a new DB: a new database named after an SD or RD file or a workbook, beside it, filled from
// it in one step. An old database of that name is overwritten only after the user agreed, and
// then only its own files go.
#include "core/programoptions.h"
#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/ghint.h"
#include "engine/dbmanager.h"
#include "platform/gui/dialogs.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "shell/ui/mainform.h"
#include "shell/ui/openimport.h"
#include "transfer/ui/importcommands.h"
#include "transfer/ui/tableimport.h"

namespace {

constexpr int32_t ProductName = 4500;
constexpr int32_t SDFileText = 5544;   // "SD file"
constexpr int32_t RDFileText = 5545;   // "RD file"
constexpr int32_t CommandLog = 25004;  // "- command executed"

AnsiString FileTypeFilter(int32_t Description, const AnsiString& Extension) {
  return GetResString(Description) + " (*." + Extension + ")|*." + Extension;
}

// The definition file, the address cache and the data files of the database Definition, each by
// its own name.
void DeleteDatabaseFiles(const AnsiString& Definition) {
  DeleteFile(Definition);
  const AnsiString base = ChangeFileExt(Definition, "");
  DeleteFile(base + ".adb");
  DeleteDataFiles(base);
}

// The new name the user gives for the database; empty after Cancel.
AnsiString AskDatabaseName(TComponent* Owner, TOpenOptions Options, const AnsiString& Title) {
  TSaveDialog dialog(Owner);
  dialog.SetFilter(FileTypeFilter(ProductName, ProgramOptions().DBExtension));
  dialog.SetOptions(Options);
  dialog.SetTitle(Title);
  return dialog.Execute() ? dialog.FileName() : AnsiString();
}

}  // namespace

void TMainZarnForm::ImporttoanewDB1Click(TObject* Sender) {
  const TProgramOptions& options = ProgramOptions();
  TOpenDialog dialog(this);
  dialog.SetFilter(FileTypeFilter(SDFileText, options.SDFExtension) + "|" +
                   FileTypeFilter(RDFileText, options.RDFExtension) + "|" + ExcelFileFilter());
  dialog.SetOptions(ofHideReadOnly | ofFileMustExist);
  dialog.SetTitle("Open");
  AnsiString& folder = ProgramOptions().CurrentDatabaseFolder;
  if (folder.empty())
    folder = DirectoryExists(ProgramFolder() + "DBDEMO") ? ProgramFolder() + "DBDEMO" : ProgramFolder();
  dialog.SetInitialDir(folder);
  dialog.OnSelectionChange = [this](TObject* Dialog) { OpenDialogSelectionChange(Dialog); };
  StoryAdd(Sender, GetResString(CommandLog));
  const bool chosen = dialog.Execute();
  dialog.OnSelectionChange = nullptr;
  MenuHint.reset();
  if (!chosen) return;
  const AnsiString source = dialog.FileName();

  AnsiString target = ChangeFileExt(source, "." + options.DBExtension);
  while (BringDatabaseToTop(target)) {
    if (MessageDlg("A database which name coincides with the name of the file to import is open. Would you "
                   "like to save your new database with another name?",
                   mtError, mbYesNo) != mrYes)
      return;
    target = AskDatabaseName(this, ofOverwritePrompt | ofPathMustExist, "New database");
    if (target.empty()) return;
  }
  if (FileExists(target)) {
    if (MessageDlg(Format("The database %s already exists. Overwrite?", target), mtWarning, mbYesNo) ==
        mrYes) {
      DeleteDatabaseFiles(target);
      target = ChangeFileExt(target, "." + options.DBExtension);
    } else {
      target = AskDatabaseName(this, ofPathMustExist, "Please input a name for the database to create");
      if (target.empty()) return;
    }
  }

  TMDIChild* child = CreateMDIChild(target, "", true, false, nullptr);
  if (!child) return;
  TAppendDuplicatesScope appendAll;
  if (dialog.FilterIndex() == 2)
    ImportRDF(*child, source);
  else if (dialog.FilterIndex() == 3)
    ImportExcel(*child, source, true);
  else
    ImportSDF(*child, source, true);
}
