// The host interface's lookup from a window handle, as plug-ins receive it, to the window's widget.
#include "platform/gui/control.h"
#include "platform/rtl/hostabi.h"

extern "C" __attribute__((visibility("default"))) void* ZarnWidgetFromHandle(int32_t Handle) {
  if (Handle <= 0) return nullptr;
  TWinControl* control = TWinControl::FindControl(static_cast<HWND>(Handle));
  return control ? static_cast<void*>(control->Widget()) : nullptr;
}
