// A dialog plug-in for the tests of the field list's binding: it offers its dialog for the fields
// named "Name", with the button text TDLG_CAPTION.
#include <cstring>

#include "platform/rtl/hostabi.h"

extern "C" ZARN_PLUGIN_EXPORT ZarnBool GetDialogParameters(char* DatabaseName, char* FieldName,
                                                           char* ButtonCaption, int32_t* FieldType,
                                                           int32_t* ArraySize, ZarnBool* IsRange,
                                                           ZarnBool* IsAtomAssigned) {
  std::strcpy(DatabaseName, "Other.zov");
  std::strcpy(FieldName, "Name");
  std::strcpy(ButtonCaption, TDLG_CAPTION);
  *FieldType = 6;
  *ArraySize = 0;
  *IsRange = 0;
  *IsAtomAssigned = 0;
  return 1;
}
