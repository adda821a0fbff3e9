#pragma once
// The table window: a child window of the main window that holds a document window's record table
// while the user views it apart, and gives it back when it closes.

#include "platform/gui/forms.h"

class TFormTableDisplay : public TForm {
 public:
  explicit TFormTableDisplay(TComponent* AOwner);

  // The caption, the handler that takes the table back (called with this window when it closes) and
  // the one that lays out the document window again when this window changes size (with no sender).
  void SetData(const AnsiString& ACaption, TNotifyEvent CloseNotify, TNotifyEvent MoveNotify);

  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormResize(TObject* Sender);

 private:
  TNotifyEvent FCloseNotify;
  TNotifyEvent FMoveNotify;
};
