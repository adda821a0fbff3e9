// Opening and creating databases: the one operation every way into a database ends in, the
// opening once start-up has finished, the File menu's commands and the recent database entries.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/filehelpers.h"
#include "core/int32list.h"
#include "core/programoptions.h"
#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/ghint.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/keys.h"
#include "platform/gui/menus.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "recordsets/binlist.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"
#include "shell/ui/mainform.h"
#include "shell/ui/openimport.h"
#include "transfer/ui/importcommands.h"
#include "transfer/ui/tableimport.h"

namespace {

constexpr uint32_t WM_CLOSE = 0x0010;
// These are string-table numbers read through GetResString. The texts that contain %s must go
// through Format with one argument before they are shown or logged.
constexpr int32_t ProductName = 4500;
constexpr int32_t FileNotFound = 4501;  // "Can not find file %s."
constexpr int32_t NotDocuments = 4526;  // "Can not make Database Documents for next file(s):"
constexpr int32_t OpenedLog = 25003;    // "Database %s was openeded successfully"
constexpr int32_t CommandLog = 25004;   // "- command executed"
constexpr int32_t ClosingLog = 25005;   // "Window %s is about to be closed."
constexpr int32_t SDFileText = 5544;   // "SD file"

// Turns a path with or without an extension into the path of the database file. For example,
// "data/set.txt" becomes "data/set." followed by DBExtension, which itself holds no dot. Imports
// use it to name the database after its source file.
AnsiString DatabaseFileName(const AnsiString& FileName) {
  return ChangeFileExt(FileName, "." + ProgramOptions().DBExtension);
}

// The database path a recent entry's caption names ("&n path").
AnsiString RecentText(const TMenuItem* Item) {
  // Skips the ampersand, the digit and the space: "&3 /data/set" gives "/data/set". A caption of
  // three characters or fewer names no path and gives an empty string, which covers slots cleared
  // with SetCaption("").
  return Item->Caption().size() > 3 ? Trim(Item->Caption().substr(3)) : AnsiString();
}

// Writes the layout that RecentText takes apart, so the two must change together. Number must be a
// single digit, because RecentText cuts off a fixed three characters.
void SetRecent(TMenuItem* Item, int32_t Number, const AnsiString& Text) {
  Item->SetCaption("&" + std::to_string(Number) + " " + Text);
}

// A negative field number, absent database content or an absent field all give an empty name,
// which CreateMDIChild then compares with the key field asked for.
AnsiString KeyFieldOf(const TDBManager& Engine) {
  const TSingleBase* field = Engine.FIDFieldNumber >= 0 && Engine.FDBContent
                                 ? Engine.FDBContent->GetItem(Engine.FIDFieldNumber)
                                 : nullptr;
  return field ? field->FieldName : AnsiString();
}

// The user's autostart folder of the desktop session.
AnsiString AutostartFolder() {
  // An empty variable counts as unset. If neither variable gives a folder, the result is empty and
  // OpenFirstDatabase skips the deletion instead of working on a bare file name.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return IncludeTrailingPathDelimiter(config) + "autostart/";
  const char* home = std::getenv("HOME");
  return home && *home ? IncludeTrailingPathDelimiter(home) + ".config/autostart/" : AnsiString();
}

}  // namespace

// Finds the window by its engine's full file name. Other kinds of child window and windows without
// an engine are passed over.
TMDIChild* TMainZarnForm::FindDocumentWindow(const AnsiString& DefinitionFile) const {
  for (int32_t i = 0; i < MDIChildCount(); ++i) {
    auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i));
    if (!child || !child->Manager()) continue;
    // A closed window can stay among the children until it is freed. Without this test, reopening
    // a database just closed would bring back the window that is about to go.
    if (std::find(FClosedChildren.begin(), FClosedChildren.end(), child) != FClosedChildren.end()) continue;
    if (SameFileName(child->Manager()->FullName(), DefinitionFile)) return child;
  }
  return nullptr;
}

TMDIChild* TMainZarnForm::FindOpenDatabase(const AnsiString& FileName) const {
  return FindDocumentWindow(DatabaseFileName(FileName));
}

// Close returns no verdict, and the closing can be refused. Success is read from FClosedChildren
// instead, which DocumentClosed fills through the OnClose handler that CreateMDIChild installs.
bool TMainZarnForm::CloseByProtocol(TMDIChild* Child) {
  Child->Close();
  return std::find(FClosedChildren.begin(), FClosedChildren.end(), Child) != FClosedChildren.end();
}

// Returns the new window, or null when none was made. Null also covers a database that was already
// open and has been brought to the front, so callers must not take it for a failure in every case.
TMDIChild* TMainZarnForm::CreateMDIChild(const AnsiString& FileName, const AnsiString& KeyFieldName,
                                         bool IsNew, bool DispalayDefineFieldDialog,
                                         const TList* AFieldData) {
  FLastChild = nullptr;
  // Windows freed meanwhile leave the list of closed ones.
  std::erase_if(FClosedChildren, [this](TForm* closed) {
    // The stored pointer may belong to a freed window, so it is compared and not dereferenced.
    // Stale entries have to go because a later window could get the same address and would then
    // pass for a closed one.
    for (int32_t i = 0; i < MDIChildCount(); ++i)
      if (MDIChildren(i) == closed) return false;
    return true;
  });
  if (TMDIChild* open = FindOpenDatabase(FileName)) {
    // An empty key field name accepts whatever key the open window uses. Otherwise the names are
    // compared without regard to case, and a match reuses the window.
    if (KeyFieldName.empty() || SameText(KeyFieldName, KeyFieldOf(*open->Manager()))) {
      open->BringToFront();
      open->SetFocus();
      return nullptr;
    }
    // Another key field: the open window must close first, as the user would close it.
    if (!CloseByProtocol(open)) return nullptr;
  }
  // The cursor is saved after the early returns, so both ways out below have to restore it: the
  // exception handler, before it shows a message, and the normal end.
  const TCursor cursor = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  TMDIChild* child = nullptr;
  try {
    // The path is made absolute first, because a bare file name has no folder part to scan.
    if (FAllList) FAllList->ScanDirectory(ExtractFilePath(ExpandFileName(FileName)));
    // The dialog for defining fields needs three things: a new database, a caller that asks for
    // it, and no ready field data. FileNewItemClick passes true, true and nullptr and gets it;
    // FileOpenItemClick passes false for the second and does not. If no engine comes back, no
    // window is made and the lists stay unchanged.
    std::unique_ptr<TDBManager> engine =
        OpenOrCreateDatabase(this, FAllList.get(), FileName, KeyFieldName, IsNew,
                             IsNew && DispalayDefineFieldDialog && !AFieldData, AFieldData);
    if (engine) child = new TMDIChild(std::move(engine), FPlace.DocumentWidth, FPlace.DocumentHeight, false);
  } catch (const Exception& e) {
    Screen->SetCursor(cursor);
    // Without a text the engine stopped the open itself and has asked for it to be repeated.
    if (!e.Message().empty()) Application->ShowException(e);
    return nullptr;
  }
  if (child) {
    FLastChild = child;
    // A closed window freed since the sweep above may have had the address this one now has.
    std::erase(FClosedChildren, child);
    StoryAdd(nullptr, Format(GetResString(OpenedLog), FileName));
    child->FUpdateRequest = [this](TObject* Sender) { UpdateMenuItems(Sender); };
    // The window's own handler is kept and runs first, because it may change Action.
    // DocumentClosed follows just for caFree, so a refused close leaves the recent entries and the
    // list of closed windows alone.
    TCloseEvent own = child->OnClose;
    child->OnClose = [this, child, own](TObject* Sender, TCloseAction& Action) {
      if (own) own(Sender, Action);
      if (Action == caFree) DocumentClosed(child);
    };
    // Moves the file to the front of a list of fixed length. With A, B, C, D and C opened, C is
    // taken out to give A, B, D and an empty place; the shift then gives C, A, B, D. A file not
    // yet listed pushes out the last one: opening E gives E, A, B, C.
    TShowedFileList& list = FPlace.ShowedFileList;
    if (auto same = std::find(list.begin(), list.end(), FileName); same != list.end()) {
      std::move(same + 1, list.end(), same);
      list.back().clear();
    }
    std::move_backward(list.begin(), list.end() - 1, list.end());
    list.front() = FileName;
    // The recent entries offer databases that are not open, so this one leaves them and returns
    // through DocumentClosed. The extension is removed because the captions carry none.
    RemoveOpenedFromRecent(ChangeFileExt(FileName, ""));
  }
  Screen->SetCursor(cursor);
  if (child) ReadDatabaseList(child);
  return child;
}

// Restores the record list saved for the database. If the file is missing, unreadable, empty or
// names impossible records, the method returns before touching the window, which keeps the set it
// has.
void TMainZarnForm::ReadDatabaseList(TMDIChild* Child) {
  TDBManager* engine = Child->Manager();
  const AnsiString listFile = BinListFileName(engine->FullName());
  if (!FileExists(listFile) || engine->FIsLoadState) return;
  AnsiString name, description, classField;
  TInt32List records;
  if (!ReadBinListFile(listFile, name, description, classField, records, nullptr) || records.Count() == 0)
    return;
  // A list that names records the database does not hold is as damaged as a cut one.
  const int32_t total = engine->NTotalPhysical();
  // Record numbers start at 1 and include the total. With 50 records, a single 0 or 51 rejects the
  // whole list, and the check is complete before the enumerator is changed.
  for (int32_t i = 0; i < records.Count(); ++i)
    if (records.AsLongint(i) < 1 || records.AsLongint(i) > total) return;
  // The enumerator and the navigator's count are both set before the window rereads, so that it
  // does not work with a count from the previous set.
  Child->ENumerator()->Assign(records);
  Child->DBNavigator()->SetRecordCount(records.Count());
  Child->ReReadSet();
}

void TMainZarnForm::RemoveOpenedFromRecent(const AnsiString& FileName) {
  int32_t found = -1;
  for (int32_t i = 0; i < 9; ++i)
    if (RecentText(RecentItems[i]) == FileName) found = i;
  if (found < 0) return;
  // Entries below the gap move up by one, and each caption is rebuilt because the number belongs
  // to the slot: with found = 1, "&3 path" becomes "&2 path". Visibility moves along, so the used
  // slots stay together at the top.
  for (int32_t i = found; i < 8; ++i) {
    SetRecent(RecentItems[i], i + 1, RecentText(RecentItems[i + 1]));
    RecentItems[i]->SetVisible(RecentItems[i + 1]->Visible());
  }
  RecentItems[8]->SetCaption("");
  RecentItems[8]->SetVisible(false);
  // As used slots are contiguous from the top, the first one alone tells whether the separator is
  // needed.
  N6->SetVisible(RecentItems[0]->Visible());
}

void TMainZarnForm::ShowRecentFiles() {
  const TShowedFileList& list = FPlace.ShowedFileList;
  int32_t shown = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    // Empty places and files that no longer exist are passed over without using up a slot, so the
    // numbering has no gaps.
    if (list[i].empty() || !FileExists(list[i])) continue;
    // The list itself is searched by exact text in CreateMDIChild, so it can hold one path in two
    // spellings of case. The first, more recent one is shown.
    const bool repeated = std::any_of(list.begin(), list.begin() + i,
                                      [&](const AnsiString& earlier) { return SameText(earlier, list[i]); });
    if (repeated) continue;
    // The increment comes before the number is used: the first entry fills slot 0 and is numbered
    // 1. There are nine slots, so the list must not yield more than nine files.
    TMenuItem* item = RecentItems[shown++];
    SetRecent(item, shown, ChangeFileExt(list[i], ""));
    item->SetVisible(true);
    N6->SetVisible(true);
  }
}

// Runs from the window's OnClose, before the window is freed, so its engine can still be asked for
// the path. The window is recorded as closed first, since FindDocumentWindow and CloseByProtocol
// depend on that.
void TMainZarnForm::DocumentClosed(TMDIChild* Child) {
  FClosedChildren.push_back(Child);
  // A window of a running link request leaves it; the request ends when none is left to pick in.
  if (Child == FLinkSender) FLinkSender = nullptr;
  if (const auto listed = std::find(FLinkList.begin(), FLinkList.end(), Child); listed != FLinkList.end()) {
    FLinkList.erase(listed);
    if (FLinkList.empty()) LinkEnd(nullptr, true);
  }
  // While FGlobalClose is set, closing windows does not push entries into the recent list. A
  // window without an engine has no path to add.
  if (FGlobalClose || !Child->Manager()) return;
  // Runs from the bottom up so that each slot is read before it is overwritten; the other
  // direction would copy the first path into all of them. The ninth path drops out and slot 0
  // becomes free.
  for (int32_t n = 8; n >= 1; --n) {
    SetRecent(RecentItems[n], n + 1, RecentText(RecentItems[n - 1]));
    RecentItems[n]->SetVisible(RecentItems[n - 1]->Visible());
  }
  SetRecent(RecentItems[0], 1, Child->Manager()->FDir + Child->Manager()->FName);
  RecentItems[0]->SetVisible(true);
  N6->SetVisible(true);
}

void TMainZarnForm::RecentFileClick(TObject* Sender) {
  auto* item = static_cast<TMenuItem*>(Sender);
  StoryAdd(item, GetResString(CommandLog));
  // The path is copied before the database is opened, because CreateMDIChild removes the entry
  // from the recent list and the item's caption then names another database or none.
  const AnsiString fileName = DatabaseFileName(RecentText(item));
  if (FileExists(fileName)) {
    CreateMDIChild(fileName);
    return;
  }
  const AnsiString message = Format(GetResString(FileNotFound), fileName);
  StoryAdd(item, message);
  MessageDlg(message, mtError, {mbOK});
  // The slot is found by comparing pointers, so Sender must be one of the nine recent entries.
  const int32_t index = static_cast<int32_t>(std::find(RecentItems, RecentItems + 9, item) - RecentItems);
  for (int32_t i = index; i < 8; ++i) {
    RecentItems[i]->SetCaption(RecentItems[i + 1]->Caption());
    RecentItems[i]->SetVisible(RecentItems[i + 1]->Visible());
  }
  RecentItems[8]->SetCaption("");
  RecentItems[8]->SetVisible(false);
  N6->SetVisible(RecentItems[0]->Visible());
}

TMDIChild* TMainZarnForm::OpenCommandLineDatabase(const std::vector<AnsiString>& Arguments) {
  if (Arguments.empty()) return nullptr;
  AnsiString name = Arguments[0];
  // A path with spaces that was passed without quotes arrives in pieces. They are joined with
  // single spaces until a file exists: "my" and "set.x" are tried as "my", then as "my set.x". If
  // no joined name exists, nothing is opened.
  for (size_t next = 1; !FileExists(name) && next < Arguments.size(); ++next) name += " " + Arguments[next];
  return FileExists(name) ? CreateMDIChild(name) : nullptr;
}

TMDIChild* TMainZarnForm::OpenOnlyDatabaseIn(const AnsiString& Folder) {
  TStringList found;
  FindFilesRecursive(Folder, ProgramOptions().DBExtension, found);
  // With no database or with several in the folder tree there is no clear choice, so nothing is
  // opened.
  return found.Count() == 1 ? CreateMDIChild(found.Strings(0)) : nullptr;
}

void TMainZarnForm::OpenFirstDatabase(const std::vector<AnsiString>& Arguments,
                                      const AnsiString& ProgramFolder) {
  // An old start-up link is removed; nothing in the program makes one.
  if (const AnsiString autostart = AutostartFolder(); !autostart.empty())
    DeleteFile(autostart + "ZarnProgramLink.desktop");
  // Arguments rule out the search of the program folder, even when they name no existing file.
  if (!Arguments.empty()) {
    OpenCommandLineDatabase(Arguments);
  } else {
    // The working folder is put back after the search and the opening. An exception is swallowed
    // here, so that start-up goes on and the folder is restored in that case too.
    const AnsiString current = GetCurrentDir();
    try {
      OpenOnlyDatabaseIn(ProgramFolder);
    } catch (const Exception&) {
      Screen->SetCursor(crDefault);
    }
    SetCurrentDir(current);
  }
  Application->ProcessMessages();
  // Hides headings that would open an empty menu. It looks at the entries' visibility at this
  // moment and does not show a heading again, so entries revealed later need their heading made
  // visible as well.
  for (int32_t i = 0; i < MainMenu1->Items()->Count(); ++i) {
    TMenuItem* menu = MainMenu1->Items()->Items(i);
    bool anyVisible = false;
    for (int32_t k = 0; k < menu->Count() && !anyVisible; ++k) anyVisible = menu->Items(k)->Visible();
    if (!anyVisible) menu->SetVisible(false);
  }
}

void TMainZarnForm::WMDropFiles(const std::vector<AnsiString>& Files) {
  AnsiString message = GetResString(NotDocuments) + "\n";
  bool anyRefused = false;
  for (const AnsiString& file : Files) {
    const AnsiString ext = ExtractFileExt(file);
    bool opened = false;
    // The extension comes with its dot, which is cut off before comparing. The length test keeps a
    // missing extension or a lone dot from matching.
    if (ext.size() > 1 && SameText(ext.substr(1), ProgramOptions().DBExtension)) {
      ProgramOptions().CurrentDatabaseFolder = ExtractFilePath(file);
      opened = CreateMDIChild(file) != nullptr;
    }
    if (!opened) {
      message += file + "\n";
      anyRefused = true;
    }
  }
  if (!anyRefused) return;
  StoryAdd(this, message);
  MessageDlg(message, mtError, {mbOK});
}

void TMainZarnForm::FileNewItemClick(TObject* Sender) {
  TOpenDialog dialog(this);
  dialog.SetFilter(DatabaseFilter());
  // The folder must exist but the file need not, so the name of a new database can be typed into
  // an open dialog.
  dialog.SetOptions(ofHideReadOnly | ofPathMustExist);
  dialog.SetInitialDir(ProgramOptions().CurrentDatabaseFolder);
  dialog.SetTitle("New");
  dialog.SetFileName("");
  StoryAdd(Sender, GetResString(CommandLog));
  // The dialog returns after a name that is already open or a creation that made no window. The
  // loop ends when a database is created or the user cancels.
  while (dialog.Execute()) {
    const AnsiString chosen = dialog.FileName();
    if (BringDatabaseToTop(chosen)) {
      MessageDlg(Format("Database %s already opened!", chosen), mtInformation, {mbOK});
      continue;
    }
    ProgramOptions().CurrentDatabaseFolder = ExtractFilePath(chosen);
    if (TMDIChild* child = CreateMDIChild(chosen, "", true, true, nullptr)) {
      // The fields defined for it get their columns and pages; a database of only the fixed
      // fields gets them from its first import.
      if (!child->IsEmptyBase()) child->ChangeDefaultFormTable();
      return;
    }
  }
}

AnsiString DatabaseFilter() {
  const AnsiString& ext = ProgramOptions().DBExtension;
  return GetResString(ProductName) + " (*." + ext + ")|*." + ext;
}

void TMainZarnForm::FileOpenItemClick(TObject* Sender) {
  TOpenDialog dialog(this);
  // The order of the filters fixes the meaning of FilterIndex below: 1 database, 2 SD file, 3
  // Excel, 4 text. ExcelFileFilter must therefore contribute exactly one pair of label and
  // pattern.
  dialog.SetFilter(DatabaseFilter() + "|" + GetResString(SDFileText) + " (*." + ProgramOptions().SDFExtension +
                   ")|*." + ProgramOptions().SDFExtension + "|" + ExcelFileFilter() +
                   "|Tab-delimited text with field names at first line (*.txt)|*.txt");
  dialog.SetOptions(ofHideReadOnly | ofFileMustExist);
  dialog.SetTitle("Open");
  // This is a reference, so assigning to it changes the program option itself, including when the
  // demo folder is filled in for an empty setting.
  AnsiString& folder = ProgramOptions().CurrentDatabaseFolder;
  if (folder.empty() && DirectoryExists(ProgramFolder() + "DBDEMO")) folder = ProgramFolder() + "DBDEMO";
  dialog.SetInitialDir(folder);
  StoryAdd(Sender, GetResString(CommandLog));
  dialog.SetFileName("");
  dialog.OnSelectionChange = [this](TObject* Dialog) { OpenDialogSelectionChange(Dialog); };
  const bool chosen = dialog.Execute();
  dialog.OnSelectionChange = nullptr;
  MenuHint.reset();
  // Shift held makes an SD file's import quick and its database temporary, and imports every
  // text table of the folder.
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (!chosen) return;
  const AnsiString file = dialog.FileName();
  if (dialog.FilterIndex() == 1) {
    folder = ExtractFilePath(file);
    CreateMDIChild(file);
    return;
  }
  // The flag is shared state outside this method, so it is reset both after a normal end and when
  // an exception passes through. Otherwise a later import would inherit it.
  QuickTemporaryImport = shift;
  try {
    // The source file lends its name to a new database, made without the field dialog. When no
    // window comes back, the import is skipped.
    TMDIChild* child = CreateMDIChild(DatabaseFileName(file), "", true, false, nullptr);
    if (child) {
      // The scope object lives to the end of this block, so it covers whichever import runs and
      // ends with it, also on an exception.
      TAppendDuplicatesScope appendAll;
      if (dialog.FilterIndex() == 2)
        ImportSDF(*child, file, true);
      else if (dialog.FilterIndex() == 3)
        ImportExcel(*child, file, true);
      else
        importText(*child, file, shift);
    }
  } catch (...) {
    QuickTemporaryImport = false;
    throw;
  }
  QuickTemporaryImport = false;
}

void TMainZarnForm::FileCloseItemClick(TObject* Sender) {
  TForm* active = ActiveMDIChild();
  if (!active) return;
  // The caption is logged before Close, after which the window should no longer be used.
  StoryAdd(Sender, Format(GetResString(ClosingLog), active->Caption()));
  active->Close();
}

void TMainZarnForm::FileDeleteItemClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  if (auto* child = dynamic_cast<TMDIChild*>(ActiveMDIChild())) child->DeleteDatabase();
}

// The close message is posted, not sent, so this handler returns before the main window begins to
// close.
void TMainZarnForm::FileExitItemClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  ::PostMessage(Handle(), WM_CLOSE);
}
