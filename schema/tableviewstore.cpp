// The stored form of table views in the definition file, the same in files and on streams.

#include "schema/blockio.h"
#include "schema/dbcontent.h"
#include "schema/storedlist.h"
#include "schema/tableview.h"

namespace {

using namespace schemaio;

// Each column is stored as four 4-byte numbers (FieldID, RealStyle, ColWidth, ColColor), 4 * 4 =
// 16. A field added to Load and Save must raise this too, or the room check in Load passes too
// early.
constexpr int64_t kColumnBytes = 16;
constexpr int64_t kReservedBytes = 16;

}  // namespace

// One body serves file handles and streams, so the two forms cannot drift apart. A failure after
// the name is read leaves the view partly changed; columns not yet reached keep the defaults.
template <class TSource>
int32_t TTableDescription::Load(TSource source, int32_t version, bool flagFound) {
  TReader<TSource> r(source);
  uint16_t rows = 0, columns = 0;
  if (!r.Str8(FTableName) || !r.Number(rows) || !r.Number(columns)) return -1;
  FNRows = rows;
  // Both conditions count: a view of version 12 in a list without the version bit is read as bare
  // columns. With reserved bytes, three columns need 3 * (16 + 16) = 96 bytes.
  const bool reserved = version > 10 && flagFound;
  // The columns must fit in what remains before any is made.
  if (!r.Holds(columns * (kColumnBytes + (reserved ? kReservedBytes : 0)))) return -1;
  if (reserved && !r.Reserved()) return -1;
  FTableData.assign(columns, TSingleTable{});
  for (TSingleTable& column : FTableData) {
    // The stored order puts RealStyle before ColWidth, unlike TSingleTable. Save writes the same
    // order, and the two must change together.
    if (!r.Number(column.FieldID) || !r.Number(column.RealStyle) || !r.Number(column.ColWidth) ||
        !r.Number(column.ColColor))
      return -1;
    if (reserved && !r.Reserved()) return -1;
  }
  return r.Total();
}

template <class TSink>
int32_t TTableDescription::Save(TSink sink, int32_t version) {
  // This alters the view itself, which is why saving is not const, and it ensures a stored view
  // has at least one column.
  AddSingle();
  // The count is stored in 16 bits, so 65536 columns would be written as 0. The refusal comes
  // before any byte is written.
  if (FTableData.size() > UINT16_MAX) return -1;
  TWriter<TSink> w(sink);
  if (!w.Str8(FTableName) || !w.Number(static_cast<uint16_t>(FNRows)) ||
      !w.Number(static_cast<uint16_t>(FTableData.size())))
    return -1;
  if (version > 10 && !w.Reserved()) return -1;
  for (const TSingleTable& column : FTableData) {
    if (!w.Number(column.FieldID) || !w.Number(column.RealStyle) || !w.Number(column.ColWidth) ||
        !w.Number(column.ColColor))
      return -1;
    if (version > 10 && !w.Reserved()) return -1;
  }
  return w.Total();
}

int32_t TTableDescription::SaveToFile(File& F, int32_t DataVersion) {
  return Save(TFileSink{F}, DataVersion);
}
int32_t TTableDescription::SaveToStream(TStream& Stream, int32_t DBVersion) {
  return Save(TStreamSink{Stream}, DBVersion);
}
int32_t TTableDescription::LoadFromFile(int F, int32_t DBVersion, bool flagFound) {
  return Load(THandleSource{F}, DBVersion, flagFound);
}
int32_t TTableDescription::LoadFromStream(TStream& Stream, int32_t DBVersion, bool flagFound) {
  return Load(TStreamSource{Stream}, DBVersion, flagFound);
}

int32_t TFullTableContent::SaveToFile(File& F, int32_t DataVersion) const {
  return SaveItemList(*this, TFileSink{F}, DataVersion,
                      [&](TTableDescription& view) { return view.SaveToFile(F, DataVersion); });
}
int32_t TFullTableContent::SaveToStream(TStream& Stream, int32_t DBVersion) const {
  return SaveItemList(*this, TStreamSink{Stream}, DBVersion,
                      [&](TTableDescription& view) { return view.SaveToStream(Stream, DBVersion); });
}
// The list and its views read from the same handle, so each view starts where the previous read
// stopped.
int32_t TFullTableContent::LoadFromFile(int F, int32_t DBVersion) {
  return LoadItemList<TTableDescription>(
      *this, THandleSource{F},
      [&](TTableDescription& view, bool flagFound) { return view.LoadFromFile(F, DBVersion, flagFound); });
}
int32_t TFullTableContent::LoadFromStream(TStream& Stream, int32_t DBVersion) {
  return LoadItemList<TTableDescription>(*this, TStreamSource{Stream},
                                         [&](TTableDescription& view, bool flagFound) {
                                           return view.LoadFromStream(Stream, DBVersion, flagFound);
                                         });
}
