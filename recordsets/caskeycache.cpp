/*
 * Looks up InChIKeys by CAS number in a table held in memory as the raw bytes of its file.
 * LoadFromFile fills the block, and Find searches it by halves without unpacking the records
 * first. One cache is shared by the whole program; the free functions at the end reach it under
 * one lock and load it on demand.
 */
#include "recordsets/caskeycache.h"

#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int32_t KeyTextLength = 25;
constexpr size_t NumberOffset = 26;

int32_t RecordNumber(const std::vector<uint8_t>& data, int32_t record) {
  const size_t at = static_cast<size_t>(record) * CasRecordSize + NumberOffset;
  // Put together byte by byte, so the result does not depend on the machine's byte order or on
  // alignment.
  return static_cast<int32_t>(uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 |
                              uint32_t{data[at + 2]} << 16 | uint32_t{data[at + 3]} << 24);
}

TCasKeyCache& ProgramCache() {
  static TCasKeyCache cache;
  return cache;
}

std::mutex& ProgramCacheLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

bool TCasKeyCache::LoadFromFile(const AnsiString& FileName) {
  FData.clear();
  FLoaded = false;
  std::ifstream in(FileName, std::ios::binary);
  if (!in) return false;
  FData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    FData.clear();
    return false;
  }
  // A file of 95 bytes holds 3 records, so 90 bytes are kept.
  FData.resize(static_cast<size_t>(Count()) * CasRecordSize);  // a trailing part is ignored
  FLoaded = true;
  return true;
}

AnsiString TCasKeyCache::Find(const AnsiString& CASText) const {
  // Without the dash and check digit, and without the first dash: the number stored.
  if (CASText.size() < 2) return {};
  // "50-00-0" becomes "50-00" here and 5000 once the dash is gone, which is the number compared
  // below.
  AnsiString digits = CASText.substr(0, CASText.size() - 2);
  const size_t dash = digits.find('-');
  if (dash == std::string::npos) return {};
  digits.erase(dash, 1);
  int32_t number = 0;
  if (!TryStrToInt(digits, number) || number <= 0) return {};
  // An empty cache gives high = -1, so the loop is skipped and the result is empty.
  int32_t low = 0, high = Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t value = RecordNumber(FData, middle);
    if (value > number) {
      high = middle - 1;
    } else if (value < number) {
      low = middle + 1;
    } else {
      const uint8_t* record = FData.data() + static_cast<size_t>(middle) * CasRecordSize;
      if (record[0] != KeyTextLength) return {};
      const AnsiString text(reinterpret_cast<const char*>(record + 1), KeyTextLength);
      return text.substr(0, 14) + "-" + text.substr(14, 10) + "-" + text.substr(24, 1);
    }
  }
  return {};
}

void LoadCasKeyCache() {
  std::lock_guard guard(ProgramCacheLock());
  if (!ProgramCache().Loaded()) ProgramCache().LoadFromFile(ProgramFolder() + "icdata.bin");
}

void FindInChIKeyByCAS(const AnsiString& CASText, AnsiString& Key) {
  // Called before the lock is taken: it locks the same mutex, which is not recursive.
  LoadCasKeyCache();
  std::lock_guard guard(ProgramCacheLock());
  Key = ProgramCache().Find(CASText);
}
