// A database as a whole: the copy of its definition for older programs, the deletion of all its
// files, the field list of a new database, and the remembered selections.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "core/int32list.h"
#include "engine/datafiles.h"
#include "engine/engineservices.h"
#include "engine/intentfile.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"

namespace {

namespace fs = std::filesystem;

class WholeDatabaseTest : public testing::Test {
 protected:
  void SetUp() override {
    UseNamedForms(d.db);
    d.db.FCreateDate = 46000.5;
    d.db.FCurrentDataVersion = 11;
    d.db.FDBContent->GetItem(kStructureField)->TypeFlag |= tfIndex;
    d.db.FDBContent->GetItem(kCountField)->TypeFlag |= tfIndex;
    d.db.SetPassword(TPasswordKind::Edit, "secret");
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
  }
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  // Every regular file of the database folder with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(d.Folder()))
      if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry.path().string());
    return files;
  }
  std::string Copy() const { return d.Folder() + "/copy"; }
  std::vector<AnsiString> Texts() const {
    std::vector<AnsiString> texts;
    for (const auto& r : boxes->Requests()) texts.push_back(r.Text);
    return texts;
  }
  uint8_t Flag(int32_t Field) const { return d.db.FDBContent->GetItem(Field)->TypeFlag & tfIndex; }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TTestDatabase d;
};

int32_t Int32At(const std::string& Bytes, size_t At) {
  int32_t v;
  std::memcpy(&v, Bytes.data() + At, 4);
  return v;
}

struct OldVersionCase {
  const char* name;
  int32_t oldVersion;
  int32_t dataVersion;
};

class CopyVersionTest : public WholeDatabaseTest, public testing::WithParamInterface<OldVersionCase> {};

// The copy's definition carries the older version, without indexed fields; the source keeps its flags.
TEST_P(CopyVersionTest, WritesTheOlderLayoutAndKeepsTheSourceFlags) {
  const OldVersionCase& c = GetParam();
  const std::string own = ReadBytes(d.db.BaseName() + ".zov");
  ASSERT_TRUE(d.db.CopyToNewBase(Copy(), nullptr, true, c.oldVersion));
  EXPECT_TRUE(boxes->Requests().empty());
  const std::string copy = ReadBytes(Copy() + ".zov");
  EXPECT_EQ(Int32At(copy, 20), c.dataVersion);
  EXPECT_EQ(copy.substr(0, 20), own.substr(0, 12) + copy.substr(12, 8));  // magic and creation date kept
  EXPECT_TRUE(fs::exists(Copy() + "_1.dbp"));
  EXPECT_EQ(Flag(kStructureField), tfIndex);
  EXPECT_EQ(Flag(kCountField), tfIndex);
  EXPECT_EQ(d.db.FCurrentDataVersion, 11);
  EXPECT_EQ(ReadBytes(d.db.BaseName() + ".zov"), own);
  // The copy's definition, read back, has no index flag whenever an older layout was asked for.
  TTestDatabase reader;
  reader.db.FDir = d.db.FDir;
  reader.db.FDBFormContent = std::make_unique<TFullFormContent>();
  reader.db.FDBTableContent = std::make_unique<TFullTableContent>();
  reader.db.FDBPrintFormContent = std::make_unique<TNamedForms>();
  reader.db.FDBContent = std::make_unique<TFullDBContent>();
  if (c.oldVersion == 0 || c.oldVersion == 3) {
    ASSERT_TRUE(reader.db.LoadDefinitionFile(Copy() + ".zov"));
    EXPECT_EQ(reader.db.FDBContent->GetItem(kCountField)->TypeFlag & tfIndex,
              c.oldVersion == 0 ? tfIndex : 0);
    EXPECT_TRUE(reader.db.CheckPassword(TPasswordKind::Edit, "secret"));
  }
  if (c.oldVersion == 1) {
    // Version 5 ends without the reserved byte: the copy is one byte shorter than the same save.
    d.db.FDBContent->GetItem(kStructureField)->TypeFlag &= static_cast<uint8_t>(~tfIndex);
    d.db.FDBContent->GetItem(kCountField)->TypeFlag &= static_cast<uint8_t>(~tfIndex);
    ASSERT_TRUE(d.db.SaveDBFile(Copy() + "_full.zov", 5));
    EXPECT_EQ(copy.size() + 1, ReadBytes(Copy() + "_full.zov").size());
  }
}

INSTANTIATE_TEST_SUITE_P(OldVersions, CopyVersionTest,
                         testing::Values(OldVersionCase{"Own", 0, 11}, OldVersionCase{"Version1", 1, 5},
                                         OldVersionCase{"Version3", 3, 10}),
                         [](const auto& p) { return std::string(p.param.name); });

// The copy opens as a database of its own with the source's passwords.
TEST_F(WholeDatabaseTest, TheCopyOpensWithTheSourcePasswords) {
  ASSERT_TRUE(d.db.CopyToNewBase(Copy(), nullptr, true, 0));
  TDBManager copy(nullptr, nullptr, Copy(), nullptr, "", false, false);
  EXPECT_EQ(copy.FDBContent->Count(), d.db.FDBContent->Count());
  EXPECT_EQ(copy.FCreateDate, 46000.5);
  EXPECT_TRUE(copy.HasPassword(TPasswordKind::Edit));
  EXPECT_TRUE(copy.CheckPassword(TPasswordKind::Edit, "secret"));
  EXPECT_FALSE(copy.CheckPassword(TPasswordKind::Edit, "other"));
}

TEST_F(WholeDatabaseTest, CopyRefusals) {
  const auto before = Files();
  // A name with an extension: the message, nothing created.
  EXPECT_FALSE(d.db.CopyToNewBase(Copy() + ".zov", nullptr, true, 0));
  EXPECT_EQ(Texts(),
            std::vector<AnsiString>{Copy() + ".zov: one should define only filename - without extension!"});
  // An empty record list: nothing at all.
  TInt32List none;
  EXPECT_FALSE(d.db.CopyToNewBase(Copy(), &none, true, 0));
  EXPECT_EQ(Files(), before);
  // An existing database answered No keeps its files.
  boxes->Answer(mrNo);
  EXPECT_FALSE(d.db.CopyToNewBase(d.db.BaseName(), nullptr, true, 1));
  EXPECT_EQ(Texts().back(), "Warning! Database " + d.db.BaseName() + " already exists! Overwrite?");
  EXPECT_EQ(Files(), before);
  // A temporary database copies nothing.
  d.db.FTemporaryDatabase = true;
  EXPECT_THROW(d.db.CopyToNewBase(Copy(), nullptr, true, 0), EInOutError);
  EXPECT_EQ(Files(), before);
}

// Every file of the database goes, whatever its table or kind; a neighbour's files stay.
TEST_F(WholeDatabaseTest, DeleteDatabaseDeletesEveryFileOfItAndNoNeighbour) {
  for (int32_t n = 0; n < 2; ++n) {
    d.WriteFile(0, n, 10 * n + 1, 3);
    d.WriteFile(1, n, 10 * n + 1, 3);
    d.AddList(0, 3);
    d.AddList(1, 3);
  }
  const std::string base = d.db.BaseName();
  for (const char* name : {".~zov", ".adb", ".idx", "_1.adb", "_1.idx", ".~000", "_1.~001", ".intent"})
    WriteBytes(base + name, "x");
  WriteBytes(d.Folder() + "/.chem.001.ab12cd.tmp", "x");
  const auto neighbours = std::map<std::string, std::string>{
      {"chem2.zov", "n"}, {"chem2.000", "n"}, {"chem.bmk", "n"}, {".chem2.000.ab12cd.tmp", "n"}};
  for (const auto& [name, bytes] : neighbours) WriteBytes(d.Folder() + "/" + name, bytes);

  d.db.FIsReadOnly = true;
  const auto before = Files();
  d.db.DeleteDatabase();
  EXPECT_EQ(Files(), before);

  d.db.FIsReadOnly = false;
  d.db.DeleteDatabase();
  EXPECT_EQ(Files(), neighbours);
  EXPECT_EQ(d.db.FFormNameAddress, UndefInteger);
}

// A new engine over a database with only its fixed fields.
std::unique_ptr<TDBManager> NewDatabase(const std::string& Base) {
  return std::make_unique<TDBManager>(nullptr, nullptr, Base, std::make_unique<TFullDBContent>(), "", false,
                                      false);
}

void AddField(TFullDBContent& Fields, const char* Name, int32_t Type, uint8_t ArraySize = 0) {
  TSingleBase field;
  field.FieldName = Name;
  field.FieldType = Type;
  field.ArraySize = ArraySize;
  Fields.Add(&field);
}

struct KeyCase {
  const char* name;
  std::vector<std::pair<const char*, int32_t>> fields;  // name and type, after the fixed fields
  std::vector<int32_t> indexed;                         // the indexed field positions
};

class ChangeContentTest : public WholeDatabaseTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(ChangeContentTest, IndexesTheStructureAndASingleKeyField) {
  const KeyCase& c = GetParam();
  auto db = NewDatabase(d.Folder() + "/fresh");
  TFullDBContent fields;
  for (const auto& [name, type] : c.fields) AddField(fields, name, type);
  AddField(fields, "Idents", ftv::Integer, 3);  // an array is never a key
  ASSERT_TRUE(db->ChangeContent(fields));
  std::vector<int32_t> indexed;
  for (int32_t i = 0; i < db->FDBContent->Count(); ++i)
    if (db->FDBContent->GetItem(i)->TypeFlag & tfIndex) indexed.push_back(i);
  EXPECT_EQ(indexed, c.indexed);
  EXPECT_EQ(db->FOneEntry->Count(), db->FDBContent->Count());
  // The definition on disk is the new one.
  TDBManager reopened(nullptr, nullptr, d.Folder() + "/fresh", nullptr, "", false, false);
  EXPECT_EQ(reopened.FDBContent->Count(), db->FDBContent->Count());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ChangeContentTest,
    testing::Values(KeyCase{"OneIntegerID", {{"ID", ftv::Integer}, {"Name", ftv::ANSIString}}, {0, 3}},
                    KeyCase{"OneTextID", {{"Name", ftv::ANSIString}, {"CasId", ftv::ANSIString}}, {0, 4}},
                    KeyCase{"IDAndSubID", {{"ID", ftv::Integer}, {"SubID", ftv::Integer}}, {0}},
                    KeyCase{"RealIDIsNoKey", {{"ID", ftv::Real}}, {0}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(WholeDatabaseTest, ChangeContentRefusesADatabaseWithRecords) {
  TFullDBContent fields;
  AddField(fields, "ID", ftv::Integer);
  // The test database has more than the fixed fields; one with a record is refused as well.
  EXPECT_FALSE(d.db.ChangeContent(fields));
  auto db = NewDatabase(d.Folder() + "/fresh");
  auto addresses = std::make_unique<TLongListar>(2);
  addresses->PutData(1, 0);
  addresses->PutData(2, 10);
  db->FFileList[0]->Add(std::move(addresses));
  ASSERT_EQ(db->NTotalPhysical(), 1);
  EXPECT_FALSE(db->ChangeContent(fields));
  EXPECT_EQ(db->FDBContent->Count(), 3);
  EXPECT_FALSE(db->ChangeContent(TFullDBContent{}));
}

// A definition that cannot be written is retried on OK; Cancel keeps the old field list.
TEST_F(WholeDatabaseTest, ChangeContentCancelledSaveKeepsTheOldFields) {
  auto db = NewDatabase(d.Folder() + "/fresh");
  const std::string before = ReadBytes(d.Folder() + "/fresh.zov");
  TFullDBContent fields;
  AddField(fields, "ID", ftv::Integer);
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Write, "fresh.zov", ENOSPC, 0, kFailAlways, 0});
  boxes->Answer(mrOk);  // the failed save's own box
  boxes->Answer(mrOk);  // retry
  boxes->Answer(mrOk);
  boxes->Answer(mrCancel);
  EXPECT_FALSE(db->ChangeContent(fields));
  EXPECT_EQ(FileFaultsFired(), 2);
  EXPECT_EQ(db->FDBContent->Count(), 3);
  EXPECT_EQ(db->FOneEntry->Count(), 3);
  EXPECT_EQ(ReadBytes(d.Folder() + "/fresh.zov"), before);
  EXPECT_EQ(Texts().back(), "Not enough disk space! Please, give disk space and then press OK button here.");
}

TEST_F(WholeDatabaseTest, SelectionMarksOnlyAChange) {
  d.db.FSelectedForm = "Main";
  d.db.FIsFormSelectionChanged = false;
  d.db.SetSelectedForm("Main");
  EXPECT_FALSE(d.db.FIsFormSelectionChanged);
  d.db.SetSelectedForm("main");
  EXPECT_TRUE(d.db.FIsFormSelectionChanged);
  d.db.FIsFormSelectionChanged = false;
  d.db.SetSelectedTable("Other");
  EXPECT_TRUE(d.db.FIsFormSelectionChanged);
  d.db.FIsFormSelectionChanged = false;
  d.db.SetSelectedPrintForm("Sheet");
  EXPECT_TRUE(d.db.FIsFormSelectionChanged);
}

}  // namespace
