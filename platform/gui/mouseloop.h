#pragma once
// The modal mouse loop of a drag that follows the pointer step by step: the caller captures the
// mouse, then asks for the next move or the release of the button that started the drag, while
// paints, timers and other windows' events keep running.

#include <cstdint>
#include <functional>

#include "platform/gui/application.h"

class QWidget;
class QMouseEvent;

// Runs the event loop until the next mouse move, or the release of the left button (ButtonUp 1)
// or the right button (ButtonUp 2), and returns it in LoopMsg: message, key state (MK_… flags) in
// wParam, signed client coordinates of the capturing control (else of the control under the
// pointer) packed into lParam, screen position in pt. Other presses and releases are swallowed.
void MouseLoopUp(int32_t ButtonUp, TMsg& LoopMsg);
// The signed client coordinates of a mouse message.
int32_t MouseMessageX(const TMsg& Msg);
int32_t MouseMessageY(const TMsg& Msg);

// Scripts input for a loop: the next loop that waits for input runs the hook first, which sends
// the pointer's moves and the release (the test harness does so); hooks run in order, one a wait.
using TMouseLoopHook = std::function<void()>;
void PushMouseLoopHook(TMouseLoopHook hook);
int PendingMouseLoopHooks();
// Runs when a loop waits and no hook is queued (the test harness fails the test); when it leaves
// no input, the loop ends as if the button were released where the pointer is. Empty: wait for
// the user.
void SetMouseLoopFallback(TMouseLoopHook hook);

// For the application's input filter: while a loop runs, takes the mouse event (true: swallowed).
bool MouseLoopInput(QWidget* widget, QMouseEvent* event);
