// The set name dialog: which names OK accepts with and without permanent storing, and what AskSetName
// hands back.
#include "recordsets/ui/setname.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/tests/scratchfolder.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/stringlist.h"
#include "recordsets/permlist.h"
#include "recordsets/ui/tests/dialogshot.h"

using namespace gui_test;

namespace {

// FDir is declared before FManager and is therefore destroyed after it, so the folder outlasts the
// manager that was given a file in it. The manager starts with one stored set, "Hits", for the
// name clash.
class SetNameDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    FManager = std::make_unique<TPermanentListManager>(FDir.Name("db.plm"));
    TStringList ids;
    ids.Add("A1");
    FManager->AddSet("Hits", "ID", ids);
  }

  ScratchFolder FDir;
  std::unique_ptr<TPermanentListManager> FManager;
};

TEST_F(SetNameDialog, PermanentNamesAreLettersAndDigitsAndNew) {
  std::unique_ptr<TFormSetName> form(CreateForm<TFormSetName>(Application));
  form->SetManager(FManager.get());
  // At least one ID field has to be offered, since without any the check box for permanent storing
  // is disabled.
  form->SetIDFields("ID\r\n");
  form->Show();
  struct Case {
    const char* Name;
    bool Permanent;
    std::string Message;  // "" accepted
  };
  // An empty name is refused in both modes. The other rules hold only for permanent storing: "my
  // set" and "hits" pass without it. The clash ignores case, so "hits" meets the stored "Hits",
  // while "Hits2" is a new name. The character \xe9 lies outside ASCII and does not count as a
  // letter.
  const Case cases[] = {
      {"", false, "Set name must be non-empty"},
      {"", true, "Set name must be non-empty"},
      {"my set", true, "Set name can contain only letters and digits-no other symbols!"},
      {"my_set", true, "Set name can contain only letters and digits-no other symbols!"},
      {"Caf\xe9", true, "Set name can contain only letters and digits-no other symbols!"},
      {"hits", true, "Set with name hits already exists!"},
      {"my set", false, ""},
      {"my_set", false, ""},
      {"hits", false, ""},
      {"Hits2", true, ""},
  };
  for (const Case& c : cases) {
    form->EditName->SetText(c.Name);
    form->CheckPermanent->SetChecked(c.Permanent);
    // The form is used again for each case, so the mrOk of an accepted name must not carry over to
    // a refused one.
    form->SetModalResult(mrNone);
    AnsiString text;
    // An answer is prepared only where a message is expected, since an unused one would wait for
    // the message box of a later case.
    if (!c.Message.empty()) AnswerNextMessageBox(mrOk, &text);
    Click(form->BitOK);
    ProcessEvents();
    const std::string label = std::string("'") + c.Name + (c.Permanent ? "' permanent" : "'");
    EXPECT_EQ(text, c.Message) << label;
    EXPECT_EQ(form->ModalResult(), c.Message.empty() ? mrOk : mrNone) << label;
  }
}

TEST_F(SetNameDialog, OfferedFieldsPreselectAnIDField) {
  struct Case {
    const char* Fields;
    const char* Chosen;
  };
  const Case cases[] = {
      {"CompoundID\r\nID\r\nXID", "ID"},      // the last beginning with ID
      {"IDA\r\nIDB\r\nCompoundID", "IDB"},    //
      {"CompoundID\r\nRegNo\r\nXID", "XID"},  // else the last containing ID
      {"RegNo\r\nCatNo", "RegNo"},            // else the first
  };
  for (const Case& c : cases) {
    std::unique_ptr<TFormSetName> form(CreateForm<TFormSetName>(Application));
    form->SetIDFields(c.Fields);
    EXPECT_EQ(form->ComboIDFields->Text(), c.Chosen) << c.Fields;
    EXPECT_TRUE(form->CheckPermanent->Enabled());
  }
  std::unique_ptr<TFormSetName> form(CreateForm<TFormSetName>(Application));
  // With no field to identify the records by, a set cannot be stored permanently, so the check box
  // and the field list are both disabled.
  form->SetIDFields("");
  EXPECT_FALSE(form->CheckPermanent->Enabled());
  EXPECT_FALSE(form->ComboIDFields->Enabled());
}

TEST_F(SetNameDialog, AskSetNameGivesTheNameAndTheChosenFieldOnlyWhenPermanent) {
  for (bool permanent : {true, false}) {
    // The second text works in both directions: it goes in as the list of fields offered, one per
    // line, and comes back as the one chosen, or empty when the set is not permanent.
    AnsiString name = "Set 1", fields = "CompoundID\r\nID\r\nXID";
    AnsiString shownName, caption, prompt;
    OnNextModal([&](TForm* f) {
      auto* form = dynamic_cast<TFormSetName*>(f);
      ASSERT_NE(form, nullptr);
      caption = form->Caption();
      prompt = form->LabelPrompt->Caption();
      // Read before the next line replaces it, to show that the name passed in is the one first
      // offered.
      shownName = form->EditName->Text();
      // Letters only and not yet stored, so this name passes the checks in both modes and no
      // message box interrupts the run.
      form->EditName->SetText("Actives");
      form->CheckPermanent->SetChecked(permanent);
      // One picture is enough, and it is taken with the check box set.
      if (permanent) {
        EXPECT_TRUE(GrabToPng(form, DialogShotPath("recordsets_set_name.png")));
      }
      Click(form->BitOK);
    });
    ASSERT_TRUE(AskSetName("Store set", "Name of the set", name, fields, FManager.get()));
    EXPECT_EQ(caption, "Store set");
    EXPECT_EQ(prompt, "Name of the set");
    EXPECT_EQ(shownName, "Set 1");
    EXPECT_EQ(name, "Actives");
    EXPECT_EQ(fields, permanent ? "ID" : "");
  }
  // After Cancel both texts come back empty, so a caller finds neither the old name nor the list
  // of offered fields in them.
  AnsiString name = "Set 1", fields = "ID";
  OnNextModal([](TForm* f) { ClickModalButton(f, mrCancel); });
  EXPECT_FALSE(AskSetName("Store set", "Name", name, fields, FManager.get()));
  EXPECT_EQ(name, "");
  EXPECT_EQ(fields, "");
}

}  // namespace
