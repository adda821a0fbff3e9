#pragma once
// What the grids that hold pictures and molecules in their cells share: the cell object made on
// first use, the picture file dialogs, pictures through the clipboard, and the focus and folder
// that a menu command gives back.

#include <memory>

#include "platform/gui/grids.h"

class TForm;
class TGraphic;
class TPicture;
class TWinControl;

// A menu command's dialogs move the focus and the current folder: both come back when the command
// ends, also after a failure.
class TCommandRestore {
 public:
  explicit TCommandRestore(TControl* Control);
  ~TCommandRestore();
  TCommandRestore(const TCommandRestore&) = delete;
  TCommandRestore& operator=(const TCommandRestore&) = delete;

 private:
  TForm* FForm;
  TWinControl* FFocused;
  AnsiString FFolder;
};

// The filter of the open-picture dialog.
inline constexpr const char* PictureLoadFilter =
    "Any graphics (*.bmp;*.ico;*.wmf, *.jpg, *.gif)|*.bmp;*.ico;*.wmf;*.jpg;*.gif|Bitmaps "
    "(*.bmp)|*.bmp|Icons (*.ico)|*.ico|Windows Metafiles (*.wmf)|*.wmf|JPEG image (*.jpg)|*.jpg|GIF "
    "image (*.gif)|*.gif";

// Asks for a picture file to open, starting in the program's picture folder (the data folder),
// which then follows the choice; false when the user cancelled.
bool OpenPictureDialog(AnsiString& FileName);
// Saves a picture to the file the user chooses, with the filter of its kind, from the picture
// folder, which then follows the choice.
void SavePictureDialog(const TPicture& Picture);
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
