// What the main window's commands allow in the situation at hand, the lock a damaged database puts
// on them, and the Window menu's commands.
#include <algorithm>
#include <functional>
#include <iterator>

#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "recordsets/permlist.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "search/ui/sbuild.h"
#include "shell/ui/mainform.h"
#include "transfer/exportthread.h"
#include "transfer/ui/outsidelibraries.h"

namespace {

// Decides which commands of the main window can be used at the moment. UpdateMenuItems is the
// central pass: it first checks the active database for damage, and a damaged one freezes the
// menus and ends the pass. Otherwise it derives the menu entries from the open windows, the active
// document and its running jobs, and then sets toolbar buttons, many of them copied from those
// entries, so the order of the steps matters. The Window menu's commands work on the child
// windows, and minimizing or restoring them all runs the pass again.
constexpr int32_t CommandLog = 25004;  // "- command executed"
constexpr int32_t TextLineField = 6;
constexpr int32_t RealField = 3, RealUnitsField = 4, IntegerField = 5;
// The field that holds the molecular weight in every sound database (0-based).
constexpr int32_t WeightField = 2;
// Custom export entries of the Threads menu carry 100 + their thread's place.
constexpr intptr_t CustomThreadTag = 100;
// The captions of the Threads entries.
constexpr int32_t SearchCaption = 5507, PrintCaption = 5509, SDFCaption = 5520, JCAMPCaption = 5521,
                  ListCaption = 5522, CopyCaption = 5527, LoadListCaption = 5550, SortCaption = 5554;

const char* const DamagedMessage =
    "Database %s has internal error. It has to be exported into SD file and imported in new database again. "
    "The owner of this database should ask distributor for new the Program version";

// A database whose molecular weight field reads as a text line was written damaged.
bool DatabaseValid(const TForm* Active) {
  // Whatever cannot be checked counts as valid: no document window, no manager, no field list or
  // no such field. Only a field that is found and has the text line type marks damage.
  const auto* child = dynamic_cast<const TMDIChild*>(Active);
  if (!child || !child->Manager() || !child->Manager()->FDBContent) return true;
  const TSingleBase* field = child->Manager()->FDBContent->GetItem(WeightField);
  return !field || field->FieldType != TextLineField;
}

// An entry or button acts only once its command exists: until then it stays disabled whatever the
// situation.
void Allow(TMenuItem* Item, bool Allowed) {
  // An entry without a handler is still allowed when it has entries of its own, since it then
  // serves to open a submenu.
  Item->SetEnabled(Allowed && (Item->OnClick != nullptr || Item->Count() > 0));
}
void Allow(TSpeedButton* Button, bool Allowed) {
  Button->SetEnabled(Allowed && Button->OnClick != nullptr);
}

// The file a job works on, without its folder.
AnsiString JobFile(TThread* Thread) {
  // The cast also covers a null thread, so no job gives an empty name.
  const auto* job = dynamic_cast<const TExportThread*>(Thread);
  return job ? ExtractFileName(job->FileName()) : AnsiString();
}

// The caption of the progress window a job reports into.
AnsiString JobCaption(TThread* Thread) {
  const auto* job = dynamic_cast<const TExportThread*>(Thread);
  const auto* window = job ? dynamic_cast<const TForm*>(job->FormMove()) : nullptr;
  return window ? window->Caption() : AnsiString();
}

}  // namespace

// Takes one snapshot for the whole update. Windows and Printing cover all open child windows,
// while Doc and Locked concern the active one only; a print job in a background window therefore
// blocks printing from the active one too.
TMainZarnForm::TMenuSituation TMainZarnForm::MenuSituation() const {
  TMenuSituation s;
  for (int32_t i = 0; i < MDIChildCount(); ++i) {
    // Windows listed as closed can still be among the frame's children, but they must not count as
    // open.
    if (std::find(FClosedChildren.begin(), FClosedChildren.end(), MDIChildren(i)) != FClosedChildren.end())
      continue;
    ++s.Windows;
    if (auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i)); child && child->FThreadPrint)
      s.Printing = true;
  }
  s.Doc = dynamic_cast<TMDIChild*>(ActiveMDIChild());
  s.Locked = s.Doc && s.Doc->Locked();
  return s;
}

// Counts the numeric fields whose values belong to atoms, by their own flag or by their parent's.
// List may be null when only the number matters; otherwise it is emptied first, even if the result
// is 0.
int32_t TMainZarnForm::CountAtomAssignedFields(TStrings* List) const {
  if (List) List->Clear();
  auto* child = dynamic_cast<TMDIChild*>(ActiveMDIChild());
  if (!child || !child->Manager() || !child->Manager()->FDBContent) return 0;
  const TFullDBContent& fields = *child->Manager()->FDBContent;
  int32_t count = 0;
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const TSingleBase* field = fields.GetItem(i);
    if (!field) continue;
    if (field->FieldType != RealField && field->FieldType != RealUnitsField &&
        field->FieldType != IntegerField)
      continue;
    const TSingleBase* carrier = nullptr;
    // The field's own flag goes first, then that of its direct parent; ancestors further up are
    // not looked at.
    if (field->TypeFlag & tfAtomAssigned) {
      carrier = field;
    } else if (field->ParentID > 0) {
      const TSingleBase* parent = fields.SBFromID(field->ParentID);
      if (parent && (parent->TypeFlag & tfAtomAssigned)) carrier = parent;
    }
    if (!carrier) continue;
    ++count;
    // The name is the carrier's but the number is the field's own position. A real field at
    // position 7 under a flagged parent "Shifts" is listed as "Shifts" with 7.
    if (List) List->AddObject(carrier->FieldName, IntToObj(i));
  }
  return count;
}

void TMainZarnForm::UpdateMenuItems(TObject*) {
  // Nothing is touched while updates are held back or the program is closing.
  if (FCannotUpdate || FGlobalClose) return;
  // Cleared up front, so that no text of the previous database remains when there is no document
  // or the pass ends early.
  LabelContact->SetCaption("");
  LabelServer->SetCaption("");
  LabelDescription->SetCaption("");
  // The outside exchange library's items show while it is there.
  ImportExcelAccess1->SetVisible(SqlExportAvailable());
  ExporttoExcelAccess1->SetVisible(SqlExportAvailable());
  // Has to come before all the rules below. For a damaged database the pass stops here, as the
  // rules would otherwise enable again what the lock has disabled; on the return to a sound one,
  // the saved states are restored first and then brought up to date.
  SetDataValidity(DatabaseValid(ActiveMDIChild()));
  if (FIsBadData) return;
  const TMenuSituation s = MenuSituation();
  TMDIChild* doc = s.Doc;
  TDBManager* engine = doc ? doc->Manager() : nullptr;
  // Zero without a document, which makes every rule that asks for records fail by itself.
  const int32_t records = doc ? doc->DBNavigator()->RecordCount() : 0;
  // One rule per entry. With a single window open, for example, cascading is allowed but tiling is
  // not, as that needs two.
  const std::pair<TMenuItem*, bool> states[] = {
      {FileCloseItem, s.Windows >= 1 && !s.Locked},
      {WindowCascadeItem, s.Windows > 0},
      {WindowArrangeItem, s.Windows > 0},
      {WindowMinimizeItem, s.Windows > 0},
      {WindowCloseAllItem, s.Windows > 0},
      {WindowRestoreAllItem, s.Windows > 0},
      {WindowTileHorizontallyItem, s.Windows > 1},
      {WindowTileverticallyItem, s.Windows > 1},
      {Commonlistmanagement1, doc && doc->PermanentLists() && doc->PermanentLists()->NumberOfLists() > 0},
      {FileDeleteItem, engine && engine->FIsUpdateEnabled && !s.Locked},
      {FileExportItem, doc && !s.Locked},
      {FileImportItem, doc && !s.Locked},
      {FilePrintTemplatesItem, doc && !s.Locked},
      {FilePrintItem, records >= 1 && !s.Printing && !s.Locked},
      {Diversity1, records > 1},
      {Findsimilarcompounds1, records > 1},
  };
  for (const auto& [item, allowed] : states) Allow(item, allowed);
  // Reads the state the loop has just given the import entry, so it must follow the loop; the same
  // holds for the export entry below.
  Allow(ImportExcelAccess1, FileImportItem->Enabled() && ImportExcelAccess1->Visible());
  Allow(ExporttoExcelAccess1, FileExportItem->Enabled() && ExporttoExcelAccess1->Visible());
  // A tag other than 0 marks the entries of service plug-ins, which carry their plug-in's ID. The
  // rest of the Tools menu is left alone here.
  for (int32_t i = 0; i < Tools1->Count(); ++i)
    if (Tools1->Items(i)->Tag() != 0) Allow(Tools1->Items(i), !s.Locked);

  // Brings the template entries in line with the active database and tells whether one is ticked;
  // editing, deleting and printing below depend on the answer.
  const bool ticked = UpdatePrintTemplates(engine);
  bool readOnly = false;
  if (engine) {
    // Here doc cannot be null, because engine was obtained from it.
    if (FormSearch && FormSearch->BitExecute->Visible())
      FormSearch->LabelFoundRecords->SetCaption(IntToStr(doc->DBNavigator()->BookmarkCount()));
    readOnly = engine->FIsReadOnly;
  }
  // Without a database there are no fields to learn from.
  Allow(ToolCreatePredictItem, engine && CountAtomAssignedFields(nullptr) > 0);
  Allow(FileEditTemplateItem, ticked);
  // Deleting needs all that editing needs, and a database that can be written as well.
  Allow(FileDeleteTemplateItem, FileEditTemplateItem->Enabled() && !readOnly);
  // Takes back what the table may have allowed: without a ticked template there is nothing to
  // print with.
  if (!ticked) FilePrintItem->SetEnabled(false);
  UpdateThreadItems(doc);
  if (engine) ShowDatabaseLabels(*engine);

  // The buttons from here on mostly copy their menu entries, so those must already be final.
  Allow(SpeedNew, FileNewItem->Enabled());
  Allow(SpeedOpen, FileOpenItem->Enabled());
  Allow(SpeedExport, FileExportItem->Enabled());
  Allow(SpeedImport, FileImportItem->Enabled());
  for (TSpeedButton* button : {SpeedIndexSearch, SpeedCopyInChI, SpeedCopyInChIKey})
    Allow(button, SpeedExport->Enabled());
  // Editing fields and finding exclude each other: with a database open the update switch decides
  // which of the two is offered, and without one both are off.
  Allow(SpeedEditFields, engine && engine->FIsUpdateEnabled);
  Allow(SpeedSearchFind, engine && !engine->FIsUpdateEnabled);
  Allow(SpeedEditForm, doc && doc->ViewForm() != nullptr);
  Allow(SpeedEditTable, doc && doc->ViewTable() != nullptr);
  Allow(SpeedTileH, WindowTileHorizontallyItem->Enabled());
  Allow(SpeedTileV, WindowTileverticallyItem->Enabled());
  RefreshWindowMenu();
}

// Shows a Threads entry for each kind of job the document is running and rebuilds the list of
// custom exports. The menu itself is enabled only if at least one entry is visible.
void TMainZarnForm::UpdateThreadItems(TMDIChild* Doc) {
  // Without a document window active nothing of its work is offered.
  const auto show = [&](TMenuItem* Item, auto TMDIChild::*Slot, const AnsiString& Caption) {
    // The pointer to member lets one helper serve slots of different thread types. Doc is tested
    // first, so a null document simply hides the entry.
    const bool running = Doc && Doc->*Slot;
    Item->SetVisible(running);
    if (running) Item->SetCaption(Caption);
    return running;
  };
  bool any = false;
  // The |= form calls show every time. With || the calls after the first running job would be
  // skipped and their entries would keep an old state.
  any |= show(ItemThreadSDF, &TMDIChild::FThreadSDF, GetResString(SDFCaption));
  any |= show(ItemThreadRDF, &TMDIChild::FThreadRDF, "RDF");
  any |= show(ItemThreadJCAMP, &TMDIChild::FThreadJCAMP, GetResString(JCAMPCaption));
  any |= show(ItemThreadCopy, &TMDIChild::FThreadCopy, GetResString(CopyCaption));
  any |= show(ItemThreadList, &TMDIChild::FThreadList, GetResString(ListCaption));
  any |= show(ItemThreadPrint, &TMDIChild::FThreadPrint, GetResString(PrintCaption));
  // The caption is worked out before show is called, so it needs its own check for the document
  // and the thread.
  any |=
      show(ItemThreadLoadList, &TMDIChild::FThreadLoadList,
           Doc && Doc->FThreadLoadList ? Format(GetResString(LoadListCaption), JobFile(Doc->FThreadLoadList))
                                       : "");
  any |= show(ItemThreadSort, &TMDIChild::FThreadSort, GetResString(SortCaption));
  any |= show(ItemThreadExcel, &TMDIChild::FThreadExcel, "save database content in Excel format");
  // The search has no thread slot here; the document is asked directly.
  ItemThreadSearch->SetVisible(Doc && Doc->SearchExecuted());
  if (ItemThreadSearch->Visible()) ItemThreadSearch->SetCaption(GetResString(SearchCaption));
  any |= ItemThreadSearch->Visible();
  // Rebuilt from scratch on each update, so entries of finished exports do not linger.
  ItemCustomThread->Clear();
  const std::vector<TExportThread*> custom = Doc ? Doc->FCustomListThread : std::vector<TExportThread*>();
  for (size_t i = 0; i < custom.size(); ++i) {
    TMenuItem* entry = NewItem(JobCaption(custom[i]), scNone, false, true,
                               [this](TObject* Sender) { ShowThreadWindow(Sender); });
    // The second export, i = 1, gets tag 101, from which its place can be found again.
    entry->SetTag(CustomThreadTag + static_cast<intptr_t>(i));
    entry->SetGroupIndex(101);
    entry->SetRadioItem(true);
    ItemCustomThread->Add(entry);
  }
  ItemCustomThread->SetVisible(!custom.empty());
  any |= !custom.empty();
  WindowThreadsItem->SetEnabled(any);
}

// Relies on the caller having cleared the captions: a label that gets no text here keeps the empty
// one and is hidden.
void TMainZarnForm::ShowDatabaseLabels(const TDBManager& Engine) {
  LabelDescription->SetCaption(Engine.FDBDescription);
  if (!Engine.FDBURLAddress.empty()) LabelServer->SetCaption(Engine.FDBURLText);
  if (!Engine.FEMail.empty()) LabelContact->SetCaption("E-mail: " + Engine.FEMail);
  for (TLabel* label : {LabelDescription, LabelServer, LabelContact})
    label->SetVisible(!label->Caption().empty());
  // Comes last, when captions and visibility are settled.
  PanelLazyResize(PanelTool);
}

// Switches between the normal state and the lock for a damaged database. On locking, the state of
// each entry is saved and the entry disabled; on release the saved states come back.
void TMainZarnForm::SetDataValidity(bool Valid) {
  auto* child = dynamic_cast<TMDIChild*>(ActiveMDIChild());
  // Equal values mean a change: both false is a damaged database not yet locked, both true a sound
  // one while the lock is still on. All other cases return, which also keeps the message from
  // appearing at every update.
  if (!child || Valid != FIsBadData) return;
  std::vector<TMenuItem*> locked;
  // The File menu itself is left out and its entries are locked one by one instead, so that it can
  // still be opened to reach the export.
  for (int32_t i = 0; i < MainMenu1->Items()->Count(); ++i)
    if (MainMenu1->Items()->Items(i) != File1) locked.push_back(MainMenu1->Items()->Items(i));
  for (int32_t i = 0; i < File1->Count(); ++i) locked.push_back(File1->Items(i));
  // A child window may have no menu of its own. Where it has one, the entries below its top-level
  // menus are locked.
  for (int32_t i = 0; child->MainMenu1 && i < child->MainMenu1->Items()->Count(); ++i) {
    TMenuItem* menu = child->MainMenu1->Items()->Items(i);
    for (int32_t k = 0; k < menu->Count(); ++k) locked.push_back(menu->Items(k));
  }
  if (!Valid) {
    // Set before the message box, whose modal loop can bring another update: the check at the top
    // then finds nothing to do.
    FIsBadData = true;
    // The states are given back as they were once a sound database is active again.
    FLockedStates.clear();
    for (TMenuItem* item : locked) {
      // The state must be recorded before the entry is disabled, or every entry would come back
      // disabled.
      FLockedStates.emplace_back(item, item->Enabled());
      item->SetEnabled(false);
    }
    // Exporting is the way out of a damaged database.
    FileExportItem->SetEnabled(FileExportItem->OnClick != nullptr);
    child->rxSwitchUpdate->SetEnabled(false);
    child->Navigator->SetEnabled(false);
    MessageDlg(Format(DamagedMessage, child->Manager()->DatabaseName()), mtError, {mbOK});
  } else {
    FIsBadData = false;
    for (const auto& [item, enabled] : FLockedStates) item->SetEnabled(enabled);
    FLockedStates.clear();
    // Runs after the saved states are back, so the entries of the active window's own menus end up
    // enabled whatever was saved.
    for (int32_t i = 0; child->MainMenu1 && i < child->MainMenu1->Items()->Count(); ++i) {
      TMenuItem* menu = child->MainMenu1->Items()->Items(i);
      for (int32_t k = 0; k < menu->Count(); ++k) menu->Items(k)->SetEnabled(true);
    }
    child->rxSwitchUpdate->SetEnabled(true);
    child->Navigator->SetEnabled(true);
  }
}

void TMainZarnForm::WindowCascadeItemClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  Cascade();
}

void TMainZarnForm::WindowTileItemClick(TObject* Sender, TTileMode Mode) {
  StoryAdd(Sender, GetResString(CommandLog));
  // The mode has to be set first, since tiling goes by it.
  SetTileMode(Mode);
  Tile();
}

void TMainZarnForm::WindowArrangeItemClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  ArrangeIcons();
}

// The frame's children in their order now: activating one reorders the frame's list.
std::vector<TForm*> TMainZarnForm::ChildWindows() const {
  std::vector<TForm*> children;
  for (int32_t i = 0; i < MDIChildCount(); ++i) children.push_back(MDIChildren(i));
  return children;
}

void TMainZarnForm::WindowMinimizeItemClick(TObject* Sender) {
  const std::vector<TForm*> children = ChildWindows();
  // Goes from the last child to the first over a copy of the list, so a change of order in the
  // frame does not disturb the loop.
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->SetWindowState(wsMinimized);
  StoryAdd(Sender, GetResString(CommandLog));
  // The window states have changed, so the commands are judged again.
  UpdateMenuItems(Sender);
}

void TMainZarnForm::WindowRestoreAllItemClick(TObject* Sender) {
  for (TForm* child : ChildWindows()) child->SetWindowState(wsNormal);
  StoryAdd(Sender, GetResString(CommandLog));
  UpdateMenuItems(Sender);
}

void TMainZarnForm::WindowCloseAllItemClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  // Each window's close protocol runs before the next is asked; the list changes meanwhile.
  const std::vector<TForm*> children = ChildWindows();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    bool present = false;
    // Closing one window, or the messages handled in between, may already have removed another.
    // The saved pointer is only compared until it is found among the present children, and used
    // after that.
    for (int32_t i = 0; i < MDIChildCount() && !present; ++i) present = MDIChildren(i) == *it;
    if (present) (*it)->Close();
    // Lets the pending work of this close finish before the next window is looked up.
    Application->ProcessMessages();
  }
}
