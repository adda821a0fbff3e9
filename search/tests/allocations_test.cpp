// Search objects run once per record on every worker thread: once a query is set, testing a
// record allocates nothing.
#include <gtest/gtest.h>

#include "core/tests/allocationcount.h"
#include "search/structuresearch.h"
#include "search/tests/searchrecords.h"

namespace {

// Allocations made by one pass of Search over every record.
int AllocationsOfAPass(TSearchObject& Search, TFixtureRecords& R) {
  AllocationCount count;
  for (auto& record : R.Records) {
    float rFactor;
    Search.ExecuteSearch(*record, 0, rFactor);
  }
  count.Stop();
  return count.Count();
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
