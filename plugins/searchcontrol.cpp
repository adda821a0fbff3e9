/*
 * Keeps a linked list of controls built from the search registry and forwards queries and record
 * tests to each plug-in's exports. Registration only copies the record's values; the library is
 * loaded by the first call that needs an export and stays loaded until the control is deleted.
 */
#include "plugins/searchcontrol.h"

#include "core/textutils.h"
#include "plugins/custfind.h"
#include "plugins/probing.h"

TSearchControl* SearchControls = nullptr;

namespace {

constexpr int32_t kQueryTextSize = 1000;

}  // namespace

TSearchControl::TSearchControl(TSearchControl* AParent, const AnsiString& ADLLName)
    : FDLLName(ADLLName), FParent(AParent) {
  // AParent must be the tail, since a successor it already had would be cut off from the list.
  if (FParent) FParent->FNext = this;
}

TSearchControl::~TSearchControl() {
  if (HMODULE handle = FDLLHandle.load()) FreeLibrary(handle);
}

void* TSearchControl::Export(const char* Name) {
  HMODULE handle = FDLLHandle.load(std::memory_order_acquire);
  if (!handle) {
    const std::lock_guard<std::mutex> lock(FLoadLock);
    // Threads that found no handle queue at the lock; this second look keeps the later ones from
    // loading the library again. A failed load stores null, so the next call tries once more.
    handle = FDLLHandle.load();
    if (!handle) {
      handle = LoadLibrary(FDLLName);
      FDLLHandle.store(handle, std::memory_order_release);
    }
  }
  return handle ? GetProcAddress(handle, Name) : nullptr;
}

bool TSearchControl::SetQueryDialog(const void* AData, int32_t ADataSize, bool& OpenRequest) {
  OpenRequest = false;
  try {
    auto setQuery = reinterpret_cast<TSetQueryProc>(Export("SetQuery"));
    if (!setQuery) return false;
    // Passed on only after the call returns, so OpenRequest stays false when the plug-in raises.
    ZarnBool open = 0;
    const bool result = setQuery(AData, ADataSize, &open) != 0;
    OpenRequest = open != 0;
    return result;
  } catch (...) {
    return false;
  }
}

bool TSearchControl::SearchDatabase(const void* AData, const void* AStructure, int32_t ADataSize,
                                    float& RFactor) {
  try {
    auto searchData = reinterpret_cast<TSearchDataProc>(Export("SearchData"));
    // Without the export the result is false and RFactor keeps the caller's value.
    return searchData && searchData(AData, AStructure, ADataSize, &RFactor) != 0;
  } catch (...) {
    return false;
  }
}

void RegisterSearchPlugins() {
  TSearchControl* last = SearchControls;
  while (last && last->NextMethod()) last = last->NextMethod();
  for (int32_t i = 1; i <= CustomSearchCount(); ++i) {
    char dllName[kQueryTextSize + 1], fieldName[kQueryTextSize + 1];
    int32_t fieldType = 0, arraySize = 0, atomAssigned = 0, rangeFlag = 0;
    TGUID guid{};
    if (!GetCustomSearchInfo(i, kQueryTextSize, dllName, fieldName, fieldType, arraySize, atomAssigned,
                             rangeFlag, guid))
      continue;
    last = new TSearchControl(last, CompletePluginPath(dllName));
    if (!SearchControls) SearchControls = last;
    last->FFieldName = FirstLineOfPChar(fieldName);
    last->FFieldType = fieldType;
    last->FArraySize = arraySize;
    last->FAtomAssigned = atomAssigned;
    last->FRangeFlag = rangeFlag;
    last->FGUID = guid;
  }
}

void FreeSearchControls() {
  while (SearchControls) {
    // The link lives in the control, so it is read before the delete.
    TSearchControl* next = SearchControls->NextMethod();
    delete SearchControls;
    SearchControls = next;
  }
}
