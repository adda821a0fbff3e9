// The document window's moves between records, its caption and its bookmark file.
#include <algorithm>
#include <vector>

#include "core/ui/sgsel.h"
#include "docwindow/bookmarkfile.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/navmarks.h"
#include "forms/ui/navigator.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/scrollbar.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"

namespace {

// The height of a horizontal scroll bar.
constexpr int32_t HorizontalScrollBarHeight = 16;

}  // namespace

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

void TMDIChild::ReadBookmarks() {
  const int32_t count = Navigator->RecordCount();
  const std::optional<TBookmarkData> data = ReadBookmarkFile(BookmarkFileName(DBManager->BaseName()), count);
  if (!data) return;
  TVirtArray marks(MarkWordCount(count), 4);
  std::copy(data->Marks.begin(), data->Marks.end(), marks.Memory());
  Navigator->ReadExternalBookmarks(&marks, count);
  if (Navigator->BookmarkCount() > 0) {
    // The last marked record is shown.
    Navigator->Clickulator(-TZOVNavigator::cdLast);
    if (!Navigator->GetBookmark(Navigator->CurrentRecord()))
      Navigator->Clickulator(-TZOVNavigator::cdPriorMark);
  }
  if (data->RowHeights.empty()) return;
  const int32_t rows = static_cast<int32_t>(data->RowHeights.size());
  GridData->SetRowCount(rows + 1);
  for (int32_t r = 1; r <= rows; ++r)
    GridData->SetRowHeights(
        r, std::max(data->RowHeights[static_cast<size_t>(r - 1)], GridData->DefaultRowHeight()));
  // The rows that fit the window stay; the splitter goes below the last of them.
  int32_t sum = 0;
  for (int32_t i = 0; i < GridData->RowCount(); ++i) {
    sum += GridData->RowHeights(i) + GridData->GridLineWidth() + 1;
    if (GridData->Top() + sum > ClientHeight() - 100 && i > 5) {
      GridData->SetRowCount(i);
      break;
    }
  }
  PanelGrid->SetHeight(GridData->Top() + sum + HorizontalScrollBarHeight + 4);
}

void TMDIChild::SaveBookmarks() {
  if (!DBManager || DBManager->FIsReadOnly || DBManager->FIsLoadState || !DBManager->FFileList[0] ||
      DBManager->FFileList[0]->Count() == 0)
    return;
  std::vector<int32_t> heights;
  for (int32_t r = 1; r < GridData->RowCount(); ++r) heights.push_back(GridData->RowHeights(r));
  WriteBookmarkFile(BookmarkFileName(DBManager->BaseName()), Navigator->Marks(), heights);
}
