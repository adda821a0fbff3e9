// SD files: every record of the input through SDFLoad, as the SD import reads them.

#include "formats/sdfread.h"
#include "fuzz/fuzztarget.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/pascalfile.h"

ZARN_FUZZ_TARGET(sdfload) {
  InitFuzzing();
  TextFile f;
  AssignFile(f, FuzzScratchFile(data, size, ".sdf"));
  Reset(f);
  for (int record = 0; record < 64 && !Eof(f); ++record) {
    TSimpleMolecule mol;
    AnsiString name, comment, line;
    SDFLoad(mol, f, name, comment, nullptr, record % 2 == 1, nullptr, record % 3 == 2);
    while (!Eof(f)) {
      Readln(f, line);
      if (line.rfind("$$$$", 0) == 0) break;
    }
  }
  CloseFile(f);
  return 0;
}
