// One value put into an entry: the single value, or the first cell of the one row of an array.

#include "core/undef.h"
#include "platform/graphics/metafile.h"
#include "records/rowcells.h"
#include "records/singleentry.h"

namespace {

bool IsStringType(int32_t type) {
  return type == ftv::ANSIString || type == ftv::FileLink;
}

}  // namespace

// Returns false, with nothing changed, for another field type or an array without a row buffer.
bool TSingleEntry::SetSingleValue(float Value) {
  if (FFieldType != ftv::Real && FFieldType != ftv::RealUnits) return false;
  if (!IsArrayValue()) {
    FR[0] = Value;
    // Both ends of a range get the same value, so that the midpoint AsSingle takes is the value
    // itself.
    if (FIsRange) FR[1] = Value;
    return true;
  }
  if (!FRows) return false;
  AddEmptyRow();
  // The row must be added first, because MaxIndex then names the row to fill. Items 0 and 1 are
  // the two ends of the first column.
  PutRowCell(*FRows, FRows->MaxIndex(), 0, Value);
  if (FIsRange) PutRowCell(*FRows, FRows->MaxIndex(), 1, Value);
  FNRow = 1;
  return true;
}

bool TSingleEntry::SetIntegerValue(int32_t Value) {
  // List entries are accepted too, because their IDs are kept in the same FL and 4-byte cells as
  // integers.
  if (FFieldType != ftv::Integer && FFieldType != ftv::List) return false;
  if (!IsArrayValue()) {
    FL[0] = Value;
    if (FIsRange) FL[1] = Value;
    return true;
  }
  if (!FRows) return false;
  AddEmptyRow();
  PutRowCell(*FRows, FRows->MaxIndex(), 0, Value);
  if (FIsRange) PutRowCell(*FRows, FRows->MaxIndex(), 1, Value);
  FNRow = 1;
  return true;
}

bool TSingleEntry::SetBooleanValue(bool Value) {
  if (FFieldType != ftv::Boolean) return false;
  if (!IsArrayValue()) {
    FB = Value;
    return true;
  }
  if (!FRows) return false;
  AddEmptyRow();
  FRows->ItemPtr(FRows->MaxIndex())[0] = Value ? 1 : 0;
  FNRow = 1;
  return true;
}

bool TSingleEntry::SetStringValue(const AnsiString& Value) {
  if (!IsStringType(FFieldType)) return false;
  if (!IsArrayValue()) {
    FS[0] = Value;
    if (FIsRange) FS[1] = Value;
    return true;
  }
  if (!FStrings) return false;
  const int32_t cells = FArraySize * (FIsRange ? 2 : 1);
  // A full row of strings is added, since AsText prints only complete rows. With 3 columns and
  // ranges that makes 6 strings: the value twice, then four empty ones.
  for (int32_t k = 0; k < cells; ++k) {
    const AnsiString text = k == 0 || (k == 1 && FIsRange) ? Value : AnsiString();
    // The row's atom list goes on its first string, where AsText looks for it.
    if (k == 0 && FIsAtomAssigned) {
      FStrings->AddObject(text, new TListar(0));
    } else {
      FStrings->Add(text);
    }
  }
  FNRow = 1;
  return true;
}

bool TSingleEntry::SetPictureValue(std::unique_ptr<TMetafile> Value) {
  if (!Value || FFieldType != ftv::Picture) return false;
  if (!IsArrayValue()) {
    if (!FPicture) FPicture = std::make_unique<TPicture>();
    FPicture->SetGraphic(Value.get());
    // The old atom list belonged to the previous picture, so it is emptied.
    if (FAAss) FAAss->ReDim(0);
    return true;
  }
  if (FNRow > 1) EntryZero(false, "");
  FRowPictures.clear();
  FRowAtoms.clear();
  // Every column gets a picture object, but only the first is given the graphic.
  for (int c = 0; c < FArraySize; ++c) {
    auto picture = std::make_unique<TPicture>();
    if (c == 0) picture->SetGraphic(Value.get());
    FRowPictures.push_back(std::move(picture));
  }
  if (FIsAtomAssigned) FRowAtoms.push_back(std::make_unique<TListar>(0));
  FNRow = 1;
  return true;
}
