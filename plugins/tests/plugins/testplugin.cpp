// The test plug-in libraries: one source, built once for each library with the exports that
// the TP_… definitions switch on. Blocks go only through the host's block functions.

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/rtl/hostabi.h"

#define TP_EXPORT extern "C" ZARN_PLUGIN_EXPORT

namespace {

[[maybe_unused]] HGLOBAL BlockWith(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  return block;
}

[[maybe_unused]] void CopyText(char* buffer, const char* text) {
  std::memcpy(buffer, text, std::strlen(text) + 1);
}

// {6F9619FF-8B86-D011-B42D-00C04FC964FF}
[[maybe_unused]] constexpr TGUID kDataID{
    0x6F9619FF, 0x8B86, 0xD011, {0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF}};
// {0D5A7A3C-1B2E-4F60-9A8B-C1D2E3F40516}
[[maybe_unused]] constexpr TGUID kGraphicID{
    0x0D5A7A3C, 0x1B2E, 0x4F60, {0x9A, 0x8B, 0xC1, 0xD2, 0xE3, 0xF4, 0x05, 0x16}};

}  // namespace

TP_EXPORT int32_t ZarnTestPluginVersion() {
  return 1;
}

#ifdef TP_DATA
TP_EXPORT void GetDataID(TGUID* DataID) {
  *DataID = kDataID;
}
#endif

#ifdef TP_DATA
TP_EXPORT const char* GetDataDescription() {
#if TP_DATA == 1
  return "Sample data\r\nFirst verb\r\nSecond verb";
#else
  return "Copy of sample data";
#endif
}
TP_EXPORT ZarnBool ExecuteVerb(int32_t, HGLOBAL*, int32_t) {
  return 0;
}
TP_EXPORT char* GetText(int32_t DataSize, const void* Data) {
  char* text = static_cast<char*>(std::malloc(static_cast<size_t>(DataSize) + 1));
  std::memcpy(text, Data, static_cast<size_t>(DataSize));
  text[DataSize] = 0;
  return text;
}
TP_EXPORT ZarnBool SetQuery(const void*, int32_t, ZarnBool*) {
  return 0;
}
// An empty picture: the 88-byte header record of an enhanced metafile, or no metafile when the
// data says "junk".
TP_EXPORT HGLOBAL GetMetafile(int32_t DataSize, const void* Data, const void*, int32_t*, int32_t*, int32_t*) {
  unsigned char header[88] = {};
  const uint32_t fields[][2] = {{0, 1}, {4, sizeof header}, {40, 0x464D4520}, {48, sizeof header}, {52, 1}};
  for (const auto& [offset, value] : fields)
    for (int i = 0; i < 4; ++i) header[offset + i] = static_cast<unsigned char>(value >> (8 * i));
  if (DataSize == 4 && std::memcmp(Data, "junk", 4) == 0) return BlockWith("junk", 4);
  return BlockWith(header, sizeof header);
}
#endif

#ifdef TP_RAISING
TP_EXPORT void GetDataID(TGUID* DataID) {
  *DataID = kGraphicID;  // no data type has it
}
TP_EXPORT const char* GetDataDescription() {
  throw std::runtime_error("no description");
}
TP_EXPORT ZarnBool InvokeService(int32_t, HGLOBAL*) {
  throw std::runtime_error("no service");
}
#endif

#ifdef TP_GRAPHIC
TP_EXPORT void GetDataID(TGUID* DataID) {
  *DataID = kGraphicID;
}
TP_EXPORT void GetGraphicInfo(int32_t* FieldType, int32_t* ArraySize, int32_t* AtomAssigned,
                              int32_t* RangeFlag, HGLOBAL* Bitmap, const char** Description) {
  *FieldType = 5;
  *ArraySize = 3;
  *AtomAssigned = 1;
  *RangeFlag = 0;
  *Bitmap = BlockWith("BM\0icon", 7);
  *Description = "Sample picture\r\nDrawn by the test";
}
TP_EXPORT void PaintWindow() {}
#endif

#if defined(TP_SERVICE) && TP_SERVICE >= 3
// Keeps the order of the calls of a command; command 1 frees the structure block it is given,
// command 2 leaves it to the program.
namespace {
std::string gCalls;
}
TP_EXPORT const char* TestServiceCalls() {
  return gCalls.c_str();
}
TP_EXPORT void SetApplication(int32_t) {
  gCalls += "SetApplication,";
}
TP_EXPORT void SetZarn(void* Zarn) {
  gCalls += Zarn ? "SetZarn," : "SetZarn(nil),";
}
TP_EXPORT ZarnBool InvokeService(int32_t Command, HGLOBAL* Data) {
#if TP_SERVICE == 3
  static const char kServiceData[] = "  Caption | c1 | | c2  ";
#else
  static const char kServiceData[] = "  Single  ";
#endif
  if (Command == 0) {
    *Data = BlockWith(kServiceData, sizeof kServiceData);
    return 1;
  }
  gCalls += "InvokeService " + std::to_string(Command) + (*Data ? " block," : " none,");
  if (Command == 1 && *Data) {
    GlobalFree(*Data);
    *Data = nullptr;
  }
  return 1;
}
#elif defined(TP_SERVICE)
// Command 0 hands over the service data; a command frees the structure block it is given.
TP_EXPORT ZarnBool InvokeService(int32_t Command, HGLOBAL* Data) {
#if TP_SERVICE == 1
  static const char kServiceData[] = "Tools|First|Second";
#else
  static const char kServiceData[] = {'O', 'n', 'l', 'y', '|', 'R', 'u', 'n'};  // no zero byte
#endif
  if (Command == 0) {
    *Data = BlockWith(kServiceData, sizeof kServiceData);
  } else if (*Data) {
    GlobalFree(*Data);
    *Data = nullptr;
  }
  return 1;
}
#if TP_SERVICE == 1
// Fills the buffer and claims more than it was allowed to write.
TP_EXPORT int32_t GetMenuItemName(char* Buffer, int32_t MaxLen) {
  std::memset(Buffer, 'M', static_cast<size_t>(MaxLen));
  return 5000;
}
#endif
#endif

#ifdef TP_SEARCH
// Answers whether OpenRequest came in false, and asks for the query window.
TP_EXPORT ZarnBool SetQuery(const void*, int32_t, ZarnBool* OpenRequest) {
  const ZarnBool cleared = *OpenRequest == 0;
  *OpenRequest = 1;
  return cleared;
}
// A record matches when its data begins as the query does; the likeness is the data size.
TP_EXPORT ZarnBool SearchData(const void* AData, const void*, int32_t ADataSize, float* RFactor) {
  *RFactor = static_cast<float>(ADataSize);
  return ADataSize > 0 && static_cast<const char*>(AData)[0] == 'q';
}
#endif

#ifdef TP_DIALOG
TP_EXPORT ZarnBool GetDialogParameters(char* DatabaseName, char* FieldName, char* ButtonCaption,
                                       int32_t* FieldType, int32_t* ArraySize, ZarnBool* IsRange,
                                       ZarnBool* IsAtomAssigned) {
  CopyText(DatabaseName, "Sample.zov");
  CopyText(FieldName, "Name");
  CopyText(ButtonCaption, "Details");
  *FieldType = 4;
  *ArraySize = 2;
  *IsRange = 1;
  *IsAtomAssigned = 0;
  return TP_DIALOG == 1;
}
#endif

#ifdef TP_FORMAT
TP_EXPORT void GetFormatDescription(char* Name, char* Ext, int32_t* FieldType, int32_t* ArraySize,
                                    int32_t* RangeFlag, int32_t* AtomAssigned, int32_t* PictureType) {
  CopyText(Name, "Sample values");
  CopyText(Ext, "smv");
  *FieldType = 7;
  *ArraySize = 10;
  *RangeFlag = 1;
  *AtomAssigned = 0;
  *PictureType = 2;
}
TP_EXPORT void LoadCustomFormat() {}
#if TP_FORMAT == 2
TP_EXPORT void SaveCustomFormat() {}
#endif
#endif

#ifdef TP_STRUCTURE
TP_EXPORT void GetChemFormatName(HGLOBAL Block) {
#if TP_STRUCTURE == 1
  static const char kTexts[] = " 12 \0XYZ coordinates\0*.xyz";
#elif TP_STRUCTURE == 2
  static const char kTexts[] = "twelve\0Words\0*.wds";
#else
  static const char kTexts[] = "7\0Plain\0xyzfile";
#endif
  char* bytes = static_cast<char*>(GlobalLock(Block));
  // Only a zero-filled block of 65,500 bytes gets a valid type.
  bool zeroFilled = GlobalSize(Block) == 65500;
  for (size_t i = 0; zeroFilled && i < 65500; ++i) zeroFilled = bytes[i] == 0;
  std::memcpy(bytes, zeroFilled ? kTexts : "wrong block", zeroFilled ? sizeof kTexts : 12);
  GlobalUnlock(Block);
}
#endif

#ifdef TP_IMPORTEXPORT
TP_EXPORT ZarnBool GetMultiFormatName(char* Name, char* Ext, int32_t, int32_t* FormatType) {
  CopyText(Name, "Exchange tables");
  CopyText(Ext, "ext");
  *FormatType = 3;
  return 1;
}
#endif
