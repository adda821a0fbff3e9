// The database field object against doubles of the application and document automation objects:
// the field found by name, what it draws for each kind of value, numbers in their styles, gross
// formulas with small digits, and its stream form.
#include "printing/fieldobject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

#include "core/undef.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/emfformat.h"
#include "platform/graphics/metafile.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/streams.h"
#include "plugins/zarnobject.h"

namespace {

using THandler = std::function<Variant(std::vector<Variant>&)>;

// An automation object whose members are handlers by name; it notes every call.
class TDispatchDouble : public IDispatch {
 public:
  std::map<AnsiString, THandler> Members;
  std::vector<AnsiString> Calls;
  // The ID is the position of the name in the sorted map, compared without regard to case. Adding
  // a member later can shift the IDs already given out, so members are filled in before use.
  bool GetIDsOfNames(const AnsiString& Name, TDispID& DispID) override {
    TDispID id = 0;
    for (const auto& m : Members) {
      if (SameText(m.first, Name)) {
        DispID = id;
        return true;
      }
      ++id;
    }
    return false;
  }
  // DispID must come from GetIDsOfNames, as it is used unchecked to step through the map. The call
  // is noted under the registered spelling, before the handler runs, and handlers may write
  // results back into Args.
  Variant Invoke(TDispID DispID, std::uint16_t, std::vector<Variant>& Args) override {
    auto it = Members.begin();
    std::advance(it, DispID);
    Calls.push_back(it->first);
    return it->second(Args);
  }
};

// What the document answers for one field: Type goes out through GetFieldInfo, Data through Data
// and Text through AsText.
struct TField {
  AnsiString Name;
  int32_t Type;
  Variant Data;
  AnsiString Text;
};

// A document with the given fields; GetMetafile answers the handle that Metafile makes (0: none).
class FieldObject : public testing::Test {
 protected:
  void SetUp() override {
    Doc = std::make_shared<TDispatchDouble>();
    // The handlers read the fixture's members when they are called, so a test can change Fields,
    // HasDocument or MakeMetafile after SetUp.
    Doc->Members["DataFieldCount"] = [this](std::vector<Variant>&) {
      return Variant(static_cast<int32_t>(Fields.size()));
    };
    Doc->Members["DataFieldName"] = [this](std::vector<Variant>& a) {
      // Here and below, at() throws for a number outside the list, so a wrong field number cannot
      // pass unnoticed.
      return Variant(Fields.at(static_cast<size_t>(a[0].AsInteger())).Name);
    };
    Doc->Members["GetFieldInfo"] = [this](std::vector<Variant>& a) {
      // The type is returned through the argument list; the call's own result stays empty.
      a[1] = Variant(Fields.at(static_cast<size_t>(a[0].AsInteger())).Type);
      a[2] = Variant(int32_t{1});
      return Variant();
    };
    Doc->Members["Data"] = [this](std::vector<Variant>& a) {
      return Fields.at(static_cast<size_t>(a[0].AsInteger())).Data;
    };
    Doc->Members["AsText"] = [this](std::vector<Variant>& a) {
      return Variant(Fields.at(static_cast<size_t>(a[0].AsInteger())).Text);
    };
    Doc->Members["GetMetafile"] = [this](std::vector<Variant>& a) {
      // Notes the size asked for, even when no metafile is made.
      MetafileSize = {a[2].AsInteger(), a[3].AsInteger()};
      if (!MakeMetafile) return Variant(int64_t{0});
      TMetafile mf;
      mf.SetWidth(100);
      mf.SetHeight(100);
      {
        // The inner block matters: the drawing gets into the metafile when the canvas is
        // destroyed, which has to happen before the handle is released.
        TMetafileCanvas c(&mf, nullptr);
        c.Brush()->SetColor(clRed);
        c.Rectangle(0, 0, 100, 100);
      }
      // ReleaseHandle gives up ownership, so whoever receives the number must delete the handle.
      // It travels as a 64-bit integer to have room for a pointer.
      return Variant(static_cast<int64_t>(reinterpret_cast<intptr_t>(mf.ReleaseHandle())));
    };
    RegisterZarnObjectFactory([this] {
      auto app = std::make_shared<TDispatchDouble>();
      app->Members["ActiveDocument"] = [this](std::vector<Variant>&) {
        return HasDocument ? Variant::FromDispatch(Doc) : Variant();
      };
      return Variant::FromDispatch(app);
    });
  }
  // The factory captures this fixture and must not be left registered after it is gone.
  void TearDown() override { RegisterZarnObjectFactory({}); }

  // An object of 4 x 1 cm at 20 pixels per centimetre, at (0.5, 0.5) cm.
  void Place(TZarnFieldGraphicObject& o) { o.SetData(20, 30, 0.5f, 0.5f, 4.5f, 1.5f, 20, 12, nullptr); }

  std::shared_ptr<TDispatchDouble> Doc;
  // The position in this list is the field number the tests expect: NAME 0, Brutto-Formula 1, MW
  // 2. Two of the texts end in a line break, which must not show up in the output.
  std::vector<TField> Fields{{"NAME", 1, Variant(), "Glucose\r\n"},
                             {"Brutto-Formula", 1, Variant(), "C6H12O6"},
                             {"MW", 3, Variant(), "180.156\r\n"}};
  bool HasDocument = true;
  bool MakeMetafile = false;
  std::pair<int32_t, int32_t> MetafileSize{0, 0};
};

TEST_F(FieldObject, FindsItsFieldByNameInAnyCase) {
  TZarnFieldGraphicObject o;
  o.SetFieldName("brutto-formula");
  o.ResolveField();
  EXPECT_EQ(o.FieldNo(), 1);
  EXPECT_EQ(o.FieldType(), 1);
  o.SetFieldName("mw");
  // A new name resets the number to -1, meaning not looked up yet; the next ResolveField finds the
  // field again.
  EXPECT_EQ(o.FieldNo(), -1);
  o.ResolveField();
  EXPECT_EQ(o.FieldNo(), 2);
  EXPECT_EQ(o.FieldType(), 3);
}

TEST_F(FieldObject, AMissingFieldOrDocumentDrawsOnlyTheBasePart) {
  for (bool document : {true, false}) {
    HasDocument = document;
    Doc->Calls.clear();
    TZarnFieldGraphicObject o;
    Place(o);
    o.SetFieldName(document ? "NO SUCH FIELD" : "NAME");
    TBitmap bitmap;
    bitmap.SetSize(120, 60);
    o.Draw(bitmap.Canvas(), nullptr);
    // -2 means looked up without success, in contrast to -1 for not looked up yet. That difference
    // is what lets the second Draw do without a search.
    EXPECT_EQ(o.FieldNo(), -2) << "document " << document;
    for (const auto& call : Doc->Calls) {
      EXPECT_NE(call, "AsText");
      EXPECT_NE(call, "GetMetafile");
      EXPECT_NE(call, "Data");
    }
    // Not looked up again until the name changes.
    Doc->Calls.clear();
    o.Draw(bitmap.Canvas(), nullptr);
    // This watches the document's calls; those of the application object are not noted here.
    // Without a document the list is empty in any case.
    EXPECT_TRUE(Doc->Calls.empty());
  }
}

TEST_F(FieldObject, PlaysTheMetafileOfAPictureValue) {
  MakeMetafile = true;
  TZarnFieldGraphicObject o;
  Place(o);
  // PrintAsPicture is left at its default, so the value is drawn through GetMetafile.
  o.SetFieldName("NAME");
  TBitmap bitmap;
  bitmap.SetSize(120, 60);
  o.Draw(bitmap.Canvas(), nullptr);
  // 4 x 1 cm asks for 1024 x 256; the handle is deleted after playing (the leak check sees it).
  EXPECT_EQ(MetafileSize, (std::pair<int32_t, int32_t>{1024, 256}));
  // At 20 pixels per centimetre the object covers 10 to 90 across and 10 to 30 down. (50,20) is
  // its centre and must be red; (5,5) lies outside and must stay white.
  EXPECT_EQ(bitmap.Canvas()->Pixels(50, 20), clRed);
  EXPECT_EQ(bitmap.Canvas()->Pixels(5, 5), clWhite);
}

// X is the reference point of the text, Bottom the lower edge of the record's bounds.
struct TTextRecord {
  std::u16string Text;
  int32_t X, Bottom;
};

// Steps from record to record by the stored size and collects the text records in drawing order.
// Characters are kept at their full 16 bits, and a size below 8 ends the walk, as it could not
// lead on to a next record.
std::vector<TTextRecord> Texts(const std::string& emf) {
  auto at = [&](size_t i) {
    uint32_t v;
    std::memcpy(&v, emf.data() + i, 4);
    return static_cast<int32_t>(v);
  };
  std::vector<TTextRecord> texts;
  for (size_t i = 0; i + 8 <= emf.size();) {
    const auto size = static_cast<size_t>(at(i + 4));
    if (size < 8) break;
    if (static_cast<uint32_t>(at(i)) == EMR_EXTTEXTOUTW) {
      std::u16string s;
      for (int32_t k = 0; k < at(i + 44); ++k) {
        char16_t c;
        std::memcpy(&c, emf.data() + i + static_cast<size_t>(at(i + 48)) + 2 * static_cast<size_t>(k), 2);
        s += c;
      }
      texts.push_back({s, at(i + 36), at(i + 20)});
    }
    i += size;
  }
  return texts;
}

TEST_F(FieldObject, GrossFormulaDigitsAreSmallAndShareTheLettersBottomLine) {
  TZarnFieldGraphicObject o;
  Place(o);
  o.SetPrintAsPicture(false);
  o.SetFieldName("BRUTTO-FORMULA");
  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf, nullptr);
    o.Draw(&canvas, nullptr);
  }
  const auto texts = Texts(mf.Data());
  // A run of digits is one part, so C6H12O6 gives six parts with "12" in one piece. The formula
  // layout has to come without SetFormulaField being called.
  ASSERT_EQ(texts.size(), 6u);
  const std::vector<std::u16string> parts{u"C", u"6", u"H", u"12", u"O", u"6"};
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(texts[i].Text, parts[i]) << i;
    EXPECT_EQ(texts[i].Bottom, texts[0].Bottom) << "bottom line of part " << i;
    if (i > 0) {
      EXPECT_GT(texts[i].X, texts[i - 1].X) << i;
    }
  }
  // The digits are smaller: their advance is less than a letter's at the full size.
  EXPECT_LT(texts[2].X - texts[1].X, texts[1].X - texts[0].X);
}

// Style -1 is the exponent form with nine decimals and a four-digit exponent, where a blank takes
// the place of a missing minus. Other styles here are the number of decimals. 2.5 is exact in
// binary, so "3" really shows the rounding away from zero; rounding to even would give "2".
TEST_F(FieldObject, RealValuesAreWrittenInTheirStyle) {
  struct TCase {
    const char* Name;
    float Value;
    int32_t Style;
    const char* Text;
  };
  const std::vector<TCase> cases{{"exponent form", 1234.5f, -1, " 1.234500000E+0003"},
                                 {"negative exponent form", -0.5f, -1, "-5.000000000E-0001"},
                                 {"two decimals", 1234.5f, 2, "1234.50"},
                                 {"no decimals, half away from zero", 2.5f, 0, "3"},
                                 {"undefined real", UndefReal, 2, ""},
                                 {"undefined real in exponent form", UndefReal, -1, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(TZarnFieldGraphicObject::RealText(c.Value, c.Style), c.Text) << c.Name;
  }
}

TEST_F(FieldObject, RealFieldDrawsItsDataOrItsTextInTheStyle) {
  // The data comes as an array of variants, here with a single element at index 0.
  Variant data = VarArrayCreate({0, 0}, varVariant);
  VarArrayPut(data, Variant(1234.5f), {0});
  Fields[2].Data = data;
  for (bool withData : {true, false}) {
    // Without data the object falls back on the field's text: "180.156" and a line break become
    // "180.2" with one decimal.
    if (!withData) Fields[2].Data = Variant();
    TZarnFieldGraphicObject o;
    Place(o);
    o.SetPrintAsPicture(false);
    o.SetRealStyle(withData ? -1 : 1);
    o.SetFieldName("MW");
    TMetafile mf;
    {
      TMetafileCanvas canvas(&mf, nullptr);
      o.Draw(&canvas, nullptr);
    }
    const auto texts = Texts(mf.Data());
    ASSERT_EQ(texts.size(), 1u);
    // The leading blank that RealText puts before a positive number is missing in the drawn text.
    EXPECT_EQ(texts[0].Text, withData ? u"1.234500000E+0003" : u"180.2");
  }
}

// The four bytes of a number as the stream holds them, lowest first: 96 becomes 60 00 00 00 and
// -12 becomes F4 FF FF FF in hexadecimal.
std::string I32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

TEST_F(FieldObject, StreamHoldsFontNameAndOptionsByVersion) {
  TZarnFieldGraphicObject o;
  o.SetData(20, 30, 2, 3, 10, 15, 10, 12, nullptr);
  o.SetComponentID(7);
  o.Font()->SetName("Arial");
  o.Font()->SetHeight(-12);
  o.Font()->SetColor(clBlack);
  o.Font()->SetCharset(1);
  o.SetFieldName("MW");
  o.SetPictureType(5);
  o.SetXScaleAscendent(true);
  o.SetPrintAsPicture(false);
  o.SetFormulaField(true);
  o.SetRealStyle(-1);
  TStringStream s;
  const int32_t n = o.SaveToStream(s);
  // Strings are stored as a four-byte length followed by their characters: 5 and "Arial" here, 2
  // and "MW" in the tail.
  const std::string font =
      I32(5) + "Arial" + I32(-12) + I32(clBlack) + I32(1) + I32(9) + I32(96) + std::string(1, '\0');
  const std::string tail = font + I32(2) + "MW" + I32(5) + "\x01" + std::string(1, '\0') + "\x01" + I32(-1);
  ASSERT_EQ(n, static_cast<int32_t>(s.DataString().size()));
  // The first 35 bytes are the base object's part; this test covers what follows them.
  EXPECT_EQ(s.DataString().substr(35), tail);

  struct TCase {
    int32_t Version;
    int32_t Bytes;
    bool PrintAsPicture, FormulaField;
    int32_t RealStyle;
  };
  // The font takes 30 bytes, so version 8 ends at 35 + 30 + 6 + 4 + 1 = 76. Version 9 adds
  // PrintAsPicture (77), 10 FormulaField (78) and 12 the four bytes of RealStyle (82).
  const int32_t upTo8 = 35 + static_cast<int32_t>(font.size()) + 6 + 4 + 1;
  for (const TCase& c : {TCase{12, n, false, true, -1}, TCase{10, n - 4, false, true, 2},
                         TCase{9, n - 5, false, false, 2}, TCase{8, upTo8, true, false, 2}}) {
    TZarnFieldGraphicObject back;
    // The version given here decides how far the reader goes. The same full stream serves every
    // case; the reader leaves the rest unread, and options it does not reach keep their defaults:
    // true, false and 2.
    back.SetData(20, 30, 0, 0, 1, 1, 10, c.Version, nullptr);
    TStringStream in(s.DataString());
    EXPECT_EQ(back.LoadFromStream(in), c.Bytes) << "version " << c.Version;
    EXPECT_EQ(back.FieldName(), "MW");
    EXPECT_EQ(back.PictureType(), 5);
    EXPECT_TRUE(back.XScaleAscendent());
    EXPECT_EQ(back.PrintAsPicture(), c.PrintAsPicture) << "version " << c.Version;
    EXPECT_EQ(back.FormulaField(), c.FormulaField) << "version " << c.Version;
    EXPECT_EQ(back.RealStyle(), c.RealStyle) << "version " << c.Version;
  }
  // Cuts the stream at every length short of the full one, so that an end inside any field, or
  // between two, must give -1.
  for (size_t cut = 0; cut < s.DataString().size(); ++cut) {
    TZarnFieldGraphicObject back;
    back.SetData(20, 30, 0, 0, 1, 1, 10, 12, nullptr);
    TStringStream in(s.DataString().substr(0, cut));
    EXPECT_EQ(back.LoadFromStream(in), -1) << cut;
  }
}

}  // namespace
