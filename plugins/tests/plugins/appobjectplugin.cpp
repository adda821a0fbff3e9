// A plug-in that asks for the host program's application object, as plug-ins reach automation.
#include "plugins/appobject.h"

extern "C" __attribute__((visibility("default"))) int TestGetAppObject(void* Result) {
  try {
    GetAppObject(*static_cast<Variant*>(Result));
    return 1;
  } catch (const EOleSysError&) {
    return 0;
  }
}
