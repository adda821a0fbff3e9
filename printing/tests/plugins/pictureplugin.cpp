// A picture plug-in of the page tests, built as a data type (PP_KIND 1) and as a graphic
// (PP_KIND 2). Its picture is 20 x 10 mm: a rectangle over the whole picture. Data holding "fail"
// make it raise.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/hostabi.h"

#define PP_EXPORT extern "C" ZARN_PLUGIN_EXPORT

namespace {

constexpr TGUID kID{0x5A4E1190u + PP_KIND, 0x1190, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

void Put(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// 20 x 10 mm recorded on a device of 10 pixels a millimetre: the rectangle (0, 0)-(199, 99).
std::vector<uint8_t> Picture() {
  std::vector<uint8_t> records;
  auto record = [&records](uint32_t type, std::vector<uint32_t> words) {
    Put(records, type);
    Put(records, static_cast<uint32_t>(8 + 4 * words.size()));
    for (uint32_t word : words) Put(records, word);
  };
  record(43, {0, 0, 199, 99});  // EMR_RECTANGLE
  record(14, {0, 16, 20});      // EMR_EOF
  std::vector<uint8_t> out;
  const uint32_t total = 88 + static_cast<uint32_t>(records.size());
  for (uint32_t word : {1u, 88u, 0u, 0u, 199u, 99u, 0u, 0u, 1999u, 999u, 0x464D4520u, 0x10000u, total, 3u})
    Put(out, word);
  Put(out, 1);  // nHandles (u16) and the reserved u16
  for (uint32_t word : {0u, 0u, 0u, 1000u, 1000u, 100u, 100u}) Put(out, word);
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

}  // namespace

PP_EXPORT void GetDataID(TGUID* DataID) {
  *DataID = kID;
}

PP_EXPORT HGLOBAL GetMetafile(int32_t DataSize, const void* Data, const void*, int32_t* Width,
                              int32_t* Height, int32_t*) {
  const std::string data(static_cast<const char*>(Data), DataSize > 0 ? static_cast<size_t>(DataSize) : 0);
  if (data.find("fail") != std::string::npos) throw std::runtime_error("no picture of these data");
  *Width = 2000;
  *Height = 1000;
  const std::vector<uint8_t> picture = Picture();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, picture.size());
  std::memcpy(GlobalLock(block), picture.data(), picture.size());
  GlobalUnlock(block);
  return block;
}

#if PP_KIND == 1
PP_EXPORT const char* GetDataDescription() {
  return "Picture type\r\n";
}
#else
PP_EXPORT void GetGraphicInfo(int32_t* FieldType, int32_t* ArraySize, int32_t* AtomAssigned,
                              int32_t* RangeFlag, HGLOBAL* Bitmap, const char** Description) {
  *FieldType = 6;
  *ArraySize = 0;
  *AtomAssigned = 0;
  *RangeFlag = 0;
  *Bitmap = nullptr;
  *Description = "Rectangle picture\r\n";
}
#endif
