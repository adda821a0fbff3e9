/*
 * Saves pending edits, asks for the fields and starts a thread that writes the window's records to
 * a workbook; a refused save, a database without fields or a dialog left without OK ends the
 * command with nothing started.
 */
#include "transfer/ui/excelexport.h"

#include <memory>

#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "transfer/excelthread.h"
#include "transfer/ui/exportstart.h"
#include "transfer/ui/formselectfield.h"
#include "transfer/ui/listcommands.h"

namespace {

constexpr char sExcelProgressCaption[] = "save database content in Excel format";

}  // namespace

void ExportExcel(TMDIChild& Child, const AnsiString& FN) {
  if (!Child.SaveModifications()) return;
  TDBManager* manager = Child.Manager();
  if (!manager->FDBContent || manager->FDBContent->Count() == 0) return;
  auto fields = std::make_unique<TInt32List>();
  const auto dialog =
      std::make_unique<TFormSelectField>(&Child, manager->FDBContent.get(), true, true, true, false, false,
                                         true, false, fields.get(), false, false, false, false);
  if (dialog->ShowModal() != mrOk) return;
  auto styles = std::make_unique<TInt32List>();
  // Has to follow the dialog, since the styles are worked out from the chosen fields.
  ListRealStyles(Child, *fields, *styles);
  StartExport(Child, Child.FThreadExcel, FN, sExcelProgressCaption, [&](TFormDataMove* progress) {
    // Both lists pass to the thread here; if the progress window fails before this, they are freed
    // on return.
    return new TExcelThread(FN, manager, RecordList(Child), progress, std::move(fields), std::move(styles));
  });
}
