// Records of a data file read through a file handle: the length word, then the values of a field
// list of the three fixed fields, a text line (table 0) and an integer (table 1). Several records
// one after another are read until the first that fails.

#include "fuzz/fuzztarget.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

ZARN_FUZZ_TARGET(recordfile) {
  InitFuzzing();
  static const auto list = [] {
    auto l = std::make_unique<TFullDBContent>();
    TSingleBase text, integer;
    text.FieldName = "Name";
    text.FieldType = ftv::ANSIString;
    text.ThisID = 10;
    integer.FieldName = "Count";
    integer.FieldType = ftv::Integer;
    integer.ThisID = 11;
    integer.FTableIndex = 1;
    l->Add(&text);
    l->Add(&integer);
    return l;
  }();
  const std::string name = FuzzScratchFile(data, size, ".dat");
  const int h = FileOpen(name, fmOpenRead);
  if (h < 0) return 0;
  TFullEntryContent content(list.get(), nullptr, 0, 0);
  for (int k = 0; k < 8 && content.LoadFromShareFile(h, true, true, nullptr, 0) > 0; ++k) {
  }
  FileClose(h);
  return 0;
}
