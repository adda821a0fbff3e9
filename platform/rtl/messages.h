#pragma once
// The main thread's message queue. A message target (a window, or a non-visual object that
// receives messages) registers a handler and receives a handle; messages posted to the handle from
// any thread are delivered on the main thread, in the order they were posted, when the queue is
// drained: by the GUI's event loop (through the wake-up hook of mainqueue.h) or by ProcessMessages.

#include <any>
#include <cstdint>
#include <functional>

#include "platform/rtl/mainqueue.h"

using HWND = std::uintptr_t;  // 0 is no target
using WPARAM = std::intptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr std::uint32_t WM_USER = 0x0400;
constexpr std::uint32_t WM_APP = 0x8000;

// One message. Data carries a typed payload in place of the pointers that WParam and LParam
// would carry on Windows.
struct TMessage {
  std::uint32_t Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  std::any Data;
  LRESULT Result = 0;
};

using TWndMethod = std::function<void(TMessage& message)>;

// Registers a message target; handles are never reused.
HWND AllocateHWnd(TWndMethod method);
// Unregisters the target; messages still queued for it are dropped.
void DeallocateHWnd(HWND handle);
bool IsWindow(HWND handle);

// Queues a message for the target; false when the handle names no target.
bool PostMessage(HWND handle, std::uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0, std::any data = {});
// Delivers the message and gives its Result; from another thread it is delivered on the main thread
// and the caller waits. 0 when the handle names no target.
LRESULT SendMessage(HWND handle, std::uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0, std::any data = {});

// Delivers, on the main thread, everything queued before the call: posted messages and synchronized
// calls, in order. Returns how many items ran.
int ProcessMessages();
// Waits up to TimeoutMs for queued work, then delivers it as ProcessMessages does.
int WaitAndProcessMessages(std::uint32_t timeoutMs);
