#pragma once
// The small window of a running print job: the page and the copy being printed, and a button that
// aborts the job.

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TFormAbortPrint : public TForm {
 public:
  explicit TFormAbortPrint(TComponent* AOwner);

  // Whether the user asked to abort (the button or the window's close command).
  bool IsAborted() const { return FIsAborted; }

  TLabel* Label1;
  TLabel* LabelPage;
  TLabel* Label2;
  TLabel* LabelCopy;
  TBitBtn* BitAbort;

  void BitAbortClick(TObject* Sender);

 protected:
  void DoShow() override;
  void DoClose(TCloseAction& Action) override;

 private:
  bool FIsAborted = false;
  bool FFirstRun = true;
};
