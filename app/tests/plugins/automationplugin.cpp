// A service plug-in in the Tools menu that drives the program through its application automation
// object, got as every plug-in gets it: getZarnObject of the running program, found by dlsym. It
// runs the calls of its script and writes each answer back.

#include <dlfcn.h>

#include <cstdint>
#include <cstring>

#include "app/tests/automationscript.h"
#include "platform/rtl/hostabi.h"

#define AP_EXPORT extern "C" ZARN_PLUGIN_EXPORT

namespace {

TAutomationScript gScript;

constexpr const char* kItems = "Automation test";

void Run(TAutomationCall& Call, IDispatch& App) {
  try {
    TDispID id = Call.DispID;
    if (!Call.Name.empty() && !App.GetIDsOfNames(Call.Name, id)) throw EOleSysError("Unknown name " + Call.Name);
    Call.Result = App.Invoke(id, Call.Flags, Call.Args);
  } catch (const EOleSysError& e) {
    Call.Error = "EOleSysError: " + e.Message();
  } catch (const std::exception& e) {
    Call.Error = std::string("other: ") + e.what();
  }
}

}  // namespace

AP_EXPORT TAutomationScript* AutomationScript() {
  return &gScript;
}

AP_EXPORT ZarnBool InvokeService(int32_t Command, HGLOBAL* Data) {
  if (Command == 0) {
    const size_t size = std::strlen(kItems) + 1;
    *Data = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(*Data), kItems, size);
    GlobalUnlock(*Data);
    return 1;
  }
  ++gScript.Runs;
  using TGetZarnObject = void (*)(void*);
  auto get = reinterpret_cast<TGetZarnObject>(::dlsym(RTLD_DEFAULT, "getZarnObject"));
  Variant app;
  if (get) get(&app);
  auto* dispatch = dynamic_cast<IDispatch*>(app.AsInterface().get());
  for (TAutomationCall& call : gScript.Calls) {
    if (dispatch) {
      Run(call, *dispatch);
    } else {
      call.Error = "no application object";
    }
  }
  if (gScript.KeepObject) gScript.Held = app;
  return 1;
}

AP_EXPORT int32_t GetMenuItemName(char* Buffer, int32_t MaxLen) {
  constexpr const char* kMenu = "Tools";
  const auto length = static_cast<int32_t>(std::strlen(kMenu));
  if (length > MaxLen) return 0;
  std::memcpy(Buffer, kMenu, static_cast<size_t>(length));
  return length;
}
