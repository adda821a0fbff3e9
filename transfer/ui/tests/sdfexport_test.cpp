// The SD export thread over real databases: the bytes it writes, its part files, the prohibited
// keys, its failures and what it does to an older file of the target's name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "engine/indexmanager.h"
#include "formats/inchiintf.h"
#include "platform/gui/application.h"
#include "transfer/sdfthread.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/tests/exportdatabase.h"
#include "transfer/ui/tests/exportrun.h"

namespace {

using TWatchedSDF = TWatchedExport<TSDFThread>;

// The arguments of one SD export, with the defaults of a plain export of every record.
struct TSDFArgs {
  AnsiString Filter, Stereo;
  const TInt32List* Records = nullptr;
  const TInt32List* Fields = nullptr;
  int32_t Comment = -1, ID = 0, Chiral = 0;
  TDataMoveWindow* Window = nullptr;
  bool MEnd = true, Append = false, Hydrogens = false, AddID = false;
  uint8_t Flags = 0;
  int32_t PartSize = sdfNoSplit;
};

TWatchedSDF* NewSDF(TExportOutcome& Outcome, const AnsiString& Target, TDBManager* DB, const TSDFArgs& A) {
  return new TWatchedSDF(Outcome, Target, A.Filter, A.Stereo, DB, A.Records, *A.Fields, A.Comment, A.ID,
                         A.Chiral, A.Window, A.MEnd, A.Append, A.Hydrogens, A.AddID, A.Flags, A.PartSize);
}

class SDFExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadInChILibrary());
    db = OpenFixtureDatabase(MakeExportDatabase(folder.Path()));
    ASSERT_EQ(db->NTotalPhysical(), 2);
  }

  std::string Export(TSDFArgs Args, int32_t* ErrCode = nullptr) {
    // The remark is the structure comment; a structure array is not offered for SD files.
    const auto fields = ExportedFields({kExpRemark, kExpLigands});
    if (Args.Fields == nullptr) Args.Fields = fields.get();
    TExportOutcome outcome;
    RunExport(NewSDF(outcome, target, db.get(), Args), outcome);
    EXPECT_EQ(outcome.EndCalls, 1);
    if (ErrCode != nullptr) *ErrCode = outcome.ErrCode;
    return ScratchFolder::Read(target);
  }

  ScratchFolder folder;
  std::unique_ptr<TDBManager> db;
  AnsiString target = folder.Name("out.sdf");
};

// The ID in every header and the title, a CAS number cut at its blank and one dropped, a long note
// in lines of 200, 200 and 50, a calculated value and none without one, the chiral flag, the
// remark as structure comment, the R/S list within 80 columns, a ligand without its first line,
// the InChI, InChIKey and scaffold key items.
TEST_F(SDFExportTest, WithIDStereoAndInChIItemsEqualsTheGoldenFile) {
  TSDFArgs a;
  a.ID = kExpID;
  a.AddID = true;
  a.Comment = kExpRemark;
  a.Chiral = kExpChiral;
  a.Stereo = "STEREO";
  a.Flags = sdfExportInChI | sdfExportInChIKey | sdfExportScaffoldKey;
  int32_t err = -9;
  ExpectGolden(Export(a, &err), "export_id.sdf");
  EXPECT_EQ(err, 0);
}

// Without an ID field the headers end at ">" and the title stays empty although asked for; without
// MEnd the counts line has no " V2000" and the block no "M  END".
TEST_F(SDFExportTest, WithoutIDAndMEndEqualsTheGoldenFile) {
  TSDFArgs a;
  a.AddID = true;
  a.MEnd = false;
  int32_t err = -9;
  ExpectGolden(Export(a, &err), "export_plain.sdf");
  EXPECT_EQ(err, 0);
}

// ---- over the NCI fixture database: record k holds Index k ----

// The "Index" items of an SD file's records, in order.
std::vector<int32_t> IndexItems(const std::string& Text) {
  std::vector<int32_t> values;
  for (const std::string& record : SDRecords(Text)) {
    const size_t at = record.find(">  <Index>\r\n");
    values.push_back(at == std::string::npos ? -1 : std::stoi(record.substr(at + 12)));
  }
  return values;
}

std::vector<int32_t> Range(int32_t From, int32_t To) {
  std::vector<int32_t> v;
  for (int32_t k = From; k <= To; ++k) v.push_back(k);
  return v;
}

class SDFExportFixture : public ::testing::Test {
 protected:
  void Open(int32_t Count) {
    ASSERT_TRUE(LoadInChILibrary());
    db = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "nci", Count));
    ASSERT_EQ(db->NTotalPhysical(), Count);
  }
  // The structure and "Index".
  static std::unique_ptr<TInt32List> StructureAndIndex() {
    auto list = std::make_unique<TInt32List>();
    for (int32_t v : {1, 0, 0, 0, 1}) list->Add(v);
    return list;
  }
  int32_t Export(TSDFArgs Args, const AnsiString& Target) {
    const auto fields = StructureAndIndex();
    if (Args.Fields == nullptr) Args.Fields = fields.get();
    TExportOutcome outcome;
    RunExport(NewSDF(outcome, Target, db.get(), Args), outcome);
    EXPECT_EQ(outcome.EndCalls, 1);
    return outcome.ErrCode;
  }
  // The names of the files in Folder.
  static std::vector<std::string> Files(const std::string& Folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Folder))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder folder;
  std::unique_ptr<TDBManager> db;
};

// A split switches parts when a part is full and records remain: no empty last part, one record a
// part for a part size of 1, and the target's own name when everything fits one part.
struct TPartCase {
  const char* Name;
  int32_t Total, PartSize;
  std::vector<std::pair<std::string, std::vector<int32_t>>> Parts;  // file, its "Index" items
};

class SDFExportParts : public SDFExportFixture, public ::testing::WithParamInterface<TPartCase> {};

TEST_P(SDFExportParts, WritesTheRecordsIntoNumberedParts) {
  const TPartCase& c = GetParam();
  Open(c.Total);
  ScratchFolder out;
  TSDFArgs a;
  a.PartSize = c.PartSize;
  const auto list = FirstRecords(c.Total);
  a.Records = list.get();
  ASSERT_EQ(Export(a, out.Name("name.sdf")), 0);
  std::vector<std::string> expected;
  for (const auto& [file, items] : c.Parts) {
    expected.push_back(file);
    EXPECT_EQ(IndexItems(ScratchFolder::Read(out.Name(file))), items) << file;
  }
  EXPECT_EQ(Files(out.Path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Split, SDFExportParts,
    ::testing::Values(
        TPartCase{"ThreeParts",
                  2500,
                  1000,
                  {{"name_1.sdf", Range(1, 1000)},
                   {"name_2.sdf", Range(1001, 2000)},
                   {"name_3.sdf", Range(2001, 2500)}}},
        TPartCase{"AMultipleOfThePartSize",
                  2000,
                  1000,
                  {{"name_1.sdf", Range(1, 1000)}, {"name_2.sdf", Range(1001, 2000)}}},
        TPartCase{"PartSizeOne", 3, 1, {{"name_1.sdf", {1}}, {"name_2.sdf", {2}}, {"name_3.sdf", {3}}}},
        TPartCase{"BelowThePartSize", 999, 1000, {{"name.sdf", Range(1, 999)}}},
        TPartCase{"EqualToThePartSize", 1000, 1000, {{"name.sdf", Range(1, 1000)}}}),
    [](const ::testing::TestParamInfo<TPartCase>& p) { return std::string(p.param.Name); });

// Keys of the filter file match in any letter case, with or without the structure index; the
// records left out still count in the progress.
class SDFExportFilter : public SDFExportFixture, public ::testing::WithParamInterface<bool> {
 protected:
  // The InChIKey of record K's structure.
  static std::string Key(int32_t K) { return FixtureStructure(K - 1)->calculateInChIKey(); }
};

TEST_P(SDFExportFilter, LeavesOutProhibitedKeysAndCountsThem) {
  Open(20);
  if (GetParam()) {
    // The structure field gets an index, which then holds each record's key.
    const AnsiString base = db->BaseName();
    db->FDBContent->GetItem(0)->TypeFlag |= tfIndex;
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
    db = OpenFixtureDatabase(base);
    ASSERT_NE(db->IndexManager(), nullptr);
    ASSERT_EQ(db->IndexManager()->getInChiKey(3, 0), Key(3));
  }
  auto lower = [](std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  std::string key12 = Key(12);
  key12[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key12[0])));
  const AnsiString filter =
      folder.Write("keys.txt", lower(Key(3)) + "\r\n" + Key(7) + "\r\n" + key12 + "\r\nNOT-A-KEY\r\n");
  auto* window = new TFormDataMove(Application, "nci", "out.sdf", 20);
  window->Show();
  TSDFArgs a;
  a.Filter = filter;
  a.Window = window;
  ASSERT_EQ(Export(a, folder.Name("out.sdf")), 0);
  std::vector<int32_t> expected = Range(1, 20);
  std::erase_if(expected, [](int32_t k) { return k == 3 || k == 7 || k == 12; });
  EXPECT_EQ(IndexItems(ScratchFolder::Read(folder.Name("out.sdf"))), expected);
  EXPECT_EQ(window->LabelCurrent->Caption(), "20");
  EXPECT_EQ(window->ProgressBar1->Position(), 100);
  delete window;
}

INSTANTIATE_TEST_SUITE_P(Index, SDFExportFilter, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return std::string(p.param ? "FromTheIndex" : "FromTheStructures");
                         });

// An older file of the target's name survives a target that cannot be created and a write that
// fails (a small file-size limit); the export ends with -2 and -1, and leaves no file of its own
// beside the older one.
struct TFailureCase {
  const char* Name;
  bool LockFolder;
  rlim_t SizeLimit;
  int32_t ErrCode;
};

class SDFExportFailure : public SDFExportFixture, public ::testing::WithParamInterface<TFailureCase> {};

TEST_P(SDFExportFailure, KeepsTheOlderFile) {
  const TFailureCase& c = GetParam();
  Open(40);
  // An ordinary user of the child process reads the database.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all,
                               std::filesystem::perm_options::add);
  const std::string older = "older content\r\n";
  const AnsiString target = folder.Write("out/old.sdf", older);
  std::filesystem::permissions(
      folder.Name("out").c_str(),
      c.LockFolder ? std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                         std::filesystem::perms::others_read | std::filesystem::perms::others_exec
                   : std::filesystem::perms::all);
  const int code = RunInChild([&] {
    DropSuperuser();
    if (c.SizeLimit > 0) LimitFileSize(c.SizeLimit);
    return Export(TSDFArgs(), target) + 10;
  });
  std::filesystem::permissions(folder.Name("out").c_str(), std::filesystem::perms::owner_all);
  EXPECT_EQ(code, c.ErrCode + 10);
  EXPECT_EQ(ScratchFolder::Read(target), older);
  EXPECT_EQ(Files(folder.Name("out")), std::vector<std::string>{"old.sdf"});
}

INSTANTIATE_TEST_SUITE_P(Target, SDFExportFailure,
                         ::testing::Values(TFailureCase{"FolderNotWritable", true, 0, -2},
                                           TFailureCase{"DiskFull", false, 20000, -1}),
                         [](const ::testing::TestParamInfo<TFailureCase>& p) {
                           return std::string(p.param.Name);
                         });

// A new file stops where the disk is full; what was written stays.
TEST_F(SDFExportFixture, AFailedWriteOfANewFileEndsWithMinusOne) {
  Open(40);
  const AnsiString target = folder.Name("new.sdf");
  EXPECT_EQ(RunInChild([&] {
              LimitFileSize(20000);
              return Export(TSDFArgs(), target) + 10;
            }),
            9);
  EXPECT_LE(std::filesystem::file_size(target.c_str()), 20000u);
}

// An older file is replaced when the new one is complete; a cancelled export leaves it as it was.
TEST_F(SDFExportFixture, ReplacesAnOlderFileOnlyWhenComplete) {
  Open(20);
  const std::string older = "older content\r\n";
  const AnsiString target = folder.Write("out/old.sdf", older);
  auto* window = new TFormDataMove(Application, "nci", "old.sdf", 20);
  window->Show();
  window->Close();  // stops the export at its first report
  TSDFArgs a;
  a.Window = window;
  EXPECT_EQ(Export(a, target), 0);
  EXPECT_EQ(ScratchFolder::Read(target), older);
  EXPECT_EQ(Files(folder.Name("out")), std::vector<std::string>{"old.sdf"});
  delete window;

  EXPECT_EQ(Export(TSDFArgs(), target), 0);
  EXPECT_EQ(IndexItems(ScratchFolder::Read(target)), Range(1, 20));
  EXPECT_EQ(Files(folder.Name("out")), std::vector<std::string>{"old.sdf"});
}

TEST_F(SDFExportFixture, AppendsBehindAnOlderFile) {
  Open(3);
  const std::string older = "older\r\n\r\n\r\n  0  0  0  0  0  0  0  0  0  0999 V2000\r\nM  END\r\n$$$$\r\n";
  const AnsiString target = folder.Write("old.sdf", older);
  TSDFArgs a;
  a.Append = true;
  EXPECT_EQ(Export(a, target), 0);
  const std::string written = ScratchFolder::Read(target);
  EXPECT_EQ(written.substr(0, older.size()), older);
  EXPECT_EQ(IndexItems(written.substr(older.size())), Range(1, 3));
}

// The progress window, which runs a step on the main thread when the export reports record At.
class TReportingWindow : public TFormDataMove {
 public:
  TReportingWindow(int32_t Total, int32_t At, std::function<void()> Step)
      : TFormDataMove(Application, "nci", "out.sdf", Total), FAt(At), FStep(std::move(Step)) {}
  void SetCurrentEntry(int32_t CSource, int32_t CDestination) override {
    TFormDataMove::SetCurrentEntry(CSource, CDestination);
    if (CSource == FAt && FStep) std::exchange(FStep, nullptr)();
  }

 private:
  int32_t FAt;
  std::function<void()> FStep;
};

// Records appended while the whole database is exported are exported too, and the total grows.
TEST_F(SDFExportFixture, FollowsRecordsAppendedDuringTheExport) {
  Open(20);
  auto* window = new TReportingWindow(20, 10, [this] {
    TFullEntryContent& e = *db->FOneEntry;
    for (int32_t k = 21; k <= 25; ++k) {
      e.EntryContent(0)->FMolecule = FixtureStructure(k);
      e.EntryContent(4)->FL[0] = k;
      ASSERT_EQ(db->AppendEntry(true), k);
    }
  });
  window->Show();
  TSDFArgs a;
  a.Window = window;
  EXPECT_EQ(Export(a, folder.Name("out.sdf")), 0);
  EXPECT_EQ(IndexItems(ScratchFolder::Read(folder.Name("out.sdf"))), Range(1, 25));
  EXPECT_EQ(window->TotalEntry(), 25);
  EXPECT_EQ(window->LabelTotal->Caption(), "25");
  delete window;
}

// Nothing to export: an empty SD file, and success.
TEST_F(SDFExportFixture, WithoutRecordsWritesAnEmptyFile) {
  Open(3);
  TInt32List none;
  TSDFArgs a;
  a.Records = &none;
  EXPECT_EQ(Export(a, folder.Name("none.sdf")), 0);
  EXPECT_TRUE(std::filesystem::exists(folder.Name("none.sdf").c_str()));
  EXPECT_EQ(ScratchFolder::Read(folder.Name("none.sdf")), "");
}

}  // namespace
