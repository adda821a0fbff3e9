/*
 * Checks how CreateStaticControl turns a stored form element, made of a code, bounds and a
 * property text, into a live control on a form. TextOf sets up a control on a scratch form and
 * takes its stored text, Element packs the text with a code and bounds, and Make creates the
 * control, shows the form and runs the pending events. The fixture puts in a desktop opener that
 * only records addresses in opened, so the tests see what a click would open without starting a
 * browser. The opener and FormEditorActive outlive a single test, so TearDown resets both.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <vector>

#include "forms/proplist.h"
#include "forms/ui/propertystrings.h"
#include "forms/ui/staticcontrols.h"
#include "platform/gui/application.h"
#include "platform/gui/datetimepicker.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/shape.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "schema/viewform.h"

using namespace gui_test;

namespace {

// Screenshots go to ZARN_SCREENSHOT_DIR, else the temporary folder.
std::string ShotPath(const std::string& name) {
  // getenv gives null for an unset variable, so the pointer is tested before a string is made from
  // it.
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

// Bounds are edges while the element stores a size: the default {12, 16, 172, 56} becomes X 12, Y
// 16, W 160, H 40. Tests that keep the default expect the same four edges back from BoundsRect.
TSingleForm Element(int32_t Code, const AnsiString& Text = "", TRect Bounds = {12, 16, 172, 56}) {
  TSingleForm sf;
  sf.FFieldID = Code;
  sf.X = Bounds.Left;
  sf.Y = Bounds.Top;
  sf.W = Bounds.Right - Bounds.Left;
  sf.H = Bounds.Bottom - Bounds.Top;
  sf.FPropertyString = Text;
  return sf;
}

// A control's property text without the lines the form decides, as the form editor stores it.
AnsiString StoredText(TControl* c) {
  AnsiString text = ControlToPropertyString(c);
  RemoveLayoutProperties(text);
  return text;
}

// The stored property text of a control set up by Setup.
template <class C>
AnsiString TextOf(const std::function<void(C*)>& Setup) {
  // The scratch form owns the control and frees it on return, so only the text may leave this
  // function.
  TForm scratch(nullptr);
  auto* c = new C(&scratch);
  Setup(c);
  return StoredText(c);
}

// Counts the direct components of the owner; each true answer adds one.
int32_t CountOwned(TComponent* owner, const std::function<bool(TComponent*)>& which) {
  int32_t n = 0;
  for (int32_t i = 0; i < owner->ComponentCount(); ++i) n += which(owner->Components(i));
  return n;
}

class StaticFactory : public testing::Test {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(40, 40, 640, 420);
    // The lambda captures this, so it must not stay installed after the fixture is gone; TearDown
    // replaces it with an empty one.
    SetDesktopOpener([this](const AnsiString& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    SetDesktopOpener({});
    FormEditorActive = false;
    delete form;
  }
  // The form is shown and its events run before the control is handed back, so anything a control
  // does merely on being shown has already happened when the test looks at opened. The result is
  // null for a code that has no control.
  TControl* Make(const TSingleForm& SF) {
    TControl* c = CreateStaticControl(form, SF);
    form->Show();
    ProcessEvents();
    return c;
  }

  TForm* form = nullptr;
  std::vector<AnsiString> opened;
};

// One row per element kind: Name becomes part of the test's name, KindName and Content are the
// answers expected from the two lookup functions, and IsExpected checks the class of the made
// control.
struct KindCase {
  const char* Name;
  int32_t Code;
  const char* KindName;
  const char* Content;
  std::function<bool(TControl*)> IsExpected;
};

// A label must also have auto-size off and the two text kinds must be read-only, so a plain class
// check is not enough for them. The lambdas that return a bare dynamic_cast give a pointer, which
// std::function turns into a bool: null, for another class, counts as false.
const KindCase kKinds[] = {
    {"Label", seLabel, "Label", "Caption",
     [](TControl* c) {
       auto* l = dynamic_cast<TLabel*>(c);
       return l && !l->AutoSize();
     }},
    {"SingleLine", seSingleLineText, "Single-Line text", "Text",
     [](TControl* c) {
       auto* e = dynamic_cast<TEdit*>(c);
       return e && e->ReadOnly();
     }},
    {"MultiLine", seMultiLineText, "Multi-Line text", "Memo",
     [](TControl* c) {
       auto* m = dynamic_cast<TMemo*>(c);
       return m && m->ReadOnly();
     }},
    {"Shape", sePrimitiveShape, "Primitive shape", "Shape",
     [](TControl* c) { return dynamic_cast<TShape*>(c); }},
    {"Picture", sePicture, "Picture", "Picture", [](TControl* c) { return dynamic_cast<TImage*>(c); }},
    {"List", seList, "List", "Items", [](TControl* c) { return dynamic_cast<TListBox*>(c); }},
    {"Table", seTable, "Table", "DelimitedLines",
     [](TControl* c) { return dynamic_cast<TPropStringGrid*>(c); }},
    {"Date", seDate, "Date", "Date", [](TControl* c) { return dynamic_cast<TDateTimePicker*>(c); }},
    {"LinkButton", seLinkButton, "Link button", "URL",
     [](TControl* c) { return dynamic_cast<TLinkButton*>(c); }},
    {"LinkPage", seLinkPage, "Link page", "URL", [](TControl* c) { return dynamic_cast<TLinkPage*>(c); }},
    {"OLEObject", seOLEObject, "OLE object", "OLEStream",
     [](TControl* c) { return dynamic_cast<TPropOLEContainer*>(c); }},
};

// GoogleTest finds this overload by the argument's type and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const KindCase& k, std::ostream* os) {
  *os << k.Name;
}

class StaticKinds : public StaticFactory, public testing::WithParamInterface<KindCase> {};

TEST_P(StaticKinds, EachKindMakesItsControlOwnedAndPlacedInTheOwner) {
  const KindCase& k = GetParam();
  EXPECT_EQ(StaticControlKindName(k.Code), k.KindName);
  EXPECT_EQ(StaticControlContentProperty(k.Code), k.Content);
  // The element has no property text, so class, owner, parent and bounds must come from the code
  // and the element alone.
  TControl* c = Make(Element(k.Code));
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(k.IsExpected(c));
  EXPECT_EQ(c->Owner(), form);
  EXPECT_EQ(c->Parent(), form);
  EXPECT_EQ(c->BoundsRect(), Rect(12, 16, 172, 56));
}

// The row's Name ends up in the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, StaticKinds, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCase>& p) { return p.param.Name; });

TEST_F(StaticFactory, TheKindTableListsTheElevenKindsInCodeOrder) {
  // Codes run downwards from -1 in step with the index: index 0 holds -1 and index 10 holds -11. A
  // new kind therefore goes at the end, and this count and kKinds grow with it.
  ASSERT_EQ(StaticControlKinds.size(), 11u);
  for (size_t i = 0; i < StaticControlKinds.size(); ++i)
    EXPECT_EQ(StaticControlKinds[i].Code, -1 - int32_t(i));
}

TEST_F(StaticFactory, ACodeOutsideTheTableGivesNoControl) {
  // 0 and -12 lie just outside the range -1 to -11. The text is well formed, so the null result is
  // due to the code.
  for (int32_t code : {0, -12, 1, -1000}) {
    EXPECT_EQ(CreateStaticControl(form, Element(code, "object X: TLabel\r\nend\r\n")), nullptr) << code;
    EXPECT_EQ(StaticControlKindName(code), "") << code;
    EXPECT_EQ(StaticControlContentProperty(code), "") << code;
  }
  // A refused code must not leave a half-made component with the owner either.
  EXPECT_EQ(form->ComponentCount(), 0);
}

TEST_F(StaticFactory, ThePropertyTextGivesTheContentButNotTheBounds) {
  // The label gets other bounds than the element on purpose. StoredText drops the layout lines,
  // and the made label must show the element's bounds, with the caption and the font colour from
  // the text.
  const AnsiString text = TextOf<TLabel>([](TLabel* l) {
    l->SetBounds(300, 300, 20, 20);
    l->SetCaption("Boiling point");
    l->Font()->SetColor(clRed);
  });
  auto* label = dynamic_cast<TLabel*>(Make(Element(seLabel, text)));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), "Boiling point");
  EXPECT_EQ(label->Font()->Color(), clRed);
  EXPECT_EQ(label->BoundsRect(), Rect(12, 16, 172, 56));
  EXPECT_FALSE(label->AutoSize());

  // A text that breaks off keeps what it read before.
  auto* broken = dynamic_cast<TLabel*>(Make(Element(seLabel, "object X: TLabel\r\n  Caption = 'Half")));
  // The control is made even though its text is broken; the unclosed string is not taken as a
  // caption.
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->Caption(), "");
}

TEST_F(StaticFactory, TableLinesWithThreeFieldsAndOneGiveThreeColumns) {
  const AnsiString text = TextOf<TPropStringGrid>([](TPropStringGrid* g) {
    g->SetNFixedCols(0);
    g->SetNFixedRows(0);
    TStringList lines;
    lines.Add("a|b|c");
    lines.Add("d");
    g->SetDelimitedLines(&lines);
  });
  auto* grid = dynamic_cast<TPropStringGrid*>(Make(Element(seTable, text)));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(grid->RowCount(), 2);
  // The line "d" has one field, so the other two cells of its row stay empty. Rows come first in
  // this array, while Cells takes the column first.
  const char* expected[2][3] = {{"a", "b", "c"}, {"d", "", ""}};
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(grid->Cells(c, r), expected[r][c]) << c << "," << r;
  // Filling the grid must not change the lines it was filled from, or opening and storing a form
  // would alter its text.
  EXPECT_EQ(StoredText(grid), text);
}

TEST_F(StaticFactory, AnOLEElementKeepsItsObjectBytesExactly) {
  // The nine bytes include a zero, a line break and a quote, which would end or split a value
  // written as plain text. The length is given so that the zero does not cut the string short.
  const AnsiString bytes("\xD0\xCF\x11\xE0\x00\xFF\r\n'", 9);
  const AnsiString text = TextOf<TPropOLEContainer>([&](TPropOLEContainer* o) { o->SetOLEStream(bytes); });
  auto* ole = dynamic_cast<TPropOLEContainer*>(Make(Element(seOLEObject, text)));
  ASSERT_NE(ole, nullptr);
  EXPECT_EQ(ole->OLEStream(), bytes);
  EXPECT_EQ(StoredText(ole), text);
}

TEST_F(StaticFactory, AnEmptyOLEElementPaintsAnEmptyContainer) {
  auto* ole = dynamic_cast<TPropOLEContainer*>(Make(Element(seOLEObject)));
  ASSERT_NE(ole, nullptr);
  // On a white ground, anything drawn inside the container shows up as a pixel of another colour.
  ole->SetColor(clWhite);
  const QImage image = Grab(ole);
  EXPECT_TRUE(ole->IsLoaded());
  // Two pixels at each edge are left out of the check, and the mask drops the alpha byte. ASSERT
  // ends the test at the first wrong pixel instead of reporting thousands.
  for (int y = 2; y < image.height() - 2; ++y)
    for (int x = 2; x < image.width() - 2; ++x)
      ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
}

// The text is written from a TDummyControl, not from a TLinkPage, because the holder is the class
// whose properties are stored for a link page.
AnsiString LinkPageText(const AnsiString& URL) {
  return TextOf<TDummyControl>([&](TDummyControl* d) {
    d->SetURL(URL);
    d->SetCursor(crHandPoint);
    d->SetHint("Opens the compound's page");
    d->SetShowHint(true);
  });
}

bool IsHolder(TComponent* c) {
  return dynamic_cast<TDummyControl*>(c) != nullptr;
}

TEST_F(StaticFactory, ALinkPageShowsItsAddressAndOpensItOnlyWhenClicked) {
  const AnsiString url = "https://pubchem.ncbi.nlm.nih.gov/compound/2519";
  auto* page = dynamic_cast<TLinkPage*>(Make(Element(seLinkPage, LinkPageText(url))));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->URL(), url);
  EXPECT_EQ(page->Cursor(), crHandPoint);
  EXPECT_EQ(page->Hint(), "Opens the compound's page");
  EXPECT_TRUE(page->ShowHint());
  // The holder of the settings is gone once they are taken over.
  EXPECT_EQ(CountOwned(form, IsHolder), 0);
  // Showing the form opened nothing.
  EXPECT_TRUE(opened.empty());

  Click(page);
  // The size is asserted before the element is read, since opened[0] on an empty vector is
  // undefined.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], url);
}

TEST_F(StaticFactory, ALinkPageWithoutTextIsEmptyAndKeepsItsHolderWithTheOwner) {
  auto* page = dynamic_cast<TLinkPage*>(Make(Element(seLinkPage)));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->URL(), "");
  // With no text there are no settings to take over, and the holder stays among the form's
  // components; with a text the count is 0.
  EXPECT_EQ(CountOwned(form, IsHolder), 1);
  Click(page);
  EXPECT_TRUE(opened.empty());
}

TEST_F(StaticFactory, ALinkPageMadeWhileAFormEditorIsOpenIsTheHiddenLinkHolder) {
  // This must be set before Make, because the choice between page and holder falls while the
  // control is created. TearDown clears it again.
  FormEditorActive = true;
  const AnsiString url = "https://example.org/page.html";
  TControl* c = Make(Element(seLinkPage, LinkPageText(url)));
  auto* holder = dynamic_cast<TDummyControl*>(c);
  ASSERT_NE(holder, nullptr);
  EXPECT_FALSE(holder->Visible());
  EXPECT_EQ(holder->Parent(), form);
  EXPECT_EQ(holder->BoundsRect(), Rect(12, 16, 172, 56));
  EXPECT_EQ(holder->URL(), url);
  EXPECT_EQ(holder->Hint(), "Opens the compound's page");
  // The holder stands in place of the page, not beside it.
  EXPECT_EQ(CountOwned(form, [](TComponent* o) { return dynamic_cast<TLinkPage*>(o) != nullptr; }), 0);
  EXPECT_EQ(CountOwned(form, IsHolder), 1);
  // The holder writes the same text back for the editor to store.
  EXPECT_EQ(StoredText(holder), LinkPageText(url));
}

AnsiString LinkButtonText(const AnsiString& URL) {
  return TextOf<TLinkButton>([&](TLinkButton* b) {
    b->SetCaption("Open");
    b->SetURL(URL);
  });
}

TEST_F(StaticFactory, ALinkButtonOpensItsWebAddressWhenClicked) {
  auto* button =
      dynamic_cast<TLinkButton*>(Make(Element(seLinkButton, LinkButtonText("http://example.org/a?b=c"))));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Caption(), "Open");
  EXPECT_TRUE(opened.empty());
  Click(button);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://example.org/a?b=c");
}

TEST_F(StaticFactory, ALinkButtonWithoutAnAddressDoesNothing) {
  auto* button = dynamic_cast<TLinkButton*>(Make(Element(seLinkButton, LinkButtonText(""))));
  ASSERT_NE(button, nullptr);
  Click(button);
  EXPECT_TRUE(opened.empty());
}

// An address that must not be opened, with the kind of element that carries it. Code also decides
// which of the two text builders the test uses.
struct RefusedCase {
  const char* Name;
  int32_t Code;
  const char* URL;
};

// None of these begins with http or https, the two schemes that the expected message names. Both
// kinds of link are listed since each has its own control class.
const RefusedCase kRefused[] = {
    {"ButtonFileAddress", seLinkButton, "file:///etc/passwd"},
    {"ButtonProgramPath", seLinkButton, "/usr/bin/xterm"},
    {"ButtonProgramWithArguments", seLinkButton, "sh -c 'rm -rf ~'"},
    {"ButtonJavaScript", seLinkButton, "javascript:alert(1)"},
    {"PageFileAddress", seLinkPage, "file:///etc/shadow"},
    {"PageProgramPath", seLinkPage, "/bin/sh"},
};

void PrintTo(const RefusedCase& k, std::ostream* os) {
  *os << k.Name << " " << k.URL;
}

class RefusedLinks : public StaticFactory, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLinks, OpenNothingAndShowTheOpenersRefusal) {
  const RefusedCase& k = GetParam();
  const AnsiString text = k.Code == seLinkButton ? LinkButtonText(k.URL) : LinkPageText(k.URL);
  TControl* c = Make(Element(k.Code, text));
  ASSERT_NE(c, nullptr);
  AnsiString refusal;
  // The answer is queued before the click, because the message box is modal and would otherwise
  // wait for a user. If no box appears, refusal stays empty and the searches below fail.
  AnswerNextMessageBox(mrOk, &refusal);
  Click(c);
  EXPECT_TRUE(opened.empty());
  EXPECT_NE(refusal.find("http or https"), AnsiString::npos) << refusal;
  // The message must quote the address as stored, so the user can see what was refused.
  EXPECT_NE(refusal.find(k.URL), AnsiString::npos) << refusal;
}

INSTANTIATE_TEST_SUITE_P(Links, RefusedLinks, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& p) { return p.param.Name; });

TEST_F(StaticFactory, APageWithEachKindOfStaticElement) {
  form->SetColor(clBtnFace);
  auto place = [&](int32_t code, const AnsiString& text, TRect r) {
    // ASSERT leaves only the lambda, so a kind that fails is reported and the remaining elements
    // are still placed.
    ASSERT_NE(Make(Element(code, text, r)), nullptr);
  };
  place(seLabel, TextOf<TLabel>([](TLabel* l) { l->SetCaption("Caffeine, from the supplier's sheet"); }),
        {10, 10, 300, 30});
  place(seSingleLineText, TextOf<TEdit>([](TEdit* e) { e->SetText("CAS 58-08-2"); }), {10, 36, 300, 60});
  place(seMultiLineText, TextOf<TMemo>([](TMemo* m) {
          m->Lines().Add("Store cool and dry.");
          m->Lines().Add("Keep away from light.");
        }),
        {10, 66, 300, 126});
  place(sePrimitiveShape, TextOf<TShape>([](TShape* s) {
          s->SetShape(stEllipse);
          s->Brush()->SetColor(clYellow);
        }),
        {10, 134, 110, 194});
  // The picture is drawn into a bitmap, a lime square of 30 by 30 centred on a navy one of 60 by
  // 60, so the test needs no image file.
  place(sePicture, TextOf<TImage>([](TImage* i) {
          TBitmap* b = i->Picture()->Bitmap();
          b->SetSize(60, 60);
          b->Canvas()->Brush()->SetColor(clNavy);
          b->Canvas()->FillRect(Rect(0, 0, 60, 60));
          b->Canvas()->Brush()->SetColor(clLime);
          b->Canvas()->FillRect(Rect(15, 15, 45, 45));
        }),
        {120, 134, 180, 194});
  place(seList, TextOf<TListBox>([](TListBox* l) {
          l->Items().Add("Ethanol");
          l->Items().Add("Methanol");
          l->Items().Add("Acetone");
        }),
        {190, 134, 300, 194});
  place(seTable, TextOf<TPropStringGrid>([](TPropStringGrid* g) {
          TStringList lines;
          lines.Add("Solvent|bp|mp");
          lines.Add("Water|100|0");
          lines.Add("Ethanol|78|-114");
          g->SetDelimitedLines(&lines);
        }),
        {320, 10, 620, 100});
  place(seDate, TextOf<TDateTimePicker>([](TDateTimePicker* d) { d->SetDate(46000); }), {320, 110, 480, 134});
  place(seLinkButton, LinkButtonText("https://pubchem.ncbi.nlm.nih.gov/"), {490, 110, 620, 136});
  place(seLinkPage, LinkPageText("https://pubchem.ncbi.nlm.nih.gov/compound/2519"), {320, 144, 620, 254});
  place(seOLEObject,
        TextOf<TPropOLEContainer>([](TPropOLEContainer* o) { o->SetOLEStream(AnsiString(300, '\x01')); }),
        {10, 204, 300, 254});
  ProcessEvents();
  // The test checks that the picture can be written, not what it shows; the layout is for a person
  // to look at.
  EXPECT_TRUE(GrabToPng(form, ShotPath("forms_static_elements.png")));
  EXPECT_TRUE(opened.empty());
}

}  // namespace
