// The intent file of a database ("<name>.intent") as the recovery at open reads it, beside data file
// 0 of the main table and of sub-table 1 and a finished new file for the main one: a sound note is
// applied to them, anything else is ignored.

#include <cstdio>
#include <string>

#include "engine/dbmanager.h"
#include "engine/recovery.h"
#include "fuzz/fuzztarget.h"
#include "platform/rtl/files.h"

namespace {

void Put(const AnsiString& Name, const std::string& Bytes) {
  FuzzScratchFile(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size(), Name.c_str());
}

}  // namespace

ZARN_FUZZ_TARGET(intentfile) {
  InitFuzzing();
  const std::string intent = FuzzScratchFile(data, size, ".intent");
  Put(".000", std::string(64, 'm'));
  Put("_1.000", std::string(32, 's'));
  const AnsiString folder = ExtractFilePath(intent);
  // ".input.000.a1b2c3.tmp": FuzzScratchFile names every file "input" and its extension.
  const std::string newFile = folder + ".input.000.a1b2c3.tmp";
  FILE* f = std::fopen(newFile.c_str(), "wb");
  if (f != nullptr) {
    std::fwrite("replaced", 1, 8, f);
    std::fclose(f);
  }
  TDBManager db;
  db.FDir = folder;
  db.FName = "input";
  RecoverInterruptedChange(db);
  return 0;
}
