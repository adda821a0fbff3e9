#pragma once
// The shared progress window of long operations: the current and the total count, a progress
// bar and a Cancel button. The operation runs on the main thread and calls the window between
// steps; each call lets pending messages run, so the window repaints and Cancel can be pressed.
// Worker threads report through the main thread, never to the window directly.

#include <cstdint>

#include "core/progressevent.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TFormShowProcess : public TForm {
 public:
  explicit TFormShowProcess(TComponent* AOwner);

  TLabel* Label1;
  TLabel* Label2;
  TLabel* LabelCurrent;
  TLabel* LabelTotal;
  TLabel* Label3;
  TProgressBar* ProgressBar1;
  TBitBtn* BitBtn1;

  // Counts through properties: the total label follows TotalItems; CurrentItem shows the number
  // and, with a total, puts the bar at the rounded percentage.
  int32_t TotalItems() const { return FTotalItems; }
  void SetTotalItems(int32_t value);
  int32_t CurrentItem() const { return FCurrentItem; }
  void SetCurrentItem(int32_t value);
  // Goes from false to true only, when the user cancels.
  bool IsCancelled() const { return FIsCancelled; }
  // Cancel asks "Do you really want to cancel import?" first.
  bool ConfirmCancel() const { return FIsConfirmCancel; }
  void SetConfirmCancel(bool value) { FIsConfirmCancel = value; }

  // Shows both counts, sets the bar's maximum to Ntotal and its position to NCurrent (when
  // Ntotal >= NCurrent > 0), lets pending messages run and answers IsCancelled.
  bool Progress(int32_t Ntotal, int32_t NCurrent);
  // A handler of the progress event: hides the total for NTotal <= 0, lets pending messages run,
  // passes the cancel state back, and on the last step shows "Please wait...".
  void ProgressDisplay(TObject* Sender, int32_t NTotal, int32_t NCurrent, bool& IsCancelled);

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void BitBtn1Click(TObject* Sender);

 private:
  int32_t FTotalItems = 0;
  int32_t FCurrentItem = 0;
  bool FIsCancelled = false;
  bool FFirstRun = true;
  bool FIsConfirmCancel = false;
};
