/*
 * A negative size touches no buffer; otherwise all are zeroed before the first copy. With BufSize
 * 3, "abc" fits and "abcd" gives false.
 */
#include "plugins/querytexts.h"

#include <cstring>

bool CopyQueryTexts(int32_t BufSize, std::initializer_list<TQueryText> Texts) {
  if (BufSize < 0) return false;
  for (const TQueryText& text : Texts) std::memset(text.Buffer, 0, static_cast<size_t>(BufSize) + 1);
  for (const TQueryText& text : Texts) {
    if (text.Text.size() > static_cast<size_t>(BufSize)) return false;
    std::memcpy(text.Buffer, text.Text.data(), text.Text.size());
  }
  return true;
}
