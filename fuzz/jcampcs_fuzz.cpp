// JCAMP-CS structure blocks.

#include "formats/jcampcs.h"
#include "fuzz/fuzztarget.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/stringlist.h"

// Parses the whole input as one text into a fresh molecule and list; neither result is examined.
ZARN_FUZZ_TARGET(jcampcs) {
  InitFuzzing();
  TSimpleMolecule mol;
  TStringList list;
  JCAMPCSToStructure(&mol, AnsiString(reinterpret_cast<const char*>(data), size), &list);
  return 0;
}
