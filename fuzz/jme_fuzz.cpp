// JME strings, then what the program derives from a structure read (connections, formula, rings).

#include "formats/jme.h"
#include "fuzz/fuzztarget.h"
#include "molecule/simplemolecule.h"

ZARN_FUZZ_TARGET(jme) {
  InitFuzzing();
  TSimpleMolecule mol;
  SetJMEString(mol, AnsiString(reinterpret_cast<const char*>(data), size));
  mol.DefineConn();
  mol.DetermineFormula();
  mol.AllAboutCycles();
  return 0;
}
