// Builds the benchmark database from an SD file of make_molfile_sdf.py:
//   make_bench_database [--catalogue | --index-id] SDF BASE [RECORDS]
// BASE is the database's path without extension (no database may exist there); RECORDS (default: every
// record of the file) limits the records appended. The records are read one by one, so that files of
// millions of records never need their size in memory. With --index-id the "ID" field has an index;
// with --catalogue the file is one of the generator's --suppliers and the database the catalogue
// database of its supplier lists.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench/database/benchdatabase.h"
#include "drawing/layerservices.h"
#include "engine/dbmanager.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"

int main(int argc, char** argv) {
  const bool catalogue = argc > 1 && std::strcmp(argv[1], "--catalogue") == 0;
  const bool indexID = argc > 1 && std::strcmp(argv[1], "--index-id") == 0;
  char** args = argv + (catalogue || indexID ? 1 : 0);
  const int count = argc - (catalogue || indexID ? 1 : 0);
  if (count < 3 || count > 4) {
    std::fprintf(stderr, "usage: make_bench_database [--catalogue | --index-id] SDF BASE [RECORDS]\n");
    return 2;
  }
  RegisterModuleStringTable(&ProgramStringTable());
  RegisterDrawingLayerServices();
  const long limit = count == 4 ? std::strtol(args[3], nullptr, 10) : -1;
  const size_t records = limit < 0 ? SIZE_MAX : static_cast<size_t>(limit);
  const std::unique_ptr<TDBManager> db = catalogue
                                             ? BuildCatalogueBenchDatabase(args[1], args[2], records)
                                             : BuildBenchDatabaseFromFile(args[1], args[2], records, indexID);
  if (!db) {
    std::fprintf(stderr, "make_bench_database: %s could not be built\n", args[2]);
    return 1;
  }
  std::printf("%d records in %s\n", db->NTotalPhysical(), args[2]);
  return 0;
}
