/*
 * Converts text between Windows-1252, UTF-8 and UTF-16, changes its case, and compares it in byte,
 * ASCII-folded or linguistic order. A conversion decodes one code point at a time, replaces what
 * is malformed or has no target byte, and appends the rest in the target encoding. Casing and
 * linguistic order read two tables built at compile time; the collation table derives the capitals
 * from the case table, so the case table must be defined first. A linguistic comparison walks both
 * texts again for each level and stops at the first level that differs. No state is kept between
 * calls.
 */
#include "platform/rtl/ansi.h"

#include <array>
#include <cstdint>

namespace {

// Code points of the bytes 0x80-0x9F; the rest of Windows-1252 equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kUnmappable = '?';

// Only 0x80-0x9F need the table: 0x80 gives kHigh[0], U+20AC, while 0xE9 is already U+00E9.
inline char16_t ToWide(unsigned char b) {
  return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b;
}

// Inverse of ToWide. Code points 0x80-0x9F must not pass straight through, because those bytes
// stand for other characters: U+20AC is found at index 0 and gives 0x80, U+0081 is found at index
// 1 and gives 0x81, but U+0080 is not in the table and becomes '?'.
char FromCodePoint(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (unsigned i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<char>(0x80 + i);
  return kUnmappable;
}

// Expects a code point up to 0x10FFFF and does not check it, so callers replace kBad first. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Lies above 0x10FFFF, so no decoded character can be mistaken for it.
constexpr char32_t kBad = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at s[i], advancing i; malformed input yields kBad and skips
// one byte, so the next character is still read.
char32_t NextUtf8(std::string_view s, size_t& i) {
  // The caller guarantees i < s.size(). Every path below advances i by at least one, which is what
  // ends the callers' loops.
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len;
  char32_t cp;
  // The smallest code point that needs a sequence of this length, used below to reject overlong
  // forms.
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kBad;
  }
  // The sequence would run past the end of the text; this test must come before the loop that
  // reads its continuation bytes.
  if (i + len > s.size()) {
    ++i;
    return kBad;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    // Continuation bytes have the form 10xxxxxx. In E2 41 the second byte fails, only E2 is
    // skipped, and the 'A' is decoded by the next call.
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kBad;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms, values beyond Unicode and encoded surrogates. C0 80 decodes to 0,
  // which is below the minimum of 0x80 for two bytes, so it is not taken for a NUL.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kBad;
  }
  i += len;
  return cp;
}

// Decodes one UTF-16 unit or surrogate pair; a lone surrogate yields kBad.
char32_t NextUtf16(std::u16string_view s, size_t& i) {
  // The unit is consumed before it is examined, so a lone surrogate costs one unit and the unit
  // after it is still decoded by itself.
  const char16_t u = s[i++];
  if (u < 0xD800 || u > 0xDFFF) return u;
  // A high surrogate counts only with a low one right behind it. D83D DE00 gives 0x10000 + (0x3D
  // << 10) + 0x200 = U+1F600.
  if (u <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF)
    return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i++] - 0xDC00);
  return kBad;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    // The 20 bits left after subtracting 0x10000 are shared between two units: U+1F600 leaves
    // 0xF600, whose upper ten bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// ---- casing ----

struct CaseTables {
  std::array<char, 256> upper{};
  std::array<char, 256> lower{};
  constexpr CaseTables() {
    // Every byte starts as its own capital and small letter, so digits, symbols and letters
    // without an 8-bit partner pass through unchanged.
    for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<char>(i);
    auto pair = [this](int up, int lo) {
      upper[lo] = static_cast<char>(up);
      lower[up] = static_cast<char>(lo);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    // 0xD7 and 0xF7 are the multiplication and division signs; they lie 32 apart like a letter
    // pair but must not be folded into each other.
    for (int c = 0xC0; c <= 0xDE; ++c)
      if (c != 0xD7) pair(c, c + 32);
    pair(0x8A, 0x9A);  // Š š
    pair(0x8C, 0x9C);  // Œ œ
    pair(0x8E, 0x9E);  // Ž ž
    pair(0x9F, 0xFF);  // Ÿ ÿ
  }
};
constexpr CaseTables kCase;

// ---- linguistic order ----

// Per byte: up to two primary weights (0 = none), a secondary (accent) weight and a
// tertiary (case) weight, the latter two applying to each of the primary weights.
struct Collation {
  std::array<std::array<uint16_t, 2>, 256> primary{};
  std::array<uint8_t, 256> secondary{};
  std::array<uint8_t, 256> tertiary{};

  constexpr Collation() {
    // Starts at 1 because a primary weight of 0 marks an ignorable character or an absent second
    // weight.
    uint16_t next = 1;
    // Hands out rising weights, so the order of the calls below is the sort order; moving a call
    // moves its character in every linguistic comparison.
    auto own = [&](int b) { primary[b][0] = next++; };
    // Controls and undefined bytes first, in byte order.
    for (int b = 0; b < 0x20; ++b) own(b);
    own(0x7F);
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) own(b);
    // Blanks, punctuation and symbols.
    own(' ');
    // The no-break space equals a blank on the first level and follows it on the second.
    primary[0xA0][0] = primary[' '][0];
    secondary[0xA0] = 1;
    // Hyphen, apostrophe and soft hyphen keep primary weight 0: as in a word sort they are
    // passed over until everything else ties ("coop" < "co-op" < "cop").
    for (int b = 0x21; b < 0x7F; ++b)
      if (!IsAsciiAlnum(b) && !IsIgnorable(b)) own(b);
    for (int b : {0x80, 0x82, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8B, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
                  0x97, 0x98, 0x99, 0x9B, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAB, 0xAC,
                  0xAE, 0xAF, 0xB0, 0xB1, 0xB4, 0xB6, 0xB7, 0xB8, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xD7, 0xF7})
      own(b);
    // Digits; superscripts share their digit's weight.
    for (int b = '0'; b <= '9'; ++b) own(b);
    // AccentOf copies the weight the base has at that moment, so it can run only after the digits
    // have theirs. The same holds for the letters further down.
    AccentOf(0xB9, '1');
    AccentOf(0xB2, '2');
    AccentOf(0xB3, '3');
    // Letters, lower case carrying the weight; upper case differs on the third level.
    for (int b = 'a'; b <= 'z'; ++b) {
      own(b);
      if (b == 'z') own(0xFE);  // þ after z
    }
    own(0xB5);  // µ after the Latin letters
    const int accented[][2] = {{0xE0, 'a'}, {0xE1, 'a'}, {0xE2, 'a'}, {0xE3, 'a'}, {0xE4, 'a'}, {0xE5, 'a'},
                               {0xAA, 'a'}, {0xE7, 'c'}, {0xF0, 'd'}, {0xE8, 'e'}, {0xE9, 'e'}, {0xEA, 'e'},
                               {0xEB, 'e'}, {0x83, 'f'}, {0xEC, 'i'}, {0xED, 'i'}, {0xEE, 'i'}, {0xEF, 'i'},
                               {0xF1, 'n'}, {0xF2, 'o'}, {0xF3, 'o'}, {0xF4, 'o'}, {0xF5, 'o'}, {0xF6, 'o'},
                               {0xF8, 'o'}, {0xBA, 'o'}, {0x9A, 's'}, {0xF9, 'u'}, {0xFA, 'u'}, {0xFB, 'u'},
                               {0xFC, 'u'}, {0xFD, 'y'}, {0xFF, 'y'}, {0x9E, 'z'}};
    for (const auto& a : accented) AccentOf(a[0], a[1]);
    Expansion(0xE6, 'a', 'e');  // æ
    Expansion(0x9C, 'o', 'e');  // œ
    Expansion(0xDF, 's', 's');  // ß
    // Capitals: the weights of their small letter, third level 1.
    for (int b = 0; b < 256; ++b) {
      // Must come after all small letters are complete, since it copies their weights. É (0xC9)
      // takes the primary weight of 'e' and the secondary weight 0xE9 from é, and Æ takes both
      // primary weights of æ.
      const int lo = static_cast<unsigned char>(kCase.lower[b]);
      if (lo != b) {
        primary[b] = primary[lo];
        secondary[b] = secondary[lo];
        tertiary[b] = 1;
      }
    }
  }

  static constexpr bool IsIgnorable(int b) { return b == '-' || b == '\'' || b == 0xAD; }
  static constexpr bool IsAsciiAlnum(int b) {
    return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
  }
  // The byte itself serves as the accent weight, so a plain letter (0) precedes its accented
  // forms, and these follow one another in byte order: e, è (0xE8), é (0xE9).
  constexpr void AccentOf(int b, int base) {
    primary[b][0] = primary[base][0];
    secondary[b] = static_cast<uint8_t>(b);
  }
  // One byte yields two elements, both carrying the accent weight. "æ" thus ties with "ae" on the
  // first level and sorts after it on the second, 0xE6 against 0.
  constexpr void Expansion(int b, int first, int second) {
    primary[b][0] = primary[first][0];
    primary[b][1] = primary[second][0];
    secondary[b] = static_cast<uint8_t>(b);
  }
};
constexpr Collation kColl;

// Walks a text's collation elements (one per primary weight).
class Elements {
 public:
  // Only a view is held, so the text must outlive the walk.
  explicit Elements(std::string_view s) : s_(s) {}
  // Next element's weight at the given level (1..3), passing over the ignorable characters;
  // false at the end.
  bool Next(int level, unsigned& w) {
    while (pos_ < s_.size() && kColl.primary[static_cast<unsigned char>(s_[pos_])][0] == 0) ++pos_;
    if (pos_ >= s_.size()) return false;
    const auto b = static_cast<unsigned char>(s_[pos_]);
    switch (level) {
      case 1:
        w = kColl.primary[b][half_];
        break;
      case 2:
        w = kColl.secondary[b];
        break;
      default:
        w = kColl.tertiary[b];
        break;
    }
    // After the first half of an expansion the position stays put, so the next call returns the
    // second weight of the same byte.
    if (half_ == 0 && kColl.primary[b][1] != 0) {
      half_ = 1;
    } else {
      half_ = 0;
      ++pos_;
    }
    return true;
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
  int half_ = 0;
};

// A text that runs out first sorts first. The walk restarts for each level, so an accent early in
// a text cannot outweigh a different base letter later on.
int CompareLevel(std::string_view a, std::string_view b, int level) {
  Elements ea(a), eb(b);
  unsigned wa = 0, wb = 0;
  for (;;) {
    const bool ha = ea.Next(level, wa);
    const bool hb = eb.Next(level, wb);
    if (!ha || !hb) return ha ? 1 : (hb ? -1 : 0);
    if (wa != wb) return wa < wb ? -1 : 1;
  }
}

// Last level: the ignorable characters, by position and then by byte; a text without
// them comes first.
int CompareIgnorables(std::string_view a, std::string_view b) {
  // Moves i on to the next ignorable character, if there is one.
  auto next = [](std::string_view s, size_t& i) {
    while (i < s.size() && kColl.primary[static_cast<unsigned char>(s[i])][0] != 0) ++i;
    return i < s.size();
  };
  size_t i = 0, j = 0;
  for (;; ++i, ++j) {
    const bool ha = next(a, i), hb = next(b, j);
    if (!ha || !hb) return ha ? 1 : (hb ? -1 : 0);
    // Of two texts alike in everything else, the one whose ignorable character stands earlier
    // comes first: "co-op" (2) precedes "coo-p" (3).
    if (i != j) return i < j ? -1 : 1;
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
  }
}

// Compares on the levels 1..levels, then on the ignorable characters.
int Linguistic(std::string_view a, std::string_view b, int levels) {
  // With two levels case is never looked at; with three, "a" precedes "A" once base letters and
  // accents tie.
  for (int level = 1; level <= levels; ++level)
    if (int r = CompareLevel(a, b, level)) return r;
  return CompareIgnorables(a, b);
}

inline unsigned char AsciiUpper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

}  // namespace

std::string AnsiToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out += c;
    else
      AppendUtf8(out, ToWide(b));
  }
  return out;
}

AnsiString Utf8ToAnsi(std::string_view s) {
  AnsiString out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    // ASCII bytes are copied directly; only the others go through the decoder.
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      out += s[i++];
      continue;
    }
    const char32_t cp = NextUtf8(s, i);
    out += cp == kBad ? kUnmappable : FromCodePoint(cp);
  }
  return out;
}

WideString AnsiToWide(std::string_view s) {
  // Each byte becomes exactly one UTF-16 unit, as no code point in the table exceeds 0xFFFF, so
  // the length is known in advance.
  WideString out(s.size(), u'\0');
  for (size_t i = 0; i < s.size(); ++i) out[i] = ToWide(static_cast<unsigned char>(s[i]));
  return out;
}

AnsiString WideToAnsi(std::u16string_view s) {
  AnsiString out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const char32_t cp = NextUtf16(s, i);
    out += cp == kBad ? kUnmappable : FromCodePoint(cp);
  }
  return out;
}

WideString Utf8ToWide(std::string_view s) {
  WideString out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const char32_t cp = NextUtf8(s, i);
    AppendUtf16(out, cp == kBad ? U'?' : cp);
  }
  return out;
}

std::string WideToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const char32_t cp = NextUtf16(s, i);
    AppendUtf8(out, cp == kBad ? U'?' : cp);
  }
  return out;
}

char16_t AnsiCharToWide(char c) {
  return ToWide(static_cast<unsigned char>(c));
}

char AnsiUpperChar(char c) {
  // The cast matters: where char is signed, a byte from 0x80 up would otherwise be a negative
  // index.
  return kCase.upper[static_cast<unsigned char>(c)];
}
char AnsiLowerChar(char c) {
  return kCase.lower[static_cast<unsigned char>(c)];
}

AnsiString AnsiUpperCase(std::string_view s) {
  AnsiString out(s);
  for (char& c : out) c = kCase.upper[static_cast<unsigned char>(c)];
  return out;
}

AnsiString AnsiLowerCase(std::string_view s) {
  AnsiString out(s);
  for (char& c : out) c = kCase.lower[static_cast<unsigned char>(c)];
  return out;
}

AnsiString UpperCase(std::string_view s) {
  AnsiString out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

AnsiString LowerCase(std::string_view s) {
  AnsiString out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// Returns the difference of the first unequal bytes, or of the lengths when one text begins the
// other, so callers may rely on the sign only. Bytes count as unsigned, which places 0x80-0xFF
// after ASCII.
int CompareStr(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

// Folding to capitals rather than small letters affects the order of the characters between 'Z'
// and 'a': "a" is compared as 0x41 and so precedes "_" (0x5F).
int CompareText(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char ca = AsciiUpper(static_cast<unsigned char>(a[i]));
    const unsigned char cb = AsciiUpper(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool SameText(std::string_view a, std::string_view b) {
  // ASCII folding never changes the length, so texts of different sizes are rejected without a
  // comparison.
  return a.size() == b.size() && CompareText(a, b) == 0;
}
bool SameStr(std::string_view a, std::string_view b) {
  return a == b;
}

int AnsiCompareStr(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  if (int r = Linguistic(a, b, 3)) return r;
  return a < b ? -1 : 1;
}

// Leaves out the case level, so 0 also comes back for texts that differ in case alone. Accents and
// hyphens still count: "É" equals "é", but "e" differs from "é" and "coop" from "co-op".
int AnsiCompareText(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  return Linguistic(a, b, 2);
}

bool AnsiSameStr(std::string_view a, std::string_view b) {
  return a == b;
}
bool AnsiSameText(std::string_view a, std::string_view b) {
  return AnsiCompareText(a, b) == 0;
}
