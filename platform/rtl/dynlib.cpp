/*
 * Loads shared libraries and looks up their exports through dlopen and dlsym, in two styles over
 * the same Open and Find. TDynLibrary keeps its failure text local and throws it, while the
 * Windows-style functions return null or false and leave the text in a per-thread string. Only
 * LoadLibrary reports to the load observer.
 */
#include "platform/rtl/dynlib.h"

#include <dlfcn.h>

#include "platform/rtl/osfilename.h"

namespace {

thread_local AnsiString gLastError;

// Loads the library; a relative path is refused, as it would depend on the current folder.
HMODULE Open(const AnsiString& name, AnsiString& error) {
  if (name.empty()) {
    error = "Cannot load a library without a name";
    return nullptr;
  }
  // A name with no slash, as "libx.so.1", goes to the system's search; "lib/x.so" and "./x.so" are
  // refused.
  if (name.find('/') != AnsiString::npos && name[0] != '/') {
    error = "Cannot load the library \"" + name + "\": a library is loaded by absolute path or by name";
    return nullptr;
  }
  // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
  // keeps the symbols away from libraries loaded later.
  HMODULE handle = ::dlopen(OsFileName(name).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = ::dlerror();
    error = "Cannot load the library \"" + name + "\": " + (reason ? reason : "unknown error");
  }
  return handle;
}

void* Find(HMODULE module, const AnsiString& symbol) {
  ::dlerror();
  return ::dlsym(module, symbol.c_str());
}

}  // namespace

TDynLibrary::TDynLibrary(const AnsiString& name) : FName(name) {
  AnsiString error;
  FHandle = Open(name, error);
  // After a throw here the destructor does not run, so it always has a handle to close.
  if (!FHandle) throw ELibraryError(error);
}

TDynLibrary::~TDynLibrary() {
  ::dlclose(FHandle);
}

void* TDynLibrary::FindProc(const AnsiString& symbol) const {
  return Find(FHandle, symbol);
}

void* TDynLibrary::GetProc(const AnsiString& symbol) const {
  void* address = FindProc(symbol);
  if (!address) throw ELibraryError("The library \"" + FName + "\" has no export \"" + symbol + "\"");
  return address;
}

namespace {
std::function<void(const AnsiString&)>& LoadObserver() {
  static std::function<void(const AnsiString&)> observer;
  return observer;
}
}  // namespace

void SetLibraryLoadObserver(std::function<void(const AnsiString& name)> observer) {
  LoadObserver() = std::move(observer);
}

HMODULE LoadLibrary(const AnsiString& name) {
  // Open writes the error only on failure, so after a success the text of an earlier failure
  // stays.
  HMODULE module = Open(name, gLastError);
  if (module && LoadObserver()) LoadObserver()(name);
  return module;
}

void* GetProcAddress(HMODULE module, const AnsiString& symbol) {
  if (!module) {
    gLastError = "No library to look up \"" + symbol + "\" in";
    return nullptr;
  }
  void* address = Find(module, symbol);
  if (!address) gLastError = "The library has no export \"" + symbol + "\"";
  return address;
}

bool FreeLibrary(HMODULE module) {
  if (!module) return false;
  if (::dlclose(module) != 0) {
    const char* reason = ::dlerror();
    gLastError = reason ? reason : "Cannot free the library";
    return false;
  }
  return true;
}

AnsiString GetLibraryError() {
  return gLastError;
}
