#pragma once
// The calls that the automation test plug-in makes on the application object it gets from the
// running program's getZarnObject, and the answers it writes back: the test fills the script,
// runs the plug-in's Tools menu entry and reads them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/variant.h"

struct TAutomationCall {
  std::string Name;     // the member by name when given, else by DispID
  TDispID DispID = 0;
  std::uint16_t Flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
  std::vector<Variant> Args;  // by-reference arguments come back here
  Variant Result;
  // "" when the call succeeded; else "EOleSysError: <text>", or "other: <text>" for anything else.
  std::string Error;
};

struct TAutomationScript {
  std::vector<TAutomationCall> Calls;
  // The application object stays held after the run (else it is released at its end).
  bool KeepObject = false;
  Variant Held;
  int32_t Runs = 0;
};

// Exported by the plug-in: its one script.
using TAutomationScriptProc = TAutomationScript* (*)();
