// "Select item": the preselected item, the optional check box with the buttons below it, and what OK and
// Cancel hand back.
#include "recordsets/ui/selectstringlist.h"

#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/stringlist.h"
#include "recordsets/ui/tests/dialogshot.h"

using namespace gui_test;

namespace {

// The objects beside the names are plain integers turned into object values, not lists on the
// heap, so nothing has to be freed when a test ends.
class SelectItem : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto [name, id] : {std::pair{"Benzene", 11}, {"Toluene", 12}, {"Xylene", 13}})
      FList.AddObject(name, IntToObj(id));
  }
  TStringList FList;
};

TEST_F(SelectItem, PreselectsTheGivenItemAndOkGivesTheChoice) {
  struct Case {
    const char* Given;
    const char* Shown;
  };
  // A given text that is in the list is preselected. An empty one and one the list does not hold,
  // such as "Phenol", both fall back to the first item.
  for (const Case& c : {Case{"Toluene", "Toluene"}, Case{"", "Benzene"}, Case{"Phenol", "Benzene"}}) {
    AnsiString item = c.Given, shown;
    int32_t obj = 0;
    bool check = true;
    // Starts as true, so that the false expected below can only come from the handler having
    // looked at the box.
    bool checkVisible = true;
    // The handler has to be set before the call, since SelectItemDialog returns only when its
    // modal run has ended and the click that ends it comes from here.
    OnNextModal([&](TForm* f) {
      auto* form = dynamic_cast<TFormSelectStringList*>(f);
      ASSERT_NE(form, nullptr);
      shown = form->ComboItems->Text();
      checkVisible = form->CheckOption->Visible();
      ClickModalButton(form, mrOk);
    });
    ASSERT_TRUE(SelectItemDialog(FList, "Solvent", "", item, obj, check));
    EXPECT_EQ(shown, c.Shown) << c.Given;
    EXPECT_EQ(item, c.Shown);
    // The number handed back is the one stored beside the chosen name, 12 for Toluene, and not its
    // position.
    EXPECT_EQ(obj, ObjToInt(FList.Objects(FList.IndexOf(c.Shown))));
    EXPECT_FALSE(checkVisible);
    EXPECT_TRUE(check);  // no check box: the state stays
  }
}

TEST_F(SelectItem, ACheckTextShowsTheBoxAndMovesTheButtonsBelowIt) {
  AnsiString item = "Xylene";
  int32_t obj = 0;
  bool check = true;
  OnNextModal([&](TForm* f) {
    auto* form = dynamic_cast<TFormSelectStringList*>(f);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->LabelPrompt->Caption(), "Solvent");
    EXPECT_TRUE(form->CheckOption->Visible());
    EXPECT_EQ(form->CheckOption->Caption(), "Dry first");
    EXPECT_TRUE(form->CheckOption->Checked());
    // The buttons start 16 below the check box, and the window ends 8 below the buttons.
    EXPECT_EQ(form->BitOK->Top(), form->CheckOption->Top() + form->CheckOption->Height() + 16);
    EXPECT_EQ(form->BitCancel->Top(), form->BitOK->Top());
    EXPECT_EQ(form->ClientHeight(), form->BitOK->Top() + form->BitOK->Height() + 8);
    EXPECT_TRUE(GrabToPng(form, DialogShotPath("recordsets_select_item.png")));
    // The box opens checked because check went in as true. This click clears it, and OK carries
    // the false back.
    Click(form->CheckOption);
    ClickModalButton(form, mrOk);
  });
  ASSERT_TRUE(SelectItemDialog(FList, "Solvent", "Dry first", item, obj, check));
  EXPECT_EQ(item, "Xylene");
  EXPECT_EQ(obj, 13);
  EXPECT_FALSE(check);
}

// Cancel overwrites both results whatever they held: "Toluene" becomes empty and 5 becomes -1.
TEST_F(SelectItem, CancelGivesMinusOneAndAnEmptyItem) {
  AnsiString item = "Toluene";
  int32_t obj = 5;
  bool check = false;
  OnNextModal([](TForm* f) { ClickModalButton(f, mrCancel); });
  EXPECT_FALSE(SelectItemDialog(FList, "Solvent", "Dry first", item, obj, check));
  EXPECT_EQ(item, "");
  EXPECT_EQ(obj, -1);
  EXPECT_FALSE(check);
}

}  // namespace
