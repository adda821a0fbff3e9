// The stored field block of one storage table, the same in files and on streams.
#include "schema/blockio.h"
#include "schema/dbcontent.h"

namespace {

using namespace schemaio;

// The largest count that the count word holds beside its version bit.
constexpr int32_t kMaxBlockFields = SchemaVersionBit - 1;

// The fields are selected before a byte is written, because the count word comes first in the
// block. A tableIndex of -1 takes the whole list; otherwise the block gets the fields of that
// table plus those whose own FTableIndex is -1, which therefore appear in the block of each table.
template <class TSink, class TSave>
int32_t SaveBlock(const TFullDBContent& content, TSink sink, int32_t tableIndex, int32_t dataVersion,
                  TSave saveRecord) {
  std::vector<const TSingleBase*> fields;
  for (int32_t i = 0; i < content.Count(); ++i) {
    const TSingleBase* field = content.GetItem(i);
    if (field && (tableIndex == -1 || field->FTableIndex == tableIndex || field->FTableIndex == -1))
      fields.push_back(field);
  }
  // More fields would run into the version bit and be read back as another list.
  if (fields.size() > kMaxBlockFields) return -1;
  auto word = static_cast<uint16_t>(fields.size());
  if (dataVersion > 10) word |= SchemaVersionBit;
  TWriter<TSink> w(sink);
  if (!w.Number(word) || (dataVersion > 10 && !w.Reserved())) return -1;
  // The writer here counts only the block head. Each record counts its own bytes and returns them,
  // so they are added by hand.
  int32_t total = w.Total();
  for (const TSingleBase* field : fields) {
    const int32_t written = saveRecord(*field);
    if (written < 0) return -1;
    total += written;
  }
  return total;
}

template <class TSource, class TLoad>
int32_t LoadBlock(TFullDBContent& content, TSource source, TLoad loadRecord) {
  // The old list goes before the first read, so after a failure the content holds the records read
  // up to then, not its former fields.
  content.Clear();
  TReader<TSource> r(source);
  uint16_t word = 0;
  if (!r.Number(word)) return -1;
  // The marker in the data, not the version passed in, decides whether reserved bytes follow. It
  // is handed on to each record for the same decision.
  const bool flagFound = (word & SchemaVersionBit) != 0;
  if (flagFound && !r.Reserved()) return -1;
  const auto count = static_cast<int16_t>(word & ~SchemaVersionBit);
  int32_t total = r.Total();
  bool failed = false;
  // One object can serve for all records because loading a record starts with ZeroData.
  TSingleBase scratch;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t read = loadRecord(scratch, flagFound);
    // Leaving the loop instead of returning lets the plug-ins still be bound for the fields
    // already added.
    if (read < 0) {
      failed = true;
      break;
    }
    total += read;
    content.Add(&scratch);
  }
  if (count > 0) content.BindDialogPlugins();
  return failed ? -1 : total;
}

}  // namespace

int32_t TFullDBContent::SaveToFile(File& F, int32_t TableIndex, int32_t DataVersion) const {
  return SaveBlock(*this, TFileSink{F}, TableIndex, DataVersion,
                   [&](const TSingleBase& field) { return field.SaveToFile(F, DataVersion); });
}

int32_t TFullDBContent::SaveToStream(TStream& Stream, int32_t TableIndex, int32_t dataVersion) const {
  return SaveBlock(*this, TStreamSink{Stream}, TableIndex, dataVersion,
                   [&](const TSingleBase& field) { return field.SaveToStream(Stream, dataVersion); });
}

int32_t TFullDBContent::LoadFromFile(int F, int32_t DataVersion) {
  return LoadBlock(*this, THandleSource{F}, [&](TSingleBase& field, bool flagFound) {
    return field.LoadFromFile(F, DataVersion, flagFound);
  });
}

int32_t TFullDBContent::LoadFromStream(TStream& Stream, int32_t DataVersion) {
  return LoadBlock(*this, TStreamSource{Stream}, [&](TSingleBase& field, bool flagFound) {
    return field.LoadFromStream(Stream, DataVersion, flagFound);
  });
}
