#pragma once
// Internals of the code files shared by their readers and writers (not for use outside analysis/):
// little-endian fields, the header, the statistics of a record and the structure file.

#include <bit>
#include <cstdint>

#include "analysis/spheres.h"
#include "platform/rtl/types.h"

class File;
class TStream;

inline uint16_t LoadLe16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline void StoreLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreLe32(uint8_t* p, uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}

inline TValueRecord LoadValueRecord(const uint8_t* p) {
  return {std::bit_cast<float>(LoadLe32(p)), std::bit_cast<float>(LoadLe32(p + 4)),
          std::bit_cast<float>(LoadLe32(p + 8)), std::bit_cast<float>(LoadLe32(p + 12)),
          static_cast<int32_t>(LoadLe32(p + 16))};
}
inline void StoreValueRecord(uint8_t* p, const TValueRecord& v) {
  StoreLe32(p, std::bit_cast<uint32_t>(v.Middle));
  StoreLe32(p + 4, std::bit_cast<uint32_t>(v.Disp));
  StoreLe32(p + 8, std::bit_cast<uint32_t>(v.MinValue));
  StoreLe32(p + 12, std::bit_cast<uint32_t>(v.MaxValue));
  StoreLe32(p + 16, static_cast<uint32_t>(v.Nobs));
}

// The header and records of a code file as read ("Bad filesize: %s" when the records are not whole).
struct TCodeFileContent {
  AnsiString Name, Extension;  // the file name without extension, and the extension
  int32_t DataDescription = 1;
  uint8_t MaxSphere = 3;
  uint16_t NFirst = 0;
  AnsiString Description;
  AnsiString Records;
};
TCodeFileContent ReadCodeFile(const AnsiString& AFileName);

// The header: the description (cut to 255 characters), DataDescription, maximal sphere and NFirst.
void WriteCodeFileHeader(TStream& out, const AnsiString& description, int32_t dataDescription,
                         uint8_t maxSphere, uint16_t nFirst);

// Opens the structure file for reading, or for reading and writing at its end.
void OpenStructureFile(File& F, const AnsiString& fileName, bool forWriting);
