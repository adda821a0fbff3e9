#include "plugins/ui/externalwindow.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/rtl/guihooks.h"
#include "plugins/probing.h"

TExternalWindow::TExternalWindow(TComponent* AOwner) : TComponent(AOwner) {}

TExternalWindow::~TExternalWindow() {
  ReleaseLibrary();
}

void TExternalWindow::SetDLLName(const AnsiString& Value) {
  ReleaseLibrary();
  if (!Value.empty() && !Designing()) {
    FHLibrary = LoadLibrary(Value);
    if (FHLibrary) BindExports();
  }
  FDLLName = Value;
}

void TExternalWindow::BindExports() {
  FCreateCustomWindow = FindPluginExport<TCreateCustomWindowProc>(FHLibrary, FCreateWindowName.c_str());
  FDestroyCustomWindow = FindPluginExport<TDestroyCustomWindowProc>(FHLibrary, FDestroyWindowName.c_str());
  FGetCustomData = FindPluginExport<TGetCustomDataProc>(FHLibrary, FGetDataName.c_str());
  FSetCustomData = FindPluginExport<TSetCustomDataProc>(FHLibrary, FSetDataName.c_str());
  FSetCustomCanModify = FindPluginExport<TSetCustomCanModifyProc>(FHLibrary, FSetCanModifyName.c_str());
  FSetCustomIsModify = FindPluginExport<TSetCustomCanModifyProc>(FHLibrary, FSetIsModifiedName.c_str());
  FGetCustomIsModified = FindPluginExport<TGetCustomIsModifiedProc>(FHLibrary, FGetIsModifiedName.c_str());
  FSetDirectory = FindPluginExport<TSetDirectoryProc>(FHLibrary, "SetFileName");
  FResizeCustomWindow = FindPluginExport<TResizeControl>(FHLibrary, FResizeName.c_str());
}

void TExternalWindow::ForgetExports() {
  FCreateCustomWindow = nullptr;
  FDestroyCustomWindow = nullptr;
  FGetCustomData = nullptr;
  FSetCustomData = nullptr;
  FSetCustomCanModify = nullptr;
  FSetCustomIsModify = nullptr;
  FGetCustomIsModified = nullptr;
  FSetDirectory = nullptr;
  FResizeCustomWindow = nullptr;
}

void TExternalWindow::ReleaseLibrary() {
  if (!FHLibrary) return;
  if (FWinReference && FDestroyCustomWindow) {
    try {
      FDestroyCustomWindow(FWinReference);
    } catch (...) {
    }
  }
  ForgetExports();
  FreeLibrary(FHLibrary);
  FHLibrary = nullptr;
  FWinReference = 0;
}

void TExternalWindow::CreateWindow(HWND ParentHandle, const TRect& DataRect) {
  if (FCreateCustomWindow) {
    const TPluginRect rect{DataRect.Left, DataRect.Top, DataRect.Right, DataRect.Bottom};
    try {
      FWinReference = FCreateCustomWindow(ApplicationHandle(), static_cast<int32_t>(ParentHandle), rect);
    } catch (...) {
      FWinReference = 0;
    }
  }
  if (!FWinReference) ForgetExports();
}

void TExternalWindow::SetFileName(const AnsiString& DBName) {
  if (!FSetDirectory) return;
  try {
    FSetDirectory(FWinReference, DBName.c_str());
  } catch (...) {
    FCanDisplayData = false;
  }
}

void TExternalWindow::SetData(int32_t DataSize, const void* PData, const void* PStructure) {
  FCanDisplayData = true;
  if (!FSetCustomData) return;
  try {
    FSetCustomData(FWinReference, DataSize, PData, PStructure);
  } catch (...) {
    FCanDisplayData = false;
  }
}

void TExternalWindow::GetData(int32_t& DSize, void*& DP) {
  DSize = 0;
  DP = nullptr;
  if (!FCanDisplayData || !FGetCustomData) return;
  HGLOBAL block = nullptr;
  try {
    FGetCustomData(FWinReference, &block);
  } catch (...) {
    // A block handed over before the failure is still freed below.
  }
  const TOwnedGlobalBlock owned(block);
  const size_t size = GlobalSize(block);
  if (size == 0 || size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return;
  void* copy = std::malloc(size);
  if (!copy) return;
  std::memcpy(copy, GlobalLock(block), size);
  GlobalUnlock(block);
  DP = copy;
  DSize = static_cast<int32_t>(size);
}

void TExternalWindow::SetCanModify(bool Value) {
  if (!FSetCustomCanModify) return;
  try {
    FSetCustomCanModify(FWinReference, Value);
  } catch (...) {
  }
}

void TExternalWindow::SetModified(bool Value) {
  if (!FSetCustomIsModify) return;
  try {
    FSetCustomIsModify(FWinReference, Value);
  } catch (...) {
  }
}

bool TExternalWindow::IsModified() {
  if (!FGetCustomIsModified) return false;
  try {
    return FGetCustomIsModified(FWinReference) != 0;
  } catch (...) {
    return false;
  }
}

void TExternalWindow::ResizeControl(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  if (!FResizeCustomWindow || !FWinReference) return;
  try {
    FResizeCustomWindow(FWinReference, Left, Top, Width, Height);
  } catch (...) {
  }
}
