// The embedded font chooser.
#include "editor/ui/nmfont.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

// A font list that reports the styles the test gives for every face.
class TScriptedFontDialog : public TNonModalFontDialog {
 public:
  using TNonModalFontDialog::TNonModalFontDialog;
  // While this is empty the real enumeration is used. Fill it before a font is set on the panel,
  // since the faces are read from then on.
  std::vector<TFontStyleScript> Reported;

 protected:
  std::vector<TFontStyleScript> EnumerateFace(const AnsiString& Face) override {
    return Reported.empty() ? TNonModalFontDialog::EnumerateFace(Face) : Reported;
  }
};

// Holds a hidden form with the font panel on it. Each test places the panel itself, so that styles
// or size limits can be set beforehand.
class FontPanel : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(50, 50, 420, 330);
    panel = new TScriptedFontDialog(form);
  }
  // The panel was created with the form as its owner and is deleted with it.
  void TearDown() override { delete form; }
  // The panel gets its parent only here, then the form is shown and the events run, so the lists
  // are filled and laid out before a test reads or clicks them.
  void Place() {
    panel->SetParent(form);
    form->Show();
    ProcessEvents();
  }
  static std::vector<AnsiString> ItemsOf(TComboBox* c) {
    std::vector<AnsiString> items;
    for (int32_t i = 0; i < c->Items().Count(); i++) items.push_back(c->Items().Strings(i));
    return items;
  }
  // An empty text stands for no selection, when the index is negative.
  static AnsiString Selected(TComboBox* c) {
    return c->ItemIndex() >= 0 ? c->Items().Strings(c->ItemIndex()) : "";
  }
  // A user's choice of an item: the list's selection, then its select notification.
  static void Choose(TComboBox* c, const AnsiString& item) {
    const int32_t i = c->Items().IndexOf(item);
    // A missing item gives -1. The assertion leaves only this helper, so the calling test goes on
    // and its later checks may fail too.
    ASSERT_GE(i, 0) << item;
    c->SetItemIndex(i);
    c->Select();
  }
  static LOGFONTW Points(const char* face, int32_t points) {
    LOGFONTW lf{};
    SetFaceName(lf, AnsiToWide(face));
    // A negative height means character height without internal leading, here at 96 dots per inch.
    // The product is formed first and the division drops the fraction: 12 points give -16 and 10
    // give -13.
    lf.lfHeight = -points * 96 / 72;
    lf.lfWeight = FW_NORMAL;
    return lf;
  }

  TForm* form = nullptr;
  TScriptedFontDialog* panel = nullptr;
};

TEST_F(FontPanel, AFaceWithoutStandardStyleNamesIsOfferedWithTheFourEachWithTheFirstStylesScripts) {
  // Neither name is a standard style. The scripts must come from "Book", the first one, so
  // "Greek", reported for "Oblique" alone, must not appear.
  panel->Reported = {{"Book", "Western"}, {"Book", "Cyrillic"}, {"Oblique", "Western"}, {"Oblique", "Greek"}};
  Place();
  panel->SetLogFont(Points("Arial", 12));
  EXPECT_EQ(ItemsOf(panel->FontStyle), (std::vector<AnsiString>{"Regular", "Bold", "Italic", "Bold Italic"}));
  // Must stop the test on failure; the loop alone would pass on an empty list.
  ASSERT_EQ(panel->InfoFont().size(), 4u);
  for (const TInfoStyle& s : panel->InfoFont())
    EXPECT_EQ(s.Scripts, (std::vector<AnsiString>{"Western", "Cyrillic"}));
  Choose(panel->FontStyle, "Bold Italic");
  EXPECT_EQ(ItemsOf(panel->FontScript), (std::vector<AnsiString>{"Western", "Cyrillic"}));
}

TEST_F(FontPanel, TheInstalledFacesReportTheirStylesAndScripts) {
  Place();
  panel->SetLogFont(Points("Arial", 10));
  const std::vector<AnsiString> styles = ItemsOf(panel->FontStyle);
  ASSERT_FALSE(styles.empty());
  EXPECT_NE(std::find(styles.begin(), styles.end(), "Bold"), styles.end());
  const std::vector<AnsiString> scripts = ItemsOf(panel->FontScript);
  ASSERT_FALSE(scripts.empty());
  EXPECT_EQ(scripts[0], "Western");
  EXPECT_NE(std::find(scripts.begin(), scripts.end(), "Cyrillic"), scripts.end())
      << "Liberation Sans has Cyrillic";
  // Scripts that the face does not offer under Windows names must stay out of the list.
  EXPECT_EQ(std::find(scripts.begin(), scripts.end(), "Mac"), scripts.end());
}

TEST_F(FontPanel, LimitedSizesListSixToThirtySixAndALargerFontSelectsTheLargest) {
  TFontDialogOptions options = panel->EditorOptions();
  panel->SetEditorOptions(options.Include(fdLimitSize));
  // The lower limit is below the smallest size on offer, so the list begins at 6 and not at 4.
  panel->SetMinFontSize(4);
  panel->SetMaxFontSize(36);
  Place();
  EXPECT_EQ(ItemsOf(panel->FontSize),
            (std::vector<AnsiString>{"6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24",
                                     "26", "28", "36"}));
  // 48 points lie above the upper limit, so the largest listed size is selected instead.
  panel->SetLogFont(Points("Arial", 48));
  EXPECT_EQ(Selected(panel->FontSize), "36");
  // Limits the wrong way round are ignored.
  panel->SetMinFontSize(20);
  panel->SetMaxFontSize(10);
  // 18 is the length of the full list, as in the test of the open lists, which sets no limits.
  EXPECT_EQ(panel->FontSize->Items().Count(), 18);
  EXPECT_EQ(Selected(panel->FontSize), "36") << "the nearest to the size selected before";
}

TEST_F(FontPanel, CyrillicGivesItsCharacterSetAndSample) {
  Place();
  panel->SetLogFont(Points("Arial", 10));
  Choose(panel->FontScript, "Cyrillic");
  // 204 is the Windows character set for Russian.
  EXPECT_EQ(panel->LogFont().lfCharSet, 204);
  EXPECT_EQ(panel->LabelSample->SampleText(), u"AaBb\u0411\u0431\u0424\u0444");
  // Going back shows that the sample follows the script in both directions.
  Choose(panel->FontScript, "Western");
  EXPECT_EQ(panel->LabelSample->SampleText(), u"AaBbYyZz");
}

TEST_F(FontPanel, ABoldItalicFontSelectsBoldItalicAndReadsBack) {
  Place();
  TFont font;
  font.SetName("Arial");
  font.SetSize(14);
  font.SetStyle({fsBold, fsItalic, fsUnderline});
  panel->SetFont(&font);
  EXPECT_EQ(Selected(panel->FontStyle), "Bold Italic");
  EXPECT_EQ(Selected(panel->FontSize), "14");
  EXPECT_TRUE(panel->CheckUnderline->Checked());
  EXPECT_FALSE(panel->CheckStrikeout->Checked());
  const TFont* back = panel->Font();
  EXPECT_EQ(back->Name(), "Arial");
  // 14 points at 96 dots per inch are 18.67 pixels, rounded to 19 here. The Points helper cuts the
  // fraction and would give -18, so the two must not be mixed in a comparison.
  EXPECT_EQ(back->Height(), -19);
  EXPECT_TRUE(back->Style().Contains(fsBold) && back->Style().Contains(fsItalic) &&
              back->Style().Contains(fsUnderline));
  // A width of zero lets Windows choose the width that suits the height.
  EXPECT_EQ(panel->LogFont().lfWidth, 0);
}

TEST_F(FontPanel, EveryUserChangeFiresOnChange) {
  Place();
  // Done before the handler is assigned, so the count begins at zero whatever setting a font may
  // fire.
  panel->SetLogFont(Points("Arial", 10));
  int changes = 0;
  panel->OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, panel);
    changes++;
  };
  Choose(panel->FontList, "Courier New");
  EXPECT_EQ(changes, 1) << "face";
  Choose(panel->FontStyle, "Bold");
  EXPECT_EQ(changes, 2) << "style";
  Choose(panel->FontSize, "12");
  EXPECT_EQ(changes, 3) << "size";
  Choose(panel->SelectColor, panel->SelectColor->Items().Strings(2));
  EXPECT_EQ(changes, 4) << "colour";
  Choose(panel->FontScript, "Greek");
  EXPECT_EQ(changes, 5) << "script";
  Click(panel->CheckStrikeout);
  EXPECT_EQ(changes, 6) << "strikeout";
  Click(panel->CheckUnderline);
  EXPECT_EQ(changes, 7) << "underline";
  // Read once after all seven changes: no later choice may have reset an earlier one.
  const LOGFONTW lf = panel->LogFont();
  EXPECT_EQ(FaceNameOf(lf), u"Courier New");
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  // 12 points at 96 dots per inch are exactly 16 pixels.
  EXPECT_EQ(lf.lfHeight, -16);
  // 161 is the Windows character set for Greek.
  EXPECT_EQ(lf.lfCharSet, 161);
  EXPECT_EQ(lf.lfStrikeOut, 1);
  EXPECT_EQ(lf.lfUnderline, 1);
}

TEST_F(FontPanel, TheOpenListsShowTheChoiceAndAClickInThemChooses) {
  Place();
  panel->SetLogFont(Points("Arial", 12));
  EXPECT_EQ(panel->FontSizeItems->Items().Count(), 18);
  EXPECT_EQ(panel->FontSizeItems->Items().Strings(panel->FontSizeItems->ItemIndex()), "12");
  EXPECT_EQ(panel->FontStyleItems->Items().Strings(panel->FontStyleItems->ItemIndex()), "Regular");
  int changes = 0;
  panel->OnChange = [&](TObject*) { changes++; };
  const int32_t bold = panel->FontStyleItems->Items().IndexOf("Bold");
  ASSERT_GE(bold, 0);
  const TRect r = panel->FontStyleItems->ItemRect(bold);
  // The middle of the item's rectangle is clicked, so the style is chosen by a real mouse click
  // and not through the Choose helper.
  Click(panel->FontStyleItems, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  EXPECT_EQ(Selected(panel->FontStyle), "Bold");
  // One click must notify once, although both the open list and the combo box take the new choice.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(panel->LogFont().lfWeight, FW_BOLD);
}

TEST_F(FontPanel, Screenshot) {
  Place();
  panel->SetLogFont(Points("Times New Roman", 16));
  Choose(panel->FontStyle, "Italic");
  // The picture goes to the folder named by this variable or, when it is unset, to the temporary
  // folder.
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString file =
      IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + "fontpanel.png";
  ASSERT_TRUE(GrabToPng(form, file));
  // Reading the file back proves that it holds a picture that can be decoded, not merely that a
  // file was written.
  EXPECT_FALSE(QImage(QString::fromStdString(file)).isNull());
}

}  // namespace
