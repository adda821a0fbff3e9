#include "schema/plugintypes.h"

#include <vector>

#include "core/undef.h"
#include "platform/rtl/sysutils.h"
#include "plugins/custdata.h"
#include "plugins/probing.h"

schema::TCustomData* PluginFieldTypes = nullptr;

namespace schema {

TCustomData::TCustomData(TCustomData* AParent) : FParent(AParent) {
  if (AParent) {
    FNext = AParent->FNext;
    if (FNext) FNext->FParent = this;
    AParent->FNext = this;
  }
}

TCustomData::~TCustomData() {
  if (FParent) FParent->FNext = FNext;
  if (FNext) FNext->FParent = FParent;
  if (PluginFieldTypes == this) PluginFieldTypes = FNext;
}

TCustomData* TCustomData::GetLast() {
  TCustomData* node = this;
  while (node->FNext) node = node->FNext;
  return node;
}

}  // namespace schema

namespace {

constexpr int32_t kInfoBufSize = 1000;
const char* const kLineBreak = "\r\n";

// The description's first line is the type's name (kept untrimmed); each further non-blank line,
// trimmed, is a command.
void SplitDescription(const AnsiString& description, schema::TCustomData& node) {
  size_t cut = description.find(kLineBreak);
  node.FFieldName = description.substr(0, cut);
  while (cut != AnsiString::npos) {
    const size_t start = cut + 2;
    cut = description.find(kLineBreak, start);
    const AnsiString item =
        Trim(description.substr(start, cut == AnsiString::npos ? AnsiString::npos : cut - start));
    if (!item.empty()) node.FMenuItems->Add(item);
  }
}

}  // namespace

void RegisterPluginFieldTypes() {
  ClearPluginFieldTypes();
  std::vector<char> dllName(kInfoBufSize + 1), description(kInfoBufSize + 1), fieldName(kInfoBufSize + 1);
  for (int32_t n = 1; n <= CustomDataCount(); ++n) {
    TGUID id{};
    bool hasMenu = false, isSearch = false, isMetafile = false, isText = false, isWindow = false;
    if (!GetCustomDataInfo(n, kInfoBufSize, id, dllName.data(), description.data(), fieldName.data(), hasMenu,
                           isSearch, isMetafile, isText, isWindow))
      continue;
    auto* node = new schema::TCustomData(PluginFieldTypes ? PluginFieldTypes->GetLast() : nullptr);
    if (!PluginFieldTypes) PluginFieldTypes = node;
    node->FDataID = id;
    node->FDLLName = CompletePluginPath(BufferText(dllName.data(), dllName.size()));
    SplitDescription(BufferText(description.data(), description.size()), *node);
    if (!hasMenu) node->FMenuItems->Clear();
    node->FIsMetafile = isMetafile;
    node->FIsText = isText;
    node->FIsWindow = isWindow;
    node->FIsSearch = isSearch;
  }
}

void ClearPluginFieldTypes() {
  while (PluginFieldTypes) delete PluginFieldTypes->GetLast();
}

schema::TCustomData* FindPluginType(const TGUID& ID) {
  for (schema::TCustomData* node = PluginFieldTypes; node; node = node->FNext)
    if (node->FDataID == ID) return node;
  return nullptr;
}

int32_t PluginTypeIndex(const TGUID& ID) {
  int32_t index = 1;
  for (schema::TCustomData* node = PluginFieldTypes; node; node = node->FNext, ++index)
    if (node->FDataID == ID) return index;
  return UndefInteger;
}

TGUID PluginTypeGUID(int32_t Index) {
  if (Index < 1) return TGUID{};
  schema::TCustomData* node = PluginFieldTypes;
  for (int32_t i = 1; node && i < Index; ++i) node = node->FNext;
  return node ? node->FDataID : TGUID{};
}

void PluginTypeFieldName(const TGUID& ID, AnsiString& Name) {
  const schema::TCustomData* node = FindPluginType(ID);
  Name = node ? node->FFieldName : AnsiString();
}

TStringList* PluginTypeMenuItems(const TGUID& ID) {
  schema::TCustomData* node = FindPluginType(ID);
  return node ? node->FMenuItems.get() : nullptr;
}

bool PluginTypeIsSearch(const TGUID& ID) {
  const schema::TCustomData* node = FindPluginType(ID);
  return node && node->FIsSearch;
}

bool PluginTypeIsMetafile(const TGUID& ID) {
  const schema::TCustomData* node = FindPluginType(ID);
  return node && node->FIsMetafile;
}

bool PluginTypeIsText(const TGUID& ID) {
  const schema::TCustomData* node = FindPluginType(ID);
  return node && node->FIsText;
}

bool PluginTypeWindowDLL(const TGUID& ID, AnsiString& DLLName) {
  const schema::TCustomData* node = FindPluginType(ID);
  const bool isWindow = node && node->FIsWindow;
  DLLName = isWindow ? node->FDLLName : AnsiString();
  return isWindow;
}

HMODULE LoadPluginTypeLibrary(const TGUID& ID) {
  const schema::TCustomData* node = FindPluginType(ID);
  return node ? LoadLibrary(node->FDLLName) : nullptr;
}
