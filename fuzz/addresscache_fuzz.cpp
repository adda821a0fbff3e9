// The address cache of a table ("<name>.adb") as the open reads it, beside two data files of 47 and
// 15 bytes: a cache that loads gives address lists that end at the files' sizes; anything else is
// refused and the files are scanned instead.

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/dbmanager.h"
#include "fuzz/fuzztarget.h"
#include "platform/rtl/files.h"

ZARN_FUZZ_TARGET(addresscache) {
  InitFuzzing();
  const std::string cache = FuzzScratchFile(data, size, ".adb");
  const int64_t sizes[] = {47, 15};
  FuzzScratchFile(reinterpret_cast<const uint8_t*>(std::string(47, 'm').data()), 47, ".000");
  FuzzScratchFile(reinterpret_cast<const uint8_t*>(std::string(15, 's').data()), 15, ".001");
  TDBManager db;
  db.FDir = ExtractFilePath(cache);
  db.FName = "input";
  db.FDBContent = std::make_unique<TFullDBContent>();
  db.FOneEntry = std::make_unique<TFullEntryContent>(db.FDBContent.get(), nullptr, 0, 0);
  db.FFileList[0] = std::make_unique<TAddressLists>();
  if (!db.LoadAddressCache()) return 0;
  const TAddressLists& lists = *db.FFileList[0];
  if (lists.Count() != 2) std::abort();
  for (int32_t n = 0; n < lists.Count(); ++n)
    if (lists.FileSize(n) != sizes[n]) std::abort();
  return 0;
}
