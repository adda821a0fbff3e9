#pragma once
// What the grids that hold pictures and molecules in their cells share: the cell object made on
// first use, the picture file dialogs' filters, and pictures through the clipboard.

#include <memory>

#include "platform/gui/grids.h"

class TGraphic;

// The filter of the open-picture dialog.
inline constexpr const char* PictureLoadFilter =
    "Any graphics (*.bmp;*.ico;*.wmf, *.jpg, *.gif)|*.bmp;*.ico;*.wmf;*.jpg;*.gif|Bitmaps "
    "(*.bmp)|*.bmp|Icons (*.ico)|*.ico|Windows Metafiles (*.wmf)|*.wmf|JPEG image (*.jpg)|*.jpg|GIF "
    "image (*.gif)|*.gif";

// The save dialog's filter and default extension for the kind of a picture; nothing for a kind
// that is not stored as such.
void PictureSaveFilter(const TGraphic* Graphic, AnsiString& Filter, AnsiString& Extension);
// Puts a picture on the clipboard (JPEG and GIF pictures as their pixels); false for an icon,
// which does not go there.
bool CopyPictureToClipboard(const TGraphic* Graphic);
// The clipboard's bitmap or metafile; nil when it holds neither.
std::unique_ptr<TGraphic> ClipboardPicture();

// The cell's object of type T, made (the cell's text " ") when the cell has none.
template <class T>
T* MakeCellObject(TStringGrid& Grid, int32_t ACol, int32_t ARow) {
  T* object = Grid.Objects(ACol, ARow).template As<T>();
  if (!object) {
    object = new T();
    Grid.SetObjects(ACol, ARow, object);
    Grid.SetCells(ACol, ARow, " ");
  }
  return object;
}
