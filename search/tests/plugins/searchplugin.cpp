// A search plug-in for the search tests: its query dialog accepts at once; every record with data is a hit.
// Its likeness tells what it received: the data's first byte times 100, plus the data's size, plus 0.5 when
// it was given a main structure. It keeps no state, so the search threads may call it at once.

#include "platform/rtl/hostabi.h"

extern "C" ZARN_PLUGIN_EXPORT ZarnBool SearchData(const void* AData, const void* AStructure,
                                                  int32_t ADataSize, float* RFactor) {
  const bool hit = AData != nullptr && ADataSize > 0;
  const int first = hit ? *static_cast<const unsigned char*>(AData) : 0;
  *RFactor = static_cast<float>(100 * first + ADataSize) + (AStructure != nullptr ? 0.5f : 0.0f);
  return hit;
}

// Its query dialog: accepts at once, without asking to be opened again.
extern "C" ZARN_PLUGIN_EXPORT ZarnBool SetQuery(const void* /*AData*/, int32_t /*ADataSize*/,
                                                ZarnBool* OpenRequest) {
  *OpenRequest = 0;
  return 1;
}
