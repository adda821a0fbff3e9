/*
 * Orders fixed-size binary keys, building each word from its bytes so that neither the host's byte
 * order nor the alignment of the key matters.
 */
#include "recordsets/sort/keyorders.h"

namespace {

int32_t Word(const char* key, int k) {
  const auto* p = reinterpret_cast<const uint8_t*>(key) + 4 * k;
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                              uint32_t{p[3]} << 24);
}

}  // namespace

int CompareStructureKeys(const char* A, const char* B, int Length) {
  // These 12 bytes are read whatever Length is, so both keys need at least that many.
  for (int k = 0; k < 3; ++k)
    if (const int c = CompareIntegerKeys(Word(A, k), Word(B, k)); c != 0) return c;
  for (int k = 12; k < Length; ++k) {
    const auto a = static_cast<uint8_t>(A[k]), b = static_cast<uint8_t>(B[k]);
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}
