// What the document window offers the transfer commands: the question before a split export, and
// the commands of the transfer services that act on the window.
#include "docwindow/bookmarkfile.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/mdichildmessages.h"
#include "docwindow/ui/transferservices.h"
#include "core/story.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/rxctrls.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "search/ui/sbuild.h"

bool TMDIChild::ConfirmSplitExport(const AnsiString& FileName, int32_t MaxPerFile) {
  const int32_t count = FEnumerator->Count();
  // A limit below one record a file sets no limit.
  if (MaxPerFile < 1 || count <= MaxPerFile) return true;
  const int32_t files = (count - 1) / MaxPerFile + 1;
  const AnsiString name = ExtractFileName(FileName);
  const AnsiString stem = ChangeFileExt(name, ""), extension = ExtractFileExt(name);
  const AnsiString rest = extension.empty() ? AnsiString() : extension.substr(1);
  const AnsiString text = Format(
      "It was selected to export maximally %d records per file. Instead of file %s it will be generated %d "
      "files with names %s, %s... etc. Continue export?",
      MaxPerFile, name, files, stem + "_1." + rest, stem + "_2." + rest);
  return MessageDlg(text, mtConfirmation, mbYesNo) != mrNo;
}

void TMDIChild::ExtractAllData() {
  if (TDocumentTransferServices* services = DocumentTransferServices()) services->ExtractAllData(*this);
}

void TMDIChild::SortDatabase() {
  if (TDocumentTransferServices* services = DocumentTransferServices()) services->SortDatabase(*this);
}

void TMDIChild::FillWindowListPopup(TObject* Sender) {
  if (TDocumentTransferServices* services = DocumentTransferServices())
    services->FillWindowListPopup(*this, Sender);
}

void TMDIChild::Sort1Click(TObject* Sender) {
  StoryAdd(Sender, "sorting is about to run");
  if (!CanChangeSet(true)) return;
  if ((Navigator->BookmarkCount() > 0 || FEnumerator->IsSorted()) && FDisplayMessage &&
      MessageDlg("All previous bookmarks and sorting data will be removed during this operation. Continue?",
                 mtConfirmation, mbYesNo) == mrNo)
    return;
  if (FormSearch) FormSearch->ChangeUpdateState(this, true);
  if (rxSwitchUpdate->StateOn()) rxSwitchUpdate->SetStateOn(false);
  SortDatabase();
}

void TMDIChild::DeleteDatabase() {
  const AnsiString name = DBManager->DatabaseName();
  if (!DBManager->FIsUpdateEnabled) {
    if (FDisplayMessage) MessageDlg(StrUpdateForbidden, mtInformation, {mbOK});
    StoryAdd(this, StrUpdateForbidden);
    return;
  }
  if (FDisplayMessage &&
      (MessageDlg(Format("Warning! Database %s will be physically deleted from disk. Continue?", name), mtWarning,
                  mbYesNo) != mrYes ||
       MessageDlg(Format("This is last chance to abort database removing. Database %s will be deleted "
                         "irrecoverably. Do delete?",
                         name),
                  mtWarning, mbYesNo) != mrYes))
    return;
  const AnsiString definition = DBManager->FullName();
  DBManager->DeleteDatabase();
  // The engine refuses without the edit right or on a read-only medium: the window then stays.
  if (FileExists(definition)) return;
  // The window's own file of the database goes too, and closing writes nothing of it again.
  DeleteFile(BookmarkFileName(DBManager->BaseName()));
  DBManager->FIsReadOnly = true;
  StoryAdd(this, "database was deleted from hard disk");
  FGlobalClose = 1;
  PostMessage(Handle(), WM_CLOSE);
}
