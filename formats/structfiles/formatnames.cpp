/*
 * Translates between the names, numbers and extensions of structure formats. Lookups that cover
 * both kinds try the built-in formats first and then the shared plug-in list. A plug-in format has
 * no stored number: it is counted from the list at each call, so it can change when the list does.
 */
#include "formats/structfiles/formatnames.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int32_t NameIds[BuiltInFormatCount] = {sTemplatesName, 2211, 2212, 2213, 2214, 2215};
// Template files take their extension from the string table. The null entry must not reach the
// string conversion in BuiltInFormatExtension, which therefore handles that format first.
const char* const Extensions[BuiltInFormatCount] = {nullptr, "mol", "cs", "hin", "smd", "qst"};

}  // namespace

std::vector<TChemFormatNode>& ChemFormatList() {
  static std::vector<TChemFormatNode> list;
  return list;
}

AnsiString BuiltInFormatName(int Number) {
  if (Number < 1 || Number > BuiltInFormatCount) return {};
  AnsiString name = GetResString(NameIds[Number - 1]);
  if (name.size() > (Number == bfTemplates ? 21u : 30u)) name.resize(Number == bfTemplates ? 21 : 30);
  return name;
}

AnsiString BuiltInFormatExtension(int Number) {
  if (Number < 1 || Number > BuiltInFormatCount) return {};
  if (Number == bfTemplates) {
    AnsiString ext = GetResString(sTemplatesExtension);
    if (ext.size() > 4) ext.resize(4);
    return ext;
  }
  return Extensions[Number - 1];
}

int BuiltInFormatNumber(const AnsiString& Name) {
  if (Name == BuiltInFormatName(bfTemplates)) return bfTemplates;
  for (int k = bfMol; k <= BuiltInFormatCount; ++k)
    if (SameText(Name, BuiltInFormatName(k))) return k;
  return 0;
}

std::vector<AnsiString> SplitExtensions(const AnsiString& Extensions) {
  std::vector<AnsiString> result;
  size_t start = 0;
  // The comparison includes the end, so the piece after the last separator is handled as well;
  // empty pieces are dropped, and "a;;b;" gives "a" and "b".
  while (start <= Extensions.size()) {
    size_t end = Extensions.find(';', start);
    if (end == AnsiString::npos) end = Extensions.size();
    AnsiString entry = Extensions.substr(start, end - start);
    // A dot at the first or second position goes with everything before it ("*.abc", ".abc").
    const size_t dot = entry.find('.');
    if (dot != AnsiString::npos && dot <= 1) entry.erase(0, dot + 1);
    entry = Trim(entry);
    if (!entry.empty()) result.push_back(entry);
    start = end + 1;
  }
  return result;
}

// The pointer leads into the shared vector and may become invalid when the list grows or is
// reloaded.
const TChemFormatNode* FindFormatNode(const AnsiString& Name, int32_t FormatType) {
  for (const TChemFormatNode& node : ChemFormatList())
    if (node.FormatType == FormatType && SameText(node.FormatName, Name)) return &node;
  return nullptr;
}

AnsiString GetStructureFormatName(int Number) {
  if (Number >= 1 && Number <= BuiltInFormatCount) return BuiltInFormatName(Number);
  // Only readable nodes advance the count: with types 1, 10 and 2 in the list, the first node is
  // number 7 and the third number 8.
  int k = BuiltInFormatCount;
  for (const TChemFormatNode& node : ChemFormatList())
    if (IsReadableFormat(node.FormatType) && ++k == Number) return node.FormatName;
  return {};
}

int GetStructureFormatIndex(const AnsiString& Name) {
  if (const int builtIn = BuiltInFormatNumber(Name)) return builtIn;
  int k = BuiltInFormatCount, found = 0;
  for (const TChemFormatNode& node : ChemFormatList())
    if (IsReadableFormat(node.FormatType)) {
      ++k;
      // The search goes on after a match, so the last of several equal names wins. Without a match
      // the result is 0.
      if (node.FormatName == Name) found = k;
    }
  return found;
}

AnsiString FormatNameFromExtension(const AnsiString& FileNameOrExtension) {
  const size_t dot = FileNameOrExtension.rfind('.');
  const AnsiString ext =
      Trim(dot == AnsiString::npos ? FileNameOrExtension : FileNameOrExtension.substr(dot + 1));
  for (int k = 1; k <= BuiltInFormatCount; ++k)
    if (SameText(ext, BuiltInFormatExtension(k))) return BuiltInFormatName(k);
  // The type is not tested here, so a format that can only write is found by its extension too.
  for (const TChemFormatNode& node : ChemFormatList())
    for (const AnsiString& entry : SplitExtensions(node.Extensions))
      if (SameText(ext, entry)) return node.FormatName;
  return {};
}
