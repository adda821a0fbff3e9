/*
 * Walks the ownership tree below the application breadth-first to list the controls with an
 * OnDragOver handler, and passes hand-made button messages to the application's message hook.
 */
#include "platform/gui/dragtargets.h"

#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/control.h"
#include "platform/rtl/classes.h"

void CollectDragOverControls(TList* List) {
  if (!List) return;
  List->Clear();
  if (!Application) return;
  std::vector<TComponent*> level;
  for (int32_t i = 0; i < Application->ComponentCount(); ++i) level.push_back(Application->Components(i));
  std::vector<TComponent*> next;
  while (!level.empty()) {
    next.clear();
    for (TComponent* owner : level)
      for (int32_t i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* c = owner->Components(i);
        if (auto* control = dynamic_cast<TControl*>(c); control && control->OnDragOver) List->Add(control);
        // A component without a handler, or one that is no control at all, still goes into the
        // next level, because something it owns may have a handler.
        next.push_back(c);
      }
    level.swap(next);
  }
}

namespace {

void AnnounceButton(uint32_t message) {
  if (!Application || !Application->OnMessage) return;
  TMsg msg;
  msg.message = message;
  msg.pt = GetCursorPos();
  Application->DispatchToHook(msg);
}

}  // namespace

void SimulateLeftButtonDown() {
  AnnounceButton(WM_LBUTTONDOWN);
}

void SimulateLeftButtonUp() {
  AnnounceButton(WM_LBUTTONUP);
}
