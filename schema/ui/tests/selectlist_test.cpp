/*
 * Tests the dialog that offers a replacement when the list named by a field is not found. Some
 * tests create the form directly and read its two list boxes; others go through
 * TListMaintain::ListNotFound, which turns the choice into a path in the field argument. The
 * fixture puts one list file of each of four types into the program folder, and the number passed
 * with the field name decides which of them are offered. New opens a second modal dialog from
 * inside the first.
 */
#include "schema/ui/selectlist.h"

#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "schema/ui/newlist.h"
#include "schema/ui/tests/listdialogstest.h"

using namespace gui_test;

namespace {

class SelectListTest : public ListDialogTest {
 protected:
  void SetUp() override {
    ListDialogTest::SetUp();
    folder.Write("program/METALS.ldp", "1 0 Metals\r\n2 1 Iron\r\n");
    folder.Write("program/LENGTH.lde", "1 1 0 m\r\n2 1000 0 mm\r\n");
    folder.Write("program/COLORS.lds", "1 Red\r\n2 Green\r\n");
    folder.Write("program/REFS.lrf", "1 a.zov\tName\r\n");
    directory = MakeDirectory();
  }
  static std::vector<AnsiString> Lines(TListBox* list) {
    std::vector<AnsiString> lines;
    for (int32_t i = 0; i < list->Items().Count(); ++i) lines.push_back(list->Items().Strings(i));
    return lines;
  }
  // Clicks the middle of the item instead of setting ItemIndex, so that the selection is made as a
  // user would make it.
  static void ClickItem(TListBox* list, int32_t index) {
    const TRect r = list->ItemRect(index);
    Click(list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  std::unique_ptr<TListMaintain> directory;
};

TEST_F(SelectListTest, OffersTheListsOfTheFieldsKindAndShowsTheirItems) {
  // Number 4 offers only the measure units, and number 7 below offers the hierarchy and the simple
  // list. REFS appears for neither.
  std::unique_ptr<TFormSelectList> units(
      CreateForm<TFormSelectList>(Application, directory.get(), "Length", 4));
  units->Show();
  EXPECT_EQ(Lines(units->ListAvailable), std::vector<AnsiString>{"LENGTH"});
  EXPECT_EQ(Lines(units->ListContent), (std::vector<AnsiString>{"m", "mm"}));

  std::unique_ptr<TFormSelectList> items(
      CreateForm<TFormSelectList>(Application, directory.get(), "Colour", 7));
  items->Show();
  ProcessEvents();
  EXPECT_EQ(Lines(items->ListAvailable), (std::vector<AnsiString>{"METALS", "COLORS"}));
  // The first list is selected on opening, so its items show without a click.
  EXPECT_EQ(items->ListAvailable->ItemIndex(), 0);
  EXPECT_EQ(Lines(items->ListContent), (std::vector<AnsiString>{"Metals", "Iron"}));
  ClickItem(items->ListAvailable, 1);
  // The simple list gets an "Undefined" entry in front that its file does not contain.
  EXPECT_EQ(Lines(items->ListContent), (std::vector<AnsiString>{"Undefined", "Red", "Green"}));
  EXPECT_EQ(items->SelectedList(), directory->GetListFromName("COLORS"));
  EXPECT_EQ(items->LabelField->Caption(), "Colour.");
  EXPECT_EQ(items->LabelSelect->Left(), items->LabelField->Left() + items->LabelField->Width() + 4);
  EXPECT_TRUE(GrabToPng(items.get(), ScreenshotName("schema_illegal_list.png")));
}

TEST_F(SelectListTest, GivesTheChosenListsFolderAndName) {
  OnNextModal([](TForm* form) {
    auto* d = static_cast<TFormSelectList*>(form);
    // Item 1 is COLORS, after METALS.
    const TRect r = d->ListAvailable->ItemRect(1);
    Click(d->ListAvailable, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    Click(d->BitOK);
  });
  AnsiString field = "Colour";
  ASSERT_TRUE(directory->ListNotFound(nullptr, field, 7));
  // The argument goes in as the field's name and comes out as the list's path without an
  // extension. After Cancel it keeps its value.
  EXPECT_EQ(field, Program() + "/COLORS");

  OnNextModal([](TForm* form) { Click(static_cast<TFormSelectList*>(form)->BitCancel); });
  field = "Colour";
  EXPECT_FALSE(directory->ListNotFound(nullptr, field, 7));
  EXPECT_EQ(field, "Colour");
}

TEST_F(SelectListTest, OKNeedsAList) {
  // The folder "nothing" was never created, so this directory has no lists to offer.
  TListMaintain empty(folder.Name("nothing"), folder.Name("user"));
  std::unique_ptr<TFormSelectList> dialog(CreateForm<TFormSelectList>(Application, &empty, "Length", 4));
  dialog->Show();
  EXPECT_FALSE(dialog->BitOK->Enabled());
  EXPECT_EQ(dialog->SelectedList(), nullptr);
}

TEST_F(SelectListTest, NewClosesTheDialogWithTheNewList) {
  OnNextModal([](TForm* form) { Click(static_cast<TFormSelectList*>(form)->BitNew); });
  // Handlers are used in the order the forms open: the click on New above opens this second dialog
  // while the first is still showing.
  OnNextModal([](TForm* form) {
    auto* d = static_cast<TNewList*>(form);
    EXPECT_EQ(d->RadioType->Items()->Count(), 1);
    EXPECT_EQ(d->RadioType->Items()->Strings(0), "&Measure Units");
    TypeText(d->EditName, "Mass");
    TypeText(d->EditUnit, "kg");
    Click(d->BitOK);
  });
  AnsiString field = "Weight";
  // Nobody clicks OK in the first dialog; the creation alone closes it with success.
  ASSERT_TRUE(directory->ListNotFound(nullptr, field, 4));
  EXPECT_EQ(field, Program() + "/MASS");
  EXPECT_EQ(edited, std::vector<AnsiString>{"MASS"});
}

TEST_F(SelectListTest, SizesToItsControlsAtAnotherResolution) {
  // The field name stands in front of the second label and pushes it to the right, so a long name
  // can reach past the buttons.
  for (const AnsiString name : {"pH", "A rather long field name that reaches past the buttons"}) {
    std::unique_ptr<TFormSelectList> normal(
        CreateForm<TFormSelectList>(Application, directory.get(), name, 7));
    normal->Show();
    EXPECT_EQ(normal->ClientWidth(), 408);
    EXPECT_EQ(normal->ClientHeight(), 233);
    std::unique_ptr<TFormSelectList> dialog(
        CreateForm<TFormSelectList>(Application, directory.get(), name, 7));
    TFormSelectList* d = dialog.get();
    dialog->OnShow = [d](TObject*) { d->FirstShow(120); };
    dialog->Show();
    ProcessEvents();
    const int32_t lineEnd = d->LabelSelect->Left() + d->LabelSelect->Width();
    // The buttons end at 399, which gives a width of 403 unless the label ends further right. The
    // height is 48 + 177 + 4 = 229, against 233 at the normal resolution.
    EXPECT_EQ(dialog->ClientWidth(), std::max(324 + 75, lineEnd) + 4) << name;
    EXPECT_EQ(dialog->ClientHeight(), 48 + 177 + 4);
  }
}

}  // namespace
