// Global memory blocks of the host interface: a header (requested size, flags, lock count)
// followed by the bytes, in one allocation of the program's C library heap.

#include <cstdlib>
#include <new>

#include "platform/rtl/hostabi.h"

struct TGlobalBlock {
  size_t Size;
  uint32_t Flags;
  uint32_t LockCount;
};
static_assert(sizeof(TGlobalBlock) == 16, "the bytes after the header keep malloc's alignment");

namespace {

unsigned char* BytesOf(HGLOBAL block) {
  return reinterpret_cast<unsigned char*>(block) + sizeof(TGlobalBlock);
}

}  // namespace

extern "C" {

HGLOBAL GlobalAlloc(uint32_t Flags, size_t Bytes) {
  if (Bytes > SIZE_MAX - sizeof(TGlobalBlock)) return nullptr;
  void* memory = (Flags & GMEM_ZEROINIT) ? std::calloc(1, sizeof(TGlobalBlock) + Bytes)
                                         : std::malloc(sizeof(TGlobalBlock) + Bytes);
  if (!memory) return nullptr;
  auto* block = new (memory) TGlobalBlock{Bytes, Flags, 0};
  return block;
}

void* GlobalLock(HGLOBAL Mem) {
  if (!Mem) return nullptr;
  ++Mem->LockCount;
  return BytesOf(Mem);
}

int GlobalUnlock(HGLOBAL Mem) {
  if (!Mem || Mem->LockCount == 0) return 0;
  return --Mem->LockCount != 0;
}

size_t GlobalSize(HGLOBAL Mem) {
  return Mem ? Mem->Size : 0;
}

HGLOBAL GlobalFree(HGLOBAL Mem) {
  std::free(Mem);
  return nullptr;
}

}  // extern "C"
