#pragma once
// The text form of a streamed component, as form definitions store it:
//
//   object Name: TClass
//     Caption = 'Text'
//     Font.Style = [fsBold]
//     Items.Strings = (
//       'one'
//       'two')
//   end
//
// Values are integers, floats, quoted strings (with #nn escapes and " +" continuations),
// identifiers, sets in brackets, lists in parentheses, binary data in braces and collections in
// angle brackets; lines end with CR LF. The text is outside input: the reader checks every token
// against the end of the text and the nesting against a fixed depth, and stops at the first fault,
// keeping what it read whole.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

struct TTextProperty;

struct TTextValue {
  enum TKind : uint8_t { vkInteger, vkFloat, vkString, vkIdent, vkSet, vkList, vkBinary, vkCollection };
  TKind Kind = vkInteger;
  int64_t Integer = 0;
  double Float = 0;
  // The string, the identifier or the binary bytes.
  AnsiString Str;
  // The members of a set.
  std::vector<AnsiString> Names;
  // The items of a list.
  std::vector<TTextValue> Items;
  // The items of a collection, each a list of properties.
  std::vector<std::vector<TTextProperty>> Collection;

  static TTextValue Int(int64_t v);
  static TTextValue Real(double v);
  static TTextValue String(const AnsiString& v);
  static TTextValue Ident(const AnsiString& v);
  static TTextValue Set(std::vector<AnsiString> names);
  static TTextValue List(std::vector<TTextValue> items);
  static TTextValue Binary(const AnsiString& bytes);
  bool operator==(const TTextValue& other) const;
};

struct TTextProperty {
  AnsiString Name;  // dotted for properties of sub-objects: "Font.Name"
  TTextValue Value;
  bool operator==(const TTextProperty& other) const = default;
};

struct TTextObject {
  AnsiString Name;
  AnsiString ClassName;
  std::vector<TTextProperty> Properties;
  std::vector<TTextObject> Children;
};

// Deepest nesting of objects, collections and lists that a text may hold.
constexpr int32_t MaxComponentTextNesting = 8;

// Reads a text. Returns false at the first fault; Result then holds the object header and every
// property and child read whole before it (an empty class name when not even the header read).
bool ParseComponentText(const AnsiString& text, TTextObject& Result);

// Writes the text of an object.
AnsiString WriteComponentText(const TTextObject& object);
