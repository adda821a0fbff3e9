// The main window's menu bar. Entries whose commands are not built yet stand disabled, so that no
// entry ever does nothing when chosen.
#include <iterator>
#include <string>

#include "platform/gui/keys.h"
#include "platform/gui/menus.h"
#include "shell/ui/mainform.h"

namespace {

// Top-level menus take a group index: a document window's menu replaces the frame's menus of the
// same group index while the window is active.
TMenuItem* AddMenu(TMainMenu* Menu, const AnsiString& Caption, const AnsiString& Name, uint8_t GroupIndex) {
  // The heading starts enabled and without a handler. File, Tools and Window get theirs at the end
  // of BuildMainMenu; the other headings just open.
  TMenuItem* item = NewItem(Caption, scNone, false, true, nullptr, Name);
  // The headings are built with the indexes 0, 1, 4, 6, 6, 6, 6, so the numbers do not fall from
  // left to right. Merging by group index counts on that order, so a new heading needs an index
  // that fits between its neighbours.
  item->SetGroupIndex(GroupIndex);
  Menu->Items()->Add(item);
  return item;
}

// An entry that acts when Click is given, else stands disabled.
TMenuItem* AddItem(TMenuItem* Parent, const AnsiString& Caption, const AnsiString& Name,
                   TShortCut Shortcut = scNone, TNotifyEvent Click = nullptr) {
  // The enabled state is derived from Click once, here. Assigning a handler to the entry later
  // does not enable it, and clearing one does not disable it; such code must call SetEnabled
  // itself. Parents of submenus, such as Print templates, are given no handler and so start
  // disabled too.
  TMenuItem* item = NewItem(Caption, Shortcut, false, Click != nullptr, Click, Name);
  Parent->Add(item);
  return item;
}

TMenuItem* AddLine(TMenuItem* Parent, const AnsiString& Name = "") {
  TMenuItem* item = NewLine();
  // Most separators stay nameless. A name is given where the separator is also kept in a field, as
  // with N6, which is shown and hidden together with the recent database entries.
  item->SetName(Name);
  Parent->Add(item);
  return item;
}

}  // namespace

// Builds the whole menu in one pass. Each entry is appended to its parent, so the order of the
// calls is the order on screen. The method must run before ShowRecentFiles,
// RemoveOpenedFromRecent, DocumentClosed and OpenFirstDatabase, which use RecentItems, N6 or
// MainMenu1 without a null check.
void TMainZarnForm::BuildMainMenu() {
  MainMenu1 = new TMainMenu(this);

  File1 = AddMenu(MainMenu1, "&File", "File1", 0);
  // The handlers capture the form by plain pointer, so the menu must not outlive it. In the File
  // menu the letters marked with & differ from one another and the recent entries take the digits
  // 1 to 9, so a key picks one entry; keep that when adding a command.
  FileNewItem = AddItem(File1, "&New...", "FileNewItem", ShortCut('N', {ssCtrl}),
                        [this](TObject* Sender) { FileNewItemClick(Sender); });
  FileOpenItem = AddItem(File1, "&Open...", "FileOpenItem", ShortCut('O', {ssCtrl}),
                         [this](TObject* Sender) { FileOpenItemClick(Sender); });
  FileCloseItem = AddItem(File1, "&Close", "FileCloseItem", scNone,
                          [this](TObject* Sender) { FileCloseItemClick(Sender); });
  AddLine(File1);
  FileDeleteItem = AddItem(File1, "&Delete", "FileDeleteItem", scNone,
                           [this](TObject* Sender) { FileDeleteItemClick(Sender); });
  AddLine(File1);
  FileImportItem = AddItem(File1, "&Import...", "FileImportItem", ShortCut('I', {ssCtrl}),
                           [this](TObject* Sender) { FileImportItemClick(Sender); });
  ImportExcelAccess1 = AddItem(File1, "Import Excel/Access files", "ImportExcelAccess1", scNone,
                               [this](TObject* Sender) { ImportExcelAccess1Click(Sender); });
  // The entry has a handler and is therefore enabled, but it stays out of sight. It holds its
  // place in the order, so SetVisible(true) is enough to make it appear between its neighbours.
  // The two other hidden transfer entries below work the same way.
  ImportExcelAccess1->SetVisible(false);
  ImporttoanewDB1 = AddItem(File1, "Import to a new DB", "ImporttoanewDB1", scNone,
                            [this](TObject* Sender) { ImporttoanewDB1Click(Sender); });
  ImporttoanewDB1->SetVisible(false);
  FileExportItem = AddItem(File1, "&Export...", "FileExportItem", ShortCut('E', {ssCtrl}),
                           [this](TObject* Sender) { FileExportItemClick(Sender); });
  ExporttoExcelAccess1 = AddItem(File1, "Export to Excel/Access", "ExporttoExcelAccess1", scNone,
                                 [this](TObject* Sender) { ExporttoExcelAccess1Click(Sender); });
  ExporttoExcelAccess1->SetVisible(false);
  AddLine(File1);
  FilePrintItem = AddItem(File1, "&Print...", "FilePrintItem", ShortCut('P', {ssCtrl}),
                          [this](TObject* Sender) { FilePrintItemClick(Sender); });
  FilePrinterSetupItem = AddItem(File1, "Printer &setup...", "FilePrinterSetupItem", scNone,
                                 [this](TObject* Sender) { FilePrinterSetupItemClick(Sender); });
  // This entry is the parent of the template commands and gets no handler of its own. The four
  // commands below are added to it rather than to File1.
  FilePrintTemplatesItem = AddItem(File1, "Print &templates", "FilePrintTemplatesItem");
  FileNewFormItem = AddItem(FilePrintTemplatesItem, "New &form...", "FileNewFormItem", scNone,
                            [this](TObject* Sender) { FileNewFormItemClick(Sender); });
  FileNewTableItem = AddItem(FilePrintTemplatesItem, "New &table...", "FileNewTableItem", scNone,
                             [this](TObject* Sender) { FileNewTableItemClick(Sender); });
  FileDeleteTemplateItem = AddItem(FilePrintTemplatesItem, "&Delete", "FileDeleteTemplateItem", scNone,
                                   [this](TObject* Sender) { FileDeleteTemplateItemClick(Sender); });
  FileEditTemplateItem = AddItem(FilePrintTemplatesItem, "&Edit...", "FileEditTemplateItem", scNone,
                                 [this](TObject* Sender) { FileEditTemplateItemClick(Sender); });
  FilePrintItem->SetHint("Print database content");
  FilePrinterSetupItem->SetHint("Change printing conditions");
  FilePrintTemplatesItem->SetHint("Manipulation with forms");
  FileNewFormItem->SetHint("Creation of a new print form");
  FileDeleteTemplateItem->SetHint("Delete current print form");
  FileEditTemplateItem->SetHint("Edit current print form");
  FilePrintItem->SetHelpContext(58);
  FilePrinterSetupItem->SetHelpContext(65);
  FilePrintTemplatesItem->SetHelpContext(90);
  N4 = AddLine(FilePrintTemplatesItem, "N4");
  // N6 heads the block of recent databases. While that block is empty N6 must be hidden as well,
  // or it would stand directly above the separator that precedes Exit.
  N6 = AddLine(File1, "N6");
  N6->SetVisible(false);
  // Nine slots are made once and refilled later, so the code for recent files changes captions and
  // visibility and does not add or delete entries. The caption is a placeholder such as "N1name1"
  // for i = 0. Since it is not empty, visibility and not the caption tells whether a slot is in
  // use.
  for (int32_t i = 0; i < 9; ++i) {
    const AnsiString name = "N" + std::to_string(i + 1) + "name1";
    RecentItems[i] = AddItem(File1, name, name, scNone, [this](TObject* Sender) { RecentFileClick(Sender); });
    RecentItems[i]->SetVisible(false);
  }
  AddLine(File1);
  FileExitItem = AddItem(File1, "E&xit", "FileExitItem", ShortCut('X', {ssAlt}),
                         [this](TObject* Sender) { FileExitItemClick(Sender); });

  Edit1 = AddMenu(MainMenu1, "&Edit", "Edit1", 1);
  Lists1 = AddItem(Edit1, "&Lists...", "Lists1", scNone, [this](TObject* Sender) { Lists1Click(Sender); });
  Lists1->SetHelpContext(88);

  // This heading is created without entries and hidden. OpenFirstDatabase would hide it too,
  // because it hides each heading that has no visible entry.
  ASearch = AddMenu(MainMenu1, "Adv.Search", "ASearch", 4);
  ASearch->SetVisible(false);

  // Tools, Diversity, Window and Help share the group index 6, so a document window's menu of that
  // index takes the place of all four while the window is active.
  Tools1 = AddMenu(MainMenu1, "&Tools", "Tools1", 6);
  Commonlistmanagement1 = AddItem(Tools1, "St&ored sets management...", "Commonlistmanagement1", scNone,
                                  [this](TObject* Sender) { Commonlistmanagement1Click(Sender); });
  Commonlistmanagement1->SetVisible(false);
  ToolOptionsItem = AddItem(Tools1, "&Options...", "ToolOptionsItem", scNone,
                            [this](TObject* Sender) { ToolOptionsItemClick(Sender); });
  ToolOptionsItem->SetHint("Change options");
  ToolOptionsItem->SetHelpContext(6);
  AddLine(Tools1);
  ToolPredictPopup = AddItem(Tools1, "&Predict", "ToolPredictPopup");
  ToolPredictPopup->SetHint("Prediction atom-assigned properties");
  // The external-file entries get their handlers once the window is made.
  PredictExternalItem = AddItem(ToolPredictPopup, "&External file...", "PredictExternalItem");
  // Both prediction submenus have an external-file entry that is created without a handler and so
  // is disabled. The code that supplies the handlers must enable the entries as well.
  ToolPredictPropertiesPopup = AddItem(Tools1, "P&redict description", "ToolPredictPropertiesPopup");
  ToolPredictPropertiesPopup->SetHint("Structural fragments file description");
  PredictPropertiesExternalItem =
      AddItem(ToolPredictPropertiesPopup, "&External file", "PredictPropertiesExternalItem");
  for (TMenuItem* external : {PredictExternalItem, PredictPropertiesExternalItem})
    external->SetHint("Open file at another location, than default directory");
  ToolCreatePredictItem = AddItem(Tools1, "&Create file for prediction...", "ToolCreatePredictItem", scNone,
                                  [this](TObject* Sender) { ToolCreatePredictItemClick(Sender); });
  ToolCreatePredictItem->SetHint("Scan database content and create file which will be used for prediction");
  // AddItem has enabled this entry because it has a handler, so it must be disabled explicitly to
  // start out unavailable.
  ToolCreatePredictItem->SetEnabled(false);

  Diversity = AddMenu(MainMenu1, "&Diversity", "Diversity", 6);
  Diversity1 = AddItem(Diversity, "&Diversity of dataset...", "Diversity1", scNone,
                       [this](TObject* Sender) { Diversity1Click(Sender); });
  Diversity1->SetHelpContext(114);
  Findsimilarcompounds1 = AddItem(Diversity, "Find &similar compounds...", "Findsimilarcompounds1", scNone,
                                  [this](TObject* Sender) { Findsimilarcompounds1Click(Sender); });
  AddLine(Diversity);

  Window1 = AddMenu(MainMenu1, "&Window", "Window1", 6);
  WindowCascadeItem = AddItem(Window1, "&Cascade", "WindowCascadeItem", scNone,
                              [this](TObject* Sender) { WindowCascadeItemClick(Sender); });
  // Both tile commands end in the same handler and differ in the direction passed as its second
  // argument. For that reason the lambda, not the handler, decides between horizontal and
  // vertical.
  WindowTileHorizontallyItem =
      AddItem(Window1, "&Tile horizontally", "WindowTileHorizontallyItem", ShortCut(VK_F4, {ssShift}),
              [this](TObject* Sender) { WindowTileItemClick(Sender, tbHorizontal); });
  WindowTileverticallyItem = AddItem(Window1, "Tile &vertically", "WindowTileverticallyItem", scNone,
                                     [this](TObject* Sender) { WindowTileItemClick(Sender, tbVertical); });
  AddLine(Window1);
  WindowArrangeItem = AddItem(Window1, "&Arrange Icons", "WindowArrangeItem", scNone,
                              [this](TObject* Sender) { WindowArrangeItemClick(Sender); });
  AddLine(Window1);
  WindowMinimizeItem = AddItem(Window1, "&Minimize All", "WindowMinimizeItem", scNone,
                               [this](TObject* Sender) { WindowMinimizeItemClick(Sender); });
  WindowRestoreAllItem = AddItem(Window1, "&Restore all", "WindowRestoreAllItem", scNone,
                                 [this](TObject* Sender) { WindowRestoreAllItemClick(Sender); });
  AddLine(Window1);
  WindowCloseAllItem = AddItem(Window1, "&Close all", "WindowCloseAllItem", scNone,
                               [this](TObject* Sender) { WindowCloseAllItemClick(Sender); });
  AddLine(Window1);
  WindowThreadsItem = AddItem(Window1, "&Threads", "WindowThreadsItem");
  WindowThreadsItem->SetHint("Operate with background processes");
  WindowThreadsItem->SetHelpContext(86);
  // The three arrays are matched by position: the field to fill, the entry's name and its tag. The
  // fields are listed by address so that the loop can store each new entry in its member. A new
  // job needs an element at the same position in all three, since the loop takes its bound from
  // this array alone.
  TMenuItem** threads[] = {&ItemThreadSDF,    &ItemThreadRDF,   &ItemThreadJCAMP,    &ItemThreadCopy,
                           &ItemThreadList,   &ItemThreadPrint, &ItemThreadLoadList, &ItemThreadSort,
                           &ItemThreadSearch, &ItemThreadExcel, &ItemCustomThread};
  const char* threadNames[] = {"ItemThreadSDF",    "ItemThreadRDF",   "ItemThreadJCAMP",    "ItemThreadCopy",
                               "ItemThreadList",   "ItemThreadPrint", "ItemThreadLoadList", "ItemThreadSort",
                               "ItemThreadSearch", "ItemThreadExcel", "ItemCustomThread"};
  // The tag names the job whose window the entry brings forward.
  const intptr_t threadTags[] = {1, 13, 2, 3, 4, 5, 6, 7, 8, 10, 9};
  // The tags do not follow the position. For i = 1 the RDF entry gets tag 13, for i = 9 the Excel
  // entry gets 10, and for i = 10 the custom entry gets 9. Reordering one array alone would make
  // entries bring forward another job's window.
  for (size_t i = 0; i < std::size(threads); ++i) {
    // The custom entry is also created with the handler, which leaves it enabled. Its handler is
    // cleared after the loop; had none been passed here, AddItem would have made it a disabled
    // entry that could not open its submenu.
    TMenuItem* entry = AddItem(WindowThreadsItem, threadNames[i], threadNames[i], scNone,
                               [this](TObject* Sender) { ShowThreadWindow(Sender); });
    entry->SetTag(threadTags[i]);
    // Radio items with the same group index exclude one another, so at most one thread entry
    // carries the mark. The number 101 keeps the group apart from the indexes used by the
    // headings.
    entry->SetGroupIndex(101);
    entry->SetRadioItem(true);
    // An entry starts hidden, with its own name as a placeholder caption.
    entry->SetVisible(false);
    *threads[i] = entry;
  }
  // The custom entry's own entries act; it only opens them.
  ItemCustomThread->OnClick = nullptr;

  Help1 = AddMenu(MainMenu1, "&Help", "Help1", 6);
  HelpContentItem = AddItem(Help1, "&Content", "HelpContentItem", scNone,
                            [this](TObject* Sender) { HelpContentItemClick(Sender); });
  HelpContentItem->SetHint("Shows help content");
  AddLine(Help1);
  WWWZarnnews1 = AddItem(Help1, "WWW: Zarn news", "WWWZarnnews1", scNone,
                         [this](TObject* Sender) { WWWZarnnews1Click(Sender); });
  WWWExposureZarndata1 = AddItem(Help1, "WWW: Exposure Zarn data", "WWWExposureZarndata1", scNone,
                                 [this](TObject* Sender) { WWWExposureZarndata1Click(Sender); });
  AddLine(Help1);
  HelpAboutItem = AddItem(Help1, "&About", "HelpAboutItem", scNone,
                          [this](TObject* Sender) { HelpAboutItemClick(Sender); });
  HelpAboutItem->SetHint("Shows About dialog");

  // The states follow the situation each time one of these menus opens.
  for (TMenuItem* menu : {File1, Tools1, Window1})
    menu->OnClick = [this](TObject* Sender) { UpdateMenuItems(Sender); };
  // Selecting means moving onto an entry, while choosing it goes to OnClick. The selection handler
  // therefore receives entries that are not carried out.
  MainMenu1->OnSelect = [this](TMenuItem* Item) { WMMenuSelect(Item); };
  // The menu is attached to the window after its entries, states and handlers are in place, so a
  // half-built menu is not shown.
  SetMenu(MainMenu1);
  // The open document windows are listed at the Window menu's end.
  SetWindowMenu(Window1);
}
