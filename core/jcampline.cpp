/*
 * Turns one table line into an abscissa and a list of single-precision ordinates.
 * ParseJcampDataLine strips the comment, takes the leading number and then picks a parser from the
 * look of the remainder: plain when it holds a blank or is itself a number, PAC when it holds a
 * sign, ASDF otherwise. The parsers append to a list cleared just before, and ordinates read ahead
 * of an error stay in it.
 */
#include "core/jcampline.h"

#include "core/int32list.h"
#include "core/textutils.h"
#include "platform/rtl/sysutils.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// The run ends at a plus sign or a letter, since + can begin a PAC ordinate and E is the SQZ
// character for 5.
bool IsAbscissaChar(char c) {
  return c == '-' || c == '.' || IsDigit(c);
}

bool ParseReal(const AnsiString& text, double& value) {
  return TryStrToFloat(text, value);
}

// Number of leading characters of text (from offset from) that satisfy accept.
template <class Pred>
size_t RunLength(const AnsiString& text, size_t from, Pred accept) {
  size_t i = from;
  while (i < text.size() && accept(text[i])) ++i;
  return i - from;
}

// Leading digit text (with "-" for negative letters) and kind of an ASDF character; false for others.
bool ClassifyAsdf(char c, AnsiString& lead, int32_t& kind) {
  // The character stands for the first digit, so B23 becomes 2 and 23, read as 223, and b23
  // becomes -223. S to Z count 1 to 8 and s stands for 9.
  if (c == '@' || (c >= 'A' && c <= 'I')) {
    kind = asdfSQZ;
    lead = AnsiString(1, c == '@' ? '0' : char('1' + (c - 'A')));
  } else if (c >= 'a' && c <= 'i') {
    kind = asdfSQZ;
    lead = AnsiString("-") + char('1' + (c - 'a'));
  } else if (c == '%' || (c >= 'J' && c <= 'R')) {
    kind = asdfDIF;
    lead = AnsiString(1, c == '%' ? '0' : char('1' + (c - 'J')));
  } else if (c >= 'j' && c <= 'r') {
    kind = asdfDIF;
    lead = AnsiString("-") + char('1' + (c - 'j'));
  } else if (c >= 'S' && c <= 'Z') {
    kind = asdfDUP;
    lead = AnsiString(1, char('1' + (c - 'S')));
  } else if (c == 's') {
    kind = asdfDUP;
    lead = "9";
  } else {
    return false;
  }
  return true;
}

int32_t ParsePlain(const AnsiString& rest, TInt32List& values) {
  size_t i = 0;
  while (i < rest.size()) {
    i += RunLength(rest, i, [](char c) { return c == ' '; });
    const size_t len = RunLength(rest, i, [](char c) { return c != ' '; });
    if (len == 0) break;
    double v;
    if (!ParseReal(rest.substr(i, len), v)) return 4;
    values.AddSingle(static_cast<float>(v));
    i += len;
  }
  return 0;
}

int32_t ParsePac(AnsiString rest, TInt32List& values) {
  while (rest.size() > 1) {
    const float sign = rest[0] == '-' ? -1.0f : 1.0f;
    // The search starts at 1 to pass over the number's own sign: +12-5 gives 12 here and leaves -5
    // for the next round.
    const size_t end = rest.find_first_of("+-", 1);
    AnsiString number = rest.substr(1, end == AnsiString::npos ? AnsiString::npos : end - 1);
    rest.erase(0, end == AnsiString::npos ? rest.size() : end);
    TrimBlanks(number);
    TrimBlanks(rest);
    double v;
    if (!ParseReal(number, v)) return 6;
    values.AddSingle(static_cast<float>(sign * v));
  }
  return 0;
}

int32_t ParseAsdf(AnsiString rest, TInt32List& values, bool& difUsed) {
  int32_t value, kind;
  ReadAsdfToken(rest, value, kind);
  // DIF and DUP build on an earlier ordinate, so the first token has to be an SQZ value.
  if (kind != asdfSQZ) return 5;
  // Ordinates accumulate in single precision: each is the previous single plus the token.
  float y = static_cast<float>(value);
  values.AddSingle(y);
  int32_t prevKind = kind, prevValue = value;
  while (!rest.empty()) {
    ReadAsdfToken(rest, value, kind);
    switch (kind) {
      case asdfSQZ:
        y = static_cast<float>(value);
        values.AddSingle(y);
        break;
      case asdfDIF:
        y = static_cast<float>(double(y) + value);
        values.AddSingle(y);
        difUsed = true;
        break;
      case asdfDUP:
        // The count includes the ordinate already stored, so 3 adds two more. After a DIF token
        // the difference is repeated, not the ordinate: A0JU gives 10, 11, 12, 13, while A0U gives
        // 10, 10, 10.
        if (value > 1) {
          difUsed = true;
          if (prevKind == asdfDUP) return 7;
          if (value - 1 > MaxLineOrdinates - values.Count()) return 6;
          for (int32_t k = 1; k < value; ++k) {
            if (prevKind == asdfDIF) y = static_cast<float>(double(y) + prevValue);
            values.AddSingle(y);
          }
        }
        break;
      default:
        // An unknown character stays at the front of rest, so going on would loop forever.
        return 6;
    }
    prevKind = kind;
    prevValue = value;
  }
  return 0;
}

}  // namespace

AnsiString CutDollarComment(const AnsiString& line) {
  AnsiString s = line.substr(0, line.find("$$"));
  for (char& c : s)
    if (c == '\t') c = ' ';
  return s;
}

void ReadAsdfToken(AnsiString& text, int32_t& value, int32_t& kind) {
  kind = asdfNone;
  value = 0;
  if (text.empty()) return;
  AnsiString digits;
  int32_t k;
  if (!ClassifyAsdf(text[0], digits, k)) return;
  const size_t len = 1 + RunLength(text, 1, IsDigit);
  digits += text.substr(1, len - 1);
  text.erase(0, len);
  // Digits too large for 32 bits leave kind at asdfNone although the token has been removed from
  // text.
  if (TryStrToInt(digits, value)) {
    kind = k;
  } else {
    value = 0;
  }
}

int32_t ParseJcampDataLine(const AnsiString& line, TInt32List* values, float& x, bool& compressed,
                           bool& difUsed) {
  AnsiString s = CutDollarComment(line);
  TrimBlanks(s);
  if (s.empty()) return 1;
  const size_t len = RunLength(s, 0, IsAbscissaChar);
  double abscissa;
  if (len == 0 || !ParseReal(s.substr(0, len), abscissa)) return 2;
  // Up to here x, compressed and difUsed are untouched, so results 1 to 3 leave the caller's
  // values as they were.
  if (values == nullptr) return 3;
  values->Clear();
  x = static_cast<float>(abscissa);
  AnsiString rest = s.substr(len);
  TrimBlanks(rest);
  double dummy;
  compressed = rest.find(' ') == AnsiString::npos && !ParseReal(rest, dummy);
  difUsed = false;
  if (!compressed) return ParsePlain(rest, *values);
  if (rest.find_first_of("+-") != AnsiString::npos) return ParsePac(rest, *values);
  return ParseAsdf(rest, *values, difUsed);
}
