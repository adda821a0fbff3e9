/*
 * Passes an MDI child window's close and resize events on to the two handlers kept by SetData,
 * which has to be called first for anyone to hear of them; an empty handler is skipped.
 */
#include "recordsets/ui/tabledisplay.h"

TFormTableDisplay::TFormTableDisplay(TComponent* AOwner) : TForm(AOwner) {
  SetFormStyle(fsMDIChild);
  SetBounds(60, 60, 480, 300);
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnResize = [this](TObject* s) { FormResize(s); };
}

void TFormTableDisplay::SetData(const AnsiString& ACaption, TNotifyEvent CloseNotify,
                                TNotifyEvent MoveNotify) {
  FCloseNotify = std::move(CloseNotify);
  FMoveNotify = std::move(MoveNotify);
  SetCaption(ACaption);
}

void TFormTableDisplay::FormResize(TObject*) {
  if (FMoveNotify) FMoveNotify(nullptr);
}

void TFormTableDisplay::FormClose(TObject*, TCloseAction& Action) {
  // The handler runs while the window still exists; caFree releases it only afterwards.
  if (FCloseNotify) FCloseNotify(this);
  Action = caFree;
}
