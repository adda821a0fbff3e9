// Pasted field-data clipboard blocks: an array block read into the value of a field (the first
// byte picks its type and flags, the second its column count), and the same bytes as a
// custom-data and a selected-reals block.

#include <memory>

#include "forms/fieldclipboard.h"
#include "fuzz/fuzztarget.h"
#include "records/singleentry.h"

ZARN_FUZZ_TARGET(fieldblocks) {
  InitFuzzing();
  if (size < 2) return 0;
  static constexpr int32_t kTypes[] = {3, 4, 5, 6, 7, 9, 14, 3};
  const int32_t type = kTypes[data[0] & 7];
  const bool range = (data[0] & 8) != 0;
  const bool atoms = (data[0] & 16) != 0;
  const int32_t columns = 1 + data[1] % 9;
  const std::string block(reinterpret_cast<const char*>(data + 2), size - 2);
  auto value = std::make_unique<TSingleEntry>(nullptr, type, columns, range, atoms, nullptr);
  if (ReadArrayBlock(block, static_cast<uint16_t>(columns), *value)) value->AsText();
  DecodeCustomData(block);
  DecodeSelectedReals(block);
  return 0;
}
