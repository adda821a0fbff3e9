#include "core/numbercolumns.h"

#include <string>

#include "platform/rtl/pascalfile.h"

AnsiString ColumnNumber(int64_t value, int32_t width, bool followsNumber) {
  const std::string digits = std::to_string(value);
  const auto length = static_cast<int32_t>(digits.size());
  if (length >= width) return followsNumber ? " " + digits : digits;
  return std::string(static_cast<size_t>(width - length), ' ') + digits;
}

TNumberColumns& TNumberColumns::Number(int64_t value, int32_t width) {
  WriteItem(FFile, ColumnNumber(value, width, FAfterNumber));
  FAfterNumber = true;
  return *this;
}

TNumberColumns& TNumberColumns::Text(const AnsiString& text) {
  WriteItem(FFile, text);
  FAfterNumber = false;
  return *this;
}
