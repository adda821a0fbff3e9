// Database links between document windows: defining a link by letting the user pick the target
// record in the other windows, and following one to its record. Also the hand-overs that the
// document windows and their controls post to the main window: a structure for the query form and
// a window that moved to a record for an automation client. Every message names its sender by its
// window handle, looked up here: a sender gone before delivery is not found and the message ends.
#include <QWidget>
#include <algorithm>

#include "core/datafolders.h"
#include "core/lpstring.h"
#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/idrecords.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/navigator.h"
#include "forms/ui/refedit.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "schema/dbcontent.h"
#include "schema/listmain.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"
#include "shell/ui/hourglass.h"
#include "shell/ui/linkvalue.h"
#include "shell/ui/mainform.h"

namespace {

constexpr uint32_t LoadWaitStep = 500;  // ms between looks at a database still loading

template <class T>
T* ControlOfHandle(intptr_t Handle) {
  return dynamic_cast<T*>(TWinControl::FindControl(static_cast<HWND>(Handle)));
}

// The document window holding Control.
TMDIChild* DocumentOf(const TControl* Control) {
  for (TWinControl* parent = Control ? Control->Parent() : nullptr; parent; parent = parent->Parent())
    if (auto* child = dynamic_cast<TMDIChild*>(parent)) return child;
  return nullptr;
}

AnsiString DefinitionFile(const TMDIChild& Child) {
  return Child.Manager() ? Child.Manager()->FullName() : AnsiString();
}

// The main window's painting waits until the arrangement is done.
class TPaintingSuspended {
 public:
  explicit TPaintingSuspended(TWinControl& Window) : FWidget(Window.Widget()) {
    if (FWidget) FWidget->setUpdatesEnabled(false);
  }
  ~TPaintingSuspended() {
    if (FWidget) FWidget->setUpdatesEnabled(true);
  }
  TPaintingSuspended(const TPaintingSuspended&) = delete;
  TPaintingSuspended& operator=(const TPaintingSuspended&) = delete;

 private:
  QWidget* FWidget;
};

// The database part of a reference list item (before the tab), the item itself when it has none.
AnsiString StoredDatabase(const AnsiString& Item) {
  const size_t tab = Item.find('\t');
  return tab == AnsiString::npos ? Item : Item.substr(0, tab);
}

}  // namespace

void TMainZarnForm::WMLinkRequest(intptr_t LParam) {
  auto* editor = ControlOfHandle<TRefEdit>(LParam);
  TMDIChild* from = DocumentOf(editor);
  if (!from) return;
  const HWND handle = editor->Handle();
  LinkRequest(LinkDatabaseFile(), LinkKeyFieldName(), from, [handle](TObject* Stream) {
    if (auto* found = ControlOfHandle<TRefEdit>(static_cast<intptr_t>(handle))) found->LinkEnd(Stream);
  });
}

void TMainZarnForm::LinkRequest(const AnsiString& DatabaseName, const AnsiString& FieldName,
                                TMDIChild* FromDatabase, std::function<void(TObject* Stream)> AOnLinkEnd) {
  // One request at a time: one still running ends as cancelled.
  if (!FLinkList.empty()) LinkEnd(nullptr, true);
  FLinkSender = nullptr;
  FLinkList.clear();
  FOnLinkEnd = std::move(AOnLinkEnd);
  SetLinkDatabaseFile(DatabaseName);
  SetLinkKeyFieldName(FieldName);
  if (!FromDatabase) return;
  if (!SameFileName(DatabaseName, DefinitionFile(*FromDatabase)) && !DatabaseName.empty() &&
      !FieldName.empty())
    CreateMDIChild(DatabaseName);
  const std::vector<TForm*> children = ChildWindows();
  // CreateMDIChild may have run modal questions meanwhile.
  if (std::find(children.begin(), children.end(), FromDatabase) == children.end()) {
    FOnLinkEnd = nullptr;
    return;
  }
  auto* active = dynamic_cast<TMDIChild*>(ActiveMDIChild());
  if (active && active != FromDatabase && SameFileName(DefinitionFile(*active), DatabaseName)) {
    FLinkList.push_back(active);
  } else {
    for (TForm* form : children)
      if (auto* child = dynamic_cast<TMDIChild*>(form); child && child != FromDatabase)
        FLinkList.push_back(child);
  }
  if (FLinkList.empty()) {
    const std::function<void(TObject*)> answer = std::move(FOnLinkEnd);
    FOnLinkEnd = nullptr;
    if (answer) answer(nullptr);
    return;
  }
  for (TMDIChild* child : FLinkList) {
    child->ExtractAllData();
    child->SetLinkState(true);
    child->LinkNotify = [this](TObject* Sender, bool IsCancel) { LinkEnd(Sender, IsCancel); };
  }
  for (TMenuItem* menu : {File1, Edit1, Tools1, Window1}) menu->SetVisible(false);
  PanelTool->SetVisible(false);
  FromDatabase->SetEnabled(false);
  FLinkSender = FromDatabase;
  for (TForm* form : children)
    if (std::find(FLinkList.begin(), FLinkList.end(), form) == FLinkList.end()) form->Hide();
  StoryAdd(this, "link definition started for " + DatabaseName);
}

void TMainZarnForm::LinkEnd(TObject* Window, bool Cancelled) {
  for (TForm* form : ChildWindows()) {
    auto* child = dynamic_cast<TMDIChild*>(form);
    if (!child || !child->Manager() || !child->Manager()->FIsHidden) form->Show();
  }
  for (TMenuItem* menu : {File1, Edit1, Tools1, Window1}) menu->SetVisible(true);
  PanelTool->SetVisible(true);
  const std::function<void(TObject*)> answer = std::move(FOnLinkEnd);
  FOnLinkEnd = nullptr;
  auto* window = dynamic_cast<TMDIChild*>(Window);
  if (answer && (window || Cancelled)) {
    if (Cancelled || !window->Manager()) {
      answer(nullptr);
    } else {
      TDBManager& db = *window->Manager();
      SetLinkDatabaseFile(db.FullName());
      if (!db.FDBContent || db.FDBContent->FindField(LinkKeyFieldName(), -1) < 0)
        SetLinkKeyFieldName(EntryNumberKey);
      const int32_t physical =
          window->ENumerator()->LogicalToPhysical(window->DBNavigator()->CurrentRecord());
      TMemoryStream stream;
      if (AnsiString value; LinkValueOfRecord(db, LinkKeyFieldName(), physical, value))
        WriteStr8Stream(stream, value);
      stream.SetPosition(0);
      answer(&stream);
    }
  }
  for (TMDIChild* child : FLinkList) {
    child->SetLinkState(false);
    child->LinkNotify = nullptr;
  }
  FLinkList.clear();
  if (TMDIChild* sender = std::exchange(FLinkSender, nullptr)) {
    sender->SetEnabled(true);
    sender->BringToFront();
  }
  UpdateMenuItems(this);
}

void TMainZarnForm::WMLinkJump(intptr_t LParam) {
  auto* editor = ControlOfHandle<TRefEdit>(LParam);
  if (!editor || !editor->List()) return;
  TListMain& list = *editor->List();
  AnsiString file, keyField;
  editor->getLink(file, keyField);
  const AnsiString stored = StoredDatabase(list.GetIDName(editor->propListID()));
  AnsiString target = FindLinkedDatabase(file, stored);
  if (target.empty()) {
    if (MessageDlg(Format("Database %s was not found. Would you like to find it manually?", stored), mtError,
                   mbYesNo) != mrYes)
      return;
    TOpenDialog dialog(this);
    dialog.SetFilter(DatabaseFilter());
    dialog.SetOptions(ofHideReadOnly | ofFileMustExist);
    dialog.SetFileName(stored);
    if (!dialog.Execute() || !list.ReplaceName(stored + "\t" + keyField, dialog.FileName() + "\t" + keyField))
      return;
    list.SaveToFile();
    target = dialog.FileName();
  }
  TMDIChild* source = DocumentOf(editor);
  if (!source) return;
  JumpToLinkedRecord(target, keyField, source, editor->getLinkValue().substr(0, Str8MaxLength));
}

AnsiString TMainZarnForm::FindLinkedDatabase(const AnsiString& FileName, const AnsiString& Stored) const {
  const AnsiString name = ExtractFileName(Stored);
  std::vector<AnsiString> places = {FileName};
  if (auto* active = dynamic_cast<TMDIChild*>(ActiveMDIChild()); active && active->Manager()) {
    places.push_back(active->Manager()->FDir + name);
    places.push_back(active->Manager()->FDir + Stored);
  }
  places.push_back(ProgramFilesFolder() + name);
  places.push_back(ProgramFilesFolder() + Stored);
  places.push_back(ExpandFileName(name));
  for (const AnsiString& place : places)
    if (!place.empty() && !ExtractFileName(place).empty() && FileExists(place)) return ExpandFileName(place);
  return "";
}

void TMainZarnForm::JumpToLinkedRecord(const AnsiString& LinkFile, const AnsiString& KeyFieldName,
                                       TMDIChild* SourceWindow, const AnsiString& LinkValue) {
  const THourGlass hourGlass;
  TMDIChild* target = nullptr;
  {
    const TPaintingSuspended suspended(*this);
    if (SameFileName(DefinitionFile(*SourceWindow), LinkFile)) {
      target = SourceWindow;
    } else {
      for (TForm* form : ChildWindows())
        if (form->WindowState() == wsMaximized) {
          form->SetWindowState(wsNormal);
          Application->ProcessMessages();
        }
      for (TForm* form : ChildWindows())
        if (auto* child = dynamic_cast<TMDIChild*>(form);
            child && SameFileName(DefinitionFile(*child), LinkFile)) {
          target = child;
          break;
        }
      if (!target) {
        CreateMDIChild(LinkFile);
        target = FindDocumentWindow(ExpandFileName(LinkFile));
      }
    }
    if (!target) return;
    for (TForm* form : ChildWindows())
      if (form != target && form != SourceWindow) form->SetWindowState(wsMinimized);
    target->SetWindowState(wsNormal);
    SourceWindow->SetWindowState(wsNormal);
    SetTileMode(tbVertical);
    Tile();
  }
  TDBManager* db = target->Manager();
  const TLinkSearch search = db ? LinkSearchValue(*db, KeyFieldName, LinkValue) : TLinkSearch();
  if (search.Kind == TLinkSearch::None) return;
  while (db->FIsLoadState) {
    CheckSynchronize(LoadWaitStep);
    Application->ProcessMessages();
    // The window may have closed meanwhile.
    if (FindDocumentWindow(DefinitionFile(*target)) != target) return;
  }
  target->ExtractAllData();
  int32_t physical = search.Record;
  if (search.Kind == TLinkSearch::ByKey) {
    physical = FindWithIDIndex(*db, KeyFieldName, search.Value);
    // The window's own ID search seeks in the database's key field: a value of another field is
    // sought in that field itself.
    const bool keyField = db->FDBContent && db->FIDFieldNumber >= 0 &&
                          db->FDBContent->FindField(KeyFieldName, -1) == db->FIDFieldNumber;
    if (physical <= 0 && keyField) {
      target->FindIDField(search.Value);
      return;
    }
    if (physical <= 0) physical = FindLinkedRecord(*db, KeyFieldName, LinkValue);
  }
  if (const int32_t logical = physical > 0 ? target->ENumerator()->PhysicalToLogical(physical, nullptr) : -1;
      logical >= 1)
    target->DBNavigator()->Clickulator(logical);
}

void TMainZarnForm::WMStructureToQuery(intptr_t WParam) {
  auto* structure = ControlOfHandle<THighlightStructure>(WParam);
  auto* active = dynamic_cast<TMDIChild*>(ActiveMDIChild());
  if (!structure || !active) return;
  active->Search2Click(this);
  if (!FormSearch || !FormSearch->Visible()) return;
  if (FormSearch->ListDatabases->Items().Count() > 0) {
    FormSearch->ListDatabases->SetItemIndex(0);
    FormSearch->ListDatabasesClick(FormSearch->ListDatabases);
  }
  if (TQueryHighlightStructure* query = FormSearch->StructureWindow()) {
    TStructureWindow* window = query->Window();
    window->Clear();
    window->ReadMolecule(structure->Molecule());
    window->SetIsModified(true);
    window->RescaleStructure();
    FormSearch->Invalidate();
  }
}

void TMainZarnForm::WMShowForm(intptr_t LParam) {
  if (auto* window = ControlOfHandle<TForm>(LParam)) window->Show();
}
