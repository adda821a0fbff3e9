// A plug-in library as the tests load it: it registers its own string table when loaded and
// hands out its texts.

#include <cstring>

#include "platform/rtl/strtable.h"

const TStringTable& PluginStringTable();

namespace {
[[maybe_unused]] const TStringTable* const kRegistered = RegisterModuleStringTable(&PluginStringTable());
}  // namespace

// Copies text Id, zero-terminated, into Buffer (at least 255 bytes).
extern "C" __attribute__((visibility("default"))) void ZarnTestPluginText(int id, char* buffer) {
  const AnsiString text = GetResString(id);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
}
