/*
 * Translates between the format numbers of the load and save dialogs and the entries of the
 * plug-in list. Nothing is stored: each call walks the list again, so a number holds only as long
 * as the list keeps its order. Unknown numbers give nullptr and unknown names 0.
 */
#include "editor/ui/structwformats.h"

#include "platform/rtl/strtable.h"

namespace {

constexpr int32_t FirstPluginSaveNumber = BuiltInFormatCount + 2;
constexpr int32_t sWindowsMetafileFilter = 2066;

bool IsWritableFormat(int32_t FormatType) {
  return FormatType == 10 || FormatType == 11;
}

}  // namespace

std::vector<const TChemFormatNode*> WritableFormats() {
  std::vector<const TChemFormatNode*> result;
  for (const TChemFormatNode& node : ChemFormatList())
    if (IsWritableFormat(node.FormatType)) result.push_back(&node);
  return result;
}

const TChemFormatNode* ReadableFormat(int32_t LoadNumber) {
  // Counting starts at the last built-in number, so with 6 built-in formats the first readable
  // plug-in is 7, and numbers up to 6 match nothing.
  int32_t k = BuiltInFormatCount;
  for (const TChemFormatNode& node : ChemFormatList())
    if (IsReadableFormat(node.FormatType) && ++k == LoadNumber) return &node;
  return nullptr;
}

const TChemFormatNode* WritableFormat(int32_t SaveNumber) {
  const std::vector<const TChemFormatNode*> writable = WritableFormats();
  // The 64-bit difference cannot overflow, even for the smallest save number.
  const int64_t i = static_cast<int64_t>(SaveNumber) - FirstPluginSaveNumber;
  return i >= 0 && i < static_cast<int64_t>(writable.size()) ? writable[static_cast<size_t>(i)] : nullptr;
}

int32_t SaveFormatNumber(const AnsiString& FormatName) {
  if (FormatName.empty()) return 0;
  if (FormatName == BuiltInFormatName(bfTemplates)) return 1;
  if (GetResString(sWindowsMetafileFilter).find(FormatName) != AnsiString::npos) return 2;
  int32_t number = FirstPluginSaveNumber;
  for (const TChemFormatNode* node : WritableFormats()) {
    if (node->FormatName == FormatName) return number;
    ++number;
  }
  return 0;
}
