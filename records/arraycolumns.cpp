// Number arrays and packed arrays as lists of numbers, one list a column: reading and filling them,
// sorting their rows, splines over them and new values made from lists.

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "core/sorting.h"
#include "core/splines.h"
#include "core/undef.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "records/recordstrings.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

// The most rows a value holds (its row count is 16-bit).
constexpr uint32_t MaxRows = 0xFFFF;

bool IsNumberType(int32_t type) {
  return type == ftv::Real || type == ftv::RealUnits || type == ftv::Integer;
}

bool AllGiven(const std::vector<TFloatListar*>& lists) {
  return !lists.empty() && std::none_of(lists.begin(), lists.end(), [](auto* l) { return l == nullptr; });
}

// Numbers in a total order: undefined first, then by value; NaN, which no reader stores but a cell
// may still hold, after every number.
int CompareNumbers(float a, float b) {
  const auto rank = [](float x) { return x == UndefReal ? 0 : std::isnan(x) ? 2 : 1; };
  if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
  if (rank(a) != 1 || a == b) return 0;
  return a < b ? -1 : 1;
}

int CompareIntegers(int32_t a, int32_t b) {
  if (a == b) return 0;
  if (a == UndefInteger) return -1;
  if (b == UndefInteger) return 1;
  return a < b ? -1 : 1;
}

// Whether v is a whole number within a relative 1e-5 that an Integer cell holds.
bool IsIntegral(float v) {
  if (v == 0) return true;
  if (v == UndefReal || !std::isfinite(v) || std::fabs(v) > 2147483647.0) return false;
  const double d = v;
  return std::fabs((d - std::nearbyint(d)) / d) <= 1e-5;
}

}  // namespace

bool TSingleEntry::GetXYData(const std::vector<TFloatListar*>& Lists) const {
  if (!AllGiven(Lists)) return false;
  try {
    if (FFieldType == ftv::PackedArray) {
      if (Lists.size() != 2 || !FRows) return false;
      Lists[0]->ReDim(FNRow);
      Lists[1]->ReDim(FNRow);
      for (uint32_t i = 1; i <= FNRow; ++i) {
        float x, y;
        GetPackedData(static_cast<int32_t>(i), x, y);
        if (FNRow == 1 && FRows->MaxIndex() >= 1) {  // one point: X is the first X, Y its item's level
          x = FR[0];
          const float lowest = std::bit_cast<float>(FL[0]), highest = std::bit_cast<float>(FL[1]);
          y = lowest + static_cast<float>(static_cast<const TListar&>(*FRows).GetData(1)) *
                           (highest - lowest) / 65500.0f;
        }
        Lists[0]->PutData(i, x);
        Lists[1]->PutData(i, y);
      }
      return true;
    }
    if (!IsNumberType(FFieldType) || !IsArrayValue() || !FRows || Lists.size() != FArraySize ||
        FRows->MaxIndex() < FNRow)
      return false;
    const uint32_t ends = FIsRange ? 2 : 1;
    for (uint32_t c = 0; c < FArraySize; ++c) {
      TFloatListar& list = *Lists[c];
      list.ReDim(FNRow);
      for (uint32_t r = 1; r <= FNRow; ++r)
        list.PutData(r, FFieldType == ftv::Integer ? IntToRealUndef(RowCell<int32_t>(*FRows, r, c * ends))
                                                   : RowCell<float>(*FRows, r, c * ends));
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool TSingleEntry::GetDigitData(const std::vector<TVirtArray*>& Values,
                                const std::vector<TVirtArray*>& Ends) const {
  if (!IsNumberType(FFieldType) || !IsArrayValue() || Values.empty() || (FIsRange && Ends.empty()))
    return false;
  const auto given = [this](const std::vector<TVirtArray*>& lists) {
    return lists.size() >= FArraySize &&
           std::none_of(lists.begin(), lists.begin() + FArraySize, [](auto* l) { return l == nullptr; });
  };
  if (!given(Values) || (FIsRange && !given(Ends)) || !FRows || FRows->MaxIndex() < FNRow) return false;
  try {
    bool result = true;
    const uint32_t ends = FIsRange ? 2 : 1;
    // One column's starts (end 0) or ends (end 1) into a list of either class.
    const auto fill = [&](TVirtArray& list, uint32_t c, uint32_t end) {
      auto* integers = dynamic_cast<TLongListar*>(&list);
      auto* singles = dynamic_cast<TFloatListar*>(&list);
      if (integers == nullptr && singles == nullptr) {
        result = false;
        return;
      }
      list.ReDim(FNRow);
      for (uint32_t r = 1; r <= FNRow; ++r) {
        const uint32_t k = c * ends + end;
        if (FFieldType == ftv::Integer) {
          const int32_t v = RowCell<int32_t>(*FRows, r, k);
          if (integers != nullptr) integers->PutData(r, v);
          if (singles != nullptr) singles->PutData(r, IntToRealUndef(v));
        } else {
          const float v = RowCell<float>(*FRows, r, k);
          if (integers != nullptr) integers->PutData(r, RealToIntUndef(v));
          if (singles != nullptr) singles->PutData(r, v);
        }
      }
    };
    for (uint32_t c = 0; c < FArraySize; ++c) {
      fill(*Values[c], c, 0);
      if (FIsRange) fill(*Ends[c], c, 1);
    }
    return result;
  } catch (...) {
    return false;
  }
}

void TSingleEntry::SetXYData(const std::vector<TFloatListar*>& Lists) {
  if (!AllGiven(Lists)) return;
  const bool packed = FFieldType == ftv::PackedArray;
  if (packed ? Lists.size() != 2 || !FRows
             : !IsNumberType(FFieldType) || !IsArrayValue() || !FRows || Lists.size() != FArraySize)
    return;
  EntryZero(false, "");
  const uint32_t n = Lists[0]->MaxIndex();
  if (n == 0 || n > MaxRows) return;
  for (const TFloatListar* list : Lists)
    if (list->MaxIndex() != n) return;
  try {
    if (packed) {
      PackPoints(*Lists[0], *Lists[1], n);
      return;
    }
    if (!FRows->ReDim(n)) return;
    std::memset(FRows->Memory(), 0, FRows->MemSize());
    FNRow = static_cast<uint16_t>(n);
    if (FIsAtomAssigned)
      for (uint32_t r = 1; r <= n; ++r) FRowAtoms.push_back(std::make_unique<TListar>(0));
    const uint32_t ends = FIsRange ? 2 : 1;
    for (uint32_t r = 1; r <= n; ++r)
      for (uint32_t c = 0; c < FArraySize; ++c) {
        const float v = Lists[c]->GetData(r);
        for (uint32_t e = 0; e < ends; ++e) {  // a range cell gets the number at both ends
          if (FFieldType == ftv::Integer) {
            PutRowCell(*FRows, r, c * ends + e, RealToIntUndef(v));
          } else {
            PutRowCell(*FRows, r, c * ends + e, v);
          }
        }
      }
  } catch (...) {
    // what was filled stays
  }
}

// The points sorted by X, splined and sampled at n equal steps from the first X to the last, each
// sample stored as its level between the lowest and the highest sample (0 to 65500).
void TSingleEntry::PackPoints(TFloatListar& X, TFloatListar& Y, uint32_t n) {
  auto& items = static_cast<TListar&>(*FRows);
  TFloatListar* columns[2] = {&X, &Y};
  SortFloatListarColumns(columns, 1, 0, true);
  if (n == 1) {
    items.ReDim(1);
    items.PutData(1, 0);
    FR = {X.GetData(1), X.GetData(1)};
    FL = {std::bit_cast<int32_t>(Y.GetData(1)), std::bit_cast<int32_t>(Y.GetData(1))};
    FNRow = 1;
    return;
  }
  ReplaceNonFiniteValues(X);
  ReplaceNonFiniteValues(Y);
  const auto count = static_cast<int32_t>(n);
  TFloatListar B(n), C(n), D(n);
  SplineCoefficients(1, count, X, D, C, B, Y);
  const float first = X.GetData(1), last = X.GetData(n);
  std::vector<float> samples(n);
  int32_t hint = 1;
  for (uint32_t k = 1; k <= n; ++k) {
    // The last step lands on the last X itself, which rounding could put just outside the data.
    const float x =
        k == n ? last : first + (last - first) * static_cast<float>(k - 1) / static_cast<float>(n - 1);
    samples[k - 1] = SplineValue(1, count, hint, 0, D, C, B, Y, X, x);
  }
  const auto defined = [](float s) { return s != UndefReal && std::isfinite(s); };
  float lowest = Y.GetData(1), highest = Y.GetData(1);
  for (const float s : samples)
    if (defined(s)) {
      lowest = std::min(lowest, s);
      highest = std::max(highest, s);
    }
  const double span = highest - lowest == 0 ? 1.0 : static_cast<double>(highest) - lowest;
  items.ReDim(n);
  for (uint32_t k = 1; k <= n; ++k) {
    const float s = samples[k - 1];
    double level = defined(s) ? std::nearbyint((static_cast<double>(s) - lowest) * 65500.0 / span) : 0.0;
    if (!(level >= 0)) level = 0;  // also a span that is not finite
    items.PutData(k, static_cast<uint16_t>(std::min(level, 65500.0)));
  }
  FL = {std::bit_cast<int32_t>(lowest), std::bit_cast<int32_t>(highest)};
  FR = {first, last};
  FNRow = static_cast<uint16_t>(n);
}

std::unique_ptr<TSingleEntry> TSingleEntry::ArraysToSingleEntry(const std::vector<TFloatListar*>& Lists) {
  if (!AllGiven(Lists)) return nullptr;
  const uint32_t n = Lists[0]->MaxIndex();
  if (n == 0) {
    MessageDlg(GetResString(sGraphicEmpty), mtError, {mbOK});
    return nullptr;
  }
  for (const TFloatListar* list : Lists)
    if (list->MaxIndex() != n) {
      MessageDlg(GetResString(sArraySizesDisagree), mtError, {mbOK});
      return nullptr;
    }
  // A value holds at most 9 columns and 65,535 rows.
  if (Lists.size() > MaxArrayColumns || n > MaxRows) return nullptr;
  bool integral = true;
  for (const TFloatListar* list : Lists)
    for (uint32_t i = 1; i <= n && integral; ++i) integral = IsIntegral(list->GetData(i));
  try {
    auto entry = std::make_unique<TSingleEntry>(nullptr, integral ? ftv::Integer : ftv::Real,
                                                static_cast<int32_t>(Lists.size()), false, false, nullptr);
    if (!entry->FRows->ReDim(n)) return nullptr;
    entry->FNRow = static_cast<uint16_t>(n);
    for (uint32_t r = 1; r <= n; ++r)
      for (uint32_t c = 0; c < Lists.size(); ++c) {
        const float v = Lists[c]->GetData(r);
        if (integral) {
          PutRowCell(*entry->FRows, r, c, RealToIntUndef(v));
        } else {
          PutRowCell(*entry->FRows, r, c, v);
        }
      }
    return entry;
  } catch (...) {
    return nullptr;
  }
}

void TSingleEntry::SortArray(int32_t ColomnNo, bool IsAscendent, bool IsCase) {
  const bool text = FFieldType == ftv::ANSIString;
  if (!(IsNumberType(FFieldType) || text) || !IsArrayValue() || FNRow < 2 || ColomnNo < 1 ||
      ColomnNo > FArraySize)
    return;
  const uint32_t n = FNRow, ends = FIsRange ? 2 : 1, perRow = FArraySize * ends;
  const uint32_t k = (static_cast<uint32_t>(ColomnNo) - 1) * ends;
  if (text ? !FStrings || static_cast<uint32_t>(FStrings->Count()) < n * perRow
           : !FRows || FRows->MaxIndex() < n)
    return;
  const auto compare = [&](uint32_t a, uint32_t b) {  // rows a and b, 0-based
    int result;
    if (text) {
      const AnsiString& x = FStrings->Strings(static_cast<int32_t>(a * perRow + k));
      const AnsiString& y = FStrings->Strings(static_cast<int32_t>(b * perRow + k));
      result = IsCase ? AnsiCompareStr(x, y) : AnsiCompareText(x, y);
    } else if (FFieldType == ftv::Integer) {
      result = CompareIntegers(RowCell<int32_t>(*FRows, a + 1, k), RowCell<int32_t>(*FRows, b + 1, k));
    } else {
      result = CompareNumbers(RowCell<float>(*FRows, a + 1, k), RowCell<float>(*FRows, b + 1, k));
    }
    return IsAscendent ? result < 0 : result > 0;
  };
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), compare);

  if (text) {
    std::vector<std::pair<AnsiString, TObjSlot>> cells(n * perRow);
    for (uint32_t i = 0; i < cells.size(); ++i)
      cells[i] = {FStrings->Strings(static_cast<int32_t>(i)), FStrings->Objects(static_cast<int32_t>(i))};
    for (uint32_t r = 0; r < n; ++r)
      for (uint32_t j = 0; j < perRow; ++j) {
        const auto& [string, object] = cells[order[r] * perRow + j];
        FStrings->SetStrings(static_cast<int32_t>(r * perRow + j), string);
        FStrings->SetObjects(static_cast<int32_t>(r * perRow + j), object);
      }
    return;
  }
  const uint32_t size = FRows->ItemSize();
  std::vector<uint8_t> rows(size_t{n} * size);
  for (uint32_t r = 0; r < n; ++r)
    std::memcpy(rows.data() + size_t{r} * size, FRows->ItemPtr(order[r] + 1), size);
  for (uint32_t r = 0; r < n; ++r) std::memcpy(FRows->ItemPtr(r + 1), rows.data() + size_t{r} * size, size);
  if (FRowAtoms.size() >= n) {
    std::vector<std::unique_ptr<TListar>> atoms(n);
    for (uint32_t r = 0; r < n; ++r) atoms[r] = std::move(FRowAtoms[order[r]]);
    for (uint32_t r = 0; r < n; ++r) FRowAtoms[r] = std::move(atoms[r]);
  }
}

bool TSingleEntry::CreateSpline(TFloatListar* X, TFloatListar* Y, TFloatListar* B, TFloatListar* C,
                                TFloatListar* D) {
  if (X == nullptr || Y == nullptr || B == nullptr || C == nullptr || D == nullptr) return false;
  // A packed array is a two-column table of points, already ordered by X.
  const bool packed = FFieldType == ftv::PackedArray;
  if (!(packed || (IsNumberType(FFieldType) && IsArrayValue() && FArraySize == 2)) || !FRows || FNRow <= 2)
    return false;
  try {
    B->ReDim(FNRow);
    C->ReDim(FNRow);
    D->ReDim(FNRow);
    if (!packed) SortArray(1, true, false);
    if (!GetXYData({X, Y})) return false;
    ReplaceNonFiniteValues(*X);
    ReplaceNonFiniteValues(*Y);
    for (TFloatListar* list : {B, C, D}) std::memset(list->Memory(), 0, list->MemSize());
    SplineCoefficients(1, static_cast<int32_t>(X->MaxIndex()), *X, *D, *C, *B, *Y);
    return true;
  } catch (...) {
    return false;
  }
}
