#pragma once
// The benchmark database of Rounds times the records of an SD file of bench/make_molfile_sdf.py:
// the records appended again and again, each round with the same values (so that every value
// repeats).

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/database/benchdatabase.h"
#include "engine/dbmanager.h"
#include "records/fullentrycontent.h"

inline std::unique_ptr<TDBManager> BuildRepeatedBenchDatabase(std::vector<TBenchRecord>& Records,
                                                              const std::string& Base, size_t Rounds) {
  auto db = BuildBenchDatabase(Base, Records);
  if (!db) std::abort();
  for (size_t round = 1; round < Rounds; ++round)
    for (TBenchRecord& r : Records) {
      SwapBenchRecord(*db->FOneEntry, r);
      const int32_t appended = db->AppendEntry(true);
      SwapBenchRecord(*db->FOneEntry, r);
      if (appended == 0) std::abort();
    }
  return db;
}
