// One record per value of a field.
#include "recordsets/duplicates.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>
#include <vector>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "platform/rtl/stringlist.h"
#include "schema/dbcontent.h"
#include "records/singleentry.h"

namespace {

// Keeps, of each run of equal values, the first position in the stable value order.
template <typename Less, typename Equal>
std::vector<int32_t> FirstOfEachValue(int32_t n, Less less, Equal equal) {
  // Positions begin in ascending order and the sort is stable, so the lowest position leads a run
  // of equal values and is the one std::unique keeps. Values 7, 3, 7 give order 1, 0, 2 and then
  // 1, 0.
  std::vector<int32_t> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), less);
  order.erase(std::unique(order.begin(), order.end(), equal), order.end());
  return order;
}

}  // namespace

void RemoveDuplicateRecords(TInt32List& Records, TDBManager& Manager, int32_t FieldNo) {
  const TSingleBase* field = Manager.FDBContent ? Manager.FDBContent->GetItem(FieldNo) : nullptr;
  if (field == nullptr) return;
  const int32_t type = field->FieldType;
  if (type != ftv::Integer && type != ftv::ANSIString && type != ftv::Structure) return;
  if (Records.Count() == 0) {
    const int32_t n = Manager.NTotalPhysical();
    Records.SetCapacity(n);
    for (int32_t r = 1; r <= n; ++r) Records.Add(r);
  }
  // With the list in ascending order, a lower position means a lower record number, so the first
  // position of a run is also the lowest-numbered record.
  std::sort(Records.List(), Records.List() + Records.Count());
  const int32_t n = Records.Count();
  if (n == 0) return;
  std::vector<int32_t> kept;
  if (type == ftv::Integer) {
    TInt32List values;
    if (!Manager.FillStringsInteger(&Records, &values, FieldNo, false, true)) return;
    const int32_t* v = values.List();
    kept = FirstOfEachValue(
        n, [v](int32_t a, int32_t b) { return v[a] < v[b]; },
        [v](int32_t a, int32_t b) { return v[a] == v[b]; });
  } else if (type == ftv::ANSIString) {
    TStringList values;
    if (!Manager.FillStringsInteger(&Records, &values, FieldNo, false, true)) return;
    // The texts are compared in place, never copied.
    std::vector<std::string_view> text(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) text[static_cast<size_t>(i)] = values.Strings(i);
    const std::string_view* t = text.data();
    kept = FirstOfEachValue(
        n, [t](int32_t a, int32_t b) { return t[a] < t[b]; }, [t](int32_t a, int32_t b) { return t[a] == t[b]; });
  } else {
    TVirtArray values(0, 12);
    if (!Manager.FillStringsInteger(&Records, &values, FieldNo, false, true)) return;
    // Positions count from 0 but GetItem is asked from 1, hence i + 1. The 12 bytes of an item
    // fill the three integers of the key.
    const auto key = [&values](int32_t i) {
      std::array<int32_t, 3> k{};
      values.GetItem(static_cast<uint32_t>(i + 1), k.data());
      return k;
    };
    // std::array compares element by element, so the first differing integer decides: {1, 9, 0}
    // comes before {2, 0, 0}.
    kept = FirstOfEachValue(
        n, [&](int32_t a, int32_t b) { return key(a) < key(b); },
        [&](int32_t a, int32_t b) { return key(a) == key(b); });
  }
  TInt32List result;
  result.SetCapacity(static_cast<int32_t>(kept.size()));
  // The positions refer to the sorted Records, so the result is built apart before it replaces the
  // list.
  for (int32_t position : kept) result.Add(Records.getAsLongint(position));
  Records.Assign(result);
}

// Compares the list with its own reduction. Records 8, 3, 5 where 3 and 8 share a value reduce to
// 3 and 5, so position 1 is returned. A field type that is not reduced yields no positions.
std::vector<int32_t> DuplicateRecordPositions(const TInt32List& Records, TDBManager& Manager, int32_t FieldNo) {
  TInt32List kept;
  kept.Assign(Records);
  RemoveDuplicateRecords(kept, Manager, FieldNo);
  std::vector<int32_t> first(kept.List(), kept.List() + kept.Count());
  // The reduction comes back in value order, while binary_search needs ascending record numbers.
  std::sort(first.begin(), first.end());
  std::vector<int32_t> positions;
  for (int32_t k = 0; k < Records.Count(); ++k)
    if (!std::binary_search(first.begin(), first.end(), Records.getAsLongint(k))) positions.push_back(k + 1);
  return positions;
}
