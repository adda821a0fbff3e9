// The print forms of a database as the engine's print-form store: registered by printing, edited
// through the engine's interface, and read and written with the database's definition file.
#include "printing/dbprintforms.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/tests/scratchfolder.h"
#include "engine/dbmanager.h"
#include "engine/formeditors.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"

namespace {

TPrintFormDescription& FormAt(TPrintFormStore& store, int32_t index) {
  return *dynamic_cast<TDBPrintForms&>(store).Forms.GetItem(index);
}

// The stored bytes of every form.
std::string Stored(const TPrintFormStore& store) {
  TStringStream s;
  EXPECT_GT(store.SaveToStream(s, 11), 0);
  return s.DataString();
}

class DBPrintForms : public testing::Test {
 protected:
  void SetUp() override { RegisterPrintForms(); }
  void TearDown() override { RegisterPrintFormStore(nullptr); }
};

TEST_F(DBPrintForms, TheRegisteredStoreKeepsTheDatabasesForms) {
  const auto store = CreatePrintFormStore();
  ASSERT_NE(dynamic_cast<TDBPrintForms*>(store.get()), nullptr);
  store->AddDefaultForm("Label");
  store->AddDefaultTable("Sheet");
  ASSERT_EQ(store->Count(), 2);
  EXPECT_EQ(store->FormName(0), "Label");
  EXPECT_FALSE(store->IsTable(0));
  EXPECT_TRUE(store->IsTable(1));
  EXPECT_EQ(FormAt(*store, 0).DataCount(), 3u);  // the default form's boxes
  EXPECT_EQ(store->FindForm(" sheet "), 1);
  EXPECT_EQ(store->FindForm("Labels"), -1);

  const auto copy = CreatePrintFormStore();
  copy->AddCopy(*store, 1);
  ASSERT_EQ(copy->Count(), 1);
  EXPECT_TRUE(copy->IsTable(0));
  EXPECT_EQ(Stored(*copy).substr(2),
            Stored(*store).substr(Stored(*store).size() - (Stored(*copy).size() - 2)));

  TSinglePrintForm gone;
  gone.FFieldID = 9999;  // no such field
  FormAt(*store, 0).SetData(99, gone);
  TFullDBContent fields;
  store->RemoveUndefined(fields);
  EXPECT_EQ(FormAt(*store, 0).DataCount(), 3u);

  store->Delete(0);
  EXPECT_EQ(store->Count(), 1);
  EXPECT_EQ(store->FindForm("Sheet"), 0);
}

// An engine over the definition file of "<folder>/chem.zov" with the registered print forms.
void Prepare(TDBManager& db, const ScratchFolder& folder) {
  db.FDir = folder.Name("");
  db.FName = "chem";
  db.FCreateDate = 46000.5;
  db.FDBContent = std::make_unique<TFullDBContent>();
  db.FDBFormContent = std::make_unique<TFullFormContent>();
  db.FDBTableContent = std::make_unique<TFullTableContent>();
  db.FDBPrintFormContent = CreatePrintFormStore();
}

TEST_F(DBPrintForms, ADatabaseDefinitionReadsAndWritesItsPrintForms) {
  ScratchFolder folder;
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(boxes);
  TDBManager db;
  Prepare(db, folder);
  db.FDBPrintFormContent->AddDefaultForm("Label");
  db.FDBPrintFormContent->AddDefaultTable("Sheet");
  TSinglePrintForm plugin;
  plugin.FFieldID = 1;
  plugin.W = plugin.H = 80;
  plugin.FPictureStyle = PrintPluginPictureStyle;
  plugin.FPictureID = {0x6F9619FF, 0x8B86, 0xD011, {0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF}};
  plugin.DLLName = "opt.so";
  plugin.BinarySize = 2;
  plugin.BinaryArray[0] = 7;
  FormAt(*db.FDBPrintFormContent, 0).SetData(4, plugin);
  ASSERT_TRUE(db.SaveDBFile("", 11));
  const std::string written = ScratchFolder::Read(folder.Name("chem.zov"));

  TDBManager reader;
  Prepare(reader, folder);
  ASSERT_TRUE(reader.LoadDefinitionFile(folder.Name("chem.zov")));
  ASSERT_EQ(reader.FDBPrintFormContent->Count(), 2);
  EXPECT_TRUE(reader.FDBPrintFormContent->IsTable(1));
  EXPECT_EQ(FormAt(*reader.FDBPrintFormContent, 0).GetData(4), plugin);
  EXPECT_EQ(Stored(*reader.FDBPrintFormContent), Stored(*db.FDBPrintFormContent));

  // Written again, the file differs only in its edit date.
  ASSERT_TRUE(reader.SaveDBFile(folder.Name("again.zov"), 11));
  std::string again = ScratchFolder::Read(folder.Name("again.zov"));
  ASSERT_EQ(again.size(), written.size());
  again.replace(12, 8, written.substr(12, 8));
  EXPECT_EQ(again, written);
  EXPECT_TRUE(boxes->Requests().empty());
}

// New print forms and tables made through the engine: the editor gets a fresh description (a table
// of one column and 30 rows, 0.1 inch apart across, with border and page numbers) and the name test;
// the list takes a copy, a print form with its elements in drawing order.
TEST_F(DBPrintForms, NewEntriesStartFromAFreshDescription) {
  ScratchFolder folder;
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(boxes);
  TDBManager db;
  Prepare(db, folder);
  db.FDBPrintFormContent->AddDefaultForm("Label");
  std::vector<TPrintFormDescription*> seen;
  const auto editor = [&](TObject*, TFullDBContent&, TPrintFormStore& store, int32_t index,
                          const TCheckNameExist& exists) {
    TPrintFormDescription& form = FormAt(store, index);
    seen.push_back(&form);
    EXPECT_TRUE(exists("label"));
    EXPECT_FALSE(exists("Badge"));
    form.FormName = form.IsTable ? "Rows" : "Badge";
    if (!form.IsTable) {
      TSinglePrintForm small, large;
      small.W = small.H = 10;
      large.W = large.H = 50;
      form.SetData(1, small);
      form.SetData(2, large);
    }
    return true;
  };
  FormEditors().EditPrintForm = editor;
  FormEditors().EditPrintTable = editor;
  ASSERT_EQ(db.NewPrintTable(), "Rows");
  ASSERT_EQ(db.NewPrintForm(), "Badge");
  FormEditors() = {};

  const TPrintFormDescription& table = FormAt(*db.FDBPrintFormContent, 1);
  EXPECT_TRUE(table.IsTable);
  EXPECT_EQ(table.NumberColumns, 1);
  EXPECT_EQ(table.NumberRows, 30);
  EXPECT_FLOAT_EQ(table.HDistance, 0.1f);
  EXPECT_EQ(table.VDistance, 0.0f);
  EXPECT_TRUE(table.HasBorder);
  EXPECT_TRUE(table.HasPageNumbers);
  EXPECT_EQ(table.DataCount(), 0u);
  const TPrintFormDescription& form = FormAt(*db.FDBPrintFormContent, 2);
  EXPECT_FALSE(form.IsTable);
  EXPECT_EQ(form.NumberColumns, TPrintFormDescription().NumberColumns);
  ASSERT_EQ(form.DataCount(), 2u);
  EXPECT_EQ(form.GetData(1).W, 50);  // the larger element first
  // The list holds copies, not the descriptions the editors worked on.
  EXPECT_NE(seen[0], &table);
  EXPECT_NE(seen[1], &form);
}

}  // namespace
