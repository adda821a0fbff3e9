/*
 * Shows the progress of a print job and records the wish to stop it. The window stops nothing
 * itself: the button and the close command both set a flag and hide the window, and the job has to
 * ask IsAborted. Nothing here clears the flag, so an aborted window stays aborted.
 */
#include "printing/ui/abortprint.h"

#include <algorithm>

#include "platform/graphics/screenres.h"
#include "platform/gui/sysmetrics.h"
#include "printing/ui/dialogcontrols.h"

TFormAbortPrint::TFormAbortPrint(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Printing is in progress...");
  SetBorderStyle(bsSingle);
  SetBorderIcons(0);
  SetPosition(poScreenCenter);
  SetClientWidth(208);
  SetClientHeight(104);
  Label1 = PlaceControl<TLabel>(this, 40, 16, 40, 16, "Page:");
  // A space, because PlaceControl does not set an empty caption.
  LabelPage = PlaceControl<TLabel>(this, 96, 16, 80, 16, " ");
  Label2 = PlaceControl<TLabel>(this, 40, 40, 40, 16, "Copy:");
  LabelCopy = PlaceControl<TLabel>(this, 96, 40, 80, 16, " ");
  for (TLabel* label : {LabelPage, LabelCopy}) label->SetAutoSize(false);
  BitAbort = PlaceControl<TBitBtn>(this, 66, 68, 75, 25, "Abort");
  BitAbort->SetHint("Click to abort printing");
  BitAbort->SetShowHint(true);
  BitAbort->OnClick = [this](TObject* Sender) { BitAbortClick(Sender); };
}

void TFormAbortPrint::BitAbortClick(TObject*) {
  FIsAborted = true;
  Hide();
}

void TFormAbortPrint::DoClose(TCloseAction& Action) {
  FIsAborted = true;
  // Hiding instead of freeing keeps the object, and with it the flag, readable after the close.
  Action = caHide;
  TForm::DoClose(Action);
}

// Laid out for 96 pixels per inch: on another screen the window encloses its controls.
void TFormAbortPrint::DoShow() {
  if (FFirstRun) {
    FFirstRun = false;
    if (ScreenPixelsPerInch != 96) {
      int32_t right = 0, bottom = 0;
      for (int32_t i = 0; i < ControlCount(); ++i) {
        const TControl* control = Controls(i);
        right = std::max(right, control->Left() + control->Width());
        bottom = std::max(bottom, control->Top() + control->Height());
      }
      // SetWidth and SetHeight take the outer size, so both frames and the caption bar are added.
      // With the controls as placed above, right is 96 + 80 = 176 and bottom 68 + 25 = 93.
      SetWidth(right + 2 * GetSystemMetrics(SM_CXDLGFRAME) + 4);
      SetHeight(bottom + 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) + 4);
    }
  }
  TForm::DoShow();
}
