/*
 * Answers a help request in a fixed order: the observer hears of it first, HELP_QUIT then succeeds
 * with nothing opened, and any other command needs the page to exist on disk before it goes to the
 * opener.
 */
#include "platform/gui/helpservice.h"

#include "platform/gui/desktopopener.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

namespace {

// The function-local static is built on first use, so the observer can be set or read during
// static initialisation too.
std::function<void(const THelpRequest&)>& Observer() {
  static std::function<void(const THelpRequest&)> observer;
  return observer;
}

}  // namespace

AnsiString HelpPageFor(const AnsiString& HelpFile) {
  return ChangeFileExt(HelpFile, ".html");
}

bool WinHelp(const AnsiString& HelpFile, uint32_t Command, uintptr_t Data) {
  if (Observer()) Observer()({HelpFile, Command, Data});
  if (Command == HELP_QUIT) return true;
  const AnsiString page = HelpPageFor(HelpFile);
  if (!FileExists(page)) {
    MessageDlg("No help is installed for " + ExtractFileName(HelpFile) + ".", mtInformation, {mbOK});
    return false;
  }
  // Data counts for HELP_CONTEXT alone: 42 gives the anchor "42".
  const AnsiString anchor = Command == HELP_CONTEXT ? IntToStr(static_cast<int64_t>(Data)) : AnsiString();
  return OpenLocalFile(page, ExtractFilePath(ExpandFileName(page)), anchor);
}

void SetHelpRequestObserver(std::function<void(const THelpRequest&)> Observer_) {
  Observer() = std::move(Observer_);
}
