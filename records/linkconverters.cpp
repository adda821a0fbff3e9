// Texts into links and back, and two-column text arrays into packed arrays.

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/sorting.h"
#include "core/splines.h"
#include "core/textutils.h"
#include "core/undef.h"
#include "records/singleentry.h"
#include "schema/listmain.h"

namespace {

bool IsStringType(int32_t type) {
  return type == ftv::ANSIString || type == ftv::FileLink;
}

bool IsLinkType(int32_t type) {
  return type == ftv::DatabaseLink || type == ftv::WWWLink;
}

// The part of text up to the next tab (all of it without one), from pos on; pos moves past the tab.
AnsiString NextPart(const AnsiString& text, size_t& pos) {
  // A text with too few tabs gives empty parts here rather than an error.
  if (pos >= text.size()) return {};
  const size_t tab = text.find('\t', pos);
  AnsiString part = text.substr(pos, tab == AnsiString::npos ? AnsiString::npos : tab - pos);
  // In "site\tpage\tcaffeine" pos goes from 0 to 5 and then to 10, where the name begins.
  pos = tab == AnsiString::npos ? text.size() : tab + 1;
  return part;
}

}  // namespace

// Splits each text into first part, second part and name, parted by tabs. A single value keeps the
// parts in FS and the id in FL[0]; an array keeps two strings per row in FStrings. A wrong type or
// a missing unit returns false with the value untouched, while the later checks fail after it has
// been cleared.
bool TSingleEntry::StringToLink(const TSingleEntry& S) {
  if (!IsLinkType(FFieldType) || !IsStringType(S.FFieldType)) return false;
  if (FFieldType == ftv::DatabaseLink && FUnitPointer[0] == nullptr) return false;
  EntryZero(false, "");
  if (S.IsEmpty()) return true;
  const bool sArray = S.IsArrayValue();
  if (sArray && !S.FStrings) return false;
  if (IsArrayValue() && !FStrings) return false;
  const uint32_t sEnds = S.FIsRange ? 2 : 1;
  const auto addRow = [this](const AnsiString& text) {
    size_t pos = 0;
    const AnsiString first = NextPart(text, pos), second = NextPart(text, pos);
    // Everything after the second tab belongs to the name, further tabs included.
    const AnsiString name = pos < text.size() ? text.substr(pos) : AnsiString();
    int32_t id = UndefInteger;
    if (FFieldType == ftv::DatabaseLink && !name.empty())
      id = FUnitPointer[0]->SetName(name, UndefReal, UndefReal, true);
    if (!IsArrayValue()) {
      FS = {first, second};
      if (FFieldType == ftv::DatabaseLink) FL[0] = id;
      return;
    }
    if (FFieldType == ftv::DatabaseLink) {
      // The id is split over the objects of the row's two strings, magnitude first and sign
      // second: -7 is kept as 7 and 1. Widening to 64 bits before negating avoids overflow for the
      // lowest int32_t. LinkToString joins the two again.
      FStrings->AddObject(first, IntToObj(static_cast<intptr_t>(id < 0 ? -int64_t{id} : id)));
      FStrings->AddObject(second, IntToObj(id < 0 ? 1 : 0));
    } else {
      FStrings->Add(first);
      FStrings->Add(second);
    }
    ++FNRow;
  };
  if (!sArray) {
    addRow(S.FS[0]);
  } else if (!IsArrayValue()) {
    // A single link can take only the first text of an array.
    addRow(S.FStrings->Count() > 0 ? S.FStrings->Strings(0) : AnsiString());
  } else {
    for (uint32_t r = 0; r < S.FNRow; ++r) {
      // Only the first column is used, and the start of it for ranges: with two range columns, row
      // 3 begins at string 12.
      const auto k = static_cast<int32_t>(r * S.FArraySize * sEnds);
      // Rows beyond the stored strings become empty links, so the row count still follows S.
      addRow(k < S.FStrings->Count() ? S.FStrings->Strings(k) : AnsiString());
    }
  }
  return true;
}

// The reverse of StringToLink: joins the parts with tabs and, for database links only, adds the
// name looked up from the id.
bool TSingleEntry::LinkToString(const TSingleEntry& S) {
  if (!IsStringType(FFieldType) || !IsLinkType(S.FFieldType)) return false;
  if (S.FFieldType == ftv::DatabaseLink && S.FUnitPointer[0] == nullptr) return false;
  EntryZero(false, "");
  if (S.IsEmpty()) return true;
  const bool link = S.FFieldType == ftv::DatabaseLink;
  const auto name = [&S](int32_t id) {
    // An undefined id gives an empty name, though the text still gets its second tab.
    return id == UndefInteger ? AnsiString() : S.FUnitPointer[0]->GetIDName(id);
  };
  std::vector<AnsiString> texts;
  if (!S.IsArrayValue()) {
    texts.push_back(S.FS[0] + "\t" + S.FS[1] + (link ? "\t" + name(S.FL[0]) : AnsiString()));
  } else {
    if (!S.FStrings) return false;
    // Stops at the shorter of the row count and the string list, and needs both strings of a row,
    // so an odd last string is dropped.
    for (int32_t r = 0; 2 * r + 1 < S.FStrings->Count() && r < S.FNRow; ++r) {
      AnsiString text = S.FStrings->Strings(2 * r) + "\t" + S.FStrings->Strings(2 * r + 1);
      if (link) {
        auto id = static_cast<int32_t>(ObjToInt(S.FStrings->Objects(2 * r)));
        if (ObjToInt(S.FStrings->Objects(2 * r + 1)) != 0) id = -id;
        text += "\t" + name(id);
      }
      texts.push_back(text);
    }
  }
  if (!IsArrayValue()) {
    // A single string keeps the first text; with no texts it stays cleared.
    if (!texts.empty()) FS[0] = texts[0];
    return true;
  }
  for (const AnsiString& text : texts) SetStringValue(text);  // each adds one row
  FNRow = static_cast<uint16_t>(texts.size());
  return true;
}

// Two text columns read as X and Y, splined and sampled at equal steps into the packed items.
bool TSingleEntry::StringsToPacked(const TSingleEntry& S) {
  if (S.FFieldType != ftv::ANSIString || !S.IsArrayValue() || S.FArraySize != 2 || !S.FStrings || !FRows)
    return false;
  // The cast is unchecked, so this must be called on a packed array, whose rows are a TListar.
  auto& items = static_cast<TListar&>(*FRows);
  const uint32_t n = S.FNRow, ends = S.FIsRange ? 2 : 1;
  try {
    FArraySize = 2;
    items.ReDim(n);
    // The levels are zeroed before any text is read, so a false return further down leaves n rows
    // at level 0.
    for (uint32_t q = 1; q <= n; ++q) items.PutData(q, 0);
    FNRow = static_cast<uint16_t>(n);
    if (n == 0) return true;
    TFloatListar X(n), Y(n);
    for (uint32_t r = 0; r < n; ++r)
      for (uint32_t c = 0; c < 2; ++c) {
        // Range cells hold two strings and only the start is read: row 2, column 1 is string (2 *
        // 2 + 1) * 2 = 10.
        const auto k = static_cast<int32_t>((r * 2 + c) * ends);
        AnsiString text = k < S.FStrings->Count() ? S.FStrings->Strings(k) : AnsiString();
        TrimBlanks(text);
        double value;
        // One text that is not a number fails the whole conversion.
        if (!TextToReal(text, value)) return false;
        (c == 0 ? X : Y).PutData(r + 1, static_cast<float>(value));
      }
    if (n == 1) return false;
    TFloatListar* columns[2] = {&X, &Y};
    // Each Y moves with its X. Afterwards the first and last X are the ends of the sampled
    // interval.
    SortFloatListarColumns(columns, 1, 0, true);
    ReplaceNonFiniteValues(X);
    ReplaceNonFiniteValues(Y);
    const float first = X.GetData(1), last = X.GetData(n);
    // Equal ends after sorting mean that every X is the same, which leaves no interval to sample.
    if (first == last) return false;
    TFloatListar B(n), C(n), D(n);
    const auto count = static_cast<int32_t>(n);
    SplineCoefficients(1, count, X, D, C, B, Y);
    std::vector<float> samples(n);
    float lowest = 1e10f, highest = -1e10f;
    int32_t hint = 1;
    for (uint32_t q = 1; q <= n; ++q) {
      // The last step is the last X itself, which rounding could put just outside the data.
      const float x =
          q == n ? last : first + (last - first) * static_cast<float>(q - 1) / static_cast<float>(n - 1);
      samples[q - 1] = SplineValue(1, count, hint, 0, D, C, B, Y, X, x);
      // Samples that are not finite are kept out of the extremes and get level 0 below.
      if (std::isfinite(samples[q - 1])) {
        lowest = std::min(lowest, samples[q - 1]);
        highest = std::max(highest, samples[q - 1]);
      }
    }
    // Fails for a flat curve, which would make the scaling divide by zero, and when no sample was
    // finite, since the starting extremes are then still reversed.
    if (!(highest > lowest)) return false;
    for (uint32_t q = 1; q <= n; ++q) {
      // Between lowest 1 and highest 3, a sample of 1.5 gives 0.5 * 65500 / 2 = 16375.
      const double level = std::isfinite(samples[q - 1])
                               ? std::nearbyint((static_cast<double>(samples[q - 1]) - lowest) * 65500.0 /
                                                (static_cast<double>(highest) - lowest))
                               : 0.0;
      items.PutData(q, static_cast<uint16_t>(std::clamp(level, 0.0, 65500.0)));
    }
    // The extremes are kept bit for bit in the integer fields; WriteJcampIRSpectrum needs them,
    // and the X ends in FR, to turn levels back into ordinates.
    FL = {std::bit_cast<int32_t>(lowest), std::bit_cast<int32_t>(highest)};
    FR = {first, last};
    return true;
  } catch (...) {
    // After an exception the value is left with no rows rather than half filled.
    FNRow = 0;
    items.ReDim(0);
    return false;
  }
}
