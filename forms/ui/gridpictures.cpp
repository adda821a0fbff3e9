/*
 * Moves pictures between grid cells, files and the clipboard, choosing by the runtime class of the
 * graphic. Both file dialogs start in the last data folder and store a new one only once the user
 * accepts. TCommandRestore is a scope guard: built before a command opens its dialogs, it undoes
 * their side effects when destroyed.
 */
#include "forms/ui/gridpictures.h"

#include "core/datafolders.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/forms.h"
#include "platform/rtl/files.h"

namespace {

// The save dialog's filter and default extension for the kind of a picture; nothing for a kind
// that is not stored as such.
void PictureSaveFilter(const TGraphic* Graphic, AnsiString& Filter, AnsiString& Extension) {
  // A null Graphic fails each cast, so both strings stay as the caller passed them.
  if (dynamic_cast<const TIcon*>(Graphic)) {
    Filter = "Icons (*.ico)|*.ico";
    Extension = "ico";
  } else if (dynamic_cast<const TJPEGImage*>(Graphic)) {
    Filter = "jpeg image (*.jpg)|*.jpg";
    Extension = "jpg";
  } else if (dynamic_cast<const TGIFImage*>(Graphic)) {
    Filter = "GIF image (*.gif)|*.gif";
    Extension = "gif";
  } else if (dynamic_cast<const TMetafile*>(Graphic)) {
    Filter = "Windows Metafile (*.wmf)|*.wmf";
    Extension = "wmf";
  } else if (dynamic_cast<const TBitmap*>(Graphic)) {
    Filter = "Bitmaps (*.bmp)|*.bmp";
    Extension = "bmp";
  }
}

}  // namespace

// FFocused reads FForm, so FForm must stay declared first in the class.
TCommandRestore::TCommandRestore(TControl* Control)
    : FForm(GetParentForm(Control)),
      FFocused(FForm ? FForm->ActiveControl() : nullptr),
      FFolder(GetCurrentDir()) {}

TCommandRestore::~TCommandRestore() {
  SetCurrentDir(FFolder);
  // The form and control must outlive this object. CanFocus matters because SetFocus raises on a
  // hidden or disabled control, and an exception leaving a destructor ends the program.
  if (FForm && FFocused && FForm->ActiveControl() != FFocused && FFocused->CanFocus()) FFocused->SetFocus();
}

bool OpenPictureDialog(AnsiString& FileName) {
  TOpenDialog dialog(nullptr);
  dialog.SetOptions(dialog.Options() | ofFileMustExist);
  dialog.SetInitialDir(LastDataFolder());
  dialog.SetFilter(PictureLoadFilter);
  // Filter indexes count from 1, so this preselects the "Any graphics" entry.
  dialog.SetFilterIndex(1);
  if (!dialog.Execute()) return false;
  FileName = dialog.FileName();
  SetLastDataFolder(ExtractFilePath(FileName));
  return true;
}

void SavePictureDialog(const TPicture& Picture) {
  AnsiString filter, extension;
  PictureSaveFilter(Picture.Graphic(), filter, extension);
  TSaveDialog dialog(nullptr);
  dialog.SetOptions(dialog.Options() | ofOverwritePrompt | ofPathMustExist);
  dialog.SetInitialDir(LastDataFolder());
  dialog.SetFilter(filter);
  // A name typed without an extension gets this one: "ring" becomes "ring.jpg" for a TJPEGImage.
  dialog.SetDefaultExt(extension);
  dialog.SetFilterIndex(1);
  if (!dialog.Execute()) return;
  // Stored before the write, so the folder follows the choice even if saving fails.
  SetLastDataFolder(ExtractFilePath(dialog.FileName()));
  Picture.SaveToFile(dialog.FileName());
}

bool CopyPictureToClipboard(const TGraphic* Graphic) {
  if (!Graphic || dynamic_cast<const TIcon*>(Graphic)) return false;
  if (auto* raster = dynamic_cast<const TRasterImage*>(Graphic)) {
    const std::unique_ptr<TBitmap> pixels = raster->ToBitmap();
    Clipboard()->Assign(pixels.get());
  } else {
    Clipboard()->Assign(Graphic);
  }
  return true;
}

std::unique_ptr<TGraphic> ClipboardPicture() {
  // The bitmap is tried first and wins when the clipboard offers both formats.
  if (auto bitmap = std::make_unique<TBitmap>(); Clipboard()->AssignTo(bitmap.get())) return bitmap;
  if (auto metafile = std::make_unique<TMetafile>(); Clipboard()->AssignTo(metafile.get())) return metafile;
  return nullptr;
}
