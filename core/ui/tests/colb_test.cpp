/*
 * Tests two controls by comparing what they paint. The button test finds the caption by its pixel
 * colours in each state, and the header test holds the focus header against a plain one with the
 * same sections, so that any difference must come from the selection mark.
 */
#include "core/ui/colb.h"

#include <QImage>
#include <functional>

#include "core/ui/tests/uitest.h"

using namespace gui_test;

namespace {

class ColBTest : public CoreUiTest {};

// The box around the pixels inside the button's bevel that pass the test.
QRect InkBox(const QImage& image, const std::function<bool(QColor)>& ink) {
  QRect box;
  // Leaves out a border of 4 pixels, where the bevel would count as ink. With no match the box
  // stays empty, which the tests rely on.
  for (int y = 4; y < image.height() - 4; ++y)
    for (int x = 4; x < image.width() - 4; ++x)
      if (ink(image.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

bool IsBlack(QColor c) {
  return c.red() < 90 && c.green() < 90 && c.blue() < 90;
}
// Grey text or its white shadow on the yellow face.
bool IsEmbossed(QColor c) {
  // Yellow has no blue, and neither has black text blended into it, so blue above 60 can only come
  // from grey or white.
  return c.blue() > 60;
}

TEST_F(ColBTest, DisabledColourButtonEmbossesItsCaptionAtTheTopLeft) {
  auto* button = Make<TColorButton>(10, 10, 80, 40);
  button->SetColor(clYellow);
  button->SetCaption("Fe");
  button->Font()->SetColor(clBlack);
  form->Show();
  ProcessEvents();
  QImage enabled = Grab(button);
  EXPECT_EQ(enabled.pixelColor(8, 30), QColor(255, 255, 0));
  QRect text = InkBox(enabled, IsBlack);
  ASSERT_FALSE(text.isEmpty());
  // The same caption must start left of 10 once disabled, so the two limits cannot both hold for
  // one position.
  EXPECT_GT(text.left(), 20);  // centred
  EXPECT_TRUE(InkBox(enabled, IsEmbossed).isEmpty());

  button->SetEnabled(false);
  ProcessEvents();
  QImage disabled = Grab(button);
  EXPECT_EQ(disabled.pixelColor(60, 30), QColor(255, 255, 0));
  QRect embossed = InkBox(disabled, IsEmbossed);
  ASSERT_FALSE(embossed.isEmpty());
  EXPECT_LT(embossed.left(), 10);
  EXPECT_LT(embossed.top(), 10);
  EXPECT_TRUE(InkBox(disabled, IsBlack).isEmpty());

  button->SetEnabled(true);
  ProcessEvents();
  // Equal images show that disabling leaves no trace in the painting.
  EXPECT_EQ(Grab(button), enabled);
  EXPECT_EQ(button->State(), bsUp);
}

TEST_F(ColBTest, FocusHeaderSelectsByClickAndForgetsADeletedSection) {
  auto* header = Make<TFocusHeader>(10, 10, 300, 24);
  auto* plain = Make<THeaderControl>(10, 50, 300, 24);
  for (auto* h : {static_cast<THeaderControl*>(header), plain})
    for (const char* text : {"one", "two", "three"}) {
      THeaderSection* s = h->Sections()->Add();
      s->SetText(text);
      s->SetWidth(80);
    }
  std::vector<int32_t> clicked;
  header->OnSectionClick = [&](THeaderControl*, THeaderSection* s) {
    clicked.push_back(s->Index());
    // The selection must already be updated when the click handler runs.
    EXPECT_EQ(header->SelectedSection(), s->Index());
  };
  form->Show();
  ProcessEvents();
  EXPECT_EQ(header->SelectedSection(), -1);
  EXPECT_EQ(Grab(header), Grab(plain));

  // Sections are 80 wide, so x = 120 falls in the second one, index 1.
  Click(header, 120, 12);
  ProcessEvents();
  EXPECT_EQ(clicked, std::vector<int32_t>{1});
  EXPECT_EQ(header->SelectedSection(), 1);
  EXPECT_NE(Grab(header), Grab(plain));

  // There are three sections, so 7 is out of range and must leave the selection alone; -1, tested
  // at the end, clears it.
  header->SetSelectedSection(7);
  EXPECT_EQ(header->SelectedSection(), 1);
  header->SetSelectedSection(2);
  EXPECT_EQ(header->SelectedSection(), 2);

  header->Sections()->Delete(2);
  // Deleted here as well, or the two images could not match.
  plain->Sections()->Delete(2);
  ProcessEvents();
  EXPECT_EQ(header->SelectedSection(), -1);
  EXPECT_EQ(Grab(header), Grab(plain));

  header->SetSelectedSection(0);
  header->SetSelectedSection(-1);
  EXPECT_EQ(header->SelectedSection(), -1);
}

}  // namespace
