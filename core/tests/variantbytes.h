#pragma once
// Byte arrays of the tests of client exchanges: made from bytes with any low bound, and read back.

#include <cstdint>
#include <vector>

#include "platform/rtl/variant.h"

namespace variant_bytes_test {

inline std::vector<uint8_t> BytesOf(const Variant& Value) {
  std::vector<uint8_t> bytes;
  for (int32_t i = VarArrayLowBound(Value, 1); i <= VarArrayHighBound(Value, 1); ++i)
    bytes.push_back(static_cast<uint8_t>(VarArrayGet(Value, {i}).AsInteger()));
  return bytes;
}

inline Variant ByteArray(int32_t Low, const std::vector<uint8_t>& Bytes) {
  Variant value = VarArrayCreate({Low, Low + static_cast<int32_t>(Bytes.size()) - 1}, varByte);
  for (size_t i = 0; i < Bytes.size(); ++i) VarArrayPut(value, Variant(Bytes[i]), {Low + static_cast<int32_t>(i)});
  return value;
}

}  // namespace variant_bytes_test
