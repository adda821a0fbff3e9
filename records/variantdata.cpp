// The Variant form of a value: a byte array that automation and the record override read and write.
// Bytes written from outside are checked against what remains before anything is taken from them.

#include <cstring>

#include "core/lpstring.h"
#include "core/streamcheck.h"
#include "core/undef.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/variant.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"

namespace {

void WriteText(TStream& S, const AnsiString& text) {
  if (WriteStr8Stream(S, text) < 0) throw EWriteError("Stream write error");
}

AnsiString ReadText(TStream& S) {
  AnsiString text;
  if (ReadStr8Stream(S, text) < 0) throw EReadError("Stream read error");
  return text;
}

}  // namespace

// A DatabaseLink as texts: the first and second text and the database name of every row (an array
// after its 16-bit row count).
void TSingleEntry::WriteLinkBytes(TStream& S) const {
  if (!IsArrayValue()) {
    WriteText(S, FS[0]);
    WriteText(S, FS[1]);
    WriteText(S, ReferenceName(FL[0], true));
    return;
  }
  const int32_t rows = std::min<int32_t>(FNRow, FStrings->Count() / 2);
  S.WriteUInt16(static_cast<uint16_t>(rows));
  for (int32_t r = 0; r < rows; ++r) {
    WriteText(S, FStrings->Strings(2 * r));
    WriteText(S, FStrings->Strings(2 * r + 1));
    WriteText(S, ReferenceName(LinkRowID(r), true));
  }
}

void TSingleEntry::ReadLinkBytes(TStream& S) {
  // The ID of a database name: from the reference list, where a new name is appended, else the name
  // read as a number.
  const auto reference = [this](const AnsiString& name) {
    if (FUnitPointer[0] != nullptr) return FUnitPointer[0]->SetName(name, UndefReal, UndefReal, true);
    int32_t id = UndefInteger;
    return TextToInt(name, id) ? id : UndefInteger;
  };
  if (!IsArrayValue()) {
    AnsiString first = ReadText(S), second = ReadText(S);
    const int32_t id = reference(ReadText(S));
    FS = {std::move(first), std::move(second)};
    FL[0] = id;
    return;
  }
  const uint16_t rows = S.ReadUInt16();
  RequireRemaining(S, uint64_t{rows} * 3);  // three length bytes a row at least
  for (uint32_t r = 0; r < rows; ++r) {
    const AnsiString first = ReadText(S), second = ReadText(S);
    const int32_t id = reference(ReadText(S));
    // The row keeps the ID's size on its first text and its sign on the second.
    FStrings->AddObject(first, IntToObj(static_cast<intptr_t>(id < 0 ? -int64_t{id} : id)));
    FStrings->AddObject(second, IntToObj(id < 0 ? 1 : 0));
    FNRow = static_cast<uint16_t>(r + 1);
  }
}

Variant TSingleEntry::VariantData() {
  try {
    TMemoryStream stream;
    if (FFieldType == ftv::DatabaseLink) {
      WriteLinkBytes(stream);
    } else if (SaveToStream(stream) < 0) {
      return {};
    }
    if (stream.Size() == 0) return {};
    Variant bytes = VarArrayCreate({1, static_cast<int32_t>(stream.Size())}, varByte);
    std::memcpy(VarArrayLock(bytes), stream.Memory(), static_cast<size_t>(stream.Size()));
    VarArrayUnlock(bytes);
    return bytes;
  } catch (...) {
    return {};
  }
}

// The field's default (its auto-increment value when it has one).
void TSingleEntry::ResetToDefault() {
  const bool incremented = FSingleField != nullptr && (FSingleField->TypeFlag & tfAutoIncrement) != 0;
  EntryZero(incremented, FSingleField != nullptr ? FSingleField->DefaultValue : AnsiString());
}

bool TSingleEntry::ReadVariantBytes(TStream& S) {
  if (FFieldType != ftv::DatabaseLink) return LoadFromStream(S, true, true) >= 0;
  try {
    ReadLinkBytes(S);
    return true;
  } catch (...) {
    return false;
  }
}

void TSingleEntry::SetVariantData(const Variant& Value) {
  const AnsiString maxValue = FMaxValue;
  ResetToDefault();
  if (VarType(Value) != (varArray | varByte) || VarArrayDimCount(Value) != 1 ||
      VarArrayLowBound(Value, 1) != 1)
    return;
  const int32_t high = VarArrayHighBound(Value, 1);
  Variant bytes = Value;
  TMemoryStream stream;
  stream.WriteBuffer(VarArrayLock(bytes), high);
  VarArrayUnlock(bytes);
  stream.SetPosition(0);
  if (ReadVariantBytes(stream)) return;
  // Bytes that did not read whole leave the default, made once as if they had not been given.
  FMaxValue = maxValue;
  ResetToDefault();
}

bool TSingleEntry::SetOLEObjectFromStream(TStream& Stream) {
  try {
    return ReadOleObjectData(Stream, FBlock) > 0;
  } catch (...) {
    return false;
  }
}
