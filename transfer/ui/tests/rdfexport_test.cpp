// The RD export thread over real databases: the bytes it writes and what it does to an older file
// of the target's name.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/tests/scratchfolder.h"
#include "formats/inchiintf.h"
#include "platform/gui/application.h"
#include "platform/rtl/datetime.h"
#include "transfer/rdfthread.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/tests/exportdatabase.h"
#include "transfer/ui/tests/exportrun.h"

namespace {

using TWatchedRDF = TWatchedExport<TRDFThread>;

class RDFExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadInChILibrary());
    // 5 March 2024, 09:07:03.
    SetNowOverride([] { return EncodeDate(2024, 3, 5) + (9 * 3600 + 7 * 60 + 3) / 86400.0; });
  }
  void TearDown() override { SetNowOverride({}); }

  int32_t Export(TDBManager* DB, const AnsiString& Target, const TInt32List& Fields, int32_t ID = 0,
                 const TInt32List* Records = nullptr, TDataMoveWindow* Window = nullptr) {
    TExportOutcome outcome;
    RunExport(new TWatchedRDF(outcome, Target, DB, Records, Fields, -1, ID, Window), outcome);
    EXPECT_EQ(outcome.EndCalls, 1);
    return outcome.ErrCode;
  }

  ScratchFolder folder;
};

// The header under a fixed clock, "$MFMT $MEREG " without an ID field, the structure and ligand
// molfiles, the items of a structure array numbered [1] and [2], a calculated value and none
// without one, a long text in one line, a text with its inner line break, "abc" and a line end as
// "$DATUM abc", nothing for a text of blanks.
TEST_F(RDFExportTest, EqualsTheGoldenFile) {
  auto db = OpenFixtureDatabase(MakeExportDatabase(folder.Path()));
  const auto fields = ExportedFields({});
  const AnsiString target = folder.Name("out.rdf");
  ASSERT_EQ(Export(db.get(), target, *fields), 0);
  ExpectGolden(ScratchFolder::Read(target), "export.rdf");
  // With an ID field its text follows "$MFMT $MEREG ".
  ASSERT_EQ(Export(db.get(), target, *fields, kExpID), 0);
  const std::string withID = ScratchFolder::Read(target);
  const std::string head = "$RDFILE 1\r\n$DATM 3/5/2024 09:07:03\r\n$MFMT $MEREG A-17\r\n";
  EXPECT_EQ(withID.substr(0, head.size()), head);
}

// An older file is replaced when the new one is complete, never appended to; a cancelled export
// leaves it as it was.
TEST_F(RDFExportTest, ReplacesAnOlderFileOnlyWhenComplete) {
  auto db = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "nci", 20));
  auto fields = std::make_unique<TInt32List>();
  for (int32_t v : {1, 0, 0, 0, 1}) fields->Add(v);
  const std::string older = "older content\r\n";
  const AnsiString target = folder.Write("out/old.rdf", older);
  auto* window = new TFormDataMove(Application, "nci", "old.rdf", 20);
  window->Show();
  window->Close();  // stops the export at its first report
  EXPECT_EQ(Export(db.get(), target, *fields, 0, nullptr, window), 0);
  EXPECT_EQ(ScratchFolder::Read(target), older);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Name("out").c_str()), {}), 1);
  delete window;

  ASSERT_EQ(Export(db.get(), target, *fields), 0);
  const std::string written = ScratchFolder::Read(target);
  EXPECT_TRUE(written.starts_with("$RDFILE 1\r\n$DATM 3/5/2024 09:07:03\r\n$MFMT $MEREG \r\n"))
      << written.substr(0, 80);
  size_t records = 0;
  for (size_t at = written.find("$MFMT"); at != std::string::npos; at = written.find("$MFMT", at + 1))
    ++records;
  EXPECT_EQ(records, 20u);
  EXPECT_NE(written.find("$DTYPE ROOT:Index\r\n$DATUM 20\r\n"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Name("out").c_str()), {}), 1);
}

// Nothing to export: the two header lines, and success.
TEST_F(RDFExportTest, WithoutRecordsWritesTheHeader) {
  auto db = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "nci", 2));
  TInt32List none;
  const auto fields = FirstRecords(1);
  ASSERT_EQ(Export(db.get(), folder.Name("none.rdf"), *fields, 0, &none), 0);
  EXPECT_EQ(ScratchFolder::Read(folder.Name("none.rdf")), "$RDFILE 1\r\n$DATM 3/5/2024 09:07:03\r\n");
}

}  // namespace
