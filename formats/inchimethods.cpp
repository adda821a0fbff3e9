// The molecule's own InChI and structure-key methods; they live with the InChI binding, which
// the molecule model does not link.

#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "platform/rtl/strtable.h"

namespace {
constexpr int sLibraryNotFound = 3602;
}

AnsiString TSimpleMolecule::calculateInChIKey() {
  if (!LoadInChILibrary()) throw EInOutError(GetResString(sLibraryNotFound));
  const AnsiString key = GetStructureKey(*this, InChIAtomLimit, false);
  SetinChIKey(key);
  return key;
}

AnsiString TSimpleMolecule::calculateInChI() {
  if (!LoadInChILibrary()) throw EInOutError(GetResString(sLibraryNotFound));
  return GetStructureInChI(*this, InChIAtomLimit, false);
}
