#pragma once
// The progress window of one long synchronous command of a document window: the window's own
// progress window (its FSM, which its progress callback reports to) with the command's caption,
// shown with the hourglass and the main window disabled; the end restores them however the command
// ends.

#include "core/progressevent.h"
#include "platform/rtl/types.h"

class TMDIChild;

class TWindowProgress {
 public:
  TWindowProgress(TMDIChild& Child, const AnsiString& Caption);
  ~TWindowProgress();
  TWindowProgress(const TWindowProgress&) = delete;
  TWindowProgress& operator=(const TWindowProgress&) = delete;

 private:
  TMDIChild& FChild;
};

// The window's progress callback as a progress event: it reports to FSM and passes its Cancel back.
TDisplayRecCancelEvent WindowProgressEvent(TMDIChild& Child);
