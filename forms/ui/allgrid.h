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

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/undef.h"
#include "forms/ui/commongrid.h"
#include "platform/rtl/variant.h"

class TDrawMolecule;
class TGraphHintWindow;
class TListMain;
class TPicture;
class TSingleBase;
class TSingleEntry;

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

 protected:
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
};

// Where a picture of Width x Height goes in Cell: its own size when it fits or is not stretched
// (centred, or at the corner), else scaled into the cell with its aspect kept from the corner.
TRect PictureCellRect(int32_t Width, int32_t Height, const TRect& Cell, bool DrawCentered,
                      bool StretchPicture);
// The margins a structure keeps in its cell, as fractions of the cell's width and height: wide for
// small molecules, narrow for large ones.
void StructureCellMargins(uint32_t Atoms, uint32_t Bonds, float& Horizontal, float& Vertical);

inline constexpr const char* StrUnrecognizedDataType = "Unrecognized data type";
inline constexpr const char* StrExpandRows =
    "Number of inserted rows is greater then in the current set. Expand current set?";
