/*
 * Builds a small fixed-size dialog in code and edits the picture held by its Image control in
 * place. Load and Clear change Image at once, while OK and Cancel carry nothing but a modal
 * result, so dropping the changes on Cancel is up to the caller.
 */
#include "printing/ui/pictureedit.h"

#include "platform/gui/bevel.h"
#include "platform/gui/dialogs.h"
#include "printing/ui/dialogcontrols.h"

// Pairs of description and pattern, separated by bars. A new extension goes into the text and the
// pattern of the first pair and also needs a pair of its own.
const char* const TFormPictureEdit::Filter =
    "All (*.png;*.jpeg;*.jpg;*.afi;*.vst;*.tga;*.dcx;*.pcc;*.pcx;*.tiff;*.tif;*.bmp;*.ico;*.emf;*.wmf)"
    "|*.png;*.jpeg;*.jpg;*.afi;*.vst;*.tga;*.dcx;*.pcc;*.pcx;*.tiff;*.tif;*.bmp;*.ico;*.emf;*.wmf"
    "|Portable Network Graphic (*.png)|*.png|JPEG (*.jpeg)|*.jpeg|JPEG (*.jpg)|*.jpg"
    "|Truevision Targa (*.afi)|*.afi|Truevision Vista (*.vst)|*.vst|Truevision Targa (*.tga)|*.tga"
    "|DCX file (*.dcx)|*.dcx|ZSoft PC Paintbrush (*.pcc)|*.pcc|ZSoft PC Paintbrush (*.pcx)|*.pcx"
    "|TIFF file (*.tiff)|*.tiff|TIFF file (*.tif)|*.tif|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico"
    "|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";

TFormPictureEdit::TFormPictureEdit(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Picture editor");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(402);
  SetClientHeight(268);
  // The bevel frames the image with 2 pixels on each side: 385 + 4 = 389 and 217 + 4 = 221.
  PlaceControl<TBevel>(this, 6, 6, 389, 221);
  Image = PlaceControl<TImage>(this, 8, 8, 385, 217);
  Image->SetCenter(true);
  Image->SetProportional(true);
  ButtonLoad = PlaceButton(this, 8, 235, "&Load...");
  ButtonLoad->OnClick = [this](TObject* sender) { ButtonLoadClick(sender); };
  ButtonClear = PlaceButton(this, 89, 235, "&Clear");
  ButtonClear->OnClick = [this](TObject* sender) { ButtonClearClick(sender); };
  ButtonOK = PlaceButton(this, 237, 235, "OK", mrOk);
  ButtonCancel = PlaceButton(this, 318, 235, "Cancel", mrCancel);
}

void TFormPictureEdit::ButtonLoadClick(TObject*) {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(Filter);
  if (dialog.Execute()) Image->Picture()->LoadFromFile(dialog.FileName());
  BringToFront();
}

void TFormPictureEdit::ButtonClearClick(TObject*) {
  Image->Picture()->SetGraphic(nullptr);
}
