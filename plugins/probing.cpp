/*
 * Helpers shared by the plug-in probes: they complete library paths, turn exceptions into a
 * report, and copy foreign memory into strings by explicit length.
 */
#include "plugins/probing.h"

#include <cstring>

#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"

AnsiString CompletePluginPath(const AnsiString& DLLName) {
  return ExtractFilePath(DLLName).empty() ? ProgramFolder() + DLLName : DLLName;
}

bool HasPluginExport(HMODULE Library, const char* Name) {
  return GetProcAddress(Library, Name) != nullptr;
}

bool RunProbeGuarded(const std::function<bool()>& Probe, const std::function<void()>& Report) {
  try {
    return Probe();
  } catch (...) {
    Report();
    return false;
  }
}

void ShowProbeError(const AnsiString& Text) {
  MessageDlg(Text, mtError, {mbOK});
}

AnsiString BufferText(const char* Buffer, std::size_t Size) {
  const void* zero = std::memchr(Buffer, 0, Size);
  // With Size 4, the bytes a, b, 0, c give "ab"; four bytes without a zero give all four.
  return AnsiString(Buffer, zero ? static_cast<const char*>(zero) - Buffer : Size);
}

AnsiString TOwnedGlobalBlock::Bytes() const {
  if (!FBlock) return {};
  const std::size_t size = GlobalSize(FBlock);
  const char* bytes = static_cast<const char*>(GlobalLock(FBlock));
  // Copied while the block is locked; zero bytes inside are kept, as binary data needs.
  AnsiString result(bytes, size);
  GlobalUnlock(FBlock);
  return result;
}
