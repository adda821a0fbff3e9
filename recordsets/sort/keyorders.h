#pragma once
// The value orders of the index: its order lists are sorted in these orders and every lookup in
// them searches the same way, so the orders are part of the index file format.

#include <cstdint>
#include <string_view>

// Structure keys (InChIKeys of 27 characters, zero-padded): the first 12 bytes as three
// little-endian signed 32-bit words, word 0 first, then bytes 12.. one by one as unsigned bytes, up
// to Length (27, or 14 for the connectivity part). Keys that agree in their first 14 characters are
// therefore contiguous in the 27-character order. -1, 0 or 1.
int CompareStructureKeys(const char* A, const char* B, int Length);
inline int CompareStructureKeys27(const char* A, const char* B) {
  return CompareStructureKeys(A, B, 27);
}
inline int CompareStructureKeys14(const char* A, const char* B) {
  return CompareStructureKeys(A, B, 14);
}
// Signed 32-bit order; the undefined integer takes part as the number it is.
inline int CompareIntegerKeys(int32_t A, int32_t B) {
  return A < B ? -1 : (A > B ? 1 : 0);
}
// Texts as unsigned bytes; a proper prefix comes first.
inline int CompareTextKeys(std::string_view A, std::string_view B) {
  const int c = A.compare(B);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
