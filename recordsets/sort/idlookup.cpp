#include "recordsets/sort/idlookup.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/virtarray.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/stringlist.h"

namespace {

// The bytes of item k as one number: 4-byte items compare against IDLow alone, 8-byte items
// against both halves (first half in the low word).
uint64_t ItemKey(const TVirtArray& list, uint32_t k) {
  if (list.ItemSize() == 4) {
    uint32_t v;
    std::memcpy(&v, list.ItemPtr(k), 4);
    return v;
  }
  uint32_t halves[2];
  std::memcpy(halves, list.ItemPtr(k), 8);
  return halves[0] | uint64_t{halves[1]} << 32;
}

uint64_t WantedKey(const TVirtArray& list, int32_t IDLow, int32_t IDHigh) {
  const uint64_t low = static_cast<uint32_t>(IDLow);
  return list.ItemSize() == 4 ? low : low | uint64_t{static_cast<uint32_t>(IDHigh)} << 32;
}

bool HasNumbers(const TVirtArray* IDList) {
  return IDList != nullptr && IDList->MaxIndex() > 0;
}

// Past this many appended keys the tail is merged into the sorted order.
constexpr size_t MaxTail = 4096;

// Keys in the order of key, then record.
template <typename TKey>
bool KeyLess(const TKey& a, const TKey& b) {
  return a.Key != b.Key ? a.Key < b.Key : a.Record < b.Record;
}

// An order shorter than this is searched whole; a longer one has a span for about every four keys.
constexpr size_t MinSpannedKeys = 64;

// Past this many rising runs the keys are sorted afresh.
constexpr size_t MaxRuns = 64;

// Sorts keys made in record order. IDs are mostly given in rising order, so that such keys form a
// few rising runs: those are merged in linear passes rather than sorted afresh.
template <typename TKey>
void SortKeys(std::vector<TKey>& Keys) {
  std::vector<size_t> starts{0};
  for (size_t i = 1; i < Keys.size() && starts.size() <= MaxRuns; ++i)
    if (KeyLess(Keys[i], Keys[i - 1])) starts.push_back(i);
  if (starts.size() > MaxRuns) {
    std::sort(Keys.begin(), Keys.end(), KeyLess<TKey>);
    return;
  }
  starts.push_back(Keys.size());
  const auto at = [&Keys](size_t i) { return Keys.begin() + static_cast<std::ptrdiff_t>(i); };
  while (starts.size() > 2) {
    std::vector<size_t> merged{0};
    for (size_t r = 0; r + 1 < starts.size(); r += 2) {
      if (r + 2 < starts.size())
        std::inplace_merge(at(starts[r]), at(starts[r + 1]), at(starts[r + 2]), KeyLess<TKey>);
      merged.push_back(starts[std::min(r + 2, starts.size() - 1)]);
    }
    starts = std::move(merged);
  }
}

}  // namespace

int32_t FindRecordByID(const TVirtArray* IDList, const TStringList* IDStrings, int32_t IDLow, int32_t IDHigh,
                       std::string_view IDText) {
  if (HasNumbers(IDList)) {
    const uint64_t wanted = WantedKey(*IDList, IDLow, IDHigh);
    for (uint32_t k = 1; k <= IDList->MaxIndex(); ++k)
      if (ItemKey(*IDList, k) == wanted) return static_cast<int32_t>(k);
    return -1;
  }
  if (IDStrings != nullptr)
    for (int32_t k = 0; k < IDStrings->Count(); ++k)
      if (AnsiSameText(IDStrings->Strings(k), IDText)) return k + 1;
  return -1;
}

int32_t TIDIndex::Find(const TVirtArray* IDList, const TStringList* IDStrings, int32_t IDLow, int32_t IDHigh,
                       std::string_view IDText) {
  const bool numeric = HasNumbers(IDList);
  // A store resized behind the index's back is caught by its count.
  const size_t count = numeric                ? IDList->MaxIndex()
                       : IDStrings != nullptr ? static_cast<size_t>(IDStrings->Count())
                                              : 0;
  const size_t indexed = (numeric ? SortedCount() : FTexts.size()) + FTail.size();
  if (!FBuilt || FList != IDList || FStrings != IDStrings || FNumeric != numeric || count != indexed)
    Build(IDList, IDStrings);
  if (FTail.size() > MaxTail) MergeTail();
  return numeric ? FindNumber(WantedKey(*IDList, IDLow, IDHigh)) : FindText(IDText);
}

void TIDIndex::Appended(int32_t R) {
  if (FBuilt) FTail.push_back(R);
}

void TIDIndex::Build(const TVirtArray* IDList, const TStringList* IDStrings) {
  FList = IDList;
  FStrings = IDStrings;
  FNumeric = HasNumbers(IDList);
  FNumbers.clear();
  FTexts.clear();
  FTail.clear();
  FInStore = false;
  FStored = 0;
  if (FNumeric) {
    const uint32_t count = IDList->MaxIndex();
    uint32_t k = 2;
    while (k <= count && ItemKey(*IDList, k - 1) <= ItemKey(*IDList, k)) ++k;
    FInStore = k > count;
    if (FInStore) {
      FStored = count;
    } else {
      FNumbers.reserve(count);
      for (k = 1; k <= count; ++k) FNumbers.push_back({ItemKey(*IDList, k), static_cast<int32_t>(k)});
      SortKeys(FNumbers);
    }
    MakeSpans();
  } else if (IDStrings != nullptr) {
    FTexts.resize(static_cast<size_t>(IDStrings->Count()));
    for (size_t k = 0; k < FTexts.size(); ++k) FTexts[k] = static_cast<int32_t>(k) + 1;
    std::stable_sort(FTexts.begin(), FTexts.end(), [IDStrings](int32_t a, int32_t b) {
      return AnsiCompareText(IDStrings->Strings(a - 1), IDStrings->Strings(b - 1)) < 0;
    });
  }
  FBuilt = true;
}

void TIDIndex::MergeTail() {
  if (FInStore) {
    // Appended keys that do not fall join the store's order; others make the order anew.
    const uint32_t count = FList->MaxIndex();
    uint32_t k = std::max<uint32_t>(static_cast<uint32_t>(FStored) + 1, 2);
    while (k <= count && ItemKey(*FList, k - 1) <= ItemKey(*FList, k)) ++k;
    if (k <= count) {
      Build(FList, FStrings);
      return;
    }
    FStored = count;
    MakeSpans();
  } else if (FNumeric) {
    const size_t old = FNumbers.size();
    for (int32_t r : FTail) FNumbers.push_back({ItemKey(*FList, static_cast<uint32_t>(r)), r});
    std::sort(FNumbers.begin() + static_cast<std::ptrdiff_t>(old), FNumbers.end(), KeyLess<TNumKey>);
    std::inplace_merge(FNumbers.begin(), FNumbers.begin() + static_cast<std::ptrdiff_t>(old), FNumbers.end(),
                       KeyLess<TNumKey>);
    MakeSpans();
  } else if (FStrings != nullptr) {
    const size_t old = FTexts.size();
    FTexts.insert(FTexts.end(), FTail.begin(), FTail.end());
    const TStringList* texts = FStrings;
    const auto less = [texts](int32_t a, int32_t b) {
      const int c = AnsiCompareText(texts->Strings(a - 1), texts->Strings(b - 1));
      return c != 0 ? c < 0 : a < b;
    };
    std::sort(FTexts.begin() + static_cast<std::ptrdiff_t>(old), FTexts.end(), less);
    std::inplace_merge(FTexts.begin(), FTexts.begin() + static_cast<std::ptrdiff_t>(old), FTexts.end(), less);
  }
  FTail.clear();
}

uint64_t TIDIndex::SortedKey(size_t i) const {
  return FInStore ? ItemKey(*FList, static_cast<uint32_t>(i + 1)) : FNumbers[i].Key;
}

void TIDIndex::MakeSpans() {
  FSpans.clear();
  const size_t count = SortedCount();
  if (count < MinSpannedKeys) return;
  FLowest = SortedKey(0);
  const uint64_t range = SortedKey(count - 1) - FLowest;
  const auto bits = static_cast<unsigned>(std::bit_width(count / 4));
  const auto rangeBits = static_cast<unsigned>(std::bit_width(range));
  FShift = rangeBits > bits ? rangeBits - bits : 0;
  const size_t spans = static_cast<size_t>(range >> FShift) + 1;
  FSpans.resize(spans + 1);
  size_t i = 0;
  for (size_t b = 0; b < spans; ++b) {
    FSpans[b] = static_cast<uint32_t>(i);
    while (i < count && (SortedKey(i) - FLowest) >> FShift == b) ++i;
  }
  FSpans[spans] = static_cast<uint32_t>(count);
}

int32_t TIDIndex::FindNumber(uint64_t key) const {
  const size_t count = SortedCount();
  size_t from = 0, to = count;
  if (!FSpans.empty()) {
    if (key < FLowest || key > SortedKey(count - 1)) {
      from = to;
    } else {
      const size_t b = static_cast<size_t>((key - FLowest) >> FShift);
      from = FSpans[b];
      to = FSpans[b + 1];
    }
  }
  // The first sorted key not below key.
  for (size_t n = to - from; n > 0;) {
    const size_t half = n / 2;
    if (SortedKey(from + half) < key) {
      from += half + 1;
      n -= half + 1;
    } else {
      n = half;
    }
  }
  if (from < to && SortedKey(from) == key)
    return FInStore ? static_cast<int32_t>(from + 1) : FNumbers[from].Record;
  // The tail holds records appended after every sorted one, in record order.
  for (int32_t r : FTail)
    if (ItemKey(*FList, static_cast<uint32_t>(r)) == key) return r;
  return -1;
}

int32_t TIDIndex::FindText(std::string_view text) const {
  if (FStrings == nullptr) return -1;
  const TStringList* texts = FStrings;
  const auto it = std::lower_bound(
      FTexts.begin(), FTexts.end(), text,
      [texts](int32_t r, std::string_view t) { return AnsiCompareText(texts->Strings(r - 1), t) < 0; });
  if (it != FTexts.end() && AnsiSameText(texts->Strings(*it - 1), text)) return *it;
  for (int32_t r : FTail)
    if (AnsiSameText(texts->Strings(r - 1), text)) return r;
  return -1;
}
