/*
 * Construction opens the progress window and blocks the main one, destruction undoes this in
 * reverse order, and the event forwards progress to the child window's callback in between.
 */
#include "transfer/ui/windowprogress.h"

#include "core/ui/showprocess.h"
#include "docwindow/ui/mainwindowdisabled.h"
#include "docwindow/ui/mdichild.h"
#include "platform/gui/application.h"

TWindowProgress::TWindowProgress(TMDIChild& Child, const AnsiString& Caption) : FChild(Child) {
  auto* show = new TFormShowProcess(&Child);
  show->SetCaption(Caption);
  Child.FSM = show;
  show->Show();
  if (Screen) Screen->SetCursor(crHourGlass);
  SetMainWindowEnabled(false);
}

TWindowProgress::~TWindowProgress() {
  SetMainWindowEnabled(true);
  if (Screen) Screen->SetCursor(crDefault);
  delete FChild.FSM;
  // Cleared before messages are handled below, so that nothing run there finds a deleted window.
  FChild.FSM = nullptr;
  if (Application) Application->ProcessMessages();
}

TDisplayRecCancelEvent WindowProgressEvent(TMDIChild& Child) {
  return [&Child](TObject* Sender, int32_t NTotal, int32_t NCurrent, bool& IsCancelled) {
    Child.ProgressCallback(Sender, NTotal, NCurrent, IsCancelled);
  };
}
