// The list of known code files: the start-up scan of the folders and the files added later.

#include "analysis/predfiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/spheres.h"
#include "core/tests/scratchfolder.h"
#include "platform/rtl/files.h"

namespace {

// Two scratch folders are filled with code files and decoys, scanned, and the resulting global
// list is checked for order, duplicates and descriptions. AddFile then works on that same list, so
// each test needs the fresh scan in SetUp, and TearDown scans no folders to end the use of the
// scratch files.
class PredictionFileList : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TSpheresCodes::PrepareFile(first.Name("shifts.cdg"), "C-13 shifts", sdValues, 3, 1));
    ASSERT_TRUE(TSpheresCodes::PrepareFile(second.Name("charges.cdg"), "", sdValues, 4, 1));
    first.Write("notes.txt", "not a code file");
    std::filesystem::create_directory(first.Name("folder.cdg"));
    // The first folder is given twice, the second time with a slash at the end, and its file must
    // still be listed once. The text file and the folder with a code file's extension must be
    // passed over.
    ScanPredictionFiles({first.Path(), second.Path() + "/", first.Path() + "/"});
  }
  void TearDown() override { ScanPredictionFiles({}); }
  ScratchFolder first, second;
};

TEST_F(PredictionFileList, TheScannedFoldersGiveTheirCodeFilesOnce) {
  const TExistingPredData& list = ExistingPredData();
  ASSERT_EQ(list.FFileList.Count(), 2);
  EXPECT_EQ(list.FFileList[0], first.Name("shifts.cdg"));
  EXPECT_EQ(list.FDescriptionList[0], "C-13 shifts");
  EXPECT_EQ(list.FFileList[1], second.Name("charges.cdg"));
  EXPECT_EQ(list.FDescriptionList[1], "");
  EXPECT_TRUE(PredictionFilesScanned());
}

TEST_F(PredictionFileList, AddingFindsListedFilesUnderAnySpellingOfTheirPath) {
  TExistingPredData& list = ExistingPredData();
  // The spelling with sub/.. below only resolves if this folder exists.
  std::filesystem::create_directory(first.Name("sub"));
  struct TCase {
    const char* Name;
    AnsiString File;
    int32_t Index;
  } cases[] = {
      {"the listed name", first.Name("shifts.cdg"), 0},
      {"blanks around it", "  " + first.Name("shifts.cdg") + "  ", 0},
      {"another spelling", first.Path() + "/sub/../shifts.cdg", 0},
      {"a doubled slash", second.Path() + "//charges.cdg", 1},
      {"a missing file", first.Name("missing.cdg"), -1},
      {"a folder", first.Name("folder.cdg"), -1},
      {"no name", "   ", -1},
  };
  // A listed file gives its existing index and an unusable name gives -1, so the count stays at 2
  // after all seven.
  for (const TCase& c : cases) EXPECT_EQ(list.AddFile(c.File), c.Index) << c.Name;
  EXPECT_EQ(list.FFileList.Count(), 2);
  // Letter case makes another file; a readable one is added with its description.
  ASSERT_TRUE(TSpheresCodes::PrepareFile(first.Name("SHIFTS.cdg"), "upper", sdValues, 3, 1));
  EXPECT_EQ(list.AddFile(first.Name("SHIFTS.cdg")), 2);
  EXPECT_EQ(list.FDescriptionList[2], "upper");
  // An empty file has an empty description.
  const AnsiString empty = first.Write("empty.cdg", "");
  EXPECT_EQ(list.AddFile(empty), 3);
  EXPECT_EQ(list.FDescriptionList[3], "");
}

TEST(PredictionFolders, AreTheProgramFolderAndThePerUserDataFolder) {
  const std::vector<AnsiString> folders = PredictionFolders();
  // Must stop the test on a wrong size, since both entries are indexed next.
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], ProgramFolder());
  EXPECT_EQ(folders[1], UserDataFolder());
}

}  // namespace
