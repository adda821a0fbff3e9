#pragma once
// The messages by which a document window defers work to its own message loop. Picture boxes
// post WM_METAFILEWAIT (forms/ui/metapaintbox.h) with +1 when they start drawing and -1 when done.

#include <cstdint>

#include "platform/rtl/messages.h"

// The windows to release after a worker's end (their handles; 0: none), as the message's Data. A
// progress window that lists errors stays open as a report instead.
constexpr uint32_t WM_RELEASEFORMS = 0x7FE;
struct TReleaseForms {
  HWND ProgressWindow = 0;
  HWND Form = 0;
};
// Recomputes whether nothing runs for the window any more, and forgets it.
constexpr uint32_t WM_CHECKCLOSE = 0x7FF;
constexpr uint32_t WM_CLEARCLOSE = 0x800;
constexpr uint32_t WM_CLOSE = 0x0010;
