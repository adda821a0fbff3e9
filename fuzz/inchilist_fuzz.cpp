// InChI and InChIKey list files, through the InChI library's conversion into structures.

#include "formats/inchiintf.h"
#include "formats/inchilist.h"
#include "fuzz/fuzztarget.h"
#include "platform/rtl/exception.h"

ZARN_FUZZ_TARGET(inchilist) {
  InitFuzzing();
  if (!LoadInChILibrary()) return 0;
  AnsiString messages;
  int structures = 0;
  try {
    ImportInChIList(nullptr, FuzzScratchFile(data, size, ".inchi"), messages, nullptr,
                    [&](TSimpleMolecule*) { ++structures; });
  } catch (const Exception&) {
    // A file that cannot be read raises by design.
  }
  return 0;
}
