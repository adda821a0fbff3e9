// The document window's commands on its database's definition and its whole record set: the
// properties and passwords, the field list with the reopening it needs, Retrieve all, and the
// hidden keys that page through the records.
#include <array>
#include <memory>
#include <vector>

#include "core/int32list.h"
#include "core/story.h"
#include "docwindow/mainservices.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "recordsets/ui/dbinfo.h"

namespace {

constexpr const char* StrSetReset =
    "All previous bookmarks and sorting data will be removed during this operation. Continue?";

// The main window skips its command refresh while the window has no engine.
struct TCannotUpdate {
  TCannotUpdate() { Set(true); }
  ~TCannotUpdate() { Set(false); }
  static void Set(bool Value) {
    if (TMainWindowServices* main = MainWindowServices()) main->SetCannotUpdate(Value);
  }
};

}  // namespace

void TMDIChild::AttachEngine() {
  // The engine's owner is the window.
  DBManager->FOwner = this;
  // Records that the background loader finds from now on join the list at its end.
  DBManager->FOnCountChange = [this](int32_t NStart, int32_t NFinal) { LoaderCountChange(NStart, NFinal); };
  // The loader reads its end handler only after one of its steps on the main thread, which the
  // window's creation runs before.
  if (TThread* loader = DBManager->FLoadThreadStore)
    loader->OnTerminate = [this, alive = std::weak_ptr<int>(FAlive)](TObject* Sender) {
      if (alive.lock() && !FLoaderDetached) LoaderTerminated(Sender);
    };
}

void TMDIChild::Passwords1Click(TObject* /*Sender*/) {
  // The passwords the engine holds now, so that a definition that cannot be written keeps them.
  const std::array<TPasswordStore, 3> old = {DBManager->PasswordOpen, DBManager->PasswordEdit,
                                             DBManager->PasswordImport};
  std::unique_ptr<TFormDatabaseProperties> dialog(new TFormDatabaseProperties(this, DBManager.get()));
  if (dialog->ShowModal() != mrOk) return;
  if (DBManager->SaveDBFile("", DBManager->FCurrentDataVersion)) return;
  DBManager->PasswordOpen = old[0];
  DBManager->PasswordEdit = old[1];
  DBManager->PasswordImport = old[2];
  MessageDlg("Cannot save new passwords. Please, use old ones", mtError, {mbOK});
}

void TMDIChild::Records1Click(TObject* /*Sender*/) {
  if (!UpdateEnable()) {
    if (FDisplayMessage) MessageDlg(StrUpdateForbidden, mtInformation, {mbOK});
    StoryAdd(this, StrUpdateForbidden);
    return;
  }
  StoryAdd(this, "content of the database is about to be edited");
  if (!SaveModifications() || !DBManager->EditContent()) return;
  if (ReopenDatabase()) return;
  // The new definition is on disk; a window without its engine could do nothing but fail.
  Close();
}

bool TMDIChild::ReopenDatabase() {
  const AnsiString path = DBManager->FullName(), name = DBManager->DatabaseName();
  TListMaintain* lists = DBManager->FAllList;
  const bool update = DBManager->FIsUpdateEnabled;
  // The field dialog replaced the engine's forms and tables, and nothing of the old engine may stay
  // in the views while it goes.
  FSelectedForm = nullptr;
  FSelectedTable = nullptr;
  if (RFInserted()) ClearRFactorColumn();
  CloseFastFile();
  LayoutFormPages(nullptr);
  LayoutTableGrid(nullptr);
  FGridEntry.reset();
  SetEnabled(false);
  std::unique_ptr<TDBManager> engine;
  AnsiString reason;
  {
    TCannotUpdate cannotUpdate;
    FreeEngine();
    try {
      engine = OpenOrCreateDatabase(Application ? Application->MainForm() : nullptr, lists, path, "", false,
                                    false, nullptr);
    } catch (const std::exception& e) {
      reason = e.what();
    }
  }
  SetEnabled(true);
  if (!engine) {
    const AnsiString text =
        Format(
            "The database %s cannot be opened again after the change of its fields, and its window closes.",
            name) +
        (reason.empty() ? AnsiString() : " " + reason);
    StoryAdd(this, text);
    MessageDlg(text, mtError, {mbOK});
    return false;
  }
  DBManager = std::move(engine);
  DBManager->FIsUpdateEnabled = update;
  // The record list starts empty: Retrieve all below makes every record the set.
  FEnumerator = std::make_unique<TEnumerator>(DBManager.get());
  FEnumerator->Assign(TInt32List());
  AttachEngine();
  // The end of loading shows every record.
  FAutoReload = true;
  ComboForm->Items().Clear();
  ComboTable->Items().Clear();
  SelectStoredForm();
  SelectStoredTable();
  LayoutFormPages(FSelectedForm);
  LayoutTableGrid(FSelectedTable);
  ShowNewListCount(FEnumerator->Count());
  ApplyUpdateState(update);
  ReReadSet();
  RecordChanged(Navigator->CurrentRecord());
  Retrieveall1Click(this);
  return true;
}

void TMDIChild::Retrieveall1Click(TObject* /*Sender*/) {
  if ((Navigator->BookmarkCount() > 0 || FEnumerator->IsSorted()) && FDisplayMessage &&
      MessageDlg(StrSetReset, mtConfirmation, mbYesNo) == mrNo)
    return;
  std::vector<int32_t> former;
  for (int32_t k = 1; k <= FEnumerator->Count(); ++k) former.push_back(FEnumerator->LogicalToPhysical(k));
  ExtractAllData();
  // In the whole set in stored order, a record's position is its physical number.
  for (const int32_t physical : former)
    if (physical <= FEnumerator->Count()) SetRecordBookmark(physical, true);
  for (TMenuItem* menu : {Edit1, Search1, View1})
    for (int32_t i = 0; i < menu->Count(); ++i)
      if (menu->Items(i)->Name() == "Retrieveall1") menu->Items(i)->SetEnabled(false);
  if (FUpdateRequest) FUpdateRequest(this);
  StoryAdd(this, "all entries were retrieved to current set");
}

void TMDIChild::ArrowUp1Click(TObject* Sender) {
  static constexpr int32_t codes[] = {TZOVNavigator::cdPrior, TZOVNavigator::cdNext,
                                      TZOVNavigator::cdPriorPage, TZOVNavigator::cdNextPage};
  const auto* item = dynamic_cast<TComponent*>(Sender);
  if (!item || item->Tag() < 1 || item->Tag() > 4) return;
  TWinControl* focused = ActiveControl();
  Navigator->Clickulator(-codes[item->Tag() - 1]);
  if (focused && focused->CanFocus()) focused->SetFocus();
}
