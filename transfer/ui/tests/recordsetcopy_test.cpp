// The record-by-record copy of one database's set into another: the target's list renumbered for the
// appended records (against the list kept in step append by append), conversion errors listed in
// the "Data copy" window while every record is appended, a record that cannot be read ending the
// copy with the records before it kept, and the structures carried over as stored giving the files a
// copy through decoded records writes, from whichever data file they lie in.
#include "transfer/recordsetcopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/tests/scratchfolder.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/application.h"
#include "platform/rtl/classes.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/tests/fieldspec.h"

namespace {

constexpr int32_t kIndex = 4;

std::vector<int32_t> Values(const TInt32List& List) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < List.Count(); ++i) v.push_back(List.AsLongint(i));
  return v;
}

struct TRenumberCase {
  const char* Name;
  std::vector<int32_t> List;
  std::vector<int32_t> Appended;
};

class RenumberForAppendedTest : public testing::TestWithParam<TRenumberCase> {};

// The list as each append keeps it: every number at or above the new one moves up, the new one
// joins the end.
std::vector<int32_t> AppendByAppend(std::vector<int32_t> List, const std::vector<int32_t>& Appended) {
  for (int32_t n : Appended) {
    for (int32_t& x : List)
      if (x >= n) ++x;
    List.push_back(n);
  }
  return List;
}

TEST_P(RenumberForAppendedTest, NamesTheSameRecordsAsAppendByAppend) {
  const TRenumberCase& c = GetParam();
  TInt32List list;
  for (int32_t x : c.List) list.Add(x);
  RenumberForAppended(list, c.Appended);
  EXPECT_EQ(Values(list), AppendByAppend(c.List, c.Appended));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RenumberForAppendedTest,
    testing::Values(TRenumberCase{"NothingAppended", {4, 1, 3}, {}},
                    TRenumberCase{"EmptyList", {}, {1, 2, 3}},
                    TRenumberCase{"AfterEveryRecord", {2, 5, 1}, {6, 7, 8}},
                    TRenumberCase{"BeforeEveryRecord", {3, 1, 2}, {1, 2}},
                    TRenumberCase{"BetweenRecords", {1, 2, 3, 4, 5, 6, 7, 8}, {3, 4, 9, 12}},
                    TRenumberCase{"SubsetInSortedOrder", {8, 2, 6, 4}, {2, 3, 7, 11, 12}},
                    TRenumberCase{"IntoALaterDataFile", {1, 20000, 20001, 30000}, {20001, 20002}}),
    [](const testing::TestParamInfo<TRenumberCase>& p) { return std::string(p.param.Name); });

class RecordSetCopyTest : public testing::Test {
 protected:
  void SetUp() override {
    source = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "source", 6));
    // "SMILES" holds numbers here: no SMILES text converts.
    TList fields;
    auto smiles = FieldOfSpec({"SMILES", ftv::Integer});
    auto index = FieldOfSpec({"Index", ftv::Integer});
    fields.Add(smiles.get());
    fields.Add(index.get());
    target = CreateFixtureDatabase(folder.Path(), "target", fields);
    source->FDBContent->AutoFieldMatch(*target->FDBContent, match, true);
    for (int32_t r = 1; r <= 6; ++r) list.Add(r);
  }
  TRecordSetCopy Copy() {
    TRecordSetCopy copy;
    copy.Source = source.get();
    copy.SourceList = &list;
    copy.Target = target.get();
    copy.FieldList = &match;
    return copy;
  }

  ScratchFolder folder;
  std::unique_ptr<TDBManager> source, target;
  TInt32List match, list;
};

TEST_F(RecordSetCopyTest, ConversionErrorsAreListedAndEveryRecordIsAppended) {
  auto* progress = new TFormDataMove(Application, "source", "target", 6);
  TRecordSetCopy copy = Copy();
  copy.Progress = progress;
  const TRecordSetCopyResult result = CopyRecordSet(copy);
  EXPECT_EQ(result.Appended, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(result.FailedAt, 0);
  EXPECT_TRUE(progress->IsErrorDetected());
  ASSERT_EQ(progress->ListError->Items().Count(), 6);
  EXPECT_NE(progress->ListError->Items().Strings(0).find("field name: SMILES"), std::string::npos)
      << progress->ListError->Items().Strings(0);
  for (int32_t r = 1; r <= 6; ++r) {
    ASSERT_TRUE(target->ReadEntry(r));
    EXPECT_EQ(target->FOneEntry->EntryContent(kIndex)->FL[0], r);
  }
  delete progress;
}

TEST_F(RecordSetCopyTest, AnUnreadableRecordEndsTheCopyAndKeepsTheRecordsBefore) {
  list.setAsLongint(3, 99);
  std::vector<int32_t> reported;
  TRecordSetCopy copy = Copy();
  copy.OnAppended = [&](int32_t Physical) { reported.push_back(Physical); };
  const TRecordSetCopyResult result = CopyRecordSet(copy);
  EXPECT_EQ(result.FailedAt, 4);
  EXPECT_EQ(result.Appended, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(reported, result.Appended);
  EXPECT_EQ(target->NTotalPhysical(), 3);
  ASSERT_TRUE(target->ReadEntry(3));
  EXPECT_EQ(target->FOneEntry->EntryContent(kIndex)->FL[0], 3);
}

// L-alanine drawn with a wedge at its stereocentre.
constexpr const char* kWedgedAlanine =
    "\n  test\n\n"
    "  6  5  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    0.0000    1.0000    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    0.8660   -0.5000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -0.8660   -0.5000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -1.7320    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -0.8660   -1.5000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "  1  2  1  1\n  1  3  1  0\n  1  4  1  0\n  4  5  2  0\n  4  6  1  0\n"
    "M  END\n";

std::map<std::string, std::string> FilesOf(const std::string& Folder, const std::string& Name) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(Folder)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind(Name + ".", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[file.substr(Name.size())] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// NCI records (charged ones among them), a stereo record and an empty structure, copied into one
// empty database once with their structures carried over as stored and once through decoded records
// as every append writes them: the two copies' files are equal byte for byte.
TEST(RecordSetCopyCarryTest, TheFilesEqualThoseOfACopyThroughDecodedRecords) {
  ScratchFolder folder;
  std::unique_ptr<TDBManager> source = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "source", 8));
  TFullEntryContent& entry = *source->FOneEntry;
  source->ResetRecordBuffer();
  entry.EntryContent(0)->FMolecule = NCIStructure(TNCIRecord{kWedgedAlanine, {}});
  entry.EntryContent(kIndex)->FL[0] = 9;
  ASSERT_EQ(source->AppendEntry(true), 9);
  source->ResetRecordBuffer();
  entry.EntryContent(kIndex)->FL[0] = 10;
  ASSERT_EQ(source->AppendEntry(true), 10);

  TList fields;
  auto smiles = FieldOfSpec({"SMILES", ftv::ANSIString});
  auto index = FieldOfSpec({"Index", ftv::Integer});
  fields.Add(smiles.get());
  fields.Add(index.get());
  // One empty target twice, so that both hold the same time stamps.
  CreateFixtureDatabase(folder.Path(), "carried", fields).reset();
  for (const auto& [suffix, bytes] : FilesOf(folder.Path(), "carried"))
    std::ofstream(std::string(folder.Path()) + "/decoded" + suffix, std::ios::binary) << bytes;
  std::unique_ptr<TDBManager> carried = OpenFixtureDatabase(folder.Path() + "/carried");
  std::unique_ptr<TDBManager> decoded = OpenFixtureDatabase(folder.Path() + "/decoded");
  TInt32List match, list;
  source->FDBContent->AutoFieldMatch(*carried->FDBContent, match, false);
  for (int32_t r = 1; r <= 10; ++r) list.Add(r);

  TRecordSetCopy copy;
  copy.Source = source.get();
  copy.SourceList = &list;
  copy.Target = carried.get();
  copy.FieldList = &match;
  const TRecordSetCopyResult result = CopyRecordSet(copy);
  EXPECT_EQ(result.Appended.size(), 10u);
  EXPECT_EQ(result.Carried, 9);  // the empty structure is copied the usual way
  TFullEntryContent record(source->FDBContent.get(), source->FAllList, 0, 0);
  for (int32_t r = 1; r <= 10; ++r) {
    ASSERT_TRUE(source->ReadExternalContent(r, &record));
    ASSERT_TRUE(decoded->FOneEntry->CopyContent(&record, &match, {}));
    ASSERT_EQ(decoded->AppendEntry(false), r);
  }
  carried.reset();
  decoded.reset();
  const auto carriedFiles = FilesOf(folder.Path(), "carried"),
             decodedFiles = FilesOf(folder.Path(), "decoded");
  ASSERT_FALSE(carriedFiles.empty());
  ASSERT_EQ(carriedFiles.size(), decodedFiles.size());
  // The address and index caches hold the time they were written at: it is left out.
  const std::map<std::string, size_t> writtenAt = {{".adb", 4}, {".idx", 8}};
  for (auto [suffix, bytes] : carriedFiles) {
    ASSERT_TRUE(decodedFiles.contains(suffix)) << suffix;
    std::string other = decodedFiles.at(suffix);
    if (const auto at = writtenAt.find(suffix); at != writtenAt.end() && bytes.size() >= at->second + 8) {
      bytes.replace(at->second, 8, 8, '\0');
      other.replace(at->second, 8, 8, '\0');
    }
    EXPECT_TRUE(bytes == other) << "the files ending in " << suffix << " differ";
  }
}

// A set whose records lie in two data files, listed in an order that leaves one file and comes back
// to it: each record is carried over from the place its number names.
TEST(RecordSetCopyCarryTest, RecordsOfTwoDataFilesAreTakenFromWhereTheirNumbersLie) {
  ScratchFolder folder;
  std::unique_ptr<TDBManager> source = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "source", 6));
  ASSERT_TRUE(source->AddDataFile());
  for (int32_t r = 1; r <= 4; ++r) {
    ASSERT_TRUE(source->ReadEntry(r));
    source->FOneEntry->EntryContent(kIndex)->FL[0] = 6 + r;
    ASSERT_EQ(source->AppendEntry(true), 6 + r);
  }
  ASSERT_EQ(source->FileEntryCount(1), 4);

  TList fields;
  auto smiles = FieldOfSpec({"SMILES", ftv::ANSIString});
  auto index = FieldOfSpec({"Index", ftv::Integer});
  fields.Add(smiles.get());
  fields.Add(index.get());
  std::unique_ptr<TDBManager> target = CreateFixtureDatabase(folder.Path(), "target", fields);
  TInt32List match, list;
  source->FDBContent->AutoFieldMatch(*target->FDBContent, match, false);
  const std::vector<int32_t> order = {7, 2, 8, 10, 1, 6, 9};
  for (int32_t r : order) list.Add(r);

  TRecordSetCopy copy;
  copy.Source = source.get();
  copy.SourceList = &list;
  copy.Target = target.get();
  copy.FieldList = &match;
  const TRecordSetCopyResult result = CopyRecordSet(copy);
  EXPECT_EQ(result.FailedAt, 0);
  EXPECT_EQ(result.Carried, static_cast<int32_t>(order.size()));
  ASSERT_EQ(result.Appended.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    ASSERT_TRUE(source->ReadEntry(order[i]));
    const std::string key = source->FOneEntry->EntryContent(0)->FMolecule->inChIKey();
    ASSERT_TRUE(target->ReadEntry(result.Appended[i]));
    EXPECT_EQ(target->FOneEntry->EntryContent(kIndex)->FL[0], order[i]) << "record " << i + 1;
    EXPECT_EQ(target->FOneEntry->EntryContent(0)->FMolecule->inChIKey(), key) << "record " << i + 1;
  }
}

}  // namespace
