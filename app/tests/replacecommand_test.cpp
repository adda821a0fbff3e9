// The started program on a database of NCI records in update mode: Edit > Replace... shows the query
// dialog in replace mode, refuses identical queries and list texts the list lacks, walks the set
// record by record asking where the form shows an occurrence, hands the rest to the engine after
// All, stops when the shown record cannot be saved and reports a rewrite that failed. With
// ZARN_SCREENSHOT_DIR set, the dialog and a question are saved as pictures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/valuecommands.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/navigator.h"
#include "platform/gui/buttons.h"
#include "platform/gui/modal.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "recordsets/ui/querystring.h"
#include "schema/viewform.h"

using namespace gui_test;

namespace {

// Answers the program's message boxes by a function, which sees the window as it is then.
class TAnswering : public IMessageBoxPresenter {
 public:
  explicit TAnswering(std::function<TModalResult(const TMessageBoxRequest&)> Answer)
      : FAnswer(std::move(Answer)) {}
  TModalResult Present(const TMessageBoxRequest& Request) override {
    texts.push_back(Request.Text);
    return FAnswer(Request);
  }
  std::vector<std::string> texts;

 private:
  std::function<TModalResult(const TMessageBoxRequest&)> FAnswer;
};

class ReplaceCommandTest : public ValueCommandsProgramTest {
 protected:
  // The window on a fixture database of these SMILES values, in update mode.
  TMDIChild* Open(const std::vector<AnsiString>& Smiles, bool Lists = false) {
    const AnsiString zov = MakeBase(static_cast<int32_t>(Smiles.size()), Smiles, Lists);
    AddForm(Lists);
    TMDIChild* child = OpenThroughFileMenu(zov);
    if (!child) return nullptr;
    EXPECT_FALSE(EnabledWhenOpened(child->Edit1, "Replace1"));
    EXPECT_TRUE(TurnUpdateOn(*child));
    EXPECT_TRUE(EnabledWhenOpened(child->Edit1, "Replace1"));
    first = Boxes().size();
    return child;
  }
  // A view form of one page with an element for SMILES (4), Index (5) and, with Lists, Colour (6).
  void AddForm(bool Lists) {
    std::unique_ptr<TListMaintain> lists = Lists ? MakeFixtureLists(folder.Name("base")) : nullptr;
    std::unique_ptr<TDBManager> db = OpenFixtureDatabase(base, lists.get());
    ASSERT_NE(db, nullptr);
    TFormDescription form;
    form.SetFormName("Values");
    form.SetPageName(0, "Main");
    int32_t top = 10;
    for (const int32_t id : {4, 5, 6}) {
      if (id == 6 && !Lists) break;
      TSingleForm element;
      element.FFieldID = id;
      element.FRealStyle = 2;
      element.X = 10;
      element.Y = top;
      element.W = 300;
      element.H = 44;
      top += 54;
      form.SetData(form.DataCount() + 1, element);
    }
    db->FDBFormContent->SetItem(0, &form);
    db->FSelectedForm = form.FormName();
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }
  // The query dialog answered: Field chosen, the texts typed, then OK or All.
  static void AnswerQuery(const AnsiString& Field, const AnsiString& Find, const AnsiString& Put, bool All,
                          const std::string& ShotName = "", bool* Shown = nullptr) {
    OnNextModal([=](TForm* Form) {
      auto* dialog = dynamic_cast<TFormQueryString*>(Form);
      ASSERT_NE(dialog, nullptr) << Form->Caption();
      EXPECT_TRUE(dialog->BitAll->Visible());
      EXPECT_TRUE(dialog->ComboReplace->Enabled());
      const int32_t index = dialog->ListFields->Items().IndexOf(Field);
      ASSERT_GE(index, 0) << Field;
      for (int32_t i = 0; i < dialog->ListFields->Items().Count(); ++i)
        dialog->ListFields->SetSelected(i, i == index);
      dialog->ListFields->SetItemIndex(index);
      dialog->ComboFind->SetText(Find);
      dialog->ComboReplace->SetText(Put);
      dialog->ComboFindChange(nullptr);
      ProcessEvents();
      if (!ShotName.empty()) Shot(ShotName);
      if (Shown) *Shown = true;
      TBitBtn* button = All ? dialog->BitAll : dialog->BitOK;
      ASSERT_TRUE(button->Enabled());
      Click(button);
    });
  }
  // The message boxes the command showed.
  std::vector<std::string> Shown() const { return Boxes(first); }
  size_t first = 0;
  // The values of field Name as a newly opened engine reads them from the files, once the window
  // closed.
  std::vector<std::string> Reopened(TMDIChild* Child, const char* Name) {
    if (Child && MainZarnForm->FindOpenDatabase(base + ".zov")) {
      Child->Close();
      ProcessEvents();
    }
    EXPECT_EQ(MainZarnForm->FindOpenDatabase(base + ".zov"), nullptr);
    std::unique_ptr<TDBManager> db;
    // An open that first builds the address cache asks to be repeated, as the main window does.
    for (int attempt = 0; attempt < 2 && !db; ++attempt) try {
        db = OpenFixtureDatabase(base);
      } catch (const EInOutError&) {
      }
    EXPECT_NE(db, nullptr);
    return db ? StoredValues(*db, Name) : std::vector<std::string>{};
  }
};

TEST_F(ReplaceCommandTest, RefusesIdenticalQueriesAndListTextsTheListLacks) {
  TMDIChild* child = Open({"CO", "CCO", "CCN"}, true);
  ASSERT_NE(child, nullptr);
  bool shown = false;
  // "012" and "12" are one number.
  AnswerQuery("Index", "012", "12", false, "replace_1_query_dialog.png", &shown);
  PickMenuItem(Item(child->Edit1, "Replace1"));
  EXPECT_TRUE(shown);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Search and replace queries are identical"}));

  AnswerQuery("Colour", "Green", "Purple", true);
  PickMenuItem(Item(child->Edit1, "Replace1"));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Search and replace queries are identical",
                                               "The specified ANSIString is absent in the list"}));
  EXPECT_TRUE(MainZarnForm->Enabled());
  EXPECT_EQ(Reopened(child, "Index"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(ReplaceCommandTest, AllFromTheDialogChangesEveryRecordWithoutVisitingThem) {
  TMDIChild* child = Open({"CCO", "CCN", "CO", "OCC"});
  ASSERT_NE(child, nullptr);
  AnswerQuery("SMILES", "CC", "X", true);
  PickMenuItem(Item(child->Edit1, "Replace1"));
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_EQ(child->DBNavigator()->CurrentRecord(), 1);
  // The shown record is read again.
  EXPECT_EQ(FormElement(*child, 4)->MainControl()->Text(), "XO");
  EXPECT_TRUE(MainZarnForm->Enabled());
  EXPECT_EQ(Reopened(child, "SMILES"), (std::vector<std::string>{"XO", "XN", "CO", "OX"}));
}

TEST_F(ReplaceCommandTest, OkShowsEveryRecordAndAsksOnlyWhereTheValueIsFound) {
  TMDIChild* child = Open({"CO", "CCN", "O"});
  ASSERT_NE(child, nullptr);
  std::vector<int32_t> askedOn;
  const auto answers = std::make_shared<TAnswering>([&](const TMessageBoxRequest& Request) {
    if (Request.Text != StrReplaceOccurence) return DefaultButtonOf(Request.Buttons) == mbOK ? mrOk : mrYes;
    askedOn.push_back(child->DBNavigator()->CurrentRecord());
    // The occurrence is selected in the element, which the main window lets the user reach.
    TControl* shown = FormElement(*child, 4)->MainControl();
    if (auto* memo = dynamic_cast<TNMemo*>(shown))
      EXPECT_EQ(memo->SelText(), "CC");
    else if (auto* line = dynamic_cast<TNEdit*>(shown))
      EXPECT_EQ(line->SelText(), "CC");
    else
      ADD_FAILURE() << "the SMILES element shows no text";
    EXPECT_TRUE(MainZarnForm->Enabled());
    Shot("replace_2_question.png");
    return mrYes;
  });
  const TScopedMessageBoxPresenter scope(answers);
  AnswerQuery("SMILES", "CC", "X", false);
  PickMenuItem(Item(child->Edit1, "Replace1"));
  EXPECT_EQ(answers->texts, (std::vector<std::string>{StrReplaceOccurence}));
  EXPECT_EQ(askedOn, (std::vector<int32_t>{2}));
  EXPECT_EQ(child->DBNavigator()->CurrentRecord(), 3);
  EXPECT_TRUE(MainZarnForm->Enabled());
  // Moving on from record 2 saved it.
  EXPECT_EQ(Reopened(child, "SMILES"), (std::vector<std::string>{"CO", "XN", "O"}));
}

TEST_F(ReplaceCommandTest, AllAnsweredOnRecordTwoOfTenSavesItAndTheEngineChangesTheRest) {
  std::vector<AnsiString> smiles{"O"};
  for (int32_t k = 2; k <= 10; ++k) smiles.push_back("CC" + IntToStr(k));
  TMDIChild* child = Open(smiles);
  ASSERT_NE(child, nullptr);
  std::vector<int32_t> askedOn;
  const auto answers = std::make_shared<TAnswering>([&](const TMessageBoxRequest&) {
    askedOn.push_back(child->DBNavigator()->CurrentRecord());
    return mrAll;
  });
  const TScopedMessageBoxPresenter scope(answers);
  AnswerQuery("SMILES", "CC", "N", false);
  PickMenuItem(Item(child->Edit1, "Replace1"));
  EXPECT_EQ(askedOn, (std::vector<int32_t>{2}));
  EXPECT_EQ(answers->texts, (std::vector<std::string>{StrReplaceOccurence}));
  EXPECT_EQ(child->DBNavigator()->CurrentRecord(), 2);
  EXPECT_FALSE(child->Modified());
  std::vector<std::string> wanted{"O"};
  for (int32_t k = 2; k <= 10; ++k) wanted.push_back("N" + std::to_string(k));
  EXPECT_EQ(Reopened(child, "SMILES"), wanted);
}

TEST_F(ReplaceCommandTest, AShownRecordThatCannotBeSavedStopsTheCommand) {
  TMDIChild* child = Open({"CCO", "CCN"});
  ASSERT_NE(child, nullptr);
  // The user typed a number that does not read into the Index element.
  auto* edit = dynamic_cast<TNEdit*>(FormElement(*child, 5)->MainControl());
  ASSERT_NE(edit, nullptr);
  edit->SetText("twelve");
  edit->SetModified(true);
  bool shown = false;
  OnNextModal([&shown](TForm* Form) {
    shown = true;
    Form->SetModalResult(mrCancel);
  });
  PickMenuItem(Item(child->Edit1, "Replace1"));
  EXPECT_FALSE(shown) << "no query after the failed save";
  ClearModalHooks();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Bad value(s) in data control: Index."}));
  EXPECT_TRUE(MainZarnForm->Enabled());
  // The edit stays shown, unsaved; the files hold the records as they were.
  EXPECT_EQ(edit->Text(), "twelve");
  EXPECT_EQ(StoredValues(*child, "SMILES"), (std::vector<std::string>{"CCO", "CCN"}));
  EXPECT_EQ(StoredValues(*child, "Index"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(ReplaceCommandTest, ARewriteThatFailsIsReportedAndEveryRecordReadsBackWhole) {
  TMDIChild* child = Open({"CCO", "CCN", "CO"});
  ASSERT_NE(child, nullptr);
  const AnsiString dataFile = ExtractFileName(child->Manager()->DataFileName(0, 0));
  AnswerQuery("SMILES", "CC", "X", true);
  {
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Write, dataFile, EIO, 0, kFailAlways});
    PickMenuItem(Item(child->Edit1, "Replace1"));
    EXPECT_GT(FileFaultsFired(), 0) << dataFile;
  }
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Substitution terminated - cannot edit files on disk"}));
  EXPECT_TRUE(MainZarnForm->Enabled());
  const AnsiString shown = FormElement(*child, 4)->MainControl()->Text();
  const std::vector<std::string> before{"CCO", "CCN", "CO"}, after{"XO", "XN", "CO"};
  const std::vector<std::string> stored = Reopened(child, "SMILES");
  ASSERT_EQ(stored.size(), 3u);
  for (size_t k = 0; k < 3; ++k) EXPECT_TRUE(stored[k] == before[k] || stored[k] == after[k]) << stored[k];
  EXPECT_EQ(shown, stored[0]) << "the shown record is read again";
}

}  // namespace
