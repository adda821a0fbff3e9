#pragma once
// "Operation is in progress": a small window with a turning die, a comment and a Cancel button that
// long passes poll between steps.

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "recordsets/ui/dice.h"

class TProgress : public TForm {
 public:
  explicit TProgress(TComponent* AOwner);

  TDice* Dice;
  TLabel* LabelComment;
  TBitBtn* BitCancel;

  bool IsCancelled() const { return FIsCancelled; }

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  // The first showing sizes the window to its controls when the screen is not at 96 pixels per inch.
  void FitOnFirstShow(int32_t PixelsPerInch);
  void FormHide(TObject* Sender);
  void BitCancelClick(TObject* Sender);

 private:
  bool FIsCancelled = false;
  bool FFirstRun = true;
};

// Makes the engine's long passes show this window.
void RegisterProgressWindow();
