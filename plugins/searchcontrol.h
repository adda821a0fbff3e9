#pragma once
// Search controls: one for each search plug-in, asking it for a query and testing records against
// it. A control loads its library at its first call and keeps it until it is destroyed.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/rtl/dynlib.h"
#include "platform/rtl/hostabi.h"

class TSearchControl {
 public:
  // Appends itself after AParent (when given).
  TSearchControl(TSearchControl* AParent, const AnsiString& ADLLName);
  ~TSearchControl();
  TSearchControl(const TSearchControl&) = delete;
  TSearchControl& operator=(const TSearchControl&) = delete;

  TSearchControl* NextMethod() const { return FNext; }
  const AnsiString& DLLName() const { return FDLLName; }
  const AnsiString& FieldName() const { return FFieldName; }
  int32_t FieldType() const { return FFieldType; }
  int32_t ArraySize() const { return FArraySize; }
  int32_t RangeFlag() const { return FRangeFlag; }
  int32_t AtomAssigned() const { return FAtomAssigned; }
  const TGUID& GUID() const { return FGUID; }
  // The kept library; nullptr until the first call loaded it.
  HMODULE DLLHandle() const { return FDLLHandle.load(); }

  // The plug-in's SetQuery; OpenRequest is false until the plug-in sets it. False when the library
  // does not load, the export is missing or the call raises.
  bool SetQueryDialog(const void* AData, int32_t ADataSize, bool& OpenRequest);
  // The plug-in's SearchData for one record (search threads call it at once); RFactor receives the
  // likeness.
  bool SearchDatabase(const void* AData, const void* AStructure, int32_t ADataSize, float& RFactor);

 private:
  friend void RegisterSearchPlugins();
  // The export of the kept library, loading it first when needed; nullptr when there is none.
  void* Export(const char* Name);

  AnsiString FDLLName;
  TSearchControl* FParent = nullptr;
  TSearchControl* FNext = nullptr;
  int32_t FFieldType = 0, FArraySize = 0, FAtomAssigned = 0, FRangeFlag = 0;
  AnsiString FFieldName;
  // Search threads read it for every record; only the first load takes the lock.
  std::atomic<HMODULE> FDLLHandle = nullptr;
  TGUID FGUID{};
  std::mutex FLoadLock;
};

// The first control; null while there is none. The list owns its controls.
extern TSearchControl* SearchControls;

// Builds the list from the search registry, one control for each record.
void RegisterSearchPlugins();
// Frees the controls (and their libraries) and empties the list.
void FreeSearchControls();
