#include "transfer/ui/appexec.h"

#include <cerrno>

#include "platform/gui/forms.h"
#include "platform/rtl/process.h"

TsfAppExec::TsfAppExec(TComponent* AOwner) : TComponent(AOwner), FParentForm(dynamic_cast<TForm*>(AOwner)) {}

void TsfAppExec::Execute() {
  if (BeforeExecute) BeforeExecute(this);
  TProcessOptions options;
  options.Program = ApplicationName;
  options.Arguments = Parameters;
  // What the program prints goes to its messages, never into this program's output.
  options.CaptureOutput = true;
  options.CaptureError = true;
  ErrorText.clear();
  errno = 0;
  try {
    // Without Wait the program still runs to its end: a converter's output is read right after.
    const TProcessResult result = RunProcess(options);
    ResultCode = -1;
    ExitCode = static_cast<uint32_t>(result.ExitCode);
    ErrorText = result.Error;
    if (FParentForm)
      PostMessage(FParentForm->Handle(), WM_APPEXECDONE, 0, static_cast<LPARAM>(ExitCode),
                  TAppExecDone{ExitCode});
  } catch (const EOSError& E) {
    ResultCode = errno != 0 ? errno : ENOENT;
    ErrorText = E.Message();
  }
  if (AfterExecute) AfterExecute(this);
}
