/*
 * Turns the import down without looking at the file name; the temporary-database test comes first,
 * so that case raises instead of showing the message.
 */
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "transfer/ui/importcommands.h"

bool ImportJCAMP(TMDIChild& Child, const AnsiString&) {
  if (Child.Manager()->FTemporaryDatabase) throw EInOutError(GetResString(sTemporaryDatabase));
  if (Child.DisplayMessage()) MessageDlg(sJCAMPImportNotAvailable, mtInformation, {mbOK});
  return false;
}
