/*
 * Puts an ordered list and its values on show in a window, and keeps two windows marked busy while
 * a comparison runs.
 */
#include "transfer/ui/sortedwindow.h"

#include "core/int32list.h"
#include "core/virtarray.h"
#include "docwindow/ui/mainwindowdisabled.h"
#include "docwindow/ui/mdichild.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"

void ShowOrderedList(TMDIChild& Child, const TInt32List& List, std::unique_ptr<TFloatListar> Values) {
  Child.SetList(List);
  Child.TakeRFactors(std::move(Values));
  Child.InsertRFactorColumn();
  // With a single record the loop visits record 1 twice, and with an empty list none.
  TZOVNavigator& navigator = *Child.DBNavigator();
  // Through record 2 and back, so that the form shows the new first record whatever it showed.
  for (const int32_t record : {1, 2, 1})
    if (record <= navigator.RecordCount()) navigator.Clickulator(record);
}

TDatasetOperation::TDatasetOperation(TMDIChild& Target, TMDIChild& Source)
    : FTarget(Target), FSource(Source) {
  FTarget.SetGlobalClose(2);
  FSource.SetGlobalClose(2);
  SetMainWindowEnabled(false);
}

// Sets fixed end values, not the earlier ones, so operations on one window must not be nested.
TDatasetOperation::~TDatasetOperation() {
  FTarget.SetGlobalClose(0);
  FSource.SetGlobalClose(0);
  SetMainWindowEnabled(true);
  if (Screen) Screen->SetCursor(crDefault);
}
