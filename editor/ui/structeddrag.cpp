/*
 * Holds the canvas in drag state for as long as a TDrag object lives, while the owner calls Next
 * in a loop until it returns false.
 */
#include "editor/ui/structeddrag.h"

#include "platform/gui/mouseloop.h"
#include "platform/rtl/strtable.h"

TEditStructure::TDrag::TDrag(TEditStructure& Canvas, int PromptId) : FCanvas(Canvas) {
  FKept = Canvas.ExchangeMessage(GetResString(PromptId));
  Canvas.SetMouseCapture(true);
  Canvas.SetNotificationEnable(false);
}

TEditStructure::TDrag::~TDrag() {
  FCanvas.SetFeedback({});
  FCanvas.SetMouseCapture(false);
  FCanvas.SetNotificationEnable(true);
  // A destructor must not let an exception out, so a failing message line is ignored.
  try {
    FCanvas.ExchangeMessage(FKept);
  } catch (...) {  // NOLINT(bugprone-empty-catch): the message line stays as it is
  }
}

// The fields are also refreshed by the message that ends the loop.
bool TEditStructure::TDrag::Next(uint8_t Button) {
  TMsg msg;
  LoopUp(Button == 1 ? 1 : 2, msg);
  FPosition = TPoint{MouseMessageX(msg), MouseMessageY(msg)};
  FShift = (msg.wParam & MK_SHIFT) != 0;
  FCtrl = (msg.wParam & MK_CONTROL) != 0;
  return msg.message == WM_MOUSEMOVE;
}
