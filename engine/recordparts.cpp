#include "engine/recordparts.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/readahead.h"
#include "platform/rtl/filehandles.h"
#include "records/fullentrycontent.h"
#include "schema/fielddef.h"

namespace {
// Room for ordinary records, so that serialising them needs no reallocation.
constexpr int64_t PartCapacity = 655359;
}  // namespace

namespace {

// The bytes one value writes, empty when it cannot be written.
std::string ValueBytes(TSingleEntry& Value) {
  TMemoryStream stream;
  if (Value.SaveToStream(stream) < 0) return {};
  return {static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())};
}

// The bytes of Span in Values (a part's values, from the first value's byte on).
std::string_view SpanOf(std::string_view Values, const TFullEntryContent::TValueSpan& Span) {
  return Values.substr(static_cast<size_t>(Span.Start), static_cast<size_t>(Span.Length));
}

// The bytes of Span in Record, a stored record with its length word.
std::string_view SpanBytes(std::string_view Record, const TFullEntryContent::TValueSpan& Span) {
  return SpanOf(Record.substr(4), Span);
}

// The formula and weight are the structure's: kept with it.
void KeepDerived(std::map<size_t, std::string>& Kept, int32_t t, std::string_view Record,
                 const std::vector<TFullEntryContent::TValueSpan>& Spans) {
  if (t != 0 || !Kept.contains(0)) return;
  for (size_t i = 1; i <= 2 && i < Spans.size(); ++i) Kept[i] = SpanBytes(Record, Spans[i]);
}

// What the buffer wrote for table t: its values' bytes, and where each value lies in them.
struct TWrittenPart {
  std::string_view Values;
  const std::vector<TFullEntryContent::TValueSpan>& Spans;
  std::string_view Of(size_t i) const { return SpanOf(Values, Spans[i]); }
};

// The kept values of a stored record that the last full read put into the buffer (its bytes and
// spans as that read kept them): a value the buffer writes as stored is no question; each other one
// is decoded alone from its stored bytes, and kept when those do not come out of it again while the
// buffer writes what they do give (the value as read). The values of a record are read one after
// another, each from its own bytes, so this keeps what decoding the whole record anew keeps.
std::map<size_t, std::string> KeptOfRead(TDBManager& DB, int32_t t, std::string_view Record,
                                         const std::vector<TFullEntryContent::TValueSpan>& Spans,
                                         const TWrittenPart& Written) {
  std::map<size_t, std::string> kept;
  for (size_t i = 0; i < Spans.size(); ++i) {
    TSingleEntry* buffer = DB.FOneEntry->GetEntryContent(static_cast<uint32_t>(i));
    if (buffer == nullptr || buffer->FTableIndex != t) continue;
    const std::string_view now = Written.Of(i), before = SpanBytes(Record, Spans[i]);
    if (now == before) continue;
    // The value as a record content of the field list reads it (without older generations' forms).
    TSingleBase* field = DB.FDBContent->GetItem(static_cast<int32_t>(i));
    if (field == nullptr) continue;
    TSingleEntry value(field, field->FieldType, field->ArraySize, (field->TypeFlag & tfRange) != 0,
                       (field->TypeFlag & tfAtomAssigned) != 0, DB.FAllList);
    value.FTableIndex = field->FTableIndex;
    value.FIsProtected = (field->TypeFlag & tfProtected) != 0;
    value.EntryZero(false, "");
    TMyMemoryStream stream;
    stream.IncludePointer(const_cast<char*>(before.data()), static_cast<int32_t>(before.size()));
    const int32_t read = value.LoadFromStream(stream, true, true);
    stream.IncludePointer(nullptr, 0);
    if (read != static_cast<int32_t>(before.size())) return {};  // as a record that does not read
    const std::string again = ValueBytes(value);
    if (again != before && now == again) kept[i] = before;
  }
  KeepDerived(kept, t, Record, Spans);
  return kept;
}

// The stored bytes, by value position, of the values of record k of data file n of table t that
// are to be kept (see Serialise). Record gets the stored record as read (its length word first),
// empty when it could not be read.
std::map<size_t, std::string> KeptValues(TDBManager& DB, int32_t t, int32_t n, int32_t k,
                                         const TWrittenPart& Written, std::string& Record) {
  std::map<size_t, std::string> kept;
  Record.clear();
  const TLongListar* list = DB.FFileList[t]->Items(n);
  if (list == nullptr || static_cast<int32_t>(list->MaxIndex()) <= k) return kept;
  const auto at = static_cast<uint32_t>(k);
  const int32_t size = list->Data(at + 1) - list->Data(at);
  const TDBManager::TReadRecord& last = DB.FReadRecord;
  const auto table = static_cast<size_t>(t);
  const bool spansKept = last.Spans[table].size() == static_cast<size_t>(DB.FOneEntry->Count());
  // The record as the last full read kept it, when no file changed since: the buffer was read from
  // these bytes a moment ago.
  if (spansKept && size >= 4 && last.File == n && last.Record == k && last.Starts[table] == list->Data(at) &&
      last.Bytes[table].size() == static_cast<size_t>(size) && last.Stamp.StandsAt(TReadStamp::Taken())) {
    Record = last.Bytes[table];
    return KeptOfRead(DB, t, Record, last.Spans[table], Written);
  }
  const int handle = DB.ReadHandle(t, n);
  if (handle < 0 || size < 4) return kept;
  Record.resize(static_cast<size_t>(size));
  if (FileReadAt(handle, list->Data(at), Record.data(), size) != size) {
    Record.clear();
    return kept;
  }
  if (last.File == n && last.Record == k && last.Bytes[table] == Record && spansKept)
    return KeptOfRead(DB, t, Record, last.Spans[table], Written);
  TFullEntryContent stored(DB.FDBContent.get(), DB.FAllList, 0, 0);
  std::map<size_t, TUnsoundValue> unsound;
  if (!ReadStoredRecord(stored, Record, t, unsound)) return kept;
  for (const auto& [i, value] : unsound) {
    const TSingleEntry* buffer = DB.FOneEntry->GetEntryContent(static_cast<uint32_t>(i));
    if (buffer != nullptr && Written.Of(i) == value.Written) kept[i] = value.Stored;
  }
  if (t == 0 && kept.contains(0)) {
    std::vector<TFullEntryContent::TValueSpan> spans;
    stored.LoadFromMemoryAt(reinterpret_cast<const uint8_t*>(Record.data()), size, false, false, t, &spans);
    KeepDerived(kept, t, Record, spans);
  }
  return kept;
}

}  // namespace

bool TRecordParts::Serialise(TDBManager& DB, int32_t Record) {
  int32_t n = -1, k = 0;
  if (Record > 0) DB.GetSO(Record, n, k);
  std::vector<TFullEntryContent::TValueSpan> spans;
  for (int32_t t = 0; t < MaxTables; ++t) {
    const auto table = static_cast<size_t>(t);
    Stored[table].clear();
    if (!DB.FFileList[t]) continue;
    TMemoryStream& stream = Part[table];
    stream.SetCapacity(PartCapacity);
    int32_t length = 0;
    stream.WriteBuffer(&length, 4);
    length = DB.FOneEntry->SaveToStream(stream, t, n >= 0 ? &spans : nullptr);
    if (length < 0) return false;
    if (n >= 0) {
      const TWrittenPart written{
          std::string_view(static_cast<const char*>(stream.Memory()) + 4, static_cast<size_t>(length)), spans};
      const std::map<size_t, std::string> kept = KeptValues(DB, t, n, k, written, Stored[table]);
      if (!kept.empty()) {
        // The part again, value by value, the kept ones as they are stored (the formula and weight
        // are already refreshed from the structure by the write above).
        const std::string values(written.Values);
        const TWrittenPart before{values, spans};
        stream.SetSize(4);
        stream.SetPosition(4);
        length = 0;
        for (int32_t i = 0; i < DB.FOneEntry->Count(); ++i) {
          const TSingleEntry* value = DB.FOneEntry->GetEntryContent(static_cast<uint32_t>(i));
          if (value == nullptr || value->FTableIndex != t) continue;
          const auto found = kept.find(static_cast<size_t>(i));
          const std::string_view bytes = found != kept.end() ? found->second : before.Of(static_cast<size_t>(i));
          stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
          length += static_cast<int32_t>(bytes.size());
        }
      }
    }
    std::memcpy(stream.Memory(), &length, 4);
  }
  return true;
}

bool ReadStoredRecord(TFullEntryContent& Content, const std::string& Record, int32_t TableIndex,
                      std::map<size_t, TUnsoundValue>& Unsound) {
  Unsound.clear();
  std::vector<TFullEntryContent::TValueSpan> spans;
  const auto* bytes = reinterpret_cast<const uint8_t*>(Record.data());
  if (Content.LoadFromMemoryAt(bytes, static_cast<int32_t>(Record.size()), true, true, TableIndex, &spans) <
      0)
    return false;
  for (size_t i = 0; i < spans.size(); ++i) {
    TSingleEntry* value = Content.GetEntryContent(static_cast<uint32_t>(i));
    if (value == nullptr || value->FTableIndex != TableIndex) continue;
    std::string stored =
        Record.substr(4 + static_cast<size_t>(spans[i].Start), static_cast<size_t>(spans[i].Length));
    std::string written = ValueBytes(*value);
    if (written != stored) Unsound[i] = {std::move(stored), std::move(written)};
  }
  return true;
}

bool WriteAt(int Handle, int64_t Offset, TMemoryStream& Bytes) {
  const int64_t size = Bytes.Size();
  return FileWriteAt(Handle, Offset, Bytes.Memory(), size) == size;
}

bool CopyFileRange(int Handle, int64_t From, int64_t To, TStream& Target) {
  if (To <= From) return To == From;
  if (FileSeek(Handle, From, 0) != From) return false;
  std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(To - From, int64_t{1} << 20)));
  for (int64_t left = To - From; left > 0;) {
    const int64_t chunk = std::min<int64_t>(left, static_cast<int64_t>(buffer.size()));
    if (FileRead(Handle, buffer.data(), chunk) != chunk || Target.Write(buffer.data(), chunk) != chunk)
      return false;
    left -= chunk;
  }
  return true;
}

bool CopyWithParts(int Handle, const TLongListar& List, const std::vector<TNewPart>& Parts, TStream& Target,
                   std::vector<int32_t>& NewAddresses) {
  const auto count = static_cast<uint32_t>(List.MaxIndex() - 1);
  NewAddresses.assign(count + 2, 0);
  NewAddresses[1] = List.Data(1);
  int64_t runStart = List.Data(1), shift = 0;  // the unchanged records not yet copied begin at runStart
  size_t next = 0;
  for (uint32_t j = 1; j <= count; ++j) {
    const int32_t from = List.Data(j), to = List.Data(j + 1);
    if (next < Parts.size() && Parts[next].From == from) {
      const std::string_view bytes = Parts[next++].Bytes;
      if (!CopyFileRange(Handle, runStart, from, Target) ||
          Target.Write(bytes.data(), static_cast<int64_t>(bytes.size())) !=
              static_cast<int64_t>(bytes.size()))
        return false;
      shift += static_cast<int64_t>(bytes.size()) - (to - from);
      runStart = to;
    }
    const int64_t end = to + shift;
    if (end > MaxRecordLength) return false;
    NewAddresses[j + 1] = static_cast<int32_t>(end);
  }
  return next == Parts.size() && CopyFileRange(Handle, runStart, List.Data(count + 1), Target);
}
