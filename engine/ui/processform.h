#pragma once
// The engine's percentage progress window: a centred text, a bar from 0 to 100 and a Cancel
// button that workers poll between steps.

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TFormProcess : public TForm {
 public:
  TFormProcess(TComponent* AOwner, int64_t ANTotal);

  TLabel* Label1;
  TProgressBar* ProgressBar1;
  TBitBtn* BitCancel;

  // A new pass: caption, the total that 100 % stands for, the bar at 0 and "0% completed".
  void NewPrepare(const AnsiString& ACaption, int64_t ANTotal);
  // Reports Value of the total: the rounded percentage on the bar and in the text.
  void SetNTotal(int64_t Value);
  bool IsCancelled() const { return FIsCancelled; }

  void BitCancelClick(TObject* Sender);
  void FormShow(TObject* Sender);
  // The first showing sizes the window to its controls when the screen is not at 96 pixels per inch.
  void FitOnFirstShow(int32_t PixelsPerInch);

 private:
  void ShowPosition();

  int64_t FNTotal;
  bool FIsCancelled = false;
  bool FFirstRun = true;
};
