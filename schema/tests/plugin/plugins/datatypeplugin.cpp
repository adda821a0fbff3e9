// A data-type plug-in for the tests of plug-in field types. TDP_VERBS switches ExecuteVerb on;
// TDP_ID tells the variants' GUIDs apart. Besides the plug-in exports it has a few of its own through
// which the tests see what the program handed over.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/rtl/hostabi.h"

#define TDP_EXPORT extern "C" ZARN_PLUGIN_EXPORT

namespace {

const TGUID kID{0x5A4E0000u + TDP_ID, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

int32_t gApplicationHandle = -1;
bool gHandedNoBlock = false;
void* gApplicationWidget = nullptr;

std::string Content(HGLOBAL block) {
  if (!block) return {};
  std::string s(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
  GlobalUnlock(block);
  return s;
}

HGLOBAL BlockWith(const std::string& s) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, s.size());
  std::memcpy(GlobalLock(block), s.data(), s.size());
  GlobalUnlock(block);
  return block;
}

void Replace(HGLOBAL* data, const std::string& s) {
  GlobalFree(*data);
  *data = BlockWith(s);
}

}  // namespace

TDP_EXPORT void GetDataID(TGUID* DataID) {
  *DataID = kID;
}

TDP_EXPORT const char* GetDataDescription() {
  return "Sample type \r\nFirst verb\r\n  Second verb  \r\n\r\n";
}

TDP_EXPORT char* GetText(int32_t DataSize, const void* Data) {
  char* text = static_cast<char*>(std::malloc(static_cast<size_t>(DataSize) + 1));
  if (DataSize > 0) std::memcpy(text, Data, static_cast<size_t>(DataSize));
  text[DataSize] = 0;
  return text;
}

// The value is the bytes of an enhanced metafile; the frame's size comes back as 20 x 10 mm.
TDP_EXPORT HGLOBAL GetMetafile(int32_t DataSize, const void* Data, const void*, int32_t* Width,
                               int32_t* Height, int32_t*) {
  *Width = 2000;
  *Height = 1000;
  return BlockWith(std::string(static_cast<const char*>(Data), static_cast<size_t>(DataSize)));
}

// No value becomes "new"; "keep" stays and the edit reports nothing; "clear" frees the value;
// anything else gets a "+" appended.
TDP_EXPORT ZarnBool EditData(int32_t ApplicationHandle, HGLOBAL* Data) {
  gApplicationHandle = ApplicationHandle;
  gHandedNoBlock = *Data == nullptr;
  gApplicationWidget = ZarnWidgetFromHandle(ApplicationHandle);
  const std::string value = Content(*Data);
  if (!*Data) {
    *Data = BlockWith("new");
  } else if (value == "keep") {
    return 0;
  } else if (value == "clear") {
    *Data = GlobalFree(*Data);
  } else {
    Replace(Data, value + "+");
  }
  return 1;
}

#ifdef TDP_VERBS
// Verb 1 upper-cases the value, verb 2 frees it; both report a change. Verb 3 changes the block but
// reports none.
TDP_EXPORT ZarnBool ExecuteVerb(int32_t ApplicationHandle, HGLOBAL* Data, int32_t Verb) {
  gApplicationHandle = ApplicationHandle;
  std::string value = Content(*Data);
  switch (Verb) {
    case 1:
      for (char& c : value)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      Replace(Data, value);
      return 1;
    case 2:
      *Data = GlobalFree(*Data);
      return 1;
    default:
      Replace(Data, "unreported");
      return 0;
  }
}
#endif

TDP_EXPORT int32_t TestLastApplicationHandle() {
  return gApplicationHandle;
}
TDP_EXPORT ZarnBool TestHandedNoBlock() {
  return gHandedNoBlock;
}
TDP_EXPORT void* TestApplicationWidget() {
  return gApplicationWidget;
}
TDP_EXPORT void* TestWidgetOf(int32_t Handle) {
  return ZarnWidgetFromHandle(Handle);
}
