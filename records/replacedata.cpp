// Find and replace inside a value: numbers, list items and flags cell by cell, texts by their
// occurrences.

#include "core/textsearch.h"
#include "core/textutils.h"
#include "core/undef.h"
#include "platform/rtl/variant.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "schema/listmain.h"

namespace {

// The Variant as a text; "" for one that has none (null).
AnsiString VariantText(const Variant& value) {
  try {
    return value.AsString();
  } catch (...) {
    return {};
  }
}

bool VariantFlag(const Variant& value) {
  try {
    return value.AsBoolean();
  } catch (...) {
    return false;
  }
}

// Looks for find among the cells, row by row (Get(row, k), Set(row, k, value)): with replace every
// cell found becomes put; without it the search ends after the first row found in.
template <class T, class Get, class Set>
bool ReplaceCells(uint32_t rows, uint32_t perRow, T find, T put, bool replace, Get get, Set set) {
  bool found = false;
  for (uint32_t r = 1; r <= rows; ++r) {
    bool inRow = false;
    for (uint32_t k = 0; k < perRow; ++k) {
      if (get(r, k) != find) continue;
      inRow = true;
      if (replace) set(r, k, put);
    }
    found = found || inRow;
    if (inRow && !replace) break;
  }
  return found;
}

// The occurrences of find in a text, located as they are found (case and whole words by flags).
class TTextReplacer {
 public:
  TTextReplacer(AnsiString find, AnsiString put, uint32_t flags)
      : FFind(std::move(find)), FPut(std::move(put)), FFlags(flags) {}

  bool Contains(const AnsiString& text) const { return FindTextWithFlags(FFind, text, 0, FFlags) > 0; }

  // Type 1: the first occurrence and everything after it become the replacement; 2: everything up
  // to and including it; other types: every occurrence, the search going on after each replacement.
  AnsiString Replaced(AnsiString text, int32_t replaceType) const {
    int at = FindTextWithFlags(FFind, text, 0, FFlags);
    if (at == 0) return text;
    if (replaceType == 1) return text.substr(0, static_cast<size_t>(at - 1)) + FPut;
    if (replaceType == 2) return FPut + text.substr(static_cast<size_t>(at - 1) + FFind.size());
    while (at > 0) {
      const auto start = static_cast<size_t>(at - 1);
      text.replace(start, FFind.size(), FPut);
      const size_t next = start + FPut.size();
      // The search would wrap to the start from nearer the end: the text holds no further one.
      if (next + FFind.size() > text.size()) break;
      at = FindTextWithFlags(FFind, text, static_cast<int>(next), FFlags);
    }
    return text;
  }

 private:
  AnsiString FFind, FPut;
  uint32_t FFlags;
};

}  // namespace

bool TSingleEntry::ReplaceData(const Variant& CompareValue, const Variant& ReplaceValue, bool CaseSensitive,
                               bool WholeWord, bool IsReplace, int32_t replaceType) {
  const bool array = IsArrayValue();
  const uint32_t ends = FIsRange ? 2 : 1;
  const uint32_t rows = !array ? 1 : FRows ? std::min<uint32_t>(FNRow, FRows->MaxIndex()) : 0;
  const uint32_t perRow = array ? FArraySize * ends : ends;
  switch (FFieldType) {
    case ftv::Real:
    case ftv::RealUnits: {
      const auto number = [](const Variant& v) {
        return v.VType() == varSingle ? static_cast<float>(v.AsDouble()) : UndefReal;
      };
      return ReplaceCells(
          rows, perRow, number(CompareValue), number(ReplaceValue), IsReplace,
          [&](uint32_t r, uint32_t k) { return array ? RowCell<float>(*FRows, r, k) : FR[k]; },
          [&](uint32_t r, uint32_t k, float v) { array ? PutRowCell(*FRows, r, k, v) : void(FR[k] = v); });
    }
    case ftv::Integer:
    case ftv::List: {
      int32_t find = UndefInteger, put = UndefInteger;
      if (FFieldType == ftv::Integer) {
        if (CompareValue.VType() == varInteger) find = CompareValue.AsInteger();
        if (ReplaceValue.VType() == varInteger) put = ReplaceValue.AsInteger();
      } else {
        if (FUnitPointer[0] == nullptr) return false;
        find = FUnitPointer[0]->GetNameID(VariantText(CompareValue));
        put = FUnitPointer[0]->GetNameID(VariantText(ReplaceValue));
      }
      return ReplaceCells(
          rows, perRow, find, put, IsReplace,
          [&](uint32_t r, uint32_t k) { return array ? RowCell<int32_t>(*FRows, r, k) : FL[k]; },
          [&](uint32_t r, uint32_t k, int32_t v) { array ? PutRowCell(*FRows, r, k, v) : void(FL[k] = v); });
    }
    case ftv::Boolean:
      return ReplaceCells(
          rows, array ? FArraySize : 1u, VariantFlag(CompareValue), VariantFlag(ReplaceValue), IsReplace,
          [&](uint32_t r, uint32_t k) { return array ? FRows->ItemPtr(r)[k] != 0 : FB; },
          [&](uint32_t r, uint32_t k, bool v) {
            array ? void(FRows->ItemPtr(r)[k] = v ? 1 : 0) : void(FB = v);
          });
    case ftv::ANSIString:
    case ftv::FileLink:
    case ftv::Text:
      break;
    default:
      return false;
  }

  const AnsiString find = VariantText(CompareValue), put = VariantText(ReplaceValue);
  const TTextReplacer replacer(find, put, (CaseSensitive ? frMatchCase : 0) | (WholeWord ? frWholeWord : 0));
  if (FFieldType == ftv::Text) {
    if (!FText) return false;
    if (find.empty()) {
      if (IsReplace) *FText += put;
      return false;
    }
    if (!replacer.Contains(*FText)) return false;
    if (IsReplace) *FText = replacer.Replaced(*FText, 0);
    return true;
  }

  // The texts of the value: every string of an array, the text and a range's end of a single one.
  std::vector<AnsiString*> texts;
  if (!array) {
    texts.push_back(&FS[0]);
    if (FIsRange) texts.push_back(&FS[1]);
  }
  const int32_t strings =
      array && FStrings ? std::min<int32_t>(FStrings->Count(), static_cast<int32_t>(FNRow * perRow)) : 0;
  const auto textAt = [&](int32_t k) {
    return array ? FStrings->Strings(k) : *texts[static_cast<size_t>(k)];
  };
  const auto setText = [&](int32_t k, const AnsiString& text) {
    array ? FStrings->SetStrings(k, text) : void(*texts[static_cast<size_t>(k)] = text);
  };
  const int32_t count = array ? strings : static_cast<int32_t>(texts.size());

  if (find == "*") {
    if (!IsReplace) return false;
    for (int32_t k = 0; k < count; ++k) setText(k, put);
    return true;
  }
  if (find.empty()) {
    if (array || !IsReplace) return false;
    for (int32_t k = 0; k < count; ++k) setText(k, textAt(k) + put);
    return true;
  }
  bool found = false;
  for (int32_t k = 0; k < count; ++k) {
    AnsiString text = textAt(k);
    // A single text is replaced trimmed, except by type 0.
    if (!array && replaceType != 0) {
      TrimBlanks(text);
      if (IsReplace) setText(k, text);
    }
    if (!replacer.Contains(text)) continue;
    found = true;
    if (!IsReplace) break;
    setText(k, replacer.Replaced(text, replaceType));
  }
  return found;
}
