// The exports of the glossary library "Glossary.so": a service plug-in (its menu and commands), a
// help plug-in (its help title and file) and the structure editor's name browser. The library takes
// the runtime, the controls and the application object from the program that loaded it; its data
// files lie beside the library file.
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "core/ui/aboutdlg.h"
#include "glossary/ui/glosform.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/dispatch.h"
#include "platform/rtl/files.h"
#include "platform/rtl/glossaryabi.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/variant.h"
#include "plugins/appobject.h"

namespace {

constexpr const char* MenuName = "&Process structures";
constexpr const char* ServiceData = "&Trivial names|&Trivial names...|-|&About...";
constexpr size_t ServiceBlockSize = 1000;

// The library's own version texts.
constexpr const char* InternalName = "Glossary";
constexpr const char* FileVersion = ZARN_GLOSSARY_VERSION;
constexpr const char* LegalCopyright = "Copyright (C) the Zarn developers";
constexpr const char* Comments = "Trivial names of chemical compounds with their structures";

// The one window of the service command while its message loop runs.
TFormDisplayGlossary* ServiceWindow = nullptr;

// The folder of this library's file, where its data lie.
AnsiString DataFolder() {
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&DataFolder), &info) || !info.dli_fname) return ProgramFolder();
  return ExtractFilePath(ExpandFileName(info.dli_fname));
}

void FreeBlock(HGLOBAL* Data) {
  if (!Data) return;
  if (*Data) GlobalFree(*Data);
  *Data = nullptr;
}

// Command 0: the service's menu in the caller's block when it holds the text, else in a new one.
bool DescribeService(HGLOBAL* Data) {
  if (!Data) return false;
  const size_t needed = std::strlen(ServiceData) + 1;
  if (*Data && GlobalSize(*Data) < needed) FreeBlock(Data);
  if (!*Data) *Data = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, ServiceBlockSize);
  if (!*Data) return false;
  std::memcpy(GlobalLock(*Data), ServiceData, needed);
  GlobalUnlock(*Data);
  return true;
}

// Command 1: shows the window without a modal caller and returns when it is closed or gone.
void ShowService() {
  if (ServiceWindow) {
    ServiceWindow->Show();
  } else {
    ServiceWindow = new TFormDisplayGlossary(Application, DataFolder());
    ServiceWindow->OnDestroy = [](TObject* Sender) {
      if (Sender == ServiceWindow) ServiceWindow = nullptr;
    };
    ServiceWindow->PrepareForModelless();
    try {
      Variant app;
      GetAppObject(app);
      std::vector<Variant> cursor{Variant(int32_t{0})};
      if (auto object = VarDispatch(app)) DispatchByName(*object, "Cursor", DISPATCH_PROPERTYPUT, cursor);
    } catch (const std::exception&) {
      // Without the program's object the library's own cursor is reset below.
    }
    Screen->SetCursor(crDefault);
    ServiceWindow->Show();
  }
  TFormDisplayGlossary* window = ServiceWindow;
  while (ServiceWindow == window && !window->done) {
    try {
      Application->HandleMessage();
    } catch (const std::exception& e) {
      Application->HandleException(window, e);
    }
  }
  // The innermost waiting loop frees the window; the others find it gone.
  if (ServiceWindow == window) {
    ServiceWindow = nullptr;
    delete window;
  }
}

void ShowAbout() {
  try {
    TAboutBoxDlg box(nullptr);
    box.SetProductName(AnsiToWide(InternalName));
    box.SetVersion(AnsiToWide(FileVersion));
    box.SetCopyright(AnsiToWide(LegalCopyright));
    box.SetComments(AnsiToWide(Comments));
    box.Execute();
  } catch (const std::exception&) {
    // An about box that cannot show has nothing to report.
  }
}

}  // namespace

extern "C" {

ZARN_PLUGIN_EXPORT int32_t GetMenuItemName(char* Buffer, int32_t MaxLen) {
  if (!Buffer || MaxLen <= 0) return 0;
  const auto count =
      static_cast<int32_t>(std::min<size_t>(std::strlen(MenuName), static_cast<size_t>(MaxLen)));
  std::memcpy(Buffer, MenuName, static_cast<size_t>(count));
  return count;
}

ZARN_PLUGIN_EXPORT ZarnBool InvokeService(int32_t Command, HGLOBAL* Data) {
  bool result = false;
  switch (Command) {
    case 0:
      result = DescribeService(Data);
      break;
    case 1:
      FreeBlock(Data);
      ShowService();
      break;
    case 2:
      FreeBlock(Data);
      break;
    case 3:
      ShowAbout();
      FreeBlock(Data);
      break;
    default:
      break;
  }
  if (Application) Application->ProcessMessages();
  return result ? 1 : 0;
}

ZARN_PLUGIN_EXPORT void DisplayFromAX(int32_t AppHandle, TMethod Callback) {
  // The library's application is the program's: its window already owns every form.
  (void)AppHandle;
  TFormDisplayGlossary* window = nullptr;
  try {
    window = new TFormDisplayGlossary(Application, DataFolder());
    if (Callback.Code)
      window->OnSelectionNotify = [Callback](TObject* Sender, int32_t SelAtom, int32_t SelBond,
                                             const Variant& Mol) {
        reinterpret_cast<TChemGlosOnSelectionProc>(Callback.Code)(Callback.Data, Sender, SelAtom, SelBond,
                                                                  &Mol);
      };
    window->CloseAfterSelection = true;
    window->ShowModal();
  } catch (...) {
    // The caller gets nothing back from a failed browse.
  }
  delete window;
}

ZARN_PLUGIN_EXPORT void GetHelpDescription(char* Title, char* FileName) {
  if (Title) std::strcpy(Title, "Trivial names");
  if (FileName) std::strcpy(FileName, "GLOSSARY.hlp");
}

}  // extern "C"
