/*
 * Runs a save dialog and hands the chosen name to the shared printer object, which also supplies
 * the folder and name suggested next time.
 */
#include "printing/ui/printfile.h"

#include "platform/graphics/printer.h"
#include "platform/gui/dialogs.h"
#include "platform/rtl/files.h"

bool ChoosePrintFile(TComponent* Owner) {
  TPrinter* printer = Printer();
  if (!printer->AskFileName()) return true;
  TSaveDialog dialog(Owner);
  dialog.SetTitle("Print to file");
  dialog.SetFilter("PDF files (*.pdf)|*.pdf");
  dialog.SetDefaultExt("pdf");
  dialog.SetOptions(dialog.Options() | ofOverwritePrompt);
  const AnsiString last = printer->FileName();
  if (!last.empty()) {
    dialog.SetInitialDir(ExtractFilePath(last));
    dialog.SetFileName(ExtractFileName(last));
  }
  // Cancelling leaves the printer's earlier file name in place.
  if (!dialog.Execute()) return false;
  printer->SetFileName(dialog.FileName());
  return true;
}
