// Appending and merging databases: where appended records go, refused structures left untouched, the
// merged field list and records (Open Babel reading their structures), and the folder merge's choice of
// sources, refusals, renames, passwords and rights.
#include "recordsets/mergedatabases.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/tests/scriptedpasswords.h"
#include "formats/sdfwrite.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/msgbox.h"
#include "recordsets/tests/cataloguefixture.h"

namespace {

namespace fs = std::filesystem;

// The values of the field Name of every record of an open database.
std::vector<std::string> Texts(TDBManager& DB, const char* Name) {
  std::vector<std::string> texts;
  for (int32_t n = 1; n <= DB.NTotalPhysical(); ++n) {
    EXPECT_TRUE(DB.ReadEntry(n)) << n;
    texts.push_back(DB.FOneEntry->ContentFromName(Name)->FS[0]);
  }
  return texts;
}

const TFillRecord kNamed = [](TFullEntryContent& r, int32_t k) {
  SetText(r, "Name", "r" + std::to_string(k));
};

class AppendDatabaseTest : public testing::Test {
 protected:
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TCatalogueFolder folder;
};

// 19,999 records in the target's last data file: the first of three goes there, two into a new file;
// the next open rebuilds the deleted cache and reads every record.
TEST_F(AppendDatabaseTest, RecordsFillTheLastDataFileThenANewOne) {
  folder.Create("t", {{"Name"}});
  folder.Create("s", {{"Name"}});
  folder.Write("t", 0, 1, 19999, kNamed);
  folder.Write("s", 0, 20000, 3, kNamed);
  delete folder.Open("t").release();  // writes the target's cache
  ASSERT_TRUE(fs::exists(folder.Path("t.adb")));
  std::vector<std::pair<int32_t, int32_t>> calls;
  AppendDatabaseParts(
      folder.Path("t.zov"), folder.Path("s"),
      [&calls](TObject*, int32_t Total, int32_t Current, bool&) { calls.emplace_back(Total, Current); });
  EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
  EXPECT_FALSE(fs::exists(folder.Path("t.adb")));
  const std::string source = ReadBytes(folder.DataFile("s", 0)), last = ReadBytes(folder.DataFile("t", 0));
  int32_t length = 0;
  std::memcpy(&length, source.data(), 4);
  const size_t first = 4 + static_cast<size_t>(length);
  EXPECT_EQ(last.substr(last.size() - first), source.substr(0, first));
  EXPECT_EQ(ReadBytes(folder.DataFile("t", 1)), source.substr(first));
  const auto db = folder.Open("t");
  ASSERT_EQ(db->NTotalPhysical(), 20002);
  EXPECT_EQ(db->FileEntryCount(0), 20000);
  EXPECT_EQ(db->FileEntryCount(1), 2);
  const std::vector<std::string> names = Texts(*db, "Name");
  for (int32_t k = 1; k <= 20002; ++k) ASSERT_EQ(names[static_cast<size_t>(k - 1)], "r" + std::to_string(k));
}

TEST_F(AppendDatabaseTest, ATargetWithoutDataFilesGetsTheFirstOne) {
  folder.Create("t", {{"Name"}});
  folder.Create("s", {{"Name"}});
  folder.Write("s", 0, 1, 2, kNamed);
  folder.Write("s", 1, 3, 1, kNamed);
  AppendDatabaseParts(folder.Path("t"), folder.Path("s.zov"), nullptr);
  EXPECT_EQ(ReadBytes(folder.DataFile("t", 0)),
            ReadBytes(folder.DataFile("s", 0)) + ReadBytes(folder.DataFile("s", 1)));
  EXPECT_FALSE(fs::exists(folder.DataFile("t", 1)));
}

// Field types that differ (names do not count) refuse the append and leave every file as it was; a
// source whose last record is cut short gives its whole records only.
TEST_F(AppendDatabaseTest, DifferentStructuresAreRefusedAndCutRecordsAreNotCopied) {
  folder.Create("t", {{"Name"}, {"MP", ftv::Real}});
  folder.Create("s", {{"Name"}, {"MP", ftv::Integer}});
  folder.Create("same", {{"Other"}, {"BP", ftv::Real}});
  folder.Write("t", 0, 1, 2, kNamed);
  folder.Write("s", 0, 1, 2, kNamed);
  folder.Write("same", 0, 1, 2,
               [](TFullEntryContent& r, int32_t k) { SetText(r, "Other", "o" + std::to_string(k)); });
  EXPECT_FALSE(SameDatabaseStructure(folder.Path("t"), folder.Path("s")));
  EXPECT_TRUE(SameDatabaseStructure(folder.Path("t"), folder.Path("same")));
  const auto before = Snapshot(folder.Folder());
  EXPECT_THROW(AppendDatabaseParts(folder.Path("t"), folder.Path("s"), nullptr), EInOutError);
  EXPECT_EQ(Snapshot(folder.Folder()), before);

  const std::string whole = ReadBytes(folder.DataFile("same", 0));
  fs::resize_file(folder.DataFile("same", 0), whole.size() - 3);
  AppendDatabaseParts(folder.Path("t"), folder.Path("same"), nullptr);
  const auto db = folder.Open("t");
  EXPECT_EQ(db->NTotalPhysical(), 3);
}

// A target open in full here, or without its edit right, and a source without its export right are
// refused before any byte is written.
TEST_F(AppendDatabaseTest, OpenTargetsAndRefusedRightsWriteNothing) {
  folder.Create("t", {{"Name"}});
  folder.Create("s", {{"Name"}});
  folder.Write("s", 0, 1, 2, kNamed);
  {
    const auto open = folder.Open("t");
    const auto before = Snapshot(folder.Folder());
    EXPECT_THROW(AppendDatabaseParts(folder.Path("t"), folder.Path("s"), nullptr), EInOutError);
    EXPECT_EQ(Snapshot(folder.Folder()), before);
  }
  for (const auto& [name, kind] :
       {std::pair{"s", TPasswordKind::Export}, std::pair{"t", TPasswordKind::Edit}}) {
    SCOPED_TRACE(name);
    {
      TDBManager db(nullptr, nullptr, folder.Path(name), nullptr, "", false, true);
      db.SetPassword(kind, "secret");
      ASSERT_TRUE(db.SaveDBFile("", 11));
    }
    TScriptedPasswords passwords;  // no answer: the prompt is cancelled
    const auto before = Snapshot(folder.Folder());
    EXPECT_THROW(AppendDatabaseParts(folder.Path("t"), folder.Path("s"), nullptr), EInOutError);
    EXPECT_EQ(passwords.Prompts.size(), 1u);
    EXPECT_EQ(Snapshot(folder.Folder()), before);
  }
}

class MergeFolderTest : public AppendDatabaseTest {
 protected:
  // Record k of a database: structure k of the list, its text name and a number.
  static TFillRecord Structures(const std::vector<std::string>& Smiles, const char* NameField,
                                const char* Number, bool NameAsInteger) {
    return [=](TFullEntryContent& r, int32_t k) {
      auto molecule = std::make_unique<TDrawMolecule>();
      ASSERT_TRUE(SmilesToMolecule(Smiles[static_cast<size_t>(k)], *molecule, true));
      molecule->DefineConn();
      molecule->DetermineFormula();
      DrawingServices().CalculateAllIndeces(*molecule);
      r.EntryContent(0)->FMolecule = std::move(molecule);
      if (NameAsInteger)
        r.ContentFromName(NameField)->FL[0] = 100 + k;
      else
        SetText(r, NameField, "name " + std::to_string(k));
      r.ContentFromName(Number)->FR[0] = 10.5f + static_cast<float>(k);
    };
  }
  // Open Babel's InChIKeys of SD text, sorted.
  static std::vector<std::string> Keys(const std::string& Path, const char* Format) {
    std::vector<std::string> keys;
    FILE* p =
        popen(("obabel -i" + std::string(Format) + " '" + Path + "' -oinchikey 2>/dev/null").c_str(), "r");
    if (p == nullptr) return keys;
    char line[512];
    while (fgets(line, sizeof line, p) != nullptr) {
      std::istringstream in(line);
      std::string key;
      if (in >> key) keys.push_back(key);
    }
    EXPECT_EQ(pclose(p), 0);
    std::sort(keys.begin(), keys.end());
    return keys;
  }
};

const std::vector<std::string> kSmilesA{"CCO", "c1ccccc1", "CC(=O)O"};
const std::vector<std::string> kSmilesB{"c1ccncc1", "C1CCCCC1"};

TEST_F(MergeFolderTest, FieldsAreUnitedByNameAndRecordsKeepTheirStructures) {
  folder.Create("A", {{"Name"}, {"MP", ftv::Real}});
  folder.Create("B", {{"Name", ftv::Integer}, {"BP", ftv::Real}});
  folder.Write("A", 0, 0, 3, Structures(kSmilesA, "Name", "MP", false));
  folder.Write("B", 0, 0, 2, Structures(kSmilesB, "Name", "BP", true));
  const AnsiString result = MergeFolderDatabases(folder.Folder(), nullptr);
  EXPECT_EQ(result, folder.Path("CommonDatabase.zov"));

  const auto db = folder.Open("CommonDatabase");
  std::vector<std::pair<std::string, int32_t>> fields;
  for (int32_t i = 0; i < db->FDBContent->Count(); ++i)
    fields.emplace_back(db->FDBContent->GetItem(i)->FieldName, db->FDBContent->GetItem(i)->FieldType);
  ASSERT_EQ(fields.size(), 7u);
  EXPECT_EQ(fields[0].second, ftv::Structure);
  EXPECT_EQ(
      (std::vector<std::pair<std::string, int32_t>>(fields.begin() + 3, fields.end())),
      (std::vector<std::pair<std::string, int32_t>>{
          {"Name", ftv::ANSIString}, {"MP", ftv::Real}, {"FileName", ftv::ANSIString}, {"BP", ftv::Real}}));
  ASSERT_EQ(db->NTotalPhysical(), 5);
  EXPECT_EQ(Texts(*db, "FileName"), (std::vector<std::string>{"A", "A", "A", "B", "B"}));
  EXPECT_EQ(Texts(*db, "Name"), (std::vector<std::string>{"name 0", "name 1", "name 2", "100", "101"}));
  ASSERT_TRUE(db->ReadEntry(4));
  EXPECT_TRUE(db->FOneEntry->ContentFromName("MP")->IsEmpty());
  EXPECT_FLOAT_EQ(db->FOneEntry->ContentFromName("BP")->FR[0], 10.5f);

  // The structures as an SD file: Open Babel finds the InChIKeys of the source structures.
  const std::string sd = folder.Path("merged.sdf"), smi = folder.Path("sources.smi");
  {
    std::ofstream out(sd);
    for (int32_t n = 1; n <= db->NTotalPhysical(); ++n) {
      ASSERT_TRUE(db->ReadEntry(n));
      TStringList titles;
      titles.Add("record " + std::to_string(n));
      AnsiString molfile;
      StructureToMolfile(db->FOneEntry->EntryContent(0)->FMolecule.get(), &titles, false, molfile);
      out << molfile << "$$$$\n";
    }
    std::ofstream sources(smi);
    for (const auto* list : {&kSmilesA, &kSmilesB})
      for (const std::string& s : *list) sources << s << "\n";
  }
  const std::vector<std::string> keys = Keys(sd, "sdf");
  EXPECT_EQ(keys.size(), 5u);
  EXPECT_EQ(keys, Keys(smi, "smi"));
}

TEST_F(MergeFolderTest, AFolderWithoutDatabasesChangesNothing) {
  std::ofstream(folder.Path("CommonDatabase.zov")) << "an earlier result";
  std::ofstream(folder.Path("CommonDatabase.000")) << "its data";
  const auto before = Snapshot(folder.Folder());
  try {
    MergeFolderDatabases(folder.Folder(), nullptr);
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "No one *.zov file was found");
  }
  EXPECT_EQ(Snapshot(folder.Folder()), before);
}

TEST_F(MergeFolderTest, ACancelReturnsNoPathAndKeepsTheRecordsCopied) {
  folder.Create("A", {{"Name"}});
  folder.Write("A", 0, 0, 250, kNamed);
  EXPECT_EQ(
      MergeFolderDatabases(folder.Folder(), [](TObject*, int32_t, int32_t, bool& Cancel) { Cancel = true; }),
      "");
  EXPECT_EQ(folder.Open("CommonDatabase")->NTotalPhysical(), 100);
}

class MergeMatchingTest : public AppendDatabaseTest {
 protected:
  void Make(const std::string& Name, int32_t Records, bool Extra = false) {
    std::vector<TFieldSpec> fields{{"Name"}};
    if (Extra) fields.push_back({"Extra"});
    fs::create_directories(fs::path(folder.Path(Name)).parent_path());
    folder.Create(Name, fields);
    folder.Write(Name, 0, 1, Records, kNamed);
  }
  int32_t Records(const std::string& Name) { return folder.Open(Name)->NTotalPhysical(); }
};

// "batch" picks batch1 and sub/Batch2 but not other; a second run leaves the target out.
TEST_F(MergeMatchingTest, TheNameTextChoosesTheSourcesAndTheTargetIsNeverOne) {
  Make("batch1", 2);
  Make("sub/Batch2", 3);
  Make("other", 5);
  const std::string target = folder.Path("CommonDB_batch.zov");
  const AnsiString message = MergeMatchingDatabases(target, folder.Folder() + "/", "batch", nullptr, 0);
  EXPECT_EQ(message, "Operation was performed successfully. Data from 2 databases were collected in \"" +
                         target + "\" database.");
  EXPECT_EQ(Records("CommonDB_batch"), 5);

  const std::string common = folder.Path("CommonDB.zov");
  MergeMatchingDatabases(common, folder.Folder(), "", nullptr, 0);
  EXPECT_EQ(Records("CommonDB"), 15);  // batch1, Batch2, other and CommonDB_batch
  MergeMatchingDatabases(common, folder.Folder(), "", nullptr, 0);
  EXPECT_EQ(Records("CommonDB"), 30);
}

TEST_F(MergeMatchingTest, ADatabaseOfOtherStructureIsRefusedAndNamed) {
  Make("a", 1);
  Make("b", 1, true);
  const std::string target = folder.Path("CommonDB.zov");
  const AnsiString message = MergeMatchingDatabases(target, folder.Folder(), "", nullptr, 0);
  EXPECT_EQ(message,
            "Cannot merge nelow databases because of they have other datastructure, than main base \"" +
                target + "\":\r\n" + folder.Path("b.zov"));
  EXPECT_EQ(Records("CommonDB"), 1);
}

// Merged definition files get a "+" before their names; a name already taken (here by a folder, which
// the search passes over) is reported, not replaced.
TEST_F(MergeMatchingTest, TheRenameFlagMarksMergedSourcesWithoutReplacingAFile) {
  Make("batch1", 1);
  Make("batch2", 1);
  fs::create_directory(folder.Path("+batch2.zov"));
  std::ofstream(folder.Path("+batch2.zov/kept")) << "kept";
  const std::string target = folder.Path("CommonDB.zov");
  const AnsiString message = MergeMatchingDatabases(target, folder.Folder(), "batch", nullptr, 1);
  EXPECT_TRUE(fs::exists(folder.Path("+batch1.zov")));
  EXPECT_FALSE(fs::exists(folder.Path("batch1.zov")));
  EXPECT_TRUE(fs::exists(folder.Path("batch2.zov")));
  EXPECT_EQ(ReadBytes(folder.Path("+batch2.zov/kept")), "kept");
  EXPECT_NE(message.find("+batch2.zov"), std::string::npos) << message;
  EXPECT_EQ(Records("CommonDB"), 2);
}

// A protected source asks for its password; one whose export right is refused is not read, and the
// message says so.
TEST_F(MergeMatchingTest, PasswordsAreAskedAndARefusedRightSkipsTheSource) {
  Make("a", 1);
  Make("b", 2);
  Make("c", 4);
  Make("CommonDB", 0);
  for (const auto& [name, kind] :
       {std::pair{"b", TPasswordKind::Open}, std::pair{"c", TPasswordKind::Export}}) {
    TDBManager db(nullptr, nullptr, folder.Path(name), nullptr, "", false, true);
    db.SetPassword(kind, "pw");
    ASSERT_TRUE(db.SaveDBFile("", 11));
  }
  TScriptedPasswords passwords;
  passwords.Typed = {AnsiString("pw")};  // b's password; c's export prompt is cancelled
  const AnsiString message = MergeMatchingDatabases(folder.Path("CommonDB"), folder.Folder(), "", nullptr, 0);
  EXPECT_EQ(passwords.Prompts.size(), 2u);
  EXPECT_EQ(Records("CommonDB"), 3);
  EXPECT_NE(message.find(folder.Path("c.zov")), std::string::npos) << message;
}

}  // namespace
