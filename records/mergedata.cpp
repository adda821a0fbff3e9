// Two records' values of one field merged into one: array rows appended, texts joined.

#include "core/textutils.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

// Whether some part of text, cut at every delimiter, matches part.
bool HasPart(const AnsiString& text, const AnsiString& delimiter, const AnsiString& part, bool caseSensitive,
             bool alphanumerical) {
  size_t from = 0;
  while (true) {
    const size_t at = delimiter.empty() ? AnsiString::npos : text.find(delimiter, from);
    const AnsiString piece = text.substr(from, at == AnsiString::npos ? AnsiString::npos : at - from);
    if (TextValuesMatch(piece, part, "", alphanumerical, caseSensitive)) return true;
    if (at == AnsiString::npos) return false;
    from = at + delimiter.size();
  }
}

}  // namespace

void TSingleEntry::MergeData(const TSingleEntry& ASource, int32_t AMergeType,
                             const AnsiString& AMergeDelimiter, bool ACase, bool AAlphanumerical) {
  const bool array = IsArrayValue();
  const bool text = FFieldType == ftv::Text, string = FFieldType == ftv::ANSIString;
  if (!array && !text && !string) return;
  if ((text || string) && FIsRange) return;
  // A field inside a record field merges by appending.
  const int32_t mergeType =
      FSingleField != nullptr && FSingleField->ParentID > 0 && AMergeType > 1 ? 1 : AMergeType;
  // Filling only an empty value holds for arrays as it does for texts.
  if (mergeType == 3 && !IsEmpty()) return;
  const TSingleEntry& S = ASource;
  const auto textOf = [](const TSingleEntry& e) { return e.FText ? *e.FText : AnsiString(); };

  if (S.IsArrayValue()) {
    for (int32_t r = 1; r <= S.FNRow; ++r) {
      // An empty array holds no row yet, whatever the comparison says of it.
      if (mergeType == 2 && !(array && FNRow == 0) && CompareArrayData(&S, r, ACase, AAlphanumerical))
        continue;
      if (array) {
        AddRowData(S, r);
      } else if (text) {
        AnsiString cell;
        float number;
        S.GetPropValue(r, 1, cell, number);
        AnsiString merged = textOf(*this);
        if (!Trim(merged).empty()) merged += AMergeDelimiter;
        FText = std::make_unique<AnsiString>(merged + cell);
      }
    }
    return;
  }
  if (array) return;
  const AnsiString mine = string ? FS[0] : textOf(*this);
  const AnsiString theirs = string ? S.FS[0] : textOf(S);
  if (mergeType == 2 && HasPart(mine, AMergeDelimiter, theirs, ACase, AAlphanumerical)) return;
  const AnsiString merged = mine.empty() ? theirs : mine + AMergeDelimiter + theirs;
  if (string) {
    FS[0] = merged;
  } else {
    FText = std::make_unique<AnsiString>(merged);
  }
}
