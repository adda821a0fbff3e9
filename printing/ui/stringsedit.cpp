/*
 * Builds the string list dialog in code and lets its Load button replace the memo's lines with
 * those of a chosen file. Loading touches the memo alone, so the caller's own lines change only if
 * it copies the memo back after OK.
 */
#include "printing/ui/stringsedit.h"

#include "platform/gui/dialogs.h"
#include "printing/ui/dialogcontrols.h"

TFormStringsEdit::TFormStringsEdit(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("String list editor");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(336);
  SetClientHeight(239);
  Panel = PlaceControl<TPanel>(this, 0, 198, 336, 41);
  Panel->SetAlign(alBottom);
  Panel->SetBevelOuter(bvNone);
  Memo = PlaceControl<TMemo>(this, 0, 0, 336, 198);
  Memo->SetAlign(alClient);
  Memo->SetScrollBars(ssBoth);
  ButtonLoad = PlaceButton(Panel, 8, 8, "Load...");
  ButtonLoad->OnClick = [this](TObject* sender) { ButtonLoadClick(sender); };
  ButtonOK = PlaceButton(Panel, 0, 8, "OK", mrOk);
  ButtonCancel = PlaceButton(Panel, 0, 8, "Cancel", mrCancel);
  // OK and Cancel are created at a provisional left of 0, so they are placed once below and again
  // whenever the panel is resized.
  Panel->OnResize = [this](TObject*) { PlaceOKCancel(this, ButtonOK, ButtonCancel); };
  PlaceOKCancel(this, ButtonOK, ButtonCancel);
}

void TFormStringsEdit::ButtonLoadClick(TObject*) {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter("Text files (*.txt)|*.txt|All files (*.*)|*.*");
  dialog.SetOptions(ofHideReadOnly | ofFileMustExist);
  if (dialog.Execute()) Memo->Lines().LoadFromFile(dialog.FileName());
}
