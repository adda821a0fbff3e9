// Values as automation byte arrays.
#include "core/bytearrays.h"

#include <cstring>
#include <type_traits>

namespace {

// Length is set only once the type and dimension count have passed. The bounds are widened to 64
// bits before the subtraction. An empty array with bounds 1 and 0 gives length 0 and is accepted
// here; callers that need values must refuse it themselves.
bool IsByteArrayFromOne(const Variant& Value, int64_t& Length) {
  if (VarType(Value) != (varArray | varByte) || VarArrayDimCount(Value) != 1) return false;
  const int64_t low = VarArrayLowBound(Value, 1), high = VarArrayHighBound(Value, 1);
  Length = high - low + 1;
  return low == 1 && Length >= 0;
}

// Shifting puts the lowest byte first whatever the machine's own order: the int32_t 258 becomes 2,
// 1, 0, 0. The unsigned cast lets negative values go through the same shifts.
template <typename T>
Variant ListToVariant(const std::vector<T>& Values) {
  if (Values.empty()) return Variant();
  const auto length = static_cast<int32_t>(Values.size() * sizeof(T));
  Variant result = VarArrayCreate({1, length}, varByte);
  auto* bytes = static_cast<uint8_t*>(VarArrayLock(result));
  for (size_t i = 0; i < Values.size(); ++i) {
    const auto value = static_cast<std::make_unsigned_t<T>>(Values[i]);
    for (size_t b = 0; b < sizeof(T); ++b) bytes[i * sizeof(T) + b] = static_cast<uint8_t>(value >> (8 * b));
  }
  VarArrayUnlock(result);
  return result;
}

// Reverses ListToVariant. With four-byte values a length of 8 gives two values, while 6 is refused
// because 2 bytes are left over.
template <typename T>
std::optional<std::vector<T>> ListFromVariant(const Variant& Value) {
  int64_t length = 0;
  if (!IsByteArrayFromOne(Value, length) || length == 0 || length % static_cast<int64_t>(sizeof(T)) != 0)
    return std::nullopt;
  std::vector<T> values(static_cast<size_t>(length) / sizeof(T));
  // The lock is taken on a local Variant, since Value is const.
  Variant bytes = Value;
  const auto* data = static_cast<const uint8_t*>(VarArrayLock(bytes));
  for (size_t i = 0; i < values.size(); ++i) {
    std::make_unsigned_t<T> value = 0;
    for (size_t b = 0; b < sizeof(T); ++b)
      value |= static_cast<std::make_unsigned_t<T>>(data[i * sizeof(T) + b]) << (8 * b);
    values[i] = static_cast<T>(value);
  }
  VarArrayUnlock(bytes);
  return values;
}

}  // namespace

Variant Int32ListToVariant(const std::vector<int32_t>& Values) { return ListToVariant(Values); }
Variant Int64ListToVariant(const std::vector<int64_t>& Values) { return ListToVariant(Values); }
std::optional<std::vector<int32_t>> Int32ListFromVariant(const Variant& Value) {
  return ListFromVariant<int32_t>(Value);
}
std::optional<std::vector<int64_t>> Int64ListFromVariant(const Variant& Value) {
  return ListFromVariant<int64_t>(Value);
}

// Unlike the list readers, this accepts an empty array and returns an empty vector, so a caller
// can tell it from a refused value.
std::optional<std::vector<uint8_t>> BytesFromVariant(const Variant& Value) {
  int64_t length = 0;
  if (!IsByteArrayFromOne(Value, length)) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  // Leaves before the lock, so memcpy is not given the data pointer of an empty vector.
  if (length == 0) return bytes;
  Variant copy = Value;
  std::memcpy(bytes.data(), VarArrayLock(copy), bytes.size());
  VarArrayUnlock(copy);
  return bytes;
}
