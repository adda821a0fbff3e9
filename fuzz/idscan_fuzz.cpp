// Free text pasted from the clipboard: the scan for molfiles, InChIKeys, InChI strings, SMILES
// words, CAS numbers and catalogue numbers.

#include "fuzz/fuzztarget.h"
#include "platform/rtl/stringlist.h"
#include "recordsets/idscan.h"

ZARN_FUZZ_TARGET(idscan) {
  InitFuzzing();
  TStringList catalogueIDs, inchiKeys, found;
  ScanTextForIdentifiers(AnsiString(reinterpret_cast<const char*>(data), size), catalogueIDs, inchiKeys,
                         found);
  return 0;
}
