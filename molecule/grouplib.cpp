/*
 * Loads a library of chemical groups on demand and wraps five of its functions. The handle, file
 * name and function pointers live in one Binding guarded by its mutex. A wrapper fetches its
 * pointer through Bound(), which loads the library when needed, and makes the call after the lock
 * is released. FreeGroupLibrary must therefore not run while such a call is in progress. If the
 * library or a function is absent, wrappers return zeros or empty strings.
 */
#include "molecule/grouplib.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/rtl/dynlib.h"
#include "platform/rtl/files.h"

namespace {

using TGetGroupMWFormula = void (*)(int32_t, uint8_t*, double*);
using TGetGroupMolecule = void (*)(int32_t, int32_t*, int32_t*, void*, void*);
using TGetGroupNames = int32_t (*)(char*);
using TGetSingleGroupName = int32_t (*)(int32_t, int32_t, int32_t, char*);
using TGetGroupIndex = int32_t (*)(const char*);

constexpr int32_t NamesBufferSize = 1000000;
constexpr int32_t SingleNameSize = 255;

// Import and structure-formula threads call the wrappers too, so loading and binding are serialised.
struct Binding {
  std::mutex Lock;
  HMODULE Handle = nullptr;
  AnsiString FileName;
  TGetGroupMWFormula GetGroupMWFormula = nullptr;
  TGetGroupMolecule GetGroupMolecule = nullptr;
  TGetGroupNames GetGroupNames = nullptr;
  TGetSingleGroupName GetSingleGroupName = nullptr;
  TGetGroupIndex GetGroupIndex = nullptr;
  // Released at program end.
  ~Binding() {
    if (Handle) FreeLibrary(Handle);
  }
};

Binding& Lib() {
  static Binding binding;
  return binding;
}

template <class F>
void Bind(HMODULE handle, const char* name, F& target) {
  // The type of target supplies the signature for the cast, so the aliases above must agree with
  // the library's exports; nothing checks this at run time.
  target = reinterpret_cast<F>(GetProcAddress(handle, name));
}

// The caller must hold b.Lock, which is not recursive. A failed load leaves Handle null, so the
// next request tries again.
void LoadLocked(Binding& b) {
  if (b.Handle) return;
  AnsiString file = b.FileName.empty() ? ProgramFolder() + "Tarvik.so" : b.FileName;
  b.Handle = LoadLibrary(file);
  if (!b.Handle) return;
  Bind(b.Handle, "GetGroupMWFormula", b.GetGroupMWFormula);
  Bind(b.Handle, "GetGroupMolecule", b.GetGroupMolecule);
  Bind(b.Handle, "GetGroupNames", b.GetGroupNames);
  Bind(b.Handle, "GetSingleGroupName", b.GetSingleGroupName);
  Bind(b.Handle, "GetGroupIndex", b.GetGroupIndex);
}

// The bound function, loading the library first while it is unbound.
template <class F>
F Bound(F Binding::*member) {
  Binding& b = Lib();
  std::lock_guard<std::mutex> guard(b.Lock);
  // If the library is loaded but lacks this function, LoadLocked returns at once and the result is
  // null, which each wrapper tests.
  if (!(b.*member)) LoadLocked(b);
  return b.*member;
}

}  // namespace

void LoadGroupLibrary() {
  Binding& b = Lib();
  std::lock_guard<std::mutex> guard(b.Lock);
  LoadLocked(b);
}

void FreeGroupLibrary() {
  Binding& b = Lib();
  std::lock_guard<std::mutex> guard(b.Lock);
  if (b.Handle) FreeLibrary(b.Handle);
  // The pointers lead into the unloaded library, so they are cleared with the handle. Null also
  // makes Bound() load again on the next call.
  b.Handle = nullptr;
  b.GetGroupMWFormula = nullptr;
  b.GetGroupMolecule = nullptr;
  b.GetGroupNames = nullptr;
  b.GetSingleGroupName = nullptr;
  b.GetGroupIndex = nullptr;
}

AnsiString GroupLibraryFileName() {
  Binding& b = Lib();
  std::lock_guard<std::mutex> guard(b.Lock);
  return b.FileName.empty() ? ProgramFolder() + "Tarvik.so" : b.FileName;
}

void SetGroupLibraryFileName(const AnsiString& FileName) {
  Binding& b = Lib();
  std::lock_guard<std::mutex> guard(b.Lock);
  // A library already loaded stays in use; the new name takes effect at the next load, after
  // FreeGroupLibrary.
  b.FileName = FileName;
}

void GroupLibMWFormula(int32_t GroupIndex, uint8_t (&Composition)[GroupCompositionSize]) {
  // Cleared before the call, so the caller reads zeros when the function is unavailable. The
  // library also reports a weight, which is dropped.
  std::memset(Composition, 0, sizeof Composition);
  if (auto fn = Bound(&Binding::GetGroupMWFormula)) {
    double weight = 0;
    fn(GroupIndex, Composition, &weight);
  }
}

void GroupLibMolecule(int32_t GroupIndex, int32_t& AtomCount, int32_t& BondCount, void* Atoms, void* Bonds) {
  AtomCount = 0;
  BondCount = 0;
  auto fn = Bound(&Binding::GetGroupMolecule);
  if (!fn) return;
  fn(GroupIndex, &AtomCount, &BondCount, Atoms, Bonds);
  // Callers size their work from the counts: keep them within the buffers.
  AtomCount = std::clamp(AtomCount, 0, GroupAtomBufferSize / 120);
  BondCount = std::clamp(BondCount, 0, GroupBondBufferSize / 16);
}

AnsiString GroupLibNames() {
  auto fn = Bound(&Binding::GetGroupNames);
  if (!fn) return AnsiString();
  // A million bytes could exceed a thread's stack, so this buffer is on the heap.
  std::vector<char> buffer(NamesBufferSize);
  int32_t n = fn(buffer.data());
  // The returned count sets the length, not a terminating zero. Limiting it to 0..NamesBufferSize
  // keeps the string from reading outside the buffer.
  return AnsiString(buffer.data(), static_cast<size_t>(n < 0                 ? 0
                                                       : n > NamesBufferSize ? NamesBufferSize
                                                                             : n));
}

AnsiString GroupLibSingleName(int32_t GroupIndex, bool Form) {
  auto fn = Bound(&Binding::GetSingleGroupName);
  if (!fn) return AnsiString();
  char buffer[SingleNameSize];
  // The library is told the buffer size, and the count it returns is still limited before use.
  int32_t n = fn(GroupIndex, Form ? 1 : 0, SingleNameSize, buffer);
  return AnsiString(buffer, static_cast<size_t>(n < 0 ? 0 : n > SingleNameSize ? SingleNameSize : n));
}

int32_t GroupLibIndex(const AnsiString& Name) {
  auto fn = Bound(&Binding::GetGroupIndex);
  // Zero is also the answer when the function cannot be bound.
  return fn ? fn(Name.c_str()) : 0;
}
