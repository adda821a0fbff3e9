#pragma once
// Helpers of the record value tests: bytes written as hexadecimal text, and a value written to or
// read from bytes.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtl/streams.h"
#include "records/singleentry.h"

// "01 0A ff" -> the three bytes; blanks and "|" separate nothing but readability.
inline std::string Hex(const std::string& text) {
  std::string bytes;
  int high = -1;
  for (const char c : text) {
    int v;
    if (c >= '0' && c <= '9') {
      v = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      v = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      v = c - 'A' + 10;
    } else {
      continue;
    }
    if (high < 0) {
      high = v;
    } else {
      bytes += static_cast<char>(high * 16 + v);
      high = -1;
    }
  }
  return bytes;
}

inline std::string ToHex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned char c : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[c >> 4];
    text += digits[c & 15];
  }
  return text;
}

// The value's stored bytes; the result of SaveToStream in result.
inline std::string Written(TSingleEntry& entry, int32_t* result = nullptr) {
  TMemoryStream stream;
  const int32_t n = entry.SaveToStream(stream);
  if (result != nullptr) *result = n;
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.Read(bytes.data(), stream.Size());
  return bytes;
}

// Reads the value from bytes; the result of LoadFromStream.
inline int32_t ReadFrom(TSingleEntry& entry, const std::string& bytes, bool isOpen = true) {
  TMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(0);
  return entry.LoadFromStream(stream, isOpen, isOpen);
}

inline std::unique_ptr<TSingleEntry> MakeEntry(int32_t type, int arraySize = 0, bool range = false,
                                               bool atoms = false) {
  return std::make_unique<TSingleEntry>(nullptr, type, arraySize, range, atoms, nullptr);
}
