// The format plug-in of the field-data format tests, built once for each of its kinds: FT_LOAD
// and FT_SAVE switch the two exports on. Loading takes its answer from the file: a 32-bit answer
// (0 false), the array size, the row count and the block's byte count (-1: no block), then the
// block's bytes. Saving writes the block's size as 32 bits and then its bytes.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/rtl/hostabi.h"

#define FT_EXPORT extern "C" ZARN_PLUGIN_EXPORT

FT_EXPORT void GetFormatDescription(char* Name, char* Ext, int32_t* FieldType, int32_t* ArraySize,
                                    int32_t* RangeFlag, int32_t* AtomAssigned, int32_t* PictureType) {
  std::strcpy(Name, FT_NAME);
  std::strcpy(Ext, "*.tbl");
  *FieldType = -1;
  *ArraySize = -1;
  *RangeFlag = -1;
  *AtomAssigned = -1;
  *PictureType = 5;
}

#ifdef FT_LOAD
FT_EXPORT ZarnBool LoadCustomFormat(const char* FileName, HGLOBAL* Data, int32_t* ArraySize, int32_t* NRow) {
  std::FILE* f = std::fopen(FileName, "rb");
  if (f == nullptr) return 0;
  int32_t head[4] = {};
  const bool read = std::fread(head, sizeof head, 1, f) == 1;
  std::vector<unsigned char> bytes;
  if (read && head[3] >= 0) {
    bytes.resize(static_cast<size_t>(head[3]));
    if (!bytes.empty() && std::fread(bytes.data(), bytes.size(), 1, f) != 1) bytes.assign(bytes.size(), 0);
  }
  std::fclose(f);
  if (!read) return 0;
  *ArraySize = head[1];
  *NRow = head[2];
  if (head[3] >= 0) {
    *Data = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!bytes.empty()) std::memcpy(GlobalLock(*Data), bytes.data(), bytes.size());
    GlobalUnlock(*Data);
  }
  return head[0] != 0;
}
#endif

#ifdef FT_SAVE
FT_EXPORT void SaveCustomFormat(const char* FileName, HGLOBAL Data) {
  std::FILE* f = std::fopen(FileName, "wb");
  if (f == nullptr) return;
  const auto size = static_cast<int32_t>(GlobalSize(Data));
  std::fwrite(&size, sizeof size, 1, f);
  if (size > 0) std::fwrite(GlobalLock(Data), static_cast<size_t>(size), 1, f);
  GlobalUnlock(Data);
  std::fclose(f);
}
#endif
