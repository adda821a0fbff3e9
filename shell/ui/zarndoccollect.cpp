// The document object's bulk members: structure codes, molecules and values of many records at
// once as byte arrays, the molecule of one record read quickly, and numbers written into many
// records. Every array from a client is checked (type, dimension, bounds, length, record numbers,
// field indices) before a byte of it is used; a bad one gives the member's failing answer and
// changes nothing. The engine writes the data, asking the export right; the object only moves its
// bytes into the client's array, once.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/bytearrays.h"
#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variantbytes.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "shell/ui/zarndocobject.h"

static_assert(std::endian::native == std::endian::little, "client arrays hold little-endian values");

namespace {

// The most field indices CollectAll takes.
constexpr size_t MaxCollectFields = 500;

// The bytes of a locked array; unlocked when it goes.
class TLockedBytes {
 public:
  explicit TLockedBytes(Variant& Array) : FArray(Array), FBytes(static_cast<uint8_t*>(VarArrayLock(Array))) {}
  ~TLockedBytes() { VarArrayUnlock(FArray); }
  TLockedBytes(const TLockedBytes&) = delete;
  TLockedBytes& operator=(const TLockedBytes&) = delete;
  uint8_t* Bytes() const { return FBytes; }

 private:
  Variant& FArray;
  uint8_t* FBytes;
};

// The length of a one-dimensional byte array from 1; nothing for any other variant.
std::optional<int64_t> ByteArrayLength(const Variant& Value) {
  if (VarType(Value) != (varArray | varByte) || VarArrayDimCount(Value) != 1 ||
      VarArrayLowBound(Value, 1) != 1)
    return std::nullopt;
  return int64_t{VarArrayHighBound(Value, 1)};
}

bool ArePhysical(const std::vector<int32_t>& Numbers, int32_t Total) {
  for (const int32_t n : Numbers)
    if (n < 1 || n > Total) return false;
  return true;
}

// A client's array of physical record numbers, each of a stored record.
std::unique_ptr<TInt32List> RecordList(const Variant& Value, const TDBManager& Engine) {
  const std::optional<std::vector<int32_t>> numbers = Int32ListFromVariant(Value);
  if (!numbers || !ArePhysical(*numbers, Engine.NTotalPhysical())) return nullptr;
  auto list = std::make_unique<TInt32List>();
  for (const int32_t n : *numbers) list->Add(n);
  return list;
}

// A stream whose bytes become a byte array from 1 without a copy: it grows as a memory stream does
// (a vector's growth, the new bytes zero), and the array takes its bytes over at the stream's
// length, so that the collected bytes are written once.
class TArrayStream : public TStream {
 public:
  int64_t Read(void* Buffer, int64_t Count) override {
    const int64_t n = std::clamp<int64_t>(Size() - FPosition, 0, std::max<int64_t>(Count, 0));
    if (n > 0) {
      std::memcpy(Buffer, FBytes.data() + FPosition, static_cast<size_t>(n));
      FPosition += n;
    }
    return n;
  }
  int64_t Write(const void* Buffer, int64_t Count) override {
    if (FPosition < 0 || Count <= 0) return 0;
    const int64_t end = FPosition + Count;
    if (end > Size()) SetSize(end);
    std::memcpy(FBytes.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = end;
    return Count;
  }
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override {
    FPosition = Origin == soBeginning ? Offset : Origin == soCurrent ? FPosition + Offset : Size() + Offset;
    return FPosition;
  }
  int64_t Size() override { return static_cast<int64_t>(FBytes.size()); }
  void SetSize(int64_t NewSize) override {
    NewSize = std::max<int64_t>(NewSize, 0);
    if (NewSize > INT32_MAX) throw EOutOfResources("The collected data do not fit an array");
    FBytes.resize(static_cast<size_t>(NewSize));
    FPosition = std::min(FPosition, NewSize);
  }
  // The array of the stream's bytes; the stream is empty after.
  Variant TakeArray() {
    FPosition = 0;
    return VarArrayOfBytes(std::move(FBytes));
  }
  const uint8_t* Bytes() const { return FBytes.data(); }

 private:
  std::vector<uint8_t> FBytes;
  int64_t FPosition = 0;
};

}  // namespace

Variant TZarnDocObject::ReadQuickStructure(int32_t EN, bool IsOpenRecord) {
  if (!FDataBase) return {};
  if (EN == -1) {
    FDataBase->CloseFastFile();
    return {};
  }
  TDBManager& engine = *Engine();
  if (EN < 1 || EN > engine.NTotalPhysical() || !FDataBase->CurrentStructure() || !engine.ExportAccess())
    return {};
  if (!FDataBase->QuickReadStructure(EN, IsOpenRecord)) return {};
  return FDataBase->CurrentStructure()->MoleculeToVariant();
}

bool TZarnDocObject::CollectCodes(Variant& Data, int32_t NCurrentRead, int32_t NTotalRead) {
  return CollectCodesWithID(Data, NCurrentRead, NTotalRead, -1);
}

bool TZarnDocObject::CollectCodesWithID(Variant& Data, int32_t NCurrentRead, int32_t NTotal,
                                        int32_t IDFieldN) {
  if (!FDataBase || VarIsEmpty(Data)) return false;
  TDBManager& engine = *Engine();
  try {
    const std::unique_ptr<TInt32List> records = RecordList(Data, engine);
    if (!records || !engine.ExportAccess()) return false;
    if (IDFieldN != -1 && (IDFieldN < 0 || IDFieldN >= FieldCount())) return false;
    TArrayStream stream;
    if (!engine.CollectStrCodesForExternal(records.get(), &stream, NCurrentRead, NTotal, IDFieldN,
                                           FDataBase->FDisplayProgress))
      return false;
    Data = stream.TakeArray();
    return true;
  } catch (const std::exception&) {
    Data = Null();
    return false;
  }
}

bool TZarnDocObject::CollectStructures(Variant& StructureData) {
  if (!FDataBase || VarIsEmpty(StructureData)) return false;
  TDBManager& engine = *Engine();
  try {
    const std::optional<int64_t> length = ByteArrayLength(StructureData);
    if (!length || *length < 8) return false;
    int32_t count = 0;
    TInt32List records;
    {
      const TLockedBytes bytes(StructureData);
      std::memcpy(&count, bytes.Bytes(), 4);
      if (count <= 0 || (*length - 4) / 4 < count) return false;
      for (int32_t i = 0; i < count; ++i) {
        int32_t n = 0;
        std::memcpy(&n, bytes.Bytes() + 4 + 4 * static_cast<size_t>(i), 4);
        if (n < 1 || n > engine.NTotalPhysical()) return false;
        records.Add(n);
      }
    }
    if (!engine.ExportAccess()) return false;
    TArrayStream stream;
    if (!engine.CollectStructuresForExternal(&records, &stream)) return false;
    // A longer array keeps its bytes beyond the stream's; a shorter one is the stream's.
    if (*length < stream.Size()) {
      StructureData = stream.TakeArray();
    } else {
      std::memcpy(TLockedBytes(StructureData).Bytes(), stream.Bytes(), static_cast<size_t>(stream.Size()));
    }
    return true;
  } catch (const std::exception&) {
    StructureData = Null();
    return false;
  }
}

bool TZarnDocObject::CollectAll(Variant& FieldNo, Variant& Data, int32_t NCurrentRead, int32_t NTotalRead) {
  if (!FDataBase) return false;
  TDBManager& engine = *Engine();
  std::vector<int32_t> fields;
  if (VarIsEmpty(FieldNo)) {
    for (int32_t f = 0; f < engine.FOneEntry->Count(); ++f) fields.push_back(f);
  } else {
    std::optional<std::vector<int32_t>> listed = Int32ListFromVariant(FieldNo);
    if (!listed || listed->size() > MaxCollectFields) return false;
    for (const int32_t f : *listed)
      if (f < 0 || f >= engine.FOneEntry->Count()) return false;
    fields = std::move(*listed);
  }
  if (VarIsEmpty(Data)) return false;
  try {
    const std::unique_ptr<TInt32List> records = RecordList(Data, engine);
    if (!records || !engine.ExportAccess()) return false;
    TArrayStream stream;
    if (!engine.CollectAllForExternal(fields, records.get(), &stream, NCurrentRead, NTotalRead)) return false;
    Data = stream.TakeArray();
    return true;
  } catch (const std::exception&) {
    Data = Null();
    return false;
  }
}

bool TZarnDocObject::CollectSortedStrCodes(const AnsiString& FileName, int32_t PropertyFieldNo,
                                           int32_t PropertyMissedAction) {
  if (!FDataBase) return false;
  TDBManager& engine = *Engine();
  if (PropertyFieldNo >= FieldCount() || !engine.ExportAccess()) return false;
  return engine.CollectSortedStrCodes(FileName, FDataBase->ENumerator(), true, PropertyFieldNo,
                                      PropertyMissedAction);
}

int32_t TZarnDocObject::CollectDigitalFields(Variant& FieldList, Variant& PhysicalEntryList,
                                             Variant& DataList, int32_t MissedType, bool IsDisplayProgress) {
  constexpr int32_t kBadFields = 2, kNoWindow = 1, kBadRecord = 3, kNoExport = 5, kNoFieldList = 6,
                    kNoRecords = 7;
  if (!FDataBase) return kNoWindow;
  TDBManager& engine = *Engine();
  const std::optional<std::vector<int32_t>> fieldNumbers = Int32ListFromVariant(FieldList);
  if (!fieldNumbers) return kNoFieldList;
  TInt32List fields;
  for (const int32_t f : *fieldNumbers) {
    if (f < 0 || f >= FieldCount()) return kBadFields;
    fields.Add(f);
  }
  // A client's list counts its whole 4-byte numbers.
  std::vector<int32_t> records;
  if (VarIsArray(PhysicalEntryList)) {
    // Taken from the client's bytes in place: a million records are a megabyte or four.
    const std::optional<int64_t> length = ByteArrayLength(PhysicalEntryList);
    if (!length) return kNoRecords;
    records.resize(static_cast<size_t>(*length / 4));
    if (!records.empty()) std::memcpy(records.data(), TLockedBytes(PhysicalEntryList).Bytes(), records.size() * 4);
    if (!ArePhysical(records, engine.NTotalPhysical())) return kBadRecord;
  } else {
    const TEnumerator& list = *FDataBase->ENumerator();
    records.reserve(static_cast<size_t>(list.Count()));
    for (int32_t i = 0; i < list.Count(); ++i) records.push_back(list.getAsLongint(i));
  }
  if (records.empty()) return kNoRecords;
  const int64_t cells = static_cast<int64_t>(fields.Count()) * static_cast<int64_t>(records.size());
  if (cells * 4 > INT32_MAX) return kNoFieldList;
  const auto size = static_cast<int32_t>(cells * 4);
  if (!engine.ExportAccess()) return kNoExport;
  if (VarIsEmpty(DataList)) {
    DataList = VarArrayCreate({1, size}, varByte);
  } else {
    const std::optional<int64_t> length = ByteArrayLength(DataList);
    if (!length) return kNoFieldList;
    if (*length < size) VarArrayRedim(DataList, size);
  }
  const TLockedBytes bytes(DataList);
  // Values are written in place when the array's bytes are aligned for them, as they are when the
  // program made the array.
  if (reinterpret_cast<uintptr_t>(bytes.Bytes()) % alignof(float) == 0)
    return engine.CollectDigitalForExternal(MissedType, static_cast<int32_t>(records.size()),
                                            IsDisplayProgress, &fields, records.data(),
                                            reinterpret_cast<float*>(bytes.Bytes()));
  std::vector<float> values(static_cast<size_t>(cells));
  const int32_t result =
      engine.CollectDigitalForExternal(MissedType, static_cast<int32_t>(records.size()), IsDisplayProgress,
                                       &fields, records.data(), values.data());
  if (result == 0) std::memcpy(bytes.Bytes(), values.data(), values.size() * 4);
  return result;
}

int32_t TZarnDocObject::EditDigitalFields(const AnsiString& FieldIndexList, Variant& Data,
                                          bool IsDisplayProgress) {
  constexpr int32_t kNoWindow = 1, kBadIndex = 2, kBadField = 3, kNoFields = 4, kNoData = 5, kBadLength = 6,
                    kNoEditState = 10;
  if (!FDataBase) return kNoWindow;
  TDBManager& engine = *Engine();
  TInt32List fields;
  int32_t error = 0;
  AnsiString rest = FieldIndexList;
  while (!rest.empty() && error == 0) {
    const size_t comma = rest.find(',');
    const AnsiString entry = Trim(rest.substr(0, comma));
    rest = comma == AnsiString::npos ? AnsiString() : rest.substr(comma + 1);
    int32_t index = 0;
    if (!TryStrToInt(entry, index) || index < 3) {
      error = kBadIndex;
    } else if (index >= FieldCount()) {
      error = kBadField;
    } else {
      const int32_t type = engine.FDBContent->GetItem(index)->FieldType;
      if (type != ftv::Real && type != ftv::RealUnits && type != ftv::Integer) {
        error = kBadField;
      } else {
        fields.Add(index);
      }
    }
  }
  if (fields.Count() == 0) return kNoFields;
  if (error != 0) return error;
  if (VarIsEmpty(Data)) return kNoData;
  const std::optional<int64_t> length = ByteArrayLength(Data);
  const int64_t one = 4 * int64_t{fields.Count()};
  const TEnumerator& list = *FDataBase->ENumerator();
  if (!length || (*length != one && (list.Count() == 0 || *length != one * list.Count()))) return kBadLength;
  if (!FDataBase->UpdateEnable()) return kNoEditState;
  const TLockedBytes bytes(Data);
  return engine.EditDigitData(&fields, &list, bytes.Bytes(), static_cast<int32_t>(*length),
                              FDataBase->DBNavigator()->CurrentRecord(), IsDisplayProgress);
}
