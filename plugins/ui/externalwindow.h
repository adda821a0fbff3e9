#pragma once
// Hosts the custom control of a data-type plug-in: loads the library, binds the control's exports,
// has the plug-in make its control inside a parent window, and hands it data, the database's file
// name, edit permission, modification state and size. The library stays loaded while the host has
// it; the plug-in draws its control itself.

#include <cstdint>

#include "platform/graphics/geometry.h"
#include "platform/gui/component.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/messages.h"
#include "platform/rtl/stringlist.h"

class TExternalWindow : public TComponent {
 public:
  explicit TExternalWindow(TComponent* AOwner);
  ~TExternalWindow() override;

  const AnsiString& DLLName() const { return FDLLName; }
  // Releases the current library and control, then loads the new library and binds the exports by
  // the current names; empty: no library.
  void SetDLLName(const AnsiString& Value);
  const AnsiString& CreateWindowName() const { return FCreateWindowName; }
  void SetCreateWindowName(const AnsiString& Value) { FCreateWindowName = Value; }
  const AnsiString& DestroyWindowName() const { return FDestroyWindowName; }
  void SetDestroyWindowName(const AnsiString& Value) { FDestroyWindowName = Value; }
  const AnsiString& GetDataName() const { return FGetDataName; }
  void SetGetDataName(const AnsiString& Value) { FGetDataName = Value; }
  const AnsiString& SetDataName() const { return FSetDataName; }
  void SetSetDataName(const AnsiString& Value) { FSetDataName = Value; }
  const AnsiString& SetCanModifyName() const { return FSetCanModifyName; }
  void SetSetCanModifyName(const AnsiString& Value) { FSetCanModifyName = Value; }
  const AnsiString& GetIsModifiedName() const { return FGetIsModifiedName; }
  void SetGetIsModifiedName(const AnsiString& Value) { FGetIsModifiedName = Value; }
  TNotifyEvent OnModify;

  HMODULE Library() const { return FHLibrary; }
  // The plug-in's control object; 0 when there is none.
  int64_t WinReference() const { return FWinReference; }
  bool CanDisplayData() const { return FCanDisplayData; }

  // Has the plug-in make its control in the window ParentHandle over DataRect; without a control the
  // exports are forgotten (the library stays).
  void CreateWindow(HWND ParentHandle, const TRect& DataRect);
  // The full path of the open database's definition file.
  void SetFileName(const AnsiString& DBName);
  // The field's data and the record's structure stream; both stay the caller's.
  void SetData(int32_t DataSize, const void* PData, const void* PStructure);
  // The control's data in a new block of DSize bytes that the caller frees with std::free; nullptr
  // and 0 when there is none.
  void GetData(int32_t& DSize, void*& DP);
  void SetCanModify(bool Value);
  void SetModified(bool Value);
  bool IsModified();
  void ResizeControl(int32_t Left, int32_t Top, int32_t Width, int32_t Height);

 private:
  void ReleaseLibrary();
  void BindExports();
  void ForgetExports();

  AnsiString FDLLName;
  HMODULE FHLibrary = nullptr;
  int64_t FWinReference = 0;
  TCreateCustomWindowProc FCreateCustomWindow = nullptr;
  TDestroyCustomWindowProc FDestroyCustomWindow = nullptr;
  TGetCustomDataProc FGetCustomData = nullptr;
  TSetCustomDataProc FSetCustomData = nullptr;
  TSetCustomCanModifyProc FSetCustomCanModify = nullptr;
  TSetCustomCanModifyProc FSetCustomIsModify = nullptr;
  TGetCustomIsModifiedProc FGetCustomIsModified = nullptr;
  TSetDirectoryProc FSetDirectory = nullptr;
  TResizeControl FResizeCustomWindow = nullptr;
  AnsiString FCreateWindowName = "CreateCustomControl";
  AnsiString FDestroyWindowName = "DestroyCustomControl";
  AnsiString FGetDataName = "GetCustomData";
  AnsiString FSetDataName = "SetCustomData";
  AnsiString FSetCanModifyName = "SetCanModify";
  AnsiString FGetIsModifiedName = "GetIsModified";
  AnsiString FSetIsModifiedName = "SetIsModified";
  AnsiString FResizeName = "ResizeCustomControl";
  bool FCanDisplayData = true;
};
