// What the document window offers the transfer commands: the question before a split export, and
// the commands of the transfer services that act on the window.
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/transferservices.h"
#include "engine/enumerator.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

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
