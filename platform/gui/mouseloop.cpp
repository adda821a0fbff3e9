#include "platform/gui/mouseloop.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <deque>

#include "platform/gui/control.h"
#include "platform/gui/qtconv.h"

namespace {

struct TLoopState {
  int Depth = 0;                     // loops running (a loop may run inside a paint of another)
  std::deque<TMsg> Input;            // moves and releases not yet returned
  std::deque<TMouseLoopHook> Hooks;  // scripted input, one a wait
  TMouseLoopHook Fallback;
};

TLoopState& State() {
  static TLoopState state;
  return state;
}

uintptr_t KeyState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  uintptr_t k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) k |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

intptr_t PackPoint(const TPoint& p) {
  return static_cast<intptr_t>((static_cast<uint32_t>(p.Y & 0xFFFF) << 16) |
                               static_cast<uint32_t>(p.X & 0xFFFF));
}

// The control whose client coordinates a message carries.
TControl* Receiver(QWidget* widget) {
  if (Application && Application->CaptureControl()) return Application->CaptureControl();
  return widget ? TControl::FromWidget(widget) : nullptr;
}

TMsg MakeMessage(uint32_t message, uintptr_t keys, const TPoint& screen, TControl* receiver) {
  TMsg msg;
  msg.message = message;
  msg.wParam = keys;
  msg.pt = screen;
  if (receiver) {
    if (auto* wc = dynamic_cast<TWinControl*>(receiver)) msg.hwnd = wc->Handle();
    msg.lParam = PackPoint(receiver->ScreenToClient(screen));
  }
  return msg;
}

bool Ends(const TMsg& msg, int32_t ButtonUp) {
  return msg.message == WM_MOUSEMOVE || (ButtonUp == 1 && msg.message == WM_LBUTTONUP) ||
         (ButtonUp == 2 && msg.message == WM_RBUTTONUP);
}

// The release that ends a loop nobody feeds.
TMsg ReleaseAtPointer(int32_t ButtonUp) {
  const TPoint screen = GetCursorPos();
  return MakeMessage(ButtonUp == 2 ? WM_RBUTTONUP : WM_LBUTTONUP, 0, screen, Receiver(nullptr));
}

}  // namespace

void PushMouseLoopHook(TMouseLoopHook hook) {
  State().Hooks.push_back(std::move(hook));
}

int PendingMouseLoopHooks() {
  return static_cast<int>(State().Hooks.size());
}

void SetMouseLoopFallback(TMouseLoopHook hook) {
  State().Fallback = std::move(hook);
}

int32_t MouseMessageX(const TMsg& Msg) {
  return static_cast<int16_t>(static_cast<uint32_t>(Msg.lParam) & 0xFFFF);
}

int32_t MouseMessageY(const TMsg& Msg) {
  return static_cast<int16_t>((static_cast<uint32_t>(Msg.lParam) >> 16) & 0xFFFF);
}

bool MouseLoopInput(QWidget* widget, QMouseEvent* event) {
  TLoopState& s = State();
  if (s.Depth == 0) return false;
  // Another window (a message box a timer opened meanwhile) keeps its own input.
  const TControl* capture = Application ? Application->CaptureControl() : nullptr;
  if (capture && capture->Widget() && widget->window() != capture->Widget()->window()) return false;
  const TPoint screen = FromQPoint(widget->mapToGlobal(event->position().toPoint()));
  uint32_t message = 0;
  if (event->type() == QEvent::MouseMove) {
    message = WM_MOUSEMOVE;
  } else if (event->type() == QEvent::MouseButtonRelease) {
    if (event->button() == Qt::LeftButton) message = WM_LBUTTONUP;
    if (event->button() == Qt::RightButton) message = WM_RBUTTONUP;
  }
  if (message != 0)
    s.Input.push_back(
        MakeMessage(message, KeyState(event->modifiers(), event->buttons()), screen, Receiver(widget)));
  // The capturing control already has the drag: presses and other buttons go nowhere else.
  return true;
}

void MouseLoopUp(int32_t ButtonUp, TMsg& LoopMsg) {
  TLoopState& s = State();
  ++s.Depth;
  struct TDepthGuard {
    ~TDepthGuard() { --State().Depth; }
  } guard;
  for (;;) {
    while (!s.Input.empty()) {
      TMsg msg = s.Input.front();
      s.Input.pop_front();
      if (!Ends(msg, ButtonUp)) continue;
      LoopMsg = msg;
      // The drag is over: input scripted beyond its release belongs to nobody.
      if (msg.message != WM_MOUSEMOVE) s.Input.clear();
      return;
    }
    if (!s.Hooks.empty()) {
      TMouseLoopHook hook = std::move(s.Hooks.front());
      s.Hooks.pop_front();
      try {
        hook();
      } catch (...) {
        s.Input.clear();  // what the failed script sent belongs to no later drag
        throw;
      }
      continue;
    }
    if (s.Fallback) {
      s.Fallback();
      if (s.Input.empty()) s.Input.push_back(ReleaseAtPointer(ButtonUp));
      continue;
    }
    if (Application && Application->Terminated()) {
      LoopMsg = ReleaseAtPointer(ButtonUp);
      return;
    }
    QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  }
}
