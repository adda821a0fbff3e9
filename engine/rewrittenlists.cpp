// The address lists of freshly rewritten data files taken from the rewrite itself: it knows where
// every record it wrote ends, so only the key store and the index still need the records read.
#include <memory>
#include <utility>

#include "engine/addresslists.h"
#include "engine/dbmanager.h"
#include "engine/fieldrewrite.h"
#include "engine/indexmanager.h"
#include "engine/keystore.h"
#include "platform/rtl/stringlist.h"
#include "schema/fielddef.h"

bool TDBManager::UseRewrittenAddresses(TRewrittenAddresses& Addresses) {
  if (!Addresses.Whole) return false;
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!FFileList[t]) continue;
    auto lists = std::make_unique<TAddressLists>();
    for (const std::vector<int32_t>& ends : Addresses.Lists[static_cast<size_t>(t)]) {
      auto list = std::make_unique<TLongListar>(static_cast<uint32_t>(ends.size()));
      list->CopyFrom(ends.data(), 1, static_cast<uint32_t>(ends.size()));
      lists->Add(std::move(list));
    }
    FFileList[t] = std::move(lists);
  }
  // The scan stops at the first number without a file, one past the last list.
  FNFileLoaded = FFileList[0]->Count();
  if (FIM) FIM->EmptyIndexFields(FDBContent.get());
  const TSingleBase* key = FIDFieldNumber >= 0 ? FDBContent->GetItem(FIDFieldNumber) : nullptr;
  std::unique_ptr<TKeyCollector> keys;
  if (key != nullptr) keys = std::make_unique<TKeyCollector>(*this, key->FTableIndex);
  if (FIDStore) FIDStore->ReDim(static_cast<uint32_t>(NTotalPhysical()));
  if (FIDStringStore) FIDStringStore->Clear();
  ReindexRecords(keys.get());
  if (FIM) FIM->SynchronizeAppended();
  return true;
}
