#pragma once
// Shared structure codes of two molecules: the counts behind the Tanimoto and cosine scores of the
// similarity searches, the diversity tools and the analog search.

#include <cstdint>

class TVirtArray;

// ListA and ListB are sorted lists of 8-byte code records (two signed 32-bit parts) without
// repeats; ListA is read from record StartA to EndA, ListB whole. A list's weight counts each
// distinct first part once and each distinct record once; NCommon counts the first parts and the
// records that both lists hold. All three are 0 when either list is empty.
void CountCommonCodes(const TVirtArray& ListA, const TVirtArray& ListB, int32_t& NA, int32_t& NB,
                      int32_t& NCommon, int32_t StartA, int32_t EndA);
