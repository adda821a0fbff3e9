#pragma once
// The test plug-in libraries built beside the tests, loading them, probing them as the scan does,
// and emptying the registries between tests.

#include "platform/rtl/dynlib.h"
#include "plugins/plugincache.h"

// The full path of a test plug-in library ("tp_service" …).
AnsiString TestPluginPath(const char* name);

// A test library loaded by its full path for the life of the object.
class TLoadedTestPlugin {
 public:
  explicit TLoadedTestPlugin(const char* name);
  ~TLoadedTestPlugin();
  TLoadedTestPlugin(const TLoadedTestPlugin&) = delete;
  TLoadedTestPlugin& operator=(const TLoadedTestPlugin&) = delete;

  HMODULE Handle() const { return FHandle; }
  const AnsiString& Path() const { return FPath; }
  template <class TProc>
  TProc Export(const char* name) const {
    return reinterpret_cast<TProc>(GetProcAddress(FHandle, name));
  }

 private:
  AnsiString FPath;
  HMODULE FHandle;
};

// Offers the library to the eight probes in the scan's order; whether any recognised it.
bool ProbeAllKinds(HMODULE library, const AnsiString& path, int32_t size, TDateTime date);

