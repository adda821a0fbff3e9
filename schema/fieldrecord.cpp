// The stored record of a field definition, the same in files and on streams.
#include <algorithm>

#include "schema/blockio.h"
#include "schema/fielddef.h"

namespace {

using namespace schemaio;

int ColumnCount(const TSingleBase& d) {
  return d.FieldType == ftPackedArray ? 2 : d.ArraySize;
}

bool HasEquation(int32_t fieldType) {
  return fieldType == ftCalculated || fieldType == ftFunction;
}

template <class TSink>
int32_t Save(const TSingleBase& d, TSink sink, int32_t dataVersion) {
  TWriter<TSink> w(sink);
  if (!(w.Str8(d.FieldName) && w.Str8(d.DefaultValue) && w.Str8(d.MinimalValue) && w.Str8(d.MaximalValue) &&
        w.Number(d.TypeFlag) && w.Number(d.ArraySize) && w.Number(d.FieldType) && w.Number(d.ThisID) &&
        w.Number(d.ParentID) && w.Number(d.ExportFlags) && w.Number(d.ImportFlags)))
    return -1;
  // The GUID and the equation are written only where the version's reader reads them, so that a
  // database kept at an old version reads back what was written.
  if (dataVersion >= 1 && !w.Guid(d.FDLLID)) return -1;
  const int n = ColumnCount(d);
  if (n == 0 && !w.Str8(ListFileName(d.ListName[1]))) return -1;
  // Columns beyond the ninth have no names in memory: they are written empty.
  for (int c = 1; c <= n; ++c) {
    const bool held = c <= MaxArrayColumns;
    if (!w.Str8(held ? d.ColomnDescription[static_cast<size_t>(c)] : AnsiString()) ||
        !w.Str8(held ? ListFileName(d.ListName[static_cast<size_t>(c)]) : AnsiString()))
      return -1;
  }
  if (HasEquation(d.FieldType) && dataVersion >= 2 && !w.Str16(d.Equation)) return -1;
  if (dataVersion > 10)
    if (!w.Reserved()) return -1;
  return w.Total();
}

template <class TSource>
int32_t Load(TSingleBase& d, TSource source, int32_t dataVersion, bool flagFound) {
  d.ZeroData();
  TReader<TSource> r(source);
  if (!(r.Str8(d.FieldName) && r.Str8(d.DefaultValue) && r.Str8(d.MinimalValue) && r.Str8(d.MaximalValue) &&
        r.Number(d.TypeFlag) && r.Number(d.ArraySize) && r.Number(d.FieldType) && r.Number(d.ThisID) &&
        r.Number(d.ParentID) && r.Number(d.ExportFlags) && r.Number(d.ImportFlags)))
    return -1;
  if (dataVersion >= 1 && !r.Guid(d.FDLLID)) return -1;
  const int n = ColumnCount(d);
  if (n == 0 && !r.Str8(d.ListName[1])) return -1;
  for (int c = 1; c <= n; ++c) {
    AnsiString description, list;
    if (!r.Str8(description) || !r.Str8(list)) return -1;
    if (c <= MaxArrayColumns) {
      d.ColomnDescription[static_cast<size_t>(c)] = std::move(description);
      d.ListName[static_cast<size_t>(c)] = std::move(list);
    }
  }
  if (HasEquation(d.FieldType) && dataVersion >= 2 && !r.Str16(d.Equation)) return -1;
  if (dataVersion > 10 && flagFound) {
    if (!r.Reserved()) return -1;
  }
  return r.Total();
}

}  // namespace

// The file-name part of a list name: behind the last folder separator or drive colon, of either
// system's spelling, since stored lists may come from another machine.
AnsiString ListFileName(const AnsiString& name) {
  const size_t cut = name.find_last_of("\\/:");
  return cut == AnsiString::npos ? name : name.substr(cut + 1);
}

int32_t TSingleBase::SaveToFile(File& F, int32_t DataVersion) const {
  return Save(*this, TFileSink{F}, DataVersion);
}
int32_t TSingleBase::SaveToStream(TStream& Stream, int32_t DataVersion) const {
  return Save(*this, TStreamSink{Stream}, DataVersion);
}
int32_t TSingleBase::LoadFromFile(int Handle, int32_t DataVersion, bool flagFound) {
  return Load(*this, THandleSource{Handle}, DataVersion, flagFound);
}
int32_t TSingleBase::LoadFromStream(TStream& Stream, int32_t DataVersion, bool flagFound) {
  return Load(*this, TStreamSource{Stream}, DataVersion, flagFound);
}
