// Builds the benchmark database from an SD file of make_molfile_sdf.py:
//   make_bench_database SDF BASE [RECORDS]
// BASE is the database's path without extension (no database may exist there); RECORDS (default: every
// record of the file) limits the records appended.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/database/benchdatabase.h"
#include "drawing/layerservices.h"
#include "engine/dbmanager.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: make_bench_database SDF BASE [RECORDS]\n");
    return 2;
  }
  RegisterModuleStringTable(&ProgramStringTable());
  RegisterDrawingLayerServices();
  const long limit = argc == 4 ? std::strtol(argv[3], nullptr, 10) : -1;
  std::vector<TBenchRecord> records =
      ReadBenchRecords(argv[1], limit < 0 ? SIZE_MAX : static_cast<size_t>(limit));
  const auto db = BuildBenchDatabase(argv[2], records);
  if (!db) {
    std::fprintf(stderr, "make_bench_database: %s could not be built\n", argv[2]);
    return 1;
  }
  std::printf("%d records in %s\n", db->NTotalPhysical(), argv[2]);
  return 0;
}
