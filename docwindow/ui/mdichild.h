#pragma once
// The document window of one open database: a multi-document child of the main window that owns
// the database engine for its whole life, the current record list, the record navigator and the
// window's automation document object. This part holds its controls, its creation and its
// destruction; the record cycle, the grid and form views, the close protocol and the commands
// build on it.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/progressevent.h"
#include "platform/gui/forms.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

class TComboBox;
class TFloatListar;
class TInt32List;
class TPermanentListManager;
class TStrings;
class Variant;
class TDBManager;
class TDrawMolecule;
class TEnumerator;
class TExportThread;
class TFormDescription;
class TFormShowProcess;
class TFullEntryContent;
class TInt32List;
class TImage;
class TLabel;
class TMainMenu;
class TMenuItem;
class TModifiedStringGrid;
class TOpenDialog;
class TPageControl;
class TPanel;
class TPopupMenu;
class TPrintFormDescription;
class TScrollBar;
class TSpeedButton;
class TSplitter;
class TStringList;
class TTableDescription;
class TThread;
class TTimer;
class TZOVNavigator;
class TZarnDoc;
class TSingleEntry;
class TSingleBase;
class TDataControl;
struct TSingleForm;
class TrxSlider;
class TrxSwitch;
class TButton;
class TGlobalSpectrumWindow;
class THighlightStructure;
class TSearchDocument;
class TSimpleMolecule;
class TVirtArray;
class TWindowSearchDocument;
class TWindowSearchNavigator;

class TMDIChild : public TForm {
 public:
  // DBM: an open engine, whose ownership passes to the window. Sizes in pixels, cut to the main
  // window's client area. IsLazyWindow: the window that shows only the form.
  TMDIChild(std::unique_ptr<TDBManager> DBM, int32_t ADocWidth, int32_t ADocHeight, bool IsLazyWindow);
  ~TMDIChild() override;

  TDBManager* Manager() const { return DBManager.get(); }
  TEnumerator* ENumerator() const { return FEnumerator.get(); }
  TZOVNavigator* DBNavigator() const { return Navigator; }
  TFormDescription* ViewForm() const { return FSelectedForm; }
  TTableDescription* ViewTable() const { return FSelectedTable; }
  int32_t TableRowStart() const { return FTableRowStart; }
  int32_t GlobalClose() const { return FGlobalClose; }
  void SetGlobalClose(int32_t value) { FGlobalClose = value; }
  bool LazyWindow() const { return FLazyWindow; }
  bool FromAutomation() const { return FFromAutomation; }
  void SetFromAutomation(bool value) { FFromAutomation = value; }
  // The application automation object that opened the window for a client, held while the window
  // points to it; nil for a window the user opened.
  std::shared_ptr<IUnknown> FApplicationObject;
  bool DisplayMessage() const { return FDisplayMessage; }
  void SetDisplayMessage(bool value) { FDisplayMessage = value; }
  // The database was created empty and has no views of its own yet.
  bool IsEmptyBase() const { return FIsEmptyBase; }
  void SetIsEmptyBase(bool value) { FIsEmptyBase = value; }
  // A view definition changed: the definition file is saved when the window goes.
  void SetFormModified(bool value) { FFormModified = value; }

  // The structure of the shown record.
  TDrawMolecule* CurrentStructure() const { return FMolecule.get(); }
  // The window's document object; nil when there is none.
  const std::shared_ptr<TZarnDoc>& OleObject() const { return FZarnDoc; }
  // The window lets go of its document object (a client closes it), so that closing does not ask
  // about automation references; the object still loses its window when the window goes.
  void ForgetZarnDoc();
  // What the document object reads and sets of the window: the flag of edits made outside the
  // data controls, the lock of the form controls, the physical number of the shown record (0:
  // none yet) and the selected view form, which a client's text write sets aside for its save.
  bool EntryModified() const { return FEntryModified; }
  void SetEntryModified(bool Value) { FEntryModified = Value; }
  bool LockedControls() const { return FIsLockedControls; }
  void SetLockedControls(bool Value) { FIsLockedControls = Value; }
  int32_t ShownRecord() const { return LabelEntrySettled; }
  TFormDescription* ExchangeViewForm(TFormDescription* Form) { return std::exchange(FSelectedForm, Form); }

  // The navigator asks before every move: the record is read and the caption and scroll bar
  // follow; false refuses the move.
  bool RecordChanged(int32_t NewRecord);
  // The shown record was edited: the window's own flag or a data control of the selected form.
  bool Modified() const;
  // Sets the window's flag, the navigator's and those of the form's data controls.
  void WriteModified(bool Value);
  // Writes the shown record when it was edited: false when the edit cannot be saved (the update
  // switch is off, a value cannot be read, the write failed), and the edit then stays.
  bool SaveModifications();
  // Shows the record buffer in the data controls of Form.
  void ShowFormData(TFormDescription* Form, int32_t Record);
  // "<database> [<record> out of <count>(all)]", or "(subset)" when the list holds fewer records
  // than the database.
  void UpdateCaption(int32_t Record);
  // After a change of the database's fields: the window's engine freed and the database opened
  // anew in it, every record the set. False, with the window left without an engine (it must
  // close), when the database cannot be opened again.
  bool ReopenDatabase();
  // Writes the bookmark file (not for read-only, loading or empty databases).
  void SaveBookmarks();
  // A data control of the selected form reports an edit: the record becomes modified (the
  // navigator's Post and Cancel become usable), other elements of the same field show the new
  // value, and a new structure updates the formula and molecular weight elements.
  void DataControlChanged(TObject* Source);
  // Closes the data file kept open for fast reading of grid rows.
  void CloseFastFile();
  // Reads only the structure of physical record EN into the window's structure, through the data
  // file kept open for fast reading; false when it cannot be read.
  bool QuickReadStructure(int32_t EN, bool IsOpenRecord);
  // The record list changed: the current record is read and shown again.
  void ReReadSet();
  // The form and table combos: a pending edit is saved first; choosing the selected one again
  // does nothing more.
  void ComboFormChange(TObject* Sender);
  void ComboTableChange(TObject* Sender);
  // The default views of the field list: the selected table's first column 1.5 times as wide, then
  // for every field after the fixed three a column of the table (for what a cell can show) or a page
  // of the view form holding the field's element; the window shows them and the definition file
  // is written.
  void ChangeDefaultFormTable();
  // Enables the items of the Edit, Search and View menus as the database's state allows; runs
  // each time one of them opens.
  void Edit1Click(TObject* Sender);
  // Builds the form pages from Form: a tab page for each of its pages and a control for each
  // element, whose events go to the window; an element on a page the form lacks goes to the first.
  void LayoutFormPages(TFormDescription* Form);
  // Switches every data control of the selected form between viewing and editing.
  void SetFormCanModify(bool Value);
  // A structure window of the form was edited: the record becomes modified and the elements that
  // depend on the structure follow.
  void StructureEdited(TObject* Sender);
  // A structure window renumbered or removed atoms: every element corrects its atom assignment;
  // true when one changed.
  bool AtomsRenumbered(TObject* Sender);
  // A structure window's request (record navigation); 1 when done.
  int32_t StructureCommand(TObject* Sender, int32_t& Code, int32_t& Value);
  // A data control needs the whole record: it is read again and every element writes its value.
  void CollectAllData(TObject* Sender);
  // The zoom slider and the "&100" button scale the controls from their design rectangles.
  void SliderZoomChange(TObject* Sender);
  void Speed100Click(TObject* Sender);
  // While locked the window's menus are disabled.
  bool Locked() const { return FIsLocked; }
  // Locking (done by an automation client) turns the update switch off; the window is disabled
  // while locked, and its menus and the main window's follow.
  void WriteLocked(bool Value);

  // The update switch and the set-change guard (mdichildupdate.cpp).
  // Update mode: the engine's flag; false without an engine.
  bool UpdateEnable() const;
  // The switch's handlers, which run also when code sets it. Turning on is refused, the switch
  // falling back off, for a read-only database, too little disk space for the largest data file to
  // grow, a refused edit password, or work running for the window; turning off offers to save the
  // edit, keeps the index files and sort orders up to date and brings the stored sets back.
  void rxSwitchUpdateOn(TObject* Sender);
  void rxSwitchUpdateOff(TObject* Sender);
  // The tool button of a temporary database: turns update mode on and, when that passes, gives the
  // records their real structure screens and writes the index file; the button then hides.
  void SpeedConvertTemporaryClick(TObject* Sender);
  // Whether a command that replaces the window's set (a search, a sort, an import) may start now;
  // with ShowMessage the user learns which running process stands in the way.
  bool CanChangeSet(bool ShowMessage);
  // The milliseconds the stored sets took to load at opening, which decide whether turning update
  // mode off loads them again.
  int64_t LoadTime() const { return fLoadTime; }
  void SetLoadTime(int64_t Value) { fLoadTime = Value; }

  // Raised when the record list or the window's state changed, so that the main window can
  // recompute its menus; the main window sets it.
  TNotifyEvent FUpdateRequest;

  // The table grid (tablegrid.cpp): its columns from a table view, and a window of consecutive
  // records, one a row, that moves with the shown record and reads only the rows it exposes.
  void LayoutTableGrid(TTableDescription* Table);
  // Fills data row Row (from 1): true when it read that row's record.
  bool FillGridRow(int32_t Row);
  // Moves the window of rows so that Record shows in the current row (or as near as the list
  // allows), keeping the rows that stay visible.
  void ScrollGridTo(int32_t Record, int32_t OldRowCount);
  // Selects the row of the shown record, moving the window when needed.
  void GridFollowRecord(int32_t Record);
  bool CellCanEdit(int32_t Col) const;
  // The current row's cells of field FieldID show Value (an edit in a data control).
  void GridShowValue(int32_t FieldID, TSingleEntry& Value);
  // The current row's formula cells and structure follow an edited structure.
  void GridShowStructure(const TDrawMolecule& Molecule);
  // The splitter moved: as many rows as fit the grid, refilled around the shown record.
  void GrabBar1Move(TObject* Sender);
  // The structure of data row Row (from 1); nil when the row has none.
  TDrawMolecule* GridMolecule(int32_t Row) const;

  // Workers and closing (mdichildworkers.cpp, mdichildclose.cpp).
  // The worker slots: at most one worker of each kind runs for the window; nil while none does.
  // The command that starts a worker fills its slot and makes WorkerEnd() its end handler
  // (OnTerminate); the workers free themselves when they end.
  TExportThread* FThreadSDF = nullptr;
  TExportThread* FThreadRDF = nullptr;
  TExportThread* FThreadExcel = nullptr;
  TExportThread* FThreadJCAMP = nullptr;
  TExportThread* FThreadCopy = nullptr;
  TExportThread* FThreadList = nullptr;
  TExportThread* FThreadLoadList = nullptr;
  TExportThread* FThreadSort = nullptr;
  TThread* FThreadPrint = nullptr;
  // The running exports through format plug-ins.
  std::vector<TExportThread*> FCustomListThread;
  // The record list and print form copied for the print worker; freed when it ends.
  std::unique_ptr<TInt32List> PrintListStore;
  std::unique_ptr<TPrintFormDescription> PrintFormStore;
  // The window's own progress window while a long synchronous operation runs; nil otherwise.
  TFormShowProcess* FSM = nullptr;
  // The end handler for the workers of the window's commands: ThreadTerminated while the window
  // lives, nothing once it is gone.
  TNotifyEvent WorkerEnd();
  // Every worker's end, on the main thread (Sender the finished worker): the slot is cleared, a
  // failure logged and shown, the progress window released or left open as a report.
  void ThreadTerminated(TObject* Sender);
  // The engine's loader made physical records NStart .. NFinal readable; NStart -1: loading
  // ended with the code NFinal.
  void LoaderCountChange(int32_t NStart, int32_t NFinal);
  void LoaderTerminated(TObject* Sender);
  // Keeps the graphics plug-ins that PrintForm's pictures need loaded until the print worker ends.
  void LoadPrintGraphics(const TPrintFormDescription& PrintForm);
  // The progress handler of long synchronous operations: FSM shows the numbers and is asked for
  // Cancel, and pending messages are handled.
  void ProgressCallback(TObject* Sender, int32_t NTotal, int32_t NCurrent, bool& IsCancelled);
  // The close query and the close: refusals, the running-process question, stopping and waiting
  // for the workers and the pictures still being drawn, the unsaved edit; then the bookmarks.
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormClose(TObject* Sender, TCloseAction& Action);
  // The end handler of a worker the close stopped: its slot is cleared.
  void ThreadFieldCleared(TObject* Sender);
  bool SearchExecuted() const { return FSearchExecuted; }
  // Written by the query form when a search over the window starts and ends: a start while an
  // extraction loading or a sort runs asks whether to stop them (No leaves the flag off); a search
  // turns the update switch off.
  void SetSearchExecuted(bool Value);
  void SetLocked(bool Value) { FIsLocked = Value; }
  bool AutomationWarning() const { return FAutomationWarning; }
  void SetAutomationWarning(bool Value) { FAutomationWarning = Value; }
  void SetAutoReload(bool Value) { FAutoReload = Value; }
  bool CloseFlag() const { return FCloseFlag; }
  // Set while the window closes: the grid-drawing timer then does nothing.
  bool IsBusy() const { return FisBusy; }
  int32_t WaitCount() const { return FWaitCount; }
  // Fired with the window when it closes.
  TNotifyEvent CloseNotify;
  void WndProc(TMessage& Message) override;

  // Marks and subsets (mdichildmarks.cpp). The grid's notification after it toggled the mark cell
  // of data row DataRow (from 0): the record's mark follows the cell, and with Shift the records
  // from the previous click's on take that record's mark.
  void MarkCellClicked(int32_t DataRow);
  // The set buttons: mark every record, invert the marks, clear them (asking first), keep only the
  // marked records in the list, and delete the marked records from disk (asking first).
  void SpeedSelectAllClick(TObject* Sender);
  void SpeedInverseClick(TObject* Sender);
  void SpeedDeselectAllClick(TObject* Sender);
  void SpeedMakeSetClick(TObject* Sender);
  void SpeedDeleteListClick(TObject* Sender);

  // Likeness values and datasets (mdichildlikeness.cpp, mdichilddatasets.cpp).
  // A similarity search left the set ordered by likeness: RFactors holds the likeness in percent of
  // each record of the set, stored as R-factors (0 identical, 1 nothing in common) and shown in the
  // fixed grid column "Match". Inserting clears the marks and does nothing while the column shows;
  // clearing also empties the status line's descriptions of found records.
  void SetExternalRF(const TFloatListar& RFactors);
  void InsertRFactorColumn();
  void ClearRFactorColumn();
  bool RFInserted() const { return FRFInserted; }
  // The likeness (0..1) of each record of the set by its position from 1; nil without a search.
  const TFloatListar* RFStore() const { return FRFStore.get(); }
  // Empty without values, else a byte array (from 1) of the R-factors as little-endian singles.
  void RFactorsToVariant(Variant& Value) const;
  // A client's R-factors, one per record of the set in list order, become the store (the column
  // is neither removed nor shown here).
  void TakeRFactors(std::unique_ptr<TFloatListar> RFactors);
  // Writes the R-factors into a real field the user picks (update mode only) and re-reads the set.
  void SaveMatchClick(TObject* Sender);
  // Descriptions of found records by physical number (the item's object), for the status line.
  TStringList& CompoundDescription();
  // The mark popup's items (the item is the Sender): ranges from the current record to the end or
  // the start, keeping earlier marks, and every n-th record alone.
  void PopupSelectPopup(TObject* Sender);
  // The mark cells of the visible rows follow the marks.
  void SyncGridSelection();
  void SetRecordBookmark(int32_t Index, bool Value);
  // A byte array of Int32 positions replaces the marks; anything else changes nothing.
  void BookmarksFromVariant(const Variant& Value);
  // "Save the dataset": asks for a name and key field, then SaveDataset.
  void SpeedSaveSetClick(TObject* Sender);
  // Adds the current set to the set combo (an empty name becomes the next number); with an indexed
  // key field the key values of its records are stored in the ".plm" file too.
  void SaveDataset(AnsiString Name, const AnsiString& KeyField);
  // The chosen dataset becomes the window's set.
  void ComboSetNamesChange(TObject* Sender);
  void SetNameSelect(const AnsiString& Name);
  // The "Stored datasets" window, modal.
  void ManageStoredSets();
  // "Data set manipulation" over the window's datasets; its result becomes the set.
  void SpeedManipulateSetClick(TObject* Sender);
  TPermanentListManager* PermanentLists() const { return FPermanentLists.get(); }
  // The stored sets' look-up: the physical numbers of the records whose field IDName holds one of
  // DataList's values.
  void PhysicalListForIDs(const AnsiString& IDName, TStringList& DataList, TInt32List& PhysicalList);
  // Frees the window datasets and empties the set combo.
  void ClearSetNames();

  // Appending and deleting records, records by identifier, and the transfer commands' question
  // (mdichildappend.cpp, mdichildids.cpp, mdichildtransfer.cpp).
  // The navigator's Add: the shown record is saved first (nothing is appended when that fails),
  // then an empty record, its fields at their defaults, is stored and listed last.
  bool AppendRecord(TObject* Sender);
  // Add for one press on a structure window's request: as AppendRecord, the new record holding the
  // structure FAppendedMolecule with its formula and mass.
  bool AppendStructureRecord(TObject* Sender);
  // The navigator's Delete, after its question: the shown record leaves the disk and the list.
  bool DeleteCurrentRecord(TObject* Sender);
  // After a deletion: the grid is rebuilt and the record now current is shown.
  void AfterDelete(TObject* Sender);
  // The window moves to the record holding IDData: its physical number, or a code of 0 or less
  // (-7 the shown edit cannot be saved, -15 the record is not in the window's list, others from
  // the engine).
  int32_t FindIDField(const Variant& IDData);
  // Reads the record holding IDData into the engine's record buffer, the shown record staying:
  // its physical number, or the engine's code.
  int32_t ReadEntryByID(const Variant& IDData);
  // Changes of the record holding IDData for automation clients, through the engine (rows added to
  // its array fields from Data, AddID appending a record when none holds IDData; or field
  // FieldNumber set from Data). Codes of 0 or less: -14 the database cannot be changed (read only,
  // or its edit password not given), -7 the shown edit cannot be saved, others the engine's. The
  // window's list stays as it is. A temporary database raises EInOutError for AppendRecordByID.
  int32_t AppendRecordByID(const Variant& IDData, const AnsiString& Data, bool CaseSensitive,
                           bool AppendUnique, bool AddID);
  int32_t OverrideDataByID(const Variant& IDData, const Variant& Data, bool IsNonEmptyOverride, bool IsAppend,
                           int32_t FieldNumber);
  // Asked before an export of at most MaxPerFile records a file: false when the user declines the
  // several files the list needs.
  bool ConfirmSplitExport(const AnsiString& FileName, int32_t MaxPerFile);
  // The transfer commands that act on the window, run by the transfer services registered at
  // start-up; without them nothing happens.
  void ExtractAllData();
  void SortDatabase();
  // Deletes the database's files after two questions and closes the window; outside update mode
  // only says so.
  void DeleteDatabase();
  void FillWindowListPopup(TObject* Sender);
  // The tool panel's copy sources (the record and data images, tags 1 and 2, and the dataset
  // button) dropped on the container image: the transfer services copy records into this window's
  // database or combine the two windows' sets; without them nothing happens.
  void ImageAcceptorDragOver(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                             bool& Accept);
  void ImageAcceptorDragDrop(TObject* Sender, TObject* Source, int32_t X, int32_t Y);

  // The window's answers to the controls of its form pages (mdichildatoms.cpp, mdichildloads.cpp,
  // mdichildfit.cpp).
  // A click on atom SelectedAtom of a structure while viewing: the assignment grids select their
  // row of the atom and the multiplet lists their multiplet; the structure (the Sender) lights the
  // atoms of the one row or multiplet found in yellow, the atom alone in aqua when several grids
  // hold it, nothing when no list does.
  void AtomSelected(TObject* Sender, uint16_t Key, TShiftState Shift, int32_t X, int32_t Y,
                    uint16_t SelectedAtom, uint16_t SelectedBond);
  // A spectrum control's Load: a value of its field read from a file the user picks becomes its
  // spectrum while editing; while viewing it can only be laid over a shown one, in blue.
  void LoadSpectrumToControl(TObject* Sender);
  // A structure thumbnail of the data cache dropped on a structure control replaces its structure,
  // in update mode only.
  void StructureDragOver(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                         bool& Accept);
  void StructureDragDrop(TObject* Sender, TObject* Source, int32_t X, int32_t Y);
  // A data control changed its own layout: the view form takes its element record and is saved
  // when the window goes.
  void FormElementModified(TObject* Sender);
  // A page's scroll box was resized: one auto-resizing control grows into the room left, several
  // zoom the page up to fill it.
  void PageScrollBoxResize(TObject* Sender);
  bool FormModified() const { return FFormModified; }

  // --- Record lists for automation clients, simplified view, link mode and search hits ---
  // (mdichildlists.cpp, mdichildhits.cpp)
  // The set's physical numbers as a byte array of Int32 (empty for an empty set; null when it
  // cannot be made). Setting it saves the shown record and removes the "Match" column first; a
  // malformed array or one with a number of no stored record changes the set no further.
  void PhysicalListToVariant(Variant& Value) const;
  void PhysicalListFromVariant(const Variant& Value);
  // The set's 8-byte record identifiers, when the identifier is the structure's (the first field).
  // Setting them makes the records found the set; none found leaves it.
  void PrepareStructureSelection(Variant& Value) const;
  void SelectStructures(const Variant& Value);
  // The list becomes the set (its marks cleared); a list with a number outside 1..NTotalPhysical
  // changes nothing.
  void SetList(const TInt32List& EL);
  // The print preview's first page: the current record when the template chosen for the window
  // prints one record a page, else -1.
  int32_t GetCurrentPage(TObject* Sender);
  // "<database> [<current record>]".
  AnsiString TitleCurrentEntry() const;
  // The simplified presentation: only the form, without the grid, the menus and the tools.
  void SetLazyWindow(bool Value);
  // Link mode: the user picks the current record for another window's link with one of the two
  // link buttons; the update switch and the Edit, Search and View menus are hidden meanwhile.
  bool LinkState() const { return FLinkState; }
  void SetLinkState(bool Value);
  using TLinkNotifyData = std::function<void(TObject* Sender, bool IsCancel)>;
  TLinkNotifyData LinkNotify;
  // Either link button: link mode ends and LinkNotify hears whether it was the cancel button.
  void ButtonDefineLinkClick(TObject* Sender);
  // "Find...": shows the query form, with this window's database chosen when it was hidden.
  void Search2Click(TObject* Sender);
  // Search > Sort...: the sort of the window's records, once the set may change.
  void Sort1Click(TObject* Sender);

  // The Edit, Search and View commands on the database's definition and its whole record set
  // (mdichildeditmenu.cpp, mdichildviews.cpp).
  // Edit > Access...: the properties and passwords dialog; on OK the definition file is written,
  // and when that fails the old passwords stay valid.
  void Passwords1Click(TObject* Sender);
  // Edit > Fields... (update mode only): the field-definition dialog; a changed field list reopens
  // the database in this window, which closes when the reopening fails.
  void Records1Click(TObject* Sender);
  // Search > Retrieve all: every record becomes the set, the records of the former set marked.
  void Retrieveall1Click(TObject* Sender);
  // The hidden navigation items (Tag 1 to 4): prior and next record, prior and next page.
  void ArrowUp1Click(TObject* Sender);
  // The commands on the values of the set's records (mdichildvalues.cpp).
  // Edit > Replace... (update mode): finds a value in chosen fields of the set's records and
  // replaces it, record by record asking at each occurrence the form's element shows (OK), or in
  // the data files at once (All, from the dialog or answered to a question). The walk stops when
  // the shown record cannot be saved.
  void Replace1Click(TObject* Sender);
  // Edit > Insert values... (update mode): one field of every record of the set gets a value.
  void Insertvalues1Click(TObject* Sender);
  // Search > Find duplicates...: the records with a value of a field seen before are marked or
  // leave the set.
  void Removedublicates1Click(TObject* Sender);
  // The hidden Search > Common fragments... (Shift+Ctrl+M): what the set's structures share.
  void Commonfragments1Click(TObject* Sender);
  // The structures of the set in turn for the common-fragment search: nil SMol closes the file and
  // starts again; RecNo above 0 reads that logical record, else the next one. False after the last.
  bool ReadSetStructure(TSimpleMolecule* SMol, int32_t RecNo);
  // View: new, edit and delete the view forms and the tables.
  void Newform1Click(TObject* Sender);
  void Editform1Click(TObject* Sender);
  void Deleteform1Click(TObject* Sender);
  void Newtable1Click(TObject* Sender);
  void Edittable1Click(TObject* Sender);
  void Deletetable1Click(TObject* Sender);

  // The grid and window handling (mdichildgridwindow.cpp, mdichildcoordinates.cpp).
  // A tick of the structure redraw timer: the structure cells are drawn again, twice after a paint.
  void TimerDrawGridCSTimer(TObject* Sender);
  // The column under the pointer chooses the grid's popup: the marks or the likeness values.
  void GridDataMouseMove(int32_t X, int32_t Y);
  // A double click on a structure cell: the form's first structure window handles it.
  void GridDataDblClick(TObject* Sender);
  void GridDataTopLeftChanged(TObject* Sender);
  // The table in a window of its own, and back when that window closes.
  void SpeedRemoveTableClick(TObject* Sender);
  void FormResize(TObject* Sender);
  // The window-list popup of the copy and compare buttons, under the pressed button.
  void SpeedCopyClick(TObject* Sender);
  // The hierarchy window of the database; one at a time.
  void SpeedDisplayHierarchyClick(TObject* Sender);
  TForm* HierarchyWindow() const { return fSetDisplayControl; }
  // A double click on the "F&orm" label: the coordinate strings of the set's structures go to a
  // new file in the temp folder, named in the history log.
  void Label4DblClick(TObject* Sender);
  // The query form's view of the window.
  TSearchDocument& SearchDocument();
  // A search left marks: the marked records become the record set "Search_<n>", n counting the
  // sets of the window's life; nothing without marks.
  void SaveBookmarksInSet();
  // The first list record of the grid's rows; one past the list makes every row be read again.
  void SetTableRowStart(int32_t Value);
  // The query form's label thread matched its query in the structure of the shown record (started
  // by the record display): the matched bonds are marked, unless another record is shown by now.
  void ShowQueryLabels(const TVirtArray* Labels);
  // The query form's query marked on the shown record: the matched bonds of its structure field,
  // or the query spectrum laid over the shown ones (in blue, replacing an earlier one).
  void DisplayLabel(TSimpleMolecule* Query);
  void DisplayLabel(TGlobalSpectrumWindow* Query);
  // A client's fragment (a molecule's byte array) marked in the form's first structure window.
  void HighlightFragment(const Variant& Fragment);
  // A client's structure search over this database alone: the marks are cleared and the query
  // form searches for Structure (a molecule's byte array) with structure search kind SearchType.
  void StartStructureSearch(const Variant& Structure, int32_t SearchType);
  // A client's search for a list of structures over the window's records (every record without a
  // list; TDBManager::MultiStructureSearchEx): StructureList becomes the hit count (-1 when
  // cancelled) and the hits' physical numbers as Int32 bytes. With FDisplayProgress the progress
  // window "Chemical structure search" reports and can cancel while the main window is disabled.
  void MultiSearchFromVariant(Variant& StructureList, int32_t Searchtype, int32_t SearchParam1,
                              int32_t Searchparam2, int32_t SearchParam3);
  // Automation asked for progress windows.
  bool FDisplayProgress = false;
  // A text typed into the navigator's number box that is no record number: the records the index
  // knows by it are marked where the list holds them; the first of them, -1 for none.
  int32_t NavigatorBadNumber(const AnsiString& Text);
  // Goes to the next record (wrapping, the current one not tested) whose real, integer or text line
  // field FieldName equals FieldValue: true when one is found. An empty FieldName takes FieldValue
  // as a record number to go to, and answers false.
  bool DisplayRecord(const AnsiString& FieldName, const AnsiString& FieldValue);
  // Shows the page of the first element of field AFieldNumber (0-based), with row ARowNumber of
  // its grid current.
  void FindData(int32_t AFieldNumber, int32_t ARowNumber);
  // --- end of the record lists block ---

  // Identifier search and batch operations (mdichildoperations.cpp).
  // Every record becomes the set; the records that the index finds by the items of idNative
  // (catalogue identifiers, object: pattern number), idInChIKey (keys of the first items of
  // textData, whose objects are their kinds) and the trailing CAS numbers of textData are marked
  // and made a subset, each with a description line of the reasons it was found; the found flag 32
  // is set in the objects of the items that found a record (kept from earlier windows).
  void indexSearch(TStrings& idNative, TStrings& idInChIKey, TStrings& textData);
  // Runs batch operation operatonCode after clearing the marks: -100 the identifier lookup files,
  // -101 the supplier list, -201 the supplier-row consolidation, -202 the compound renumbering after
  // StringData1, any other code the catalogue operations of that number. -14 when an operation that
  // changes records may not (read-only database, edit right not given); else the operation's result
  // (0 for the first four). With FDisplayProgress a progress window reports while the main window
  // is disabled. Exceptions reach the caller.
  int32_t performOperation(int32_t operatonCode, const AnsiString& StringData1, const AnsiString& StringData2,
                           int32_t IntData1, int32_t intData2, int32_t intData3);

  // Controls, named as the form names them.
  TPanel* PanelTools;
  TZOVNavigator* Navigator;
  TrxSwitch* rxSwitchUpdate;
  TrxSlider* SliderZoom;
  TLabel *Label1, *Label3, *Label4, *Label5, *LabelSet;
  TSpeedButton* Speed100;
  TComboBox *ComboForm, *ComboTable, *ComboSetNames, *ComboSelectList;
  TSpeedButton *SpeedSaveSet, *SpeedManipulateSet, *SpeedSelectAll, *SpeedDeselectAll, *SpeedInverse,
      *SpeedMakeSet, *SpeedDeleteList, *SpeedRemoveTable, *SpeedConvertTemporary, *SpeedDisplayHierarchy,
      *SpeedCopy, *SpeedCompare;
  TButton *ButtonDefineLink, *ButtonCancelLink;
  TImage *ImageSingleRecord, *ImageLibrary, *ImageCompare, *ImageAcceptor;
  TPanel* PanelList;
  TPanel* Panel2;
  TPanel* Panel3;
  TPanel* PanelGrid;
  TModifiedStringGrid* GridData;
  TScrollBar* ScrollBase;
  TSplitter* Splitter1;
  TPageControl* FormPages;
  TMainMenu* MainMenu1;
  TMenuItem *Edit1, *Search1, *View1, *Lists1;
  TPopupMenu *PopupSelect, *PopupSave, *PopupWindowList;
  TTimer* TimerDrawGridCS;
  TOpenDialog* OpenDialog1;

 private:
  void CreateControls();
  void SelectStoredForm();
  void SelectStoredTable();
  // Marks and row heights of the bookmark file, when it fits the list.
  void ReadBookmarks();
  // Lists the passed dates of the fields that warn after their date in a modal text window.
  void ShowExpiredReminders();
  void UpdateSetButtons();
  void BookmarkCountChanged(int32_t Count);
  void FreeEngine();
  // The record cycle's parts.
  TSingleEntry* EntryOfFormItem(const TSingleForm& item) const;
  int32_t PhysicalOfRecord(int32_t Record) const;
  // The navigator's Post and Cancel.
  void SendClick();
  void RefreshClick();
  // The table grid's event handlers.
  void GridDataSelectCell(int32_t Col, int32_t Row, bool& CanSelect);
  void GridDataKeyDown(uint16_t& Key);
  void GridDataSetEditText(int32_t Col, const AnsiString& Value);
  void GridDataColumnMoved(int32_t FromIndex, int32_t ToIndex);
  void GridDataMouseUp();
  void GridDataDrawCell(int32_t Col, int32_t Row, const TRect& Rect);
  void FormMouseWheel(TShiftState Shift, int32_t WheelDelta);
  void SetGridHooks();
  int32_t GridDataRows() const;
  void ShowRowNumbersAndMarks();
  void RefillCurrentGridRow();
  void UnmarkAndRefillGrid();

  // Workers and closing: the process lines of the running-process question; the waits of the
  // close; the workers the close stopped (their end clears only their slot); whether the window
  // still lives, for the end handlers of its workers and loader.
  std::vector<AnsiString> RunningProcesses() const;
  void WaitForWorkers(TModalResult& LastAnswer);
  void WaitForRenderings(TModalResult& LastAnswer);
  void StopWorkers();
  void RefuseClose();
  bool FSearchExecuted = false;
  bool FLinkState = false;
  bool FAutomationWarning = true;
  bool FAutoReload = false;
  bool FCloseFlag = true;
  int32_t FWaitCount = 0;
  bool FSecondClicked = false;
  bool FisBusy = false;
  bool FInCloseQuery = false;
  bool FTimerWasEnabled = false;
  bool FLoaderDetached = false;
  std::vector<TThread*> FStoppedWorkers;
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);

  // Marks and subsets: the hooks of the mark column and the set buttons; the navigator and the
  // scroll bar of a new list of Count records; the record of the last mark click, the anchor of a
  // Shift range (0: none).
  void SetMarkHooks();
  void ShowNewListCount(int32_t Count);
  int32_t FBookmarkNo = 0;

  // Likeness values and datasets: the popups' items; the "Match" cell of a data row; the column's
  // cells moved in or out without touching the store (a new table view keeps the column); the
  // stored-set manager made at opening and its names put in front of the set combo; a stored set
  // read again from the file, its key values that no record holds shown to the user; a list made
  // the window's set.
  void SetMatchHooks();
  void SetDatasetHooks();
  void ShowRFactor(int32_t Row, int32_t Record);
  void InsertRFactorCells();
  void RemoveRFactorCells();
  void CreateStoredSets();
  void FillStoredSetNames();
  std::unique_ptr<TInt32List> LoadStoredSet(int32_t SetIndex);
  void ShowSetLoadProblems(const AnsiString& Caption, const TStrings& Values);
  void ApplyRecordList(const TInt32List& List);
  // Replace...: the element of the selected form that shows Field (as a text, the field's own or its
  // Record's); nil when none does. The steps of the walk and of the engine's replace.
  TDataControl* ReplaceElement(const TSingleBase& Field, int32_t& Page) const;
  bool ReplaceWalkTo(int32_t Record);
  std::unique_ptr<TFloatListar> FRFStore;
  bool FRFInserted = false;
  std::unique_ptr<TStringList> fCompoundDescription;
  // The status line shows the description of the shown record when there is one.
  void ShowRecordDescription();
  // The supplier-row consolidation (-201) or the renumbering after LastID (-202), once no work runs
  // for the window and the shown edit is saved; the window then closes.
  void RunCataloguePass(int32_t Code, const AnsiString& LastID, const TDisplayRecCancelEvent& Progress);
  std::unique_ptr<TPermanentListManager> FPermanentLists;
  int64_t fLoadTime = 0;        // milliseconds the stored sets took at opening
  int32_t FStoredSetCount = 0;  // the set combo's first items that are stored sets

  // Appending: the record buffer is stored as a new record and listed last; its physical number,
  // 0 or less when the engine could not store it.
  int32_t StoreAppendedRecord();

  // Record lists, search hits: the search side handed to the query form; the number of the last
  // search set; the record handed to the label thread; the structure controls of a field.
  friend class TWindowSearchNavigator;
  friend class TWindowSearchDocument;
  std::unique_ptr<TWindowSearchDocument> FSearchDocument;
  int32_t FNSearchNumber = 0;
  int32_t LabelEntrySended = 0;
  void StartQueryLabels();
  std::vector<THighlightStructure*> StructureControlsOf(const AnsiString& FieldName) const;

  std::shared_ptr<TZarnDoc> FZarnDoc;
  std::weak_ptr<TZarnDoc> FForgottenZarnDoc;  // let go of by ForgetZarnDoc
  std::unique_ptr<TDBManager> DBManager;
  std::unique_ptr<TEnumerator> FEnumerator;
  TTableDescription* FSelectedTable = nullptr;  // the engine's
  TFormDescription* FSelectedForm = nullptr;    // the engine's
  std::unique_ptr<TDrawMolecule> FMolecule, FAppendedMolecule;
  AnsiString FTitleCurrentEntry;
  int32_t FTableRowStart = 1;
  int32_t FGlobalClose = 0;
  bool FFormModified = false;
  int32_t LabelEntrySettled = 0;  // the physical number of the shown record
  bool FFromAutomation = false;
  bool FLazyWindow = false;
  bool FDisplayMessage = true;
  bool FEntryModified = false;  // edits made outside the data controls
  bool FIsEmptyBase = false;
  bool FIsLocked = false;
  bool FFromSliderZoom = false;  // the zoom is resizing the form's controls
  // The data file kept open for fast reading of grid rows, and the entry last read through it.
  File FFast;
  int32_t FEntryLast = -1;
  // The logical record ReadSetStructure read last, 0 before the first.
  int32_t FEN = 0;
  // True while the constructor sets the update switch, so that its handlers know.
  bool fIsCreatedState = false;
  // The table grid: per grid column the view column shown (-1 for the fixed ones) and whether its
  // cells may be edited; the structures of the data rows; the record buffer the rows are read
  // through, so that the engine's buffer keeps the shown record; the text of the cell whose edit
  // began ("@@": none).
  struct TEditInfo {
    int32_t Column = -1;
    bool Editable = false;
  };
  std::vector<TEditInfo> FEditInfo;
  std::vector<std::unique_ptr<TDrawMolecule>> FMolList;
  std::unique_ptr<TFullEntryContent> FGridEntry;
  AnsiString SGetStore = "@@";
  int32_t FGrabBarTopStore = 0;
  bool FIsLockedControls = false;

  // The update switch (mdichildupdate.cpp): its handlers attached and its state at creation; a
  // state set without running the handlers; what both directions change in the engine, the
  // navigator and the form; the lines of the running work that keeps update mode off; the
  // structure controls' click handling in each mode; the stored-set manager made anew from the
  // ".plm" file; true until the creation is done.
  void InitUpdateSwitch(bool StateOn);
  void SetSwitchQuietly(bool StateOn);
  void ApplyUpdateState(bool On);
  std::vector<AnsiString> UpdateBlockers() const;
  void SetStructuresForUpdate();
  void SetStructuresForViewing();
  void OpenStoredSets();
  bool FFirstRun = true;

  // Edit and View commands: the engine's window handlers and loader hooks; the combos and the
  // view after a form or table was made, edited or deleted; the reopening after a field change.
  void AttachEngine();
  void RefillFormCombo(int32_t Index);
  void RefillTableCombo(int32_t Index);

  // Grid and window handling: the redraw after paint; the table window's return; the hierarchy
  // window's return.
  void GridDataPaint(TObject* Sender);
  void TableWindowReturn(TObject* Sender);
  void HierarchyReturn(TObject* Sender);
  void SetWindowHooks();
  // The copy sources and the container image of the tool panel, and the dataset button's drag.
  void CreateDragImages();
  void SetDragHooks();
  TPoint FSetPressPoint{-1, -1};  // where the dataset button was pressed; -1 while not pressed
  int32_t FPaintCount = 0;
  bool FTimerRedraw = false;  // the timer's own repaint is under way
  int32_t FTablePanelHeight = 0;
  TForm* fSetDisplayControl = nullptr;
  bool fFormClosed = false;
};

inline constexpr const char* StrUpdateForbidden =
    "Update is forbidden! Please, turn update mode to ON to save changes.";
