/*
 * Cuts lines and words out of structure texts and converts numbers in a form that does not depend
 * on the locale, using from_chars and to_chars. The parsers accept a text only as a whole and
 * leave the output value alone on failure.
 */
#include "formats/structfiles/structtext.h"

#include <charconv>
#include <cmath>

// Only the space character separates words, not the tab. "  C1 2.5" gives Word "C1" and leaves "
// 2.5", with its blank; a text of blanks gives an empty word and ends up empty.
void CutLeadingWord(AnsiString& Text, AnsiString& Word) {
  size_t start = 0;
  while (start < Text.size() && Text[start] == ' ') ++start;
  size_t end = start;
  while (end < Text.size() && Text[end] != ' ') ++end;
  Word = Text.substr(start, end - start);
  Text.erase(0, end);
}

bool ParseRealText(std::string_view Text, double& Value) {
  // from_chars does not accept a leading plus sign, so it is removed first; a lone "+" then fails
  // as empty.
  if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
  if (Text.empty()) return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), v);
  // The end test refuses "1.5x", and isfinite refuses "inf" and "nan", which from_chars would
  // take.
  if (ec != std::errc() || end != Text.data() + Text.size() || !std::isfinite(v)) return false;
  Value = v;
  return true;
}

bool ParseIntText(std::string_view Text, int32_t& Value) {
  if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
  if (Text.empty()) return false;
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), v);
  if (ec != std::errc() || end != Text.data() + Text.size()) return false;
  Value = v;
  return true;
}

AnsiString FixedText(double Value, int Decimals) {
  char buffer[64];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed, Decimals);
  // A text that does not fit the buffer is given as "0".
  if (ec != std::errc()) return "0";
  AnsiString text(buffer, end);
  // A value that rounds to zero is written without a sign.
  if (text[0] == '-' && text.find_first_not_of("0.", 1) == AnsiString::npos) text.erase(0, 1);
  return text;
}

// Line is a view into Text, so Text must outlive it. Pos ends behind the whole line break, and a
// break at the very end gives no extra empty line: "a\r\n\nb\n" yields "a", "" and "b".
bool NextLine(std::string_view Text, size_t& Pos, std::string_view& Line) {
  if (Pos >= Text.size()) return false;
  size_t end = Pos;
  while (end < Text.size() && Text[end] != '\r' && Text[end] != '\n') ++end;
  Line = Text.substr(Pos, end - Pos);
  if (end < Text.size() && Text[end] == '\r') {
    ++end;
    if (end < Text.size() && Text[end] == '\n') ++end;
  } else if (end < Text.size()) {
    ++end;
  }
  Pos = end;
  return true;
}

bool StartsWithNoCase(std::string_view Line, std::string_view Prefix) {
  if (Line.size() < Prefix.size()) return false;
  for (size_t i = 0; i < Prefix.size(); ++i) {
    char a = Line[i], b = Prefix[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    if (a != b) return false;
  }
  return true;
}
