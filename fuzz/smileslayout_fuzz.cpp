// SMILES read with 2D coordinates: the parser, then the whole layout.

#include "formats/smiles/smilesparser.h"
#include "fuzz/fuzztarget.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/exception.h"

ZARN_FUZZ_TARGET(smileslayout) {
  InitFuzzing();
  try {
    TSimpleMolecule mol;
    SmilesToMolecule(AnsiString(reinterpret_cast<const char*>(data), size), mol, true);
  } catch (const Exception&) {
    // A text that breaks the grammar raises by design.
  }
  return 0;
}
