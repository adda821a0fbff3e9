// Search objects run once per record on every worker thread: once a query is set, testing a
// record allocates nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "search/structuresearch.h"
#include "search/tests/searchrecords.h"

namespace {
thread_local bool gCount = false;
thread_local int gAllocations = 0;

void* Allocate(size_t size) {
  if (gCount) ++gAllocations;
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(size_t size) {
  void* p = Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(size_t size) {
  return AllocateOrThrow(size);
}
void* operator new[](size_t size) {
  return AllocateOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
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

namespace {

// Allocations made by one pass of Search over every record.
int AllocationsOfAPass(TSearchObject& Search, TFixtureRecords& R) {
  gAllocations = 0;
  gCount = true;
  for (auto& record : R.Records) {
    float rFactor;
    Search.ExecuteSearch(*record, 0, rFactor);
  }
  gCount = false;
  return gAllocations;
}

TEST(SearchAllocations, NoneWhileTestingRecords) {
  TFixtureRecords r;
  TSimilarStructureSearch similar(r.List->GetItem(0));
  similar.SetQuery(r.Fixtures.Copy("toluene").get(), 0, 100, true);
  EXPECT_EQ(AllocationsOfAPass(similar, r), 0);

  for (const int stereo : {-1, 3}) {
    TExactStructureSearch exact(r.List->GetItem(0));
    exact.SetQuery(r.Fixtures.Copy("L-alanine").get(), 0, 1, stereo);
    EXPECT_EQ(AllocationsOfAPass(exact, r), 0) << stereo;
  }

  // The matcher sizes its buffers on the first records it meets and reuses them afterwards.
  TSubstructureSearch substructure(r.List->GetItem(0));
  substructure.SetQuery(r.Fixtures.Copy("benzene").get(), true, true, true, 0);
  AllocationsOfAPass(substructure, r);
  EXPECT_EQ(AllocationsOfAPass(substructure, r), 0);
}

}  // namespace
