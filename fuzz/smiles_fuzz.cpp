// SMILES without layout, and the structure key of the text.

#include "formats/inchikey.h"
#include "formats/smiles/smilesparser.h"
#include "fuzz/fuzztarget.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/exception.h"

ZARN_FUZZ_TARGET(smiles) {
  InitFuzzing();
  const AnsiString text(reinterpret_cast<const char*>(data), size);
  IsSmilesString(text);
  try {
    TSimpleMolecule mol;
    SmilesToMolecule(text, mol, false);
  } catch (const Exception&) {
    // A text that breaks the grammar raises by design.
  }
  AnsiString key;
  SmilesToInChIKey(text, InChIAtomLimit, key);
  return 0;
}
