#pragma once
// Service controls: one for each service plug-in library, carrying its menu captions and running its
// commands on the current structure. The controls form one list, built once after the plug-in scan.

#include <cstdint>

#include "platform/rtl/hostabi.h"
#include "platform/rtl/stringlist.h"

class TServiceControl {
 public:
  // Appends itself after AParent (when given) and takes the next ID. ADLLData is the service data:
  // the menu entry's caption and the command captions, separated by "|".
  TServiceControl(TServiceControl* AParent, const AnsiString& ADLLName, const AnsiString& AMenuItemName,
                  const AnsiString& ADLLData);
  TServiceControl(const TServiceControl&) = delete;
  TServiceControl& operator=(const TServiceControl&) = delete;

  // Item 0 the menu entry's caption, items 1 to n the captions of commands 1 to n.
  const TStringList& Items() const { return FItemsNames; }
  TServiceControl* NextMethod() const { return FNext; }
  const AnsiString& DLLName() const { return FDLLName; }
  const AnsiString& MenuItemName() const { return FMenuItemName; }
  int32_t ID() const { return FID; }

  // Runs command Index with the caller's structure block (0 for none): a plug-in that frees the
  // block sets hStructure to 0, else the caller frees it. The library is loaded for the call only;
  // false when it does not load or anything raises.
  bool DisplayService(int32_t Index, HGLOBAL& hStructure);

 private:
  AnsiString FDLLName;
  AnsiString FMenuItemName;
  TStringList FItemsNames;
  TServiceControl* FParent = nullptr;
  TServiceControl* FNext = nullptr;
  int32_t FID = 0;
};

// The first control; null while there is none. The list owns its controls.
extern TServiceControl* ServiceControls;

// Builds the list from the service registry: one control for each library that exists, the first
// of several with the same file name.
void RegisterServicePlugins();
// The control with that ID; null for 1000 and below and for an ID no control has.
TServiceControl* FindServiceControl(int32_t ID);
// Frees the controls and empties the list (IDs go on counting).
void FreeServiceControls();
