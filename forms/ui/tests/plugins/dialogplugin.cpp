// A dialog plug-in for the data control's custom-dialog button: it keeps the parent window's
// handle it was called with, for the test to read.
#include <cstdint>

#include "platform/rtl/hostabi.h"

namespace {
int32_t Parent = -1;
int32_t Calls = 0;
}  // namespace

extern "C" ZARN_PLUGIN_EXPORT void ZARN_STDCALL DisplayDialog(int32_t ParentWindow) {
  Parent = ParentWindow;
  ++Calls;
}

extern "C" ZARN_PLUGIN_EXPORT int32_t DialogParent() {
  return Parent;
}
extern "C" ZARN_PLUGIN_EXPORT int32_t DialogCalls() {
  return Calls;
}
