#pragma once
// Right-aligned number columns of the stored text tables (view form and table view files, the
// field descriptions that end them, print templates). A number that fills its column, or is wider,
// is written with one blank before it when it follows another number on the line, so that the two
// read back apart; every other number is padded to its width as before.

#include <cstdint>

#include "platform/rtl/types.h"

class TextFile;

// The text of value right-aligned in width characters; followsNumber: a number was written just
// before it on the same line.
AnsiString ColumnNumber(int64_t value, int32_t width, bool followsNumber);
// The same for value written with decimals decimals and a point, whatever the locale.
AnsiString ColumnReal(double value, int32_t width, int32_t decimals, bool followsNumber);

// Writes the numbers of one line into a text file, each right-aligned in its own column.
class TNumberColumns {
 public:
  explicit TNumberColumns(TextFile& f) : FFile(f) {}
  // value right-aligned in width characters.
  TNumberColumns& Number(int64_t value, int32_t width);
  // value with decimals decimals and a point, right-aligned in width characters.
  TNumberColumns& Real(double value, int32_t width, int32_t decimals);
  // Text in between: the next number follows no number.
  TNumberColumns& Text(const AnsiString& text);

 private:
  TextFile& FFile;
  bool FAfterNumber = false;
};
