// A data-type plug-in with a custom control for the data control's tests: a label inside the
// program's window. It keeps what SetCustomData received, which the tests read through
// TestReceived: the number of calls, the last value and the last structure block (tag, length,
// stream) as handed over. It gives the value back and follows the size it is given.
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/rtl/hostabi.h"

#define TP_EXPORT extern "C" ZARN_PLUGIN_EXPORT

namespace {

const TGUID kID{0x5A4E0086u, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

struct TControl {
  QPointer<QLabel> Label;
  int32_t Calls = 0;
  std::string Value;
  std::string Structure;
};

TControl* Of(int64_t WinObject) {
  return reinterpret_cast<TControl*>(WinObject);
}

}  // namespace

TP_EXPORT void GetDataID(TGUID* DataID) {
  *DataID = kID;
}

TP_EXPORT const char* GetDataDescription() {
  return "Window data\r\n";
}

TP_EXPORT int64_t CreateCustomControl(int32_t, int32_t ParentHandle, TPluginRect DataRect) {
  auto* parent = static_cast<QWidget*>(ZarnWidgetFromHandle(ParentHandle));
  if (!parent) return 0;
  auto* control = new TControl{new QLabel(parent), 0, {}, {}};
  control->Label->setGeometry(DataRect.Left, DataRect.Top, DataRect.Right - DataRect.Left,
                              DataRect.Bottom - DataRect.Top);
  control->Label->show();
  return reinterpret_cast<int64_t>(control);
}

TP_EXPORT void DestroyCustomControl(int64_t WinObject) {
  delete Of(WinObject)->Label.data();
  delete Of(WinObject);
}

TP_EXPORT void SetCustomData(int64_t WinObject, int32_t DataSize, const void* PData, const void* PStructure) {
  TControl* control = Of(WinObject);
  ++control->Calls;
  control->Value.assign(static_cast<const char*>(PData), PData ? static_cast<size_t>(DataSize) : 0);
  control->Structure.clear();
  if (PStructure) {
    int32_t length = 0;
    std::memcpy(&length, static_cast<const char*>(PStructure) + 4, 4);
    control->Structure.assign(static_cast<const char*>(PStructure), 8 + static_cast<size_t>(length));
  }
  if (control->Label) control->Label->setText(QString::fromLatin1(control->Value.c_str()));
}

// The value it holds, in a new block; none while it holds nothing.
TP_EXPORT void GetCustomData(int64_t WinObject, HGLOBAL* MemHandle) {
  const std::string& value = Of(WinObject)->Value;
  if (value.empty()) return;
  *MemHandle = GlobalAlloc(GMEM_MOVEABLE, value.size());
  std::memcpy(GlobalLock(*MemHandle), value.data(), value.size());
  GlobalUnlock(*MemHandle);
}

TP_EXPORT void ResizeCustomControl(int64_t WinObject, int32_t Left, int32_t Top, int32_t Width,
                                   int32_t Height) {
  if (QLabel* label = Of(WinObject)->Label) label->setGeometry(Left, Top, Width, Height);
}

TP_EXPORT int32_t TestReceived(int64_t WinObject, const char** Value, const char** Structure,
                               int32_t* StructureLength) {
  TControl* control = Of(WinObject);
  *Value = control->Value.c_str();
  *Structure = control->Structure.data();
  *StructureLength = static_cast<int32_t>(control->Structure.size());
  return control->Calls;
}
