// The index file of a table ("<name>.idx") as the open reads it: a file that loads must give lookups
// and an index pass that stay inside the stores; anything else is refused.

#include <memory>
#include <vector>

#include "engine/indexmanager.h"
#include "engine/indexquery.h"
#include "fuzz/fuzztarget.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// The fixed fields, then an indexed text, integer and sub-table text field.
std::unique_ptr<TFullDBContent> Fields() {
  auto content = std::make_unique<TFullDBContent>();
  const struct {
    const char* Name;
    int32_t Type, Table;
  } fields[] = {{"Name", ifText, 0}, {"Count", ifInteger, 0}, {"Note", ifText, 1}};
  for (const auto& f : fields) {
    TSingleBase field;
    field.FieldName = f.Name;
    field.FieldType = f.Type;
    field.TypeFlag = tfIndex;
    field.FTableIndex = f.Table;
    content->Add(&field);
  }
  return content;
}

}  // namespace

ZARN_FUZZ_TARGET(indexfile) {
  InitFuzzing();
  const std::string name = FuzzScratchFile(data, size, ".idx");
  static const std::unique_ptr<TFullDBContent> content = Fields();
  // The record count the database expects: the first section's own, so that inputs reach the values.
  int32_t entries = 3;
  if (size >= 32)
    entries = static_cast<int32_t>(data[28] | data[29] << 8 | data[30] << 16 | uint32_t{data[31]} << 24);
  TIndexManager index;
  if (!index.LoadIndexFile(name, entries, 0, true, content.get())) return 0;
  index.FastAccessToFields();
  TInt32List found;
  index.idSearch("CC", found);
  index.StructurePresent(AnsiString(27, 'A'));
  TInt32List dubli;
  index.getStrDubliList(nullptr, dubli, nullptr);
  for (int32_t field : {0, 3, 4}) {
    if (!index.GetIsIndexField(field)) continue;
    TIndexQuery q{.Kind = field == 0 ? TIndexQueryKind::ExactStructure
                                     : (field == 4 ? TIndexQueryKind::Number : TIndexQueryKind::String),
                  .InChIKey = AnsiString(27, 'A'),
                  .MaxValueInteger = 100,
                  .Strings = {"CC"}};
    std::vector<bool> bits;
    index.Search(q, bits, 1, field, 0, 0);
  }
  return 0;
}
