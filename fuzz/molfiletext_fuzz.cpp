// Molfile text held in memory: the full reader and the two readers of text whose lines were lost.

#include "formats/molfiletext.h"
#include "fuzz/fuzztarget.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/stringlist.h"

ZARN_FUZZ_TARGET(molfiletext) {
  InitFuzzing();
  const AnsiString text(reinterpret_cast<const char*>(data), size);
  {
    TSimpleMolecule mol;
    TStringList titles;
    MolfileToStructure(&mol, text, &titles);
  }
  {
    TSimpleMolecule mol;
    AnsiString rest = text;
    setMolfile(mol, rest);
  }
  {
    TSimpleMolecule mol;
    setWWWMolfile(mol, text);
  }
  return 0;
}
