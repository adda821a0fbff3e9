/*
 * The main run holds the lowest item numbers, the recent run the next ones and the unsorted end of
 * the array the rest, so FindEntries gets ascending items by reading the three in that order.
 * Merge moves the borders between them and sets FCount last.
 */
#include "recordsets/sort/mergedenumerator.h"

#include <algorithm>
#include <iterator>

namespace {

// The recent run joins the main run once it holds this fraction of it.
constexpr size_t MainRunShare = 8;

}  // namespace

void TMergedEnumerator::MergeInto(TRun& Into, const TRun& From) {
  const auto middle = static_cast<std::ptrdiff_t>(Into.size());
  Into.insert(Into.end(), From.begin(), From.end());
  // Both parts must already be sorted by key, then item.
  std::inplace_merge(Into.begin(), Into.begin() + middle, Into.end());
}

void TMergedEnumerator::Merge(int32_t NEntries) {
  NEntries = std::min<int64_t>(NEntries, FKeys.MaxIndex());
  if (NEntries <= FCount) return;
  TRun added;
  added.reserve(static_cast<size_t>(NEntries - FCount));
  for (int32_t i = FCount + 1; i <= NEntries; ++i) added.push_back({FKeys.GetData(static_cast<uint32_t>(i)), i});
  std::sort(added.begin(), added.end());
  if (FMain.empty()) {
    FMain = std::move(added);
  } else {
    MergeInto(FRecent, added);
    // With 2000 keys in the main run, 128 recent keys stay apart (1024 < 2000), while 256 are
    // merged (2048).
    if (FRecent.size() * MainRunShare >= FMain.size()) {
      MergeInto(FMain, FRecent);
      FRecent.clear();
    }
  }
  FCount = NEntries;
}

void TMergedEnumerator::AddRun(const TRun& Run, const TSortData& SD, TInt32List* ListEntries) {
  const auto byKey = [](const TKeyItem& a, const TKeyItem& b) { return a.Key < b.Key; };
  // Only keys are compared, so the item 0 in the probe has no effect.
  const auto [first, last] = std::equal_range(Run.begin(), Run.end(), TKeyItem{SD, 0}, byKey);
  for (auto p = first; p != last; ++p) ListEntries->Add(p->Item);
}

void TMergedEnumerator::FindEntries(const TSortData& SD, TInt32List* ListEntries, int32_t NEntries) const {
  if (ListEntries == nullptr) return;
  AddRun(FMain, SD, ListEntries);
  AddRun(FRecent, SD, ListEntries);
  for (int32_t i = FCount + 1; i <= NEntries; ++i)
    if (FKeys.GetData(static_cast<uint32_t>(i)) == SD) ListEntries->Add(i);
}
