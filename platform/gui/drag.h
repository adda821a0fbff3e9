#pragma once
// Dragging controls inside the application in the VCL's manner: the source starts a drag, every
// control the pointer passes is asked through OnDragOver whether it accepts, the one under the
// pointer at the release gets OnDragDrop, and the source hears OnEndDrag.

#include "platform/gui/guitypes.h"
#include "platform/rtl/types.h"

// What a start-drag handler may hand out to stand for the dragged data; the handler's code owns it.
class TDragObject : public TObject {
 public:
  TDragObject() = default;
};

class TControl;

// The running (or pending) drag, if any.
bool DragActive();
TControl* DragSource();
// Ends the running drag without a drop.
void CancelDrag();

// Used by the controls and the application's input routing.
void DragBegin(TControl* source, bool immediate, int32_t threshold);
// Follows the pointer; answers false when no drag is running or pending.
bool DragMoveTo(const TPoint& screenPos);
void DragDone(bool drop);
