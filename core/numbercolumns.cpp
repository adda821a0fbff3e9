#include "core/numbercolumns.h"

#include <charconv>
#include <string>

#include "platform/rtl/pascalfile.h"

namespace {

AnsiString Aligned(const std::string& digits, int32_t width, bool followsNumber) {
  const auto length = static_cast<int32_t>(digits.size());
  if (length >= width) return followsNumber ? " " + digits : digits;
  return std::string(static_cast<size_t>(width - length), ' ') + digits;
}

}  // namespace

AnsiString ColumnNumber(int64_t value, int32_t width, bool followsNumber) {
  return Aligned(std::to_string(value), width, followsNumber);
}

AnsiString ColumnReal(double value, int32_t width, int32_t decimals, bool followsNumber) {
  char buf[400];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return Aligned(ec == std::errc() ? std::string(buf, end) : std::string("0"), width, followsNumber);
}

TNumberColumns& TNumberColumns::Number(int64_t value, int32_t width) {
  WriteItem(FFile, ColumnNumber(value, width, FAfterNumber));
  FAfterNumber = true;
  return *this;
}

TNumberColumns& TNumberColumns::Real(double value, int32_t width, int32_t decimals) {
  WriteItem(FFile, ColumnReal(value, width, decimals, FAfterNumber));
  FAfterNumber = true;
  return *this;
}

TNumberColumns& TNumberColumns::Text(const AnsiString& text) {
  WriteItem(FFile, text);
  FAfterNumber = false;
  return *this;
}
