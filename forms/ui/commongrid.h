#pragma once
// The grid that every array-valued field control derives from: one grid row for each row of the
// value, a hidden grid for an empty value (it keeps one data row), the atom assignment of each row
// (an atom list owned as the object of its column-0 cell) and its correction after the record's
// structure was renumbered, the read-only switch, the column widths of the view-form item and the
// "Copy table" text.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/grids.h"
#include "schema/viewform.h"

class TArrayGridCommands;
class TDBManager;
class TListar;

ZARN_DECLARE_EXCEPTION(TError, Exception)

// Asks the host to show the array in a larger window: IsModal false for "&Full screen", true for
// "Dialog &edit".
using TWindowRequired = std::function<void(TObject* Sender, bool IsModal)>;
// Reports an atom list (nil for none).
using TChangeAssignment = std::function<void(TObject* Sender, const TListar* AtomList)>;

class TCommonGrid : public TStringGrid {
 public:
  // Raises TError without a database or for a field the database does not define.
  TCommonGrid(TComponent* AOwner, TDBManager* AManager, const TSingleForm& ASingleForm);
  ~TCommonGrid() override;

  bool IsModified() const { return FIsModified; }
  void SetIsModified(bool value) { FIsModified = value; }
  bool CanModify() const { return FCanModify; }
  virtual void SetCanModify(bool Value);
  bool ShowSelection() const { return FShowSelection; }
  void SetShowSelection(bool value);
  bool GlobalSelection() const { return FGlobalSelection; }
  void SetGlobalSelection(bool value) { FGlobalSelection = value; }
  const TSingleForm& SingleForm() const { return FSingleForm; }
  // The number of data columns: the field's array size.
  int32_t DataColumns() const { return ColCount() - FixedCols(); }
  // The atom list of a data row; nil for none.
  const TListar* RowAtoms(int32_t ARow) const;

  // Frees the row's atom list and deletes the row; the only data row is kept, the grid hidden.
  virtual void DeleteRow(int32_t ARow);
  // Appends a blank row and makes it current; a hidden grid shows its kept row instead.
  virtual void AddRow();
  // Stores AtomList (a copy; nil or empty removes the list) in the current data row.
  virtual void NewAssignment(TObject* Sender, const TListar* AtomList);
  // Renumbers every row's atom list with NewEnumerator (old atom number -> new, 0 deleted); an
  // empty map empties every list. True when assigned atoms were dropped.
  virtual bool CorrectAtomAssignment(const TListar* NewEnumerator);
  // The header (when present) and the data rows, data columns only, tab-separated, CR LF lines.
  std::string TableText() const;
  // "Copy &table": TableText replaces the clipboard's content once the database grants export.
  void CopyTableClick(TObject* Sender);

  // A found part of a cell, painted highlighted over the cell at every paint until cleared: from
  // MatchStart, MatchLength characters; a negative length or an empty cell highlights the whole cell.
  void SetFoundText(int32_t ACol, int32_t ARow, int32_t MatchStart, int32_t MatchLength);
  void ClearFoundText();

  TWindowRequired OnWindowRequired;
  TChangeAssignment CellChange;
  TNotifyEvent OnFormChange;

 protected:
  void Paint() override;
  // The shared array-grid menu works on the rows and the database of its grid.
  friend class TArrayGridCommands;

  virtual void SelectCellHandler(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect);
  void ColumnMoved(int32_t FromIndex, int32_t ToIndex) override;
  void RowMoved(int32_t FromIndex, int32_t ToIndex) override;
  void ColWidthsChanged() override;
  void DoEnter() override;
  void DoExit() override;
  void FreeRowAtoms(int32_t ARow);
  // Takes the rows of Source (of as many columns): its texts, cell objects and row atom lists.
  void CopyRowsFrom(const TCommonGrid& Source);

  bool FIsModified = false;
  int32_t FColN = 0;
  int32_t FRowN = 0;
  TDBManager* FManager;
  TSingleForm FSingleForm;
  bool FCanModify = true;
  bool FOptionsStore = false;
  bool FShowSelection = false;
  bool FGlobalSelection = false;

 private:
  struct TFoundText {
    int32_t Col = -1, Row = -1, Start = 0, Length = 0;
  } FFound;
};
