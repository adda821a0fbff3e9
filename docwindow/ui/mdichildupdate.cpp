// The document window's update switch: a database opens for reading, and the switch is the door to
// editing, shut while the database is read-only, the disk is nearly full, the edit password is not
// given or work runs for the window. Also the guard that the commands which replace the window's
// set ask first, and the writers of the search and lock flags that force the switch off.
#include <cmath>
#include <vector>

#include "core/filehelpers.h"
#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/indexmanager.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/rxctrls.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "schema/viewform.h"
#include "search/ui/sbuild.h"
#include "transfer/exportthread.h"

namespace {

constexpr const char* CRLF = "\r\n";
constexpr const char* HintOn = "Turn OFF to disable editing of database";
constexpr const char* HintOff = "Turn ON to enable editing of database";
constexpr const char* SearchRunning = "Search inside the database";
constexpr const char* SortRunning = "Sort the database";
constexpr const char* LoadingRunning = "Extraction loading from file %s.";
// The field type of NMR multiplet lists, whose atoms light up on the structures like assignments.
constexpr int32_t ftMultiplets = 24;
// Stored sets that loaded faster than this at opening come back when update mode ends.
constexpr int64_t QuickLoadMs = 1000;

AnsiString Named(const char* Text, const TExportThread* Worker) {
  return Format(Text, Worker ? Worker->FileName() : AnsiString());
}

THighlightStructure* StructureOfItem(const TSingleForm& Item) {
  auto* control = dynamic_cast<TDataControl*>(Item.FControlStore);
  return control ? dynamic_cast<THighlightStructure*>(control->MainControl()) : nullptr;
}

void BringProgressToFront(const TExportThread* Worker) {
  if (auto* window = Worker ? dynamic_cast<TForm*>(Worker->FormMove()) : nullptr) window->BringToFront();
}

}  // namespace

bool TMDIChild::UpdateEnable() const {
  return DBManager && DBManager->FIsUpdateEnabled;
}

void TMDIChild::InitUpdateSwitch(bool StateOn) {
  rxSwitchUpdate->OnOn = [this](TObject* Sender) { rxSwitchUpdateOn(Sender); };
  rxSwitchUpdate->OnOff = [this](TObject* Sender) { rxSwitchUpdateOff(Sender); };
  // The switch starts in the other state, the window agreeing with it, so that the handler of the
  // state wanted runs: an empty database passes the checks of turning on, another one turns off.
  fIsCreatedState = true;
  SetSwitchQuietly(!StateOn);
  if (StateOn) ApplyUpdateState(false);
  rxSwitchUpdate->SetStateOn(StateOn);
  fIsCreatedState = false;
}

void TMDIChild::SetSwitchQuietly(bool StateOn) {
  TNotifyEvent on = std::move(rxSwitchUpdate->OnOn), off = std::move(rxSwitchUpdate->OnOff);
  rxSwitchUpdate->OnOn = nullptr;
  rxSwitchUpdate->OnOff = nullptr;
  rxSwitchUpdate->SetStateOn(StateOn);
  rxSwitchUpdate->OnOn = std::move(on);
  rxSwitchUpdate->OnOff = std::move(off);
}

void TMDIChild::ApplyUpdateState(bool On) {
  rxSwitchUpdate->SetHint(On ? HintOn : HintOff);
  // A window under update takes part in no search.
  if (FormSearch) FormSearch->ChangeUpdateState(this, On);
  DBManager->FIsUpdateEnabled = On;
  Edit1Click(this);
  // The main window's menus follow once the window is made.
  if (!fIsCreatedState && Screen && Screen->OnActiveFormChange) Screen->OnActiveFormChange(this);
  Navigator->SetCanUpdate(On);
  SetFormCanModify(On);
}

std::vector<AnsiString> TMDIChild::UpdateBlockers() const {
  std::vector<AnsiString> lines;
  const auto add = [&lines](bool Running, const AnsiString& Line) {
    if (Running) lines.push_back(Line);
  };
  add(FThreadSDF, Named("Export to SDF file %s", FThreadSDF));
  add(FThreadRDF, Named("Export to RD file %s", FThreadRDF));
  add(FThreadExcel, "Export to Excel");
  add(FThreadJCAMP, Named("Export to JCAMP file %s", FThreadJCAMP));
  add(FThreadCopy, Named("Export to another database %s", FThreadCopy));
  add(FThreadList, Named("Create extraction file %s", FThreadList));
  add(FThreadPrint, "Output to printer");
  add(FThreadLoadList, Named(LoadingRunning, FThreadLoadList));
  add(FThreadSort, SortRunning);
  add(FSearchExecuted, SearchRunning);
  add(!FCustomListThread.empty(), "Export to custom format");
  return lines;
}

void TMDIChild::rxSwitchUpdateOn(TObject* /*Sender*/) {
  if (DBManager->FIsReadOnly) {
    SetSwitchQuietly(false);
    // The open said why the database is read-only; the switch says it again.
    const AnsiString why = DBManager->FReadOnlyReason.empty() ? "" : CRLF + DBManager->FReadOnlyReason;
    if (FDisplayMessage) MessageDlg("Can not edit read only database" + why, mtInformation, {mbOK});
    return;
  }
  // The largest data file must be able to grow by a tenth; a free space that cannot be found
  // refuses too.
  const int64_t needed = std::llround(1.1 * DBManager->GetMaxFileSize() + 1024);
  const int64_t free = DiskFreeForPath(DBManager->FDir);
  if (free < 0 || free < needed) {
    SetSwitchQuietly(false);
    if (FDisplayMessage) MessageDlg("Not enough disk space", mtError, {mbOK});
    return;
  }
  // The engine asks for the edit password and reports a wrong one.
  if (!DBManager->EditAccess()) {
    SetSwitchQuietly(false);
    return;
  }
  if (const std::vector<AnsiString> running = UpdateBlockers(); !running.empty()) {
    rxSwitchUpdate->SetStateOn(false);
    if (FDisplayMessage) {
      AnsiString text = AnsiString("The following process(es) is (are) running:") + CRLF;
      for (const AnsiString& line : running) text += line + CRLF;
      MessageDlg(text + "You can not edit content until the process(es) will be terminated", mtInformation,
                 {mbOK});
    }
    return;
  }
  ApplyUpdateState(true);
  SetStructuresForUpdate();
  // The window's sets would not follow the edits; the stored ones come back when update mode ends.
  ClearSetNames();
  if (FFirstRun || FFromAutomation) return;
  const AnsiString name = DBManager->DatabaseName();
  if (FDisplayMessage)
    MessageDlg(Format("Update flag for database %s is set to ON", name), mtInformation, {mbOK});
  StoryAdd(this, Format("Update flag for database %s is settled to ON.", name));
}

void TMDIChild::rxSwitchUpdateOff(TObject* /*Sender*/) {
  // The record shown at creation was just read and cannot have been edited.
  if (!fIsCreatedState) {
    if (Modified()) {
      if (!FDisplayMessage || MessageDlg("Data has been modified. Save?", mtConfirmation, mbYesNo) == mrYes)
        SaveModifications();
    } else if (const int32_t record = Navigator->CurrentRecord();
               record > 0 && DBManager->ReadEntry(PhysicalOfRecord(record))) {
      ShowFormData(FSelectedForm, record);
    }
  }
  ApplyUpdateState(false);
  SetStructuresForViewing();
  StoryAdd(this, "update database flag is settled to OFF.");
  if (TIndexManager* index = DBManager->FIM.get()) {
    if (DBManager->fTestDeleted) {
      DBManager->reloadIndexes();
      DBManager->fTestDeleted = false;
    } else if (!fIsCreatedState) {
      index->RecalculateEnumerators(false, nullptr);
    }
  } else if (DBManager->FIndexDeleted && FDisplayMessage) {
    MessageDlg("Please re-load database to restore search/import/export possibilities", mtWarning, {mbOK});
  }
  // At creation the stored sets are loaded right after the switch is set.
  if (!fIsCreatedState && fLoadTime < QuickLoadMs) {
    OpenStoredSets();
    FillStoredSetNames();
  }
}

void TMDIChild::SpeedConvertTemporaryClick(TObject* /*Sender*/) {
  const TBusyCursor busy;
  rxSwitchUpdate->SetStateOn(true);
  if (!UpdateEnable()) return;
  DBManager->RecalculateScreens();
  SpeedConvertTemporary->SetVisible(false);
}

void TMDIChild::SetStructuresForUpdate() {
  if (!FSelectedForm) return;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    THighlightStructure* structure = StructureOfItem(FSelectedForm->GetData(i));
    if (!structure) continue;
    structure->SetHighlightAtom(false);
    structure->ReadAssignment(nullptr, nullptr);
    structure->OnSelection = [structure](TObject* Sender, uint16_t Key, TShiftState Shift, int32_t X,
                                         int32_t Y, uint16_t Atom, uint16_t Bond) {
      structure->SelectionNotify(Sender, Key, Shift, X, Y, Atom, Bond);
    };
  }
}

void TMDIChild::SetStructuresForViewing() {
  if (!FSelectedForm) return;
  bool assigned = false;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount() && !assigned; ++i) {
    const TSingleForm item = FSelectedForm->GetData(i);
    const TSingleEntry* entry = item.FControlStore ? EntryOfFormItem(item) : nullptr;
    assigned = entry && (entry->FIsAtomAssigned || entry->FFieldType == ftMultiplets);
  }
  if (!assigned) return;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    THighlightStructure* structure = StructureOfItem(FSelectedForm->GetData(i));
    if (!structure) continue;
    structure->SetHighlightAtom(true);
    structure->OnSelection = [this](TObject* Sender, uint16_t Key, TShiftState Shift, int32_t X, int32_t Y,
                                    uint16_t Atom, uint16_t Bond) {
      AtomSelected(Sender, Key, Shift, X, Y, Atom, Bond);
    };
  }
}

bool TMDIChild::CanChangeSet(bool ShowMessage) {
  if (UpdateEnable()) return false;
  if (!FThreadLoadList && !FThreadSort && !FSearchExecuted) return true;
  BringProgressToFront(FThreadLoadList);
  BringProgressToFront(FThreadSort);
  if (FSearchExecuted && FormSearch) FormSearch->Show();
  const AnsiString process = FSearchExecuted ? AnsiString(SearchRunning)
                             : FThreadSort   ? AnsiString(SortRunning)
                                             : Named(LoadingRunning, FThreadLoadList);
  if (ShowMessage && FDisplayMessage)
    MessageDlg(
        Format("Command %s running now. It will result in set changing also. Terminate it (or wait for "
               "finishing) prior execution of the command.",
               CRLF + process + CRLF),
        mtInformation, {mbOK});
  return false;
}

void TMDIChild::SetSearchExecuted(bool Value) {
  if (Value == FSearchExecuted) return;
  if (Value && (FThreadLoadList || FThreadSort)) {
    AnsiString running;
    if (FThreadLoadList) running += Named(LoadingRunning, FThreadLoadList);
    if (FThreadSort) running += SortRunning;
    // Asked also when messages are off: the answer decides whether the search runs.
    if (MessageDlg(
            Format("Search for database %s is about to be executed, but %s process is running now. The "
                   "process can also change selection. Terminate %s?",
                   DBManager->DatabaseName(), running, running),
            mtConfirmation, mbYesNo) != mrYes)
      return;
    // Their end then only clears their slots, and their result does not replace the set.
    for (TExportThread* worker : {FThreadLoadList, FThreadSort}) {
      if (!worker) continue;
      FStoppedWorkers.push_back(worker);
      worker->Terminate();
    }
  }
  FSearchExecuted = Value;
  if (FSearchExecuted) rxSwitchUpdate->SetStateOn(false);
  Edit1Click(this);
}
