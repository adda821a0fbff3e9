/*
 * Tests a combo box that widens while its list is open and a list box whose scroll range follows
 * its items. Expected widths are built from text measured at run time plus fixed margins, because
 * the pixel widths depend on the font. Where a layout or a popup is involved, pending events are
 * processed before the result is read.
 */
#include "core/ui/combsize.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>

#include "core/ui/tests/uitest.h"

using namespace gui_test;

namespace {

class CombSizeTest : public CoreUiTest {};

TEST_F(CombSizeTest, ComboWidensOnDropDownAndReturnsOnCloseUp) {
  auto* combo = Make<TComboScaled>(10, 10, 120, 22);
  form->Show();
  const AnsiString longText(60, 'W');
  combo->Items().Add("short");
  combo->Items().Add(longText);
  int32_t widest = ControlTextWidth(combo, longText);
  // Makes sure the text is clearly wider than the 120 of the combo; otherwise the widening below
  // would prove nothing.
  ASSERT_GT(widest, 150);
  EXPECT_EQ(combo->MaxWidth(), widest);

  combo->SetDroppedDown(true);
  ProcessEvents();
  EXPECT_EQ(combo->ClientWidth(), widest + 4);
  combo->SetDroppedDown(false);
  ProcessEvents();
  EXPECT_EQ(combo->Width(), 120);

  // More items than the list shows at once: room for the scroll bar too; the offset adds.
  combo->SetOffset(10);
  // Two items are there already, so adding DropDownCount more is sure to exceed what the list
  // shows at once.
  for (int i = 0; i < combo->DropDownCount(); ++i) combo->Items().Add("x");
  combo->SetDroppedDown(true);
  ProcessEvents();
  EXPECT_EQ(combo->ClientWidth(),
            10 + widest + 4 + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  combo->SetDroppedDown(false);
  ProcessEvents();
  EXPECT_EQ(combo->Width(), 120);
}

TEST_F(CombSizeTest, ComboKeepsItsWidthWhenItsItemsAreNarrow) {
  auto* combo = Make<TComboScaled>(10, 10, 300, 22);
  form->Show();
  combo->Items().Add("a");
  combo->SetDroppedDown(true);
  ProcessEvents();
  // The one item is far narrower than 300, and opening must not shrink the combo to it.
  EXPECT_EQ(combo->Width(), 300);
  combo->SetDroppedDown(false);
  // Resizing while closed moves the width it returns to.
  combo->SetWidth(200);
  // The new width must replace the remembered 300, so after opening and closing the result is 200.
  combo->SetDroppedDown(true);
  ProcessEvents();
  combo->SetDroppedDown(false);
  ProcessEvents();
  EXPECT_EQ(combo->Width(), 200);
}

TEST_F(CombSizeTest, ComboMeasuresAgainWhenItsFontChanges) {
  auto* combo = Make<TComboScaled>(10, 10, 120, 22);
  combo->Items().Add("Measured text");
  // Read before the font changes, so a width kept from this call would fail the check below.
  int32_t before = combo->MaxWidth();
  combo->Font()->SetSize(20);
  EXPECT_GT(combo->MaxWidth(), before);
  EXPECT_EQ(combo->MaxWidth(), ControlTextWidth(combo, "Measured text"));
}

TEST_F(CombSizeTest, BothListsStopAt32000Items) {
  auto* combo = Make<TComboScaled>(10, 10, 120, 22);
  auto* list = Make<TListScaled>(10, 40, 120, 100);
  for (int32_t i = 0; i < MaxScaledItems; ++i) {
    combo->Items().Add("c");
    list->Items().Add("l");
  }
  // A full list refuses the item with -1, and the counts below show that nothing was added or
  // dropped.
  EXPECT_EQ(combo->Items().Add("one more"), -1);
  EXPECT_EQ(list->Items().Add("one more"), -1);
  EXPECT_EQ(combo->Items().Count(), MaxScaledItems);
  EXPECT_EQ(list->Items().Count(), MaxScaledItems);
}

TEST_F(CombSizeTest, ListScrollRangeFollowsItsWidestItem) {
  auto* list = Make<TListScaled>(10, 10, 100, 100);
  list->SetOffset(6);
  list->Items().Add("ab");
  int32_t narrow = list->GetTextWidth("ab");
  // The extent is the text width plus the offset of 6 and a margin of 4.
  EXPECT_EQ(list->HorizontalExtent(), narrow + 6 + 4);
  const AnsiString wide = "a much wider item text than the list";
  list->Items().Add(wide);
  int32_t w = list->GetTextWidth(wide);
  EXPECT_EQ(list->HorizontalExtent(), w + 6 + 4);
  list->Items().Add("ab");
  // A narrower item added later must not reduce the extent.
  EXPECT_EQ(list->HorizontalExtent(), w + 6 + 4);
  form->Show();
  ProcessEvents();
  auto* view = qobject_cast<QListWidget*>(list->Widget());
  // The scroll bar's maximum is the part of the extent that does not fit into the viewport.
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), w + 6 + 4 - view->viewport()->width());
  // The extent outlives the items that set it, as the list's scroll range does.
  list->Items().Delete(0);
  // The second deletion at index 0 removes the wide item, which has moved up, and leaves one "ab".
  list->Items().Delete(0);
  ProcessEvents();
  EXPECT_EQ(list->HorizontalExtent(), w + 6 + 4);
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), w + 6 + 4 - view->viewport()->width());
  // The wide item has to be back before the font changes, because measuring again looks at the
  // items present then.
  list->Items().Add(wide);
  // A new font measures again, without the offset.
  list->Font()->SetSize(14);
  EXPECT_EQ(list->HorizontalExtent(), list->GetTextWidth(wide) + 4);
}

}  // namespace
