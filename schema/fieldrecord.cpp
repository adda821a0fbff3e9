// The stored record of a field definition, the same in files and on streams.
#include <algorithm>

#include "core/lpstring.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "schema/fielddef.h"

namespace {

// Where a record goes: a stream or an untyped file of record size 1.
struct TStreamSink {
  TStream& S;
  bool Bytes(const void* p, int64_t n) { return S.Write(p, n) == n; }
  int Str8(const AnsiString& t) { return WriteStr8Stream(S, t); }
  int Str16(const AnsiString& t) { return WriteStr16Stream(S, t); }
};
struct TFileSink {
  File& F;
  bool Bytes(const void* p, int64_t n) {
    int32_t written = 0;
    BlockWrite(F, p, n, written);
    return written == n;
  }
  int Str8(const AnsiString& t) { return WriteStr8File(F, t); }
  int Str16(const AnsiString& t) { return WriteStr16File(F, t); }
};

// Where a record comes from: a stream or an operating-system file handle. Remaining is what is
// left behind the position, so that a stored length is never trusted beyond it.
struct TStreamSource {
  TStream& S;
  bool Bytes(void* p, int64_t n) { return S.Read(p, n) == n; }
  int Str8(AnsiString& t) { return ReadStr8Stream(S, t); }
  int Str16(AnsiString& t) { return ReadStr16Stream(S, t); }
  int64_t Remaining() { return S.Size() - S.Position(); }
  bool Skip(int64_t n) { return S.Seek(n, soCurrent) >= 0; }
};
struct THandleSource {
  int H;
  bool Bytes(void* p, int64_t n) { return FileRead(H, p, n) == n; }
  int Str8(AnsiString& t) { return ReadStr8Handle(H, t); }
  int Str16(AnsiString& t) { return ReadStr16Handle(H, t); }
  int64_t Remaining() {
    const int64_t position = FileSeek(H, 0, 1);
    const int64_t end = FileSeek(H, 0, 2);
    if (position < 0 || end < 0 || FileSeek(H, position, 0) != position) return -1;
    return end - position;
  }
  bool Skip(int64_t n) { return FileSeek(H, n, 1) >= 0; }
};

// The file-name part of a list name: behind the last folder separator or drive colon, of either
// system's spelling, since stored lists may come from another machine.
AnsiString ListFileName(const AnsiString& name) {
  const size_t cut = name.find_last_of("\\/:");
  return cut == AnsiString::npos ? name : name.substr(cut + 1);
}

int ColumnCount(const TSingleBase& d) {
  return d.FieldType == ftPackedArray ? 2 : d.ArraySize;
}

bool HasEquation(int32_t fieldType) {
  return fieldType == ftCalculated || fieldType == ftFunction;
}

template <class TSink>
class TWriter {
 public:
  explicit TWriter(TSink sink) : FSink(sink) {}
  bool Str8(const AnsiString& t) { return Add(FSink.Str8(t)); }
  bool Str16(const AnsiString& t) { return Add(FSink.Str16(t)); }
  template <class T>
  bool Number(T value) {
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
      bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    return Add(FSink.Bytes(bytes, sizeof(T)) ? static_cast<int>(sizeof(T)) : -1);
  }
  bool Guid(const TGUID& g) {
    return Number(g.D1) && Number(g.D2) && Number(g.D3) && Add(FSink.Bytes(g.D4, 8) ? 8 : -1);
  }
  int32_t Total() const { return FTotal; }

 private:
  bool Add(int n) {
    if (n < 0) return false;
    FTotal += n;
    return true;
  }
  TSink FSink;
  int32_t FTotal = 0;
};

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
    for (int i = 0; i < 4; ++i)
      if (!w.Number(int32_t{0})) return -1;
  return w.Total();
}

template <class TSource>
class TReader {
 public:
  explicit TReader(TSource source) : FSource(source) {}
  bool Str8(AnsiString& t) { return Add(FSource.Str8(t)); }
  bool Str16(AnsiString& t) { return Add(FSource.Str16(t)); }
  template <class T>
  bool Number(T& value) {
    uint8_t bytes[sizeof(T)];
    if (!Add(FSource.Bytes(bytes, sizeof(T)) ? static_cast<int>(sizeof(T)) : -1)) return false;
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t{bytes[i]} << (8 * i);
    value = static_cast<T>(v);
    return true;
  }
  bool Guid(TGUID& g) {
    return Number(g.D1) && Number(g.D2) && Number(g.D3) && Add(FSource.Bytes(g.D4, 8) ? 8 : -1);
  }
  // Skips a stored length and its bytes; a length beyond what remains is a damaged record.
  bool SkipBlock() {
    int32_t length = 0;
    if (!Number(length)) return false;
    if (length <= 0) return true;
    const int64_t remaining = FSource.Remaining();
    if (remaining < length || !FSource.Skip(length)) return false;
    return Add(length);
  }
  int32_t Total() const { return FTotal; }

 private:
  bool Add(int n) {
    if (n < 0) return false;
    FTotal += n;
    return true;
  }
  TSource FSource;
  int32_t FTotal = 0;
};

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
    uint32_t first = 0, second = 0;
    if (!r.Number(first) || !r.Number(second) || !r.SkipBlock() || !r.SkipBlock()) return -1;
  }
  return r.Total();
}

}  // namespace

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
