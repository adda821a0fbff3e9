// Rewriting the data files in a new field layout and adding fields: supplied values, conversion
// errors, refusals that touch no file, a failed write that keeps every old file, and reads, edits and
// index look-ups in the same session after the rewrite.
#include <gtest/gtest.h>

#include <map>

#include "core/int32list.h"
#include "engine/datafiles.h"
#include "engine/engineservices.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "schema/fielddef.h"

namespace {

// Records 1 to 4 lie in data file 0, 5 to 8 in data file 1 and 9 to 12 in data file 2; the record
// numbers picked in the tests rely on this.
constexpr int32_t kRecordsPerFile = 4;

class RestructureTest : public testing::Test {
 protected:
  void SetUp() override {
    UseNamedForms(d.db);
    d.db.FCreateDate = 46000.5;
    // The index flag is set before the save, so that the saved definition has Count as an indexed
    // field.
    d.db.FDBContent->GetItem(kCountField)->TypeFlag |= tfIndex;
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
  }
  // The store is registered globally and would otherwise still be in place when the next test
  // starts.
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  std::unique_ptr<TDBManager> Open(int32_t Files) { return d.WriteAndOpen(Files, kRecordsPerFile); }
  std::map<std::string, std::string> Files() const { return d.Files(); }
  // Points into the manager's one current entry: ReadEntry must come first, the next ReadEntry
  // replaces what is seen here, and a change reaches the file through EditEntry.
  static TSingleEntry* Value(TDBManager& db, const char* Name) { return db.FOneEntry->ContentFromName(Name); }

  // Members are built in this order and destroyed in reverse, so the scripted presenter is in
  // place for the whole life of d.
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TTestDatabase d;
};

// The supplied values land in physical order; the old values stay; the session reads, edits and
// looks up the rewritten records at their new places.
TEST_F(RestructureTest, AddFieldsWithSuppliedValuesAndUseInTheSameSession) {
  auto db = Open(3);
  ASSERT_EQ(db->NTotalPhysical(), 3 * kRecordsPerFile);
  auto values = std::make_unique<TInt32List>();
  // The value for record k stands at index k - 1, so the twelve records get 1001 to 1012, which
  // cannot be mistaken for their counts 1 to 12.
  for (int32_t k = 1; k <= db->NTotalPhysical(); ++k) values->Add(1000 + k);
  TStringList names;
  // The field type travels as the object attached to the name.
  names.AddObject("Batch", IntToObj(ftv::Integer));
  ASSERT_TRUE(db->AddFields(names, std::move(values)));

  const TSingleBase* batch = db->FDBContent->SBFromName("Batch");
  ASSERT_NE(batch, nullptr);
  EXPECT_GT(batch->ThisID, 5003);
  for (int32_t k = 1; k <= db->NTotalPhysical(); ++k) {
    ASSERT_TRUE(db->ReadEntry(k)) << k;
    EXPECT_EQ(Value(*db, "Batch")->FL[0], 1000 + k) << k;
    EXPECT_EQ(Value(*db, "Count")->FL[0], k) << k;
    EXPECT_EQ(Value(*db, "Note")->FS[0], "note " + std::to_string(k)) << k;
  }
  for (const auto& [name, bytes] : Files()) {
    EXPECT_FALSE(name.ends_with(".adb") || name.ends_with(".idx") || name.find(".~") != std::string::npos)
        << name;
    // An intent file may remain, but it must be empty: bytes in it would be a note of a change
    // still to be finished at the next open.
    EXPECT_FALSE(name.ends_with(".tmp") || (name.ends_with(".intent") && !bytes.empty())) << name;
  }
  // An edit that keeps the size and one that grows the record reach the right records.
  ASSERT_TRUE(db->ReadEntry(6));
  Value(*db, "Batch")->FL[0] = 77;
  ASSERT_TRUE(db->EditEntry(6));
  ASSERT_TRUE(db->ReadEntry(7));
  // Record 7 grows in the middle of data file 1, so record 8 behind it moves. Reading 6 and 8
  // afterwards checks the neighbours on both sides.
  Value(*db, "Name")->FS[0] = "a much longer name than before";
  ASSERT_TRUE(db->EditEntry(7));
  ASSERT_TRUE(db->ReadEntry(6));
  EXPECT_EQ(Value(*db, "Batch")->FL[0], 77);
  EXPECT_EQ(Value(*db, "Count")->FL[0], 6);
  ASSERT_TRUE(db->ReadEntry(8));
  EXPECT_EQ(Value(*db, "Batch")->FL[0], 1008);
  EXPECT_EQ(Value(*db, "Note")->FS[0], "note 8");

  // The reopened database holds the same.
  db.reset();
  TDBManager reopened(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  // The last record of the last file is reached correctly only if the records before it are
  // measured in the new layout.
  ASSERT_TRUE(reopened.ReadEntry(12));
  EXPECT_EQ(Value(reopened, "Batch")->FL[0], 1012);
  ASSERT_TRUE(reopened.ReadEntry(7));
  EXPECT_EQ(Value(reopened, "Name")->FS[0], "a much longer name than before");
}

// Supplied dates and texts reach their values too.
TEST_F(RestructureTest, AddFieldsWithSuppliedDatesAndTexts) {
  auto db = Open(1);
  auto dates = std::make_unique<TInt32List>();
  // These values are exact in single precision, 45001.5 for record 1, so the comparison with a
  // double below needs no tolerance.
  for (int32_t k = 1; k <= kRecordsPerFile; ++k) dates->AddSingle(45000.5f + static_cast<float>(k));
  TStringList dateField;
  dateField.AddObject("Since", IntToObj(ftv::Date));
  ASSERT_TRUE(db->AddFields(dateField, std::move(dates)));
  auto texts = std::make_unique<TStringList>();
  for (int32_t k = 1; k <= kRecordsPerFile; ++k) texts->Add("lot " + std::to_string(k));
  TStringList textField;
  textField.AddObject("Lot", IntToObj(ftv::ANSIString));
  // The second call starts from the layout the first one left, so Since must survive another
  // rewrite.
  ASSERT_TRUE(db->AddFields(textField, std::move(texts)));
  for (int32_t k = 1; k <= kRecordsPerFile; ++k) {
    ASSERT_TRUE(db->ReadEntry(k));
    EXPECT_EQ(Value(*db, "Since")->FD, 45000.5 + k);
    EXPECT_EQ(Value(*db, "Lot")->FS[0], "lot " + std::to_string(k));
    EXPECT_EQ(Value(*db, "Count")->FL[0], k);
  }
}

TEST_F(RestructureTest, AddFieldsRefusesATakenNameOrAnUnknownType) {
  auto db = Open(1);
  const auto before = Files();
  // "NAME" differs from the existing "Name" in case alone and still counts as taken. The types 0
  // and 25 are refused although the name "Fresh" is free.
  for (const auto& [name, type] :
       std::vector<std::pair<const char*, intptr_t>>{{"NAME", ftv::Integer}, {"Fresh", 0}, {"Fresh", 25}}) {
    TStringList names;
    names.AddObject(name, IntToObj(type));
    EXPECT_FALSE(db->AddFields(names, nullptr)) << name << " " << type;
  }
  // The definition in memory must stay unchanged too, not just the files.
  EXPECT_EQ(db->FDBContent->Count(), 6);
  EXPECT_EQ(Files(), before);
}

// A text that is no number is listed with its record and field, and the rewrite completes.
TEST_F(RestructureTest, ConversionErrorsAreListedAndTheRewriteCompletes) {
  auto db = Open(1);
  for (int32_t k = 1; k <= kRecordsPerFile; ++k) {
    ASSERT_TRUE(db->ReadEntry(k));
    // The names become "10", "twelve", "30" and "40", so record 2 is the one that cannot become an
    // integer.
    Value(*db, "Name")->FS[0] = k == 2 ? "twelve" : std::to_string(10 * k);
    ASSERT_TRUE(db->EditEntry(k));
  }
  TFullDBContent retyped;
  // The new layout is a copy, because the manager's own definition is passed beside it as the old
  // layout and must still describe the stored records.
  retyped.Assign(*db->FDBContent);
  retyped.GetItem(kNameField)->FieldType = ftv::Integer;
  retyped.GetItem(kNameField)->TypeFlag |= tfIndex;
  // The result is true although one text could not be converted: such an error is reported through
  // FConversionErrors and does not stop the rewrite.
  ASSERT_TRUE(db->RestructureData(*db->FDBContent, retyped, true, false, true));
  EXPECT_EQ(db->FConversionErrors,
            std::vector<AnsiString>{"Conversion error detected, entry: 2, field: Name."});
}

TEST_F(RestructureTest, NothingToRewriteOrCancelledTouchesNoFile) {
  // No record.
  {
    auto empty = Open(0);
    const auto before = Files();
    TFullDBContent fields;
    fields.Assign(*empty->FDBContent);
    fields.GetItem(kNameField)->FieldType = ftv::Integer;
    // With no record there is nothing to convert, which counts as success, unlike the cancel
    // below.
    EXPECT_TRUE(empty->RestructureData(*empty->FDBContent, fields, true, true, true));
    EXPECT_EQ(Files(), before);
  }
  auto db = Open(2);
  const auto before = Files();
  TFullDBContent fields;
  fields.Assign(*db->FDBContent);
  fields.GetItem(kNameField)->FieldType = ftv::Integer;
  TScopedFileFaults faults;
  SetDiskFree(100);
  // OK does not end the matter: with the disk still full the message comes a second time, and
  // Cancel then gives up. Hence the two requests expected below.
  boxes->Answer(mrOk);
  boxes->Answer(mrCancel);
  EXPECT_FALSE(db->RestructureData(*db->FDBContent, fields, true, false, true));
  ASSERT_EQ(boxes->Requests().size(), 2u);
  EXPECT_EQ(boxes->Requests()[0].Text,
            "Can not edit data - low disk space. Please, run Windows Explorer and give disk space.");
  EXPECT_EQ(Files(), before);
}

// A failed write in data file 1 of 3 keeps every old file, says so, and the session reads on.
TEST_F(RestructureTest, AFailedWriteKeepsEveryOldFile) {
  auto db = Open(3);
  const auto before = Files();
  TFullDBContent fields;
  fields.Assign(*db->FDBContent);
  TSingleBase extra;
  extra.FieldName = "Extra";
  extra.FieldType = ftv::Integer;
  extra.ThisID = 6000;
  fields.Add(&extra);
  TScopedFileFaults faults;
  // Data file 0 can be written in the new layout before this fault strikes, so the test also shows
  // that a finished new file does not replace its old one.
  AddFileFault({TFileOperation::Write, "chem.001", ENOSPC, 0, kFailAlways, 0});
  boxes->Answer(mrOk);
  EXPECT_FALSE(db->RestructureData(*db->FDBContent, fields, false, true, true));
  // Without this check, a refusal for some other reason would pass as the failed write.
  EXPECT_GT(FileFaultsFired(), 0);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, "Fatal conversion error was detected - previous content was restored");
  ClearFileFaults();
  auto after = Files();
  // The attempt may create or empty the intent file, so it is left out on both sides; erasing a
  // name that is absent does nothing.
  after.erase("chem.intent");
  auto expected = before;
  expected.erase("chem.intent");
  EXPECT_EQ(after, expected);
  // Record 10 lies in data file 2, behind the failed one, so reading it needs the old layout and
  // the old record addresses to be in force again.
  ASSERT_TRUE(db->ReadEntry(10));
  EXPECT_EQ(Value(*db, "Count")->FL[0], 10);
}

}  // namespace
