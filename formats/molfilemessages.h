#pragma once
// The failure texts of the molfile readers, from the string table.

#include "platform/rtl/strtable.h"
#include "platform/rtl/types.h"

enum TMolfileMessage {
  mmUnexpectedEnd = 3501,
  mmIllegalAtomCount,
  mmIllegalBondCount,
  mmIllegalChiral,
  mmIllegalX,
  mmIllegalY,
  mmIllegalIsotope,
  mmIllegalCharge,
  mmIllegalValency,
  mmIllegalAtomSymbol,
  mmIllegalBondAtom,
  mmIllegalBondType,
  mmIllegalBondStereo,
  mmIllegalTextCount,
};

inline AnsiString MolfileMessage(TMolfileMessage id) {
  return GetResString(id);
}
