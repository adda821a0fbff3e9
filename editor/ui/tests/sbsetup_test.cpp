// The speed-bar set-up offering an editor form's speed buttons, driven by clicks in its lists.
#include "editor/ui/sbsetup.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

// The dialog gets count and chosen by reference, so a test sees its edits at once and can also
// change them behind its back. A test sets up buttons and choices first and then calls Open. Only
// the first count entries of chosen are meaningful; later ones may be left from earlier choices.
class SpeedbarSetupTest : public testing::Test {
 protected:
  void SetUp() override {
    editor.reset(CreateForm<TForm>(Application));
    editor->SetBounds(0, 0, 600, 400);
  }
  TSpeedButton* Button(intptr_t tag, const AnsiString& hint, TWinControl* parent = nullptr) {
    auto* b = new TSpeedButton(editor.get());
    // The editor owns the button even when another control is its parent, so a button on a tab
    // sheet is still found among the editor's components.
    b->SetParent(parent != nullptr ? parent : editor.get());
    b->SetTag(tag);
    b->SetHint(hint);
    b->Glyph()->SetSize(16, 16);
    return b;
  }
  void Offer(std::initializer_list<intptr_t> tags) {
    for (intptr_t t : tags) Button(t, "Command " + std::to_string(t));
  }
  std::unique_ptr<TSpeedbarSetup> Open() {
    auto* d = new TSpeedbarSetup(editor.get(), count, chosen);
    d->AfterConstruction();
    return std::unique_ptr<TSpeedbarSetup>(d);
  }
  void Choose(std::initializer_list<int32_t> tags) {
    count = 0;
    for (int32_t t : tags) chosen[static_cast<size_t>(count++)] = t;
  }
  std::vector<int32_t> Chosen() const { return {chosen.begin(), chosen.begin() + count}; }
  static std::vector<AnsiString> Texts(TListBox* list) {
    std::vector<AnsiString> texts;
    for (int32_t i = 0; i < list->Items().Count(); ++i) texts.push_back(list->Items().Strings(i));
    return texts;
  }
  static void ClickItem(TListBox* list, int32_t index, TShiftState shift = {}) {
    // The item's rectangle is asked for at click time, so the click lands on the item whatever the
    // row height or scroll position.
    const TRect r = list->ItemRect(index);
    Click(list, r.Left + 10, r.Top + 5, mbLeft, shift);
  }

  std::unique_ptr<TForm> editor;
  int32_t count = 0;
  TSpeedBarArray chosen{};
};

TEST_F(SpeedbarSetupTest, OffersEachTaggedSpeedButtonOnceInTagOrder) {
  auto* pages = new TPageControl(editor.get());
  pages->SetParent(editor.get());
  auto* templates = new TTabSheet(editor.get());
  templates->SetPageControl(pages);
  templates->SetCaption("Templates");
  Button(30, "Chain|Draw a chain");
  Button(12, "Benzene|Add a benzene ring", templates);
  Button(30, "Second chain");
  Button(0, "Untagged");
  Button(7, "Plain hint");
  auto* menu = new TMenuItem(editor.get());
  menu->SetTag(5);
  auto d = Open();
  // Of five buttons and a menu item three offers remain: the second button tagged 30 and the one
  // tagged 0 are dropped, and the tagged menu item is not a speed button.
  ASSERT_EQ(d->OfferedCount(), 3);
  EXPECT_EQ(d->Offered(0).FTag, 7);
  EXPECT_EQ(d->Offered(0).FText, "Icon: Plain hint ");
  // The text is the hint up to its bar, a space, and the caption of the tab sheet holding the
  // button. Without a sheet the space stays at the end, as in the line above.
  EXPECT_EQ(d->Offered(1).FText, "Icon: Benzene Templates");
  EXPECT_EQ(d->Offered(1).FBM.Width(), 16);
  EXPECT_EQ(d->Offered(2).FText, "Icon: Chain ");
  EXPECT_EQ(Texts(d->ProposedItems), (std::vector<AnsiString>{"7", "12", "30"}));
}

TEST_F(SpeedbarSetupTest, OffersAtMost200CommandsAndChoosesAtMost200) {
  for (intptr_t t = 1; t <= 205; ++t) Button(t, "C");
  auto d = Open();
  EXPECT_EQ(d->OfferedCount(), 200);
  // The list is cut after 200, so tags 201 to 205 are missing and the last index, 199, holds tag
  // 200.
  EXPECT_EQ(d->Offered(199).FTag, 200);
  // Choose all 200 (commands 1..200 in reverse), then try to add one more.
  count = 0;
  for (int32_t t = 200; t >= 1; --t) chosen[static_cast<size_t>(count++)] = t;
  auto full = Open();
  EXPECT_EQ(full->ProposedItems->Items().Count(), 0);
  Choose({1});
  auto almost = Open();
  // The dialog opened with one chosen command, so Add is still enabled on the click. The limit
  // must therefore be tested against the current count when adding, or an entry would be written
  // past the 200th.
  count = 200;  // the list fills while the dialog is open
  ClickItem(almost->ProposedItems, 0);
  ASSERT_TRUE(almost->Add->Enabled());
  Click(almost->Add);
  EXPECT_EQ(count, 200);
}

TEST_F(SpeedbarSetupTest, MovingItemsUpMovesTheBlockAndKeepsItSelected) {
  Offer({10, 20, 30, 40});
  Choose({10, 20, 30, 40});
  auto d = Open();
  ClickItem(d->SelectedItems, 1);
  // Ctrl adds to the selection, so 20 and 30 are now selected together.
  ClickItem(d->SelectedItems, 2, {ssCtrl});
  ASSERT_TRUE(d->PositionUp->Enabled());
  Click(d->PositionUp);
  // The block moves up by one and 10, which stood above it, lands below it. The selection must
  // follow to indexes 0 and 1, or a second click would move other items.
  EXPECT_EQ(Chosen(), (std::vector<int32_t>{20, 30, 10, 40}));
  EXPECT_TRUE(d->SelectedItems->Selected(0));
  EXPECT_TRUE(d->SelectedItems->Selected(1));
  EXPECT_FALSE(d->SelectedItems->Selected(2));
  // The block now touches the top and can only go down.
  EXPECT_FALSE(d->PositionUp->Enabled());
  EXPECT_TRUE(d->PositionDown->Enabled());
  Click(d->PositionDown);
  EXPECT_EQ(Chosen(), (std::vector<int32_t>{10, 20, 30, 40}));
  EXPECT_TRUE(d->SelectedItems->Selected(1));
  EXPECT_TRUE(d->SelectedItems->Selected(2));
  // A plain click replaces the selection with the last item, which has nowhere lower to go.
  ClickItem(d->SelectedItems, 3);
  EXPECT_FALSE(d->PositionDown->Enabled());
  EXPECT_TRUE(d->Delete->Enabled());
}

TEST_F(SpeedbarSetupTest, AChosenCommandLeavesTheOfferAndComesBackInTagOrder) {
  Offer({10, 20, 30});
  auto d = Open();
  EXPECT_FALSE(d->Add->Enabled());
  ClickItem(d->ProposedItems, 1);
  Click(d->Add);
  EXPECT_EQ(Chosen(), (std::vector<int32_t>{20}));
  EXPECT_EQ(Texts(d->ProposedItems), (std::vector<AnsiString>{"10", "30"}));
  EXPECT_EQ(d->SelectedItems->Items().Count(), 1);
  // The added item has left the list and no other takes over its selection, so Add needs a new
  // click on an item first.
  EXPECT_FALSE(d->Add->Enabled());
  ClickItem(d->SelectedItems, 0);
  Click(d->Delete);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Texts(d->ProposedItems), (std::vector<AnsiString>{"10", "20", "30"}));
}

TEST_F(SpeedbarSetupTest, OkAndCancelEndTheDialog) {
  Offer({10});
  auto d = Open();
  // The script is queued before ShowModal because that call does not return until the dialog ends.
  OnNextModal([&d](TForm*) { Click(d->BitOK); });
  EXPECT_EQ(d->ShowModal(), mrOk);
  // The same dialog is shown a second time, so the earlier mrOk must not linger as its result.
  OnNextModal([&d](TForm*) { Click(d->BitCancel); });
  EXPECT_EQ(d->ShowModal(), mrCancel);
}

}  // namespace
