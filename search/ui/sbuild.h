#pragma once
// The query form "Query": the one window through which the user searches. It lists the open
// databases and the fields that can be searched in the chosen ones, and shows the query page that
// fits the chosen field. The program makes it once at start-up; closing it only hides it.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gui/forms.h"
#include "platform/rtl/messages.h"
#include "search/ui/querybuild.h"

class TAdvancedSearchObject;
class TBevel;
class TBitBtn;
class TBonanza;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TFullDBContent;
class TGlobalSpectrumWindow;
class TGroupBox;
class TQueryHighlightStructure;
class TLabel;
class TListBox;
class TListMain;
class TListMaintain;
class TListEditCombo;
class TListar;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TRadioButton;
class TRadioGroup;
class TScrollBox;
class TSearchControl;
class TSearchDocument;
class TShowLabelThread;
class TSimpleMolecule;
class TSingleBase;
class TSpectrum;
enum TSpectrumType : uint8_t;
class TSpinEdit;
class TStringGrid;
class TStringList;
class TStructureWindow;
class TTabSheet;
class TTimer;
class TrxSlider;

// The form answers this message with -1 and does nothing else.
constexpr uint32_t WM_QUERYFORM_PROBE = 0x801;

class TFormSearch : public TForm {
 public:
  explicit TFormSearch(TComponent* AOwner);
  ~TFormSearch() override;

  // --- Called by the document windows, each with the window as Sender ---
  // A database window was opened.
  void AddChildToList(TObject* Sender);
  // A database window is closing.
  void DeleteChildFromList(TObject* Sender);
  // The window's Find command showed the form: its database is chosen.
  void SelectChild(TObject* Sender);
  // The database became busy (NewState true) or free again.
  void ChangeUpdateState(TObject* Sender, bool NewState);

  // --- Operations ---
  void UpdateExecuteState();
  void FillFieldList();
  // Whether every field list holds a field of the same name (case ignored), type, array size and
  // atom-assigned and range bits; false for a type that cannot be searched.
  static bool FieldInAllDatabases(const TSingleBase* Field, const std::vector<TFullDBContent*>& Lists);
  void ListDatabasesClick(TObject* Sender);
  void ListFieldsClick(TObject* Sender);
  // Opens the structure editor on the query structure.
  void BitBuildClick(TObject* Sender);
  void StructureDragOver(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                         bool& Accept);
  void StructureDragDrop(TObject* Sender, TObject* Source, int32_t X, int32_t Y);
  void PageControl1Change(TObject* Sender);
  void CheckKeepBookmarksClick(TObject* Sender);

  // --- The search run over the selected databases, one after another ---
  // "Execu&te": checks the query and starts the run; the first database starts at the next tick.
  void BitExecuteClick(TObject* Sender);
  // "Cancel search": stops the database being searched; its hits so far are delivered.
  void BitCancelClick(TObject* Sender);
  void TimerHighlightTimer(TObject* Sender);
  // Delivers the finished database's hits and starts the next selected database, or ends the run.
  void SearchNextDatabase();
  // Ends the run: shows the histogram of an atom-property search and restores the idle state.
  void FinishSearch();
  // The driver of the database being searched; nullptr between databases.
  const TAdvancedSearchObject* SearchProcessor() const { return FSearchProcessor.get(); }
  // The searched field's name when it is a structure field, else empty.
  const AnsiString& StructureFieldName() const { return FStructureFieldName; }

  // --- Queries ---
  // Builds the query that the chosen field and the active page hold for the database of document
  // window Database (nil: the first entry's): Count search objects, made from one reading of the
  // controls. Interactive builds show their messages and ask their questions; silent ones show
  // nothing and take every question but the sorting one (5945, then not asked) as answered No.
  TBuiltQuery BuildSearchQuery(bool Interactive, TObject* Database, int32_t Count = 1);
  // Column Col of the formula grid: its element text and the bounds of its count (the undefined
  // integer for none); false for a column outside the element columns or a bound that is no count.
  bool ReadFormulaColumn(int32_t Col, AnsiString& Element, int32_t& Lower, int32_t& Upper) const;
  // The formula grid's hint for column Col: what its bounds ask; empty for the fixed column.
  AnsiString FormulaColumnHint(int32_t Col) const;
  // The mouse over the formula grid: the hint of the column under it.
  void StringGridFormulaMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
  // Whether every element column of the formula grid reads; at the first that does not, it is
  // selected and the error 5914 shown.
  bool CheckFormulaColumns();

  // --- Structure and formula pages ---
  // The bad-stereo hint of a query structure window: short and long part.
  static const char* const BadStereoHint;
  void StructureSearchTypeClick(TObject* Sender);
  // An option of the query structure changed: the structure window's query is renewed.
  void SemipolarTypeClick(TObject* Sender);
  void BitStructureOptionsClick(TObject* Sender);
  void RadioStereoNotSearchClick(TObject* Sender);
  // The molecule of structure window Sender (of SW or SWAss) changed.
  void QueryStructureModified(TObject* Sender);
  void BitAddFormulaClick(TObject* Sender);
  void BitDeleteFormulaClick(TObject* Sender);
  // A press on an element cell opens the periodic table.
  void StringGridFormulaMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                                  int32_t Y);
  void CheckExactFormulaClick(TObject* Sender);
  void CheckStayOnTopClick(TObject* Sender);
  // The slider moved: a running search's threads take its priority.
  void rxThreadPriorityChange(TObject* Sender);
  // --- Atom-assignment and plug-in pages ---
  // The marked atoms of SWAss changed: at most ten stay, the newest first.
  void AssignmentSelectionChanged(TObject* Sender, TListar* Selection);
  void BitBuildQueryAssignmentClick(TObject* Sender);
  // Opens the chosen search plug-in's query dialog.
  void BitBuildQueryClick(TObject* Sender);
  // Whether the search plug-in accepted a query.
  bool IsQueryBuilded() const { return FIsQueryBuilded; }

  // --- Number, text, list and date pages ---
  void CheckExactNumberClick(TObject* Sender);
  void BitNumberSaveOptionsClick(TObject* Sender);
  void BitAddRowStringClick(TObject* Sender);
  void BitDeleteRowStringClick(TObject* Sender);
  // Asks first; No keeps every row.
  void BitClearStringClick(TObject* Sender);
  // Replaces the query rows by the non-empty lines of a chosen text file.
  void BitReadFileClick(TObject* Sender);
  // Joins each text of column 0 with each non-empty line of a chosen text file.
  void BitAddFileClick(TObject* Sender);
  void CheckExactStringClick(TObject* Sender);
  void CheckBeginningClick(TObject* Sender);
  void BitSaveStringOptionsClick(TObject* Sender);
  void BitAddRowListClick(TObject* Sender);
  void BitDeleteRowListClick(TObject* Sender);
  void BitClearListClick(TObject* Sender);
  // A press on a query cell opens the list editor over it.
  void StringGridListMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  // The list editor Sender ended editing: the cell takes its choice, and the editor is freed once
  // its own event is over.
  void ListComboEndEdit(TObject* Sender);
  // Fills the list grid from a chosen file of item identifiers, one at the start of each line.
  void Label16Click(TObject* Sender);
  void CheckExactDateClick(TObject* Sender);
  // The list editor open over a cell of the list grid; nullptr when none is.
  TListEditCombo* ListEditor() const;

  // --- Array and point-search pages ---
  void BitAddRowClick(TObject* Sender);
  void BitDeleteRowClick(TObject* Sender);
  void BitClearClick(TObject* Sender);
  // Takes thumbnails of spectra that fit the grid's columns.
  void StringGridSpectrumDragOver(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                                  bool& Accept);
  void StringGridSpectrumDragDrop(TObject* Sender, TObject* Source, int32_t X, int32_t Y);
  // Leaving a cell whose text changed replots the grid.
  void StringGridSpectrumSelectCell(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect);
  void ComboPictureChange(TObject* Sender);
  void CheckInverseXClick(TObject* Sender);
  // The plot window's load command: a file of the chosen field's data becomes the plot.
  void GlobalSpectrumLoadGraphic(TObject* Sender);
  // The plot changed: its data go into the grid.
  void GlobalSpectrumEdit(TObject* Sender);
  void BitLoadClick(TObject* Sender);
  void CheckSplineXClick(TObject* Sender);
  void ComboSearchSwitchChange(TObject* Sender);
  void BitArraySaveOptionsClick(TObject* Sender);
  void BitLoadPeaksClick(TObject* Sender);
  void BitAddPeakClick(TObject* Sender);
  void BitDeletePeakClick(TObject* Sender);
  void BitClearPeakClick(TObject* Sender);
  void CheckSuggestPenaltyClick(TObject* Sender);
  void RadioIRPenaltyClick(TObject* Sender);
  // Empties the spectrum grid down to its title row and one empty data row.
  void ClearSpectrumGrid();
  // A spectrum of the kind made from the spectrum grid; nullptr when the grid does not read as one
  // (the cell that fails becomes current).
  std::unique_ptr<TSpectrum> SpectrumFromGrid(TSpectrumType Kind);
  void RefreshSpectrumPlot();
  // The popup of the spectrum grid's menu (Sender the menu) and its items (Sender the item).
  void SpectraLoadMenuClick(TObject* Sender);

  // The document windows of the database list's entries, in its order.
  const std::vector<TObject*>& MDIChildStore() const { return FMDIChildStore; }
  // The text colour of a database entry: red while its database is busy.
  TColor EntryColor(int32_t Entry) const { return FEntryColors.at(static_cast<size_t>(Entry)); }
  // The chosen field's definition; nullptr when none is chosen.
  TSingleBase* ChosenField() const;
  // The definitions of ListFields' items.
  const std::vector<TSingleBase*>& FieldItems() const { return FFieldItems; }
  // The search plug-ins of ComboSearchSwitch's items (nullptr for "<Internal>").
  const std::vector<TSearchControl*>& SearchSwitchItems() const { return FSwitchItems; }

  // The window being searched; nil ends the blinking of its entry.
  TObject* CurrentSearchWindow() const { return FCurrentSearchWindow; }
  void SetCurrentSearchWindow(TObject* Window);
  // The blink phase of the entry being searched.
  bool HighlightBrush() const { return FBlink; }

  // The thread that labels the matched bonds of the record a document window shows.
  TShowLabelThread* LabelThread() const { return FLabelThread.get(); }
  TQueryHighlightStructure* StructureWindow() const { return SW.get(); }
  TQueryHighlightStructure* AssignmentWindow() const { return SWAss.get(); }
  // The query structure; nullptr when there is no structure window.
  TSimpleMolecule* Molecule() const;

  TNotifyEvent EmptyNotify, FilledNotify;

  void WndProc(TMessage& Message) override;

  // --- Controls, named as the form names them ---
  TGroupBox *GroupSelection, *GroupProcessing;
  TListBox *ListDatabases, *ListFields;
  TLabel* LabelFieldType;
  TrxSlider* rxThreadPriority;
  TLabel *LabelHigh, *LabelNormal, *LabelLow;
  TLabel *LabelCurrentRecordCaption, *LabelTotalRecordsCaption, *LabelFoundRecordsCaption;
  TLabel *LabelCurrentRecord, *LabelTotalRecords, *LabelFoundRecords;
  TBitBtn *BitExecute, *BitCancel;
  TComboBox* ComboSearchSwitch;
  TGroupBox* GroupBookmarkKeep;
  TCheckBox* CheckKeepBookmarks;
  TRadioButton *RadioANDBookmark, *RadioORBookmark;
  TCheckBox* CheckStayOnTop;
  TTimer* TimerHighlight;
  TPageControl* PageControl1;
  TTabSheet *QueryStructure, *QueryFormula, *QueryNumerical, *TabArraySimpleSearch, *QueryArray,
      *QueryArrayOptions, *QueryString, *QueryList, *QueryBool, *QueryDate, *QueryAtomAssigned, *QueryCustom,
      *QueryArraySize, *QueryPeakSearch;

  // "Structure"
  TRadioGroup* StructureSearchType;
  TCheckBox *CheckCharge, *CheckIsotope, *SemipolarType;
  TRadioGroup *RadioStereo, *RadioStereoV3;
  TLabel *LabelDifferent, *LabelIdentical;
  TBonanza* Similarity;
  TCheckBox *CheckSortByMatching, *CheckSaltPart;
  TGroupBox* GroupStereoSearch;
  TRadioButton *RadioStereoNotSearch, *RadioStereoSearch, *RadioStereoHard;
  TCheckBox *CheckStereoAtomMatch, *CheckStereoBondMatch, *CheckStereoConfiguration;
  TGroupBox* GroupTautomers;
  TBitBtn *BitBuild, *BitStructureOptions;
  // "Formula"
  TStringGrid* StringGridFormula;
  TBitBtn *BitAddFormula, *BitDeleteFormula;
  TCheckBox* CheckExactFormula;
  TEdit* EditExactFormula;
  TRadioGroup* FormulaSearchType;
  // "Numerical"
  TLabel *LabelNumericalMinimal, *LabelNumericalMaximal, *LabelNumericalUnits;
  TEdit *EditMinimalNumber, *EditMaximalNumber;
  TCheckBox* CheckExactNumber;
  TComboBox* ComboNumerical;
  TRadioGroup* RadioQueryNumberRange;
  TBitBtn* BitNumberSaveOptions;
  // "Simple search": the controls of the chosen array field, owned by the page's scroll box.
  TScrollBox* ScrollSimpleSearch;
  // "Array"
  TStringGrid* StringGridSpectrum;
  TBitBtn *BitAddRow, *BitDeleteRow, *BitClear, *BitLoad;
  TLabel *LabelPicture, *LabelUsedUnits;
  TComboBox *ComboPicture, *ComboUsedUnits;
  TCheckBox* CheckInverseX;
  TGlobalSpectrumWindow* GlobalSpectrum;
  TPopupMenu* PopupSpectraLoad;
  // "Options"
  TCheckBox *CheckSplineX, *CheckAutoScale, *CheckHamiltonSort;
  TRadioGroup *RadioMatchType, *RadioBaseline;
  TLabel *LabelRelativePenalty, *LabelRanges, *LabelOpposite, *LabelHamiltonIdentical, *LabelPercentPoints;
  TStringGrid *StringGridDeviations, *StringGridRanges;
  TrxSlider* rxHamilton;
  TSpinEdit* rxSpinPercentPoints;
  TBitBtn* BitArraySaveOptions;
  // "String"
  TStringGrid* StringGridString;
  TRadioGroup *RadioRows, *RadioColumns;
  TCheckBox *CheckCase, *CheckWholeWord, *CheckBeginning, *CheckExactString, *CheckSearchLink;
  TBitBtn *BitAddRowString, *BitDeleteRowString, *BitClearString, *BitReadFile, *BitAddFile,
      *BitSaveStringOptions;
  // "List"
  TStringGrid* StringGridList;
  TRadioGroup *RadioRowMatchList, *RadioColMatchList;
  TBitBtn *BitAddRowList, *BitDeleteRowList, *BitClearList;
  TLabel* Label16;
  // "Boolean"
  TRadioButton *RadioTrue, *RadioFalse;
  // "Date"
  TLabel *LabelFromDate, *LabelToDate;
  TDateTimePicker *DateEditFrom, *DateEditTo;
  TCheckBox* CheckExactDate;
  // "Atom assign"
  TRadioGroup* RadioStereoAssignment;
  TRadioGroup* RadioStereoAssignmentV3;
  TCheckBox *CheckSemipolarAssignment, *CheckIsotopeAssignment, *CheckChargeAssignment, *CheckDistances;
  TCheckBox* CheckHistogram;
  TBitBtn* BitBuildQueryAssignment;
  // "Custom"
  TLabel* LabelCustomName;
  TBitBtn* BitBuildQuery;
  // "Array size"
  TLabel *LabelMinNoElements, *LabelMaxNoElements;
  TEdit *EditMinNoElements, *EditMaxNoElements;
  // "Point search"
  TStringGrid *StringPeaks, *StringPeaksPenalties;
  TBitBtn *BitLoadPeaks, *BitAddPeak, *BitDeletePeak, *BitClearPeak;
  TCheckBox* CheckSuggestPenalty;
  TRadioGroup* RadioIRPenalty;
  TLabel* LabelPeakdev;
  TSpinEdit* rxSpinPeakdev;

 private:
  friend class TQueryBuilder;
  void FormCreate();
  void FormDestroy();
  void CreateControls();
  void CreateStructurePages();
  void CreateFormulaAndNumberPages();
  void CreateArrayPages();
  void CreateTextPages();
  void CreateOtherPages();
  void CreateStructureWindows();
  void BindQueryPages();
  // The handlers of the number, text, list, date, array and point-search pages.
  void BindValuePages();
  // Gives the label thread the query structure with its options.
  void PassQueryToLabels();
  // The element number that formula column Col holds.
  int32_t FormulaElement(int32_t Col) const;
  void SetFormulaElement(int32_t Col, int32_t Element);
  void UpdateFormulaButtons();
  // The value lists of the first database of the list; nullptr when there are none.
  TListMaintain* FirstValueLists() const;
  // The value list of the chosen field; nullptr without one.
  TListMain* ChosenFieldList() const;
  // Fills a grid with the columns of a field value read from a field-data file; false when nothing
  // was loaded.
  bool LoadArrayIntoGrid(TStringGrid* Grid, bool PackedAsReal);
  // The spectrum shown in the plot window with the grid's columns.
  void ShowGridSpectrum(TSpectrumType Kind);
  // The plot window's kind for the chosen picture style; stAny for none.
  TSpectrumType PictureKind() const;
  void ApplyPenaltyPreset();
  void ReadOptions();
  void WriteOptions();
  void ListDatabasesDrawItem(TWinControl* Control, int32_t Index, const TRect& Rect, TOwnerDrawState State);
  // The entry of a window; -1 when it has none.
  int32_t EntryOf(TObject* Window) const;
  TSearchDocument* DocumentAt(int32_t Entry) const;
  // The field lists of the selected databases, the first selected one first.
  std::vector<TFullDBContent*> SelectedContents() const;
  // The entry under the mouse cursor; -1 when the cursor is over none.
  int32_t EntryUnderCursor() const;
  // Page preparation of ListFieldsClick.
  void FillSearchSwitch(const TSingleBase* Field);
  void ShowPages(const TSingleBase* Field);
  void PrepareNumberPage(const TSingleBase* Field);
  void BuildSimpleSearch(const TSingleBase* Field);
  void PrepareArrayGrids(const TSingleBase* Field);
  void PrepareStringGrid(const TSingleBase* Field);
  void PrepareListGrid(const TSingleBase* Field, bool ShowMatchGroups);
  // Fills a unit combo box with the unit list of the field in the first database's value lists.
  void FillUnits(TComboBox* Combo, const TSingleBase* Field);
  void ShowPage(TTabSheet* Page, bool Show);
  // Run steps: whether the chosen field's query can run, the running or idle look of the form, the
  // two deliveries of a finished driver, and the start of a database's driver.
  bool QueryRunnable(const TSingleBase* Field, TSearchControl* Plugin);
  bool PluginQueryRunnable(const TSingleBase* Field, TSearchControl* Plugin);
  void SetRunningState(bool Running);
  void DeliverByLikeness(TSearchDocument* Document);
  void DeliverBookmarks(TSearchDocument* Document);
  enum class TDatabaseStart { Started, Skipped, Ended };
  TDatabaseStart StartDatabase(TObject* Window, TSearchDocument* Document);

  std::vector<TObject*> FMDIChildStore;
  std::vector<TColor> FEntryColors;
  std::vector<TSingleBase*> FFieldItems;
  std::vector<TSearchControl*> FSwitchItems;
  std::unique_ptr<TQueryHighlightStructure> SW, SWAss;
  std::unique_ptr<TShowLabelThread> FLabelThread;
  TObject* FCurrentSearchWindow = nullptr;
  bool FBlink = false;
  bool FFirstRun = true;
  int32_t FHeightStructure = 0;
  bool FCustomOpenRequest = false;
  bool FIsQueryBuilded = false;
  int32_t FLastRow, FLastCol;
  AnsiString FLastText;
  // Set while the plot is rebuilt from the grid, and when the grid's cells did not read as numbers.
  bool FReplotting = false, FUnreadCell = false;
  int32_t FColN = 0, FRowN = 0;
  // The list editor over the list grid, found gone through its token.
  TListEditCombo* FListEditor = nullptr;
  std::weak_ptr<void> FListEditorAlive;
  // The run's state: the driver, the window it searches (found gone through its token) and the
  // histogram lists that collect the hits of every database of an atom-property search.
  std::unique_ptr<TAdvancedSearchObject> FSearchProcessor;
  TObject* FSearchWindow = nullptr;
  // The searched window's entry, kept in step when entries before it close.
  int32_t FSearchEntry = 0;
  std::weak_ptr<void> FSearchAlive;
  std::unique_ptr<std::vector<THistogramRow>> FHistoDataGlobal;
  std::unique_ptr<TStringList> FHistoStringGlobal;
  // For each database searched into the histogram lists: its first row and its window's token, so
  // that the rows of a window closed before the end name no window.
  std::vector<std::pair<size_t, std::weak_ptr<void>>> FHistoWindows;
  AnsiString FStructureFieldName;
};

// The program's single query form, made at start-up (none before and after).
extern TFormSearch* FormSearch;
