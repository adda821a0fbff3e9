#pragma once
// TDropHighlight shows, while a control of the program is dragged, which controls would take the
// drop: it watches the application's messages for a left press on a draggable control, takes over
// that control's start-drag and end-drag events for the drag, asks every control with a drag-over
// handler whether it accepts the dragged control and makes those flash. A drag that no control
// would take is cancelled at once with a hint.

#include <cstdint>

#include "platform/gui/application.h"
#include "platform/gui/component.h"
#include "platform/gui/drag.h"
#include "platform/gui/extctrls.h"
#include "platform/rtl/classes.h"

class TControl;

class TDropHighlight : public TComponent {
 public:
  explicit TDropHighlight(TComponent* AOwner);
  ~TDropHighlight() override;

  // The flashing interval in milliseconds.
  int32_t TimeQuant() const { return FTimer ? static_cast<int32_t>(FTimer->Interval()) : 0; }
  void SetTimeQuant(int32_t value);
  // The timer that drives the flashing (owned).
  TTimer* Timer() const { return FTimer; }

  // A tracked drag found targets (Sender: the dragged control); a watch with a control ended.
  TNotifyEvent StartDragNotify;
  TNotifyEvent EndDragNotify;

  // Every message of the application's message loop passes here first.
  virtual void AppMessage(TMsg& Msg, bool& Handled);
  // Stand in for the tracked control's start-drag and end-drag events.
  void DragStart(TObject* Sender, TDragObject*& DragObject);
  void DragEnd(TObject* Sender, TObject* Target, int32_t X, int32_t Y);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Watch(TControl* control);
  void FinishWatch();
  void TimerTick();
  void Flash();

  TMessageEvent FAppEvent;
  TControl* FDragControl = nullptr;
  TList FDropList;
  TTimer* FTimer = nullptr;
  bool FIsInverted = false;
  int32_t FTickCount = 0;
  TStartDragEvent FControlStartDrag;
  TEndDragEvent FControlEndDrag;
};
