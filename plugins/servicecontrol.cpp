/*
 * Turns the service registry into a linked list of menu controls and runs their commands.
 * Registration leaves out records whose file is missing or whose file name is already listed, and
 * FindServiceControl walks the list to resolve an ID. DisplayService loads the library for one
 * command, hands over the application handle and object before it invokes the service, and unloads
 * the library afterwards.
 */
#include "plugins/servicecontrol.h"

#include "core/textutils.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/variant.h"
#include "plugins/custserv.h"
#include "plugins/probing.h"
#include "plugins/zarnobject.h"

TServiceControl* ServiceControls = nullptr;

namespace {

// IDs are unique in the process: the first control gets 1001, and the count never goes back.
int32_t LastServiceID = 1000;

constexpr int32_t kQueryTextSize = 1000;

}  // namespace

TServiceControl::TServiceControl(TServiceControl* AParent, const AnsiString& ADLLName,
                                 const AnsiString& AMenuItemName, const AnsiString& ADLLData)
    : FDLLName(ADLLName), FMenuItemName(AMenuItemName), FParent(AParent), FID(++LastServiceID) {
  // AParent must be the tail of the list, because its link to the next control is overwritten.
  if (FParent) FParent->FNext = this;
  size_t start = 0;
  while (true) {
    const size_t bar = ADLLData.find('|', start);
    // "Tools | Draw || Print" gives the items Tools, Draw and Print: blanks around a piece are
    // trimmed, and an empty piece takes no item number.
    AnsiString piece = ADLLData.substr(start, bar == AnsiString::npos ? AnsiString::npos : bar - start);
    TrimBlanks(piece);
    if (!piece.empty()) FItemsNames.Add(piece);
    if (bar == AnsiString::npos) break;
    start = bar + 1;
  }
}

bool TServiceControl::DisplayService(int32_t Index, HGLOBAL& hStructure) {
  HMODULE library = nullptr;
  try {
    library = LoadLibrary(FDLLName);
    if (!library) return false;
    // SetApplication and SetZarn are optional; a library without them still gets its InvokeService
    // call.
    if (auto setApplication = FindPluginExport<TSetApplicationProc>(library, "SetApplication"))
      setApplication(ApplicationHandle());
    // Stays false when the library has no InvokeService.
    bool result = false;
    {
      // The application object lives for the command; it goes before the library does.
      Variant zarn;
      if (auto setZarn = FindPluginExport<TSetZarnProc>(library, "SetZarn")) {
        zarn = NewZarnObject();
        setZarn(&zarn);
      }
      if (auto invokeService = FindPluginExport<TInvokeServiceProc>(library, "InvokeService"))
        result = invokeService(Index, &hStructure) != 0;
    }
    FreeLibrary(library);
    return result;
  } catch (...) {
    // Leaving the inner block has already released the application object, so the library goes
    // last on this path too. The handle is null when the load itself raised.
    if (library) FreeLibrary(library);
    return false;
  }
}

void RegisterServicePlugins() {
  TServiceControl* last = ServiceControls;
  while (last && last->NextMethod()) last = last->NextMethod();
  for (int32_t i = 1; i <= CustomServiceCount(); ++i) {
    char dllName[kQueryTextSize + 1], menuItemName[kQueryTextSize + 1], serviceData[kQueryTextSize + 1];
    if (!GetCustomServiceInfo(i, kQueryTextSize, dllName, menuItemName, serviceData)) continue;
    const AnsiString path = CompletePluginPath(dllName);
    if (!FileExists(path)) continue;
    // Only the file names are compared, without regard to case, so a listed Tool.so keeps out
    // tool.so from another folder.
    bool known = false;
    for (TServiceControl* c = ServiceControls; c && !known; c = c->NextMethod())
      known = AnsiSameText(ExtractFileName(c->DLLName()), ExtractFileName(path));
    if (known) continue;
    last = new TServiceControl(last, path, menuItemName, serviceData);
    if (!ServiceControls) ServiceControls = last;
  }
}

TServiceControl* FindServiceControl(int32_t ID) {
  if (ID <= 1000) return nullptr;
  for (TServiceControl* c = ServiceControls; c; c = c->NextMethod())
    if (c->ID() == ID) return c;
  return nullptr;
}

void FreeServiceControls() {
  while (ServiceControls) {
    // An ID kept from a freed control finds nothing later, as no new control gets it again.
    TServiceControl* next = ServiceControls->NextMethod();
    delete ServiceControls;
    ServiceControls = next;
  }
}
