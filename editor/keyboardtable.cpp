/*
 * Turns numbered resource texts into key rows, taking the text source as a function so the parser
 * does not depend on where texts come from.
 */
#include "editor/keyboardtable.h"

#include <cmath>

#include "core/textutils.h"

std::optional<TAccelRow> ParseAccelRow(const AnsiString& Text) {
  float v = 0, c = 0, s = 0, a = 0, m = 0;
  if (!ReadKeywordNumber(Text, "V=", v) || !ReadKeywordNumber(Text, "C=", c) ||
      !ReadKeywordNumber(Text, "S=", s) || !ReadKeywordNumber(Text, "A=", a) ||
      !ReadKeywordNumber(Text, "M=", m))
    return std::nullopt;
  TAccelRow row;
  row.V = static_cast<uint16_t>(std::lround(v));
  // Numbers are read as floats and rounded first, so any value that rounds to other than 0 means
  // the key must be down.
  row.C = std::lround(c) != 0;
  row.S = std::lround(s) != 0;
  row.A = static_cast<int16_t>(std::lround(a));
  row.M = static_cast<int16_t>(std::lround(m));
  return row;
}

std::vector<TAccelRow> ReadAccelTable(const std::function<AnsiString(int32_t Id)>& Text, int32_t HeaderId) {
  std::vector<TAccelRow> rows;
  for (int32_t k = 1; k <= static_cast<int32_t>(MaxAccelRows); k++) {
    // With the default header 2600 this asks for 2601 to 2700 at most.
    const AnsiString text = Text(HeaderId + k);
    if (text.empty()) break;
    // A malformed row is skipped, unlike an empty text, which ends the table.
    if (const std::optional<TAccelRow> row = ParseAccelRow(text)) rows.push_back(*row);
  }
  return rows;
}
