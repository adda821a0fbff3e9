// A database of a few thousand real structures (the NCI sample of Debian's rdkit-data) opened again
// from the address cache its close wrote, or from the one-pass build: the open reads no byte of a
// data file, only their sizes (reads counted by the platform's file layer), and gives the address
// lists and the index that the scan gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "formats/smiles/smilesparser.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/variant.h"
#include "recordsets/addresscachebuild.h"

namespace {

namespace fs = std::filesystem;

const char* const kNciSample = "/usr/share/RDKit/Data/NCI/first_5K.smi";
constexpr int32_t kRecords = 3000, kPerFile = 1000;

class RealCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kNciSample)) GTEST_SKIP() << "rdkit-data is not installed";
    RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
    for (int32_t f : {kNameField, kCountField}) d.db.FDBContent->GetItem(f)->TypeFlag |= tfIndex;
    d.db.FDBFormContent = std::make_unique<TFullFormContent>();
    d.db.FDBTableContent = std::make_unique<TFullTableContent>();
    d.db.FDBPrintFormContent = std::make_unique<TNamedForms>();
    d.db.FCreateDate = 46000.5;
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    fs::remove(d.db.BaseName() + "_1.dbp");  // the main table only
    // Record k: structure k of the sample, its NCI number as the name, k as the count.
    std::ifstream sample(kNciSample);
    TFullEntryContent writer(d.db.FDBContent.get(), nullptr, 0, 0);
    File f;
    std::string smiles, id;
    for (int32_t k = 1; k <= kRecords && sample >> smiles >> id; ++k) {
      if ((k - 1) % kPerFile == 0) {
        if (k > 1) CloseFile(f);
        AssignFile(f, d.Path(0, (k - 1) / kPerFile));
        Rewrite(f, 1);
      }
      auto molecule = std::make_unique<TDrawMolecule>();
      ASSERT_TRUE(SmilesToMolecule(smiles, *molecule, false)) << smiles;
      molecule->DefineConn();
      molecule->DetermineFormula();
      DrawingServices().CalculateAllIndeces(*molecule);
      writer.EntryContent(kStructureField)->FMolecule = std::move(molecule);
      writer.EntryContent(kNameField)->FS[0] = "NCI " + id;
      writer.EntryContent(kCountField)->FL[0] = k;
      ASSERT_GT(writer.SaveToFile(f, 0), 0);
    }
    CloseFile(f);
  }
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  // Synchronous: a scanned open has loaded every data file when it returns.
  std::unique_ptr<TDBManager> Open() {
    return std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", true, false);
  }
  // An open that counts the reads of the data files; they must be none when Cached.
  std::unique_ptr<TDBManager> OpenCounting(bool Cached) {
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Read, "chem.0??", EIO, INT_MAX, 1});
    auto db = Open();
    EXPECT_EQ(db->FFromFileLoaded, Cached);
    EXPECT_EQ(FileOperationsMatched() == 0, Cached) << FileOperationsMatched() << " data-file reads";
    return db;
  }
  // The address lists, and where the index finds each record's name and count.
  static std::string Fingerprint(TDBManager& db) {
    std::string text;
    for (int32_t n = 0; n < db.FFileList[0]->Count(); ++n) {
      const TLongListar* list = db.FFileList[0]->Items(n);
      for (uint32_t i = 1; list != nullptr && i <= list->MaxIndex(); ++i)
        text += std::to_string(list->Data(i)) + " ";
      text += "\n";
    }
    db.IndexManager()->FastAccessToFields();
    for (int32_t k = 1; k <= db.NTotalPhysical(); k += 7)
      text += std::to_string(db.IndexManager()->IDPresent(Variant(k), kCountField)) + " ";
    return text;
  }
  // Every record reads, each checked against the index.
  static void ExpectAllRead(TDBManager& db) {
    for (int32_t r = 1; r <= db.NTotalPhysical(); ++r) {
      ASSERT_TRUE(db.ReadEntry(r)) << r;
      ASSERT_EQ(db.FOneEntry->EntryContent(kCountField)->FL[0], r);
    }
    EXPECT_FALSE(db.FIsReadOnly);
  }

  TTestDatabase d;
};

TEST_F(RealCacheTest, ReopeningReadsOnlyTheDataFilesSizes) {
  std::string scanned;
  {
    const auto db = OpenCounting(false);
    ASSERT_EQ(db->NTotalPhysical(), kRecords);
    scanned = Fingerprint(*db);
  }
  const auto db = OpenCounting(true);
  EXPECT_EQ(db->FRecordReads.load(), 0);
  EXPECT_EQ(Fingerprint(*db), scanned);
  ExpectAllRead(*db);
}

TEST_F(RealCacheTest, TheOnePassBuildGivesWhatTheScanGives) {
  const std::string scanned = Fingerprint(*Open());
  for (const char* file : {".adb", ".idx"}) fs::remove(d.db.BaseName() + file);
  EXPECT_TRUE(WriteAllIndexFile(d.db.BaseName(), nullptr));
  const auto db = OpenCounting(true);
  EXPECT_EQ(Fingerprint(*db), scanned);
  ExpectAllRead(*db);
}

}  // namespace
