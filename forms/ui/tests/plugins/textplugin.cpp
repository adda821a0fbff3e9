// A data-type plug-in that gives its values as texts, for the data control's tests: the text is
// the value's bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/hostabi.h"

#define TP_EXPORT extern "C" ZARN_PLUGIN_EXPORT

namespace {

const TGUID kID{0x5A4E0086u, 0x5555, 0x6666, {1, 2, 3, 4, 5, 6, 7, 8}};

}  // namespace

TP_EXPORT void GetDataID(TGUID* DataID) {
  *DataID = kID;
}

TP_EXPORT const char* GetDataDescription() {
  return "Text data\r\n";
}

TP_EXPORT char* GetText(int32_t DataSize, const void* Data) {
  const size_t size = Data && DataSize > 0 ? static_cast<size_t>(DataSize) : 0;
  auto* text = static_cast<char*>(std::malloc(size + 1));
  if (!text) return nullptr;
  if (size > 0) std::memcpy(text, Data, size);
  text[size] = 0;
  return text;
}
