#include "analysis/commoncodes.h"

#include <algorithm>
#include <cstring>

#include "core/undef.h"
#include "core/virtarray.h"

namespace {

struct TCode {
  int32_t First, Second;
};

TCode CodeAt(const TVirtArray& List, uint32_t Index) {
  TCode c;
  std::memcpy(&c, List.ItemPtr(Index), sizeof c);
  return c;
}

// 2 for a new first part, 1 for a new second part under the same first part, 0 for a repeat.
int32_t Weight(const TCode& c, const TCode& previous) {
  if (c.First != previous.First) return 2;
  return c.Second != previous.Second ? 1 : 0;
}

}  // namespace

// One merge over both lists. A list that reaches its end stays on its last record while the other
// one advances; the unchanged record then weighs nothing.
void CountCommonCodes(const TVirtArray& ListA, const TVirtArray& ListB, int32_t& NA, int32_t& NB,
                      int32_t& NCommon, int32_t StartA, int32_t EndA) {
  NA = NB = NCommon = 0;
  if (ListA.MaxIndex() == 0 || ListB.MaxIndex() == 0) return;
  if (ListA.ItemSize() < sizeof(TCode) || ListB.ItemSize() < sizeof(TCode)) return;
  const uint32_t first = static_cast<uint32_t>(std::max(StartA, 1));
  const uint32_t lastA = static_cast<uint32_t>(std::clamp<int64_t>(EndA, 0, ListA.MaxIndex()));
  if (first > lastA) return;
  const uint32_t lastB = ListB.MaxIndex();
  uint32_t i = first, j = 1;
  TCode previousA{UndefInteger, UndefInteger}, previousB = previousA;
  bool advanced;
  do {
    const TCode a = CodeAt(ListA, i), b = CodeAt(ListB, j);
    NA += Weight(a, previousA);
    NB += Weight(b, previousB);
    const auto stepA = [&] { return i < lastA ? (++i, true) : false; };
    const auto stepB = [&] { return j < lastB ? (++j, true) : false; };
    if (a.First == b.First) {
      if (a.First != previousA.First || b.First != previousB.First) ++NCommon;
      if (a.Second == b.Second) {
        ++NCommon;
        const bool movedA = stepA();
        const bool movedB = stepB();
        advanced = movedA || movedB;
      } else if (a.Second < b.Second) {
        advanced = stepA() || stepB();
      } else {
        advanced = stepB() || stepA();
      }
    } else if (a.First < b.First) {
      advanced = stepA() || stepB();
    } else {
      advanced = stepB() || stepA();
    }
    previousA = a;
    previousB = b;
  } while (advanced);
}
