/*
 * Converts a tree of TTextObject to text and back. The writer walks the tree recursively and
 * appends to one output string, passing the indent level down. The reader is a recursive descent
 * over the text with a single shared position: each method starts at the position the previous one
 * left, moves it past what it accepts, and returns false on a fault, which its callers pass
 * straight up. Both sides must agree on the notation, so a change to how a value is written needs
 * a matching look at how it is read.
 */
#include "platform/gui/componenttext.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "platform/rtl/ansi.h"

namespace {

const char* const LineBreak = "\r\n";
// Strings and binary data wrap after this many characters and bytes.
constexpr size_t StringLineLength = 64;
// 32 bytes make 64 hex digits, so binary lines are as long as full string lines.
constexpr size_t BytesPerLine = 32;

// ---- writing ----

class TTextWriter {
 public:
  AnsiString Out;

  void Object(const TTextObject& object, int32_t level) {
    Indent(level);
    Out += "object ";
    // An object without a name is written as its class alone; the reader tells the two forms apart
    // by the colon.
    if (!object.Name.empty()) Out += object.Name + ": ";
    Out += object.ClassName;
    Out += LineBreak;
    for (const TTextProperty& p : object.Properties) Property(p, level + 1);
    for (const TTextObject& child : object.Children) Object(child, level + 1);
    Indent(level);
    Out += "end";
    Out += LineBreak;
  }

 private:
  void Indent(int32_t level) { Out.append(static_cast<size_t>(level) * 2, ' '); }
  void NewLine(int32_t level) {
    Out += LineBreak;
    Indent(level);
  }

  void Property(const TTextProperty& p, int32_t level) {
    Indent(level);
    Out += p.Name + " = ";
    Value(p.Value, level);
    Out += LineBreak;
  }

  // The level is that of the line the value starts on. Whatever goes on to further lines is
  // indented from there, one step deeper for list items and string pieces and two for the
  // properties of a collection item.
  void Value(const TTextValue& v, int32_t level) {
    switch (v.Kind) {
      case TTextValue::vkInteger:
        Out += std::to_string(v.Integer);
        break;
      case TTextValue::vkFloat:
        Out += FloatText(v.Float);
        break;
      case TTextValue::vkString:
        String(v.Str, level);
        break;
      case TTextValue::vkIdent:
        Out += v.Str;
        break;
      case TTextValue::vkSet: {
        Out += '[';
        for (size_t i = 0; i < v.Names.size(); ++i) Out += (i ? ", " : "") + v.Names[i];
        Out += ']';
        break;
      }
      case TTextValue::vkList:
        Out += '(';
        for (const TTextValue& item : v.Items) {
          NewLine(level + 1);
          Value(item, level + 1);
        }
        // The bracket closes on the line of the last item, and an empty list comes out as ().
        Out += ')';
        break;
      case TTextValue::vkBinary:
        Binary(v.Str, level);
        break;
      case TTextValue::vkCollection:
        Out += '<';
        for (const std::vector<TTextProperty>& item : v.Collection) {
          NewLine(level + 1);
          Out += "item";
          Out += LineBreak;
          for (const TTextProperty& p : item) Property(p, level + 2);
          Indent(level + 1);
          Out += "end";
        }
        Out += '>';
        break;
    }
  }

  // Printable runs in quotes, other characters and the quote itself as #nn; a long string goes on
  // over several lines joined by " +".
  void String(const AnsiString& s, int32_t level) {
    // Without the pair of quotes an empty string would leave nothing after the equals sign, and
    // the reader would find no value.
    if (s.empty()) {
      Out += "''";
      return;
    }
    if (s.size() > StringLineLength) NewLine(level + 1);
    // Line length is counted in characters of the source string, not of the output. A string of
    // 100 letters starts on a new line, gives 64 of them in quotes, then " +", then the other 36
    // on the next line.
    size_t i = 0, lineStart = 0;
    while (i < s.size()) {
      bool lineFull = false;
      // The unsigned cast keeps bytes from 128 up in the printable branch; as negative chars they
      // would fail the comparison with a space. A quote splits the run: It's becomes 'It'#39's'.
      auto c = static_cast<unsigned char>(s[i]);
      if (c >= ' ' && c != '\'') {
        size_t j = i;
        do {
          ++i;
        } while (i < s.size() && static_cast<unsigned char>(s[i]) >= ' ' && s[i] != '\'' &&
                 i - lineStart < StringLineLength);
        lineFull = i - lineStart >= StringLineLength;
        Out += '\'';
        Out.append(s, j, i - j);
        Out += '\'';
      } else {
        Out += '#' + std::to_string(c);
        ++i;
        lineFull = i - lineStart >= StringLineLength;
      }
      // The last piece gets no plus sign, as the reader joins only when another piece follows it.
      if (lineFull && i < s.size()) {
        Out += " +";
        NewLine(level + 1);
        lineStart = i;
      }
    }
  }

  void Binary(const AnsiString& bytes, int32_t level) {
    static const char Hex[] = "0123456789ABCDEF";
    Out += '{';
    for (size_t i = 0; i < bytes.size(); i += BytesPerLine) {
      NewLine(level + 1);
      for (size_t j = i; j < bytes.size() && j < i + BytesPerLine; ++j) {
        auto b = static_cast<unsigned char>(bytes[j]);
        Out += Hex[b >> 4];
        Out += Hex[b & 15];
      }
    }
    Out += '}';
  }

  // Fixed notation with 18 decimals, as the component library writes its floating-point values;
  // the digits are the shortest that read back to the same double.
  static AnsiString FloatText(double v) {
    // Fixed notation of doubles near 1e308 takes 309 digits before the point, hence the large
    // buffer.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    if (ec != std::errc()) return "0.000000000000000000";
    AnsiString s(buffer, end);
    size_t dot = s.find('.');
    // Whole numbers come without a point, and the reader would take them for integers. 3 becomes
    // "3." and then gets 18 zeros; 1.5 has one decimal and gets 17 more. Values with more than 18
    // decimals keep them all.
    if (dot == AnsiString::npos) {
      s += '.';
      dot = s.size() - 1;
    }
    size_t decimals = s.size() - dot - 1;
    if (decimals < 18) s.append(18 - decimals, '0');
    return s;
  }
};

// ---- reading ----

class TTextReader {
 public:
  explicit TTextReader(const AnsiString& text) : FText(text) {}

  bool Object(TTextObject& object, int32_t depth) {
    // The outermost object is at depth 1. Child objects, lists and collections each add one, and
    // this limit bounds the recursion of the reader.
    if (depth > MaxComponentTextNesting) return false;
    AnsiString word;
    if (!Ident(word) ||
        !(SameText(word, "object") || SameText(word, "inherited") || SameText(word, "inline")))
      return false;
    // The first identifier may be a name or a class; only a colon after it makes it the name.
    AnsiString first;
    if (!Ident(first)) return false;
    if (Symbol(':')) {
      object.Name = first;
      if (!Ident(object.ClassName)) {
        object.ClassName.clear();
        return false;
      }
    } else {
      object.ClassName = first;
    }
    if (Symbol('[')) {  // a child's position among its siblings
      TTextValue position;
      if (!Number(position) || !Symbol(']')) return false;
    }
    for (;;) {
      // The keyword of a child is read here as an ordinary identifier, so the position goes back
      // to it for the nested call, which expects to read the keyword itself.
      size_t mark = FPos;
      AnsiString name;
      if (!Ident(name)) return false;
      if (SameText(name, "end")) return true;
      if (SameText(name, "object") || SameText(name, "inherited") || SameText(name, "inline")) {
        FPos = mark;
        // The child enters the tree before it is read, so after a fault it stays there with what
        // was read of it. A property is added only once its value is complete.
        object.Children.emplace_back();
        if (!Object(object.Children.back(), depth + 1)) return false;
        continue;
      }
      TTextProperty p;
      p.Name = name;
      if (!Symbol('=') || !Value(p.Value, depth)) return false;
      object.Properties.push_back(std::move(p));
    }
  }

 private:
  static bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsHex(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
  // Needs a character that passed IsHex. Setting bit 0x20 turns a capital into its small letter,
  // so B and b both give 11.
  static int HexDigit(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

  void SkipBlanks() {
    while (FPos < FText.size() &&
           (FText[FPos] == ' ' || FText[FPos] == '\t' || FText[FPos] == '\r' || FText[FPos] == '\n'))
      ++FPos;
  }
  char Peek() {
    SkipBlanks();
    // A zero stands for the end of the text and matches no token, so callers need no check of
    // their own before comparing.
    return FPos < FText.size() ? FText[FPos] : '\0';
  }
  bool Symbol(char c) {
    if (Peek() != c || FPos >= FText.size()) return false;
    ++FPos;
    return true;
  }
  bool Ident(AnsiString& out) {
    if (!IsIdentStart(Peek())) return false;
    size_t start = FPos;
    // Dots belong to the identifier, so Font.Style is read as one name.
    while (FPos < FText.size() && (IsIdentStart(FText[FPos]) || IsDigit(FText[FPos]) || FText[FPos] == '.'))
      ++FPos;
    out.assign(FText, start, FPos - start);
    return true;
  }

  // Picks the reader by the first character without consuming it; the bracketed kinds therefore
  // begin by stepping over their opening bracket.
  bool Value(TTextValue& v, int32_t depth) {
    char c = Peek();
    if (c == '\'' || c == '#') return String(v);
    if (c == '-' || c == '+' || c == '$' || IsDigit(c)) return Number(v);
    if (IsIdentStart(c)) {
      v.Kind = TTextValue::vkIdent;
      return Ident(v.Str);
    }
    if (c == '[') return Set(v);
    // Tested after the simple values and sets, so those are still allowed at the deepest level,
    // while a list, binary block or collection there is refused.
    if (depth + 1 > MaxComponentTextNesting) return false;
    if (c == '(') return List(v, depth + 1);
    if (c == '{') return Binary(v);
    if (c == '<') return Collection(v, depth + 1);
    return false;
  }

  bool Number(TTextValue& v) {
    SkipBlanks();
    size_t start = FPos;
    if (FPos < FText.size() && FText[FPos] == '$') {
      ++FPos;
      uint64_t value = 0;
      size_t digits = 0;
      while (FPos < FText.size() && IsHex(FText[FPos])) {
        // A seventeenth digit would push the first one out of the 64 bits.
        if (++digits > 16) return false;
        value = value * 16 + static_cast<uint64_t>(HexDigit(FText[FPos++]));
      }
      if (digits == 0) return false;
      v.Kind = TTextValue::vkInteger;
      // Up to eight digits are taken as a signed 32-bit value: $FFFFFFFF is -1, while $0FFFFFFFF
      // with nine digits is 4294967295.
      v.Integer =
          digits <= 8 ? static_cast<int32_t>(static_cast<uint32_t>(value)) : static_cast<int64_t>(value);
      return true;
    }
    if (FPos < FText.size() && (FText[FPos] == '-' || FText[FPos] == '+')) ++FPos;
    bool isFloat = false;
    // The scan is loose and leaves the judgement to from_chars: 1.2.3 is gathered as one token and
    // then refused, because the conversion stops before its end. Values out of range fail there
    // too.
    while (FPos < FText.size()) {
      char c = FText[FPos];
      if (IsDigit(c)) {
        ++FPos;
      } else if (c == '.' || c == 'E' || c == 'e') {
        isFloat = true;
        ++FPos;
        if ((c == 'E' || c == 'e') && FPos < FText.size() && (FText[FPos] == '-' || FText[FPos] == '+'))
          ++FPos;
      } else {
        break;
      }
    }
    const char* first = FText.data() + start;
    const char* last = FText.data() + FPos;
    // from_chars accepts a leading minus but no plus.
    if (first != last && *first == '+') ++first;
    if (isFloat) {
      v.Kind = TTextValue::vkFloat;
      auto [end, ec] = std::from_chars(first, last, v.Float);
      return ec == std::errc() && end == last;
    }
    v.Kind = TTextValue::vkInteger;
    auto [end, ec] = std::from_chars(first, last, v.Integer);
    return ec == std::errc() && end == last;
  }

  // Quoted runs and #nn characters written next to each other, and pieces joined across lines by
  // "+"; pieces apart without "+" are separate values (the items of a list).
  bool String(TTextValue& v) {
    v.Kind = TTextValue::vkString;
    v.Str.clear();
    SkipBlanks();
    for (;;) {
      char c = FPos < FText.size() ? FText[FPos] : '\0';
      if (c == '\'') {
        ++FPos;
        for (;;) {
          if (FPos >= FText.size()) return false;
          char d = FText[FPos++];
          if (d == '\r' || d == '\n') return false;
          if (d == '\'') {
            // Two quotes in a row inside a run stand for one quote. The writer uses #39 instead,
            // but both forms are read.
            if (FPos < FText.size() && FText[FPos] == '\'') {
              v.Str += '\'';
              ++FPos;
              continue;
            }
            break;
          }
          v.Str += d;
        }
      } else if (c == '#') {
        ++FPos;
        uint32_t code = 0;
        size_t digits = 0;
        // Six digits at most keep the sum far below the 32-bit limit; codes above 255 do not fit a
        // character and are refused.
        while (FPos < FText.size() && IsDigit(FText[FPos]) && digits < 6) {
          code = code * 10 + static_cast<uint32_t>(FText[FPos++] - '0');
          ++digits;
        }
        if (digits == 0 || code > 255) return false;
        v.Str += static_cast<char>(code);
      } else {
        // Without a plus and a further piece the position returns to just behind the last one. In
        // a list, 'a' followed by +5 thus gives two items, as the plus is left for the number.
        size_t mark = FPos;
        if (Peek() == '+') {
          ++FPos;
          char next = Peek();
          if (next == '\'' || next == '#') continue;
        }
        FPos = mark;
        return true;
      }
    }
  }

  bool Set(TTextValue& v) {
    v.Kind = TTextValue::vkSet;
    ++FPos;
    if (Symbol(']')) return true;
    for (;;) {
      AnsiString name;
      // A name must follow each comma, so [a,] is a fault.
      if (!Ident(name)) return false;
      v.Names.push_back(name);
      if (Symbol(']')) return true;
      if (!Symbol(',')) return false;
    }
  }

  bool List(TTextValue& v, int32_t depth) {
    v.Kind = TTextValue::vkList;
    ++FPos;
    // Items have no separator. At the end of the text the bracket is not found and Value fails,
    // which ends the loop.
    while (!Symbol(')')) {
      TTextValue item;
      if (!Value(item, depth)) return false;
      v.Items.push_back(std::move(item));
    }
    return true;
  }

  bool Binary(TTextValue& v) {
    v.Kind = TTextValue::vkBinary;
    ++FPos;
    for (;;) {
      char c = Peek();
      if (c == '}') {
        ++FPos;
        return true;
      }
      // The two digits of a byte must touch; blanks are skipped only between pairs. 4A gives 4 *
      // 16 + 10 = 74.
      if (FPos + 1 >= FText.size() || !IsHex(c) || !IsHex(FText[FPos + 1])) return false;
      v.Str += static_cast<char>(HexDigit(c) * 16 + HexDigit(FText[FPos + 1]));
      FPos += 2;
    }
  }

  bool Collection(TTextValue& v, int32_t depth) {
    v.Kind = TTextValue::vkCollection;
    ++FPos;
    for (;;) {
      if (Symbol('>')) return true;
      AnsiString word;
      if (!Ident(word) || !SameText(word, "item")) return false;
      // An index in brackets is checked for form and then dropped; items keep the order of the
      // text.
      if (Symbol('[')) {
        TTextValue index;
        if (!Number(index) || !Symbol(']')) return false;
      }
      std::vector<TTextProperty> item;
      for (;;) {
        AnsiString name;
        if (!Ident(name)) return false;
        if (SameText(name, "end")) break;
        TTextProperty p;
        p.Name = name;
        if (!Symbol('=') || !Value(p.Value, depth)) return false;
        item.push_back(std::move(p));
      }
      v.Collection.push_back(std::move(item));
    }
  }

  const AnsiString& FText;
  size_t FPos = 0;
};

}  // namespace

TTextValue TTextValue::Int(int64_t v) {
  TTextValue r;
  r.Kind = vkInteger;
  r.Integer = v;
  return r;
}
TTextValue TTextValue::Real(double v) {
  TTextValue r;
  r.Kind = vkFloat;
  r.Float = v;
  return r;
}
TTextValue TTextValue::String(const AnsiString& v) {
  TTextValue r;
  r.Kind = vkString;
  r.Str = v;
  return r;
}
TTextValue TTextValue::Ident(const AnsiString& v) {
  TTextValue r;
  r.Kind = vkIdent;
  r.Str = v;
  return r;
}
TTextValue TTextValue::Set(std::vector<AnsiString> names) {
  TTextValue r;
  r.Kind = vkSet;
  r.Names = std::move(names);
  return r;
}
TTextValue TTextValue::List(std::vector<TTextValue> items) {
  TTextValue r;
  r.Kind = vkList;
  r.Items = std::move(items);
  return r;
}
TTextValue TTextValue::Binary(const AnsiString& bytes) {
  TTextValue r;
  r.Kind = vkBinary;
  r.Str = bytes;
  return r;
}

// Compares only the field that the kind uses. Different kinds are never equal, so the integer 1
// differs from the float 1.0, and floats must match exactly.
bool TTextValue::operator==(const TTextValue& other) const {
  if (Kind != other.Kind) return false;
  switch (Kind) {
    case vkInteger:
      return Integer == other.Integer;
    case vkFloat:
      return Float == other.Float;
    case vkString:
    case vkIdent:
    case vkBinary:
      return Str == other.Str;
    case vkSet:
      return Names == other.Names;
    case vkList:
      return Items == other.Items;
    case vkCollection:
      return Collection == other.Collection;
  }
  return false;
}

bool ParseComponentText(const AnsiString& text, TTextObject& Result) {
  // Clearing first means that nothing from an earlier parse survives in the result, even when the
  // header fails.
  Result = TTextObject();
  TTextReader reader(text);
  return reader.Object(Result, 1);
}

AnsiString WriteComponentText(const TTextObject& object) {
  TTextWriter writer;
  writer.Object(object, 0);
  return writer.Out;
}
