#include "schema/listtypes.h"

#include "platform/rtl/strtable.h"

AnsiString ListTypeName(TListType type) {
  switch (type) {
    case ltSimple:
      return GetResString(4156);
    case ltParent:
      return GetResString(4154);
    case ltEnumerated:
      return GetResString(4155);
    case ltDBReference:
      return GetResString(65097);
    case ltAny:
      return GetResString(4157);
  }
  return AnsiString();
}

AnsiString ListTypeExt(TListType type) {
  switch (type) {
    case ltSimple:
      return GetResString(4152);
    case ltParent:
      return GetResString(4150);
    case ltEnumerated:
      return GetResString(4151);
    case ltDBReference:
      return GetResString(65098);
    case ltAny:
      break;
  }
  return AnsiString();
}
