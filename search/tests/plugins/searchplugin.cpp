// A search plug-in for the search driver's tests: every record with data is a hit, its likeness the
// data's size.

#include "platform/rtl/hostabi.h"

extern "C" ZARN_PLUGIN_EXPORT ZarnBool SearchData(const void* AData, const void*, int32_t ADataSize,
                                                  float* RFactor) {
  *RFactor = static_cast<float>(ADataSize);
  return AData != nullptr && ADataSize > 0;
}
