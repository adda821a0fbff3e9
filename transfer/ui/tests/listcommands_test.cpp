// The document window's list save over a fixture database: the progress window it opens, the
// delimiter of a comma-delimited text, the set-file form, the decimals taken from the shown table,
// and the record list file of "&Binary save".

#include "transfer/ui/listcommands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "platform/gui/application.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/modal.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/threads.h"
#include "recordsets/binlist.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmaintain.h"
#include "schema/tableview.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/formselectfield.h"
#include "transfer/ui/transfercodes.h"

namespace {

constexpr int32_t kSMILES = 3, kIndex = 4, kColour = 5;

// A document window over a fixture database of five records with the list field "Colour".
class ListCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = CreateForm<TForm>(Application);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 1000, 760);
    frame->Show();
    RegisterMainWindowServices(&main);
    StoryInitialize(folder.Name("story.txt"));
    child = new TMDIChild(
        OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "work", 5, lists.get()), lists.get()), 700,
        500, false);
    gui_test::ProcessEvents();
  }
  void TearDown() override {
    ClearModalHooks();
    StoryFinalize();
    RegisterMainWindowServices(nullptr);
    delete frame;
    gui_test::ProcessEvents();
  }
  // "Fields selection" gets Fields (field indexes, or sfRecordNumbersItem offered by Shift+Ctrl and
  // the right button) in order, then Prepare, then OK.
  void AnswerFields(std::vector<int32_t> Fields, std::function<void(TFormSelectField&)> Prepare = nullptr) {
    gui_test::OnNextModal([this, Fields, Prepare](TForm* form) {
      auto* dialog = dynamic_cast<TFormSelectField*>(form);
      ASSERT_NE(dialog, nullptr);
      ++dialogs;
      gui_test::Click(dialog, 300, 290, mbRight, {ssShift, ssCtrl});
      for (int32_t field : Fields) {
        TListItems& items = dialog->ListFields->Items();
        for (int32_t i = 0; i < items.Count(); ++i)
          if (ObjToInt(items.Objects(i)) == field) dialog->ListFields->SetItemIndex(i);
        gui_test::Click(dialog->SpeedMoveRight);
      }
      if (Prepare) Prepare(*dialog);
      gui_test::ClickModalButton(form, mrOk);
    });
  }
  TFormDataMove* Progress() const {
    for (int32_t i = 0; i < child->ComponentCount(); ++i)
      if (auto* window = dynamic_cast<TFormDataMove*>(child->Components(i))) return window;
    return nullptr;
  }
  void WaitForTheEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (child->FThreadList != nullptr || Progress() != nullptr) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      CheckSynchronize(10);
      gui_test::ProcessEvents();
    }
  }
  std::string Save(const char* Name, int32_t Code) {
    SaveList(*child, folder.Name(Name), Code);
    WaitForTheEnd();
    return ScratchFolder::Read(folder.Name(Name));
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : boxes->Requests()) texts.push_back(request.Text);
    return texts;
  }

  ScratchFolder folder;
  std::unique_ptr<TListMaintain> lists = MakeFixtureLists(folder.Path());
  TMainWindowDouble main;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TForm* frame = nullptr;
  TMDIChild* child = nullptr;
  int32_t dialogs = 0;
};

// The shown set in the background, with the "Data copy" window naming the database and the file.
TEST_F(ListCommandsTest, ATabDelimitedTextOfTheShownSet) {
  TInt32List shown;
  for (int32_t r : {4, 2}) shown.Add(r);
  child->ENumerator()->Assign(shown);
  child->ReReadSet();
  AnswerFields({kIndex, kSMILES});
  SaveList(*child, folder.Name("out.txt"), tcTabText);
  ASSERT_NE(child->FThreadList, nullptr);
  TFormDataMove* progress = Progress();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->Caption(), "extraction file for database fields");
  EXPECT_EQ(progress->LabelSource->Caption(), "work");
  EXPECT_EQ(progress->LabelDestination->Caption(), "out.txt");
  EXPECT_TRUE(progress->ConfirmCancel());
  WaitForTheEnd();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ScratchFolder::Read(folder.Name("out.txt")), "Index\tSMILES\r\n4\t" +
                                                             NCISampleRecord(4).Item("SMILES") + "\r\n2\t" +
                                                             NCISampleRecord(2).Item("SMILES") + "\r\n");
}

// A comma-delimited text takes "," for a decimal point and ";" for a decimal comma, without
// offering a delimiter; there is no system list separator.
TEST_F(ListCommandsTest, ACommaDelimitedTextFollowsTheDecimalSeparator) {
  EXPECT_EQ(ReadListSeparator(), "");
  EXPECT_EQ(CommaListDelimiter('.'), ",");
  EXPECT_EQ(CommaListDelimiter(','), ";");
  // The weight is shown with 2 decimals in the window's table.
  AnswerFields({kIndex, 2}, [](TFormSelectField& d) { EXPECT_FALSE(d.ComboDelimiter->Visible()); });
  const std::string point = Save("point.csv", tcCommaText);
  EXPECT_TRUE(point.starts_with("Index,Molecular weight\r\n1,")) << point;
  EXPECT_EQ(point.find(';'), std::string::npos);
  AnswerFields({kIndex, 2}, [](TFormSelectField& d) { d.ComboDecimalSeparator->SetItemIndex(1); });
  const std::string comma = Save("comma.csv", tcCommaText);
  ASSERT_TRUE(comma.starts_with("Index;Molecular weight\r\n1;")) << comma;
  const std::string first = comma.substr(comma.find("\r\n") + 2,
                                         comma.find("\r\n", comma.find("\r\n") + 2) - comma.find("\r\n") - 2);
  EXPECT_EQ(first.find('.'), std::string::npos) << first;
  EXPECT_EQ(first.size() - first.find(',') - 1, 2u) << first;  // two decimals
  EXPECT_EQ(dialogs, 2);
}

// The decimals of a real column are the largest style of the shown table's columns for its field;
// other fields and fields the table does not show get -1.
TEST_F(ListCommandsTest, RealStylesComeFromTheShownTable) {
  TTableDescription* table = child->ViewTable();
  ASSERT_NE(table, nullptr);
  const TFullDBContent* content = child->Manager()->FDBContent.get();
  TSingleTable weight;
  weight.FieldID = content->GetItem(2)->ThisID;
  weight.RealStyle = 1;
  table->SetData(table->DataCount() + 1, weight);
  weight.RealStyle = 4;
  table->SetData(table->DataCount() + 1, weight);
  TInt32List fields, styles;
  for (int32_t f : {2, kIndex, sfRecordNumbersItem}) fields.Add(f);
  ListRealStyles(*child, fields, styles);
  ASSERT_EQ(styles.Count(), 3);
  EXPECT_EQ(styles.AsLongint(0), 4);
  EXPECT_EQ(styles.AsLongint(1), -1);
  EXPECT_EQ(styles.AsLongint(2), -1);
}

// The set file has its header and the column names though the switch is off; no extension is
// added.
TEST_F(ListCommandsTest, ASetFileWritesItsHeader) {
  AnswerFields({kIndex}, [](TFormSelectField& d) {
    EXPECT_FALSE(d.ComboDelimiter->Visible());
    EXPECT_FALSE(d.CheckSaveFieldNames->Visible());
  });
  const std::string set = Save("out", tcSetFile);
  EXPECT_TRUE(set.starts_with("*E*        5          ")) << set;
  EXPECT_NE(set.find("  work 5\r\nIndex\r\n1\r\n2\r\n"), std::string::npos) << set;
}

// "&Binary save" with the record numbers and the list field: the record list file with the
// colours of the shown set, after the description was typed; a cancelled description writes
// nothing; a file that cannot be written is reported.
TEST_F(ListCommandsTest, TheBinarySaveWritesTheRecordListFile) {
  TInt32List shown;
  for (int32_t r : {5, 1, 3}) shown.Add(r);
  child->ENumerator()->Assign(shown);
  child->ReReadSet();
  const auto describe = [](const AnsiString& Text) {
    gui_test::OnNextModal([Text](TForm* box) {
      EXPECT_EQ(box->Caption(), "Text description");
      TEdit* edit = InputQueryEdit(box);
      ASSERT_NE(edit, nullptr);
      if (Text.empty()) {
        gui_test::ClickModalButton(box, mrCancel);
        return;
      }
      edit->SetText(Text);
      gui_test::ClickModalButton(box, mrOk);
    });
  };
  AnswerFields({sfRecordNumbersItem, kColour}, [&](TFormSelectField& d) {
    ASSERT_TRUE(d.CheckBinary->Visible());
    d.CheckBinary->SetChecked(true);
    describe("");
  });
  SaveList(*child, folder.Name("out.txt"), tcTabText);
  EXPECT_EQ(child->FThreadList, nullptr);
  EXPECT_FALSE(FileExists(folder.Name("out.bls")));
  EXPECT_FALSE(FileExists(folder.Name("out.txt")));

  AnswerFields({sfRecordNumbersItem, kColour}, [&](TFormSelectField& d) {
    d.CheckBinary->SetChecked(true);
    describe("three");
  });
  SaveList(*child, folder.Name("out.txt"), tcTabText);
  const std::string golden = std::string("\x04WORK\x05three", 11) + std::string("\x03\0\0\0", 4) +
                             std::string("\x05\0\0\0\x01\0\0\0\x03\0\0\0", 12) +
                             std::string(
                                 "\x06"
                                 "Colour",
                                 7) +
                             std::string("\x03\0\0\0\x02\0\0\0\x01\0\0\0\x03\0\0\0", 16);
  EXPECT_EQ(ScratchFolder::Read(folder.Name("out.bls")), golden);
  AnsiString database, description, classField;
  TInt32List records, classes;
  ASSERT_TRUE(ReadBinListFile(folder.Name("out.bls"), database, description, classField, records, &classes));
  EXPECT_EQ(description, "three");
  EXPECT_EQ(classField, "Colour");
  EXPECT_EQ(records.Count(), 3);
  EXPECT_FALSE(FileExists(folder.Name("out.txt")));

  // The record numbers alone: no list values.
  AnswerFields({sfRecordNumbersItem}, [&](TFormSelectField& d) {
    d.CheckBinary->SetChecked(true);
    describe("plain");
  });
  SaveList(*child, folder.Name("plain.txt"), tcTabText);
  EXPECT_EQ(ScratchFolder::Read(folder.Name("plain.bls")),
            std::string("\x04WORK\x05plain\x03\0\0\0\x05\0\0\0\x01\0\0\0\x03\0\0\0", 27));

  EXPECT_TRUE(Boxes().empty());
  AnswerFields({sfRecordNumbersItem}, [&](TFormSelectField& d) {
    d.CheckBinary->SetChecked(true);
    describe("lost");
  });
  SaveList(*child, folder.Name("missing/out.txt"), tcTabText);
  EXPECT_EQ(Boxes(),
            std::vector<std::string>{"Can not create file: " + folder.Name("missing/out.bls") + "."});
}

}  // namespace
