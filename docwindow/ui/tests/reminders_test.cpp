// A database whose reminder dates have passed opens with a window that lists them.
#include <gtest/gtest.h>

#include <memory>

#include "core/tests/scratchfolder.h"
#include "docwindow/mainservices.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "forms/ui/textedit.h"
#include "platform/gui/application.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/datetime.h"
#include "records/fullentrycontent.h"
#include "schema/fielddef.h"

using namespace gui_test;

namespace {

// The values count days, so kPassed + 1 is the next day, and kFuture lies 35000 days, more than 95
// years, after kPassed.
constexpr double kPassed = 45000, kFuture = 80000;

class RemindersTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = CreateForm<TForm>(Application);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 1100, 800);
    frame->Show();
    RegisterMainWindowServices(&main);
  }
  void TearDown() override {
    // The registered pointer leads to a member of this fixture, so it is withdrawn before the
    // fixture ends, and before the frame goes.
    RegisterMainWindowServices(nullptr);
    delete frame;
    ProcessEvents();
  }

  // The database Name with the integer field "IDCode" and the date field "Check" (warning once passed when
  // Warn), record k holding 100 + k and the date Dates[k - 1].
  AnsiString Database(const AnsiString& Name, bool Warn, const std::vector<double>& Dates) {
    TSingleBase code, check;
    code.FieldName = "IDCode";
    code.FieldType = ftv::Integer;
    // ThisID counts from 1 while EntryContent counts from 0: field 4 is filled through
    // EntryContent(3) below and field 5 through EntryContent(4).
    code.ThisID = 4;
    check.FieldName = "Check";
    check.FieldType = ftv::Date;
    check.ThisID = 5;
    check.TypeFlag = Warn ? tfWarnExpired : 0;
    TList fields;
    fields.Add(&code);
    fields.Add(&check);
    std::unique_ptr<TDBManager> db = CreateFixtureDatabase(folder.Path(), Name, fields);
    TFullEntryContent& entry = *db->FOneEntry;
    for (size_t k = 1; k <= Dates.size(); ++k) {
      std::unique_ptr<TDrawMolecule> structure = FixtureStructure(static_cast<int32_t>(k));
      // The entry borrows the structure for the append. The second swap gives the entry its own
      // molecule back, so the borrowed one is freed at the end of the pass.
      std::swap(entry.EntryContent(0)->FMolecule, structure);
      entry.EntryContent(3)->FL[0] = static_cast<int32_t>(100 + k);
      entry.EntryContent(4)->FD = Dates[k - 1];
      EXPECT_EQ(db->AppendEntry(true), static_cast<int32_t>(k));
      std::swap(entry.EntryContent(0)->FMolecule, structure);
    }
    // The manager is destroyed on return, so the tests open the database anew by its name.
    return db->BaseName();
  }

  ScratchFolder folder;
  TMainWindowDouble main;
  TForm* frame = nullptr;
};

TEST_F(RemindersTest, PassedDatesOpenTheReminderWindowWhenTheDatabaseOpens) {
  const AnsiString base = Database("passed", true, {kPassed, kFuture, kPassed + 1});
  AnsiString caption, text;
  // Set up before the window is created, because the reminder opens modally inside the
  // constructor, which doesn't return until the handler closes it.
  OnNextModal([&](TForm* form) {
    caption = form->Caption();
    // Were the modal window of another type, the text would stay empty and the last check would
    // fail.
    if (auto* window = dynamic_cast<TFormTextEdit*>(form)) text = window->MemoText->Text();
    form->Close();
  });
  new TMDIChild(OpenFixtureDatabase(base), 600, 400, false);
  EXPECT_EQ(caption, "Reminder-dates are expired");
  // Records 1 and 3 have passed, giving 100 + 1 and 100 + 3. Record 2 is left out, and no line
  // break follows the last line.
  EXPECT_EQ(text, "101, date: " + DateTimeToStr(kPassed) + "\r\n103, date: " + DateTimeToStr(kPassed + 1));
}

// Without passed dates, or without fields that warn, the window opens alone (an unexpected modal
// window fails the test).
TEST_F(RemindersTest, NoReminderWithoutPassedDatesOfWarningFields) {
  // The second record's date is 0, which is below kPassed and yet must not count as a passed date.
  TMDIChild* child =
      new TMDIChild(OpenFixtureDatabase(Database("future", true, {kFuture, 0})), 600, 400, false);
  EXPECT_TRUE(child->Visible());
  delete child;
  // The date has passed here, but the field lacks tfWarnExpired, so the flag alone decides that no
  // window opens.
  new TMDIChild(OpenFixtureDatabase(Database("silent", false, {kPassed})), 600, 400, false);
}

}  // namespace
