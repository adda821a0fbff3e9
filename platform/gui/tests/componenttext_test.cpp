/*
 * Pins down the text notation for component trees from both sides. Value cases are written,
 * compared byte for byte with the expected text and parsed back to an equal value, while the fault
 * cases must fail yet leave the properties read before the fault in the output object. Small
 * helpers build the expected texts and one-property objects, so a case shows little beyond the
 * value it is about.
 */
#include "platform/gui/componenttext.h"

#include <gtest/gtest.h>

namespace {

// Ends every line with CR LF, the last one included, since the comparison with the writer's output
// is exact.
AnsiString Lines(std::initializer_list<const char*> lines) {
  AnsiString s;
  for (const char* l : lines) s += AnsiString(l) + "\r\n";
  return s;
}

AnsiString Repeat(const char* piece, int times) {
  AnsiString s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// Leaves the object's own name empty, which is why the expected header reads "object TThing" with
// no name and colon.
TTextObject One(const char* name, TTextValue value) {
  TTextObject o;
  o.ClassName = "TThing";
  o.Properties.push_back({name, std::move(value)});
  return o;
}

struct WriteCase {
  const char* Name;
  TTextValue Value;
  AnsiString Text;
};

class ComponentTextWrite : public testing::TestWithParam<WriteCase> {};

// Equal text alone would not show that the notation keeps the value, so the text is also parsed
// and the value compared, its kind and contents together.
TEST_P(ComponentTextWrite, WritesTheNotationAndReadsItBack) {
  const WriteCase& c = GetParam();
  TTextObject object = One("P", c.Value);
  AnsiString text = WriteComponentText(object);
  EXPECT_EQ(text, c.Text);
  TTextObject back;
  ASSERT_TRUE(ParseComponentText(text, back));
  ASSERT_EQ(back.Properties.size(), 1u);
  EXPECT_TRUE(back.Properties[0].Value == c.Value);
}

const AnsiString Long70(70, 'x');

// Quotes and control characters leave the quoted run as decimal codes, so it's becomes 'it'#39's'.
// A string of 70 starts on its own line and splits into 64 and 6 characters, joined by a plus
// sign. Binary of 33 bytes fills one line with 32 pairs and puts the last pair and the closing
// brace on the next. The c_str() pointers belong to temporaries that last until the whole
// expression ends, after Lines has copied them.
INSTANTIATE_TEST_SUITE_P(
    Values, ComponentTextWrite,
    testing::Values(
        WriteCase{"NegativeInteger", TTextValue::Int(-11), Lines({"object TThing", "  P = -11", "end"})},
        WriteCase{"Identifier", TTextValue::Ident("clBlue"), Lines({"object TThing", "  P = clBlue", "end"})},
        WriteCase{"EmptyString", TTextValue::String(""), Lines({"object TThing", "  P = ''", "end"})},
        WriteCase{"QuoteAndLineBreakAsCodes", TTextValue::String("it's\r\nok"),
                  Lines({"object TThing", "  P = 'it'#39's'#13#10'ok'", "end"})},
        WriteCase{"HighCharactersStayInQuotes", TTextValue::String("\xB5g"),
                  Lines({"object TThing", "  P = '\xB5g'", "end"})},
        WriteCase{"LongStringWrapsAt64", TTextValue::String(Long70),
                  Lines({"object TThing", "  P = ", ("    '" + AnsiString(64, 'x') + "' +").c_str(),
                         "    'xxxxxx'", "end"})},
        WriteCase{"EmptySet", TTextValue::Set({}), Lines({"object TThing", "  P = []", "end"})},
        WriteCase{"Set", TTextValue::Set({"fsBold", "fsItalic"}),
                  Lines({"object TThing", "  P = [fsBold, fsItalic]", "end"})},
        WriteCase{"StringList", TTextValue::List({TTextValue::String("a"), TTextValue::String("b")}),
                  Lines({"object TThing", "  P = (", "    'a'", "    'b')", "end"})},
        WriteCase{"Float", TTextValue::Real(38169.5),
                  Lines({"object TThing", "  P = 38169.500000000000000000", "end"})},
        WriteCase{
            "BinaryWrapsAt32Bytes", TTextValue::Binary(AnsiString(33, '\x0A')),
            Lines({"object TThing", "  P = {", ("    " + Repeat("0A", 32)).c_str(), "    0A}", "end"})}),
    [](const testing::TestParamInfo<WriteCase>& p) { return p.param.Name; });

TEST(ComponentText, BinaryHexDigitsAreUpperCase) {
  AnsiString text = WriteComponentText(One("P", TTextValue::Binary("\x0A\xFF")));
  EXPECT_NE(text.find("0AFF}"), AnsiString::npos);
}

TEST(ComponentText, CollectionsAndChildrenNest) {
  TTextObject root;
  root.Name = "Panel1";
  root.ClassName = "TPanel";
  TTextValue collection;
  collection.Kind = TTextValue::vkCollection;
  // The outer braces hold the items and each item is a list of properties. In the text every item
  // gets its own item and end pair, with the closing bracket right after the last end.
  collection.Collection = {{{"Width", TTextValue::Int(50)}}, {{"Width", TTextValue::Int(60)}}};
  root.Properties.push_back({"Panels", collection});
  TTextObject child;
  child.Name = "Label1";
  child.ClassName = "TLabel";
  child.Properties.push_back({"Caption", TTextValue::String("x")});
  root.Children.push_back(child);
  AnsiString text = WriteComponentText(root);
  EXPECT_EQ(text, Lines({"object Panel1: TPanel", "  Panels = <", "    item", "      Width = 50", "    end",
                         "    item", "      Width = 60", "    end>", "  object Label1: TLabel",
                         "    Caption = 'x'", "  end", "end"}));
  TTextObject back;
  ASSERT_TRUE(ParseComponentText(text, back));
  EXPECT_EQ(back.Name, "Panel1");
  ASSERT_EQ(back.Children.size(), 1u);
  EXPECT_EQ(back.Children[0].ClassName, "TLabel");
  EXPECT_TRUE(back.Properties[0].Value == collection);
}

// Covers forms the value cases above do not write: a hexadecimal integer, a string continued on
// the next line with a character code attached, and a dotted property name. 'a' + 'b'#65 joins to
// abA because 65 is the code of A, and Font.Style stays one name.
TEST(ComponentText, ReaderTakesWhatTheComponentLibraryWrites) {
  AnsiString text =
      "object Label1: TLabel\r\n  Left = 8\r\n  Color = $00FF8000\r\n  Caption = 'a' +\r\n    'b'#65\r\n"
      "  Font.Style = [fsBold]\r\nend\r\n";
  TTextObject o;
  ASSERT_TRUE(ParseComponentText(text, o));
  ASSERT_EQ(o.Properties.size(), 4u);
  EXPECT_EQ(o.Properties[1].Value.Integer, 0x00FF8000);
  EXPECT_EQ(o.Properties[2].Value.Str, "abA");
  EXPECT_EQ(o.Properties[3].Name, "Font.Style");
}

struct BadCase {
  const char* Name;
  AnsiString Text;
  size_t WholeProperties;  // properties kept from before the fault
};

class ComponentTextBad : public testing::TestWithParam<BadCase> {};

TEST_P(ComponentTextBad, StopsAtTheFaultKeepingWhatCameBefore) {
  TTextObject o;
  EXPECT_FALSE(ParseComponentText(GetParam().Text, o));
  // A property cut off by the fault must not be stored half read: with A = 1 followed by an
  // unterminated Caption, the count is 1.
  EXPECT_EQ(o.Properties.size(), GetParam().WholeProperties);
}

// Nested(2) gives P = (()). The property A stands before the lists so that a failure at the depth
// limit can still show one whole property.
AnsiString Nested(int depth) {
  AnsiString v;
  for (int i = 0; i < depth; ++i) v += "(";
  for (int i = 0; i < depth; ++i) v += ")";
  return "object T\r\n  A = 1\r\n  P = " + v + "\r\nend\r\n";
}

AnsiString NestedObjects(int depth) {
  AnsiString s;
  for (int i = 0; i < depth; ++i) s += "object T\r\n";
  for (int i = 0; i < depth; ++i) s += "end\r\n";
  return s;
}

// CutAfterAProperty has nothing wrong in its properties, but the missing end still makes the parse
// fail, with both kept. The overflowing integer has 20 digits, more than 64 bits can hold. The two
// depth cases go one level past MaxComponentTextNesting, once through lists and once through
// objects.
INSTANTIATE_TEST_SUITE_P(
    Faults, ComponentTextBad,
    testing::Values(BadCase{"Empty", "", 0}, BadCase{"NoHeader", "Caption = 'x'\r\n", 0},
                    BadCase{"UnterminatedString", "object T\r\n  A = 1\r\n  Caption = 'abc", 1},
                    BadCase{"StringBrokenByLine", "object T\r\n  Caption = 'ab\r\ncd'\r\nend\r\n", 0},
                    BadCase{"CharacterCodeTooLarge", "object T\r\n  Caption = #256\r\nend\r\n", 0},
                    BadCase{"BinaryRunsPastTheEnd", "object T\r\n  A = 1\r\n  Data = {0A0B", 1},
                    BadCase{"BinaryOddDigits", "object T\r\n  Data = {0A0}\r\nend\r\n", 0},
                    BadCase{"CutAfterAProperty", "object T\r\n  A = 1\r\n  B = 2\r\n", 2},
                    BadCase{"IntegerOverflow", "object T\r\n  A = 99999999999999999999\r\nend\r\n", 0},
                    BadCase{"ListsTooDeep", Nested(MaxComponentTextNesting + 1), 1},
                    BadCase{"ObjectsTooDeep", NestedObjects(MaxComponentTextNesting + 1), 0},
                    BadCase{"MissingEquals", "object T\r\n  A 1\r\nend\r\n", 0},
                    BadCase{"SetWithoutClose", "object T\r\n  S = [a, b\r\nend\r\n", 0}),
    [](const testing::TestParamInfo<BadCase>& p) { return p.param.Name; });

// The counterpart of ListsTooDeep: a limit set too low would pass that case but fail here.
TEST(ComponentText, DeepestAllowedNestingReads) {
  TTextObject o;
  EXPECT_TRUE(ParseComponentText(Nested(MaxComponentTextNesting - 1), o));
}

}  // namespace
