#pragma once
// The grid of an array of pictures: every data cell owns one picture (or none), drawn to fit the
// cell. Its menu adds and deletes rows, clears pictures, loads and saves them through file
// dialogs, copies and pastes them, and opens the array in a larger window; picture thumbnails
// dragged from elsewhere in the program drop into its cells.

#include <cstdint>

#include "forms/ui/commongrid.h"
#include "platform/gui/menus.h"

class TPicture;
class TSingleEntry;

// Where a picture of PictureWidth x PictureHeight is drawn in Cell: one that is wider or higher
// than the cell is scaled down to fit it, its aspect kept, at the cell's top-left corner; a
// smaller one keeps its size and is centred.
TRect PictureRectInCell(const TRect& Cell, int32_t PictureWidth, int32_t PictureHeight);

class TSpecialDrawGrid : public TCommonGrid {
 public:
  TSpecialDrawGrid(TComponent* AOwner, TDBManager* AManager, const TSingleForm& ASingleForm);
  ~TSpecialDrawGrid() override;

  // The picture object of a cell; nil for none (or a cell outside the data cells).
  TPicture* CellPicture(int32_t ACol, int32_t ARow) const;

  // Shows a value: one row for each row of the array, each cell holding a copy of its picture,
  // each row a copy of its atom list; the grid is hidden when the array has no rows.
  void SetData(TSingleEntry* SEntry);
  // Writes the rows into SEntry (emptied first): copies of the pictures and atom lists. A hidden
  // grid gives an empty array. False when the value has another number of columns.
  bool GetData(TSingleEntry* SEntry);
  // Frees every picture and atom list and keeps one blank, hidden data row.
  void ZeroData();

  // The menu's handler: the menu about to open (Sender the menu), or one of its items.
  virtual void OnPopup(TObject* Sender);
  // Takes the rows of another picture grid of as many columns: copies of its pictures and atom
  // lists. The grid is then shown and not modified.
  virtual void AssignArrays(TSpecialDrawGrid* Source);
  // Frees the row's pictures, then deletes it as the base does.
  void DeleteRow(int32_t ARow) override;
  void AddRow() override;

  TPopupMenu* Popup() const { return FPopup; }
  // The menu items, in the menu's order.
  TMenuItem* MenuItem(int32_t index) const { return FPopup->Items()->Items(index); }

  // A picture thumbnail dragged over the grid, and dropped on it.
  void PictureDragOver(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                       bool& Accept);
  void PictureDragDrop(TObject* Sender, TObject* Source, int32_t X, int32_t Y);

 protected:
  void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;

 private:
  bool IsDataCell(int32_t ACol, int32_t ARow) const;
  // The current cell is a data cell whose picture holds a graphic.
  bool IsPictureCell() const;
  void FreeCellPicture(int32_t ACol, int32_t ARow);
  void FreeRowPictures(int32_t ARow);
  // The cell's picture, made (with the text " ") when the cell has none.
  TPicture* MakeCellPicture(int32_t ACol, int32_t ARow);
  bool Confirm(const AnsiString& Question) const;
  void RunCommand(int32_t Tag);
  void LoadPicture();
  void SavePicture();
  void CopyPicture();
  void PastePicture();

  TPopupMenu* FPopup;
};
