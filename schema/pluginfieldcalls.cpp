// The four calls into a data-type plug-in that read or change a field value. Each loads the
// library for the call and frees it after; the value travels in a global block, which is freed in
// every case, whoever made it.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/rtl/guihooks.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "plugins/pluginmetafile.h"
#include "plugins/plugintext.h"
#include "plugins/probing.h"
#include "schema/plugintypes.h"

namespace {

constexpr int32_t kSaveForbidden = 4217;

// The type's library for the life of the object.
class TTypeLibrary {
 public:
  explicit TTypeLibrary(const TGUID& ID) : FHandle(LoadPluginTypeLibrary(ID)) {}
  ~TTypeLibrary() {
    if (FHandle) FreeLibrary(FHandle);
  }
  TTypeLibrary(const TTypeLibrary&) = delete;
  TTypeLibrary& operator=(const TTypeLibrary&) = delete;
  template <class TProc>
  TProc Export(const char* Name) const {
    return FHandle ? FindPluginExport<TProc>(FHandle, Name) : nullptr;
  }

 private:
  HMODULE FHandle;
};

// A block holding a copy of the value; no block for an empty value. False when the block cannot
// be made (the plug-in is then not called).
bool CopyIntoBlock(int32_t DataSize, const void* Data, TOwnedGlobalBlock& Block) {
  if (DataSize <= 0) return true;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(DataSize));
  if (!block) return false;
  *Block.Address() = block;
  std::memcpy(GlobalLock(block), Data, static_cast<size_t>(DataSize));
  GlobalUnlock(block);
  return true;
}

// The value becomes the block's content; no block empties it. When the new value does not fit in
// memory or in a 32-bit size, the old one stays.
void TakeBack(const TOwnedGlobalBlock& Block, int32_t& DataSize, void*& Data) {
  if (!Block.Get()) {
    std::free(Data);
    Data = nullptr;
    DataSize = 0;
    return;
  }
  const AnsiString bytes = Block.Bytes();
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return;
  if (bytes.empty()) {
    std::free(Data);
    Data = nullptr;
    DataSize = 0;
    return;
  }
  void* buffer = std::realloc(Data, bytes.size());
  if (!buffer) return;
  std::memcpy(buffer, bytes.data(), bytes.size());
  Data = buffer;
  DataSize = static_cast<int32_t>(bytes.size());
}

}  // namespace

AnsiString PluginGetText(const TGUID& ID, int32_t DataSize, const void* Data) {
  char* text = nullptr;
  try {
    const TTypeLibrary library(ID);
    if (auto getText = library.Export<TGetTextProc>("GetText")) text = getText(DataSize, Data);
  } catch (...) {
    text = nullptr;
  }
  return TakePluginText(text);
}

std::unique_ptr<TMetafile> PluginGetMetafile(const TGUID& ID, int32_t DataSize, const void* Data,
                                             const void* Structure, int32_t& Width, int32_t& Height,
                                             int32_t& Resolution) {
  HGLOBAL block = nullptr;
  try {
    const TTypeLibrary library(ID);
    if (auto getMetafile = library.Export<TGetMetafileProc>("GetMetafile"))
      block = getMetafile(DataSize, Data, Structure, &Width, &Height, &Resolution);
  } catch (...) {
    block = nullptr;
  }
  HENHMETAFILE handle = TakePluginMetafile(block);
  if (!handle) return nullptr;
  auto metafile = std::make_unique<TMetafile>();
  metafile->SetHandle(handle);
  return metafile;
}

bool PluginEditData(const TGUID& ID, int32_t& DataSize, void*& Data) {
  try {
    const TTypeLibrary library(ID);
    auto editData = library.Export<TEditDataProc>("EditData");
    TOwnedGlobalBlock block;
    if (!editData || !CopyIntoBlock(DataSize, Data, block)) return false;
    const bool result = editData(ApplicationHandle(), block.Address()) != 0;
    TakeBack(block, DataSize, Data);
    return result;
  } catch (...) {
    return false;
  }
}

bool PluginExecuteVerb(const TGUID& ID, int32_t& DataSize, void*& Data, int32_t Verb, bool CanModify) {
  const TBusyCursor busy;
  try {
    const TTypeLibrary library(ID);
    auto executeVerb = library.Export<TExecuteVerbProc>("ExecuteVerb");
    TOwnedGlobalBlock block;
    if (!executeVerb || !CopyIntoBlock(DataSize, Data, block)) return false;
    bool result = executeVerb(ApplicationHandle(), block.Address(), Verb) != 0;
    if (result && !CanModify) {
      result = false;
      MessageDlg(GetResString(kSaveForbidden), mtError, {mbOK}, 0);
    }
    if (result) TakeBack(block, DataSize, Data);
    return result;
  } catch (...) {
    return false;
  }
}
