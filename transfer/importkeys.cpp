#include "transfer/importkeys.h"

#include <algorithm>

#include "core/int32list.h"

namespace {

// The sorted enumerator of the keys is rebuilt once 128 records were added since the last sort;
// the records beyond it are scanned one by one.
class TRebuiltKeyStore final : public TImportKeyStore {
 public:
  explicit TRebuiltKeyStore(int32_t Capacity) : FKeys(static_cast<uint32_t>(std::max(Capacity, 1))) {}

  TSortArray* Keys() override { return &FKeys; }

  void KeysFilled(int32_t NEntries) override { FKeys.SortEnumerator(NEntries); }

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
    const TInt32List* e = FKeys.Enumerator();
    if (NEntries - (e ? e->Count() : 0) >= 128) FKeys.SortEnumerator(NEntries);
    FKeys.FindEntries(Key, Candidates, NEntries);
    std::sort(Candidates->List(), Candidates->List() + Candidates->Count());
  }

 private:
  TSortArray FKeys;
};

}  // namespace

std::unique_ptr<TImportKeyStore> NewImportKeyStore(int32_t Capacity) {
  return std::make_unique<TRebuiltKeyStore>(Capacity);
}
