// A temporary database made a working one: the records whose index holds placeholder screens get
// the screens their structures were written with, in the index and in the record, and the index
// file is written anew.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/indexmanager.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "formats/smiles/smilesparser.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/sysutils.h"

namespace {

using TScreens = std::array<uint32_t, 5>;
constexpr uint32_t kPlaceholder[5] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
constexpr int32_t kRecords = 12;

class TemporaryScreensTest : public testing::Test {
 protected:
  void SetUp() override {
    UseNamedForms(d.db);
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    for (int32_t t = 0; t < 2; ++t) WriteFile(t);
    db = std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
    ASSERT_NE(db->IndexManager(), nullptr);
    // The screens each record was written with, as an append computes them.
    for (int32_t r = 1; r <= kRecords; ++r) Written.push_back(IndexScreens(r));
  }
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  // Data file 0 of a table: record k holds the k-th structure of the list, with the screens,
  // codes and keys that the editor gives a structure before it is appended.
  void WriteFile(int32_t Table) {
    static const char* const Smiles[kRecords] = {"c1ccccc1O", "c1ccncc1", "c1ccc2ccccc2c1", "OC1CCCCC1",
                                                 "Cc1ccccc1", "CC(=O)O", "c1ccoc1", "c1ccsc1",
                                                 "Nc1ccccc1", "Clc1ccccc1", "c1ccc2[nH]ccc2c1", "C1CC1"};
    TFullEntryContent writer(d.db.FDBContent.get(), nullptr, 0, 0);
    File f;
    AssignFile(f, d.Path(Table, 0));
    Rewrite(f, 1);
    for (int32_t k = 1; k <= kRecords; ++k) {
      TTestDatabase::Fill(writer, k, false);
      auto m = std::make_unique<TDrawMolecule>();
      ASSERT_TRUE(SmilesToMolecule(Smiles[k - 1], *m, true));
      m->DefineConn();
      m->DetermineFormula();
      DrawingServices().CalculateAllIndeces(*m);
      writer.EntryContent(kStructureField)->FMolecule = std::move(m);
      ASSERT_GT(writer.SaveToFile(f, Table), 0);
    }
    CloseFile(f);
  }
  TScreens IndexScreens(int32_t r) const {
    const TStructureIndexRecord& s = TIndexManager::StructureRecord(db->IndexManager()->Descriptor(1), r);
    return {s.Screens[0], s.Screens[1], s.Screens[2], s.Screens[3], s.Screens[4]};
  }
  TScreens RecordScreens(int32_t r) const {
    if (!db->ReadEntry(r)) return {};
    const TSimpleMolecule& m = *db->FOneEntry->EntryContent(kStructureField)->FMolecule;
    return {m.Screens(1), m.Screens(2), m.Screens(3), m.Screens(4), m.Screens(5)};
  }
  // The database as a quick import leaves it: placeholder screens in the index for Records.
  void MakeTemporary(const std::vector<int32_t>& Records) {
    for (const int32_t r : Records) db->IndexManager()->SaveStructureScreens(r, kPlaceholder);
    db->FTemporaryDatabase = db->IndexManager()->IsTemporaryScreens();
  }
  std::string IndexFile() const { return d.Folder() + "/chem.idx"; }

  TTestDatabase d;
  std::unique_ptr<TDBManager> db;
  std::vector<TScreens> Written;
};

struct TPlaceholderCase {
  const char* Name;
  std::vector<int32_t> Records;
};
void PrintTo(const TPlaceholderCase& Case, std::ostream* Out) { *Out << Case.Name; }

class TemporaryScreensCases : public TemporaryScreensTest, public testing::WithParamInterface<TPlaceholderCase> {};

TEST_P(TemporaryScreensCases, EveryPlaceholderGetsTheScreensOfItsStructure) {
  ASSERT_NE(Written[0], TScreens{});
  MakeTemporary(GetParam().Records);
  ASSERT_EQ(db->IndexManager()->FindBadScreens(0), GetParam().Records.front());
  std::filesystem::remove(IndexFile());
  db->RecalculateScreens();
  EXPECT_FALSE(db->FTemporaryDatabase);
  EXPECT_EQ(db->IndexManager()->FindBadScreens(0), -1);
  EXPECT_FALSE(db->IndexManager()->IsTemporaryScreens());
  for (int32_t r = 1; r <= kRecords; ++r) {
    EXPECT_EQ(IndexScreens(r), Written[static_cast<size_t>(r - 1)]) << "record " << r;
    EXPECT_EQ(RecordScreens(r), Written[static_cast<size_t>(r - 1)]) << "record " << r;
  }
  EXPECT_TRUE(std::filesystem::exists(IndexFile()));
}

INSTANTIATE_TEST_SUITE_P(Placeholders, TemporaryScreensCases,
                         testing::Values(TPlaceholderCase{"OnlyRecordOne", {1}},
                                         TPlaceholderCase{"SomeLaterOnes", {3, 4, 12}},
                                         TPlaceholderCase{"RecordOneAndLaterOnes", {1, 2, 7}},
                                         TPlaceholderCase{"Every", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(TemporaryScreensTest, ARecordWrittenWithPlaceholdersIsRewrittenWithItsScreens) {
  // The record itself holds placeholders, as the import wrote them.
  ASSERT_TRUE(db->ReadEntry(5));
  TSimpleMolecule& m = *db->FOneEntry->EntryContent(kStructureField)->FMolecule;
  for (int k = 1; k <= 5; ++k) m.SetScreens(k, kPlaceholder[k - 1]);
  ASSERT_TRUE(db->EditEntry(5));
  ASSERT_EQ(RecordScreens(5), std::to_array(kPlaceholder));
  MakeTemporary({1, 5});
  db->RecalculateScreens();
  EXPECT_EQ(RecordScreens(5), Written[4]);
  EXPECT_EQ(IndexScreens(5), Written[4]);
}

TEST_F(TemporaryScreensTest, AnIndexFileThatCannotBeWrittenRaises) {
  MakeTemporary({1, 6});
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Any, "*.idx", ENOSPC, 0, kFailAlways});
  try {
    db->RecalculateScreens();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.Message()), "Can not create index files");
  }
  // The screens are fixed in memory all the same, and the database is no longer temporary.
  EXPECT_FALSE(db->FTemporaryDatabase);
  EXPECT_EQ(IndexScreens(6), Written[5]);
}

}  // namespace
