// The reminder of passed dates that the document window shows when it opens.
#include <memory>

#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/ui/textedit.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/stringlist.h"

void TMDIChild::ShowExpiredReminders() {
  if (!DBManager->hasNotifyDates()) return;
  TStringList expired;
  DBManager->getTimerInfo(expired);
  if (expired.Count() == 0) return;
  std::unique_ptr<TFormTextEdit> window(CreateForm<TFormTextEdit>(this));
  window->SetCaption("Reminder-dates are expired");
  window->MemoText->Lines().SetText(expired.Text());
  window->ShowModal();
}
