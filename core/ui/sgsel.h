#pragma once
// A string grid with a row selection of its own: a row is selected when its cell in the last
// fixed column (the mark column) is not empty; the user toggles rows by clicking or dragging
// along that column. Adds sorting by a column, searches, per-column background colours and a
// modified flag.

#include <cstdint>
#include <functional>

#include "platform/graphics/bitmap.h"
#include "platform/gui/grids.h"

using TCanEditNotify = std::function<void(int32_t ACol, int32_t ARow, bool& CanShow)>;
// Receives the 0-based data row (grid row - FixedRows) that a mouse toggle changed.
using TRowSelectionNotifyEvent = std::function<void(int32_t DataRowIndex)>;

class TModifiedStringGrid : public TStringGrid {
 public:
  explicit TModifiedStringGrid(TComponent* AOwner);

  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool value) { FMultiSelect = value; }
  bool Modified() const { return FIsModified; }
  void SetModified(bool value) { FIsModified = value; }

  // Data rows are numbered from 1 below the fixed rows.
  int32_t RowSelection() const { return Row() - FixedRows() + 1; }
  void SetRowSelection(int32_t value);
  virtual bool GetSelection(uint32_t index) const;
  virtual void SetSelection(uint32_t index, bool value);
  int32_t DataRowCount() const { return RowCount() - FixedRows(); }

  // Deletes a data row (1-based); out-of-range numbers are ignored.
  void DeleteRow(int32_t ARow);
  // Sorts the rows from RowStart on by the texts of ColumnNo, or for a negative ColumnNo -k by
  // the integers stored as objects of column k - 1; the current row stays current.
  void SortRows(int32_t ColumnNo, int32_t RowStart);
  // Moves to the next selected row, asking whether to go on from the top at the end.
  void FindNextLabel();
  // Moves to the next row whose cell in ColomnNo holds the query, or with IsSelectFound marks
  // every such row.
  void StringSearch(const AnsiString& SQuery, bool IsSensitive, bool IsWord, bool IsSelectFound,
                    int32_t ColomnNo);
  int32_t GetRowsTotalHeight() const;
  int32_t GetCountForClient(int32_t CHeight) const;

  TRowSelectionNotifyEvent OnSelectionNotify;
  TCanEditNotify CanEdit;
  TNotifyEvent OnPaint;

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void WndProc(TMessage& Message) override;

 protected:
  void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
  bool SelectCell(int32_t ACol, int32_t ARow) override;
  bool CanEditShow() override;
  void SetEditText(int32_t ACol, int32_t ARow, const AnsiString& Value) override;
  void Paint() override;

 private:
  int32_t MarkCol() const { return FixedCols() - 1; }
  bool IsDataRow(int32_t ARow) const { return ARow >= FixedRows() && ARow < RowCount(); }
  void InvalidateMark(int32_t ARow);
  // The pointer-move rule of the mark column: swaps the hint and toggles rows while pressed.
  void MarkColumnMove(bool leftDown, int32_t X, int32_t Y);
  void ExchangeRows(int32_t a, int32_t b);
  void QuickSortRows(int32_t L, int32_t R, int32_t ColumnNo);
  // Scans data rows from the one after the current; NotFoundText is shown when none matches.
  void ScanFromCurrent(const std::function<bool(int32_t dataRow)>& matches, int32_t notFoundText);

  int32_t FStartPosRow = 0;
  bool FMultiSelect = false;
  TBitmap FSBitmap;
  bool FIsModified = false;
  AnsiString FHintStore = "@";
  bool FIsBusy = false;
  int32_t FLastSelection = 0;
};

// Whether text holds query as a substring; with WholeWord only an occurrence with no ASCII
// letter or digit just before or after it counts.
bool ContainsQuery(const AnsiString& text, const AnsiString& query, bool WholeWord);
