// A dialog plug-in for the data control's custom-dialog button: it offers its dialog for the fields
// named "Supplier" and keeps the parent window's handle it was called with, for the test to read.
#include <cstdint>
#include <cstring>

#include "platform/rtl/hostabi.h"

namespace {
int32_t Parent = -1;
int32_t Calls = 0;
}  // namespace

extern "C" ZARN_PLUGIN_EXPORT ZarnBool GetDialogParameters(char* DatabaseName, char* FieldName,
                                                           char* ButtonCaption, int32_t* FieldType,
                                                           int32_t* ArraySize, ZarnBool* IsRange,
                                                           ZarnBool* IsAtomAssigned) {
  std::strcpy(DatabaseName, "");
  std::strcpy(FieldName, "Supplier");
  std::strcpy(ButtonCaption, "Supplier details");
  *FieldType = 6;
  *ArraySize = 0;
  *IsRange = 0;
  *IsAtomAssigned = 0;
  return 1;
}

extern "C" ZARN_PLUGIN_EXPORT void ZARN_STDCALL DisplayDialog(int32_t ParentWindow) {
  Parent = ParentWindow;
  ++Calls;
}

extern "C" ZARN_PLUGIN_EXPORT int32_t DialogParent() {
  return Parent;
}
extern "C" ZARN_PLUGIN_EXPORT int32_t DialogCalls() {
  return Calls;
}
