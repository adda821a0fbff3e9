#include "schema/ui/newlist.h"

#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "schema/ui/tests/listdialogstest.h"

using namespace gui_test;

namespace {

struct RefusalCase {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* Name;
  const char* EditText;
  int32_t TypeIndex;  // of all four types
  const char* MainUnit;
  const char* Message;
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class NewListRefusal : public ListDialogTest, public testing::WithParamInterface<RefusalCase> {};

// OK with bad input keeps the dialog open with the input as it was, and says why.
TEST_P(NewListRefusal, KeepsTheDialogOpen) {
  const RefusalCase& c = GetParam();
  // Written before the directory is built, so COLORS is a known list. Taken.ldp comes after it, so
  // that name is free in the directory while its file already exists.
  folder.Write("program/COLORS.lds", "1 Red\r\n");
  auto directory = MakeDirectory();
  folder.Write("program/Taken.ldp", "1 0 Not loaded\r\n");
  std::unique_ptr<TNewList> dialog(CreateForm<TNewList>(
      Application, directory.get(), TListSet{ltSimple, ltParent, ltEnumerated, ltDBReference}));
  dialog->Show();
  TypeText(dialog->EditName, c.EditText);
  Click(dialog->RadioType->Buttons(c.TypeIndex));
  // The main unit can be typed only while its box shows, which is for type index 2.
  if (dialog->EditUnit->Visible()) TypeText(dialog->EditUnit, c.MainUnit);
  Click(dialog->BitOK);
  AnsiString message;
  // The check runs in the direct CloseQuery call, so the answer may be queued after the click on
  // OK but must come before that call.
  AnswerNextMessageBox(mrOk, &message);
  EXPECT_FALSE(dialog->CloseQuery());
  EXPECT_EQ(message, c.Message);
  EXPECT_EQ(dialog->EditName->Text(), c.EditText);
  EXPECT_EQ(dialog->CreatedList(), nullptr);
  EXPECT_EQ(directory->GetListNumber(), 1);
  // Cancel still closes.
  Click(dialog->BitCancel);
  EXPECT_TRUE(dialog->CloseQuery());
}

// " .lds" is blank once its extension is cut, and a main unit of two blanks counts as none.
// "colors" clashes with COLORS although the case and the list type differ. "Taken" passes the name
// check and fails on the file, because type 1 gives the extension .ldp.
INSTANTIATE_TEST_SUITE_P(
    Inputs, NewListRefusal,
    testing::Values(RefusalCase{"NoName", " .lds", 0, "", "Can not create a list with undefined name"},
                    RefusalCase{"NameTaken", "colors", 1, "", "List with name colors already exists!"},
                    RefusalCase{
                        "NoMainUnit", "Length", 2, "  ",
                        "You have to define main unit name (ex: m. for length, kg for weight). All remaining "
                        "units will be expressed through this unit."},
                    RefusalCase{"FileTaken", "Taken", 1, "", "Can not create file: Taken.ldp"}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(ListDialogTest, NewListMakesItsFileFromTheCutName) {
  auto directory = MakeDirectory();
  OnNextModal([](TForm* form) {
    auto* d = static_cast<TNewList*>(form);
    TypeText(d->EditName, "Colours.txt");
    Click(d->BitOK);
  });
  TListMain* colours = directory->CreateNewList(nullptr, {ltSimple, ltParent});
  ASSERT_NE(colours, nullptr);
  // The typed extension .txt is dropped and the one for a simple list takes its place.
  EXPECT_EQ(colours->FileName(), Program() + "/Colours.lds");
  EXPECT_EQ(colours->ListType(), ltSimple);

  OnNextModal([this](TForm* form) {
    auto* d = static_cast<TNewList*>(form);
    // With a single type on offer there is nothing to choose.
    EXPECT_FALSE(d->RadioType->Enabled());
    TypeText(d->EditName, "VeryLongName");
    TypeText(d->EditUnit, "m");
    ProcessEvents();
    EXPECT_TRUE(GrabToPng(d, ScreenshotName("schema_new_list.png")));
    Click(d->BitOK);
  });
  TListMain* units = directory->CreateNewList(nullptr, {ltEnumerated});
  ASSERT_NE(units, nullptr);
  // The file name is cut to eight characters: "VeryLongName" becomes "VeryLong". The main unit is
  // stored as the item with ID 1.
  EXPECT_EQ(units->FileName(), Program() + "/VeryLong.lde");
  EXPECT_EQ(units->GetIDName(1), "m");
  // The list names are in upper case while the files keep the typed case. The editor's false
  // result does not undo the creation.
  EXPECT_EQ(edited, (std::vector<AnsiString>{"COLOURS", "VERYLONG"}));
  EXPECT_EQ(directory->GetListNumber(), 2);
}

TEST_F(ListDialogTest, NewListOffersTheEnabledTypesAndTheMainUnitOnlyForUnits) {
  auto directory = MakeDirectory();
  std::unique_ptr<TNewList> dialog(CreateForm<TNewList>(
      Application, directory.get(), TListSet{ltSimple, ltParent, ltEnumerated, ltDBReference}));
  dialog->Show();
  ASSERT_EQ(dialog->RadioType->Items()->Count(), 4);
  EXPECT_EQ(dialog->RadioType->Items()->Strings(0), "&Simple");
  EXPECT_EQ(dialog->RadioType->Items()->Strings(1), "&Hierarchy");
  EXPECT_EQ(dialog->RadioType->Items()->Strings(2), "&Measure Units");
  EXPECT_EQ(dialog->RadioType->Items()->Strings(3), "&DBReference");
  EXPECT_EQ(dialog->RadioType->ItemIndex(), 0);
  EXPECT_TRUE(dialog->RadioType->Enabled());
  EXPECT_FALSE(dialog->GroupUnit->Visible());
  // 145 is the bottom of the lowest visible control without the unit group and 201 with it; 10 is
  // the margin.
  EXPECT_EQ(dialog->ClientHeight(), 145 + 10);
  Click(dialog->RadioType->Buttons(2));
  EXPECT_TRUE(dialog->GroupUnit->Visible());
  EXPECT_EQ(dialog->ClientHeight(), 201 + 10);
  TypeText(dialog->EditName, "Mass");
  TypeText(dialog->EditUnit, "kg");
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(dialog.get(), ScreenshotName("schema_new_list_types.png")));
  Click(dialog->RadioType->Buttons(3));
  EXPECT_EQ(dialog->ClientHeight(), 145 + 10);

  // Nothing to offer, or no directory: the dialog closes at once.
  std::unique_ptr<TNewList> none(CreateForm<TNewList>(Application, directory.get(), TListSet{}));
  // No handler is queued here, so ShowModal has to return by itself.
  EXPECT_EQ(none->ShowModal(), mrCancel);
  std::unique_ptr<TNewList> lost(CreateForm<TNewList>(Application, nullptr, TListSet{ltSimple}));
  EXPECT_EQ(lost->ShowModal(), mrCancel);
}

// At 96 pixels per inch the dialog keeps its own size; at another resolution it encloses its
// visible controls (OK's right edge, the lowest visible control) and a margin.
TEST_F(ListDialogTest, NewListSizesToItsVisibleControlsAtAnotherResolution) {
  auto directory = MakeDirectory();
  for (const auto& [types, bottom] :
       {std::pair{TListSet{ltSimple}, 145}, std::pair{TListSet{ltEnumerated}, 201}}) {
    std::unique_ptr<TNewList> normal(CreateForm<TNewList>(Application, directory.get(), types));
    normal->Show();
    EXPECT_EQ(normal->ClientWidth(), 300);
    EXPECT_EQ(normal->ClientHeight(), bottom + 10);
    std::unique_ptr<TNewList> dialog(CreateForm<TNewList>(Application, directory.get(), types));
    TNewList* d = dialog.get();
    // FirstShow is called with 120 in place of the screen's own resolution, so the other layout is
    // tested on any screen.
    dialog->OnShow = [d](TObject*) { d->FirstShow(120); };
    dialog->Show();
    ProcessEvents();
    // OK starts at 216 and is 75 wide, so the width is 295 instead of 300. The heights become 149
    // and 205 instead of 155 and 211.
    EXPECT_EQ(dialog->ClientWidth(), 216 + 75 + 4);
    EXPECT_EQ(dialog->ClientHeight(), bottom + 4);
  }
}

}  // namespace
