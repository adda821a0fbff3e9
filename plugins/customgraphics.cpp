/*
 * Turns the graphic registry into a linked list of nodes and looks kinds up in it by identifier or
 * position. RegisterGraphicPlugins must run after the registry is filled, since the lookups see
 * only the list. A picture request loads the library for that one call, while
 * LoadCustomGraphicLibrary keeps a handle in the node until the libraries are freed. A static
 * object's destructor releases everything at the program's end.
 */
#include "plugins/customgraphics.h"

#include "core/textutils.h"
#include "core/undef.h"
#include "plugins/custgraf.h"
#include "plugins/pluginmetafile.h"
#include "plugins/probing.h"
#include "plugins/searchcontrol.h"
#include "plugins/servicecontrol.h"

TCustomGraphics* CustomGraphicsList = nullptr;

namespace {

constexpr int32_t kQueryTextSize = 1000;

}  // namespace

// The parent's link is overwritten without passing its old successor on, so the parent must be the
// last node.
TCustomGraphics::TCustomGraphics(TCustomGraphics* AParent) : FParent(AParent) {
  if (FParent) FParent->FNext = this;
}

void RegisterGraphicPlugins() {
  // Starting from the present tail keeps existing nodes: a further call adds its nodes behind
  // them.
  TCustomGraphics* last = CustomGraphicsList;
  while (last && last->NextGraphics()) last = last->NextGraphics();
  for (int32_t i = 1; i <= CustomGraphicCount(); ++i) {
    char dllName[kQueryTextSize + 1], description[kQueryTextSize + 1], fieldName[kQueryTextSize + 1];
    TGUID id{};
    int32_t fieldType = 0, arraySize = 0, atomAssigned = 0, rangeFlag = 0;
    HGLOBAL bitmap = nullptr;
    bool isMetafile = false, isWindow = false;
    if (!GetCustomGraphicInfo(i, kQueryTextSize, id, dllName, description, fieldName, fieldType, arraySize,
                              atomAssigned, rangeFlag, bitmap, isMetafile, isWindow))
      continue;
    // Takes over the block at once, so it is released at the end of each round, whether or not the
    // icon loads.
    const TOwnedGlobalBlock icon(bitmap);
    last = new TCustomGraphics(last);
    // Only the first node becomes the head. With records A and B, A becomes head and B is linked
    // behind it.
    if (!CustomGraphicsList) CustomGraphicsList = last;
    last->FDataID = id;
    last->FDLLName = CompletePluginPath(dllName);
    last->FFieldType = fieldType;
    last->FArraySize = arraySize;
    last->FAtomAssigned = atomAssigned;
    last->FRangeFlag = rangeFlag;
    last->FIsMetafile = isMetafile;
    last->FIsWindow = isWindow;
    last->FFieldName = FirstLineOfPChar(description);
    if (icon.Get()) {
      // The node receives the bitmap only after a complete load, so a failed one is dropped with
      // this local pointer.
      auto picture = std::make_unique<TBitmap>();
      try {
        picture->LoadFromBytes(icon.Bytes());
        last->FBitmap = std::move(picture);
      } catch (...) {
        // An icon that does not load leaves the kind without one.
      }
    }
  }
}

TCustomGraphics* FindCustomGraphics(const TGUID& GUID) {
  for (TCustomGraphics* g = CustomGraphicsList; g; g = g->NextGraphics())
    if (g->DataID() == GUID) return g;
  return nullptr;
}

int32_t CustomGraphicIndex(const TGUID& GUID) {
  int32_t index = 1;
  for (TCustomGraphics* g = CustomGraphicsList; g; g = g->NextGraphics(), ++index)
    if (g->DataID() == GUID) return index;
  return UndefInteger;
}

TGUID CustomGraphicID(int32_t N) {
  int32_t index = 1;
  for (TCustomGraphics* g = CustomGraphicsList; g; g = g->NextGraphics(), ++index)
    if (index == N) return g->DataID();
  return TGUID{};
}

AnsiString CustomGraphicDLLName(const TGUID& GUID) {
  const TCustomGraphics* g = FindCustomGraphics(GUID);
  return g ? g->DLLName() : AnsiString();
}

HENHMETAFILE GetCustomMetafile(const TGUID& GUID, int32_t DataLength, const void* Data, const void* Structure,
                               int32_t& Width, int32_t& Height, int32_t& Resolution) {
  const TCustomGraphics* g = FindCustomGraphics(GUID);
  if (!g) return nullptr;
  // Declared outside the try block so that the library can still be freed after the picture call
  // raises.
  HMODULE library = nullptr;
  HGLOBAL block = nullptr;
  try {
    library = LoadLibrary(g->DLLName());
    if (!library) return nullptr;
    if (auto getMetafile = FindPluginExport<TGetMetafileProc>(library, "GetMetafile"))
      block = getMetafile(DataLength, Data, Structure, &Width, &Height, &Resolution);
  } catch (...) {
    block = nullptr;
  }
  FreeLibrary(library);
  // The library is already unloaded here. The block is global memory of the process, so it stays
  // valid without it.
  return TakePluginMetafile(block);
}

void LoadCustomGraphicLibrary(const TGUID& GUID) {
  for (TCustomGraphics* g = CustomGraphicsList; g; g = g->NextGraphics()) {
    // Nodes that hold a handle are passed over, so with a single node of the kind a second call
    // changes nothing and the count stays 1.
    if (!(g->FDataID == GUID) || g->FHandle) continue;
    g->FHandle = LoadLibrary(g->FDLLName);
    if (g->FHandle) ++g->FLoadCount;
    return;
  }
}

void FreeCustomGraphicLibraries() {
  for (TCustomGraphics* g = CustomGraphicsList; g; g = g->NextGraphics()) {
    if (!g->FHandle) continue;
    FreeLibrary(g->FHandle);
    // The count goes from 1 to 0 and the handle is cleared, which lets the node load its library
    // again later.
    if (--g->FLoadCount <= 0) {
      g->FLoadCount = 0;
      g->FHandle = nullptr;
    }
  }
}

void FreeCustomGraphicsList() {
  FreeCustomGraphicLibraries();
  while (CustomGraphicsList) {
    // The link is read first, because the node is gone after the delete.
    TCustomGraphics* next = CustomGraphicsList->NextGraphics();
    delete CustomGraphicsList;
    CustomGraphicsList = next;
  }
}

namespace {

// At the program's end the kept libraries go first, then the three lists.
struct TPluginControlsFinalizer {
  ~TPluginControlsFinalizer() {
    // An exception leaving a destructor would terminate the program.
    try {
      FreeCustomGraphicsList();
      FreeServiceControls();
      FreeSearchControls();
    } catch (...) {
      // Nothing can be reported this late.
    }
  }
} PluginControlsFinalizer;

}  // namespace
