/*
 * Builds the names of numbered data files: a number becomes an extension, which is then joined to
 * a base name and its sub-table suffix.
 */
#include "engine/datafiles.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"

AnsiString DataFileExtension(int32_t n) {
  constexpr int32_t BlockSize = 3560;
  const int32_t block = n / BlockSize, m = n % BlockSize;
  if (n < 0 || block >= 20) throw EInOutError("TooManyFiles");
  static const char hex[] = "0123456789ABCDEF";
  AnsiString ext;
  if (m <= 999) {
    ext = {static_cast<char>('0' + m / 100), static_cast<char>('0' + m / 10 % 10),
           static_cast<char>('0' + m % 10)};
  } else {
    // Number 1219 gives d = 219, hence "ADB", which is swapped for "KK1" below; the first letter
    // here ends at J, so no other number yields that.
    const int32_t d = m - 1000;
    ext = {static_cast<char>('A' + d / 256), hex[d % 256 / 16], hex[d % 16]};
  }
  // The names of the address cache and of the definition file stay free.
  if (AnsiSameText(ext, "ADB")) ext = "KK1";
  if (AnsiSameText(ext, DefinitionFileExtension)) ext = "KK2";
  // Number 3560 starts block 1 with m = 0 and becomes "000A".
  if (block >= 1) ext += static_cast<char>('A' + block - 1);
  return ext;
}

AnsiString TableFileName(const AnsiString& Base, int32_t TableIndex, const AnsiString& Extension) {
  AnsiString name = Base;
  if (TableIndex >= 1 && TableIndex <= 3) name += "_" + std::to_string(TableIndex);
  return name + "." + Extension;
}
