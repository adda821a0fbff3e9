// The started program on a database of NCI records opened through File > Open: Edit > Access...
// changes the passwords (an unsaved change keeps the old ones), Edit > Fields... changes a field's
// type and the database reopens in its window, which closes when the reopening fails. With
// ZARN_SCREENSHOT_DIR set, the dialogs are saved as pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/tests/documentmenus.h"
#include "core/tests/scratchfolder.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/ui/passwordinput.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "platform/gui/buttons.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/treeview.h"
#include "recordsets/ui/dbinfo.h"
#include "recordsets/ui/passdef.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/tableview.h"
#include "schema/ui/fielddefs.h"
#include "schema/ui/fullcontent.h"
#include "schema/viewform.h"

using namespace gui_test;

namespace {

constexpr int32_t kRecords = 12;

class EditMenuProgramTest : public DocumentMenusTest {
 protected:
  // The fixture database in a folder of its own, with the passwords given (empty: none).
  AnsiString MakeBase(const AnsiString& OpenPassword = "", const AnsiString& EditPassword = "") {
    std::filesystem::create_directory(std::string(folder.Name("base")));
    const AnsiString base = MakeFixtureDatabase(folder.Name("base"), "compounds", kRecords);
    if (!OpenPassword.empty() || !EditPassword.empty()) {
      std::unique_ptr<TDBManager> db = OpenFixtureDatabase(base);
      if (!OpenPassword.empty()) db->SetPassword(TPasswordKind::Open, OpenPassword);
      if (!EditPassword.empty()) db->SetPassword(TPasswordKind::Edit, EditPassword);
      EXPECT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
    }
    return base + ".zov";
  }
  // The next password prompt is answered with Text (empty: cancelled); Asked is set when it shows.
  static void AnswerPassword(const AnsiString& Text, bool* Asked = nullptr) {
    OnNextModal([Text, Asked](TForm* Form) {
      auto* prompt = dynamic_cast<TFormPasswordInput*>(Form);
      ASSERT_NE(prompt, nullptr) << Form->Caption();
      if (Asked) *Asked = true;
      if (Text.empty()) {
        Click(prompt->BitCancel);
        return;
      }
      prompt->EditPassword->SetText(Text);
      Click(prompt->BitOK);
    });
  }
  // The properties dialog's edit-password button sets New (Old: the present one).
  static void SetEditPassword(TFormDatabaseProperties& Dialog, const AnsiString& Old, const AnsiString& New,
                              const std::string& ShotName) {
    OnNextModal([=](TForm* Form) {
      auto* password = dynamic_cast<TFormPasswordDefinition*>(Form);
      ASSERT_NE(password, nullptr) << Form->Caption();
      if (!Old.empty()) password->OldPasswordName->SetText(Old);
      password->NewPasswordName->SetText(New);
      password->ConfirmPasswordName->SetText(New);
      ProcessEvents();
      if (!ShotName.empty()) Shot(ShotName);
      Click(password->BitOK);
    });
    Click(Dialog.ButtonEditPassword);
  }
  // The field-definition dialog gives the field Name the type Type and is confirmed.
  // After: what follows the confirmation (the next modal window's answer).
  static void ChangeFieldType(const AnsiString& Name, const AnsiString& Type, const std::string& ShotName,
                              bool* Shown, std::function<void()> After = nullptr) {
    OnNextModal([=](TForm* Form) {
      auto* dialog = dynamic_cast<TFullContent*>(Form);
      ASSERT_NE(dialog, nullptr) << Form->Caption();
      *Shown = true;
      for (TTreeNode* n = dialog->TreeList->Items().GetFirstNode(); n; n = n->GetNext())
        if (n->Text() == Name) dialog->TreeList->SetSelected(n);
      OnNextModal([Type](TForm* Definition) {
        auto* field = dynamic_cast<TSingleFieldDefs*>(Definition);
        ASSERT_NE(field, nullptr) << Definition->Caption();
        field->ComboType->SetItemIndex(field->ComboType->Items().IndexOf(Type));
        field->ComboType->Select();
        Click(field->BitOK);
      });
      Click(dialog->BitEdit);
      ProcessEvents();
      if (!ShotName.empty()) Shot(ShotName);
      Click(dialog->BitOK);
      if (After) After();
    });
  }
  static bool TurnUpdateOn(TMDIChild& Child) {
    Child.rxSwitchUpdate->SetStateOn(true);
    ProcessEvents();
    return Child.UpdateEnable();
  }
};

TEST_F(EditMenuProgramTest, AccessSetsAnEditPasswordThatIsAskedForAfterReopening) {
  const AnsiString zov = MakeBase();
  TMDIChild* child = OpenThroughFileMenu(zov);
  ASSERT_NE(child, nullptr);
  const std::string before = ScratchFolder::Read(zov);

  // Cancel leaves the definition file as it was, even after the description was typed over.
  bool shown = false;
  OnNextModal([&shown](TForm* Form) {
    auto* dialog = dynamic_cast<TFormDatabaseProperties*>(Form);
    ASSERT_NE(dialog, nullptr) << Form->Caption();
    shown = dialog->Caption().rfind("Database information - ", 0) == 0;
    ProcessEvents();
    Shot("editmenu_1_access.png");
    dialog->EditDescription->SetText("typed over");
    Click(dialog->BitCancel);
  });
  PickMenuItem(Item(child->Edit1, "Passwords1"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(ScratchFolder::Read(zov), before);

  // A new edit password given with OK is stored.
  OnNextModal([](TForm* Form) {
    auto* dialog = dynamic_cast<TFormDatabaseProperties*>(Form);
    ASSERT_NE(dialog, nullptr);
    SetEditPassword(*dialog, "", "retort", "editmenu_2_edit_password.png");
    Click(dialog->BitOK);
  });
  PickMenuItem(Item(child->Edit1, "Passwords1"));
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
  EXPECT_NE(ScratchFolder::Read(zov), before);

  // After reopening, turning update mode on asks for it.
  PickMenuItem(MainZarnForm->FileCloseItem);
  ProcessEvents();
  ASSERT_EQ(MainZarnForm->FindOpenDatabase(zov), nullptr);
  child = OpenThroughFileMenu(zov);
  ASSERT_NE(child, nullptr);
  bool asked = false;
  AnswerPassword("retort", &asked);
  EXPECT_TRUE(TurnUpdateOn(*child));
  EXPECT_TRUE(asked);
}

TEST_F(EditMenuProgramTest, PasswordsThatCannotBeSavedLeaveTheOldOnesValid) {
  const AnsiString zov = MakeBase("", "flask");
  TMDIChild* child = OpenThroughFileMenu(zov);
  ASSERT_NE(child, nullptr);
  // Root writes into any folder: while OK is clicked, a file stands where the database's folder was.
  const std::string place = std::string(folder.Name("base")), away = place + ".away";
  OnNextModal([&](TForm* Form) {
    auto* dialog = dynamic_cast<TFormDatabaseProperties*>(Form);
    ASSERT_NE(dialog, nullptr);
    SetEditPassword(*dialog, "flask", "beaker", "");
    std::filesystem::rename(place, away);
    std::ofstream(place) << "not a folder";
    Click(dialog->BitOK);
  });
  PickMenuItem(Item(child->Edit1, "Passwords1"));
  std::filesystem::remove(place);
  std::filesystem::rename(away, place);
  const auto shown = Boxes();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "Cannot save new passwords. Please, use old ones");
  EXPECT_TRUE(child->Manager()->CheckPassword(TPasswordKind::Edit, "flask"));
  EXPECT_FALSE(child->Manager()->CheckPassword(TPasswordKind::Edit, "beaker"));

  // The old password still opens the database for editing.
  PickMenuItem(MainZarnForm->FileCloseItem);
  ProcessEvents();
  child = OpenThroughFileMenu(zov);
  ASSERT_NE(child, nullptr);
  bool asked = false;
  AnswerPassword("flask", &asked);
  EXPECT_TRUE(TurnUpdateOn(*child));
  EXPECT_TRUE(asked);
}

TEST_F(EditMenuProgramTest, FieldsChangesATypeAndTheDatabaseReopensInItsWindow) {
  const AnsiString zov = MakeBase();
  TMDIChild* child = OpenThroughFileMenu(zov);
  ASSERT_NE(child, nullptr);

  // Outside update mode the item is disabled, and the command refuses with a message.
  EXPECT_FALSE(EnabledWhenOpened(child->Edit1, "Records1"));
  child->Records1Click(nullptr);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Update is forbidden! Please, turn update mode to ON to save changes.");
  EXPECT_NE(Story().find("Update is forbidden! Please, turn update mode to ON to save changes."),
            std::string::npos);

  // A subset of two records is shown; the field "Index" becomes a real number.
  child->SetRecordBookmark(3, true);
  child->SetRecordBookmark(7, true);
  child->SpeedMakeSetClick(child->SpeedMakeSet);
  ASSERT_EQ(child->ENumerator()->Count(), 2);
  ASSERT_TRUE(TurnUpdateOn(*child));
  const AnsiString form = child->ViewForm()->FormName(), table = child->ViewTable()->TableName();
  bool dialog = false;
  ChangeFieldType("Index", "Real", "editmenu_3_fields.png", &dialog);
  PickMenuItem(Item(child->Edit1, "Records1"));
  ProcessEvents();
  ASSERT_TRUE(dialog);
  ASSERT_EQ(MainZarnForm->FindOpenDatabase(zov), child);
  const TSingleBase* index = child->Manager()->FDBContent->SBFromName("Index");
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->FieldType, ftv::Real);
  ASSERT_NE(child->ViewForm(), nullptr);
  ASSERT_NE(child->ViewTable(), nullptr);
  EXPECT_EQ(child->ViewForm()->FormName(), form);
  EXPECT_EQ(child->ViewTable()->TableName(), table);
  EXPECT_EQ(child->ComboForm->Text(), form);
  EXPECT_EQ(child->ComboTable->Text(), table);
  // The whole database is the set, and the records are read with the new type.
  EXPECT_EQ(child->ENumerator()->Count(), kRecords);
  EXPECT_EQ(child->DBNavigator()->RecordCount(), kRecords);
  child->DBNavigator()->Clickulator(5);
  ProcessEvents();
  ASSERT_EQ(child->DBNavigator()->CurrentRecord(), 5);
  EXPECT_FLOAT_EQ(child->Manager()->FOneEntry->ContentFromName("Index")->FR[0], 5.0f);
  EXPECT_TRUE(child->UpdateEnable());
  Shot("editmenu_4_reopened.png");
}

TEST_F(EditMenuProgramTest, AFailedReopeningClosesTheWindowAndTheNewFieldsStay) {
  const AnsiString zov = MakeBase("pipette");
  AnswerPassword("pipette");
  TMDIChild* child = OpenThroughFileMenu(zov);
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(TurnUpdateOn(*child));
  // The reopening asks for the open password again, and the user cancels it.
  bool dialog = false;
  ChangeFieldType("Index", "Real", "", &dialog, [] { AnswerPassword(""); });
  PickMenuItem(Item(child->Edit1, "Records1"));
  ProcessEvents();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(MainZarnForm->FindOpenDatabase(zov), nullptr);
  const auto shown = Boxes();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("cannot be opened again"), std::string::npos) << shown.back();

  AnswerPassword("pipette");
  child = OpenThroughFileMenu(zov);
  ASSERT_NE(child, nullptr);
  const TSingleBase* index = child->Manager()->FDBContent->SBFromName("Index");
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->FieldType, ftv::Real);
  EXPECT_EQ(child->ENumerator()->Count(), kRecords);
}

}  // namespace
