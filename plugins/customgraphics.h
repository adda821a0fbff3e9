#pragma once
// The picture kinds of graphic plug-ins: one node for each, built once after the plug-in scan, and
// the calls that ask a kind's library for a picture or keep the library loaded while documents
// need it.

#include <cstdint>
#include <memory>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/metafile.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/hostabi.h"

class TCustomGraphics {
 public:
  // Appends itself after AParent (when given).
  explicit TCustomGraphics(TCustomGraphics* AParent);
  TCustomGraphics(const TCustomGraphics&) = delete;
  TCustomGraphics& operator=(const TCustomGraphics&) = delete;

  const TGUID& DataID() const { return FDataID; }
  const AnsiString& DLLName() const { return FDLLName; }
  const AnsiString& FieldName() const { return FFieldName; }
  int32_t FieldType() const { return FFieldType; }
  int32_t ArraySize() const { return FArraySize; }
  int32_t RangeFlag() const { return FRangeFlag; }
  int32_t AtomAssigned() const { return FAtomAssigned; }
  // The kind's icon; nullptr when the plug-in gave none that loads.
  TBitmap* ABitmap() const { return FBitmap.get(); }
  TCustomGraphics* NextGraphics() const { return FNext; }
  bool IsMetafile() const { return FIsMetafile; }
  bool IsPaintWindow() const { return FIsWindow; }
  // The kept library (nullptr: none) and how many times it was taken.
  HMODULE Handle() const { return FHandle; }
  int32_t LoadCount() const { return FLoadCount; }

 private:
  friend void RegisterGraphicPlugins();
  friend void LoadCustomGraphicLibrary(const TGUID& GUID);
  friend void FreeCustomGraphicLibraries();

  TGUID FDataID{};
  AnsiString FDLLName;
  AnsiString FFieldName;
  bool FIsMetafile = false;
  bool FIsWindow = false;
  TCustomGraphics* FParent = nullptr;
  TCustomGraphics* FNext = nullptr;
  std::unique_ptr<TBitmap> FBitmap;
  int32_t FFieldType = 0, FArraySize = 0, FAtomAssigned = 0, FRangeFlag = 0;
  HMODULE FHandle = nullptr;
  int32_t FLoadCount = 0;
};

// Whether a plug-in's range or atom rule admits a field: -1 any field, 0 one with the field's bit
// set, 1 one with it clear.
inline bool GraphicRuleFits(int32_t Rule, bool BitSet) {
  return Rule == -1 || (Rule == 0 && BitSet) || (Rule == 1 && !BitSet);
}

// The first node; null while there is none. The list owns its nodes.
extern TCustomGraphics* CustomGraphicsList;

// Builds the list from the graphic registry, one node for each record.
void RegisterGraphicPlugins();
// The first node of the kind; null when there is none.
TCustomGraphics* FindCustomGraphics(const TGUID& GUID);
// The 1-based position of the kind's node; the undefined integer when there is none.
int32_t CustomGraphicIndex(const TGUID& GUID);
// The kind of the n-th node (1-based); the zero GUID when there is none.
TGUID CustomGraphicID(int32_t N);
// The library of the kind; empty when there is none.
AnsiString CustomGraphicDLLName(const TGUID& GUID);
// A new metafile handle (the caller deletes it) of the kind's picture of the data, drawn by its
// library, loaded for the call; Width, Height (0.01 mm) and Resolution are proposed and may come
// back changed. nullptr when the kind, its library or its picture is missing, or anything raises.
HENHMETAFILE GetCustomMetafile(const TGUID& GUID, int32_t DataLength, const void* Data, const void* Structure,
                               int32_t& Width, int32_t& Height, int32_t& Resolution);
// Keeps the kind's library loaded (in the first node of the kind that keeps none) until
// FreeCustomGraphicLibraries.
void LoadCustomGraphicLibrary(const TGUID& GUID);
void FreeCustomGraphicLibraries();
// Frees the kept libraries and the nodes, and empties the list.
void FreeCustomGraphicsList();
