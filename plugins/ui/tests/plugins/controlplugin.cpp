// A data-type plug-in with a custom control for the host tests: a line edit inside the program's
// window that shows the data as text. Data "raise" makes SetCustomData raise; text "none" makes
// GetCustomData hand back no block and "empty" a block of size 0. GetCustomDataAlt is the data
// export under another name. TestFileName shows the file name the program handed over.
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/rtl/hostabi.h"

#define TP_EXPORT extern "C" ZARN_PLUGIN_EXPORT

namespace {

// The edit goes with its parent window when that goes first.
struct TControl {
  QPointer<QLineEdit> Edit;
  std::string FileName;
};

TControl* Of(int64_t WinObject) {
  return reinterpret_cast<TControl*>(WinObject);
}

HGLOBAL BlockWith(const std::string& s) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, s.size());
  if (!s.empty()) std::memcpy(GlobalLock(block), s.data(), s.size());
  GlobalUnlock(block);
  return block;
}

}  // namespace

TP_EXPORT int64_t CreateCustomControl(int32_t, int32_t ParentHandle, TPluginRect DataRect) {
  auto* parent = static_cast<QWidget*>(ZarnWidgetFromHandle(ParentHandle));
  if (!parent) return 0;
  auto* control = new TControl{new QLineEdit(parent), {}};
  control->Edit->setObjectName("PluginEdit");
  control->Edit->setGeometry(DataRect.Left, DataRect.Top, DataRect.Right - DataRect.Left,
                             DataRect.Bottom - DataRect.Top);
  control->Edit->show();
  return reinterpret_cast<int64_t>(control);
}

TP_EXPORT void DestroyCustomControl(int64_t WinObject) {
  delete Of(WinObject)->Edit.data();
  delete Of(WinObject);
}

TP_EXPORT void SetCustomData(int64_t WinObject, int32_t DataSize, const void* PData, const void*) {
  const std::string data(static_cast<const char*>(PData), static_cast<size_t>(DataSize));
  if (data == "raise") throw std::runtime_error("bad data");
  Of(WinObject)->Edit->setText(QString::fromLatin1(data.c_str()));
  Of(WinObject)->Edit->setModified(false);
}

TP_EXPORT void GetCustomData(int64_t WinObject, HGLOBAL* MemHandle) {
  const std::string text = Of(WinObject)->Edit->text().toStdString();
  if (text == "none") return;
  *MemHandle = BlockWith(text == "empty" ? std::string() : text);
}

TP_EXPORT void GetCustomDataAlt(int64_t WinObject, HGLOBAL* MemHandle) {
  *MemHandle = BlockWith("alt:" + Of(WinObject)->Edit->text().toStdString());
}

TP_EXPORT void SetFileName(int64_t WinObject, const char* Directory) {
  Of(WinObject)->FileName = Directory;
}

TP_EXPORT void SetCanModify(int64_t WinObject, ZarnBool Value) {
  Of(WinObject)->Edit->setReadOnly(!Value);
}

TP_EXPORT ZarnBool GetIsModified(int64_t WinObject) {
  return Of(WinObject)->Edit->isModified();
}

TP_EXPORT void SetIsModified(int64_t WinObject, ZarnBool Value) {
  Of(WinObject)->Edit->setModified(Value != 0);
}

TP_EXPORT void ResizeCustomControl(int64_t WinObject, int32_t Left, int32_t Top, int32_t Width,
                                   int32_t Height) {
  Of(WinObject)->Edit->setGeometry(Left, Top, Width, Height);
}

TP_EXPORT const char* TestFileName(int64_t WinObject) {
  return Of(WinObject)->FileName.c_str();
}
