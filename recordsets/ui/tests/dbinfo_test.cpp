// The database-information dialog and its password dialog: what they show of a database, the
// passwords they set and check through the engine, and the texts they hand back on OK.
#include "recordsets/ui/dbinfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/tests/testdatabase.h"
#include "platform/gui/application.h"
#include "platform/gui/modal.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "recordsets/ui/passdef.h"

using namespace gui_test;

namespace {

// The delimiter is added only if missing, so the folder may be given with or without one.
AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

std::vector<AnsiString> Lines(TListBox* list) {
  std::vector<AnsiString> lines;
  for (int32_t i = 0; i < list->Items().Count(); ++i) lines.push_back(list->Items().Strings(i));
  return lines;
}

// Clicks the middle of the row's rectangle, so the selection changes the way a user changes it and
// not by setting the index.
void ClickItem(TListBox* list, int32_t index) {
  const TRect r = list->ItemRect(index);
  Click(list, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// What the password dialog gets typed before OK (or Cancel).
struct TTyped {
  // Answer is the button pressed after the typing; it has to be enabled at that moment or the test
  // fails.
  AnsiString Old, New, Confirm;
  TModalResult Answer = mrOk;
};

// Scripts the next password dialog; its caption and whether the old box was enabled go to *seen.
void AnswerPasswordDialog(const TTyped& typed, AnsiString* caption = nullptr, bool* oldEnabled = nullptr) {
  // The hook runs later, when a dialog opens, so it keeps its own copy of typed, which callers
  // pass as a temporary. The caption and oldEnabled pointers are kept as they are, so what they
  // point to must live until the dialog has run.
  OnNextModal([typed, caption, oldEnabled](TForm* form) {
    auto* dialog = dynamic_cast<TFormPasswordDefinition*>(form);
    // Leaves only this hook, not the test that set it.
    ASSERT_NE(dialog, nullptr);
    if (caption) *caption = dialog->Caption();
    if (oldEnabled) *oldEnabled = dialog->OldPasswordName->Enabled();
    if (dialog->OldPasswordName->Enabled()) TypeText(dialog->OldPasswordName, typed.Old);
    TypeText(dialog->NewPasswordName, typed.New);
    TypeText(dialog->ConfirmPasswordName, typed.Confirm);
    EXPECT_TRUE(ClickModalButton(form, typed.Answer)) << "button " << typed.Answer << " is disabled";
  });
}

// A database of 7 records over two data files with value-list fields, an array and flags.
class DatabaseProperties : public ::testing::Test {
 protected:
  // The test database already has six fields, rows 0 to 5. The four added here become rows 6 to 9
  // and bring the count to 10, which the tests below rely on.
  void SetUp() override {
    AddField("Weight", 4, 0, tfAtomAssigned | tfRange, "MASS.lst");
    AddField("Solvent", 7, 0, 0, "SOLVENTS.lst");
    AddField("Boiling point", 4, 0, tfRange, "MASS.lst");
    AddField("Shifts", 3, 2, tfAtomAssigned, "");
    d.AddList(0, 4);
    d.AddList(0, 3);
    // A date is a day number and the time its fraction: 9.5 / 24 is 9:30 AM, and 17 h 5 min 10 s
    // is 61510 of 86400 seconds, shown as 5:05:10 PM.
    d.db.FCreateDate = EncodeDate(2024, 3, 5) + 9.5 / 24;
    d.db.FEditDate = EncodeDate(2026, 11, 2) + (17 * 3600 + 5 * 60 + 10) / 86400.0;
    d.db.FDBDescription = "Natural products";
    d.db.FDBOwner = "Lab 4";
    d.db.FEMail = "lab4@example.org";
    // Opening and exporting get a password while editing stays without one, so the tests can meet
    // both situations.
    d.db.SetPassword(TPasswordKind::Open, "Open1");
    d.db.SetPassword(TPasswordKind::Export, "Exp3");
  }
  // Drops scripted answers that no dialog used up, which would otherwise answer a dialog of the
  // next test.
  void TearDown() override { ClearModalHooks(); }

  void AddField(const char* name, int32_t type, uint8_t arraySize, uint8_t flags, const char* list) {
    TSingleBase field;
    field.FieldName = name;
    field.FieldType = type;
    field.ArraySize = arraySize;
    field.TypeFlag = flags;
    field.ListName[1] = list;
    d.db.FDBContent->Add(&field);
  }

  // Shows the dialog without a modal loop, so a test can look at its controls line by line. Tests
  // that need the result of OK or Cancel go through RunModal.
  std::unique_ptr<TFormDatabaseProperties> Open() {
    std::unique_ptr<TFormDatabaseProperties> form(CreateForm<TFormDatabaseProperties>(Application, &d.db));
    form->Show();
    ProcessEvents();
    return form;
  }

  // Runs the dialog modally; script acts on it and ends it.
  TModalResult RunModal(const std::function<void(TFormDatabaseProperties&)>& script) {
    std::unique_ptr<TFormDatabaseProperties> form(CreateForm<TFormDatabaseProperties>(Application, &d.db));
    // The hook has to be in place before ShowModal, which returns only once the script has ended
    // the dialog. For the same reason script can be captured by reference: it outlives the call.
    OnNextModal([&script](TForm* f) { script(*dynamic_cast<TFormDatabaseProperties*>(f)); });
    return form->ShowModal();
  }

  // Which of the three passwords the engine takes.
  std::vector<bool> Accepts(const char* open, const char* edit, const char* exp) const {
    // The answers come in the order open, edit, export, and the tests compare all three at once,
    // so a change that spills over to another kind shows up.
    return {d.db.CheckPassword(TPasswordKind::Open, open), d.db.CheckPassword(TPasswordKind::Edit, edit),
            d.db.CheckPassword(TPasswordKind::Export, exp)};
  }

  TTestDatabase d;
};

TEST_F(DatabaseProperties, ShowsCountsDatesFieldsAndValueListsOnce) {
  auto form = Open();
  EXPECT_EQ(form->Caption(), "Database information -  chem");
  EXPECT_EQ(form->LabelNumberOfRecords->Caption(), "7");
  EXPECT_EQ(form->LabelNumberOfFields->Caption(), "10");
  EXPECT_EQ(form->LabelCreationDate->Caption(), "3/5/2024 9:30:00 AM");
  EXPECT_EQ(form->LabelEditDate->Caption(), "11/2/2026 5:05:10 PM");
  // Three fields name a value list, two of them MASS.lst, which must still be listed once.
  EXPECT_EQ(Lines(form->ListUsed), (std::vector<AnsiString>{"MASS.lst", "SOLVENTS.lst"}));
  std::vector<AnsiString> names;
  for (int32_t i = 0; i < d.db.FDBContent->Count(); ++i)
    names.push_back(d.db.FDBContent->GetItem(i)->FieldName);
  EXPECT_EQ(Lines(form->ListFields), names);
  EXPECT_EQ(form->ListFields->ItemIndex(), 0);
  EXPECT_EQ(form->EditDescription->Text(), "Natural products");
  EXPECT_EQ(form->EditOwner->Text(), "Lab 4");
  EXPECT_EQ(form->EditMail->Text(), "lab4@example.org");
  EXPECT_FALSE(form->BitOK->Enabled()) << "filling the boxes is no change";
  GrabToPng(form.get(), ScreenshotName("dbinfo.png"));
}

TEST_F(DatabaseProperties, TheSelectedFieldShowsItsTypeArraySizeAndFlags) {
  auto form = Open();
  // The rows are the fields added in SetUp. Row 6, for instance, is Weight: type 4 reads
  // "Real+units", and its two flags make both labels visible. Row 9 is Shifts, the only one with
  // an array size, 2, and with the atom flag alone.
  const struct {
    int32_t Row;
    const char* Type;
    const char* ArraySize;
    bool Atoms, Range;
  } cases[] = {{6, "Real+units", "0", true, true},
               {7, "List", "0", false, false},
               {8, "Real+units", "0", false, true},
               {9, "Real", "2", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row);
    ClickItem(form->ListFields, c.Row);
    EXPECT_EQ(form->LabelFieldType->Caption(), c.Type);
    EXPECT_EQ(form->LabelArraySize->Caption(), c.ArraySize);
    EXPECT_EQ(form->LabelAtomAssigned->Visible(), c.Atoms);
    EXPECT_EQ(form->LabelRange->Visible(), c.Range);
  }
}

TEST_F(DatabaseProperties, AReadOnlyDatabaseDisablesOnlyThePasswordButtons) {
  d.db.FIsReadOnly = true;
  auto form = Open();
  EXPECT_FALSE(form->ButtonOpenPassword->Enabled());
  EXPECT_FALSE(form->ButtonEditPassword->Enabled());
  EXPECT_FALSE(form->ButtonExportPassword->Enabled());
  EXPECT_TRUE(form->EditDescription->Enabled());
  // Being read-only does not reach the texts: typing in the description still counts as a change
  // and enables OK.
  TypeText(form->EditDescription, "x");
  EXPECT_TRUE(form->BitOK->Enabled());
}

TEST_F(DatabaseProperties, AWrongOldPasswordIsRefusedWithoutShowingIt) {
  AnsiString message;
  const TModalResult result = RunModal([&](TFormDatabaseProperties& f) {
    // Both answers are scripted before the click, because the click returns only after the
    // password dialog and the message box that follows it are closed.
    AnswerPasswordDialog({"Secret-typo", "New9", "New9"});
    AnswerNextMessageBox(mrOk, &message);
    Click(f.ButtonOpenPassword);
    // A refused attempt is no change, so there is nothing to confirm yet.
    EXPECT_FALSE(f.BitOK->Enabled());
    // The old password may be tried again.
    AnswerPasswordDialog({"Open1", "New9", "New9"});
    Click(f.ButtonOpenPassword);
    EXPECT_TRUE(f.BitOK->Enabled());
    Click(f.BitOK);
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(message, "Old password is incorrect");
  // The message must not repeat any part of what was typed as the old password.
  EXPECT_EQ(message.find("typo"), AnsiString::npos);
  // The opening password is the new one, and the other two kinds are as SetUp left them.
  EXPECT_EQ(Accepts("New9", "", "Exp3"), (std::vector<bool>{true, true, true}));
}

TEST_F(DatabaseProperties, ChangingOnlyTheEditingPasswordLeavesTheOthers) {
  AnsiString caption;
  // Starts as true so that the EXPECT_FALSE below can pass only if the hook really wrote to it.
  bool oldEnabled = true;
  RunModal([&](TFormDatabaseProperties& f) {
    AnswerPasswordDialog({"", "Ed2", "Ed2"}, &caption, &oldEnabled);
    Click(f.ButtonEditPassword);
    Click(f.BitOK);
  });
  EXPECT_EQ(caption, "Change editing password");
  EXPECT_FALSE(oldEnabled) << "no editing password yet: nothing old to type";
  EXPECT_EQ(Accepts("Open1", "Ed2", "Exp3"), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(d.db.CheckPassword(TPasswordKind::Edit, ""));
}

TEST_F(DatabaseProperties, CancelAfterSettingAPasswordChangesNothing) {
  const TModalResult result = RunModal([&](TFormDatabaseProperties& f) {
    // The old password is right and the new one confirmed, so the password dialog itself succeeds.
    // The new password must then wait in the information dialog until its OK, since Cancel there
    // has to leave the database as it was.
    AnswerPasswordDialog({"Exp3", "Other", "Other"});
    Click(f.ButtonExportPassword);
    TypeText(f.EditCopyright, "(c) nobody");
    EXPECT_TRUE(ClickModalButton(&f, mrCancel));
  });
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(Accepts("Open1", "", "Exp3"), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(d.db.FDBCopyright, "");
}

TEST_F(DatabaseProperties, AnEmptyNewPasswordClearsThatKind) {
  AnsiString caption;
  RunModal([&](TFormDatabaseProperties& f) {
    // The new password and its confirmation agree here, so the password dialog lets OK through.
    AnswerPasswordDialog({"Exp3", "", ""}, &caption);
    Click(f.ButtonExportPassword);
    Click(f.BitOK);
  });
  // The space at the end belongs to this caption; the opening and editing captions have none.
  EXPECT_EQ(caption, "Change exporting password ");
  EXPECT_FALSE(d.db.HasPassword(TPasswordKind::Export));
  EXPECT_TRUE(d.db.HasPassword(TPasswordKind::Open));
}

TEST_F(DatabaseProperties, ACancelledPasswordDialogKeepsOkDisabled) {
  RunModal([&](TFormDatabaseProperties& f) {
    // The input would be accepted with OK, so it is the Cancel button alone that keeps the change
    // from counting.
    AnswerPasswordDialog({"Open1", "x", "x", mrCancel});
    Click(f.ButtonOpenPassword);
    EXPECT_FALSE(f.BitOK->Enabled());
    EXPECT_TRUE(ClickModalButton(&f, mrCancel));
  });
  EXPECT_EQ(Accepts("Open1", "", "Exp3"), (std::vector<bool>{true, true, true}));
}

TEST_F(DatabaseProperties, OkCopiesTheSixTextsAndTheRemoteOpeningFlag) {
  const TModalResult result = RunModal([&](TFormDatabaseProperties& f) {
    // SetText replaces what is in a box, while TypeText adds to it: " and 5" typed after "Lab 4"
    // gives "Lab 4 and 5". The boxes that SetUp filled and that need a wholly new text therefore
    // use SetText.
    f.EditDescription->SetText("Alkaloids");
    TypeText(f.EditURLText, "Home");
    TypeText(f.EditOwner, " and 5");
    TypeText(f.EditCopyright, "(c) 2026");
    TypeText(f.EditURLAddress, "https://example.org/db");
    f.EditMail->SetText("db@example.org");
    Click(f.CheckRemoteOpen);
    Click(f.BitOK);
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(d.db.FDBDescription, "Alkaloids");
  EXPECT_EQ(d.db.FDBURLText, "Home");
  EXPECT_EQ(d.db.FDBOwner, "Lab 4 and 5");
  EXPECT_EQ(d.db.FDBCopyright, "(c) 2026");
  EXPECT_EQ(d.db.FDBURLAddress, "https://example.org/db");
  EXPECT_EQ(d.db.FEMail, "db@example.org");
  EXPECT_TRUE(d.db.FProtectRemoteOpen);
  // Saving the texts must leave the passwords alone.
  EXPECT_EQ(Accepts("Open1", "", "Exp3"), (std::vector<bool>{true, true, true}));
}

// The password dialog alone.
class PasswordDefinition : public ::testing::Test {};

TEST_F(PasswordDefinition, OkIsEnabledExactlyWhileNewAndConfirmationAgree) {
  // The true enables the box for the old password, and 1 selects the caption for opening.
  std::unique_ptr<TFormPasswordDefinition> form(CreateForm<TFormPasswordDefinition>(Application, true, 1));
  form->Show();
  ProcessEvents();
  EXPECT_EQ(form->Caption(), "Change opening password");
  EXPECT_TRUE(form->OldPasswordName->Enabled());
  EXPECT_EQ(form->ActiveControl(), form->OldPasswordName);
  EXPECT_TRUE(form->BitOK->Enabled()) << "both empty";
  TypeText(form->NewPasswordName, "Benzene");
  EXPECT_FALSE(form->BitOK->Enabled());
  TypeText(form->ConfirmPasswordName, "benzene");
  EXPECT_FALSE(form->BitOK->Enabled()) << "letter case counts";
  // Setting the text from code must run the comparison too, not only typing.
  form->ConfirmPasswordName->SetText("Benzene");
  EXPECT_TRUE(form->BitOK->Enabled());
  // "Benzene" has 7 characters, so only the first 13 of the 21 typed here fit into the limit of
  // 20. The box then differs from the confirmation again, which turns OK off.
  TypeText(form->NewPasswordName, "-12345678901234567890");
  EXPECT_EQ(form->NewPasswordName->Text(), "Benzene-123456789012") << "at most 20 characters";
  EXPECT_FALSE(form->BitOK->Enabled());
  GrabToPng(form.get(), ScreenshotName("passdef.png"));
}

TEST_F(PasswordDefinition, WithoutAnOldPasswordTheNewBoxHasTheFocus) {
  std::unique_ptr<TFormPasswordDefinition> form(CreateForm<TFormPasswordDefinition>(Application, false, 2));
  // Checked without showing the form, so the disabled box and the focus must already be settled
  // when it has been created.
  EXPECT_FALSE(form->OldPasswordName->Enabled());
  EXPECT_FALSE(form->LabelOld->Enabled());
  EXPECT_EQ(form->ActiveControl(), form->NewPasswordName);
}

}  // namespace
