/*
 * Trims, splits, compares and wraps texts, and reads numbers out of them. The number readers cut
 * out a candidate piece and leave its syntax to TextToReal, so they differ mainly in where the
 * piece ends and what a failure gives. The wrapping functions at the end split text at CR LF and
 * then at break characters. Nothing is kept between calls.
 */
#include "core/textutils.h"

#include <algorithm>
#include <cstring>

#include "core/undef.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"

namespace {

// Only spaces are removed, not tabs or line ends. The result points into the caller's text and is
// valid only as long as that text is.
template <class Char>
std::basic_string_view<Char> BlanksTrimmedOf(std::basic_string_view<Char> text) {
  size_t first = 0, last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  return text.substr(first, last - first);
}

template <class String>
void TrimBlanksOf(String& text) {
  // The view points into text itself, so a new string is built from it before text is replaced.
  text = String(BlanksTrimmedOf(std::basic_string_view<typename String::value_type>(text)));
}

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E' || c == 'e';
}

// Cuts a text at the first occurrence of stop; a wildcard stop keeps itself, the character after it
// and the run of letters and digits that follows.
void CutAtStop(AnsiString& text, const AnsiString& stop, bool wildcard) {
  size_t at = text.find(stop);
  if (at == AnsiString::npos) return;
  if (!wildcard) {
    text.resize(at);
    return;
  }
  // Stop "-" cuts "AB-12 x" to "AB"; as a wildcard it leaves "AB-12".
  size_t end = at + stop.size();
  if (end < text.size()) ++end;
  while (end < text.size() && IsAsciiAlnum(text[end])) ++end;
  text.resize(end);
}

void KeepAlnum(AnsiString& text) {
  std::erase_if(text, [](char c) { return !IsAsciiAlnum(c); });
}

}  // namespace

void TrimBlanks(AnsiString& text) {
  TrimBlanksOf(text);
}
std::string_view BlanksTrimmed(std::string_view text) {
  return BlanksTrimmedOf(text);
}
void TrimBlanksW(WideString& text) {
  TrimBlanksOf(text);
}

void TrimOrZero(AnsiString& text) {
  TrimBlanks(text);
  if (text.empty()) text.assign(1, '0');
}

AnsiString TrimTrailingCRLF(const AnsiString& text) {
  // Only complete CR LF pairs at the end are removed; a lone CR or LF stays and ends the loop.
  size_t n = text.size();
  while (n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n') n -= 2;
  return text.substr(0, n);
}

void TrimLineBreaks(AnsiString& text) {
  auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
  size_t first = 0, last = text.size();
  while (first < last && isBreak(text[first])) ++first;
  while (last > first && isBreak(text[last - 1])) --last;
  text = text.substr(first, last - first);
}

AnsiString FirstLineOfPChar(const char* text) {
  if (text == nullptr) return "";
  return AnsiString(text, std::strcspn(text, "\r"));
}

// Null means that no text follows, but line has still been filled with the last line, so use it
// before testing the result. "a\r\nb" gives "a" and then "b" with null; a CR LF at the very end
// gives one more, empty line. A null position leaves line as it was.
const char* NextTextLine(const char* position, AnsiString& line) {
  if (position == nullptr) return nullptr;
  size_t n = std::strcspn(position, "\r");
  line.assign(position, n);
  const char* p = position + n;
  if (*p == '\0') return nullptr;
  ++p;  // the CR
  if (*p == '\n') ++p;
  return p;
}

// False means only that a number could not be read: without the keyword the result is true and
// value stays unchanged. In "Max=12.5, x" the keyword "max=" leaves "12.5," after the cut at the
// blank and "12.5" after the cut at the comma.
bool ReadKeywordNumber(const AnsiString& text, const AnsiString& keyword, float& value) {
  if (keyword.empty()) return true;
  AnsiString upperText = AnsiUpperCase(text);
  AnsiString upperKeyword = AnsiUpperCase(keyword);
  size_t at = upperText.find(upperKeyword);
  if (at == AnsiString::npos) return true;
  AnsiString rest = Trim(std::string_view(upperText).substr(at + upperKeyword.size()));
  rest = rest.substr(0, rest.find(' '));
  rest = Trim(rest.substr(0, rest.find(',')));
  double parsed = 0;
  bool ok = TextToReal(rest, parsed);
  // Value is written even when the reading failed; it is then UndefReal, as it is when nothing
  // follows the keyword.
  value = static_cast<float>(parsed);
  return ok;
}

// The number is removed from text as well as read: "  1.5e-3abc" gives 0.0015 and leaves "abc".
// With skip set, text keeps even its leading blanks and value is 0.
void CutLeadingNumber(AnsiString& text, float& value, bool skip) {
  value = 0;
  if (text.empty() || skip) return;
  size_t first = 0;
  while (first < text.size() && text[first] == ' ') ++first;
  text.erase(0, first);
  size_t n = 0;
  while (n < text.size()) {
    char c = text[n];
    // A sign belongs to the number only at its start or after an exponent letter, so "1-2" gives 1
    // and leaves "-2".
    bool signAllowed = n == 0 || text[n - 1] == 'e' || text[n - 1] == 'E';
    if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || ((c == '+' || c == '-') && signAllowed))
      ++n;
    else
      break;
  }
  AnsiString number = text.substr(0, n);
  text.erase(0, n);
  double parsed = 0;
  if (!number.empty() && TextToReal(number, parsed)) value = static_cast<float>(parsed);
}

// Position counts from 1. Signs are accepted anywhere in the run, so "1-2" reaches TextToReal as
// one piece; text that cannot be read gives 0.
float NumberAtPosition(const AnsiString& text, int position) {
  if (position < 1 || static_cast<size_t>(position) > text.size()) return 0;
  size_t start = static_cast<size_t>(position) - 1, end = start;
  while (end < text.size() && IsNumberChar(text[end])) ++end;
  if (end == start) return 0;
  double parsed = 0;
  return TextToReal(text.substr(start, end - start), parsed) ? static_cast<float>(parsed) : 0.0f;
}

bool IsAlphaNumAt(const AnsiString& text, int position) {
  return position >= 1 && static_cast<size_t>(position) <= text.size() &&
         IsAsciiAlnum(text[static_cast<size_t>(position) - 1]);
}

bool TextValuesMatch(const AnsiString& A, const AnsiString& B, const AnsiString& Stop, bool alnumOnly,
                     bool caseSensitive) {
  AnsiString stop = Trim(Stop);
  // Texts compared whole match as they stand, or upper-cased character by character: no copies.
  if (stop.empty() && !alnumOnly) {
    if (caseSensitive) return A == B;
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char x, char y) {
             return AnsiUpperChar(x) == AnsiUpperChar(y);
           });
  }
  AnsiString a = A, b = B;
  if (!caseSensitive) {
    stop = AnsiUpperCase(stop);
    a = AnsiUpperCase(a);
    b = AnsiUpperCase(b);
  }
  bool wildcard = !stop.empty() && stop.back() == '*';
  // A stop of "*" alone becomes empty here and cuts nothing. An empty stop must not reach
  // CutAtStop, which would find it at the start of each text.
  if (wildcard) stop.pop_back();
  if (!stop.empty()) {
    CutAtStop(a, stop, wildcard);
    CutAtStop(b, stop, wildcard);
  }
  // This comes after the cut because it would remove a stop such as "-" before it could be found.
  if (alnumOnly) {
    KeepAlnum(a);
    KeepAlnum(b);
  }
  return a == b;
}

void IncrementIDText(AnsiString& text) {
  if (text.empty()) return;
  // The rightmost character that can still go up is raised, and the letters and digits after it
  // return to their lowest: "A9z" becomes "B0a". Other characters are passed over and kept.
  for (size_t i = text.size(); i-- > 0;) {
    char& c = text[i];
    if ((c >= '0' && c <= '8') || (c >= 'A' && c <= 'Y') || (c >= 'a' && c <= 'y')) {
      ++c;
      for (size_t j = i + 1; j < text.size(); ++j) {
        char& r = text[j];
        if (r >= '0' && r <= '9')
          r = '0';
        else if (r >= 'A' && r <= 'Z')
          r = 'A';
        else if (r >= 'a' && r <= 'z')
          r = 'a';
      }
      return;
    }
  }
  // Nothing could be raised, so the text grows by one character of the first one's kind: "99"
  // becomes "100", "ZZ" becomes "AAA".
  const char first = text[0];
  const size_t n = text.size();
  if (first >= '0' && first <= '9') {
    text.assign(n + 1, '0');
    text[0] = '1';
  } else if (first >= 'A' && first <= 'Z') {
    text.assign(n + 1, 'A');
  } else if (first >= 'a' && first <= 'z') {
    text.assign(n + 1, 'a');
  } else {
    text.insert(text.begin(), '1');
  }
}

// Position is the length of the first piece, its break character included: "ab cd" with limit 4
// gives 3. A text within the limit gives the limit itself, and 0 means that no break was found.
void FindBreakPosition(const AnsiString& text, uint8_t limit, uint8_t& position) {
  position = limit;
  if (text.size() <= limit) return;
  while (position > 0) {
    char c = text[position - 1u];
    if (c == ' ' || c == '-' || c == ',' || c == '.') break;
    --position;
  }
}

namespace {

void WriteWrappedPiece(TextFile& file, AnsiString piece) {
  constexpr uint8_t Limit = 80;
  while (piece.size() > Limit) {
    uint8_t position = 0;
    FindBreakPosition(piece, Limit, position);
    // Without this, 80 characters with no break would remove nothing and the loop would not end.
    if (position == 0) position = Limit;
    Writeln(file, std::string_view(piece).substr(0, position));
    piece.erase(0, position);
  }
  Writeln(file, piece);
}

}  // namespace

void WriteWrappedText(TextFile& file, const AnsiString& text) {
  size_t start = 0;
  for (size_t end = text.find("\r\n"); end != AnsiString::npos; end = text.find("\r\n", start)) {
    WriteWrappedPiece(file, Trim(std::string_view(text).substr(start, end - start)));
    start = end + 2;
  }
  // The piece after the last CR LF is not trimmed, and it is written even when empty, so an empty
  // text still gives one line.
  WriteWrappedPiece(file, text.substr(start));
}
