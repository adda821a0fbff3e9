// The pick list: tab stops, selection, the change event, and its drawing styles.

#include "transfer/ui/picklist.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"

namespace {

// The fixture puts a pick list of four items on a shown form, and the tests drive it through its
// setters and simulated clicks, then read back its properties or its grabbed pixels. The form is
// both owner and parent of the list, so the list is held as a plain pointer and not deleted here.
// Each test gets a new form, so no setting carries over to the next.
class PickListTest : public ::testing::Test {
 protected:
  PickListTest() : form(std::make_unique<TForm>(Application)) {
    form->SetClientWidth(260);
    form->SetClientHeight(120);
    list = new TPickList(form.get());
    list->SetParent(form.get());
    list->SetBounds(4, 4, 250, 110);
    // Tabs split each item into three columns: "Weight\t1\tReal" gives Weight, 1 and Real.
    for (const char* item : {"Name\t6\tText", "Weight\t1\tReal", "Formula\t6\tText", "SMILES\t6\tText"})
      list->Items().Add(item);
    form->Show();
    gui_test::ProcessEvents();
  }
  // Gives the message of the exception that setting the stops raises, or "nothing", so that
  // success and failure are both checked by comparing one text.
  static AnsiString RaisedBy(TPickList& l, const AnsiString& stops) {
    try {
      l.SetTabStops(stops);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "nothing";
  }
  static AnsiString Shot(const AnsiString& name) {
    const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
    return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
  }

  std::unique_ptr<TForm> form;
  TPickList* list;
};

TEST_F(PickListTest, StartsAsAnOwnerDrawnCheckBoxListWithTabs) {
  EXPECT_EQ(list->SelectedStyle(), psCheckbox);
  EXPECT_TRUE(list->UseTabStops());
  EXPECT_EQ(list->Style(), lbOwnerDrawFixed);
  EXPECT_EQ(list->TabStops(), "");
}

TEST_F(PickListTest, TabStopsRoundTripAndInvalidPiecesRaise) {
  list->SetTabStops("8;16;24");
  EXPECT_EQ(list->TabStops(), "8;16;24");
  // A failed call does not keep the earlier stops, nor the valid 8 before the bad piece: the list
  // ends without stops.
  EXPECT_EQ(RaisedBy(*list, "8;x"), "x is an invalid tab stop");
  EXPECT_EQ(list->TabStops(), "");
  // The message quotes the piece that failed. After a trailing separator that piece is empty, so
  // the text starts with a blank; a leading separator is reported together with what follows it,
  // as ";8". An empty text is valid and means no stops.
  EXPECT_EQ(RaisedBy(*list, "8;"), " is an invalid tab stop");
  EXPECT_EQ(RaisedBy(*list, ";8"), ";8 is an invalid tab stop");
  EXPECT_EQ(RaisedBy(*list, ""), "nothing");
  EXPECT_EQ(list->TabStops(), "");
}

// With single selection both calls leave item 1 selected; once multiple selection is on, they take
// the count to 4 and back to 0.
TEST_F(PickListTest, SelectAllActsOnlyOnMultiSelectionLists) {
  list->SetItemIndex(1);
  const auto selected = [&] {
    std::vector<int32_t> items;
    for (int32_t i = 0; i < list->Items().Count(); ++i)
      if (list->Selected(i)) items.push_back(i);
    return items;
  };
  list->SelectAll();
  EXPECT_EQ(selected(), std::vector<int32_t>{1});
  list->ClearSelection();
  EXPECT_EQ(selected(), std::vector<int32_t>{1});
  list->SetMultiSelect(true);
  list->SelectAll();
  EXPECT_EQ(list->SelCount(), 4);
  list->ClearSelection();
  EXPECT_EQ(list->SelCount(), 0);
}

TEST_F(PickListTest, OnChangeFiresOnlyWhenAClickMovesTheItem) {
  int changes = 0;
  list->OnChange = [&](TObject*) { ++changes; };
  const TRect second = list->ItemRect(1);
  gui_test::Click(list, second.Left + 30, second.Top + 3);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(changes, 1);
  // The second click lands on the item that is already current, so the count stays at 1; the click
  // on the third item raises it to 2.
  gui_test::Click(list, second.Left + 30, second.Top + 3);
  EXPECT_EQ(changes, 1);
  const TRect third = list->ItemRect(2);
  gui_test::Click(list, third.Left + 30, third.Top + 3);
  EXPECT_EQ(changes, 2);
}

// The list style follows from two settings together: the list is plain only when the selected
// style is standard and tabs are off. Either tabs or the bold style alone makes it owner drawn.
TEST_F(PickListTest, StandardStyleWithoutTabsIsAPlainList) {
  list->SetSelectedStyle(psStandard);
  EXPECT_EQ(list->Style(), lbOwnerDrawFixed);  // tabs on: the list draws its columns itself
  list->SetUseTabStops(false);
  EXPECT_EQ(list->Style(), lbStandard);
  list->SetSelectedStyle(psBoldText);
  EXPECT_EQ(list->Style(), lbOwnerDrawFixed);
}

// The check-box style crosses the boxes of selected items; the bold style marks them with the
// check mark and bold text. Both lay the texts out at the tab stops.
TEST_F(PickListTest, CheckBoxAndBoldStylesDrawTheirMarks) {
  list->SetMultiSelect(true);
  list->SetTabStops("12;18");
  list->SetSelected(0, true);
  list->SetSelected(2, true);
  gui_test::ProcessEvents();
  const QImage boxes = gui_test::Grab(list);
  EXPECT_TRUE(boxes.save(QString::fromStdString(Shot("zarn_picklist_checkbox.png"))));
  // A crossed box: the centre of the box of item 0 is dark, that of item 1 is not.
  const int32_t h = list->ItemHeight();
  const TRect r0 = list->ItemRect(0), r1 = list->ItemRect(1);
  // With an item height of 16 the centre of the box lies (2 + 16) / 2 = 9 pixels from the left
  // edge of the item. Item rectangles count from the client area while the grab includes the
  // frame, so half of the width difference is added to each coordinate before a pixel is read.
  const int32_t cx = r0.Left + (2 + h) / 2, border = list->Width() - list->ClientWidth();
  const auto dark = [&](int32_t x, int32_t y) {
    return qGray(boxes.pixel(x + border / 2, y + border / 2)) < 128;
  };
  EXPECT_TRUE(dark(cx, r0.Top + h / 2));
  EXPECT_FALSE(dark(cx, r1.Top + h / 2));

  list->SetSelectedStyle(psBoldText);
  gui_test::ProcessEvents();
  EXPECT_TRUE(gui_test::Grab(list).save(QString::fromStdString(Shot("zarn_picklist_bold.png"))));
}

}  // namespace
