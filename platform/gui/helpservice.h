#pragma once
// Help: a help file "X.hlp" stands for the page "X.html" in the same folder, a context number for
// an anchor in that page. Pages open in the desktop's browser through the desktop opener, only on
// the user's action; a missing page shows one information box.

#include <cstdint>
#include <functional>

#include "platform/rtl/types.h"

constexpr uint32_t HELP_CONTEXT = 0x0001;
constexpr uint32_t HELP_QUIT = 0x0002;
constexpr uint32_t HELP_CONTENTS = 0x0003;
constexpr uint32_t HELP_HELPONHELP = 0x0004;
constexpr uint32_t HELP_FINDER = 0x000B;

struct THelpRequest {
  AnsiString HelpFile;
  uint32_t Command = 0;
  uintptr_t Data = 0;
};

// Shows the help that HelpFile and Command ask for (HELP_CONTEXT: Data is the context number);
// false when there is no page to show.
bool WinHelp(const AnsiString& HelpFile, uint32_t Command, uintptr_t Data = 0);

// The page that stands for a help file.
AnsiString HelpPageFor(const AnsiString& HelpFile);

// Tests see every request the service receives.
void SetHelpRequestObserver(std::function<void(const THelpRequest&)> Observer);
