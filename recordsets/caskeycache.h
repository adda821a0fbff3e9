#pragma once
// The CAS cache file "icdata.bin" beside the program: 30-byte records in ascending order of the CAS
// number, each a length byte (25), the InChIKey without its dashes and the CAS number without
// check digit and dashes (Int32, little-endian); a trailing part shorter than a record is ignored.
// The program only reads it.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

inline constexpr int32_t CasRecordSize = 30;

class TCasKeyCache {
 public:
  // The whole file as one block; false (the cache empty) when it cannot be read.
  bool LoadFromFile(const AnsiString& FileName);
  bool Loaded() const { return FLoaded; }
  int32_t Count() const { return static_cast<int32_t>(FData.size() / CasRecordSize); }
  // The 27-character InChIKey stored for a CAS number ("50-00-0"; its check digit is not looked
  // at), or empty. A record whose length byte is not 25 holds no key.
  AnsiString Find(const AnsiString& CASText) const;

 private:
  std::vector<uint8_t> FData;
  bool FLoaded = false;
};

// The program's cache: "icdata.bin" in the program folder, loaded on the first lookup and kept;
// while no file exists every lookup tries again.
void LoadCasKeyCache();
void FindInChIKeyByCAS(const AnsiString& CASText, AnsiString& Key);
