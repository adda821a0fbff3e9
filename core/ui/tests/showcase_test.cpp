// Every core control on one form, grabbed headless; the picture is kept for a look by eye
// (ZARN_SCREENSHOT_DIR, else the temporary folder).
#include <QImage>
#include <cstdlib>

#include "core/ui/colb.h"
#include "core/ui/combsize.h"
#include "core/ui/fontcomb.h"
#include "core/ui/headlist.h"
#include "core/ui/label3d.h"
#include "core/ui/rangeedit.h"
#include "core/ui/sgsel.h"
#include "core/ui/tests/uitest.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

class ShowcaseTest : public CoreUiTest {};

// True when the control's picture holds more than one colour.
bool HasDrawing(TControl* control) {
  QImage image = Grab(control);
  // The top-left pixel is the reference, and the first pixel that differs ends the scan. A control
  // filled with one flat colour therefore counts as not drawn, whatever the colour.
  QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != first) return true;
  return false;
}

// The controls are created with the form as owner, so the fixture's TearDown frees them along with
// it.
TEST_F(ShowcaseTest, EveryControlDrawsOnOneForm) {
  form->SetBounds(50, 50, 640, 480);
  form->SetCaption("Core controls");

  auto* grid = Make<TModifiedStringGrid>(10, 10, 300, 150);
  grid->SetColCount(3);
  grid->SetRowCount(5);
  grid->SetColWidths(0, 24);
  const char* names[] = {"benzene", "toluene", "phenol", "aniline"};
  grid->SetCells(1, 0, "Name");
  grid->SetCells(2, 0, "Mass");
  // Row 0 holds the headings, so data row r takes names[r - 1]: row 1 reads benzene and 85, row 4
  // aniline and 78 + 28 = 106. The row count of 5 has to grow with the names.
  for (int r = 1; r <= 4; ++r) {
    grid->SetCells(1, r, names[r - 1]);
    grid->SetCells(2, r, std::to_string(78 + r * 7));
  }
  grid->SetObjects(2, 0, IntToObj(clInfoBk));
  grid->SetSelection(2, true);
  grid->SetSelection(4, true);
  grid->SetRowSelection(3);

  auto* headList = Make<THeaderListbox>(320, 10, 300, 150);
  for (const char* title : {"Field", "Type", "Size"}) {
    THeaderSection* s = headList->Sections()->Add();
    s->SetText(title);
    s->SetWidth(90);
  }
  headList->Sections()->Items(2)->SetAlignment(taRightJustify);
  // Each item packs its fields into one string, split at this character in the order of the
  // sections: Structure under Field, molecule under Type, 1024 under Size.
  headList->SetDelimChar(';');
  headList->Items().Add("Structure;molecule;1024");
  headList->Items().Add("Name;text;80");
  headList->Items().Add("Mass;real;4");

  auto* combo = Make<TComboScaled>(10, 170, 140, 22);
  combo->Items().Add("a long item of the scaled combo box");
  combo->SetItemIndex(0);
  auto* list = Make<TListScaled>(160, 170, 150, 70);
  list->Items().Add("first line");
  list->Items().Add("a second line that is wider than the list");
  auto* range = new TRangeEdit(form);
  range->SetBounds(320, 170, 200, 22);
  range->SetFloatValues(1.5f, 2.25f, 2);

  auto* fonts = Make<TFontComboBox>(10, 250, 200, 22);
  fonts->SetFontName("Arial");
  auto* colours = Make<TColorComboBox>(220, 250, 160, 22);
  colours->SetColor(clTeal);
  // The bounds given are empty, and a picture without pixels fails HasDrawing, so the label has to
  // get its size from elsewhere than this call.
  auto* label = Make<TLabel3D>(400, 250, 0, 0);
  label->SetCaption("Embossed label");
  label->SetShadowColor(clWhite);

  auto* enabledButton = Make<TColorButton>(10, 290, 40, 40);
  enabledButton->SetCaption("Fe");
  enabledButton->SetColor(clSkyBlue);
  auto* disabledButton = Make<TColorButton>(55, 290, 40, 40);
  disabledButton->SetCaption("Co");
  disabledButton->SetColor(clMoneyGreen);
  disabledButton->SetEnabled(false);
  auto* header = new TFocusHeader(form);
  header->SetParent(form);
  // With an alignment the parent would place the header itself; alNone lets the bounds below hold.
  header->SetAlign(alNone);
  header->SetBounds(110, 300, 300, 22);
  for (const char* title : {"First", "Second", "Third"}) {
    THeaderSection* s = header->Sections()->Add();
    s->SetText(title);
    s->SetWidth(100);
  }
  header->SetSelectedSection(1);

  // The form has to be shown and its pending events handled before the grabs, so that layout and
  // painting are settled.
  form->Show();
  ProcessEvents();
  int index = 0;
  for (TControl* c : std::initializer_list<TControl*>{grid, headList, combo, list, range, fonts, colours,
                                                      label, enabledButton, disabledButton, header})
    EXPECT_TRUE(HasDrawing(c)) << "control " << index++;

  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  AnsiString folder = dir ? AnsiString(dir) : TempFolder();
  // The delimiter is added only where missing, so the variable may name the folder either way.
  EXPECT_TRUE(GrabToPng(form, IncludeTrailingPathDelimiter(folder) + "core_controls.png"));
}

}  // namespace
