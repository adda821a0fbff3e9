/*
 * Packs one field value into three 32-bit integers. SortKeyOf starts from the undefined key, and
 * the case for the field's type writes over as much of it as the value fills, so a missing value,
 * an array or an unhandled type mostly leaves undefined integers behind. The helpers above it pick
 * the number of a range or copy leading bytes of a text. Reals, dates and texts are stored as raw
 * bytes, so whoever compares keys must know the field's type.
 */
#include "engine/sortkeys.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "core/textutils.h"
#include "core/undef.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"

namespace {

// All bytes 0, then the first 12 bytes of Text; letters a to z raised unless IsCase.
void PutText(TSortData& Key, std::string_view Text, bool IsCase) {
  Key = {0, 0, 0};
  auto* bytes = reinterpret_cast<char*>(Key.data());
  const size_t n = std::min<size_t>(Text.size(), sizeof Key);
  for (size_t i = 0; i < n; ++i) {
    const char c = Text[i];
    // Only ASCII letters are raised, byte by byte: "abc-1" gives "ABC-1" and seven zero bytes.
    bytes[i] = !IsCase && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
}

void PutSingle(TSortData& Key, float Value) {
  // The float's bit pattern is stored, not its rounded value; an undefined one leaves the key as
  // it was.
  if (!IsUndefReal(Value)) Key[0] = std::bit_cast<int32_t>(Value);
}

// A range with a defined end keys by its mid-point, or by the end alone without a start.
float RealOf(const TSingleEntry& V) {
  if (!V.FIsRange || IsUndefReal(V.FR[1])) return V.FR[0];
  return IsUndefReal(V.FR[0]) ? V.FR[1] : (V.FR[0] + V.FR[1]) / 2;
}

int32_t IntegerOf(const TSingleEntry& V) {
  if (!V.FIsRange || V.FL[1] == UndefInteger) return V.FL[0];
  if (V.FL[0] == UndefInteger) return V.FL[1];
  // The sum is taken in 64 bits because two large ends would overflow 32. The division drops the
  // fraction towards zero: 3 to 6 gives 4, and -3 to 0 gives -1.
  return static_cast<int32_t>((int64_t{V.FL[0]} + V.FL[1]) / 2);
}

void PutStructure(TSortData& Key, const TSingleEntry& V, TFullEntryContent& Record, TSortKeyKind Kind,
                  int32_t SaltPartType) {
  const TDrawMolecule* m = V.FMolecule.get();
  if (m == nullptr) return;
  if (Kind == TSortKeyKind::FillThread) {
    Key[0] = m->UnC1();
    Key[1] = m->UnC2();
    // The weight is taken from entry 2 of the same record; without it the third integer stays
    // undefined.
    const TSingleEntry* weight = Record.Count() > 2 ? Record.EntryContent(2) : nullptr;
    if (weight != nullptr && !IsUndefReal(weight->FR[0])) Key[2] = std::bit_cast<int32_t>(weight->FR[0]);
    return;
  }
  std::string_view text = m->inChIKeyView();
  if (SaltPartType == 1 && !m->fragCodeView(0).empty()) text = m->fragCodeView(0);
  // An empty text copies nothing, so such a structure keeps the undefined key.
  std::memcpy(Key.data(), text.data(), std::min<size_t>(text.size(), sizeof Key));
}

}  // namespace

TSortData UndefinedSortKey() {
  return {UndefInteger, UndefInteger, UndefInteger};
}

TSortData SortKeyOf(TSingleEntry* V, TFullEntryContent& Record, TSortKeyKind Kind, bool IsCase,
                    int32_t SaltPartType) {
  TSortData key = UndefinedSortKey();
  if (V == nullptr) return key;
  const bool array = V->IsArrayValue();
  switch (V->FFieldType) {
    case ftv::Structure:
      PutStructure(key, *V, Record, Kind, SaltPartType);
      break;
    case ftv::BruttoFormula:
      key = {0, 0, 0};
      if (const TFormula* f = V->FFormula.get()) {
        auto* bytes = reinterpret_cast<uint8_t*>(key.data());
        for (int i = 0; i < std::min<int>(f->ND, 4); ++i) {
          bytes[i] = f->EList[i];
          // Bytes 0 to 3 hold up to four elements and bytes 4 to 11 their two-byte counts; the
          // third element goes to byte 2 and its count to bytes 8 and 9.
          std::memcpy(bytes + 4 + 2 * i, &f->ENumber[i], 2);
        }
      }
      break;
    case ftv::Real:
      if (!array) PutSingle(key, RealOf(*V));
      break;
    case ftv::RealUnits:
      if (!array && V->FUnitPointer[0] != nullptr)
        PutSingle(key, V->Recalculate(V->FR[0], V->FUnitMeasure[0], V->FUnitPointer[0]));
      break;
    case ftv::Integer:
      if (!array) {
        const int32_t value = IntegerOf(*V);
        if (value != UndefInteger) key[0] = value;
      }
      break;
    case ftv::ANSIString:
      key = {0, 0, 0};
      if (!array) {
        if (Kind == TSortKeyKind::Record) TrimBlanks(V->FS[0]);
        PutText(key, V->FS[0], IsCase);
      }
      break;
    case ftv::Text:
      // A missing text keeps the undefined key, while an empty one keys as twelve zero bytes.
      if (V->FText) PutText(key, *V->FText, IsCase);
      break;
    case ftv::Boolean:
      key[0] = V->FB ? 1 : 0;
      break;
    case ftv::Picture:
      key[0] = V->FPicture ? V->FPicture->Width() * V->FPicture->Height() : 0;
      break;
    case ftv::Object:
      key[0] = 0;
      if (V->FBlock && V->FBlock->size() >= static_cast<size_t>(OleHeaderSize))
        std::memcpy(&key[0], V->FBlock->data() + 8, 4);
      break;
    case ftv::Date:
      std::memcpy(key.data(), &V->FD, sizeof V->FD);
      break;
    default:
      break;
  }
  return key;
}
