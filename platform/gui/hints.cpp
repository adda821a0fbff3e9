/*
 * Splits a hint at its first bar, as in "Open|Opens a file"; without a bar both functions return
 * the whole text.
 */
#include "platform/gui/guitypes.h"

AnsiString GetShortHint(const AnsiString& hint) {
  auto bar = hint.find('|');
  return bar == AnsiString::npos ? hint : hint.substr(0, bar);
}

AnsiString GetLongHint(const AnsiString& hint) {
  auto bar = hint.find('|');
  return bar == AnsiString::npos ? hint : hint.substr(bar + 1);
}
