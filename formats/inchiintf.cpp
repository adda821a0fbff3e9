/*
 * Loads the InChI library at run time and passes the program's calls on to it. A candidate path
 * goes through LoadFirst to Bind, which fills a table of entry points and then publishes the
 * handle; from then on Loaded() is true until the binding is destroyed. Each InChI_ wrapper takes
 * the call lock first, then fetches the table through the local Loaded(), which raises
 * EInChIException while nothing is bound. A library must therefore be loaded before any
 * conversion, and records the library fills go back to it through the Free wrappers.
 */
#include "formats/inchiintf.h"

#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strtable.h"

namespace {
constexpr int sInChINotLoaded = 3601;
constexpr const char* LibraryName = "libinchi.so.1";

// Serialises every call into the process's library.
std::mutex& CallLock() {
  // Built on first use. The mutex is not recursive, so code holding it must not call another
  // InChI_ wrapper: that would deadlock.
  static std::mutex lock;
  return lock;
}

template <typename TFunction>
void BindEntry(HMODULE Handle, const char* Name, TFunction*& Slot) {
  // TFunction is deduced from the slot, so the cast takes the signature declared in TInChIEntries;
  // a wrong type there would go unnoticed until the call.
  Slot = reinterpret_cast<TFunction*>(GetProcAddress(Handle, Name));
}

// The entry points the program calls; a library without one of them is no use.
bool CalledEntriesPresent(const TInChIEntries& e) {
  // These are the eight entries the wrappers call without a null test. A wrapper for another entry
  // needs that entry added here.
  return e.GetINCHI && e.GetStdINCHI && e.FreeINCHI && e.GetStructFromINCHI && e.FreeStructFromINCHI &&
         e.CheckINCHI && e.GetINCHIKeyFromINCHI && e.GetStdINCHIKeyFromStdINCHI;
}

const TInChIEntries& Loaded() {
  // The acquire load behind Loaded() pairs with the release store in Bind, so a non-null handle
  // means the table read next is complete.
  if (!InChILibrary().Loaded()) throw EInChIException(InChINotLoadedText());
  return InChILibrary().Entries();
}
}  // namespace

AnsiString InChINotLoadedText() {
  return GetResString(sInChINotLoaded);
}

TInChILibrary::~TInChILibrary() {
  if (HMODULE handle = FHandle.exchange(nullptr)) FreeLibrary(handle);
}

void TInChILibrary::Bind(const AnsiString& Path) {
  std::lock_guard guard(FLoadLock);
  // Tested again under the lock: two threads may both have found nothing loaded, and the second
  // must not load the library twice or overwrite a table in use.
  if (Loaded()) return;
  HMODULE handle = LoadLibrary(Path);
  if (!handle) return;
  TInChIEntries e;
  BindEntry(handle, "GetINCHI", e.GetINCHI);
  BindEntry(handle, "GetStdINCHI", e.GetStdINCHI);
  BindEntry(handle, "FreeINCHI", e.FreeINCHI);
  BindEntry(handle, "FreeStdINCHI", e.FreeStdINCHI);
  BindEntry(handle, "GetStringLength", e.GetStringLength);
  BindEntry(handle, "GetStructFromINCHI", e.GetStructFromINCHI);
  BindEntry(handle, "GetStructFromStdINCHI", e.GetStructFromStdINCHI);
  BindEntry(handle, "FreeStructFromINCHI", e.FreeStructFromINCHI);
  BindEntry(handle, "FreeStructFromStdINCHI", e.FreeStructFromStdINCHI);
  BindEntry(handle, "GetINCHIfromINCHI", e.GetINCHIfromINCHI);
  BindEntry(handle, "Get_inchi_Input_FromAuxInfo", e.Get_inchi_Input_FromAuxInfo);
  BindEntry(handle, "Get_std_inchi_Input_FromAuxInfo", e.Get_std_inchi_Input_FromAuxInfo);
  BindEntry(handle, "Free_inchi_Input", e.Free_inchi_Input);
  BindEntry(handle, "Free_std_inchi_Input", e.Free_std_inchi_Input);
  BindEntry(handle, "CheckINCHI", e.CheckINCHI);
  BindEntry(handle, "GetINCHIKeyFromINCHI", e.GetINCHIKeyFromINCHI);
  BindEntry(handle, "GetStdINCHIKeyFromStdINCHI", e.GetStdINCHIKeyFromStdINCHI);
  BindEntry(handle, "TCheckINCHIKey", e.TCheckINCHIKey);
  if (!CalledEntriesPresent(e)) {
    FreeLibrary(handle);
    return;
  }
  // The table is stored before the handle. In the opposite order another thread could see the
  // library as loaded and call through a null entry.
  FEntries = e;
  FHandle.store(handle, std::memory_order_release);
}

bool TInChILibrary::LoadFirst(const std::vector<AnsiString>& Candidates) {
  if (Loaded()) return true;
  for (const AnsiString& path : Candidates) {
    bool isPath = path.find('/') != AnsiString::npos;
    if (isPath && !FileExists(path)) continue;
    Bind(path);
    // Bind returns nothing, so success is read from the handle; a file that exists but was
    // rejected leads on to the next candidate.
    if (Loaded()) return true;
  }
  return false;
}

TInChILibrary& InChILibrary() {
  static TInChILibrary library;
  return library;
}

std::vector<AnsiString> InChILibraryCandidates() {
  // The name is appended directly, so the folder has to end with its separator.
  return {ProgramFolder() + LibraryName, LibraryName};
}

bool LoadInChILibrary() {
  TInChILibrary& library = InChILibrary();
  return library.Loaded() || library.LoadFirst(InChILibraryCandidates());
}

void BindInChILibrary(const AnsiString& Path) {
  InChILibrary().Bind(Path);
}

bool InChILibraryLoaded() {
  return InChILibrary().Loaded();
}

int InChI_GetINCHI(inchi_Input* Input, inchi_Output* Output) {
  std::lock_guard guard(CallLock());
  return Loaded().GetINCHI(Input, Output);
}

int InChI_GetStdINCHI(inchi_Input* Input, inchi_Output* Output) {
  std::lock_guard guard(CallLock());
  return Loaded().GetStdINCHI(Input, Output);
}

// Also takes the output of InChI_GetStdINCHI, so FreeStdINCHI can stay optional.
void InChI_FreeINCHI(inchi_Output* Output) {
  std::lock_guard guard(CallLock());
  Loaded().FreeINCHI(Output);
}

int InChI_GetStructFromINCHI(inchi_InputINCHI* Input, inchi_OutputStruct* Output) {
  std::lock_guard guard(CallLock());
  return Loaded().GetStructFromINCHI(Input, Output);
}

void InChI_FreeStructFromINCHI(inchi_OutputStruct* Output) {
  std::lock_guard guard(CallLock());
  Loaded().FreeStructFromINCHI(Output);
}

int InChI_CheckINCHI(const char* InChI, int Strict) {
  std::lock_guard guard(CallLock());
  return Loaded().CheckINCHI(InChI, Strict);
}

int InChI_GetINCHIKeyFromINCHI(const char* InChI, int Xtra1, int Xtra2, char* Key, char* Xtra1Text,
                               char* Xtra2Text) {
  std::lock_guard guard(CallLock());
  return Loaded().GetINCHIKeyFromINCHI(InChI, Xtra1, Xtra2, Key, Xtra1Text, Xtra2Text);
}

int InChI_GetStdINCHIKeyFromStdINCHI(const char* InChI, char* Key) {
  std::lock_guard guard(CallLock());
  return Loaded().GetStdINCHIKeyFromStdINCHI(InChI, Key);
}
