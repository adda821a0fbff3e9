/*
 * Checks the text form of published components: controls are written as text, compared with golden
 * files and read back into fresh controls. The table of classes supplies a filled control and a
 * blank one for each class, and the two parameterised tests run over it. One makes the round trip,
 * the other cuts the text at successive places to see what a partial read keeps. The remaining
 * tests feed hand-written text to single controls. Classes must be registered before any text is
 * written or read, which both fixtures do in SetUp.
 */
#include "platform/gui/publishedprops.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/graphics/pictures.h"
#include "platform/gui/application.h"
#include "platform/gui/datetimepicker.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/grids.h"
#include "platform/gui/olecontainer.h"
#include "platform/gui/shape.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"

namespace {

// Binary mode keeps the "\r\n" line ends as they are. A file that can't be opened gives an empty
// text, so a lacking golden file shows up as a failed comparison.
AnsiString ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Set ZARN_WRITE_GOLDEN=1 to write the golden texts anew (then look at them before committing).
void ExpectGolden(const AnsiString& text, const std::string& name) {
  std::string path = std::string(ZARN_TEST_DATA_DIR) + "/published/" + name + ".txt";
  // The temporary stream is closed at the end of this statement, so the read on the next line sees
  // the whole text.
  if (std::getenv("ZARN_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
  EXPECT_EQ(text, ReadFile(path)) << name;
}

void SetFont(TControl* c) {
  // A font's values are written only while ParentFont is False, so without this line the settings
  // below would be lacking from the text.
  c->SetParentFont(false);
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-13);
  c->Font()->SetColor(clBlue);
  c->Font()->SetStyle({fsBold, fsItalic});
}

// Name serves as the test's suffix and as the name of the golden file. Make and Blank both take
// the owner, which may be null when the caller keeps the control itself.
struct ClassCase {
  const char* Name;
  // A control of the class with values other than the defaults.
  std::function<TControl*(TComponent*)> Make;
  // A control of the class as made.
  std::function<TControl*(TComponent*)> Blank;
};

template <class C>
TControl* BlankOf(TComponent* owner) {
  return new C(owner);
}

// Sets the properties common to all controls to recognisable values, so each golden text covers
// them beside those of its class.
TControl* Place(TControl* c) {
  c->SetBounds(8, 16, 120, 40);
  c->SetTag(7);
  c->SetHint("A hint");
  c->SetShowHint(true);
  c->SetParentShowHint(false);
  return c;
}

const ClassCase Cases[] = {
    {"TLabel",
     [](TComponent* o) {
       auto* c = new TLabel(o);
       Place(c);
       // The literal is split because a hex escape runs on over hex digits: "\xB0C" would be read
       // as one escape. The quotes in the text test how quotes are written.
       c->SetCaption(
           "Melting point 'mp' \xB0"
           "C");
       c->SetAutoSize(false);
       c->SetAlignment(taCenter);
       c->SetLayout(tlCenter);
       c->SetWordWrap(true);
       c->SetTransparent(true);
       c->SetColor(clYellow);
       SetFont(c);
       return c;
     },
     // Not auto-sized, so that a text cut before its AutoSize line keeps the size it gave.
     [](TComponent* o) -> TControl* {
       auto* c = new TLabel(o);
       c->SetAutoSize(false);
       return c;
     }},
    {"TButton",
     [](TComponent* o) {
       auto* c = new TButton(o);
       Place(c);
       c->SetCaption("&Open");
       c->SetDefault(true);
       c->SetModalResult(mrOk);
       c->SetCursor(crHandPoint);
       return c;
     },
     BlankOf<TButton>},
    {"TEdit",
     [](TComponent* o) {
       auto* c = new TEdit(o);
       Place(c);
       c->SetText("CCO");
       c->SetMaxLength(80);
       c->SetReadOnly(true);
       c->SetPasswordChar('*');
       c->SetColor(static_cast<TColor>(0x00C0FFFF));
       return c;
     },
     BlankOf<TEdit>},
    {"TMemo",
     [](TComponent* o) {
       auto* c = new TMemo(o);
       Place(c);
       c->Lines().Clear();
       c->Lines().Add("First line");
       c->Lines().Add("Second 'quoted' line");
       c->SetScrollBars(ssVertical);
       c->SetWordWrap(false);
       c->SetReadOnly(true);
       return c;
     },
     BlankOf<TMemo>},
    {"TCheckBox",
     [](TComponent* o) {
       auto* c = new TCheckBox(o);
       Place(c);
       c->SetCaption("Chiral");
       c->SetAllowGrayed(true);
       c->SetState(cbGrayed);
       c->SetAlignment(taLeftJustify);
       return c;
     },
     BlankOf<TCheckBox>},
    {"TListBox",
     [](TComponent* o) {
       auto* c = new TListBox(o);
       Place(c);
       c->Items().Add("Benzene");
       c->Items().Add("Toluene");
       c->SetMultiSelect(true);
       c->SetIntegralHeight(true);
       return c;
     },
     BlankOf<TListBox>},
    {"TImage",
     [](TComponent* o) {
       auto* c = new TImage(o);
       Place(c);
       auto bitmap = std::make_unique<TBitmap>();
       bitmap->SetSize(2, 2);
       // Paints just the pixel at column 1 of row 0 in the 2 by 2 bitmap. An image stored mirrored
       // or upside down would therefore differ.
       bitmap->Canvas()->Brush()->SetColor(clRed);
       bitmap->Canvas()->FillRect(Rect(1, 0, 2, 1));
       c->Picture()->TakeGraphic(std::move(bitmap));
       c->SetStretch(true);
       c->SetProportional(true);
       return c;
     },
     BlankOf<TImage>},
    {"TShape",
     [](TComponent* o) {
       auto* c = new TShape(o);
       Place(c);
       c->SetShape(stRoundRect);
       c->Brush()->SetColor(clRed);
       c->Pen()->SetWidth(3);
       c->Pen()->SetStyle(psDash);
       return c;
     },
     BlankOf<TShape>},
    {"TStringGrid",
     [](TComponent* o) {
       auto* c = new TStringGrid(o);
       Place(c);
       c->SetColCount(3);
       c->SetRowCount(4);
       c->SetFixedCols(0);
       c->SetColWidths(1, 100);
       // Adds one flag to the defaults, so the text shows a set of several members.
       c->SetOptions(c->Options() | goEditing);
       return c;
     },
     BlankOf<TStringGrid>},
    {"TDateTimePicker",
     [](TComponent* o) {
       auto* c = new TDateTimePicker(o);
       Place(c);
       // The fraction .25 is a quarter of a day, 06:00, which gives both the date and the time a
       // value to keep.
       c->SetDateTime(45356.25);
       c->SetKind(dtkTime);
       c->SetShowCheckbox(true);
       c->SetChecked(false);
       return c;
     },
     BlankOf<TDateTimePicker>},
    {"TOleContainer",
     [](TComponent* o) {
       auto* c = new TOleContainer(o);
       Place(c);
       c->SetAllowInPlace(false);
       return c;
     },
     BlankOf<TOleContainer>},
};

// Runs both tests for each entry of Cases, with a form that owns the controls of the round-trip
// test.
class PublishedClasses : public testing::TestWithParam<ClassCase> {
 protected:
  void SetUp() override {
    RegisterPlatformPublishedClasses();
    form = new TForm(Application);
  }
  void TearDown() override { delete form; }
  TForm* form = nullptr;
};

TEST_P(PublishedClasses, WritesTheGoldenTextAndAFreshControlWritesItAgain) {
  TControl* control = GetParam().Make(form);
  control->SetParent(form);
  AnsiString text = ComponentToText(control);
  ExpectGolden(text, GetParam().Name);

  TControl* fresh = GetParam().Blank(form);
  fresh->SetParent(form);
  ASSERT_TRUE(TextToComponent(text, fresh));
  // The second writing must equal the first character for character, so no value may be lost or
  // changed in reading.
  EXPECT_EQ(ComponentToText(fresh), text);
}

TEST_P(PublishedClasses, TextCutAnywhereAppliesWhatCameBeforeAndNeverRaises) {
  // Made without an owner, so the smart pointer alone deletes it.
  std::unique_ptr<TControl> control(GetParam().Make(nullptr));
  AnsiString text = ComponentToText(control.get());
  // Every cut before the closing "end" leaves the text unfinished.
  for (size_t cut = 0; cut < text.size() - 5; ++cut) {
    TTextObject partial;
    ParseComponentText(text.substr(0, cut), partial);
    // The last value may be cut inside (an identifier or a number that still reads).
    if (!partial.Properties.empty() && text.substr(0, cut).find_last_of('\n') != cut - 1)
      partial.Properties.pop_back();
    // A new blank control for each cut, so values from an earlier pass can't hide a loss. The read
    // has to report failure and yet keep the lines that were complete.
    std::unique_ptr<TControl> blank(GetParam().Blank(nullptr));
    EXPECT_FALSE(TextToComponent(text.substr(0, cut), blank.get())) << cut;
    TTextObject written;
    // The control is written out and parsed again, so both sides are compared as the same kind of
    // property list.
    ASSERT_TRUE(ParseComponentText(ComponentToText(blank.get()), written));
    // Says whether the cut came after the ParentFont line; before it, font values that were read
    // are not written back.
    bool parentFontRead = false;
    for (const TTextProperty& p : partial.Properties)
      parentFontRead = parentFontRead || p.Name == "ParentFont";
    for (const TTextProperty& p : partial.Properties) {
      // Values that another line settles: a font is stored only once ParentFont is False, a
      // standard list sizes its rows from its font, and a date takes its time of day from Time.
      if (p.Name.starts_with("Font.") && !parentFontRead) continue;
      // A Date in last place means the cut came before its Time line, so its value is not settled
      // yet.
      if (p.Name == "ItemHeight" || (p.Name == "Date" && &p == &partial.Properties.back())) continue;
      bool found = false;
      // Name and value are looked up anywhere in the list, since the blank control also writes
      // properties the cut text lacks.
      for (const TTextProperty& q : written.Properties) found = found || q == p;
      EXPECT_TRUE(found) << GetParam().Name << " cut at " << cut << " lost " << p.Name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, PublishedClasses, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<ClassCase>& p) { return p.param.Name; });

class PublishedText : public testing::Test {
 protected:
  void SetUp() override { RegisterPlatformPublishedClasses(); }
};

TEST_F(PublishedText, ReadingStopsAtAnUnknownPropertyOrAWrongKind) {
  struct Case {
    const char* Text;
    const char* Caption;
    int32_t Left;
  };
  // Where Left stands before the bad line it is kept as 5, and a Caption after that line is not
  // applied. In the fourth case the bad line is Left itself, so it stays 0. With an unknown class
  // nothing is applied.
  const Case cases[] = {
      {"object L: TLabel\r\n  Left = 5\r\n  Bogus = 1\r\n  Caption = 'x'\r\nend\r\n", "", 5},
      {"object L: TLabel\r\n  Left = 5\r\n  Caption = 12\r\n  Top = 9\r\nend\r\n", "", 5},
      {"object L: TLabel\r\n  Left = 5\r\n  Alignment = taSideways\r\n  Caption = 'x'\r\nend\r\n", "", 5},
      {"object L: TLabel\r\n  Left = 'five'\r\n  Caption = 'x'\r\nend\r\n", "", 0},
      {"object L: TUnknownThing\r\n  Left = 5\r\nend\r\n", "", 0},
      {"object L: TLabel\r\n  Left = 5\r\n  Font.Bogus = 1\r\n  Caption = 'x'\r\nend\r\n", "", 5},
  };
  for (const Case& c : cases) {
    TLabel label(nullptr);
    // Starts from a known empty caption, so any text found afterwards must have come from the
    // read.
    label.SetCaption("");
    EXPECT_FALSE(TextToComponent(c.Text, &label)) << c.Text;
    EXPECT_EQ(label.Caption(), c.Caption) << c.Text;
    EXPECT_EQ(label.Left(), c.Left) << c.Text;
  }
}

TEST_F(PublishedText, AControlKeepsItsIdentityOwnerAndParent) {
  TForm form(nullptr);
  auto* label = new TLabel(&form);
  label->SetName("Label1");
  label->SetParent(&form);
  // The text carries another name, "Other". It must be read without renaming the label, while the
  // caption is taken over.
  ASSERT_TRUE(TextToComponent("object Other: TLabel\r\n  Caption = 'Read'\r\nend\r\n", label));
  EXPECT_EQ(label->Name(), "Label1");
  EXPECT_EQ(label->Owner(), &form);
  EXPECT_EQ(label->Parent(), &form);
  EXPECT_EQ(label->Caption(), "Read");
}

TEST_F(PublishedText, PictureDataOfABadLengthIsRefused) {
  TImage image(nullptr);
  // "TBitmap" with a length running past the data.
  AnsiString data = "\x07TBitmap\xFF\x00\x00\x00BM";
  AnsiString hex;
  for (char ch : data) {
    static const char digits[] = "0123456789ABCDEF";
    // The cast keeps bytes above 0x7F from giving a negative index where char is signed. The high
    // half comes first: 'T', 0x54, becomes "54".
    hex += digits[static_cast<unsigned char>(ch) >> 4];
    hex += digits[static_cast<unsigned char>(ch) & 15];
  }
  EXPECT_FALSE(TextToComponent("object I: TImage\r\n  Picture.Data = {" + hex + "}\r\nend\r\n", &image));
  // Refusal must leave the image without a picture, not with a half-read one.
  EXPECT_EQ(image.Picture()->Graphic(), nullptr);
}

TEST_F(PublishedText, FontFollowsTheParentUntilSet) {
  TLabel label(nullptr);
  // A new label follows its parent's font, so no font line is written.
  EXPECT_EQ(ComponentToText(&label).find("Font."), AnsiString::npos);
  label.SetParentFont(false);
  AnsiString text = ComponentToText(&label);
  // Once the label has its own font, the values are written even though none of them was changed.
  EXPECT_NE(text.find("  Font.Charset = DEFAULT_CHARSET\r\n"), AnsiString::npos) << text;
  EXPECT_NE(text.find("  Font.Style = []\r\n"), AnsiString::npos) << text;
}

}  // namespace
