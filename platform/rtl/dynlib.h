#pragma once
// Libraries loaded at run time: by absolute path or by soname (searched where the system searches),
// bound by export name. Failures are clear errors, never a crash.

#include <cstdint>
#include <functional>

#include "platform/rtl/exception.h"

ZARN_DECLARE_EXCEPTION(ELibraryError, EOSError)

using HMODULE = void*;  // nullptr: no library

// A loaded library, freed with the object.
class TDynLibrary : public TObject {
 public:
  // Raises ELibraryError when the library cannot be loaded.
  explicit TDynLibrary(const AnsiString& name);
  ~TDynLibrary() override;
  TDynLibrary(const TDynLibrary&) = delete;
  TDynLibrary& operator=(const TDynLibrary&) = delete;

  const AnsiString& Name() const { return FName; }
  HMODULE Handle() const { return FHandle; }
  // The export's address; raises ELibraryError when the library has no such export.
  void* GetProc(const AnsiString& symbol) const;
  template <typename TFunction>
  TFunction* GetFunction(const AnsiString& symbol) const {
    return reinterpret_cast<TFunction*>(GetProc(symbol));
  }
  // The export's address, or nullptr when there is none.
  void* FindProc(const AnsiString& symbol) const;

 private:
  AnsiString FName;
  HMODULE FHandle;
};

// Windows-style calls: nullptr on failure, and the reason in GetLibraryError.
HMODULE LoadLibrary(const AnsiString& name);
void* GetProcAddress(HMODULE module, const AnsiString& symbol);
bool FreeLibrary(HMODULE module);
// The reason the last failed call of this thread failed.
AnsiString GetLibraryError();

// Hears of every library that LoadLibrary loaded (tests count loads through it); an empty observer
// removes it.
void SetLibraryLoadObserver(std::function<void(const AnsiString& name)> observer);
