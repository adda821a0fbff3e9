#pragma once
// What the probes of the plug-in kinds share: the library's full path, binding exports, the guard
// that reports a failing probe, and reading what a plug-in hands back (outside input: a buffer is
// read only within its size, a block only within its global size).

#include <cstddef>
#include <functional>

#include "platform/rtl/dynlib.h"
#include "platform/rtl/hostabi.h"

// A name without a folder names a library in the program folder.
AnsiString CompletePluginPath(const AnsiString& DLLName);

// The export as a function pointer of the host interface, or nullptr.
template <class TProc>
TProc FindPluginExport(HMODULE Library, const char* Name) {
  return reinterpret_cast<TProc>(GetProcAddress(Library, Name));
}
bool HasPluginExport(HMODULE Library, const char* Name);

// Runs Probe; when it raises (the plug-in or the probe), calls Report and gives false.
bool RunProbeGuarded(const std::function<bool()>& Probe, const std::function<void()>& Report);
// The error box (OK button) of a probe that failed.
void ShowProbeError(const AnsiString& Text);

// The text of a buffer up to its first zero byte, at most Size bytes.
AnsiString BufferText(const char* Buffer, std::size_t Size);

// Owns a global block and frees it when it goes (also when the block came from a plug-in).
class TOwnedGlobalBlock {
 public:
  explicit TOwnedGlobalBlock(HGLOBAL Block = nullptr) : FBlock(Block) {}
  ~TOwnedGlobalBlock() { GlobalFree(FBlock); }
  TOwnedGlobalBlock(const TOwnedGlobalBlock&) = delete;
  TOwnedGlobalBlock& operator=(const TOwnedGlobalBlock&) = delete;

  HGLOBAL Get() const { return FBlock; }
  // Where a plug-in puts the block it hands over.
  HGLOBAL* Address() { return &FBlock; }
  // The block's bytes, exactly its global size; empty for no block.
  AnsiString Bytes() const;

 private:
  HGLOBAL FBlock;
};
