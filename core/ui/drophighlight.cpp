#include "core/ui/drophighlight.h"

#include "platform/graphics/gdidevice.h"
#include "platform/gui/control.h"
#include "platform/gui/dragtargets.h"

namespace {

// The overlay layer in which a target shows inverted.
constexpr int32_t FlashLayer = 0x4448;

}  // namespace

TDropHighlight::TDropHighlight(TComponent* AOwner) : TComponent(AOwner) {
  if (Application) {
    FAppEvent = Application->OnMessage;
    Application->OnMessage = [this](TMsg& Msg, bool& Handled) { AppMessage(Msg, Handled); };
  }
  FTimer = new TTimer(this);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(1000);
  FTimer->OnTimer = [this](TObject*) { TimerTick(); };
}

TDropHighlight::~TDropHighlight() {
  BeginDestroy();
  FinishWatch();
  if (Application) Application->OnMessage = FAppEvent;
}

void TDropHighlight::SetTimeQuant(int32_t value) {
  if (FTimer) FTimer->SetInterval(static_cast<uint32_t>(value));
}

void TDropHighlight::AppMessage(TMsg& Msg, bool& Handled) {
  if (Msg.message == WM_LBUTTONDOWN) {
    TControl* control = FindDragTarget(Msg.pt, false);
    if (control) {
      // Code that starts a drag itself announces it with a press without window, parameters or time.
      bool announced = Msg.hwnd == 0 && Msg.wParam == 0 && Msg.lParam == 0 && Msg.time == 0;
      if (control->DragMode() == dmAutomatic || announced) Watch(control);
    }
  } else if (Msg.message == WM_LBUTTONUP ||
             (Msg.message == WM_MOUSEMOVE && FDragControl && !FDragControl->Dragging())) {
    FinishWatch();
  }
  if (FAppEvent) FAppEvent(Msg, Handled);
}

void TDropHighlight::Watch(TControl* control) {
  FinishWatch();
  FDragControl = control;
  control->FreeNotification(this);
  FControlEndDrag = control->OnEndDrag;
  control->OnEndDrag = [this](TObject* Sender, TObject* Target, int32_t X, int32_t Y) {
    DragEnd(Sender, Target, X, Y);
  };
  FControlStartDrag = control->OnStartDrag;
  control->OnStartDrag = [this](TObject* Sender, TDragObject*& DragObject) { DragStart(Sender, DragObject); };
}

void TDropHighlight::DragStart(TObject* Sender, TDragObject*& DragObject) {
  if (FControlStartDrag) FControlStartDrag(Sender, DragObject);
  if (!FDragControl) return;
  CollectDragOverControls(&FDropList);
  for (int32_t i = 0; i < FDropList.Count(); ++i) {
    auto* target = static_cast<TControl*>(FDropList.Items(i));
    bool accept = false;
    target->OnDragOver(target, FDragControl, -1, -1, dsDragMove, accept);
    if (accept)
      target->FreeNotification(this);
    else
      FDropList.SetItems(i, nullptr);
  }
  FDropList.Pack();
  if (FDropList.Count() == 0) {
    FinishWatch();
    if (Application) Application->SetHint("Can not find target");
    CancelDrag();
    return;
  }
  FTimer->SetEnabled(true);
  FIsInverted = false;
  if (StartDragNotify) StartDragNotify(FDragControl);
}

void TDropHighlight::DragEnd(TObject* Sender, TObject* Target, int32_t X, int32_t Y) {
  if (FControlEndDrag) FControlEndDrag(Sender, Target, X, Y);
  FinishWatch();
}

void TDropHighlight::FinishWatch() {
  if (FTimer) FTimer->SetEnabled(false);
  TControl* control = FDragControl;
  if (control && EndDragNotify) EndDragNotify(control);
  // Targets are only collected for a tracked control; one that went away leaves them to clean.
  for (int32_t i = 0; i < FDropList.Count(); ++i) {
    auto* target = static_cast<TControl*>(FDropList.Items(i));
    target->RemoveOverlay(FlashLayer);
    target->Refresh();
    target->RemoveFreeNotification(this);
  }
  if (control) {
    control->OnEndDrag = FControlEndDrag;
    control->OnStartDrag = FControlStartDrag;
    control->RemoveFreeNotification(this);
    FDragControl = nullptr;
  }
  FDropList.Clear();
  FControlStartDrag = nullptr;
  FControlEndDrag = nullptr;
  FIsInverted = false;
  FTickCount = 0;
}

void TDropHighlight::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  for (int32_t i = FDropList.Count() - 1; i >= 0; --i)
    if (static_cast<TComponent*>(static_cast<TControl*>(FDropList.Items(i))) == component)
      FDropList.Delete(i);
  if (component == FDragControl) {
    // The dragged control is going away: nothing is left to give its handlers back to.
    FDragControl = nullptr;
    FinishWatch();
  }
}

// Shows the targets inverted at the first tick and then one tick in every four.
void TDropHighlight::TimerTick() {
  int32_t n = FTickCount;
  FTickCount = n + 1;
  if (FIsInverted || n == 0 || (n + 1) % 4 == 0) Flash();
}

void TDropHighlight::Flash() {
  for (int32_t i = 0; i < FDropList.Count(); ++i) {
    auto* target = static_cast<TControl*>(FDropList.Items(i));
    if (FIsInverted)
      target->RemoveOverlay(FlashLayer);
    else
      target->SetOverlay(FlashLayer,
                         [](TCanvas* canvas) { InvertRect(canvas->Handle(), canvas->ClipRect()); });
  }
  FIsInverted = !FIsInverted;
}
