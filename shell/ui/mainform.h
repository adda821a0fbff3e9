#pragma once
// The program's one main window: a multi-document frame whose child windows are the document
// windows of open databases, with the main menu, the toolbar row above the document area and the
// status bar below it. It remembers its place, the size of new document windows and the recent
// database files between runs, and filters the exceptions that reach the application.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "docwindow/mainservices.h"
#include "platform/gui/forms.h"
#include "shell/mainplace.h"

class TAboutBoxDlg;
class TBevel;
class TBitmap;
class TCanvas;
class TDBManager;
class TDropHighlight;
class TDynLibrary;
class TFormRadioGroup;
class TGraphHintWindow;
class THelpObject;
class TLabel;
class TList;
class TListMaintain;
class TMainMenu;
class TMDIChild;
class TMenuItem;
class TOpenDialog;
class TPaintData;
class TPanel;
class TPrintFormDescription;
class TSaveDialog;
class TSpeedButton;
class TStatusBar;
class TStrings;

// Posted to the main window once its creation has finished: the database named on the command
// line opens from the message loop.
constexpr uint32_t WM_DEFERREDOPEN = 0x465;
// Posted when the engine asks for a database to be opened again (after it built the database's
// address cache on a first open): the opening is repeated from the message loop.
constexpr uint32_t WM_REOPENDATABASE = 0x466;

class TMainZarnForm : public TForm, public TMainWindowServices {
 public:
  explicit TMainZarnForm(TComponent* AOwner);
  ~TMainZarnForm() override;

  // The window's own events.
  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  // The program's close: every document window closes with it (its unsaved edit is dropped
  // without a question) unless one refuses, when the windows that stay are marked back.
  bool CloseQuery() override;
  void FormDestroy(TObject* Sender);
  // The application's exception and hint handlers while the window lives.
  void AppExceptionFilter(TObject* Sender, const std::exception& E);
  void AppHint(TObject* Sender);
  // A double-click on the document area with Shift and Ctrl held switches the clipboard's CAS
  // monitor on for the run when the CAS lookup library "Numorel.so" lies beside the program.
  void FormDblClick(TObject* Sender);
  void PanelToolDblClick(TObject*) {}
  // The clipboard changed: a CAS number with a correct check digit or a text of an InChIKey's
  // shape is looked up while the monitor is on.
  void WMClipboardUpdate();
  // The CAS structure window's arrows: the compound of the CAS number Text.
  void BrowseCASNumber(const AnsiString& Text);
  bool CASMonitorOn() const { return FCASPresent != nullptr; }

  // Every way into a database ends here. Opens the database FileName (any extension; a name
  // without folder lies in the program folder), or creates it when IsNew (with the fields of
  // AFieldData, else those the user defines when DispalayDefineFieldDialog, else the default ones),
  // in a new document window of the document size. KeyFieldName, when not empty, names the field
  // the engine uses as the record key. Nil when the database is open already with that key (its
  // window comes to the front), when its open window refuses to close for another key, or when it
  // cannot be opened (the engine told the user why).
  TMDIChild* CreateMDIChild(const AnsiString& FileName, const AnsiString& KeyFieldName = "",
                            bool IsNew = false, bool DispalayDefineFieldDialog = true,
                            const TList* AFieldData = nullptr);
  // The document window showing the database FileName (any extension, same file after resolving
  // links), nil when none.
  TMDIChild* FindOpenDatabase(const AnsiString& FileName) const;
  // The arguments are joined with blanks until they name an existing file (a path with a blank
  // may arrive split), which is opened.
  TMDIChild* OpenCommandLineDatabase(const std::vector<AnsiString>& Arguments);
  // Opens the database in Folder or its subfolders when there is exactly one.
  TMDIChild* OpenOnlyDatabaseIn(const AnsiString& Folder);
  // The opening once start-up has finished: the command line's database, else the only one
  // beside the program; then top-level menus without a visible entry are hidden.
  void OpenFirstDatabase(const std::vector<AnsiString>& Arguments, const AnsiString& ProgramFolder);
  // The window CreateMDIChild made last; nil while a call runs.
  TMDIChild* LastChild() const { return FLastChild; }

  // The File menu's commands.
  void FileNewItemClick(TObject* Sender);
  void FileOpenItemClick(TObject* Sender);
  void FileCloseItemClick(TObject* Sender);
  void FileDeleteItemClick(TObject* Sender);
  void FileExitItemClick(TObject* Sender);
  // File > Export and File > Import: a file dialog offering what the document window can transfer
  // now, with an options panel below its file list; the chosen file and transfer code go to the
  // window's ProcessExport or ProcessImport.
  void FileExportItemClick(TObject* Sender);
  // The outside exchange library's two commands for the active document window.
  void ImportExcelAccess1Click(TObject* Sender);
  void ExporttoExcelAccess1Click(TObject* Sender);
  void FileImportItemClick(TObject* Sender);
  // The export target of Code as the dialog left it: the entry's extension appended when the name has
  // another, the overwrite question when the file exists and will not be split, the extension cut
  // off a database copy's name, which must not be an open database. False: the export stops.
  bool ExportTargetAccepted(TMDIChild& Child, AnsiString& FileName, int32_t Code);
  // The panels come with the dialog's show, follow its filter and hand their choices over at close.
  void SaveDialog1Show(TObject* Sender);
  void SaveDialog1TypeChange(TObject* Sender);
  void SaveDialog1Close(TObject* Sender);
  void OpenImportShow(TObject* Sender);
  void OpenImportTypeChange(TObject* Sender);
  void OpenImportClose(TObject* Sender);
  TSaveDialog* SaveDialog1 = nullptr;
  // The folders of the last export target and import source.
  AnsiString FExportDirectory, FImportDirectory;
  // The code of the last import, whose entry the import dialog preselects.
  int32_t FImportEnum = -1;
  // The transfer code of each filter position of the open dialog, from position 1 on.
  std::vector<int32_t> FExportCodes, FImportCodes;
  // Filter positions (1-based; -1 when absent) of the entries the panels arrange for.
  int32_t FListIndexStore = -1, FTextIndexStore = -1, FRadioIndexStore = -1, FJCAMPSaveIndex = -1,
          FSmilesSaveIndex = -1, fInChISaveIndex = -1, fInChIKeySaveIndex = -1, FSDFEditIndexStore = -1,
          FRDFEditIndexStore = -1, FJCAMPEditIndexStore = -1, FExcelEditIndexStore = -1,
          FAccessEditIndexStore = -1, FTextEditIndexStore = -1, FListEditIndexStore = -1;
  // The export panel's choices.
  bool FSDFChembaseCompartible = true, fAddSDFHydrogens = false, fAddIDNumber = false;
  int32_t FNExportedMax = 2000000000;
  // The panel of each dialog and the dialog itself while it shows.
  TFormRadioGroup *FExportListRadio = nullptr, *FImportListRadio = nullptr;
  TOpenDialog *FExportDialogHandle = nullptr, *FImportDialogHandle = nullptr;
  // File > Import to a new DB: the chosen SD or RD file fills a new database of its name beside
  // it, every record appended; an existing database of that name is deleted first only when the
  // user agrees, else another name is asked for.
  void ImporttoanewDB1Click(TObject* Sender);
  // A recent database entry: opens it, or says it is gone and removes it from the menu.
  void RecentFileClick(TObject* Sender);
  // Files dropped on the window: databases open, the others are listed in one error message.
  void WMDropFiles(const std::vector<AnsiString>& Files);
  // Enables the commands as the situation allows: the number of document windows, the active one's
  // lock and whether its database is damaged. Runs whenever one of those may have changed.
  void UpdateMenuItems(TObject* Sender);
  // A damaged database active locks every command but File > Export and says so, once per change
  // into that state; a sound one active unlocks them again.
  void SetDataValidity(bool Valid);
  bool IsBadData() const { return FIsBadData; }
  // The numeric fields of the active database that carry atom assignments, themselves or through
  // the record field holding them; List, when given, gets the name of the field with the flag and
  // the counted field's place as its object.
  int32_t CountAtomAssignedFields(TStrings* List) const;
  // A print template entry: it becomes the ticked one and the active database's choice.
  void SelectPrintTemplate(TObject* Sender);
  // File > Print templates: a new print form or table made in its designer joins the entries,
  // ticked; Edit opens the ticked one's designer; Delete removes it (after the engine's question)
  // and ticks the entry now in its place.
  void FileNewFormItemClick(TObject* Sender);
  void FileNewTableItemClick(TObject* Sender);
  void FileEditTemplateItemClick(TObject* Sender);
  void FileDeleteTemplateItemClick(TObject* Sender);
  // File > Print: the active document window's set through the ticked template, in the print
  // preview; File > Printer setup: the printer's paper and orientation.
  void FilePrintItemClick(TObject* Sender);
  void FilePrinterSetupItemClick(TObject* Sender);
  // Template as a print template description; for an object of another kind "Unrecognized print
  // template. Please, contact with supplier." goes to Child's history log and is shown, and the
  // result is nil.
  TPrintFormDescription* RecognizedTemplate(TObject* Template, TObject* Child);
  // File > Import of a print template: read into the window's database, it gets its entry, ticked;
  // a file that does not read is reported as errors are.
  void ImportTemplateFile(TMDIChild& Child, const AnsiString& FileName);
  // Adds a ticked template entry named Name with tag Tag (the template's position + 1).
  void AddTemplateEntry(const AnsiString& Name, int32_t Tag);
  // The menu selection moved onto Item (nullptr: a menu closed): over a print template entry the
  // hint beside the pointer describes that template, elsewhere it goes.
  void WMMenuSelect(TMenuItem* Item);
  void PaintTemplateHint(TObject* Sender, TCanvas* Canvas);
  // What the hint says of PrintTemplate: its title, its records per page, the heading of its fields
  // and the names of those the active database has ("Numeration" for the record number).
  std::vector<AnsiString> TemplateHintLines() const;
  // The open dialogs' selection moved onto another file: a definition file's preview shows beside
  // the dialog, below it.
  void OpenDialogSelectionChange(TObject* Dialog);
  // Draws the preview of the selected file: its dates and fields when it is a definition file.
  void PaintFilePreview(TObject* Sender, TCanvas* Canvas);
  // The definition file of the active document window's database; empty when the active child
  // window is of another kind or there is none.
  AnsiString ActiveDocumentName() const;
  // Brings the first document window, in child order, whose definition file is FileName to the
  // top (the same file after resolving links and "."; letter case counts); false when none is open.
  bool BringDatabaseToTop(const AnsiString& FileName);
  // The template the hint describes, and the hint while it shows.
  TPrintFormDescription* PrintTemplate = nullptr;
  std::unique_ptr<TGraphHintWindow> MenuHint;
  // The entries of help and service plug-ins, made once while the window is created; an entry's
  // click runs its plug-in's command on the active document window's structure.
  void AddPluginMenuItems();
  void ServiceItemClick(TObject* Sender);
  // Window > Threads: the entry's job window comes to the front (the print job's abort window, the
  // query form for the search); a job that has ended says so.
  void ShowThreadWindow(TObject* Item);
  // Help's two pages: 0 the news page, 1 the data exposure page.
  void OpenWebPage(int32_t PageIndex);
  void WWWZarnnews1Click(TObject*) { OpenWebPage(0); }
  void WWWExposureZarndata1Click(TObject*) { OpenWebPage(1); }
  // Tools > Stored sets management...: the active document window's stored sets.
  void Commonlistmanagement1Click(TObject* Sender);
  // Diversity > Find similar compounds...: the analog search of an SD file's structures in the
  // active database, after its export right was given.
  void Findsimilarcompounds1Click(TObject* Sender);

  // Prediction files (mainformprediction.cpp). Create builds a new code file from the atom-assigned
  // values of the records the active window shows; Predict shows what a file predicts for a drawn
  // structure; Predict description browses a file and may rename it.
  void ToolCreatePredictItemClick(TObject* Sender);
  void PredictItemClick(TObject* Sender);
  void PredictDescriptionItemClick(TObject* Sender);
  // The entries of known prediction file I (0-based) in both submenus, tag I + 1.
  void AddPredictionMenuItems(int32_t I);
  // Result windows opened in this run.
  int32_t FPredShowCount = 0;

  // The Window menu's commands.
  void WindowCascadeItemClick(TObject* Sender);
  void WindowTileItemClick(TObject* Sender, TTileMode Mode);
  void WindowArrangeItemClick(TObject* Sender);
  void WindowMinimizeItemClick(TObject* Sender);
  void WindowRestoreAllItemClick(TObject* Sender);
  // Asks every document window to close, the last first; one that refuses stays open.
  void WindowCloseAllItemClick(TObject* Sender);
  // A document window closed: its database goes on top of the recent entries.
  void DocumentClosed(TMDIChild* Child);

  // The services of the document windows.
  int32_t ClientWidth() const override { return TForm::ClientWidth(); }
  int32_t ClientHeight() const override { return TForm::ClientHeight(); }
  int32_t ToolPanelHeight() const override;
  int32_t StatusBarHeight() const override;
  void SetStatusPanel(int32_t Index, int32_t Width, const AnsiString& Text) override;
  void PostMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) override;
  // Adds to the internal clipboard: a structure control's molecule (the control itself or an item
  // of its popup menu), a spectrum, a structure icon or a picture icon; other senders add nothing.
  void AddToCash(TObject* Sender) override;
  // A spectrum of a data form (spline, line, least-squares line, contour map or histogram) goes to
  // a file as a field value, through the field-data save dialog; other senders do nothing.
  void SaveGraphic(TObject* Sender) override;
  // The print template ticked in File > Print templates, from the template list of aChild's
  // database (nil: the active child window); nil when aChild is no document window or none is
  // ticked.
  TObject* GetSelectedTemplate(TObject* aChild) override;
  bool CannotUpdate() const override { return FCannotUpdate; }
  void SetCannotUpdate(bool Value) override { FCannotUpdate = Value; }
  // Edit > Lists...: the value-list tools over the program's list set.
  void Lists1Click(TObject* Sender) override;

  void WndProc(TMessage& Message) override;

  // The toolbar (mainformtoolbarcommands.cpp). The buttons that forward to the active document
  // window's commands do nothing when the active child window is another kind of window.
  void SpeedOpenClick(TObject* Sender);
  void SpeedEditFieldsClick(TObject* Sender);
  void SpeedSearchFindClick(TObject* Sender);
  void SpeedEditFormClick(TObject* Sender);
  void SpeedEditTableClick(TObject* Sender);
  void SpeedTileHClick(TObject* Sender);
  void SpeedTileVClick(TObject* Sender);
  // The internal clipboard: a row of thumbnails after SpeedAdd that the user drags into records.
  // SpeedAdd asks for a picture, structure or spectrum file; "Can not load file" when it does not
  // read.
  void SpeedAddClick(TObject* Sender);
  // A thumbnail holding a copy of Object, 4 pixels after the last one; named after the active
  // document window's current record.
  void AddCashItem(const TObject* Object);
  // Removes one thumbnail, closing its gap, or all of them when Thumbnail is nil.
  void RemoveCashItem(TObject* Thumbnail);
  // The thumbnails in the row, from left to right.
  std::vector<TPaintData*> CashItems() const;
  // The active database's web address: a file beside the database when one is named so, else an
  // http or https address, opened by the desktop.
  void LabelServerClick(TObject* Sender);
  // A new mail to the active database's owner.
  void LabelContactClick(TObject* Sender);
  // The labels stand at the panel's right end, 4 pixels in.
  void PanelLazyResize(TObject* Sender);
  // The identifiers of the clipboard's text (mainformidsearch.cpp) are searched in every open
  // document window; those no database holds are listed and offered in a text window.
  void SpeedIndexSearchClick(TObject* Sender);
  // The InChI (SpeedCopyInChI) or InChIKey (other senders) of the active document window's current
  // structure replaces the clipboard's content, once the database's export right is given.
  void SpeedCopyInChIClick(TObject* Sender);

  // Database links between document windows (mainformlinks.cpp). LinkRequest offers the document
  // windows the target may be (DatabaseName: the target's definition file; FieldName: its key
  // field) for the user to pick a record in; AOnLinkEnd hears the link value as a memory stream
  // holding one length-prefixed string, an empty stream when the key field cannot be linked, or
  // nil when nothing was picked. Every other window is hidden, FromDatabase disabled, the main
  // menus and the toolbar hidden until LinkEnd.
  void LinkRequest(const AnsiString& DatabaseName, const AnsiString& FieldName, TMDIChild* FromDatabase,
                   std::function<void(TObject* Stream)> AOnLinkEnd);
  // A link button of an offered window: Window's current record is linked unless Cancelled; every
  // window, menu and the toolbar show again.
  void LinkEnd(TObject* Window, bool Cancelled);
  // Moves the window of LinkFile, opened when needed, to the record that LinkValue (the stored
  // bytes) names through the field KeyFieldName, beside SourceWindow.
  void JumpToLinkedRecord(const AnsiString& LinkFile, const AnsiString& KeyFieldName, TMDIChild* SourceWindow,
                          const AnsiString& LinkValue);
  // The windows offered by the running link request.
  const std::vector<TMDIChild*>& LinkList() const { return FLinkList; }
  // The hand-over messages; each names its control or window by its handle and is ignored when
  // that is gone.
  void WMLinkRequest(intptr_t LParam);
  void WMLinkJump(intptr_t LParam);
  void WMStructureToQuery(intptr_t WParam);
  void WMShowForm(intptr_t LParam);

  int32_t DocumentWidth() const { return FPlace.DocumentWidth; }
  int32_t DocumentHeight() const { return FPlace.DocumentHeight; }
  const TShowedFileList& ShowedFileList() const { return FPlace.ShowedFileList; }
  bool GlobalClose() const { return FGlobalClose; }

  // All value lists of the program folder and of the database folders.
  std::unique_ptr<TListMaintain> FAllList;
  bool FCannotUpdate = false;

  // Controls, named as the form names them.
  TStatusBar* StatusBar;
  TPanel* PanelTool;
  TSpeedButton *SpeedNew, *SpeedOpen, *SpeedExport, *SpeedImport, *SpeedEditFields, *SpeedSearchFind,
      *SpeedEditForm, *SpeedEditTable, *SpeedTileH, *SpeedTileV, *SpeedIndexSearch, *SpeedCopyInChI,
      *SpeedCopyInChIKey, *SpeedAdd;
  TBevel *Bevel1, *Bevel2;
  TLabel *LabelDescription, *LabelServer, *LabelContact;
  TDropHighlight* DropHighlight1;
  TAboutBoxDlg* AboutBoxDlg1;

  TMainMenu* MainMenu1;
  TMenuItem *File1, *FileNewItem, *FileOpenItem, *FileCloseItem, *FileDeleteItem, *FileImportItem,
      *ImportExcelAccess1, *ImporttoanewDB1, *FileExportItem, *ExporttoExcelAccess1, *FilePrintItem,
      *FilePrinterSetupItem, *FilePrintTemplatesItem, *FileNewFormItem, *FileNewTableItem,
      *FileDeleteTemplateItem, *FileEditTemplateItem, *N4, *N6, *FileExitItem;
  // The recent database entries N1name1 to N9name1.
  TMenuItem* RecentItems[9];
  TMenuItem *Edit1, *Lists1;
  TMenuItem* ASearch;
  TMenuItem *Tools1, *Commonlistmanagement1, *ToolOptionsItem, *ToolPredictPopup, *PredictExternalItem,
      *ToolPredictPropertiesPopup, *PredictPropertiesExternalItem, *ToolCreatePredictItem;
  TMenuItem *Diversity, *Diversity1, *Findsimilarcompounds1;
  TMenuItem *Window1, *WindowCascadeItem, *WindowTileHorizontallyItem, *WindowTileverticallyItem,
      *WindowArrangeItem, *WindowMinimizeItem, *WindowRestoreAllItem, *WindowCloseAllItem, *WindowThreadsItem;
  // The background process entries of WindowThreadsItem.
  TMenuItem *ItemThreadSDF, *ItemThreadRDF, *ItemThreadJCAMP, *ItemThreadCopy, *ItemThreadList,
      *ItemThreadPrint, *ItemThreadLoadList, *ItemThreadSort, *ItemThreadSearch, *ItemThreadExcel,
      *ItemCustomThread;
  TMenuItem *Help1, *HelpContentItem, *WWWZarnnews1, *WWWExposureZarndata1, *HelpAboutItem;

 private:
  void BuildMainMenu();
  // The external-file entries' handlers and the entries of the prediction files found at start.
  void AddPredictionMenus();
  // The entries of the prediction files known from place Before on (a separator first when they
  // are the first).
  void AddNewPredictionMenuItems(int32_t Before);
  void BuildToolbar();
  void BuildStatusBar();
  // The window is never narrower than the toolbar up to SpeedAdd, its frames and 120 pixels more,
  // nor lower than 350 pixels.
  void ApplyMinimumSize();
  // The picture "zarn.bmp" beside the program, drawn stretched behind the document windows; without
  // a readable one the document area keeps its plain colour.
  void LoadBackground();
  void ReadPlace();
  // The agreement text beside the program, while the settings still show it: true when the user
  // accepted it (or there is none to show).
  bool AgreementAccepted();
  // Asks the CAS lookup library for Text and shows its answer in the CAS structure window, which
  // hides when the library does not know the compound; a damaged answer changes nothing.
  void LookUpCAS(const AnsiString& Text);
  // The monitor ends with the window: the library goes and the clipboard is no longer heard.
  void StopCASMonitor();
  void HelpContentItemClick(TObject* Sender);
  void HelpAboutItemClick(TObject* Sender);
  // Diversity > "Diversity of dataset...": the diversity of the active window's records.
  void Diversity1Click(TObject* Sender);
  void ToolOptionsItemClick(TObject* Sender);
  // The recent database entries: the start-up's, and the one of a database just opened removed.
  void ShowRecentFiles();
  void RemoveOpenedFromRecent(const AnsiString& FileName);
  // Reads the record list file named like the child's database, which then shows only its records.
  void ReadDatabaseList(TMDIChild* Child);
  // The first document window, in child order and not closing, whose definition file is
  // DefinitionFile; nil when none.
  TMDIChild* FindDocumentWindow(const AnsiString& DefinitionFile) const;
  // The document window closes through its own protocol; false when it refused.
  bool CloseByProtocol(TMDIChild* Child);

  // What the command states depend on.
  struct TMenuSituation {
    int32_t Windows = 0;       // child windows not closing
    TMDIChild* Doc = nullptr;  // the active child when it is a document window
    bool Locked = false;       // the active one is locked
    bool Printing = false;     // some document window prints
  };
  TMenuSituation MenuSituation() const;
  // The template entries of the active database (nil: none); true when one is ticked.
  bool UpdatePrintTemplates(TDBManager* Engine);
  // The Threads entries of the active document window's running work.
  void UpdateThreadItems(TMDIChild* Doc);
  // The database's description, web link and owner's address at the toolbar's right end.
  void ShowDatabaseLabels(const TDBManager& Engine);
  // The active child window when it is a document window.
  TMDIChild* ActiveDocument() const;
  // Places a new thumbnail after the row and hands its deletion to RemoveCashItem.
  void PlaceCashItem(TPaintData* Thumbnail);
  std::vector<TForm*> ChildWindows() const;

  bool FGlobalClose = false;
  bool FIsBadData = false;
  // The states of the entries a damaged database disabled.
  std::vector<std::pair<TMenuItem*, bool>> FLockedStates;
  TMDIChild* FLastChild = nullptr;
  // Document windows that closed and wait to be freed.
  std::vector<TForm*> FClosedChildren;
  TMainPlaceSettings FPlace;
  std::unique_ptr<THelpObject> FHelpObject;
  std::unique_ptr<TBitmap> FBkgr;
  // The file selected in an open dialog that shows the preview.
  AnsiString FHintFileName;
  // The running link request: the offered windows, the editor's answer and the window that asked.
  std::vector<TMDIChild*> FLinkList;
  std::function<void(TObject*)> FOnLinkEnd;
  TMDIChild* FLinkSender = nullptr;
  // The database file a link names where it is found: as named, beside the active database, beside
  // the program, in the current folder (Stored: the file as the field's list keeps it); empty when
  // it is nowhere.
  AnsiString FindLinkedDatabase(const AnsiString& FileName, const AnsiString& Stored) const;
  // The CAS lookup library and its export while the monitor is on.
  using TCASPresent = bool (*)(char* Buffer, int32_t Size);
  std::unique_ptr<TDynLibrary> FCASLibrary;
  TCASPresent FCASPresent = nullptr;
  // Databases (paths without extension) the engine asked to open again.
  std::vector<AnsiString> FReopenNames;
};

// The one main window while it exists.
extern TMainZarnForm* MainZarnForm;

// The open dialogs' entry of database definition files.
AnsiString DatabaseFilter();

// What Tools > Options shows (the start-up registers the Options dialog, owner the main window);
// without one the entry is disabled.
void RegisterToolOptionsHandler(std::function<void(TForm* Owner)> Handler);

// Where the main window takes what lies beside the program, its plug-ins and its background
// picture "zarn.bmp": the program folder unless a test names another (an empty text restores it).
void SetProgramFilesFolder(const AnsiString& Folder);
// That folder, with a trailing separator.
AnsiString ProgramFilesFolder();

// Loads the InChI library for the creation handler's check; the start-up and tests may replace it
// (an empty function restores the real loader).
void SetInChILibraryLoader(std::function<bool()> Loader);
