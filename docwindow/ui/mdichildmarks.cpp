// The document window's marks: clicks in the grid's mark column (with Shift for ranges), the set
// buttons that mark all, invert, clear, keep only the marked records or delete them from disk, and
// the bookmark file that keeps the marks and the grid's row heights between two openings.
#include <algorithm>
#include <vector>

#include "core/int32list.h"
#include "core/story.h"
#include "core/ui/sgsel.h"
#include "docwindow/bookmarkfile.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/navmarks.h"
#include "forms/ui/navigator.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/keys.h"
#include "platform/gui/scrollbar.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

namespace {

// The height of a horizontal scroll bar.
constexpr int32_t HorizontalScrollBarHeight = 16;

constexpr const char* StrNoSelectedRecord = "No selected record was found";

}  // namespace

void TMDIChild::SetMarkHooks() {
  GridData->SetMultiSelect(true);
  GridData->OnSelectionNotify = [this](int32_t DataRow) { MarkCellClicked(DataRow); };
  SpeedSelectAll->OnClick = [this](TObject* Sender) { SpeedSelectAllClick(Sender); };
  SpeedInverse->OnClick = [this](TObject* Sender) { SpeedInverseClick(Sender); };
  SpeedDeselectAll->OnClick = [this](TObject* Sender) { SpeedDeselectAllClick(Sender); };
  SpeedMakeSet->OnClick = [this](TObject* Sender) { SpeedMakeSetClick(Sender); };
  SpeedDeleteList->OnClick = [this](TObject* Sender) { SpeedDeleteListClick(Sender); };
}

void TMDIChild::MarkCellClicked(int32_t DataRow) {
  const int32_t record = FTableRowStart + DataRow;
  const auto row = static_cast<uint32_t>(DataRow + 1);
  // The grid toggled the cell already; a row below the list's end has no record to mark.
  if (record < 1 || record > FEnumerator->Count()) {
    GridData->SetSelection(row, false);
    return;
  }
  Navigator->SetBookmark(record, GridData->GetSelection(row));
  if (GetKeyState(VK_SHIFT) < 0 && FBookmarkNo > 0) {
    const bool state = Navigator->GetBookmark(FBookmarkNo);
    for (int32_t r = std::min(FBookmarkNo, record); r <= std::max(FBookmarkNo, record); ++r)
      Navigator->SetBookmark(r, state);
    ShowRowNumbersAndMarks();
  }
  FBookmarkNo = record;
}

void TMDIChild::SpeedSelectAllClick(TObject* Sender) {
  Navigator->SetAllBookmarks(true);
  ShowRowNumbersAndMarks();
  StoryAdd(Sender,
           Format("all set was selected, total number of selected entries: %d.", Navigator->BookmarkCount()));
}

void TMDIChild::SpeedInverseClick(TObject* Sender) {
  Navigator->InvertBookmarks();
  ShowRowNumbersAndMarks();
  StoryAdd(Sender, Format("current selection was inverse, total number of selected entries: %d.",
                          Navigator->BookmarkCount()));
}

void TMDIChild::SpeedDeselectAllClick(TObject* Sender) {
  if (Navigator->BookmarkCount() == 0) return;
  if (FDisplayMessage && MessageDlg("Really clear bookmarks?", mtConfirmation, {mbYes, mbNo}) == mrNo) return;
  Navigator->SetAllBookmarks(false);
  ShowRowNumbersAndMarks();
  StoryAdd(Sender, "all current selection was cleared.");
}

void TMDIChild::ShowNewListCount(int32_t Count) {
  Navigator->SetRecordCount(Count);
  ScrollBase->SetMax(std::max(Count, 1));
  ScrollBase->SetVisible(Count >= 2);
}

void TMDIChild::SpeedMakeSetClick(TObject* Sender) {
  if (!SaveModifications()) return;
  ClearRFactorColumn();
  const int32_t count = FEnumerator->CreateNewSet(&Navigator->Marks());
  if (count > 0) {
    ShowNewListCount(count);
    ReReadSet();
    // Rows below the shorter list lose their numbers.
    ShowRowNumbersAndMarks();
    StoryAdd(Sender, Format("current selection was used for new set generation, total number of entries in "
                            "new set: %d.",
                            count));
  } else {
    if (FDisplayMessage) MessageDlg(StrNoSelectedRecord, mtInformation, {mbOK});
    StoryAdd(Sender, StrNoSelectedRecord);
  }
  if (UpdateRequest) UpdateRequest(this);
}

void TMDIChild::SpeedDeleteListClick(TObject* Sender) {
  const int32_t marked = Navigator->BookmarkCount();
  if (FEnumerator->Count() == 0 || marked == 0) return;
  if (!DBManager->FIsUpdateEnabled) {
    if (FDisplayMessage) MessageDlg(StrUpdateForbidden, mtInformation, {mbOK});
    StoryAdd(Sender, StrUpdateForbidden);
    return;
  }
  if (FDisplayMessage &&
      MessageDlg(Format("%d selected records will be removed irrecoverably! Proceed?", marked), mtWarning,
                 {mbYes, mbNo}) != mrYes)
    return;
  // Only Yes goes on: a question closed unanswered deletes nothing. The second one is asked even
  // without messages: nothing else stands between a script and the loss of the records.
  if (marked > 1 && MessageDlg(Format("You have selected %d records to remove from the disk! Please, confirm "
                                      "the operation.",
                                      marked),
                               mtWarning, {mbYes, mbNo}) != mrYes)
    return;
  ClearRFactorColumn();
  TInt32List physical;
  for (int32_t k = 1; k <= FEnumerator->Count(); ++k)
    if (Navigator->GetBookmark(k)) physical.Add(FEnumerator->LogicalToPhysical(k));
  const int32_t deleted = physical.Count();
  if (DBManager->DeleteEntries(physical)) {
    // A pending edit belongs to the record shown before the deletion; once the later records
    // close up, saving it would write it over another record.
    WriteModified(false);
    FEnumerator->DeleteEntries(physical);
    ShowNewListCount(FEnumerator->Count());
    FTableRowStart = 10000000;  // every row is read again
    RecordChanged(Navigator->CurrentRecord());
    DBManager->SetNewEditDate();
    StoryAdd(Sender, Format("%d entries were deleted physically", deleted));
  }
  if (UpdateRequest) UpdateRequest(this);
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
  WriteBookmarkFile(BookmarkFileName(DBManager->BaseName()),
                    *PhysicalOrderMarks(Navigator->Marks(), *FEnumerator, DBManager->NTotalPhysical()),
                    heights);
}
