#include "plugins/appobject.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "platform/rtl/exception.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/osfilename.h"
#include "plugins/zarnobject.h"

namespace {

// The file that holds this code: the program, or a plug-in library built with its own copy.
AnsiString ThisModuleFileName() {
  Dl_info info{};
  char buf[PATH_MAX];
  if (::dladdr(reinterpret_cast<void*>(&ThisModuleFileName), &info) && info.dli_fname &&
      ::realpath(info.dli_fname, buf))
    return FromOsFileName(buf);
  return {};
}

// Taken when the module loads: a program started by a relative name finds itself even after it
// changed its current folder.
const AnsiString gThisModuleFileName = ThisModuleFileName();

AnsiString ExecutableFileName() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? FromOsFileName(std::string(buf, static_cast<size_t>(n))) : AnsiString();
}

[[noreturn]] void ClassNotRegistered() {
  throw EOleSysError("Class not registered");
}

}  // namespace

void GetAppObject(Variant& Result) {
  Result = Variant();
  if (gThisModuleFileName != ExecutableFileName()) {
    // A plug-in library: the host program exports its objects.
    using TGetZarnObject = void (*)(void*);
    auto host = reinterpret_cast<TGetZarnObject>(::dlsym(RTLD_DEFAULT, "getZarnObject"));
    if (!host) ClassNotRegistered();
    host(&Result);
  } else {
    Result = NewZarnObject();
  }
  if (Result.IsEmpty()) ClassNotRegistered();
}

extern "C" void getZarnObject(void* Result) {
  auto* v = static_cast<Variant*>(Result);
  if (!v) return;
  *v = Variant();
  try {
    *v = NewZarnObject();
  } catch (...) {
    *v = Variant();
  }
}
