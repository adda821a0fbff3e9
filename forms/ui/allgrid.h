#pragma once
// The grid of a Record field's value, and of arrays of structures and of links. Every sub-field
// of a Record (a field whose parent is the Record field) gives one column per element; an array of
// structures or links has a single column. The fixed first column numbers the rows and holds each
// row's atom list; the title row names the columns. The values of a Record's sub-fields are those of
// the database's current record buffer, found by each column's field position; the Record's own
// value carries only the atom lists of its rows.
//
// Numbers and links are kept exactly in each column's value array (one item a row), texts, Booleans
// and dates in the cell texts, list items, molecules and pictures as cell objects (the grid owns the
// molecules and pictures). Structures are drawn into their cells, pictures too, and a structure of
// a ChemStructure column is shown large in a hint window while the mouse rests over its cell.
//
// A click on a cell opens its editor, laid over the cell on the grid's owner; the editor checks what
// is typed and commits it when it loses the focus. An editor holding a number that does not read
// keeps its cell: the grid then neither scrolls nor opens another editor. The popup menu adds,
// deletes and clears rows and cells, loads, saves, copies and pastes cells and columns, sorts the
// rows by a column, and in an array grid fills rows from an SD file and writes them to one.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/undef.h"
#include "forms/ui/commongrid.h"
#include "platform/rtl/variant.h"

class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TDrawMolecule;
class TEdit;
class TGraphHintWindow;
class THighlightStructure;
class TListMain;
class TMenuItem;
class TPicture;
class TPopupMenu;
class TRangeEdit;
class TRefEdit;
class TSingleBase;
class TSingleEntry;

// The message that lays the link editor over a selected cell (WParam the column, LParam the row).
constexpr uint32_t WM_SHOWLINKEDITOR = 0x5A6;

// One row's item of a column's value array: a number (with a range's end in the second place) or
// a link with its shown text and its item of the reference list.
struct TGridValue {
  std::array<float, 2> R{UndefReal, UndefReal};
  std::array<int32_t, 2> L{UndefInteger, UndefInteger};
  AnsiString ALink;
  AnsiString AText;
  int32_t ListID = UndefInteger;
};

// The column record of a data column.
struct TColomnInfo {
  int32_t FieldType = 0;
  int32_t FieldID = 0;
  int32_t FieldIndex = 0;  // position of the field in the field list and of its value in a record
  int32_t ElementNo = 0;   // 1 .. ArraySize for a field of more than one element, else 0
  int32_t RealStyle = 2;
  TColor Color = clWhite;
  int32_t StoredUnit = -1;  // Real+units: the unit the values are held in
  int32_t ShownUnit = -1;   // Real+units: the unit they are shown in
  bool IsRange = false;     // the field has the range flag
  // Real, Real+units, Integer and link columns: one item a data row.
  bool HasValues = false;
  std::vector<TGridValue> Values;
  TListMain* List = nullptr;  // units, items or references; not owned
  bool DrawCentered = true;
  bool StretchPicture = true;
};

class TAllGrid : public TCommonGrid {
 public:
  // Builds the columns of the field of ASingleForm. A field type the grid cannot show gives the
  // message "Unrecognized data type" and a grid without columns (badGrid).
  TAllGrid(TComponent* AOwner, TDBManager* AManager, const TSingleForm& ASingleForm);
  ~TAllGrid() override;

  // Appends a data row (a hidden grid shows its kept row instead) with fresh values.
  void AddRow() override;
  // Frees the row's cell objects and removes it with its values; the only row is kept, hidden.
  void DeleteRow(int32_t ARow) override;
  // Row moving follows the flag; allowing edits shows every Real+units column in its stored unit.
  void SetCanModify(bool Value) override;

  // Frees the atom lists, molecules and pictures of all data rows.
  virtual void ClearCellObjects();
  // Shows a value: a Record's (its sub-fields taken from the record buffer) or a structure or link
  // array's own. IsClear empties the grid first; without it the value of one field is put into
  // the present rows (more rows than the grid has ask whether to add them).
  virtual void SetData(TSingleEntry* SEntry, bool IsClear);
  // Writes what the grid shows back: a Record's sub-fields into the record buffer and the rows'
  // atom lists into SEntry, a structure or link array into SEntry. False without a value, database
  // or columns, for a field whose elements do not fit its columns (the fields before it are
  // written), or for a single date that does not read.
  virtual bool GetData(TSingleEntry* SEntry);
  // Takes the content of a grid of the same columns (its rows, units, values and cell objects).
  virtual void AssignArrays(TAllGrid* Source);
  // One empty row; an array grid is hidden.
  virtual void ZeroData();

  // The field ID of column record Index (1-based); 0 outside the columns.
  int32_t RecordFieldID(int32_t Index) const;
  // One data cell as a variant (empty outside the data cells, for range fields and for types
  // without a variant form), and setting one.
  Variant Value(int32_t ColNo, int32_t RowNo) const;
  void SetValue(int32_t ColNo, int32_t RowNo, const Variant& Value);

  bool badGrid() const { return fBadGrid; }
  bool IsArray() const { return FIsArray; }
  int32_t ColumnCount() const { return static_cast<int32_t>(FColomnInfo.size()); }
  // Column record k (1-based, the grid column k).
  const TColomnInfo& Column(int32_t k) const { return FColomnInfo[static_cast<size_t>(k - 1)]; }
  TColomnInfo& Column(int32_t k) { return FColomnInfo[static_cast<size_t>(k - 1)]; }
  int32_t DataRows() const { return RowCount() - FixedRows(); }
  // The molecule or picture of a data cell; nil for none.
  TDrawMolecule* CellMolecule(int32_t ACol, int32_t ARow) const;
  TPicture* CellPicture(int32_t ACol, int32_t ARow) const;
  // The structure hint while the mouse rests over a structure cell; nil otherwise.
  TGraphHintWindow* StructureHint() const { return fStrWin; }
  const TDrawMolecule* HintMolecule() const { return fStrMol.get(); }

  // Fired after the user changed data.
  TNotifyEvent OnModify;

  // --- Editing in place (allgridedit.cpp) ---
  // The commit handler of every editor.
  void EditorExit(TObject* Sender);
  // Checks what the text, date and range editors hold while it is typed.
  void EditorChange(TObject* Sender);
  // "Edit..." of a structure or picture cell: the structure editor or a picture file.
  void ButtonEditClick(TObject* Sender);
  // The structure editor's result goes into the edited cell.
  void StructureEdited(TObject* Sender);
  // Structure and picture thumbnails dragged over the grid and dropped on it.
  void GridDragOver(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept);
  void GridDragDrop(TObject* Sender, TObject* Source, int32_t X, int32_t Y);
  int32_t ColEdited() const { return FColEdited; }
  int32_t RowEdited() const { return FRowEdited; }
  bool CanEditNew() const { return FCanEditNew; }
  bool CanScrollNow() const { return FCanScroll; }
  TEdit* TextEditor() const { return EText; }
  TComboBox* ComboEditor() const { return ECombo; }
  TCheckBox* CheckEditor() const { return ECheck; }
  TRangeEdit* RangeEditor() const { return ERange; }
  TButton* ButtonEditor() const { return EButton; }
  TDateTimePicker* DateEditor() const { return EDate; }
  TRefEdit* LinkEditor() const { return ELink; }
  THighlightStructure* Highlight() const { return FHighlight; }
  bool TestDragStructure() const { return FTestDragStructure; }
  void SetTestDragStructure(bool Value) { FTestDragStructure = Value; }
  bool TestDragPicture() const { return FTestDragPicture; }
  void SetTestDragPicture(bool Value) { FTestDragPicture = Value; }

  // --- The popup menu, the clipboard and sorting (allgridpopup.cpp, allgridsort.cpp) ---
  // The menu about to open (Sender the menu) enables its items; an item (Sender the item) runs.
  void PopupClick(TObject* Sender);
  // Sorts the data rows by grid column ColNumber in the order FIsAscendent and FIsCaseSensitive
  // say, each row keeping its values, atom list and cell objects; no modified flag.
  virtual void SortGrid(int32_t ColNumber);
  TPopupMenu* Popup() const { return FPopup; }
  // The menu item at Position of the menu's items.
  TMenuItem* MenuItem(int32_t Position) const;
  bool IsAscendent() const { return FIsAscendent; }
  void SetIsAscendent(bool Value) { FIsAscendent = Value; }
  bool IsCaseSensitive() const { return FIsCaseSensitive; }
  void SetIsCaseSensitive(bool Value) { FIsCaseSensitive = Value; }

  // --- SD files (allgridsdf.cpp) ---
  // "Import SD file..." (tag SDImportTag) and "Export SD file..." (tag SDExportTag) of an array grid.
  void SDFileClick(TObject* Sender);
  static constexpr int32_t SDImportTag = 1, SDExportTag = 2;

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void WndProc(TMessage& Message) override;

 protected:
  void SelectCellHandler(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect) override;
  bool CanScroll(bool Vertical) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
  void ColumnMoved(int32_t FromIndex, int32_t ToIndex) override;
  void RowMoved(int32_t FromIndex, int32_t ToIndex) override;
  void RowHeightsChanged() override;

 public:
  // The structure hint follows the mouse over ChemStructure cells and closes anywhere else.
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseLeave() override;

 private:
  void BuildColumns(const TSingleBase& Field);
  void AddColumns(const TSingleBase& Field, int32_t FieldIndex);
  void ApplyStoredOrder();
  void SetTitles();
  // The title of column k with its unit.
  AnsiString ColumnTitle(int32_t k) const;
  void NumberRows(int32_t From);
  void ClearCell(int32_t ACol, int32_t ARow);
  void ResizeValues(int32_t Rows);
  // The columns of the field of column k: k alone, or all element columns of its field by element.
  void FieldColumns(int32_t k, std::vector<int32_t>& Columns) const;
  using TFieldVisit = std::function<void(TSingleEntry& Value, const std::vector<int32_t>& Columns)>;
  // Visits each field of the grid once, in column order, with its columns and its value (of the
  // record buffer for a Record); false when a field's elements do not fit its columns, which ends
  // the walk.
  bool ForEachField(TSingleEntry* SEntry, const TFieldVisit& Visit);
  TSingleEntry* ValueOfColumn(TSingleEntry* SEntry, const TColomnInfo& Info) const;
  void ShowField(TSingleEntry& Value, const std::vector<int32_t>& Columns);
  void ShowCell(TSingleEntry& Value, int32_t Col, int32_t Element, int32_t Row, bool Array);
  bool ReadField(TSingleEntry& Value, const std::vector<int32_t>& Columns, int32_t Rows);
  void ShowAssignment(const TSingleEntry& SEntry);
  void ReadAssignment(TSingleEntry& SEntry, int32_t Rows) const;
  void ShowInStoredUnit(int32_t k);
  void Modified();
  // Structure hint.
  void CloseHint();
  void PaintHint(TObject* Sender, TCanvas* Canvas);
  void DrawPictureCell(const TColomnInfo& Info, const TPicture* Picture, const TRect& R);
  void DrawStructureCell(const TDrawMolecule* Molecule, const TRect& R);
  // Editing.
  void MakeEditors();
  // Frees the editors that their parent has not freed yet.
  void FreeEditors();
  void OpenEditor(int32_t ACol, int32_t ARow);
  void OpenUnitList(int32_t ACol);
  // Lays an editor over the cell's rectangle (inset by the margins) on the grid's owner.
  void PlaceEditor(TControl* Editor, int32_t ACol, int32_t ARow, int32_t Inset = 0, int32_t MaxWidth = 0,
                   int32_t MaxHeight = 0);
  void ShowLinkEditor(int32_t ACol, int32_t ARow);
  bool IsDataCell(int32_t ACol, int32_t ARow) const;
  bool CommitText();
  bool CommitRange();
  bool CommitDate();
  void CommitList();
  void CommitUnit();
  void CommitCheck();
  void CommitLink();
  void CommitFailed(TWinControl* Editor);
  void EditPicture(int32_t ACol, int32_t ARow);
  void EditCellStructure(int32_t ACol, int32_t ARow);
  // The cell's molecule or picture, made (with the text " ") when the cell has none.
  TDrawMolecule* MakeCellMolecule(int32_t ACol, int32_t ARow);
  TPicture* MakeCellPicture(int32_t ACol, int32_t ARow);
  TGridValue& ValueItem(int32_t ACol, int32_t ARow);
  // Popup commands.
  void MakePopup();
  void EnableItems();
  void RunCommand(int32_t Position);
  bool Confirm(const char* Question) const;
  void ClearCurrentCell();
  void ClearColumn(int32_t ACol);
  void ClearRow(int32_t ARow);
  void ClearAll();
  void LoadColumn(int32_t ACol);
  void SaveCell(int32_t ACol, int32_t ARow);
  void CopyCell(int32_t ACol, int32_t ARow);
  void PasteCell(int32_t ACol, int32_t ARow);
  void SortCommand(int32_t ACol);
  // A new empty value of the field of column k, and that value filled from the field's columns.
  std::unique_ptr<TSingleEntry> NewFieldValue(int32_t k) const;
  std::unique_ptr<TSingleEntry> ColumnValue(int32_t k);
  // Shows Value in its field's columns, the columns' units kept as they were (or both set to
  // Unit when it is not -1).
  void InsertFieldValue(TSingleEntry& Value, int32_t k, int32_t Unit);
  bool ClipboardFits(int32_t ACol) const;
  // SD files: the column that takes the molecules (0 for none), and the two directions.
  int32_t SDStructureColumn() const;
  void ImportSDFile(const AnsiString& FileName);
  void ExportSDFile(const AnsiString& FileName);
  // Sorting.
  int32_t CompareRows(int32_t ACol, int32_t Row1, int32_t Row2) const;
  void ExchangeRows(int32_t Row1, int32_t Row2);

  bool fisBusy = false;
  std::vector<TColomnInfo> FColomnInfo;
  bool FIsArray = false;
  bool FDeletingRow = false;  // the base's row deletion moves the row to the end first
  bool fBadGrid = false;
  TGraphHintWindow* fStrWin = nullptr;
  std::unique_ptr<TDrawMolecule> fStrMol;
  int32_t fLastMolIndex = 0;
  // The copy that a cell's structure is fitted and drawn through, so that drawing never moves the
  // atoms of the molecule the cell holds.
  std::unique_ptr<TDrawMolecule> FShownMolecule;
  // The editors, on the grid's owner; each tells the grid when it is freed.
  TEdit* EText = nullptr;
  TComboBox* ECombo = nullptr;
  TCheckBox* ECheck = nullptr;
  TRangeEdit* ERange = nullptr;
  TButton* EButton = nullptr;
  TDateTimePicker* EDate = nullptr;
  TRefEdit* ELink = nullptr;
  THighlightStructure* FHighlight = nullptr;
  int32_t FColEdited = 0;
  int32_t FRowEdited = 0;
  bool FCanEditNew = true;
  bool FCanScroll = true;
  bool FTestDragStructure = true;
  bool FTestDragPicture = true;
  TPopupMenu* FPopup = nullptr;
  bool FIsAscendent = true;
  bool FIsCaseSensitive = false;
};

// Where a picture of Width x Height goes in Cell: its own size when it fits or is not stretched
// (centred, or at the corner), else scaled into the cell with its aspect kept from the corner.
TRect PictureCellRect(int32_t Width, int32_t Height, const TRect& Cell, bool DrawCentered,
                      bool StretchPicture);
// The margins a structure keeps in its cell, as fractions of the cell's width and height: wide for
// small molecules, narrow for large ones.
void StructureCellMargins(uint32_t Atoms, uint32_t Bonds, float& Horizontal, float& Vertical);

inline constexpr const char* StrIllegalNumericValue = "Illegal numeric value in edit control";
inline constexpr const char* StrUnknownPopupMenu = "Unknown popup menu. Please, contact with supplier.";
inline constexpr const char* AllGridMenuName = "All_Grid";
// Positions of the record field grid's menu items.
enum TAllGridItem : int32_t {
  agNewRow,
  agDeleteRow,
  agLine1,
  agClearCell,
  agClearColumn,
  agClearRow,
  agClearAll,
  agLine2,
  agLoad,
  agSave,
  agCopy,
  agCopyTable,
  agPaste,
  agDialogEdit,
  agLine3,
  agFullScreen,
  agLine4,
  agSort,
  agDrawCentered,
  agStretchDraw,
  agCount,
  // An array grid's SD file items follow.
  agSDLine = agCount,
  agSDImport,
  agSDExport
};
inline constexpr const char* StrUnrecognizedDataType = "Unrecognized data type";
inline constexpr const char* StrExpandRows =
    "Number of inserted rows is greater then in the current set. Expand current set?";
