#pragma once
// The stored list of a database's forms or views: a count word carrying the version bit from
// version 11 on (then a reserved block), and the list's non-empty items in order.

#include <cstdint>

#include "schema/blockio.h"
#include "schema/dbcontent.h"

namespace schemaio {

// saveItem(item) writes one item and answers its bytes, negative on failure; the list's bytes or -1.
template <class TList, class TSink, class TSaveItem>
int32_t SaveItemList(const TList& list, TSink sink, int32_t version, TSaveItem saveItem) {
  int32_t items = 0;
  for (int32_t i = 0; i < list.Count(); ++i)
    if (list.GetItem(i)) ++items;
  // More items would run into the version bit and be read back as another list.
  if (items >= SchemaVersionBit) return -1;
  auto word = static_cast<uint16_t>(items);
  if (version > 10) word |= SchemaVersionBit;
  TWriter<TSink> w(sink);
  if (!w.Number(word) || (version > 10 && !w.Reserved())) return -1;
  int32_t total = w.Total();
  for (int32_t i = 0; i < list.Count(); ++i) {
    auto* item = list.GetItem(i);
    if (!item) continue;
    const int32_t written = saveItem(*item);
    if (written < 0) return -1;
    total += written;
  }
  return total;
}

// loadItem(item, flagFound) reads one item into a fresh object and answers its bytes, negative on
// failure; each item is added to the emptied list as a copy. The list's bytes or -1.
template <class TItem, class TList, class TSource, class TLoadItem>
int32_t LoadItemList(TList& list, TSource source, TLoadItem loadItem) {
  list.Clear();
  TReader<TSource> r(source);
  uint16_t word = 0;
  if (!r.Number(word)) return -1;
  const bool flagFound = (word & SchemaVersionBit) != 0;
  if (flagFound && !r.Reserved()) return -1;
  const int32_t count = word & ~SchemaVersionBit;
  int32_t total = r.Total();
  for (int32_t i = 0; i < count; ++i) {
    TItem item;
    const int32_t read = loadItem(item, flagFound);
    if (read < 0) return -1;
    total += read;
    list.Add(&item);
  }
  return total;
}

}  // namespace schemaio
