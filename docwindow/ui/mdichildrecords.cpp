// The document window's moves between records and its caption.
#include <utility>

#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/scrollbar.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"

bool TMDIChild::RecordChanged(int32_t NewRecord) {
  if (!SaveModifications()) return false;
  Panel3->SetVisible(FEnumerator->Count() > 0);
  UpdateSetButtons();
  SpeedSaveSet->SetEnabled(FEnumerator->Count() < DBManager->NTotalPhysical());
  if (FSelectedForm != nullptr) {
    if (NewRecord > 0) {
      DBManager->ReadEntry(FEnumerator->LogicalToPhysical(NewRecord));
    } else if (DBManager->FOneEntry) {
      for (int32_t i = 0; i < DBManager->FOneEntry->Count(); ++i)
        DBManager->FOneEntry->EntryContent(static_cast<uint32_t>(i))->EntryZero(false, "");
    }
    ShowFormData(FSelectedForm, NewRecord);
    // An edit the user declined to save (update off, no messages) ends with its record.
    WriteModified(false);
  }
  SGetStore = "@@";
  UpdateCaption(NewRecord);
  GridFollowRecord(NewRecord);
  TNotifyEvent change = std::move(ScrollBase->OnChange);
  ScrollBase->OnChange = nullptr;
  ScrollBase->SetPosition(NewRecord);
  ScrollBase->OnChange = std::move(change);
  return true;
}

void TMDIChild::UpdateCaption(int32_t Record) {
  const int32_t count = FEnumerator->Count();
  FTitleCurrentEntry = DBManager->DatabaseName() + " [" + IntToStr(Record) + " out of " + IntToStr(count) +
                       "(" + (count < DBManager->NTotalPhysical() ? "subset" : "all") + ")]";
  SetCaption(FTitleCurrentEntry);
}
