// "Search analogs in database" in the started program: the parameter rules of its OK button, the
// data items it offers from the probe SD file and the fields from the database (read through the
// automation objects), and Diversity > "Find similar compounds..." running the analog search with
// the packed parameters, which writes nothing without the export right. With ZARN_SCREENSHOT_DIR
// set, the dialog is saved as a picture.
#include "shell/ui/findsimilar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/tests/documentmenus.h"
#include "docwindow/ui/documentoperations.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/zarndoc.h"
#include "engine/dbmanager.h"
#include "engine/passwords.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/stringlist.h"
#include "shell/ui/mainform.h"
#include "shell/ui/zarnapp.h"
#include "shell/ui/zarndocobject.h"

using namespace gui_test;
namespace fs = std::filesystem;

namespace {

// A document object for a database of Count integer fields named F0, F1, ….
class TCountedDoc : public TZarnDocObject {
 public:
  explicit TCountedDoc(int32_t Count) : FCount(Count) {}
  int32_t Get_DataFieldCount() override { return FCount; }
  AnsiString Get_DataFieldName(int32_t Index) override { return "F" + std::to_string(Index); }
  bool GetFieldInfo(int32_t Index, int32_t& DataType, int32_t& ArraySize, bool& IsAssignedToAtom,
                    bool& IsRange, bool& IsAutoIncrementedField) override {
    DataType = 5;
    ArraySize = 0;
    IsAssignedToAtom = IsRange = IsAutoIncrementedField = false;
    return Index >= 0 && Index < FCount;
  }

 private:
  int32_t FCount;
};

class FindSimilarTest : public DocumentMenusTest {
 protected:
  void TearDown() override {
    RegisterAutomationObjects();
    DocumentOperations().FindAnalogsWithSuppliers = ::FindAnalogsWithSuppliers;
    DocumentMenusTest::TearDown();
  }
  // An SD file of the first Count NCI sample records with the items NAME, CAT_ID and MOL_ID.
  std::string ProbeFile(const char* Name, int32_t Count) {
    std::string text;
    for (int32_t k = 1; k <= Count; ++k)
      text += NCISampleRecord(k).Molfile + "> <NAME>\nprobe " + std::to_string(k) + "\n\n> <CAT_ID>\nC" +
              std::to_string(k) + "\n\n> <MOL_ID>\n" + std::to_string(100 + k) + "\n\n$$$$\n";
    return folder.Write(Name, text);
  }
  static std::vector<std::string> Items(TComboBox& Combo) {
    std::vector<std::string> items;
    for (int32_t i = 0; i < Combo.Items().Count(); ++i) items.push_back(Combo.Items().Strings(i));
    return items;
  }
  // The files of the scratch folder whose names begin with Prefix.
  std::vector<std::string> FilesOf(const std::string& Prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
      if (entry.path().filename().string().rfind(Prefix, 0) == 0) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FindSimilarTest, TheOKButtonFollowsTheParameterRules) {
  TMDIChild* child = OpenThroughFileMenu(MakeFixtureDatabase(folder.Path(), "compounds", 5) + ".zov");
  ASSERT_NE(child, nullptr);
  const std::string probe = ProbeFile("probes.sdf", 2);
  TFormFindSimilar dialog(MainZarnForm);
  // The text and integer fields without arrays or ranges, each with its place in the field list.
  ASSERT_EQ(Items(*dialog.ComboIDBase), (std::vector<std::string>{"SMILES", "Index"}));
  EXPECT_EQ(ObjToInt(dialog.ComboIDBase->Items().Objects(1)), 4);
  EXPECT_EQ(dialog.ComboIDBase->ItemIndex(), 0);
  dialog.ReadProbeItems(probe);
  EXPECT_EQ(Items(*dialog.ComboIDSDF), (std::vector<std::string>{"NAME", "CAT_ID", "MOL_ID"}));
  EXPECT_EQ(dialog.ComboIDSDF->ItemIndex(), 2);
  EXPECT_FALSE(dialog.BitOK->Enabled());

  const auto valid = [&] {
    dialog.EditSDfile->SetText(probe);
    dialog.EditListFile->SetText(folder.Name("analogs"));
    dialog.ComboIDSDF->SetItemIndex(2);
    dialog.ComboIDBase->SetItemIndex(1);
    dialog.Editneighhbours->SetText("5");
    dialog.EditSimilarity->SetText("0.5");
    for (TCheckBox* box : {dialog.CheckSDF, dialog.CheckList, dialog.CheckExcel}) box->SetChecked(true);
    dialog.CheckNonfoundOutput->SetChecked(false);
    dialog.EditWidth->SetText("200");
    dialog.EditHeight->SetText("150");
  };
  struct TRule {
    const char* Name;
    std::function<void()> Change;
    bool Enabled;
  };
  const std::vector<TRule> rules = {
      {"AllGiven", [] {}, true},
      {"NoProbeFile", [&] { dialog.EditSDfile->SetText(""); }, false},
      {"NoResultFiles", [&] { dialog.EditListFile->SetText(""); }, false},
      {"NoProbeIDItem", [&] { dialog.ComboIDSDF->SetItemIndex(-1); }, false},
      {"NoDatabaseIDField", [&] { dialog.ComboIDBase->SetItemIndex(-1); }, false},
      {"TwentyNeighbours", [&] { dialog.Editneighhbours->SetText("20"); }, true},
      {"NoNeighbours", [&] { dialog.Editneighhbours->SetText("0"); }, false},
      {"TwentyOneNeighbours", [&] { dialog.Editneighhbours->SetText("21"); }, false},
      {"NeighboursNoNumber", [&] { dialog.Editneighhbours->SetText("five"); }, false},
      {"Similarity099", [&] { dialog.EditSimilarity->SetText("0.99"); }, true},
      {"SimilarityZero", [&] { dialog.EditSimilarity->SetText("0"); }, false},
      {"SimilarityOne", [&] { dialog.EditSimilarity->SetText("1"); }, false},
      {"OnlyNonFoundOutput",
       [&] {
         for (TCheckBox* box : {dialog.CheckSDF, dialog.CheckList, dialog.CheckExcel}) box->SetChecked(false);
         dialog.CheckNonfoundOutput->SetChecked(true);
       },
       false},
      {"OnlyTheWorkbook",
       [&] {
         dialog.CheckSDF->SetChecked(false);
         dialog.CheckList->SetChecked(false);
       },
       true},
      {"Width100", [&] { dialog.EditWidth->SetText("100"); }, true},
      {"Width1000", [&] { dialog.EditWidth->SetText("1000"); }, true},
      {"Width99", [&] { dialog.EditWidth->SetText("99"); }, false},
      {"Width1001", [&] { dialog.EditWidth->SetText("1001"); }, false},
      {"Height100", [&] { dialog.EditHeight->SetText("100"); }, true},
      {"Height1000", [&] { dialog.EditHeight->SetText("1000"); }, true},
      {"Height99", [&] { dialog.EditHeight->SetText("99"); }, false},
      {"Height1001", [&] { dialog.EditHeight->SetText("1001"); }, false},
  };
  for (const TRule& rule : rules) {
    SCOPED_TRACE(rule.Name);
    valid();
    rule.Change();
    dialog.UpdateOKButton();
    EXPECT_EQ(dialog.BitOK->Enabled(), rule.Enabled);
  }
  // Typing checks the neighbours again at once; a size edit only once it is clicked.
  valid();
  dialog.UpdateOKButton();
  dialog.Editneighhbours->SetText("");
  TypeText(dialog.Editneighhbours, "9");
  EXPECT_TRUE(dialog.BitOK->Enabled());
  dialog.Editneighhbours->SetText("30");
  EXPECT_FALSE(dialog.BitOK->Enabled());
  dialog.Editneighhbours->SetText("7");
  dialog.EditWidth->SetText("50");
  EXPECT_TRUE(dialog.BitOK->Enabled());
  Click(dialog.EditWidth);
  EXPECT_FALSE(dialog.BitOK->Enabled());

  // The answers packed as the analog search takes them.
  valid();
  dialog.Editneighhbours->SetText("7");
  dialog.CheckList->SetChecked(false);
  dialog.CheckNonfoundOutput->SetChecked(true);
  AnsiString sdf, list;
  uint32_t indexes = 0;
  int32_t sizes = 0;
  float threshold = -1;
  dialog.EditSimilarity->SetText("0.75");
  dialog.getData(sdf, list, indexes, sizes, threshold);
  EXPECT_EQ(sdf, probe);
  EXPECT_EQ(list, folder.Name("analogs"));
  EXPECT_EQ(indexes, 2u | (4u << 8) | (7u << 16) | ((foSDFile | foWorkbook | foNotFound) << 24));
  EXPECT_EQ(sizes, (150 << 16) | 200);
  EXPECT_FLOAT_EQ(threshold, 0.75f);
  // A threshold that is no number leaves the caller's value.
  dialog.EditSimilarity->SetText("half");
  dialog.getData(sdf, list, indexes, sizes, threshold);
  EXPECT_FLOAT_EQ(threshold, 0.75f);
}

TEST_F(FindSimilarTest, ProbeFilesOfAnyShapeGiveTheirFirstRecordsItems) {
  TStringList items;
  // A single molfile without "$$$$" is read to its end.
  const std::string single = folder.Write("single.mol", NCISampleRecord(3).Molfile + "> <CAS_ID>\n50-00-0\n");
  EXPECT_EQ(ProbeDataItems(single, items, 256), 0);
  EXPECT_EQ(items.Text(), "CAS_ID\r\n");
  // Only the first record counts; Windows line ends are the same.
  const std::string two = folder.Write("two.sdf", "x\r\n> <A>\r\n1\r\n$$$$\r\n> <ID>\r\n2\r\n$$$$\r\n");
  EXPECT_EQ(ProbeDataItems(two, items, 256), -1);
  EXPECT_EQ(items.Text(), "A\r\n");
  // Cut inside an item's header: the name runs to the end of the line.
  std::string text = NCISampleRecord(1).Molfile + "> <MOL_ID>\n17\n\n> <SUPP";
  EXPECT_EQ(ProbeDataItems(folder.Write("cut.sdf", text), items, 256), 0);
  EXPECT_EQ(items.Text(), "MOL_ID\r\nSUPP\r\n");
  // Binary bytes, zero bytes and a line of four megabytes.
  std::mt19937 random(175);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  noise += "\n> <" + std::string(4 << 20, 'Q') + ">\n> <ID\0X>\n";
  ProbeDataItems(folder.Write("noise.sdf", noise), items, 256);
  for (int32_t i = 0; i < items.Count(); ++i) EXPECT_LE(items.Strings(i).size(), 4096u);
  // Only as many items as a byte can name; the last ID among them is chosen.
  std::string many;
  for (int32_t i = 0; i < 300; ++i)
    many += "> <ITEM" + std::to_string(i) + (i == 200 || i == 280 ? "_ID" : "") + ">\n\n";
  EXPECT_EQ(ProbeDataItems(folder.Write("many.sdf", many), items, 256), 200);
  EXPECT_EQ(items.Count(), 256);
  EXPECT_EQ(ProbeDataItems(folder.Name("missing.sdf"), items, 256), -1);
  EXPECT_EQ(items.Count(), 0);
}

TEST_F(FindSimilarTest, TheDatabaseFieldsComeThroughTheAutomationObjects) {
  // Without a database the dialog says so and closes itself.
  {
    TFormFindSimilar dialog(MainZarnForm);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "No database to search opened");
    bool closed = false;
    OnNextModal([&](TForm* Form) {
      // The dialog has closed itself once its posted close arrives.
      ProcessEvents();
      closed = Form->ModalResult() != mrNone;
      if (!closed) Form->SetModalResult(mrCancel);
    });
    EXPECT_NE(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(closed);
  }
  // Fewer than three fields offer none; a field whose place does not fit a byte is not offered.
  for (const int32_t count : {2, 300}) {
    SCOPED_TRACE(count);
    RegisterZarnDocFactory([count] { return std::make_shared<TCountedDoc>(count); });
    const AnsiString name = "fields" + std::to_string(count);
    TMDIChild* child = OpenThroughFileMenu(MakeFixtureDatabase(folder.Path(), name, 2) + ".zov");
    ASSERT_NE(child, nullptr);
    TFormFindSimilar dialog(MainZarnForm);
    const int32_t offered = dialog.ComboIDBase->Items().Count();
    EXPECT_EQ(offered, count == 2 ? 0 : 256);
    if (offered > 0) {
      EXPECT_EQ(ObjToInt(dialog.ComboIDBase->Items().Objects(offered - 1)), 255);
    }
    child->Close();
    ProcessEvents();
  }
}

TEST_F(FindSimilarTest, TheMenuCommandRunsTheAnalogSearchFromTheFirstRecord) {
  TMDIChild* child = OpenThroughFileMenu(MakeFixtureDatabase(folder.Path(), "library", 40) + ".zov");
  ASSERT_NE(child, nullptr);
  child->Navigator->Clickulator(12);
  ProcessEvents();
  ASSERT_EQ(child->Navigator->CurrentRecord(), 12);
  const std::string probe = ProbeFile("probes.sdf", 3);
  std::optional<TAnalogOperation> seen;
  int32_t startedAt = 0;
  DocumentOperations().FindAnalogsWithSuppliers =
      [&](const TAnalogOperation& Op, TDBManager& Database, const TEnumerator& List, int32_t Current,
          const TDisplayRecCancelEvent& Progress, const TSetRecordBookmark& Mark) {
        seen = Op;
        startedAt = Current;
        return ::FindAnalogsWithSuppliers(Op, Database, List, Current, Progress, Mark);
      };
  // The dialog as the user fills it: the probe file, the results' name, the key field "Index".
  const auto answer = [&](const std::string& Results, const std::string& ShotName) {
    TCommonDialog::SetExecuteHook([probe, Results](TCommonDialog* Dialog) {
      if (auto* save = dynamic_cast<TSaveDialog*>(Dialog))
        save->SetFileName(Results);
      else
        static_cast<TOpenDialog*>(Dialog)->SetFileName(probe);
      return true;
    });
    OnNextModal([ShotName](TForm* Form) {
      auto* dialog = dynamic_cast<TFormFindSimilar*>(Form);
      ASSERT_NE(dialog, nullptr);
      Click(dialog->SpeedBrowseSD);
      Click(dialog->SpeedSaveFile);
      dialog->ComboIDBase->SetItemIndex(1);
      dialog->EditSimilarity->SetText("");
      TypeText(dialog->EditSimilarity, "0.3");
      ASSERT_TRUE(dialog->BitOK->Enabled());
      if (!ShotName.empty()) Shot(ShotName);
      Click(dialog->BitOK);
    });
  };
  answer(folder.Name("analogs"), "find_similar_dialog.png");
  PickMenuItem(MainZarnForm->Findsimilarcompounds1);
  TCommonDialog::SetExecuteHook(nullptr);
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->Operation, 4);
  EXPECT_EQ(seen->StringData1, probe);
  EXPECT_EQ(seen->StringData2, folder.Name("analogs"));
  EXPECT_EQ(static_cast<uint32_t>(seen->IntData1), 2u | (4u << 8) | (5u << 16) | (7u << 24));
  EXPECT_EQ(seen->intData2, (150 << 16) | 200);
  EXPECT_EQ(seen->intData3, std::bit_cast<int32_t>(0.3f));
  EXPECT_EQ(startedAt, 1);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 1);
  const std::vector<std::string> written = FilesOf("analogs");
  EXPECT_GE(written.size(), 3u) << testing::PrintToString(written);

  // With the export password not given nothing is searched or written.
  child->Manager()->SetPassword(TPasswordKind::Export, "secret");
  child->Manager()->FExportAccess = false;
  seen.reset();
  answer(folder.Name("guarded"), "");
  OnNextModal([](TForm* Prompt) { ClickModalButton(Prompt, mrCancel); });
  PickMenuItem(MainZarnForm->Findsimilarcompounds1);
  TCommonDialog::SetExecuteHook(nullptr);
  EXPECT_FALSE(seen.has_value());
  EXPECT_TRUE(FilesOf("guarded").empty());
}

}  // namespace
