#include "core/websearch.h"

#include "platform/rtl/settings.h"

AnsiString WebSearchAddress() {
  try {
    TRegistry registry;
    if (registry.OpenKey(WebSearchKey, true)) {
      if (registry.ValueExists("Address")) return registry.ReadString("Address");
      registry.WriteString("Address", DefaultWebSearchAddress);
    }
  } catch (const Exception&) {
    // A settings store that cannot be read or written leaves the default in force.
  }
  return DefaultWebSearchAddress;
}

AnsiString PercentEncode(const AnsiString& Text) {
  static const char* const hex = "0123456789ABCDEF";
  AnsiString out;
  for (const char ch : Text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
