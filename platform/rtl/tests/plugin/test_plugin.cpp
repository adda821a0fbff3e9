// A plug-in library as the tests load it: it registers its own string table when loaded and
// hands out its texts.

#include "platform/rtl/strtable.h"

const TStringTable& PluginStringTable();

namespace {
[[maybe_unused]] const TStringTable* const kRegistered = RegisterModuleStringTable(&PluginStringTable());
thread_local AnsiString gText;
}  // namespace

extern "C" __attribute__((visibility("default"))) const char* ZarnTestPluginText(int id) {
  gText = GetResString(id);
  return gText.c_str();
}
