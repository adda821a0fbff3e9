// The supplier files of catalogue databases: golden bytes, cut identifiers, counts after a cancel, the
// supplier numbers and keys of the import, its limit of 65,535 names, refusals and a full disk.
#include "recordsets/supplierdata.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/programoptions.h"
#include "platform/rtl/filefaults.h"
#include "recordsets/tests/cataloguefixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the two supplier exports on small databases and compares their output files byte by byte.
// WriteSupplierList takes an open database and writes to the directory set in the program options;
// ImportSupplierData takes a database path and an output folder. Each fixture creates its database
// in a TCatalogueFolder, and the tests fill the records through a callback that receives the
// record's number.
class SupplierListTest : public testing::Test {
 protected:
  void SetUp() override {
    ProgramOptions().SupplierDirectory = folder.Path("out");
    folder.Create(
        "cat", {{"CompoundID"}, {"SupplierName", ftv::ANSIString, 1}, {"SupplierIDs", ftv::ANSIString, 1}});
  }
  // The options outlive the test, so the directory is cleared to keep later tests from writing
  // into this folder.
  void TearDown() override { ProgramOptions().SupplierDirectory.clear(); }
  std::string Out(const char* Name) const { return folder.Path("out/") + Name; }

  TCatalogueFolder folder;
};

// ACME with 12-34 and Beta without identifiers give one pair; a 300-character CompoundID is cut.
TEST_F(SupplierListTest, PairsIdentifiersAndSuppliersAreTheGoldenBytes) {
  folder.Write("cat", 0, 1, 3, [](TFullEntryContent& r, int32_t k) {
    if (k == 1) {
      SetText(r, "CompoundID", "c-1");
      SetRows(r, "SupplierName", {"ACME", "Beta"});
      SetRows(r, "SupplierIDs", {"12-34", ""});
    } else if (k == 2) {
      SetText(r, "CompoundID", std::string(300, 'x'));
      SetRows(r, "SupplierName", {" acme ", ""});
      SetRows(r, "SupplierIDs", {" 9 ", "7"});
    }
  });
  const auto db = folder.Open("cat");
  WriteSupplierList(*db, nullptr);
  // The header holds 2 pairs and their 16 characters, 10 + 6. Each pair is a length byte, the
  // record number and the text. Names and identifiers are trimmed and names upper-cased, so " acme
  // " with " 9 " gives ACME_9; a row lacking either part gives no pair.
  EXPECT_EQ(ReadBytes(Out("supdata.tmp")),
            Int32s({2, 16}) + "\x0A" + Int32s({1}) + "ACME_12-34" + "\x06" + Int32s({2}) + "ACME_9");
  // The length takes one byte, so 300 characters are cut to 255. The third record has no
  // CompoundID and still gets a zero length, which keeps the entries in step with the records: 3 +
  // 255 + 0 = 258.
  EXPECT_EQ(ReadBytes(Out("aurData.tmp")),
            Int32s({3, 258}) + "\x03" + "c-1" + "\xFF" + std::string(255, 'x') + std::string(1, '\0'));
  // The empty name of a row without one is listed too.
  EXPECT_EQ(ReadBytes(Out("suppliers.txt")), "\r\nACME\r\nBETA\r\n");
}

TEST_F(SupplierListTest, ACancelLeavesFilesOfWhatWasGatheredWithTheirCounts) {
  folder.Write("cat", 0, 1, 2500, [](TFullEntryContent& r, int32_t k) {
    SetText(r, "CompoundID", "id");
    SetRows(r, "SupplierName", {"s"});
    SetRows(r, "SupplierIDs", {std::to_string(k)});
  });
  const auto db = folder.Open("cat");
  std::vector<std::pair<int32_t, int32_t>> calls;
  WriteSupplierList(*db, [&calls](TObject*, int32_t Total, int32_t Current, bool& Cancel) {
    calls.emplace_back(Total, Current);
    Cancel = true;
  });
  // The only call comes once 1000 of the 2500 records are gathered. The headers must state that
  // number: 1000 identifiers of 2 characters make 2000, and with a length byte each they take 3000
  // bytes after the 8-byte header.
  EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}}));
  const std::string ids = ReadBytes(Out("aurData.tmp"));
  EXPECT_EQ(ids.substr(0, 8), Int32s({1000, 2000}));
  EXPECT_EQ(ids.size(), 8u + 1000 * 3);
  const std::string pairs = ReadBytes(Out("supdata.tmp"));
  EXPECT_EQ(pairs.substr(0, 4), Int32s({1000}));
}

TEST_F(SupplierListTest, ADatabaseWithoutTheSupplierFieldsIsRefusedNamingThem) {
  folder.Create("other", {{"CompoundID"}, {"SupplierName", ftv::ANSIString, 1}});
  const auto db = folder.Open("other");
  try {
    WriteSupplierList(*db, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message().find("SupplierIDs"), std::string::npos) << e.Message();
    // Only the missing field is named, not the one that is there.
    EXPECT_EQ(e.Message().find("SupplierName"), std::string::npos) << e.Message();
  }
  EXPECT_FALSE(fs::exists(Out("supdata.tmp")));
}

// A full disk at any of the three files: the error names it, and no file of the run is left.
TEST_F(SupplierListTest, AFullDiskRaisesNamingTheFileAndLeavesNoOutput) {
  folder.Write("cat", 0, 1, 3, [](TFullEntryContent& r, int32_t k) {
    SetText(r, "CompoundID", "id" + std::to_string(k));
    SetRows(r, "SupplierName", {"s"});
    SetRows(r, "SupplierIDs", {"1"});
  });
  const auto db = folder.Open("cat");
  for (const char* name : {"supdata.tmp", "aurData.tmp", "suppliers.txt"}) {
    SCOPED_TRACE(name);
    // Scoped to one pass of the loop, so the fault for one file is gone before the next file is
    // tried.
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Any, name, ENOSPC, 0, kFailAlways, 3});
    try {
      WriteSupplierList(*db, nullptr);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_NE(e.Message().find(name), std::string::npos) << e.Message();
    }
    // Files already finished must go as well: when suppliers.txt fails, the other two may not stay
    // behind.
    EXPECT_TRUE(fs::is_empty(folder.Path("out")));
  }
}

class ImportSupplierDataTest : public testing::Test {
 protected:
  void SetUp() override {
    folder.Create("cat", {{"supplierName", ftv::Text}});
    // Made beforehand because is_empty, which the tests use to show that nothing was written,
    // raises an error for a folder that does not exist.
    fs::create_directories(folder.Path("out"));
  }
  std::string Out(const char* Name) const { return folder.Path("out/") + Name; }
  static void Fill(TFullEntryContent& r, const std::string& Suppliers, const std::string& Key) {
    r.ContentFromName("supplierName")->FText = std::make_unique<AnsiString>(Suppliers);
    // An empty Key leaves the record without a structure, which is how the tests get a record
    // without a key.
    if (!Key.empty()) {
      r.EntryContent(0)->FMolecule = TTestDatabase::Chain(2);
      r.EntryContent(0)->FMolecule->SetinChIKey(Key);
    }
  }

  TCatalogueFolder folder;
};

// (x, y) and (Y, z): three suppliers numbered by first appearance, sorted by name; the record
// without a key sorts first, and the keys are compared byte by byte.
TEST_F(ImportSupplierDataTest, NumbersKeysAndCountsAreTheGoldenFiles) {
  const std::string key = "QSHDDOUJBYECFT-UHFFFAOYSA-N";
  folder.Write("cat", 0, 0, 2, [&](TFullEntryContent& r, int32_t k) {
    Fill(r, k == 0 ? "x\r\n y \r\nx" : "Y\r\n\r\nz", k == 0 ? key : "");
  });
  ImportSupplierData(folder.Path("cat.zov"), folder.Path("out"), nullptr);
  // Names are trimmed, upper-cased and counted once per record, and blank lines are dropped. The
  // first record gives X and Y, the second Y and Z, so Y keeps number 1.
  EXPECT_EQ(ReadBytes(Out("suppliers.txt")), "0\tX\r\n1\tY\r\n2\tZ\r\n");
  // The heading gives 2 records and 4 supplier references, 2 + 2. A missing key is written as 27
  // spaces, the length of a real one; a space sorts before any letter, so the second record comes
  // first.
  EXPECT_EQ(ReadBytes(Out("data.txt")), "2 4\r\n" + std::string(27, ' ') + "\t1 2\r\n" + key + "\t0 1\r\n");
}

TEST_F(ImportSupplierDataTest, ACancelWritesNothing) {
  folder.Write("cat", 0, 0, 2, [](TFullEntryContent& r, int32_t) { Fill(r, "a", ""); });
  ImportSupplierData(folder.Path("cat"), folder.Path("out"),
                     [](TObject*, int32_t, int32_t, bool& Cancel) { Cancel = true; });
  // Unlike WriteSupplierList, a cancelled import leaves no partial files.
  EXPECT_TRUE(fs::is_empty(folder.Path("out")));
}

// 65,536 distinct names would wrap the 16-bit numbers: refused before anything is written.
TEST_F(ImportSupplierDataTest, MoreThan65535SuppliersAreRefused) {
  folder.Write("cat", 0, 0, 128, [](TFullEntryContent& r, int32_t k) {
    std::string names;
    // 128 records of 512 names number them from S0 to S65535 without a repeat, exactly one more
    // than the limit.
    for (int32_t i = 0; i < 512; ++i) names += "S" + std::to_string(k * 512 + i) + "\r\n";
    Fill(r, names, "");
  });
  try {
    ImportSupplierData(folder.Path("cat"), folder.Path("out"), nullptr);
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message().find("65,535"), std::string::npos) << e.Message();
  }
  EXPECT_TRUE(fs::is_empty(folder.Path("out")));
}

TEST_F(ImportSupplierDataTest, ADatabaseWithoutSupplierNameIsRefused) {
  folder.Create("other", {{"Name"}});
  EXPECT_THROW(ImportSupplierData(folder.Path("other"), folder.Path("out"), nullptr), EInOutError);
  EXPECT_TRUE(fs::is_empty(folder.Path("out")));
}

}  // namespace
