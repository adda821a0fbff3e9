/*
 * Tests a list box whose rows are cut at a delimiter into cells that line up with the sections of
 * a header above. The first test feeds the splitting function alone; the others put the control on
 * a form and follow drawing, mouse events and the dragging of a section border. Header and inner
 * list are separate controls, so input is sent to one of them and the result is read from the
 * outer control.
 */
#include "core/ui/headlist.h"

#include <QImage>

#include "core/ui/tests/uitest.h"

using namespace gui_test;

namespace {

class HeadListTest : public CoreUiTest {
 protected:
  // Sections are 60 pixels wide, so the borders stand at 60, 120 and so on; the pixel numbers in
  // the tests rest on this.
  THeaderListbox* MakeList(int sections) {
    auto* list = Make<THeaderListbox>(10, 10, 300, 150);
    for (int i = 0; i < sections; ++i) list->Sections()->Add()->SetWidth(60);
    return list;
  }
};

// The position p starts at 1 and is shared by the calls, each going on where the last one stopped.
// Asking for more columns than there are values yields empty strings.
std::vector<AnsiString> Cut(const AnsiString& text, char delim, int columns) {
  std::vector<AnsiString> values;
  size_t p = 1;
  for (int i = 0; i < columns; ++i) values.push_back(NextDelimitedValue(text, delim, p));
  return values;
}

TEST(HeadListValues, EachSectionShowsItsDelimitedValue) {
  // Two delimiters in a row enclose an empty value, and values beyond the asked columns are left
  // out. The last text is written in pieces because a and b are hex digits and would otherwise
  // extend the \xFF escape.
  struct Case {
    AnsiString text;
    char delim;
    int columns;
    std::vector<AnsiString> expected;
  } cases[] = {
      {"one two three", ' ', 4, {"one", "two", "three", ""}},
      {"a  c", ' ', 3, {"a", "", "c"}},
      {"a;b;c;d", ';', 2, {"a", "b"}},
      {"", ' ', 2, {"", ""}},
      {"x;", ';', 3, {"x", "", ""}},
      {"\xFF"
       "a\xFF"
       "b",
       '\xFF',
       3,
       {"", "a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Cut(c.text, c.delim, c.columns), c.expected) << c.text;
}

TEST_F(HeadListTest, CellsFollowTheSectionsAndOwnerDrawLeavesThemEmpty) {
  auto* list = MakeList(3);
  // The widths are now 60, 80 and 60, so column 1 spans 60 to 140 and column 2 starts at 140.
  list->Sections()->Items(1)->SetWidth(80);
  list->Items().Add("alpha beta gamma");
  std::vector<std::pair<int32_t, TRect>> cells;
  list->OnDrawCell = [&](TWinControl* control, int32_t index, int32_t col, const TRect& rect,
                         TOwnerDrawState) {
    EXPECT_EQ(control, list);
    EXPECT_EQ(index, 0);
    cells.push_back({col, rect});
  };
  form->Show();
  ProcessEvents();
  list->ListBox()->Repaint();
  ProcessEvents();
  // Cells pile up over several paints, hence at least three; the first three are the columns of
  // the one row, in order.
  ASSERT_GE(cells.size(), 3u);
  EXPECT_EQ(cells[0].first, 0);
  EXPECT_EQ(cells[1].second.Left, 60);
  EXPECT_EQ(cells[1].second.Right, 140);
  EXPECT_EQ(cells[2].second.Left, 140);

  // Standard drawing puts ink in every column; owner drawing without a handler only clears.
  list->OnDrawCell = nullptr;
  QImage standard = Grab(list->ListBox());
  list->SetLBStyle(hlbOwnerDraw);
  ProcessEvents();
  QImage owner = Grab(list->ListBox());
  EXPECT_NE(standard, owner);
  // One pixel gives the background for the whole area. ASSERT stops at the first difference
  // instead of reporting up to 2145 of them.
  QColor background = owner.pixelColor(30, 5);
  for (int x = 5; x < 200; ++x)
    for (int y = 3; y < 14; ++y) ASSERT_EQ(owner.pixelColor(x, y), background) << x << "," << y;
}

TEST_F(HeadListTest, EventsArriveFromBothPartsInTheControlsCoordinates) {
  auto* list = MakeList(2);
  list->Items().Add("a b");
  list->Items().Add("c d");
  form->Show();
  ProcessEvents();
  std::vector<TObject*> clicks;
  std::vector<TPoint> downs;
  list->OnClick = [&](TObject* sender) { clicks.push_back(sender); };
  list->OnMouseDown = [&](TObject* sender, TMouseButton, TShiftState, int32_t x, int32_t y) {
    EXPECT_EQ(sender, list);
    downs.push_back(Point(x, y));
  };
  int32_t headerHeight = list->HeaderControl()->Height();
  Click(list->ListBox(), 20, 5);
  ProcessEvents();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], list);
  EXPECT_EQ(list->ItemIndex(), 0);
  ASSERT_EQ(downs.size(), 1u);
  // The list's client area starts below the header (inside the list's frame).
  TPoint listOrigin = list->ListBox()->ClientOrigin(), origin = list->ClientOrigin();
  EXPECT_GE(listOrigin.Y - origin.Y, headerHeight);
  EXPECT_EQ(downs[0].X, listOrigin.X - origin.X + 20);
  EXPECT_EQ(downs[0].Y, listOrigin.Y - origin.Y + 5);
  EXPECT_GT(downs[0].Y, headerHeight);
  // The header starts at the control's top left corner, so its coordinates arrive unchanged.
  MouseDown(list->HeaderControl(), 30, 4);
  MouseUp(list->HeaderControl(), 30, 4);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[1].X, 30);
  EXPECT_EQ(downs[1].Y, 4);
}

TEST_F(HeadListTest, TrackingLineRunsWhileASectionBorderIsDragged) {
  auto* list = MakeList(2);
  list->Items().Add("a b");
  form->Show();
  ProcessEvents();
  THeaderControl* header = list->HeaderControl();
  QImage before = Grab(list->ListBox());
  // The first section ends at x = 60, so this press takes hold of its border.
  MouseDown(header, 60, 5);
  MouseMove(header, 90, 5, {ssLeft});
  ProcessEvents();
  EXPECT_EQ(list->LastPoint(), 90);
  EXPECT_NE(Grab(list->ListBox()), before);
  MouseUp(header, 90, 5);
  ProcessEvents();
  // LastPoint holds the line's x during the drag and returns to 0 on release, while the section
  // takes its new width of 60 + 30.
  EXPECT_EQ(list->LastPoint(), 0);
  EXPECT_EQ(list->Sections()->Items(0)->Width(), 90);
}

}  // namespace
