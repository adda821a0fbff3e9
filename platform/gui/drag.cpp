#include "platform/gui/drag.h"

#include <QApplication>
#include <QCursor>
#include <cstdlib>

#include "platform/gui/application.h"
#include "platform/gui/control.h"
#include "platform/gui/qtconv.h"

namespace {

// The one drag of the application.
struct TDragRun {
  TControl* Source = nullptr;
  TObject* SourceObject = nullptr;  // the start-drag handler's drag object, else the source
  bool Started = false;             // false while the pointer has not yet passed the threshold
  int32_t Threshold = 5;
  TPoint StartPos;
  TControl* Target = nullptr;
  TPoint TargetPos;  // in the target's client coordinates
  bool Accepted = false;
  bool Cursor = false;
};

TDragRun gDrag;

template <class F>
void Guarded(TObject* sender, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(sender, e);
  }
}

void ShowDragCursor(TCursor cursor) {
  if (gDrag.Cursor)
    QApplication::changeOverrideCursor(QCursor(CursorToQt(cursor)));
  else
    QApplication::setOverrideCursor(QCursor(CursorToQt(cursor)));
  gDrag.Cursor = true;
}

void StartNow() {
  gDrag.Started = true;
  TDragObject* object = nullptr;
  TControl* source = gDrag.Source;
  Guarded(source, [&] { source->DoStartDrag(object); });
  gDrag.SourceObject = object ? static_cast<TObject*>(object) : static_cast<TObject*>(source);
}

// Tells the target under the pointer where the drag is; returns whether it accepts.
bool AskTarget(TControl* target, TDragState state) {
  bool accept = false;
  TPoint p = target->ScreenToClient(GetCursorPos());
  gDrag.TargetPos = p;
  Guarded(target, [&] { target->DragOver(gDrag.SourceObject, p.X, p.Y, state, accept); });
  return accept;
}

void Reset() {
  if (gDrag.Cursor) QApplication::restoreOverrideCursor();
  gDrag = TDragRun();
}

}  // namespace

bool DragActive() {
  return gDrag.Source != nullptr;
}
TControl* DragSource() {
  return gDrag.Source;
}

void DragBegin(TControl* source, bool immediate, int32_t threshold) {
  if (gDrag.Source) DragDone(false);
  gDrag.Source = source;
  gDrag.StartPos = GetCursorPos();
  gDrag.Threshold = threshold >= 0 ? threshold : (Mouse ? Mouse->DragThreshold() : 5);
  if (immediate) {
    StartNow();
    DragMoveTo(gDrag.StartPos);
  }
}

bool DragMoveTo(const TPoint& screenPos) {
  if (!gDrag.Source) return false;
  if (Mouse) Mouse->NoteCursorPos(screenPos);
  if (!gDrag.Started) {
    if (std::abs(screenPos.X - gDrag.StartPos.X) < gDrag.Threshold &&
        std::abs(screenPos.Y - gDrag.StartPos.Y) < gDrag.Threshold)
      return false;  // the move goes on to the control as usual
    StartNow();
    if (!gDrag.Source) return true;
  }
  TControl* target = FindDragTarget(screenPos, false);
  if (target != gDrag.Target) {
    if (gDrag.Target) AskTarget(gDrag.Target, dsDragLeave);
    gDrag.Target = target;
    gDrag.Accepted = target && AskTarget(target, dsDragEnter);
  }
  if (target) gDrag.Accepted = AskTarget(target, dsDragMove);
  if (gDrag.Source) ShowDragCursor(gDrag.Accepted ? gDrag.Source->DragCursor() : crNoDrop);
  return true;
}

void DragDone(bool drop) {
  if (!gDrag.Source) return;
  TDragRun d = gDrag;
  gDrag.Source = nullptr;  // handlers below may start the next drag
  if (d.Cursor) QApplication::restoreOverrideCursor();
  gDrag.Cursor = false;
  if (!d.Started) {
    Reset();
    return;
  }
  bool accepted = false;
  if (d.Target) {
    // The target's last word on the drop comes with the drag leaving it.
    gDrag.SourceObject = d.SourceObject;
    accepted = AskTarget(d.Target, dsDragLeave) && drop;
  }
  TPoint p = d.TargetPos;
  if (accepted) Guarded(d.Target, [&] { d.Target->DragDrop(d.SourceObject, p.X, p.Y); });
  TObject* target = accepted ? d.Target : nullptr;
  if (!accepted) p = TPoint{};
  Guarded(d.Source, [&] { d.Source->DoEndDrag(target, p.X, p.Y); });
  if (!gDrag.Source) Reset();
}

void CancelDrag() {
  DragDone(false);
}
