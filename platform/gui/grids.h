#pragma once
// Grids: rows and columns of cells with fixed rows and columns, drawn cell by cell (OnDrawCell),
// with a current cell, range selection, an in-place editor, and rows and columns that the user
// sizes and moves with the mouse. The string grid keeps a text and an object per cell.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/gui/control.h"
#include "platform/rtl/stringlist.h"

class QLineEdit;
class QScrollBar;

enum TGridOption : uint32_t {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goDrawFocusSelected = 1u << 5,
  goRowSizing = 1u << 6,
  goColSizing = 1u << 7,
  goRowMoving = 1u << 8,
  goColMoving = 1u << 9,
  goEditing = 1u << 10,
  goTabs = 1u << 11,
  goRowSelect = 1u << 12,
  goAlwaysShowEditor = 1u << 13,
  goThumbTracking = 1u << 14,
};
using TGridOptions = uint32_t;
constexpr TGridOptions GridOptionsDefault =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

enum TGridDrawStateItem : uint8_t { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = uint8_t;
enum TGridState : uint8_t { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

struct TGridCoord {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TGridCoord&) const = default;
};

// A range of cells: Left and Top the first column and row, Right and Bottom the last (inclusive).
struct TGridRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

class TCustomGrid;
using TDrawCellEvent =
    std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, const TRect& Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect)>;
using TGetEditEvent = std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, AnsiString& Value)>;
using TSetEditEvent =
    std::function<void(TObject* Sender, int32_t ACol, int32_t ARow, const AnsiString& Value)>;
using TMovedEvent = std::function<void(TObject* Sender, int32_t FromIndex, int32_t ToIndex)>;

// The editor that edits the current cell in place.
class TInplaceEdit {
 public:
  explicit TInplaceEdit(TCustomGrid* grid);
  AnsiString Text() const;
  void SetText(const AnsiString& text);
  bool Visible() const;
  void SelectAll();
  QLineEdit* Edit() const { return FEdit; }

 private:
  QLineEdit* FEdit;
};

class TCustomGrid : public TCustomControl {
 public:
  explicit TCustomGrid(TComponent* AOwner);
  ~TCustomGrid() override;

  int32_t ColCount() const { return static_cast<int32_t>(FColWidths.size()); }
  virtual void SetColCount(int32_t value);
  int32_t RowCount() const { return static_cast<int32_t>(FRowHeights.size()); }
  virtual void SetRowCount(int32_t value);
  int32_t FixedCols() const { return FFixedCols; }
  void SetFixedCols(int32_t value);
  int32_t FixedRows() const { return FFixedRows; }
  void SetFixedRows(int32_t value);
  int32_t DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int32_t value);
  int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int32_t value);
  int32_t ColWidths(int32_t index) const;
  void SetColWidths(int32_t index, int32_t value);
  int32_t RowHeights(int32_t index) const;
  void SetRowHeights(int32_t index, int32_t value);
  int32_t GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int32_t value);
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions value);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor value);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool value) { FDefaultDrawing = value; }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);

  int32_t Col() const { return FCurrent.X; }
  void SetCol(int32_t value) { FocusCell(value, FCurrent.Y, true); }
  int32_t Row() const { return FCurrent.Y; }
  void SetRow(int32_t value) { FocusCell(FCurrent.X, value, true); }
  TGridRect Selection() const;
  void SetSelection(const TGridRect& value);
  int32_t TopRow() const { return FTopLeft.Y; }
  void SetTopRow(int32_t value);
  int32_t LeftCol() const { return FTopLeft.X; }
  void SetLeftCol(int32_t value);
  int32_t VisibleRowCount() const;
  int32_t VisibleColCount() const;
  TGridState GridState() const { return FGridState; }

  // The cell's rectangle in client coordinates; empty for a cell scrolled out of view.
  TRect CellRect(int32_t ACol, int32_t ARow) const;
  void MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const;
  TGridCoord MouseCoord(int32_t X, int32_t Y) const;
  void InvalidateCell(int32_t ACol, int32_t ARow);
  void InvalidateRow(int32_t ARow);
  void InvalidateCol(int32_t ACol);

  bool EditorMode() const;
  void SetEditorMode(bool value);
  TInplaceEdit* InplaceEditor() const { return FEditor.get(); }

  void DeleteRow(int32_t ARow);
  void DeleteColumn(int32_t ACol);
  void MoveRow(int32_t FromIndex, int32_t ToIndex);
  void MoveColumn(int32_t FromIndex, int32_t ToIndex);

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TGetEditEvent OnGetEditText;
  TSetEditEvent OnSetEditText;
  TMovedEvent OnColumnMoved;
  TMovedEvent OnRowMoved;
  TNotifyEvent OnTopLeftChanged;

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  int32_t ClientWidth() const override;
  int32_t ClientHeight() const override;
  void Resize() override;

 protected:
  void Paint() override;
  virtual void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState);
  virtual bool SelectCell(int32_t ACol, int32_t ARow);
  virtual bool CanEditShow();
  virtual AnsiString GetEditText(int32_t ACol, int32_t ARow);
  virtual void SetEditText(int32_t ACol, int32_t ARow, const AnsiString& Value);
  virtual void ColumnMoved(int32_t FromIndex, int32_t ToIndex);
  virtual void RowMoved(int32_t FromIndex, int32_t ToIndex);
  virtual void ColWidthsChanged() {}
  virtual void RowHeightsChanged() {}
  virtual void TopLeftChanged();
  // Asked before the user's scroll bar moves the grid (Vertical: the rows); false refuses the
  // scroll and the bar stays where the grid is.
  virtual bool CanScroll(bool Vertical) { return (void)Vertical, true; }
  // Storage of the string grid follows rows and columns that move or go.
  virtual void RowsMoved(int32_t FromIndex, int32_t ToIndex) { (void)FromIndex, (void)ToIndex; }
  virtual void ColsMoved(int32_t FromIndex, int32_t ToIndex) { (void)FromIndex, (void)ToIndex; }
  virtual void SizeChanged(int32_t OldColCount, int32_t OldRowCount) { (void)OldColCount, (void)OldRowCount; }
  void ShowEditor();
  void HideEditor();
  // The editor, when it shows, takes the current cell's edit text again.
  void InvalidateEditor();
  // Moves the current cell (asking SelectCell) and scrolls it into view.
  void FocusCell(int32_t ACol, int32_t ARow, bool MoveAnchor);
  TGridState FGridState = gsNormal;

 private:
  friend class TInplaceEdit;
  void UpdateScrollBars();
  void UserScroll(bool Vertical, int32_t Value);
  void ClampTopLeft();
  void ScrollIntoView(int32_t ACol, int32_t ARow);
  int32_t ColLeft(int32_t ACol) const;  // client x of a visible column, -1 when not shown
  int32_t RowTop(int32_t ARow) const;
  int32_t SizingIndex(int32_t X, int32_t Y, bool& isCol) const;
  void PlaceEditor();
  void EditorChanged();

  std::vector<int32_t> FColWidths;
  std::vector<int32_t> FRowHeights;
  int32_t FFixedCols = 1, FFixedRows = 1;
  int32_t FDefaultColWidth = 64, FDefaultRowHeight = 24;
  int32_t FGridLineWidth = 1;
  TGridOptions FOptions = GridOptionsDefault;
  TColor FFixedColor = clBtnFace;
  bool FDefaultDrawing = true;
  TScrollStyle FScrollBars = ssBoth;
  TGridCoord FCurrent{1, 1};
  TGridCoord FAnchor{1, 1};
  TGridCoord FTopLeft{1, 1};
  int32_t FSizingIndex = -1;
  int32_t FSizingPos = 0;
  int32_t FMoveIndex = -1;
  int32_t FMovePos = -1;
  QScrollBar* FVBar = nullptr;
  QScrollBar* FHBar = nullptr;
  std::unique_ptr<TInplaceEdit> FEditor;
  bool FEditorShowing = false;
  bool FSettingEditor = false;
};

class TDrawGrid : public TCustomGrid {
 public:
  explicit TDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}
};

class TStringGrid;

// One row or column of a string grid as a string list.
class TStringGridStrings : public TStrings {
 public:
  TStringGridStrings(TStringGrid* grid, bool isRow, int32_t index)
      : FGrid(grid), FIsRow(isRow), FIndex(index) {}
  void Insert(int32_t index, const AnsiString& s) override;
  void Delete(int32_t index) override;
  void Clear() override;
  int32_t Add(const AnsiString& s) override;
  // Copies texts and objects cell by cell, as far as the row or column reaches.
  void Assign(const TStrings& source) override;

 protected:
  AnsiString Get(int32_t index) const override;
  int32_t GetCount() const override;
  TObjSlot GetObject(int32_t index) const override;
  void Put(int32_t index, const AnsiString& s) override;
  void PutObject(int32_t index, TObjSlot object) override;

 private:
  TStringGrid* FGrid;
  bool FIsRow;
  int32_t FIndex;
};

class TStringGrid : public TDrawGrid {
 public:
  explicit TStringGrid(TComponent* AOwner);
  ~TStringGrid() override;
  AnsiString Cells(int32_t ACol, int32_t ARow) const;
  // A new text of the current cell also shows in its open editor.
  void SetCells(int32_t ACol, int32_t ARow, const AnsiString& value);
  TObjSlot Objects(int32_t ACol, int32_t ARow) const;
  void SetObjects(int32_t ACol, int32_t ARow, TObjSlot value);
  TStrings* Rows(int32_t ARow);
  TStrings* Cols(int32_t ACol);

 protected:
  void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
  AnsiString GetEditText(int32_t ACol, int32_t ARow) override;
  void SetEditText(int32_t ACol, int32_t ARow, const AnsiString& Value) override;
  void RowsMoved(int32_t FromIndex, int32_t ToIndex) override;
  void ColsMoved(int32_t FromIndex, int32_t ToIndex) override;
  void SizeChanged(int32_t OldColCount, int32_t OldRowCount) override;

 private:
  struct TCell {
    AnsiString Text;
    TObjSlot Object;
  };
  TCell* CellAt(int32_t ACol, int32_t ARow);
  const TCell* CellAt(int32_t ACol, int32_t ARow) const;
  std::vector<std::vector<TCell>> FCells;  // [row][col]
  bool FStoringEdit = false;               // the editor's own text is being stored
  std::map<std::pair<bool, int32_t>, std::unique_ptr<TStringGridStrings>> FLines;
};
