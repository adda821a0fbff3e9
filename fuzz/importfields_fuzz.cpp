// Files about to be imported: the fields of an SD file and of a delimited text table with its
// header on line 1 and on line 2, as the import dialogs read them before the import.

#include "fuzz/fuzztarget.h"
#include "records/importfields.h"
#include "schema/dbcontent.h"

ZARN_FUZZ_TARGET(importfields) {
  InitFuzzing();
  const std::string name = FuzzScratchFile(data, size, ".txt");
  int32_t count = 0;
  ReadSDFileFields(name, count, false);
  for (int32_t header : {1, 2}) {
    char delimiter = 0;
    ReadTextTableFields(name, count, delimiter, header);
  }
  return 0;
}
