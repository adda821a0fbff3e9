// The document window's controls, its creation from an open engine and its end.
#include "docwindow/ui/mdichild.h"

#include <utility>

#include "core/int32list.h"
#include "core/ui/sgsel.h"
#include "core/virtarray.h"
#include "docwindow/mainservices.h"
#include "docwindow/ui/childsearch.h"
#include "docwindow/ui/zarndoc.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/keys.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/scrollbar.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "printing/printform.h"
#include "records/fullentrycontent.h"
#include "search/ui/sbuild.h"
#include "recordsets/permlist.h"

namespace {

// Parent is both the constructor's argument and the visual parent. The pointer returned is a plain
// one that the window keeps in a member, and no code here deletes it. Bounds are relative to
// Parent.
template <class T>
T* Make(TWinControl* Parent, int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  T* control = new T(Parent);
  control->SetParent(Parent);
  control->SetBounds(Left, Top, Width, Height);
  return control;
}

TLabel* MakeLabel(TWinControl* Parent, const AnsiString& Caption, int32_t Left, int32_t Top) {
  TLabel* label = Make<TLabel>(Parent, Left, Top, 40, 13);
  label->SetCaption(Caption);
  return label;
}

// The width of 23 is also the step by which CreateControls places the set buttons, so changing one
// without the other makes them overlap or leaves gaps.
TSpeedButton* MakeSpeed(TWinControl* Parent, const AnsiString& Caption, const AnsiString& Hint, int32_t Left,
                        int32_t Top) {
  TSpeedButton* button = Make<TSpeedButton>(Parent, Left, Top, 23, 22);
  button->SetCaption(Caption);
  button->SetHint(Hint);
  return button;
}

// The drop-down list style lets the user choose an item but not type one, so the change handlers
// deal only with listed names.
TComboBox* MakeCombo(TWinControl* Parent, int32_t Left, int32_t Top, int32_t Width) {
  TComboBox* combo = Make<TComboBox>(Parent, Left, Top, Width, 21);
  combo->SetStyle(csDropDownList);
  return combo;
}

}  // namespace

// DBM must not be null, as it is used at once. The order of the steps matters: controls exist
// before anything touches them, the stored form and table are selected before grid and pages are
// laid out from them, and the combos and the zoom slider get their change handlers only after
// their first values are set, so opening cannot run those handlers.
TMDIChild::TMDIChild(std::unique_ptr<TDBManager> DBM, int32_t ADocWidth, int32_t ADocHeight,
                     bool IsLazyWindow)
    : TForm(Application), DBManager(std::move(DBM)) {
  // 1. An empty database with only the fixed fields has no views of its own yet.
  FIsEmptyBase =
      DBManager->NTotalPhysical() == 0 && DBManager->FDBContent && DBManager->FDBContent->Count() == 3;
  // The control members have no initial values in the class, so no statement above this call may
  // use them.
  CreateControls();
  // 2. Hidden until the end of the creation.
  SetFormStyle(fsMDIChild);
  SetMenu(MainMenu1);
  Hide();
  SetLazyWindow(IsLazyWindow);
  // 3. The size, cut to the main window's client area.
  int32_t width = ADocWidth, height = ADocHeight;
  // Without main window services the requested size stands. The width is cut so that a margin of 2
  // pixels remains: with a client width of 1000, Left 20 and 1100 requested, 1120 exceeds 998 and
  // the width becomes 1000 - 20 - 2 = 978.
  if (const TMainWindowServices* main = MainWindowServices()) {
    if (Left() + width > main->ClientWidth() - 2) width = main->ClientWidth() - Left() - 2;
    const int32_t room = main->ClientHeight() - main->ToolPanelHeight() - main->StatusBarHeight() - 2;
    if (Top() + height > room) height = room;
  }
  SetBounds(Left(), Top(), width, height);
  // 4.
  FEnumerator = std::make_unique<TEnumerator>(DBManager.get());
  FMolecule = std::make_unique<TDrawMolecule>();
  FAppendedMolecule = std::make_unique<TDrawMolecule>();
  FTitleCurrentEntry = DBManager->DatabaseName();
  // 5. The engine's owner is the window; 9. records that the background loader finds from now on
  // join the list at its end.
  AttachEngine();
  // 6.
  SelectStoredForm();
  // The table must be chosen here, because LayoutTableGrid below takes its columns from
  // FSelectedTable, which may be null when the database has no table.
  SelectStoredTable();
  // 7.
  LayoutTableGrid(FSelectedTable);
  // 8.
  SetGridHooks();
  SetMarkHooks();
  SetMatchHooks();
  SetDatasetHooks();
  SetWindowHooks();
  SetDragHooks();
  const int32_t count = DBManager->NTotalPhysical();
  // The count is given before RecordChanged is attached below, so setting it cannot start reading
  // a record through that handler.
  Navigator->SetRecordCount(count);
  ScrollBase->SetMin(1);
  // The maximum never falls below the minimum of 1: an empty database gets the range 1 to 1, not 1
  // to 0. With 0 or 1 records the bar is hidden as there is nowhere to scroll; with 250 it shows
  // and runs from 1 to 250.
  ScrollBase->SetMax(std::max(count, 1));
  ScrollBase->SetVisible(count >= 2);
  // 10.
  Navigator->RecordChanged = [this](int32_t NewRecord) { return RecordChanged(NewRecord); };
  Navigator->SetOnSend([this](TObject*) { SendClick(); });
  Navigator->SetOnRefresh([this](TObject*) { RefreshClick(); });
  Navigator->OnBookmarkCountChange = [this](int32_t Count) { BookmarkCountChanged(Count); };
  // Adding waits for the end of loading, which gives the navigator its append handler then.
  if (!DBManager->FIsLoadState)
    Navigator->SetOnAppend([this](TObject* Sender) { return AppendRecord(Sender); });
  Navigator->SetOnDelete([this](TObject* Sender) { return DeleteCurrentRecord(Sender); });
  Navigator->OnDeleteSuccess = [this](TObject* Sender) { AfterDelete(Sender); };
  Navigator->OnBadNumber = [this](const AnsiString& Text) { return NavigatorBadNumber(Text); };
  // 7. The pages of the selected form.
  LayoutFormPages(FSelectedForm);
  // 11. Only the first record is read.
  if (count == 0) {
    // Record 0 stands for no record; reading is skipped since the list has no first entry to
    // translate.
    UpdateCaption(0);
  } else {
    // The list is addressed by position from 1 and the engine by physical number, so position 1 is
    // translated before the read.
    DBManager->ReadEntry(FEnumerator->LogicalToPhysical(1));
    // The shown record is remembered by its physical number, which stays meaningful when the list
    // is reordered or reduced.
    LabelEntrySettled = DBManager->FLastReadEntry;
    // The rows have a record buffer of their own, FGridEntry, so the first record stays in the
    // engine's buffer for ShowFormData below.
    for (int32_t r = 1; r <= GridDataRows(); ++r) FillGridRow(r);
    ShowRowNumbersAndMarks();
    UpdateCaption(1);
    ShowFormData(FSelectedForm, 1);
  }
  // 12.
  Splitter1->SetVisible(count > 0 && !FLazyWindow);
  // Panel3 holds both the grid and the form pages, so hiding it leaves an empty database with only
  // the tool panel.
  Panel3->SetVisible(count > 0);
  // 13. An empty database opens ready for its first record.
  InitUpdateSwitch(count == 0);
  // 14.
  UpdateSetButtons();
  ComboForm->OnChange = [this](TObject* Sender) { ComboFormChange(Sender); };
  ComboTable->OnChange = [this](TObject* Sender) { ComboTableChange(Sender); };
  SliderZoom->OnChange = [this](TObject* Sender) { SliderZoomChange(Sender); };
  Speed100->OnClick = [this](TObject* Sender) { Speed100Click(Sender); };
  for (TMenuItem* menu : {Edit1, Search1, View1})
    menu->OnClick = [this](TObject* Sender) { Edit1Click(Sender); };
  // Run once by hand: the items were created enabled, and shortcuts such as Ctrl+F work without a
  // menu being opened first, so their state cannot wait for the first click.
  Edit1Click(this);
  // 15. The query form lists the window's database.
  if (Screen->OnActiveFormChange) Screen->OnActiveFormChange(this);
  // Registration comes first, so the finder is in place when the query form is handed this window.
  RegisterWindowSearchDocuments();
  if (FormSearch) FormSearch->AddChildToList(this);
  // 16. The window keeps one reference on its document object.
  FZarnDoc = CreateZarnDoc();
  // This is a plain pointer back to the window. The destructor must set it to null, because
  // clients may hold the document object longer than the window lives.
  FZarnDoc->FDataBase = this;
  FFromAutomation = false;
  FFirstRun = false;
  // 17.
  if (GridData->RowCount() > GridData->FixedRows()) GridData->SetRow(GridData->FixedRows());
  // The cursor goes to the first cell that is not fixed. The guard matters for a grid without data
  // columns: with 2 fixed columns, column 2 exists only when there are at least 3.
  if (GridData->ColCount() > GridData->FixedCols()) GridData->SetCol(GridData->FixedCols());
  Lists1->OnClick = [](TObject* Sender) {
    if (TMainWindowServices* main = MainWindowServices()) main->Lists1Click(Sender);
  };
  Navigator->SetAutoScroll(true);
  // Waiting messages are handled inside this call, so handlers attached above may run here, before
  // the bookmarks are read and the stored sets created.
  Application->ProcessMessages();
  // 18.
  ReadBookmarks();
  // 19.
  if (!DBManager->FIsHidden) Show();
  // 20.
  SpeedManipulateSet->SetEnabled(FEnumerator->Count() > 0);
  if (SpeedManipulateSet->Enabled()) {
    SpeedManipulateSet->SetCursor(crDrag);
  } else {
    // The hint is emptied, not just switched off, so the text appended below stands alone for an
    // empty list. Otherwise it continues "Current set." from CreateControls.
    SpeedManipulateSet->SetHint("");
    SpeedManipulateSet->SetShowHint(false);
  }
  SpeedManipulateSet->SetHint(SpeedManipulateSet->Hint() +
                              " Drag and drop to target to manipulate with different databases");
  // 21.
  CreateStoredSets();
  SpeedConvertTemporary->SetVisible(DBManager->FTemporaryDatabase);
  SpeedConvertTemporary->OnClick = [this](TObject* Sender) { SpeedConvertTemporaryClick(Sender); };
  // 23.
  ShowExpiredReminders();
  // The close handlers are attached as the last step, so the close protocol does not run through
  // them while the window is half built.
  OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

// Whatever may still use the engine goes before FreeEngine: the hierarchy window, the stored-set
// manager and the saving of changed view definitions. The document objects lose their pointer to
// the window afterwards. A pending edit of the shown record is not written here, as
// SaveModifications is not called; that question belongs to the close protocol.
TMDIChild::~TMDIChild() {
  // The end handlers of workers and loader still to come find the window gone.
  FAlive.reset();
  // The hierarchy window goes first and finds the window closed; a grid in its own window comes
  // home, so that it goes with its panel.
  fFormClosed = true;
  delete fSetDisplayControl;
  if (GridData->Parent() != PanelGrid) {
    GridData->SetParent(PanelGrid);
    ScrollBase->SetParent(PanelGrid);
  }
  FPermanentLists.reset();
  ClearSetNames();
  const TCursor cursor = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  if (FFormModified && DBManager) {
    // DBManager is tested above because a failed ReopenDatabase leaves the window without an
    // engine, and then there is nothing to save.
    try {
      DBManager->SaveDBFile("", DBManager->FCurrentDataVersion);
    } catch (const Exception&) {
      // The failure was shown; the window closes all the same.
    }
  }
  FreeEngine();
  // The document object loses its window; clients that still hold it find a closed database.
  if (FZarnDoc) FZarnDoc->FDataBase = nullptr;
  // A document object let go of by ForgetZarnDoc is known only through a weak pointer; lock()
  // gives null when its last client has released it.
  if (const std::shared_ptr<TZarnDoc> forgotten = FForgottenZarnDoc.lock()) forgotten->FDataBase = nullptr;
  FZarnDoc.reset();
  // If the hourglass was already showing on entry, the default cursor is set, so that closing does
  // not leave a waiting cursor behind.
  Screen->SetCursor(cursor == crHourGlass ? crDefault : cursor);
}

// The weak pointer is taken before the strong one is dropped, so the destructor can still reach
// the object while a client holds it. A second call finds FZarnDoc empty and keeps the object
// remembered earlier.
void TMDIChild::ForgetZarnDoc() {
  if (FZarnDoc) FForgottenZarnDoc = FZarnDoc;
  FZarnDoc.reset();
}

// Returns at once when the engine is already gone. The library handles are moved out and an empty
// list put in their place, so the engine's end does not touch them and they can be released after
// it.
void TMDIChild::FreeEngine() {
  if (!DBManager) return;
  // The plug-in libraries of the fields are unloaded only once the engine no longer uses them.
  std::unique_ptr<TList> libraries = std::exchange(DBManager->FListLibraries, std::make_unique<TList>());
  // The record list was built on the engine's raw pointer, so it goes first.
  FEnumerator.reset();
  try {
    DBManager.reset();
  } catch (...) {
    // A damaged engine must not keep the window from closing.
  }
  for (int32_t i = 0; libraries && i < libraries->Count(); ++i)
    FreeLibrary(static_cast<HMODULE>(libraries->Items(i)));
}

// Builds the whole control tree with starting positions; aligned controls then take their size
// from their parent. Most event handlers are attached later by the constructor and its hook
// methods. The exceptions are the link buttons and the menu items made with the local helper,
// which get theirs here.
void TMDIChild::CreateControls() {
  SetCaption("Database");
  SetShowHint(true);
  SetBounds(0, 0, 700, 500);

  PanelTools = Make<TPanel>(this, 0, 0, 700, 52);
  PanelTools->SetAlign(alTop);
  PanelTools->SetCaption("");
  Navigator = Make<TZOVNavigator>(PanelTools, 0, 0, 276, 24);
  rxSwitchUpdate = Make<TrxSwitch>(PanelTools, 280, 2, 70, 22);
  rxSwitchUpdate->SetCaption("&Update");
  Label1 = MakeLabel(PanelTools, "&Zoom", 356, 6);
  SliderZoom = Make<TrxSlider>(PanelTools, 388, 2, 100, 22);
  SliderZoom->SetMinValue(50);
  SliderZoom->SetMaxValue(200);
  SliderZoom->SetIncrement(10);
  SliderZoom->SetValue(100);
  Label3 = MakeLabel(PanelTools, "200", 490, 6);
  Speed100 = MakeSpeed(PanelTools, "&100", "", 514, 2);
  Speed100->SetWidth(32);
  Label4 = MakeLabel(PanelTools, "F&orm", 2, 30);
  ComboForm = MakeCombo(PanelTools, 34, 27, 120);
  Label4->SetFocusControl(ComboForm);
  Label5 = MakeLabel(PanelTools, "&Table", 160, 30);
  ComboTable = MakeCombo(PanelTools, 194, 27, 120);
  Label5->SetFocusControl(ComboTable);
  int32_t x = 320;
  // x is captured by reference and moves on by one button width per call. The first seven buttons
  // stand at 320, 343 and so on to 458, leaving x at 481; the label and the set combo, which ends
  // at 611, follow, and adding 134 puts the next button at 615.
  const auto setButton = [&](const AnsiString& caption, const AnsiString& hint) {
    TSpeedButton* b = MakeSpeed(PanelTools, caption, hint, x, 27);
    x += 23;
    return b;
  };
  SpeedSaveSet = setButton("S", "Save the current set");
  SpeedManipulateSet = setButton("M", "Current set.");
  SpeedSelectAll = setButton("A", "Select all records");
  SpeedDeselectAll = setButton("C", "Clear the selection");
  SpeedInverse = setButton("I", "Invert the selection");
  SpeedMakeSet = setButton("N", "Create a subset of the selected records");
  SpeedDeleteList = setButton("D", "Delete the selected records");
  LabelSet = MakeLabel(PanelTools, "Set:", x + 4, 30);
  ComboSetNames = MakeCombo(PanelTools, x + 30, 27, 100);
  x += 134;
  SpeedRemoveTable = setButton("R", "View table in separate window");
  SpeedConvertTemporary = setButton("P", "Make the temporary database permanent");
  SpeedDisplayHierarchy = setButton("H", "Display hierarchy");
  SpeedCopy = setButton("Cp", "Copy data to database");
  SpeedCompare = setButton("Cm", "Compare");
  CreateDragImages();
  // The link buttons start at the update switch's position and cover the zoom controls' place, so
  // they stay invisible until link mode. Both share one handler, which tells them apart by the
  // Sender.
  ButtonDefineLink = Make<TButton>(PanelTools, 280, 2, 180, 22);
  ButtonDefineLink->SetCaption("Create link for current record");
  ButtonDefineLink->SetVisible(false);
  ButtonCancelLink = Make<TButton>(PanelTools, 464, 2, 150, 22);
  ButtonCancelLink->SetCaption("Cancel link definition");
  ButtonCancelLink->SetVisible(false);
  for (TButton* button : {ButtonDefineLink, ButtonCancelLink})
    button->OnClick = [this](TObject* Sender) { ButtonDefineLinkClick(Sender); };
  PanelList = Make<TPanel>(PanelTools, 556, 0, 140, 26);
  PanelList->SetVisible(false);
  ComboSelectList = MakeCombo(PanelList, 2, 2, 136);
  ComboSelectList->Items().Add("<Retrieve all>");

  Panel2 = Make<TPanel>(this, 0, 52, 10, 400);
  Panel2->SetAlign(alLeft);
  Panel2->SetVisible(false);

  Panel3 = Make<TPanel>(this, 0, 52, 700, 400);
  Panel3->SetAlign(alClient);
  Panel3->SetCaption("");
  Panel3->SetBevelOuter(bvNone);
  PanelGrid = Make<TPanel>(Panel3, 0, 0, 700, 160);
  PanelGrid->SetAlign(alTop);
  PanelGrid->SetBevelOuter(bvNone);
  // Made without the Make helper so that the orientation is set before the control gets its parent
  // and bounds.
  ScrollBase = new TScrollBar(PanelGrid);
  ScrollBase->SetKind(sbVertical);
  ScrollBase->SetParent(PanelGrid);
  ScrollBase->SetBounds(684, 0, 16, 160);
  ScrollBase->SetAlign(alRight);
  GridData = Make<TModifiedStringGrid>(PanelGrid, 0, 0, 684, 160);
  GridData->SetAlign(alClient);
  GridData->SetFixedCols(2);
  GridData->SetDefaultRowHeight(19);
  // The flags are added to the grid's default options; assigning them alone would drop the
  // defaults.
  GridData->SetOptions(GridData->Options() | goColSizing | goColMoving | goEditing);
  Splitter1 = new TSplitter(Panel3);
  Splitter1->SetAlign(alTop);
  Splitter1->SetParent(Panel3);
  // The top of 160 equals PanelGrid's height, which puts the splitter directly beneath the grid it
  // resizes.
  Splitter1->SetBounds(0, 160, 700, 4);
  Splitter1->SetColor(clBlue);
  FormPages = Make<TPageControl>(Panel3, 0, 164, 700, 236);
  FormPages->SetAlign(alClient);

  // The window's menus take the places of the main window's menus of the same groups.
  MainMenu1 = new TMainMenu(this);
  // The top items are created without a click handler; the constructor gives all three Edit1Click,
  // which sets the state of their items.
  const auto topMenu = [this](const AnsiString& caption, uint8_t group) {
    TMenuItem* item = NewItem(caption, scNone, false, true, nullptr);
    item->SetGroupIndex(group);
    MainMenu1->Items()->Add(item);
    return item;
  };
  Edit1 = topMenu("&Edit", 1);
  Search1 = topMenu("&Search", 3);
  View1 = topMenu("&View", 5);
  using THandler = void (TMDIChild::*)(TObject*);
  // The member function pointer is bound to this window in a lambda, so each open window's items
  // act on their own window. The item is returned for callers that hide or tag it.
  const auto item = [this](TMenuItem* Menu, const AnsiString& Caption, THandler Handler, const AnsiString& Name,
                           TShortCut Key = scNone) {
    TMenuItem* added = NewItem(Caption, Key, false, true, [this, Handler](TObject* Sender) { (this->*Handler)(Sender); },
                               Name);
    Menu->Add(added);
    return added;
  };
  item(Edit1, "&Access...", &TMDIChild::Passwords1Click, "Passwords1");
  // Made directly, not with the helper, because its command belongs to the main window and not to
  // a method of this class; the constructor attaches it.
  Lists1 = NewItem("&Lists...", scNone, false, true, nullptr, "Lists1");
  Edit1->Add(Lists1);
  item(Edit1, "&Fields...", &TMDIChild::Records1Click, "Records1");
  item(Edit1, "R&eplace...", &TMDIChild::Replace1Click, "Replace1");
  item(Edit1, "Insert values...", &TMDIChild::Insertvalues1Click, "Insertvalues1");
  item(Search1, "&Find...", &TMDIChild::Search2Click, "Search2", ShortCut('F', {ssCtrl}));
  item(Search1, "Retrieve &all", &TMDIChild::Retrieveall1Click, "Retrieveall1");
  item(Search1, "Sor&t...", &TMDIChild::Sort1Click, "Sort1");
  item(Search1, "Find duplicates...", &TMDIChild::Removedublicates1Click, "Removedublicates1");
  item(Search1, "&Common fragments...", &TMDIChild::Commonfragments1Click, "Commonfragments1",
       ShortCut('M', {ssShift, ssCtrl}))
      ->SetVisible(false);
  // Keys that page through the records from anywhere in the window, without a place in the menu.
  const std::pair<const char*, uint16_t> moves[] = {{"ArrowUp", VK_UP}, {"ArrowDown", VK_DOWN},
                                                    {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT}};
  // The tag selects the table row and also tells ArrowUp1Click which way to move, so the order of
  // the table must not change. Tag 3 takes entry 2, which gives an item named "PageUp1" on
  // Ctrl+PageUp.
  for (int32_t tag = 1; tag <= 4; ++tag) {
    const auto& [caption, key] = moves[tag - 1];
    TMenuItem* move = item(Search1, caption, &TMDIChild::ArrowUp1Click, AnsiString(caption) + "1",
                           ShortCut(key, {ssCtrl}));
    move->SetTag(tag);
    move->SetVisible(false);
  }
  item(View1, "&New form...", &TMDIChild::Newform1Click, "Newform1");
  item(View1, "&Edit form...", &TMDIChild::Editform1Click, "Editform1");
  item(View1, "&Delete form", &TMDIChild::Deleteform1Click, "Deleteform1");
  item(View1, "N&ew table...", &TMDIChild::Newtable1Click, "Newtable1");
  item(View1, "Ed&it table...", &TMDIChild::Edittable1Click, "Edittable1");
  item(View1, "De&lete table", &TMDIChild::Deletetable1Click, "Deletetable1");
  PopupSelect = new TPopupMenu(this);
  PopupSave = new TPopupMenu(this);
  PopupWindowList = new TPopupMenu(this);
  TimerDrawGridCS = new TTimer(this);
  TimerDrawGridCS->SetEnabled(false);
  OpenDialog1 = new TOpenDialog(this);
}

// Looks the form up by the name stored in the engine and fills the combo. A database without forms
// leaves FSelectedForm null and the combo without a selection.
void TMDIChild::SelectStoredForm() {
  TFullFormContent& forms = *DBManager->FDBFormContent;
  FSelectedForm = forms.FindForm(DBManager->FSelectedForm);
  if (FSelectedForm == nullptr && forms.Count() > 0 && forms.GetItem(0) != nullptr) {
    // The stored form no longer exists: the first one takes its place, also in the definition.
    FSelectedForm = forms.GetItem(0);
    // The name is written back with the changed flag, so that engine and window agree on the
    // selection.
    DBManager->FSelectedForm = FSelectedForm->FormName();
    DBManager->FIsFormSelectionChanged = true;
  }
  TStringList names;
  forms.GetFormNames(&names);
  for (int32_t i = 0; i < names.Count(); ++i) ComboForm->Items().Add(names.Strings(i));
  // The entry is found by its object, the form description itself, so the selection does not
  // depend on the order in which the names are listed.
  if (FSelectedForm) ComboForm->SetItemIndex(names.IndexOfObject(FSelectedForm));
}

// Works as SelectStoredForm does, for tables. The same engine flag reports a replaced selection of
// either kind.
void TMDIChild::SelectStoredTable() {
  TFullTableContent& tables = *DBManager->FDBTableContent;
  FSelectedTable = tables.FindTable(DBManager->FSelectedTable);
  if (FSelectedTable == nullptr && tables.Count() > 0 && tables.GetItem(0) != nullptr) {
    FSelectedTable = tables.GetItem(0);
    DBManager->FSelectedTable = FSelectedTable->TableName();
    DBManager->FIsFormSelectionChanged = true;
  }
  TStringList names;
  tables.GetTableNames(&names);
  for (int32_t i = 0; i < names.Count(); ++i) ComboTable->Items().Add(names.Strings(i));
  if (FSelectedTable) ComboTable->SetItemIndex(names.IndexOfObject(FSelectedTable));
}

void TMDIChild::UpdateSetButtons() {
  BookmarkCountChanged(Navigator->BookmarkCount());
}

// Sets the buttons from the number of marks against the list's length. With 10 records, 0 marks
// allow only selecting all, 4 marks allow all the buttons set here, and 10 marks rule out
// selecting all. Deleting also needs update mode.
void TMDIChild::BookmarkCountChanged(int32_t Count) {
  // After the engine is freed there is no list; the count is then 0 and every button set here is
  // disabled.
  const int32_t records = FEnumerator ? FEnumerator->Count() : 0;
  SpeedSelectAll->SetEnabled(records > 0 && Count < records);
  SpeedDeselectAll->SetEnabled(records > 0 && Count > 0);
  SpeedMakeSet->SetEnabled(records > 0 && Count > 0);
  SpeedDeleteList->SetEnabled(records > 0 && Count > 0 && DBManager && DBManager->FIsUpdateEnabled);
}
