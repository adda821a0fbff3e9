// A graphic plug-in for the picture tests: it draws a framed disc whose colour comes from the data,
// offers two commands with an empty piece between them, and keeps what the program handed over for
// the tests to see through exports of its own.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/rtl/hostabi.h"

#define TP_EXPORT extern "C" ZARN_PLUGIN_EXPORT

namespace {

// {5C3B2A19-0F1E-4D2C-8B7A-695847362514}
constexpr TGUID kPictureID{0x5C3B2A19, 0x0F1E, 0x4D2C, {0x8B, 0x7A, 0x69, 0x58, 0x47, 0x36, 0x25, 0x14}};

int32_t gWidth = 0, gHeight = 0, gResolution = 0, gCommand = -1, gDataLength = -1;
bool gHadStructure = false;

void Put(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// An enhanced metafile of WidthMM x HeightMM hundredths of a millimetre, drawn in pixels at 96 per
// inch: a filled rectangle over the whole picture and a disc inside it.
std::vector<uint8_t> Picture(int32_t WidthMM, int32_t HeightMM, uint32_t Colour) {
  const auto w = static_cast<uint32_t>(WidthMM * 96 / 2540), h = static_cast<uint32_t>(HeightMM * 96 / 2540);
  std::vector<uint8_t> records;
  auto record = [&records](uint32_t type, std::vector<uint32_t> words) {
    Put(records, type);
    Put(records, static_cast<uint32_t>(8 + 4 * words.size()));
    for (uint32_t word : words) Put(records, word);
  };
  record(39, {1, 0, 0x00E0F0FF, 0});  // EMR_CREATEBRUSHINDIRECT: a light yellow brush
  record(37, {1});                    // EMR_SELECTOBJECT
  record(43, {0, 0, w - 1, h - 1});   // EMR_RECTANGLE
  record(39, {2, 0, Colour, 0});
  record(37, {2});
  record(42, {w / 4, h / 4, w * 3 / 4, h * 3 / 4});  // EMR_ELLIPSE
  record(14, {0, 16, 20});                           // EMR_EOF
  std::vector<uint8_t> out;
  const uint32_t total = 88 + static_cast<uint32_t>(records.size());
  for (uint32_t word : {1u, 88u, 0u, 0u, w - 1, h - 1, 0u, 0u, static_cast<uint32_t>(WidthMM),
                        static_cast<uint32_t>(HeightMM), 0x464D4520u, 0x10000u, total, 8u})
    Put(out, word);
  Put(out, 3);  // nHandles (u16) and the reserved u16
  for (uint32_t word : {0u, 0u, 0u, 1024u, 768u, 271u, 203u}) Put(out, word);
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

}  // namespace

TP_EXPORT void GetDataID(TGUID* DataID) {
  *DataID = kPictureID;
}

TP_EXPORT void GetGraphicInfo(int32_t* FieldType, int32_t* ArraySize, int32_t* AtomAssigned,
                              int32_t* RangeFlag, HGLOBAL* Bitmap, const char** Description) {
  *FieldType = 3;
  *ArraySize = 0;
  *AtomAssigned = 0;
  *RangeFlag = 0;
  *Bitmap = nullptr;
  *Description = "Disc picture\r\nA disc in the data's colour";
}

TP_EXPORT HGLOBAL GetMetafile(int32_t DataSize, const void* Data, const void* Structure, int32_t* Width,
                              int32_t* Height, int32_t* Resolution) {
  gWidth = *Width;
  gHeight = *Height;
  gResolution = *Resolution;
  gDataLength = DataSize;
  gHadStructure = Structure != nullptr;
  uint32_t colour = 0x00C04000;  // a blue disc
  const std::string data(static_cast<const char*>(Data), DataSize > 0 ? static_cast<size_t>(DataSize) : 0);
  if (data.find("red") != std::string::npos) colour = 0x000000D0;
  const std::vector<uint8_t> picture = Picture(*Width, *Height > 0 ? *Height : *Width, colour);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, picture.size());
  std::memcpy(GlobalLock(block), picture.data(), picture.size());
  GlobalUnlock(block);
  return block;
}

TP_EXPORT const char* InvokeGraphicService(int32_t Command, int32_t DataLength, const void*, const void*) {
  if (Command == 0) return "  Enlarge || Details  ";
  gCommand = Command;
  gDataLength = DataLength;
  return "";
}

// What the program handed over last.
TP_EXPORT void TestLastRequest(int32_t* Width, int32_t* Height, int32_t* Resolution, int32_t* Command,
                               int32_t* DataLength, ZarnBool* HadStructure) {
  *Width = gWidth;
  *Height = gHeight;
  *Resolution = gResolution;
  *Command = gCommand;
  *DataLength = gDataLength;
  *HadStructure = gHadStructure;
}
