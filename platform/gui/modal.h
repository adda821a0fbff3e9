#pragma once
// Lets code act on a form as soon as it runs modally: the test harness answers dialogs this way.

#include <functional>

class TForm;

using TModalHook = std::function<void(TForm* form)>;

// Queues a hook for the next form that runs modally; hooks run in order, one per modal form,
// from inside that form's modal loop.
void PushModalHook(TModalHook hook);
void ClearModalHooks();
int PendingModalHooks();
// Runs for a modal form when no queued hook is left (the harness fails a test that did not
// expect the form); empty: such forms wait for the user.
void SetModalFallback(TModalHook hook);
void NotifyModalShown(TForm* form);
