/*
 * Carries one record between databases as a block of bytes on the clipboard. Copying reads the
 * current record into the manager's FOneEntry and writes the block from there; pasting goes the
 * other way, filling FOneEntry from the block and appending it. Both save the shown edit first,
 * since FOneEntry is shared working space. The format number must be registered before either is
 * used.
 */
#include "transfer/ui/recordclipboard.h"

#include <algorithm>
#include <string>

#include "core/int32list.h"
#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/keys.h"
#include "platform/gui/scrollbar.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "schema/dbcontent.h"
#include "transfer/recordblock.h"
#include "transfer/ui/listappend.h"

namespace {

// 0 means not registered, and PasteFromClipboard then does nothing.
uint32_t RecordFormat = 0;

constexpr char UpdateForbidden[] = "Update is forbidden! Please, turn update mode to ON to save changes.";

// The clipboard stays open for the whole transfer and is closed however it ends.
struct TClipboardOpen {
  TClipboardOpen() { Clipboard()->Open(); }
  ~TClipboardOpen() { Clipboard()->Close(); }
  TClipboardOpen(const TClipboardOpen&) = delete;
  TClipboardOpen& operator=(const TClipboardOpen&) = delete;
};

// Steps of the paste that end with the clipboard closed, however they end.
void PasteBlock(TMDIChild& Child, bool Shift) {
  TDBManager* manager = Child.Manager();
  TClipboardOpen open;
  TRecordBlock source;
  if (!ReadRecordBlock(Clipboard()->GetAsBytes(RecordFormat), manager->FAllList, source)) return;
  TInt32List match;
  source.Fields->AutoFieldMatch(*manager->FDBContent, match, false);
  bool unmatched = false;
  // A negative entry marks a field that found no counterpart by name.
  for (int32_t i = 0; i < match.Count(); ++i) unmatched |= match.AsLongint(i) < 0;
  // Without Shift the paste goes on with the fields that did match; leaving the dialog without
  // agreement appends nothing.
  if (Shift && unmatched) {
    AnsiString duplicates, bad, log;
    if (!source.Fields->ManualFieldMatch(manager->FDBContent.get(), "Clipboard", manager->DatabaseName(), "",
                                         &match, false, duplicates, bad, log, true))
      return;
  }
  // Must precede AppendEntry, which takes no record of its own and stores what FOneEntry holds.
  if (!manager->FOneEntry->CopyContent(source.Record.get(), &match, {})) return;
  const int32_t physical = manager->AppendEntry(false);
  // Only a positive number is a new record, and only then does the window's set grow; the log gets
  // a line either way.
  if (physical > 0) ListAppended(Child, physical);
  StoryAdd(&Child,
           physical > 0 ? "paste clipboard content was successfull" : "paste clipboard content was failed");
}

}  // namespace

void RegisterRecordClipboardFormat() {
  RecordFormat = RegisterClipboardFormat("DATABASE_RECORD");
}

uint32_t RecordClipboardFormat() {
  return RecordFormat;
}

void CopyToClipboard(TMDIChild& Child) {
  if (!Child.SaveModifications()) return;
  TDBManager* manager = Child.Manager();
  // The record leaves the database with its field definitions, as an export does.
  if (!manager->ExportAccess()) return;
  // The navigator gives a position in the window's set, which may be sorted or partial, while
  // ReadEntry needs the physical number.
  const int32_t physical = Child.ENumerator()->LogicalToPhysical(Child.DBNavigator()->CurrentRecord());
  if (!manager->ReadEntry(physical)) return;
  // Opened only after the record was read, so a failed read never touches the clipboard.
  TClipboardOpen open;
  std::string block;
  if (!WriteRecordBlock(*manager->FDBContent, *manager->FOneEntry, block)) return;
  Clipboard()->SetAsBytes(RecordFormat, block);
  StoryAdd(&Child, Format("data for physical entry No. %d has been inserted at clipboard", physical));
}

void PasteFromClipboard(TMDIChild& Child) {
  Child.ClearRFactorColumn();
  if (RecordFormat == 0 || !Clipboard()->HasFormat(RecordFormat) || !Child.SaveModifications()) return;
  if (!Child.UpdateEnable()) {
    if (Child.DisplayMessage()) MessageDlg(UpdateForbidden, mtInformation, {mbOK});
    StoryAdd(&Child, UpdateForbidden);
    return;
  }
  // GetKeyState sets the high bit for a held key, which makes the result negative. It is read
  // before any dialog of the paste can appear.
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  TDBManager* manager = Child.Manager();
  PasteBlock(Child, shift);
  manager->SetNewEditDate();
}
