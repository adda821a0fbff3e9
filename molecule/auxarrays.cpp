/*
 * Sizes each work array for its record type and handles the match matrix as a whole. Resizing that
 * matrix also wipes it, so marks must be set after ChangeIndexes.
 */
#include "molecule/auxarrays.h"

#include <cstring>

#include "core/virtarray.h"

TBondConnection::TBondConnection(uint32_t ItemCount, uint32_t /*Dummy*/)
    : TVirtArray(ItemCount, sizeof(TSingleBondConnection)) {}

TCenter::TCenter(uint32_t ItemCount, uint32_t /*Dummy*/) : TVirtArray(ItemCount, sizeof(TSingleCenter)) {}

TScalar::TScalar(uint32_t ItemCount, uint32_t /*Dummy*/) : TVirtArray(ItemCount, sizeof(TSingleScalar)) {}

TEqualMatrix::TEqualMatrix(int ItemCount1, int ItemCount2)
    : TVirtArray(static_cast<uint32_t>(ItemCount1 * ItemCount2), 1),
      FIndex1Max(ItemCount1),
      FIndex2Max(ItemCount2) {}

void TEqualMatrix::ChangeIndexes(int Index1, int Index2) {
  // Multiplied in 64 bits so that large dimensions cannot wrap before the comparison with the
  // storage size.
  int64_t cells = static_cast<int64_t>(Index1) * Index2;
  if (cells >= 0 && cells > MaxIndex()) ReDim(static_cast<uint32_t>(cells));
  FIndex1Max = Index1;
  FIndex2Max = Index2;
  // Clears the whole storage, including cells beyond the new dimensions that an earlier, larger
  // matrix used.
  if (MaxIndex() > 0) std::memset(ItemPtr(1), 0, MaxIndex());
}

bool AllItemsMatched(const TListar& L1, const TListar& L2, uint16_t N, uint16_t M) {
  if (N == 0) return false;
  for (uint32_t i = 1; i <= N; ++i)
    if (L1.GetData(i) != 1) return false;
  for (uint32_t i = 1; i <= M; ++i)
    if (L2.GetData(i) != 1) return false;
  return true;
}
