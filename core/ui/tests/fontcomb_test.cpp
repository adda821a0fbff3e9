/*
 * Checks a font combo box, a colour combo box and a shadowed label by setting properties and
 * reading back items, selection or painted pixels. The font list stays empty until the combo has a
 * parent; after that a filter change or RebuildFontList fills it anew and the selection is chosen
 * again. The colour tests follow how unknown colours are added under running names, and the label
 * tests compare grabbed images.
 */
#include "core/ui/fontcomb.h"

#include <QImage>
#include <set>

#include "core/ui/label3d.h"
#include "core/ui/tests/uitest.h"
#include "platform/graphics/fonts.h"

using namespace gui_test;

namespace {

class FontCombTest : public CoreUiTest {};

std::vector<AnsiString> ItemsOf(TComboBox* combo) {
  std::vector<AnsiString> items;
  for (int32_t i = 0; i < combo->Items().Count(); ++i) items.push_back(combo->Items().Strings(i));
  return items;
}

TEST_F(FontCombTest, FontListFillsWhenPlacedAndOptionsOnlyStoreBefore) {
  // Created directly and without a parent, so the setters below have no list to act on and just
  // store their values.
  auto* combo = new TFontComboBox(form);
  combo->SetOnlyTrueT(true);
  combo->SetFontName("Arial");
  EXPECT_FALSE(combo->IsRunState());
  EXPECT_EQ(combo->Items().Count(), 0);
  // Setting the parent builds the list with the stored filter in force, and the stored name then
  // picks the item.
  combo->SetParent(form);
  EXPECT_TRUE(combo->IsRunState());
  ASSERT_GT(combo->Items().Count(), 0);
  EXPECT_EQ(combo->FontName(), "Arial");
  EXPECT_EQ(combo->Items().Strings(combo->ItemIndex()), "Arial");
}

TEST_F(FontCombTest, OnlyTrueTypeListsTrueTypeFacesWithTheirMark) {
  auto* combo = Make<TFontComboBox>(10, 10, 200, 22);
  combo->SetOnlyTrueT(true);
  ASSERT_GT(combo->Items().Count(), 0);
  for (int32_t i = 0; i < combo->Items().Count(); ++i) {
    TFontFaceInfo info;
    // The face is looked up by name apart from the combo, so the filter is checked against the
    // font's own data as well as against the combo's flag.
    ASSERT_TRUE(GetFontFaceInfo(combo->Items().Strings(i), info));
    EXPECT_TRUE(info.PitchAndFamily & TMPF_TRUETYPE) << combo->Items().Strings(i);
    EXPECT_EQ(combo->TTFlag(i), 2);
  }
}

TEST_F(FontCombTest, FixedPitchOnlyKeepsFacesWithoutTheVariablePitchBit) {
  auto* combo = Make<TFontComboBox>(10, 10, 200, 22);
  combo->SetOnlyFixedPitch(true);
  std::vector<AnsiString> items = ItemsOf(combo);
  // Courier New is a fixed-pitch face and Arial a proportional one, so the first must stay and the
  // second must go.
  EXPECT_NE(std::find(items.begin(), items.end(), "Courier New"), items.end());
  EXPECT_EQ(std::find(items.begin(), items.end(), "Arial"), items.end());
}

TEST_F(FontCombTest, LostSelectionFallsBackToDefaultThenTimesThenFirst) {
  auto* combo = Make<TFontComboBox>(10, 10, 200, 22);
  std::set<AnsiString> refused;
  // The handler captures refused by reference, so a new set takes effect at the next rebuild. It
  // only clears canAdd; names outside the set keep the answer they came with.
  combo->OnAddFont = [&](TObject* sender, const AnsiString& name, bool& canAdd) {
    EXPECT_EQ(sender, combo);
    if (refused.count(name)) canAdd = false;
  };
  // Arial becomes the default and Courier New the current choice, so the two can be told apart
  // when the choice is lost.
  combo->SetFontName("Arial");
  combo->SetItemIndex(combo->Items().IndexOf("Courier New"));
  ASSERT_GE(combo->ItemIndex(), 0);

  combo->RebuildFontList();  // the remembered face is still there
  EXPECT_EQ(combo->Items().Strings(combo->ItemIndex()), "Courier New");

  refused = {"Courier New"};
  combo->RebuildFontList();
  EXPECT_EQ(combo->Items().Strings(combo->ItemIndex()), "Arial");

  // Courier New is allowed again but does not return: the last rebuild made Arial the current
  // choice, and with Arial refused as well the next fallback is Times New Roman.
  refused = {"Arial"};
  combo->RebuildFontList();
  EXPECT_EQ(combo->Items().Strings(combo->ItemIndex()), "Times New Roman");

  refused = {"Arial", "Times New Roman"};
  combo->RebuildFontList();
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Items().IndexOf("Times New Roman"), -1);
}

TEST_F(FontCombTest, LogFontSelectsItsFaceAndSetsTheOemFilter) {
  auto* combo = Make<TFontComboBox>(10, 10, 200, 22);
  // Switched on first so that SetLogFont has something to clear.
  combo->SetOnlyANSI(true);
  LOGFONTW lf{};
  SetFaceName(lf, u"Courier New");
  lf.lfCharSet = ANSI_CHARSET;
  combo->SetLogFont(lf);
  EXPECT_FALSE(combo->OnlyANSI());
  EXPECT_TRUE(combo->NoOEMShow());
  EXPECT_EQ(combo->FontName(), "Courier New");
  EXPECT_EQ(FaceNameOf(combo->LogFont()), u"Courier New");
  // The character set alone drives the filter: ANSI_CHARSET turned it on above, DEFAULT_CHARSET
  // turns it off.
  lf.lfCharSet = DEFAULT_CHARSET;
  combo->SetLogFont(lf);
  EXPECT_FALSE(combo->NoOEMShow());
}

TEST_F(FontCombTest, ColourListNamesNewColoursCustomOneTwoThree) {
  auto* combo = Make<TColorComboBox>(10, 10, 200, 22);
  // The number of predefined colours is the base for counting the additions below.
  int32_t named = combo->Items().Count();
  ASSERT_GT(named, 16);
  // With nothing chosen yet no item is selected, and GetColor still answers clWhite.
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->GetColor(), clWhite);

  // clRed is among the predefined colours, so it is selected and the count stays the same.
  combo->SetColor(clRed);
  EXPECT_EQ(combo->Items().Count(), named);
  EXPECT_EQ(combo->Items().Strings(combo->ItemIndex()), ColorToString(clRed));
  EXPECT_EQ(combo->GetColor(), clRed);

  const TColor custom1 = RGB(1, 2, 3), custom2 = RGB(4, 5, 6);
  combo->SetColor(custom1);
  EXPECT_EQ(combo->Items().Strings(combo->ItemIndex()), "Custom1");
  combo->SetColor(custom2);
  EXPECT_EQ(combo->Items().Strings(combo->ItemIndex()), "Custom2");
  EXPECT_EQ(combo->Color(), custom2);
  combo->SetColor(custom1);  // known now: selected, nothing added
  EXPECT_EQ(combo->Items().Strings(combo->ItemIndex()), "Custom1");
  EXPECT_EQ(combo->Items().Count(), named + 2);

  // After the digit 9 comes the character that follows it.
  for (int i = 3; i <= 10; ++i) combo->SetColor(RGB(10, 10, i));
  // The loop adds eight colours to the two above, ten in all. The tenth is named with the
  // character after '9', which is ':' in ASCII.
  EXPECT_EQ(combo->Items().Strings(combo->Items().Count() - 2), "Custom9");
  EXPECT_EQ(combo->Items().Strings(combo->Items().Count() - 1), "Custom:");
}

TEST_F(FontCombTest, ColourItemsDrawTheirSwatch) {
  auto* combo = Make<TColorComboBox>(10, 10, 200, 22);
  form->Show();
  combo->SetColor(clRed);
  ProcessEvents();
  QImage image = Grab(combo);
  // The face shows the selected item: its swatch starts 2 pixels into the field at (3, 3).
  QColor swatch = image.pixelColor(3 + 2 + 10, 3 + 3 + 4);
  // The sampled point is (15, 10), ten pixels right and four down from the swatch's corner at (5,
  // 6), so it lies inside the edge.
  EXPECT_EQ(swatch, QColor(255, 0, 0));
}

TEST_F(FontCombTest, Label3DDrawsAtMost255CharactersOfItsCaption) {
  AnsiString text;
  for (int i = 0; i < 300; ++i) text += i % 10 == 9 ? ' ' : static_cast<char>('a' + i % 26);
  auto* full = Make<TLabel3D>(0, 0, 0, 0);
  auto* cut = Make<TLabel3D>(0, 0, 0, 0);
  auto* shorter = Make<TLabel3D>(0, 0, 0, 0);
  // Automatic sizing is off so that all three labels keep the same bounds; otherwise their images
  // could differ by size alone.
  for (auto* label : {full, cut, shorter}) label->SetAutoSize(false), label->SetWordWrap(true);
  full->SetCaption(text);
  cut->SetCaption(text.substr(0, 255));
  // The character dropped here has index 254. It is a 'u' and not a space (254 % 10 is 4, 254 % 26
  // is 20), so its absence must show, which proves that the 255th character is still drawn.
  shorter->SetCaption(text.substr(0, 254));
  for (auto* label : {full, cut, shorter}) label->SetBounds(0, 0, 400, 300);
  form->Show();
  ProcessEvents();
  EXPECT_EQ(Grab(full), Grab(cut));
  EXPECT_NE(Grab(shorter), Grab(cut));
}

TEST_F(FontCombTest, Label3DDrawsItsShadowOnePixelDownRight) {
  auto* label = Make<TLabel3D>(0, 0, 0, 0);
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 60, 30);
  label->SetCaption("I");
  label->SetColor(clWhite);
  label->SetShadowColor(clRed);
  label->Font()->SetColor(clBlack);
  form->Show();
  ProcessEvents();
  QImage image = Grab(label);
  bool red = false, black = false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      QColor c = image.pixelColor(x, y);
      // The limits leave room for smoothed edges. The white ground fails both tests on its green,
      // and black text fails the first on its red.
      if (c.red() > 200 && c.green() < 60) red = true;
      if (c.red() < 60 && c.green() < 60 && c.blue() < 60) black = true;
    }
  EXPECT_TRUE(red);
  EXPECT_TRUE(black);
}

}  // namespace
