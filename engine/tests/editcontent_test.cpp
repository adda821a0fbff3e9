// The field-definition dialog on an open database (a double of the dialog that changes the list
// and calls the engine's rewrite as the real one does): a cancel touches no file, a confirmed
// change rewrites the records with the new definition and leaves no stale file, and a definition
// that cannot be written keeps the old field list when the user cancels the retry.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "core/undef.h"
#include "engine/datafiles.h"
#include "engine/engineservices.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/msgbox.h"
#include "schema/dbreference.h"
#include "schema/fielddef.h"

namespace {

constexpr int32_t kRecordsPerFile = 3;

class EditContentTest : public testing::Test {
 protected:
  void SetUp() override {
    UseNamedForms(d.db);
    d.db.FCreateDate = 46000.5;
    d.db.FDBContent->GetItem(kCountField)->TypeFlag |= tfIndex;
    TTableDescription view;
    view.SetTableName("Grid");
    for (int32_t id : {5001, 5003}) {
      TSingleTable column;
      column.FieldID = id;
      view.SetData(view.DataCount() + 1, column);
    }
    d.db.FDBTableContent->Add(&view);
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    StoryInitialize(logFolder.Name("PSTORY.TXT"));
    // The dialog double: Change edits a copy of the list; a confirmed dialog hands the copy to the
    // engine's rewrite and then takes it, without its empty slots, as the real dialog does.
    RegisterContentDialogServices({[this](TFullDBContent& content, TObject*, TListMaintain*,
                                          const TEditAction& action, int32_t records) {
                                     ++shown;
                                     seenName = EditedDatabaseFileName;
                                     seenRecords = records;
                                     if (!confirm) return false;
                                     TFullDBContent edited;
                                     edited.Assign(content);
                                     change(edited);
                                     if (!action(&content, &edited, true, true, true)) return false;
                                     content.Clear();
                                     for (int32_t i = 0; i < edited.Count(); ++i)
                                       if (const TSingleBase* f = edited.GetItem(i)) content.Add(f);
                                     return true;
                                   },
                                   {}});
  }
  void TearDown() override {
    StoryFinalize();
    RegisterContentDialogServices({});
    RegisterPrintFormStore(nullptr);
  }

  std::unique_ptr<TDBManager> Open(int32_t Files) { return d.WriteAndOpen(Files, kRecordsPerFile); }
  std::map<std::string, std::string> Files() const { return d.Files(); }
  // The Note field (sub-table 1) goes, an integer "Batch" comes at the end.
  static void DropNoteAddBatch(TFullDBContent& fields) {
    fields.ClearItem(kNoteField);
    TSingleBase batch;
    batch.FieldName = "Batch";
    batch.FieldType = ftv::Integer;
    batch.ThisID = 5004;
    fields.Add(&batch);
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TTestDatabase d;
  ScratchFolder logFolder;
  bool confirm = true;
  std::function<void(TFullDBContent&)> change = DropNoteAddBatch;
  int shown = 0;
  AnsiString seenName;
  int32_t seenRecords = -1;
};

TEST_F(EditContentTest, ACancelledDialogTouchesNoFile) {
  auto db = Open(2);
  const auto before = Files();
  confirm = false;
  EXPECT_FALSE(db->EditContent());
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(seenName, d.db.BaseName() + ".zov");
  EXPECT_EQ(seenRecords, 2 * kRecordsPerFile);
  EXPECT_EQ(EditedDatabaseFileName, "");
  EXPECT_EQ(Files(), before);
  EXPECT_NE(db->FDBContent->SBFromName("Note"), nullptr);
  // A read-only database opens no dialog.
  db->FIsReadOnly = true;
  EXPECT_FALSE(db->EditContent());
  EXPECT_EQ(shown, 1);
}

// The records take the new layout with the definition; the table view loses the column of the field
// that went, the sub-table that lost its field loses its files, and no cache, index or backup of the
// old layout stays. Reads and edits in the same session and after a reopen find the right records.
TEST_F(EditContentTest, AConfirmedChangeRewritesTheRecordsWithTheDefinition) {
  auto db = Open(2);
  for (const std::string stale : {"chem.adb", "chem.idx", "chem_1.adb", "chem_1.idx"})
    std::ofstream(d.Folder() + "/" + stale) << "stale";
  std::ofstream(BackupFileName(d.Path(0, 1))) << "stale";
  ASSERT_TRUE(db->EditContent());
  EXPECT_EQ(EditedDatabaseFileName, "");
  EXPECT_EQ(db->FDBContent->SBFromName("Note"), nullptr);
  ASSERT_NE(db->FDBContent->SBFromName("Batch"), nullptr);
  EXPECT_EQ(db->FFileList[1], nullptr);
  const TTableDescription* view = db->FDBTableContent->GetItem(0);
  ASSERT_EQ(view->DataCount(), 1u);
  EXPECT_EQ(view->GetData(1).FieldID, 5001);
  for (const auto& [name, bytes] : Files()) {
    EXPECT_FALSE(name.ends_with(".adb") || name.ends_with(".idx") || name.find(".~") != std::string::npos)
        << name;
    EXPECT_FALSE(name.starts_with("chem_1.")) << name;
    EXPECT_FALSE(name.ends_with(".tmp") || (name.ends_with(".intent") && !bytes.empty())) << name;
  }
  StoryClose();
  EXPECT_NE(
      ScratchFolder::Read(logFolder.Name("PSTORY.TXT")).find("database fields were changed successfully"),
      std::string::npos);
  StoryOpen();

  ASSERT_TRUE(db->ReadEntry(5));
  db->FOneEntry->ContentFromName("Batch")->FL[0] = 55;
  db->FOneEntry->ContentFromName("Name")->FS[0] = "a name much longer than any before";
  ASSERT_TRUE(db->EditEntry(5));
  for (int32_t k = 1; k <= 2 * kRecordsPerFile; ++k) {
    ASSERT_TRUE(db->ReadEntry(k)) << k;
    EXPECT_EQ(db->FOneEntry->ContentFromName("Count")->FL[0], k) << k;
    EXPECT_EQ(db->FOneEntry->ContentFromName("Batch")->FL[0], k == 5 ? 55 : UndefInteger) << k;
  }
  db.reset();
  TDBManager reopened(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  EXPECT_EQ(reopened.FDBContent->SBFromName("Note"), nullptr);
  ASSERT_TRUE(reopened.ReadEntry(5));
  EXPECT_EQ(reopened.FOneEntry->ContentFromName("Batch")->FL[0], 55);
  EXPECT_EQ(reopened.FOneEntry->ContentFromName("Name")->FS[0], "a name much longer than any before");
  ASSERT_TRUE(reopened.ReadEntry(6));
  EXPECT_EQ(reopened.FOneEntry->ContentFromName("Count")->FL[0], 6);
}

// Without records nothing is rewritten and the definition is written alone: when that fails the user
// is asked for disk space, and Cancel keeps the old fields and the old definition file.
TEST_F(EditContentTest, ACancelledRetryKeepsTheOldFields) {
  auto db = Open(0);
  const std::string before = ReadBytes(d.db.BaseName() + ".zov");
  const int32_t count = db->FDBContent->Count();
  auto faults = std::make_unique<TScopedFileFaults>();
  AddFileFault({TFileOperation::Write, "*.zov", ENOSPC, 0, kFailAlways});
  boxes->Answer(mrOk);  // the save's own error box
  boxes->Answer(mrOk);  // retry
  boxes->Answer(mrOk);
  boxes->Answer(mrCancel);
  EXPECT_FALSE(db->EditContent());
  int asked = 0;
  for (const auto& r : boxes->Requests())
    if (r.Text == "Not enough disk space! Please, give disk space and then press OK button here.") {
      ++asked;
      EXPECT_EQ(r.DlgType, mtError);
    }
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(db->FDBContent->Count(), count);
  EXPECT_NE(db->FDBContent->SBFromName("Note"), nullptr);
  EXPECT_EQ(db->FDBContent->SBFromName("Batch"), nullptr);
  EXPECT_EQ(db->FOneEntry->Count(), count);
  EXPECT_EQ(db->FDBTableContent->GetItem(0)->DataCount(), 2u);
  EXPECT_EQ(ReadBytes(d.db.BaseName() + ".zov"), before);
  // Once the definition can be written the same change goes through.
  faults.reset();
  EXPECT_TRUE(db->EditContent());
  EXPECT_NE(db->FDBContent->SBFromName("Batch"), nullptr);
  EXPECT_NE(ReadBytes(d.db.BaseName() + ".zov"), before);
}

}  // namespace
