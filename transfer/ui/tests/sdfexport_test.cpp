// The SD export thread over real databases: the bytes it writes, its part files, the prohibited
// keys, its failures and what it does to an older file of the target's name.

#include "transfer/sdfthread.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "formats/inchiintf.h"
#include "platform/gui/application.h"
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

// The file's bytes; on a difference from the golden file the bytes are kept beside the test's temp
// folder for a look.
void ExpectGolden(const std::string& Written, const std::string& Golden) {
  const std::string expected = ExportTestFile(Golden);
  if (Written != expected) {
    std::ofstream(::testing::TempDir() + Golden, std::ios::binary) << Written;
    ADD_FAILURE() << Golden << " differs; written: " << ::testing::TempDir() + Golden;
  }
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

}  // namespace
