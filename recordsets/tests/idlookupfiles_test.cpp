// The identifier lookup files: their bytes, the fields that get them, the progress of both builds,
// unreadable records, a full disk, and Python reading 20,000 identifiers back by binary search.
#include "recordsets/idlookupfiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/rtl/filefaults.h"
#include "platform/rtl/filehandles.h"
#include "recordsets/tests/cataloguefixture.h"

namespace {

namespace fs = std::filesystem;

using TCalls = std::vector<std::pair<int32_t, int32_t>>;
TDisplayRecCancelEvent Recorder(TCalls& Calls) {
  return [&Calls](TObject* Sender, int32_t Total, int32_t Current, bool&) {
    EXPECT_EQ(Sender, nullptr);
    Calls.emplace_back(Total, Current);
  };
}

class IDLookupFilesTest : public testing::Test {
 protected:
  TCatalogueFolder folder;
  std::string Stem(const std::string& Field) const { return folder.Path("cat") + "_" + Field; }
};

// abc, empty and Abd: the values upper-cased one after another, their ends, the empty one first.
TEST_F(IDLookupFilesTest, ThreeRecordsGiveTheGoldenBytesThroughBothBuilds) {
  folder.Create("cat", {{"CompoundID"}, {"Weight2", ftv::Real}});
  const std::vector<std::string> ids{"abc", "", "Abd"};
  folder.Write("cat", 0, 0, 3, [&](TFullEntryContent& r, int32_t k) { SetText(r, "CompoundID", ids[k]); });
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "from the data files" : "from the open database");
    if (fromFile) {
      BuildFileIDLookupFiles(folder.Path("cat.zov"), nullptr);
    } else {
      const auto db = folder.Open("cat");
      BuildIDLookupFiles(*db, nullptr);
    }
    EXPECT_EQ(ReadBytes(Stem("CompoundID.text")), "ABCABD");
    EXPECT_EQ(ReadBytes(Stem("CompoundID.addr")), Int32s({0, 3, 3, 6}));
    EXPECT_EQ(ReadBytes(Stem("CompoundID.enum")), Int32s({1, 0, 2}));
    for (const char* ext : {".text", ".addr", ".enum"}) fs::remove(Stem("CompoundID") + ext);
  }
}

// CompoundID and CAS_Registry but no CompoundOld: six files; an old CompoundOld file stays untouched.
TEST_F(IDLookupFilesTest, OnlyTheFieldsPresentGetFiles) {
  folder.Create("cat", {{"CAS_Registry"}, {"compoundid"}});
  folder.Write("cat", 0, 0, 2, [](TFullEntryContent& r, int32_t k) {
    SetText(r, "CompoundID", "id" + std::to_string(k));
    SetText(r, "CAS_Registry", "50-00-" + std::to_string(k));
  });
  std::ofstream(Stem("CompoundOld.text")) << "old";
  BuildFileIDLookupFiles(folder.Path("cat"), nullptr);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder.Folder()))
    if (entry.path().filename().string().starts_with("cat_")) ++files;
  EXPECT_EQ(files, 7);
  EXPECT_EQ(ReadBytes(Stem("CompoundOld.text")), "old");
  EXPECT_EQ(ReadBytes(Stem("CAS_Registry.text")), "50-00-050-00-1");
  EXPECT_EQ(ReadBytes(Stem("CompoundID.enum")), Int32s({0, 1}));
}

TEST_F(IDLookupFilesTest, ADatabaseWithoutAnyIdentifierFieldIsRefusedWritingNothing) {
  folder.Create("cat", {{"Name"}});
  folder.Write("cat", 0, 0, 1, [](TFullEntryContent& r, int32_t) { SetText(r, "Name", "x"); });
  EXPECT_THROW(BuildFileIDLookupFiles(folder.Path("cat"), nullptr), EInOutError);
  for (const auto& entry : fs::directory_iterator(folder.Folder()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("cat_")) << entry.path();
}

// 2,500 records in two data files, all three fields: the collecting passes report per 1,000 records
// or per data file, the ordering pass per field; a cancel there stops after that field.
TEST_F(IDLookupFilesTest, ProgressOfTheOpenDatabaseAndOfTheDataFiles) {
  folder.Create("cat", {{"CompoundID"}, {"CompoundOld"}, {"CAS_Registry"}});
  const TFillRecord fill = [](TFullEntryContent& r, int32_t k) {
    SetText(r, "CompoundID", "C" + std::to_string(k));
  };
  folder.Write("cat", 0, 0, 1500, fill);
  folder.Write("cat", 1, 1500, 1000, fill);
  TCalls calls;
  {
    const auto db = folder.Open("cat");
    ASSERT_EQ(db->NTotalPhysical(), 2500);
    BuildIDLookupFiles(*db, Recorder(calls));
  }
  EXPECT_EQ(calls, (TCalls{{2, 1}, {2, 2}, {3, 1}, {3, 2}, {3, 3}}));
  calls.clear();
  BuildFileIDLookupFiles(folder.Path("cat"), Recorder(calls));
  EXPECT_EQ(calls, (TCalls{{2, 0}, {2, 1}, {3, 1}, {3, 2}, {3, 3}}));
  EXPECT_EQ(GetFileSize(Stem("CompoundID.enum")), 2500 * 4);

  fs::remove(Stem("CAS_Registry.enum"));
  BuildFileIDLookupFiles(folder.Path("cat"), [](TObject*, int32_t Total, int32_t Current, bool& Cancel) {
    Cancel = Total == 3 && Current == 2;
  });
  EXPECT_FALSE(fs::exists(Stem("CAS_Registry.enum")));
}

// Record 2 of the open database cannot be read: its entry is empty, and record 3 stays entry 2.
TEST_F(IDLookupFilesTest, AnUnreadableRecordKeepsTheNumbering) {
  folder.Create("cat", {{"CompoundID"}});
  folder.Write("cat", 0, 0, 3,
               [](TFullEntryContent& r, int32_t k) { SetText(r, "CompoundID", "id" + std::to_string(k)); });
  const auto db = folder.Open("cat");
  {
    // The second record's length word no longer fits its address.
    const int handle = FileOpen(folder.DataFile("cat", 0), fmOpenReadWrite);
    int32_t first = 0;
    ASSERT_EQ(FileRead(handle, &first, 4), 4);
    const int32_t bad = 999;
    FileSeek(handle, 4 + first, 0);
    ASSERT_EQ(FileWrite(handle, &bad, 4), 4);
    FileClose(handle);
  }
  db->FReadHandles.Close();
  BuildIDLookupFiles(*db, nullptr);
  EXPECT_EQ(ReadBytes(Stem("CompoundID.text")), "ID0ID2");
  EXPECT_EQ(ReadBytes(Stem("CompoundID.addr")), Int32s({0, 3, 3, 6}));
  EXPECT_EQ(ReadBytes(Stem("CompoundID.enum")), Int32s({1, 0, 2}));
  // Read directly, the damaged record ends its data file.
  BuildFileIDLookupFiles(folder.Path("cat"), nullptr);
  EXPECT_EQ(ReadBytes(Stem("CompoundID.addr")), Int32s({0, 3}));
}

// A full disk while a lookup file is written: the error names it, and no file of the build remains.
TEST_F(IDLookupFilesTest, AFullDiskRaisesNamingTheFileAndLeavesTheOldFiles) {
  folder.Create("cat", {{"CompoundID"}});
  folder.Write("cat", 0, 0, 5,
               [](TFullEntryContent& r, int32_t k) { SetText(r, "CompoundID", std::to_string(k)); });
  std::ofstream(Stem("CompoundID.enum")) << "old";
  for (const char* mask : {"*.text", "*.addr", "*.enum"}) {
    SCOPED_TRACE(mask);
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Any, mask, ENOSPC, 0, kFailAlways, 2});
    try {
      BuildFileIDLookupFiles(folder.Path("cat"), nullptr);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_NE(e.Message().find(std::string(mask).substr(1)), std::string::npos) << e.Message();
    }
    EXPECT_EQ(ReadBytes(Stem("CompoundID.enum")), "old");
    EXPECT_FALSE(fs::exists(Stem("CompoundID.text")));
    for (const auto& entry : fs::directory_iterator(folder.Folder()))
      EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
  }
}

// 20,000 seeded identifiers, empty and repeated ones among them: Python sorts them as .enum orders
// them and finds each through the three files.
TEST_F(IDLookupFilesTest, PythonFindsEveryIdentifierByBinarySearch) {
  folder.Create("cat", {{"CompoundID"}});
  std::mt19937 random(162);
  const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789-ABC";
  std::vector<std::string> ids(20000);
  for (std::string& id : ids) {
    const auto length = random() % 13;
    for (uint32_t i = 0; i < length; ++i) id += letters[random() % letters.size()];
  }
  for (size_t i = 0; i < ids.size(); i += 97) ids[i] = ids[i / 2];
  folder.Write("cat", 0, 0, 20000,
               [&](TFullEntryContent& r, int32_t k) { SetText(r, "CompoundID", ids[k]); });
  const std::string list = folder.Path("ids.txt");
  {
    std::ofstream out(list, std::ios::binary);
    for (const std::string& id : ids) out << id << "\n";
  }
  const auto db = folder.Open("cat");
  BuildIDLookupFiles(*db, nullptr);
  const std::string command = "/usr/bin/python3 '" ZARN_TEST_DATA_DIR "/lookup_check.py' '" +
                              Stem("CompoundID") + "' '" + list + "' 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[512] = {};
  std::string output;
  while (fgets(line, sizeof line, p) != nullptr) output += line;
  EXPECT_EQ(pclose(p), 0);
  EXPECT_EQ(output, "ok\n");
}

}  // namespace
