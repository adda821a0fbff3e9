/*
 * Owns global memory blocks and copies texts in and out, bounding each copy by the block's
 * GlobalSize.
 */
#include "formats/structfiles/pluginblocks.h"

#include <cstring>

#include "platform/rtl/exception.h"

TPluginBlock::TPluginBlock(size_t Size) : FHandle(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, Size)) {
  if (FHandle == nullptr) throw EOutOfResources("Out of memory");
}

TPluginBlock::~TPluginBlock() {
  GlobalFree(FHandle);
}

AnsiString TextAt(const char* Bytes, size_t Size, size_t& Offset) {
  if (Bytes == nullptr || Offset >= Size) return {};
  const char* start = Bytes + Offset;
  const void* zero = std::memchr(start, 0, Size - Offset);
  // Without a NUL the text runs to the end and Offset lands past Size, so the next call returns
  // empty. With "ab", NUL, "cd", NUL, Offset goes 0, 3, 6.
  const size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - start) : Size - Offset;
  Offset += length + 1;
  return AnsiString(start, length);
}

AnsiString BlockText(HGLOBAL Block) {
  const size_t size = GlobalSize(Block);
  const char* bytes = static_cast<const char*>(GlobalLock(Block));
  size_t offset = 0;
  AnsiString text = TextAt(bytes, size, offset);
  GlobalUnlock(Block);
  return text;
}

void SetBlockText(HGLOBAL Block, std::string_view Text) {
  const size_t size = GlobalSize(Block);
  char* bytes = static_cast<char*>(GlobalLock(Block));
  if (bytes != nullptr && size > 0) {
    // One byte is kept for the NUL: "abcde" in a block of 4 is stored as "abc".
    const size_t length = Text.size() < size ? Text.size() : size - 1;
    std::memcpy(bytes, Text.data(), length);
    bytes[length] = 0;
  }
  GlobalUnlock(Block);
}
