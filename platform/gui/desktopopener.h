#pragma once
// The one way the program opens addresses and files named in data: web addresses (http and
// https only), one checked e-mail address, and local files inside a folder the caller names. They
// open in the desktop's own programs, never through a shell; a refusal shows one message.

#include <functional>

#include "platform/rtl/types.h"

// Opens an http or https address. False (after one message) for any other scheme.
bool OpenURL(const AnsiString& URL);
// Opens a new mail to one address that the caller has checked; refused when it does not look like
// a single address.
bool OpenMailAddress(const AnsiString& Address);
// Opens a regular, not executable file that lies inside BaseFolder (after following links), that
// is not a desktop entry; Anchor (without "#") goes to a place in a page. False (after one message)
// for anything else.
bool OpenLocalFile(const AnsiString& FileName, const AnsiString& BaseFolder, const AnsiString& Anchor = "");

// Hands a URL (http:, https:, mailto: or file:) to the desktop; the default asks the desktop's
// opener. Tests install one that records what it gets. An empty one restores the default.
using TDesktopOpenProc = std::function<bool(const AnsiString& URL)>;
void SetDesktopOpener(TDesktopOpenProc Opener);
