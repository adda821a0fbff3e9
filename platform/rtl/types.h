#pragma once
// Basic types of the runtime layer: the program's 8-bit strings (Windows-1252 bytes),
// 16-bit window texts and the root of the object hierarchy.

#include <cstdint>
#include <string>

using AnsiString = std::string;      // 8-bit program text, Windows-1252 bytes
using WideString = std::u16string;   // 16-bit window and file-name text (UTF-16)
using TDateTime = double;            // days since 1899-12-30, fraction = time of day

// Root of the program's classes: polymorphic, owned by exactly one owner.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual ~TObject() = default;
};
