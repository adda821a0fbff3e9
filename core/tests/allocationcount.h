#pragma once
// Counts the allocations of the current thread, and can make one of them fail, for tests that
// check a path allocates nothing or survives running out of memory. The global allocation
// functions are replaced here: include this header in one source file of a test program only.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace allocation_count {
inline thread_local bool gCount = false;
inline thread_local int gAllocations = 0;
inline thread_local int gFailAt = 0;
inline thread_local size_t gLargest = 0;

inline void* Allocate(size_t size) {
  if (gCount) {
    ++gAllocations;
    gLargest = std::max(gLargest, size);
    if (gFailAt > 0 && gAllocations == gFailAt) return nullptr;
  }
  return std::malloc(size == 0 ? 1 : size);
}

inline void* AllocateOrThrow(size_t size) {
  void* p = Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace allocation_count

void* operator new(size_t size) {
  return allocation_count::AllocateOrThrow(size);
}
void* operator new[](size_t size) {
  return allocation_count::AllocateOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return allocation_count::Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return allocation_count::Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

// Counts this thread's allocations from construction to Stop (or destruction); with FailAt > 0
// the allocation of that number fails (bad_alloc, or nullptr for the nothrow forms).
class AllocationCount {
 public:
  explicit AllocationCount(int FailAt = 0) {
    allocation_count::gAllocations = 0;
    allocation_count::gLargest = 0;
    allocation_count::gFailAt = FailAt;
    allocation_count::gCount = true;
  }
  ~AllocationCount() { Stop(); }
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;
  void Stop() {
    allocation_count::gCount = false;
    allocation_count::gFailAt = 0;
  }
  int Count() const { return allocation_count::gAllocations; }
  size_t Largest() const { return allocation_count::gLargest; }
};
