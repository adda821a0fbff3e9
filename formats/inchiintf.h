#pragma once
// The InChI library, owned for the whole process: loaded at most once (a copy beside the program
// first, then the system's), its entry points bound by name, freed at exit. The library keeps
// global state, so every call into it goes through one lock: use the wrappers below, never the
// raw entry points.

#include <atomic>
#include <mutex>
#include <vector>

#include "formats/inchiapi.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/exception.h"

// Raised by the InChI conversions when the library is not loaded; its text is InChINotLoadedText().
ZARN_DECLARE_EXCEPTION(EInChIException, Exception)
AnsiString InChINotLoadedText();

// The eighteen entry points, in the order they are looked up; nullptr where the library lacks one.
struct TInChIEntries {
  inchi_GetINCHI_t* GetINCHI = nullptr;
  inchi_GetINCHI_t* GetStdINCHI = nullptr;
  inchi_FreeINCHI_t* FreeINCHI = nullptr;
  inchi_FreeINCHI_t* FreeStdINCHI = nullptr;
  inchi_GetStringLength_t* GetStringLength = nullptr;
  inchi_GetStructFromINCHI_t* GetStructFromINCHI = nullptr;
  inchi_GetStructFromINCHI_t* GetStructFromStdINCHI = nullptr;
  inchi_FreeStructFromINCHI_t* FreeStructFromINCHI = nullptr;
  inchi_FreeStructFromINCHI_t* FreeStructFromStdINCHI = nullptr;
  inchi_GetINCHIfromINCHI_t* GetINCHIfromINCHI = nullptr;
  inchi_InputFromAuxInfo_t* Get_inchi_Input_FromAuxInfo = nullptr;
  inchi_InputFromAuxInfo_t* Get_std_inchi_Input_FromAuxInfo = nullptr;
  inchi_FreeInput_t* Free_inchi_Input = nullptr;
  inchi_FreeInput_t* Free_std_inchi_Input = nullptr;
  inchi_CheckINCHI_t* CheckINCHI = nullptr;
  inchi_GetINCHIKeyFromINCHI_t* GetINCHIKeyFromINCHI = nullptr;
  inchi_GetStdINCHIKeyFromStdINCHI_t* GetStdINCHIKeyFromStdINCHI = nullptr;
  inchi_CheckINCHIKey_t* TCheckINCHIKey = nullptr;
};

// One binding of the library. The process has one (InChILibrary()); tests make their own to try
// other files.
class TInChILibrary {
 public:
  TInChILibrary() = default;
  ~TInChILibrary();
  TInChILibrary(const TInChILibrary&) = delete;
  TInChILibrary& operator=(const TInChILibrary&) = delete;

  bool Loaded() const { return FHandle.load(std::memory_order_acquire) != nullptr; }
  // Loads Path and binds the entry points, unless a library is bound already. A library that
  // cannot be loaded, or lacks an entry point the program calls, leaves the binding empty.
  void Bind(const AnsiString& Path);
  // Tries the candidates in order until one binds: a name with a '/' is used only when that file
  // exists; a bare name is searched where the system searches. True when a library is bound.
  bool LoadFirst(const std::vector<AnsiString>& Candidates);
  const TInChIEntries& Entries() const { return FEntries; }

 private:
  std::mutex FLoadLock;
  std::atomic<HMODULE> FHandle{nullptr};
  TInChIEntries FEntries;
};

// The process's binding.
TInChILibrary& InChILibrary();
// Where LoadInChILibrary looks: "libinchi.so.1" in the program folder, then the system's.
std::vector<AnsiString> InChILibraryCandidates();
// True when the process's library is loaded; loads it first when it is not (looking again every
// time until it succeeds). Shows nothing: callers decide what a failure means.
bool LoadInChILibrary();
// Binds the process's library from Path unless it is loaded already.
void BindInChILibrary(const AnsiString& Path);
// Whether the process's library is loaded (no attempt to load it).
bool InChILibraryLoaded();

// Calls into the process's library, each under the one lock. They require a loaded library.
int InChI_GetINCHI(inchi_Input* Input, inchi_Output* Output);
int InChI_GetStdINCHI(inchi_Input* Input, inchi_Output* Output);
void InChI_FreeINCHI(inchi_Output* Output);
int InChI_GetStructFromINCHI(inchi_InputINCHI* Input, inchi_OutputStruct* Output);
void InChI_FreeStructFromINCHI(inchi_OutputStruct* Output);
int InChI_CheckINCHI(const char* InChI, int Strict);
int InChI_GetINCHIKeyFromINCHI(const char* InChI, int Xtra1, int Xtra2, char* Key, char* Xtra1Text,
                               char* Xtra2Text);
int InChI_GetStdINCHIKeyFromStdINCHI(const char* InChI, char* Key);
