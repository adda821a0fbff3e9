// Record lists as automation byte arrays.
#include "docwindow/recordvariants.h"

#include <algorithm>
#include <type_traits>

#include "platform/rtl/sysutils.h"

namespace {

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

template <typename T>
std::optional<std::vector<T>> ListFromVariant(const Variant& Value) {
  if (VarType(Value) != (varArray | varByte) || VarArrayDimCount(Value) != 1) return std::nullopt;
  const int64_t low = VarArrayLowBound(Value, 1), high = VarArrayHighBound(Value, 1);
  const int64_t length = high - low + 1;
  if (low != 1 || length <= 0 || length % static_cast<int64_t>(sizeof(T)) != 0) return std::nullopt;
  std::vector<T> values(static_cast<size_t>(length) / sizeof(T));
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

bool ArePhysicalNumbers(const std::vector<int32_t>& Numbers, int32_t NTotalPhysical) {
  return std::all_of(Numbers.begin(), Numbers.end(),
                     [NTotalPhysical](int32_t n) { return n >= 1 && n <= NTotalPhysical; });
}

Variant MultiSearchResultToVariant(int32_t HitCount, const std::vector<int32_t>& Hits) {
  std::vector<int32_t> values{HitCount};
  values.insert(values.end(), Hits.begin(), Hits.end());
  return Int32ListToVariant(values);
}

AnsiString EntryTitle(const AnsiString& DatabaseName, int32_t Record) {
  return DatabaseName + " [" + IntToStr(Record) + "]";
}
