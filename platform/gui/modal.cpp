/*
 * Keeps a queue of hooks and a fallback, and picks one for a form reported as shown modally.
 */
#include "platform/gui/modal.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>

#include "platform/gui/forms.h"

namespace {

std::deque<TModalHook>& Hooks() {
  static std::deque<TModalHook> hooks;
  return hooks;
}

TModalHook& Fallback() {
  static TModalHook hook;
  return hook;
}

}  // namespace

void SetModalFallback(TModalHook hook) {
  Fallback() = std::move(hook);
}

void PushModalHook(TModalHook hook) {
  Hooks().push_back(std::move(hook));
}
void ClearModalHooks() {
  Hooks().clear();
}
int PendingModalHooks() {
  return static_cast<int>(Hooks().size());
}

void NotifyModalShown(TForm* form) {
  TModalHook hook;
  if (!Hooks().empty()) {
    hook = std::move(Hooks().front());
    Hooks().pop_front();
  } else {
    // Copied rather than moved, so it serves later forms too.
    hook = Fallback();
  }
  if (!hook) return;
  // The zero timer holds the hook back until an event loop runs; with the widget as context, the
  // call is dropped if the widget goes first.
  QTimer::singleShot(0, form->Widget(), [form, hook = std::move(hook)]() { hook(form); });
}
