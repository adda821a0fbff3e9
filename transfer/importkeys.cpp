#include "transfer/importkeys.h"

#include <algorithm>

#include "core/int32list.h"
#include "recordsets/sort/mergedenumerator.h"

namespace {

// The keys in a sort array; the records appended during the import are merged into the sorted
// order once 128 of them have gathered (the records beyond it are scanned one by one), so that a
// lookup costs the same in a small and in a large database.
class TMergedKeyStore final : public TImportKeyStore {
 public:
  explicit TMergedKeyStore(int32_t Capacity)
      : FKeys(static_cast<uint32_t>(std::max(Capacity, 1))), FSorted(FKeys) {}

  TSortArray* Keys() override { return &FKeys; }

  void KeysFilled(int32_t NEntries) override { FSorted.Merge(NEntries); }

  void PutKey(int32_t EN, const TSortData& Key) override {
    if (EN < 1) return;
    const TSortData none{};
    while (FKeys.MaxIndex() + 1 < static_cast<uint32_t>(EN)) FKeys.Append(none.data(), 1);
    if (static_cast<uint32_t>(EN) > FKeys.MaxIndex())
      FKeys.Append(Key.data(), 1);
    else
      FKeys.PutData(static_cast<uint32_t>(EN), Key);
  }

  void FindCandidates(const TSortData& Key, TInt32List* Candidates, int32_t NEntries) override {
    Candidates->Clear();
    FSorted.MergeWhenDue(NEntries);
    FSorted.FindEntries(Key, Candidates, NEntries);
  }

 private:
  TSortArray FKeys;
  TMergedEnumerator FSorted;
};

}  // namespace

std::unique_ptr<TImportKeyStore> NewImportKeyStore(int32_t Capacity) {
  return std::make_unique<TMergedKeyStore>(Capacity);
}
