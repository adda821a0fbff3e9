#pragma once
// A small non-visual component that runs a program and waits for its end: the program's name and
// its arguments (an argument vector, never a shell, so names with blanks are safe), the start's
// result and the program's exit code. When the owner is a form, the form hears of the end by the
// message WM_APPEXECDONE.

#include <cstdint>
#include <vector>

#include "platform/gui/component.h"
#include "platform/rtl/messages.h"
#include "platform/rtl/stringlist.h"

class TForm;

// The show command of the new program's main window. A program without windows has none to show,
// so the value only round-trips.
enum class TsfShowType : uint8_t {
  sstHide,
  sstMinimize,
  sstRestore,
  sstShow,
  sstShowMaximized,
  sstShowMinimized,
  sstShowMinNoActive,
  sstShowNA,
  sstShowNoActivate,
  sstShowNormal
};

// Posted to the owner form after a run; LParam and the payload hold the exit code.
inline constexpr uint32_t WM_APPEXECDONE = 0x7DEF;
struct TAppExecDone {
  uint32_t ExitCode = 0;
};

class TsfAppExec : public TComponent {
 public:
  explicit TsfAppExec(TComponent* AOwner);

  // Runs ApplicationName with Parameters in the calling thread: BeforeExecute, the start, the wait
  // (with Wait set), the message to the owner form, AfterExecute.
  void Execute();

  AnsiString ApplicationName;
  std::vector<AnsiString> Parameters;
  TsfShowType ShowType = TsfShowType::sstShowNormal;
  bool Wait = true;
  // 0 at creation; -1 after a start; the system's error number when the start failed.
  int32_t ResultCode = 0;
  // The program's exit code after a wait (0 when the wait failed).
  uint32_t ExitCode = 0;
  // What the program wrote to its standard error (the converter's messages).
  std::string ErrorText;
  TNotifyEvent BeforeExecute;
  TNotifyEvent AfterExecute;

 private:
  TForm* FParentForm = nullptr;
};
