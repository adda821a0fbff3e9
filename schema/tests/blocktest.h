#pragma once
// Bytes of stored blocks in tests: hexadecimal fixtures, a stream's content and a stream to read from.

#include <string>
#include <string_view>

#include "platform/rtl/streams.h"

// Bytes from hexadecimal digits; blanks between them are ignored.
inline std::string Hex(std::string_view hex) {
  std::string digits;
  for (char c : hex)
    if (c != ' ') digits.push_back(c);
  std::string bytes;
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

inline std::string Zeros(size_t n) {
  return std::string(n, '\0');
}

inline std::string StreamBytes(TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

class TReadStream : public TMemoryStream {
 public:
  explicit TReadStream(const std::string& bytes) {
    Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    SetPosition(0);
  }
};
