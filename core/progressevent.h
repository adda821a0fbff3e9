#pragma once
// The progress event of long routines: called with the total and the current count; the handler
// shows the progress and sets isCancelled to stop the routine.

#include <cstdint>
#include <functional>

#include "platform/rtl/types.h"

using TDisplayRecCancelEvent =
    std::function<void(TObject* sender, int32_t nTotal, int32_t nCurrent, bool& isCancelled)>;
