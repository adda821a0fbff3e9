// The edit and export rights: asked once through the password prompt, refused without a face.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

#include "engine/enginewindows.h"
#include "engine/tests/scriptedpasswords.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/msgbox.h"

namespace {

// Checks how EditAccess and ExportAccess answer when a right has not been granted yet. SetUp
// protects both operations and clears both rights, so the first call in a test has to ask. Answers
// are queued in typed, and the tests then compare the prompts and message boxes recorded on the
// way.
class AccessTest : public testing::Test {
 protected:
  void SetUp() override {
    d.db.FCreateDate = 46000.25;
    d.db.SetPassword(TPasswordKind::Edit, "Edit me");
    d.db.SetPassword(TPasswordKind::Export, "Out");
    d.db.FEditAccess = d.db.FExportAccess = false;
  }

  TScriptedPasswords passwords;
  // Both references point into passwords, which therefore has to be declared before them.
  std::deque<std::optional<AnsiString>>& typed = passwords.Typed;
  std::vector<AnsiString>& prompts = passwords.Prompts;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TTestDatabase d;
};

TEST_F(AccessTest, WithoutAPasswordNothingIsAsked) {
  // FEditAccess is still false here, so the empty password alone opens the right.
  d.db.SetPassword(TPasswordKind::Edit, "");
  EXPECT_TRUE(d.db.EditAccess());
  EXPECT_TRUE(prompts.empty());
}

TEST_F(AccessTest, TheRightPasswordOnceGrantsTheRightForGood) {
  typed = {AnsiString("Edit me")};
  EXPECT_TRUE(d.db.EditAccess());
  EXPECT_TRUE(d.db.EditAccess());
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(
      prompts[0],
      "Warning! The database chem has restricted access for Edit operation. Please define Edit password");
  EXPECT_TRUE(boxes->Requests().empty());
}

TEST_F(AccessTest, WrongOrCancelled) {
  // One answer is used per call, in this order; "edit me" differs from the password only in case.
  typed = {AnsiString("edit me"), std::nullopt, std::nullopt, AnsiString("Wrong")};
  EXPECT_FALSE(d.db.EditAccess());    // another case
  EXPECT_FALSE(d.db.EditAccess());    // cancelled
  EXPECT_FALSE(d.db.ExportAccess());  // cancelled: nothing shown
  EXPECT_FALSE(d.db.ExportAccess());  // wrong
  const auto requests = boxes->Requests();
  // Four prompts give three boxes: a cancelled Edit prompt is reported like a wrong password, a
  // cancelled Export prompt is not.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].Text, "Incorrect Edit password: ");
  EXPECT_EQ(requests[1].Text, "Incorrect Edit password: ");
  EXPECT_EQ(requests[2].Text, "Incorrect Export password: ");
  EXPECT_EQ(prompts.size(), 4u);
}

TEST_F(AccessTest, WithoutAFaceOnlyARightGivenEarlierInTheRunHolds) {
  {
    // Limited to this block, so that the password typed below can be asked for.
    TMessageBoxSilencer silent;
    EXPECT_FALSE(d.db.ExportAccess());
    EXPECT_TRUE(prompts.empty());
  }
  typed = {AnsiString("Out")};
  EXPECT_TRUE(d.db.ExportAccess());
  // Another engine of the same database, driven by automation.
  TTestDatabase again;
  again.db.FDir = d.db.FDir;
  again.db.FCreateDate = d.db.FCreateDate;
  again.db.PasswordImport = d.db.PasswordImport;
  // With its own flag cleared, this engine can only get the right from the grant made through
  // d.db.
  again.db.FExportAccess = false;
  TMessageBoxSilencer silent;
  EXPECT_TRUE(again.db.ExportAccess());
  // The one prompt is the earlier one from d.db.
  EXPECT_EQ(prompts.size(), 1u);
}

}  // namespace
