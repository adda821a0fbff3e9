/*
 * Finds a module's texts by number: a table is registered first, then GetResString searches the
 * current one and gives an empty text when there is none.
 */
#include "platform/rtl/strtable.h"

#include <algorithm>
#include <atomic>

namespace {

// Texts are loaded into a buffer of 255 characters that ends with its terminator.
constexpr std::size_t kMaxResStringLength = 254;

// Only the pointer is kept, so a table must outlive its registration.
ZARN_MODULE_LOCAL std::atomic<const TStringTable*> gModuleTable{nullptr};

}  // namespace

const TStringTableEntry* FindStringTableEntry(const TStringTable& table, std::int32_t id) {
  const TStringTableEntry* end = table.Entries + table.Count;
  const TStringTableEntry* it = std::lower_bound(
      table.Entries, end, id, [](const TStringTableEntry& e, std::int32_t key) { return e.Id < key; });
  // The search stops at the first Id not below the key: with Ids 10 and 20, key 15 lands on 20 and
  // is refused here.
  return it != end && it->Id == id ? it : nullptr;
}

const TStringTable* RegisterModuleStringTable(const TStringTable* table) {
  return gModuleTable.exchange(table);
}

const TStringTable* ModuleStringTable() {
  return gModuleTable.load();
}

AnsiString GetResString(std::int32_t id) {
  const TStringTable* table = gModuleTable.load();
  if (!table) return {};
  const TStringTableEntry* entry = FindStringTableEntry(*table, id);
  if (!entry) return {};
  return AnsiString(entry->Text, std::min<std::size_t>(entry->Length, kMaxResStringLength));
}
